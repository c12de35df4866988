#include "recordset.h"

#include "errore_archivio.h"

#include <climits>
#include <cstring>

Recordset::Recordset(QStringList colonne) : m_colonne(std::move(colonne)) {}

Recordset::Recordset(QStringList colonne, const std::vector<std::vector<QVariant>> &righe)
    : m_colonne(std::move(colonne))
{
    for (const auto &riga : righe) {
        for (qsizetype c = 0; c < m_colonne.size(); ++c) {
            const QVariant v = size_t(c) < riga.size() ? riga[size_t(c)] : QVariant();
            if (!v.isValid() || v.isNull()) {
                aggiungiNull();
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                aggiungiIntero(v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                aggiungiReale(v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                aggiungiBlob(b.constData(), int(b.size()));
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                aggiungiTesto(t.constData(), int(t.size()));
            }
            }
        }
    }
    chiudiRighe();
}

void Recordset::aggiungiReale(double v)
{
    qint64 bit;
    std::memcpy(&bit, &v, sizeof bit);
    m_celle.push_back({bit, 0, Reale});
}

void Recordset::aggiungiDati(const char *dati, int byte, Tipo tipo)
{
    m_celle.push_back({qint64(m_byte.size()), quint32(byte), tipo});
    if (byte > 0)
        m_byte.append(dati, byte);
}

void Recordset::chiudiRighe()
{
    m_numeroRighe = m_colonne.isEmpty() ? 0 : int(m_celle.size() / size_t(m_colonne.size()));
    m_celle.shrink_to_fit();
    m_byte.squeeze();
}

QVariant Recordset::valore(int riga, int colonna) const
{
    const Cella &c = cella(riga, colonna);
    switch (c.tipo) {
    case Intero:
        return c.valore >= INT_MIN && c.valore <= INT_MAX ? QVariant(int(c.valore)) : QVariant(qlonglong(c.valore));
    case Reale: {
        double d;
        std::memcpy(&d, &c.valore, sizeof d);
        return d;
    }
    case Testo:
        // Never a null QString: the empty text is a value, unlike Null.
        return c.byte > 0 ? QString::fromUtf8(m_byte.constData() + c.valore, qsizetype(c.byte)) : QString(QLatin1String(""));
    case Blob:
        return QByteArray(m_byte.constData() + c.valore, qsizetype(c.byte));
    case Nulla:
        break;
    }
    return {};
}

QString Recordset::testoCella(int riga, int colonna) const
{
    const Cella &c = cella(riga, colonna);
    if (c.tipo == Testo && c.byte > 0)
        return QString::fromUtf8(m_byte.constData() + c.valore, qsizetype(c.byte));
    return testo(valore(riga, colonna));
}

void Recordset::MoveFirst()
{
    if (m_numeroRighe == 0)
        throw ErroreArchivio(QStringLiteral("Nessuna riga da leggere: il risultato della ricerca è vuoto."));
    m_pos = 0;
}

void Recordset::MoveLast()
{
    if (m_numeroRighe == 0)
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
    return valore(m_pos, c);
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
