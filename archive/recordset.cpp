/*
 * Builds a snapshot of query rows cell by cell and reads the cells back, by position or through a
 * forward cursor. Every append goes through daRiempire, which copies the rows first if another
 * snapshot shares them. Texts and blobs are appended to byte blocks, and each cell records where
 * its bytes lie. chiudiRighe derives the record count from the cells given. The cursor and field
 * reads throw ErroreArchivio on an empty snapshot, past the last row or on an unknown column.
 */
#include "recordset.h"

#include "errore_archivio.h"
#include "rimedi.h"

#include <algorithm>
#include <climits>
#include <cstring>

Recordset::Recordset(QStringList colonne) : m_colonne(std::move(colonne)) {}

Recordset::Recordset(QStringList colonne, std::shared_ptr<const Righe> righe)
    : m_colonne(std::move(colonne)), m_righe(std::move(righe))
{
    // Whole rows only: 10 cells over 3 columns give 3 rows, and the tenth cell is never reached.
    // Zero columns give zero rows rather than a division by zero.
    m_numeroRighe = m_colonne.isEmpty() ? 0 : int(m_righe->celle.size() / size_t(m_colonne.size()));
}

// Rows are only ever added to a snapshot being filled, which shares them with no other: the rows
// a snapshot shares are complete.
Recordset::Righe &Recordset::daRiempire()
{
    // Copy on write: rows another snapshot still holds are copied before this one adds to them.
    // The const_cast relies on every Righe having been created non-const.
    if (m_righe.use_count() > 1)
        m_righe = std::make_shared<Righe>(*m_righe);
    return const_cast<Righe &>(*m_righe);
}

