#include "recordset.h"

#include "errore_archivio.h"

Recordset::Recordset(QStringList colonne, std::vector<std::vector<QVariant>> righe)
    : m_colonne(std::move(colonne)), m_righe(std::move(righe))
{
}

void Recordset::MoveFirst()
{
    if (m_righe.empty())
        throw ErroreArchivio(QStringLiteral("Nessuna riga da leggere: il risultato della ricerca è vuoto."));
    m_pos = 0;
}

void Recordset::MoveLast()
{
    if (m_righe.empty())
        throw ErroreArchivio(QStringLiteral("Nessuna riga da leggere: il risultato della ricerca è vuoto."));
    m_pos = RecordCount() - 1;
}

void Recordset::MoveNext()
{
    if (fineRighe())
        throw ErroreArchivio(QStringLiteral("Non ci sono altre righe da leggere dopo l'ultima."));
    ++m_pos;
}

bool Recordset::fineRighe() const
{
    return m_pos >= RecordCount();
}

int Recordset::indiceColonna(const QString &nome) const
{
    for (int i = 0; i < m_colonne.size(); ++i)
        if (m_colonne.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Recordset::haColonna(const QString &nome) const
{
    return indiceColonna(nome) >= 0;
}

QVariant Recordset::campo(const QString &nome) const
{
    const int c = indiceColonna(nome);
    if (c < 0)
        throw ErroreArchivio(QStringLiteral("La colonna «%1» non è presente nel risultato della ricerca.").arg(nome));
    if (fineRighe())
        throw ErroreArchivio(QStringLiteral("Nessuna riga corrente da cui leggere la colonna «%1».").arg(nome));
    return m_righe[size_t(m_pos)][size_t(c)];
}

QString testo(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        // Whole numbers stored as doubles are shown without a decimal part.
        const double d = v.toDouble();
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

QString testoOBlank(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral(" ");
    return testo(v);
}