Recordset::Recordset(QStringList colonne, const std::vector<std::vector<QVariant>> &righe)
    : m_colonne(std::move(colonne))
{
    for (const auto &riga : righe) {
        for (qsizetype c = 0; c < m_colonne.size(); ++c) {
            // A row shorter than the column list is padded with Null, and values beyond the last
            // column are ignored.
            const QVariant v = size_t(c) < riga.size() ? riga[size_t(c)] : QVariant();
            if (!v.isValid() || v.isNull()) {
                aggiungiNull();
                continue;
            }
            // Bool is stored as 0 or 1. Types not listed, ULongLong included, are stored as their
            // UTF-8 text.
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
    // The double's bits travel in the cell's 64-bit integer slot, and valore() copies them back
    // the same way.
    std::memcpy(&bit, &v, sizeof bit);
    daRiempire().celle.push_back(Cella::di(bit, 0, Reale));
}

void Recordset::aggiungiDati(const char *dati, int byte, Tipo tipo)
{
    constexpr size_t BloccoMinimo = size_t(16) << 10, BloccoMassimo = size_t(1) << 20;
    Righe &r = daRiempire();
    // An empty text or blob stores no bytes, only a zero length, and still reads back as a value,
    // not Null.
    if (byte <= 0) {
        r.celle.push_back(Cella::di(0, 0, tipo));
        return;
    }
    // The length shares 32 bits with the 3-bit kind, so byte << 3 must fit: 2^29 - 1 is the
    // largest.
    if (quint32(byte) >= (quint32(1) << 29))
        throw ErroreArchivio(QStringLiteral("Un valore dell'archivio è troppo grande per essere letto (oltre 512 MB). %1")
                                 .arg(QString::fromUtf8(Rimedi::SostituireArchivio)));
    // A new block is reserved when the current one lacks room, sized to the bytes reserved so far
    // within 16 KiB to 1 MiB, but never below the value. Sizes run 16, 16, 32, 64 KiB and so on,
    // doubling up to 1 MiB.
    if (r.blocchi.empty() || r.blocchi.back().size() + size_t(byte) > r.blocchi.back().capacity()) {
        std::string b;
        b.reserve(std::max(std::clamp(r.riservati, BloccoMinimo, BloccoMassimo), size_t(byte)));
        r.riservati += b.capacity();
        r.blocchi.push_back(std::move(b));
    }
    std::string &b = r.blocchi.back();
    // Block index in the high word, offset in the low: the third block at offset 100 is (2 << 32)
    // | 100, which byteDi reads back as alto and basso.
    r.celle.push_back(Cella::di(qint64((quint64(r.blocchi.size() - 1) << 32) | quint64(b.size())), quint32(byte), tipo));
    b.append(dati, size_t(byte));
}

void Recordset::chiudiRighe()
{
    Righe &r = daRiempire();
    m_numeroRighe = m_colonne.isEmpty() ? 0 : int(r.celle.size() / size_t(m_colonne.size()));
}

QVariant Recordset::valore(int riga, int colonna) const
{
    const Cella &c = cella(riga, colonna);
    switch (c.tipo()) {
    case Intero:
        // Integers within int range come back as int, wider ones as qlonglong.
        return c.valore() >= INT_MIN && c.valore() <= INT_MAX ? QVariant(int(c.valore())) : QVariant(qlonglong(c.valore()));
    case Reale: {
        double d;
        const qint64 bit = c.valore();
        std::memcpy(&d, &bit, sizeof d);
        return d;
    }
    case Testo:
        // Never a null QString: the empty text is a value, unlike Null.
        return c.byte() > 0 ? QString::fromUtf8(byteDi(c), qsizetype(c.byte())) : QString(QLatin1String(""));
    case Blob:
        return QByteArray(byteDi(c), qsizetype(c.byte()));
    case Nulla:
        break;
    }
    return {};
}

QString Recordset::testoCella(int riga, int colonna) const
{
    const Cella &c = cella(riga, colonna);
    // Non-empty text skips the QVariant; every other kind goes through testo().
    if (c.tipo() == Testo && c.byte() > 0)
        return QString::fromUtf8(byteDi(c), qsizetype(c.byte()));
    return testo(valore(riga, colonna));
}

void Recordset::MoveFirst()
{
    if (m_numeroRighe == 0)
        throw ErroreArchivio(QStringLiteral("Nessuna riga da leggere: la tabella letta è vuota. %1")
                                 .arg(QString::fromUtf8(Rimedi::ControllareArchivio)));
    m_pos = 0;
}

void Recordset::MoveLast()
{
    if (m_numeroRighe == 0)
        throw ErroreArchivio(QStringLiteral("Nessuna riga da leggere: la tabella letta è vuota. %1")
                                 .arg(QString::fromUtf8(Rimedi::ControllareArchivio)));
    m_pos = RecordCount() - 1;
}

void Recordset::MoveNext()
{
    // Stepping past the last row throws, so loops test fineRighe() before calling MoveNext.
    if (fineRighe())
        throw ErroreArchivio(QStringLiteral("Non ci sono altre righe da leggere dopo l'ultima. %1")
                                 .arg(QString::fromUtf8(Rimedi::ControllareArchivio)));
    ++m_pos;
}

bool Recordset::fineRighe() const
{
    return m_pos >= RecordCount();
}

int Recordset::indiceColonna(const QString &nome) const
{
    // Linear scan, so with duplicate names the first column wins.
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
        throw ErroreArchivio(QStringLiteral("La colonna «%1» non è tra quelle lette dall'archivio. %2")
                                 .arg(nome, QString::fromUtf8(Rimedi::ControllareArchivio)));
    if (fineRighe())
        throw ErroreArchivio(QStringLiteral("Nessuna riga corrente da cui leggere la colonna «%1». %2")
                                 .arg(nome, QString::fromUtf8(Rimedi::ControllareArchivio)));
    return valore(m_pos, c);
}

QString testo(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        // Whole numbers stored as doubles are shown without a decimal part.
        const double d = v.toDouble();
        // Fifteen significant digits: 3.0 gives "3" and 0.1 gives "0.1".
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
