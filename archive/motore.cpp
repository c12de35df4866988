#include "motore.h"

#include "connessione.h"
#include "errore_archivio.h"
#include "rimedi.h"

#include <algorithm>
#include <climits>

namespace Motore {

QString motivo(int codice)
{
    switch (codice & 0xff) {
    case SQLITE_CORRUPT:
        return QStringLiteral("il file è danneggiato");
    case SQLITE_NOTADB:
        return QStringLiteral("il file non ha la forma di un archivio");
    case SQLITE_NOMEM:
        return QStringLiteral("memoria insufficiente");
    case SQLITE_TOOBIG:
        return QStringLiteral("contiene un valore troppo grande per essere letto");
    case SQLITE_FULL:
        return QStringLiteral("la memoria riservata alla sua copia non basta");
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
        return QStringLiteral("un valore non corrisponde alla sua colonna");
    case SQLITE_INTERRUPT:
        return QStringLiteral("i suoi valori occupano in memoria più di quanto il file possa contenere");
    case SQLITE_ERROR:
        return QStringLiteral("la struttura delle sue tabelle non è leggibile");
    default:
        // The number only helps whoever looks into it: after the Italian reason.
        return QStringLiteral("motivo imprevisto (codice interno %1)").arg(codice);
    }
}

QString rimedio(int codice)
{
    switch (codice & 0xff) {
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_TOOBIG:
        return QString::fromUtf8(Rimedi::LiberareMemoria);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR:
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
        return QString::fromUtf8(Rimedi::SostituireArchivio);
    default:
        return QString::fromUtf8(Rimedi::ControllareArchivio);
    }
}

QString nonLeggibile(const QString &mostrato, int codice)
{
    return QStringLiteral("L'archivio «%1» non si può leggere: %2. %3").arg(mostrato, motivo(codice), rimedio(codice));
}

QString motivoDi(sqlite3 *db)
{
    return motivo(sqlite3_extended_errcode(db));
}

void esegui(sqlite3 *db, const QString &sql, const QString &mostrato)
{
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw ErroreArchivio(nonLeggibile(mostrato, rc));
}

namespace {

int oltreIlTetto(void *tetto)
{
    // SQLite's own count of what it holds, every connection of the process together: the growth
    // since the bound was set is this copy's, give or take a query elsewhere, far below the bound.
    const auto *t = static_cast<const TettoCopia::Stato *>(tetto);
    return sqlite3_memory_used() - t->prima > t->byte ? 1 : 0;
}

// The bound looked at every this many virtual machine steps: a row copied takes a few tens of
// them, so the copy stops a handful of rows past the bound (each no larger than the bound), and a
// look costs a few nanoseconds.
constexpr int PassiTraControlli = 100;

} // namespace

TettoCopia::TettoCopia(sqlite3 *db, qint64 byte) : m_stato{db, byte, sqlite3_memory_used()}
{
    sqlite3_progress_handler(db, PassiTraControlli, oltreIlTetto, &m_stato);
    m_lunghezza = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, int(std::min<qint64>(byte, INT_MAX)));
}

TettoCopia::~TettoCopia()
{
    sqlite3_progress_handler(m_stato.db, 0, nullptr, nullptr);
    sqlite3_limit(m_stato.db, SQLITE_LIMIT_LENGTH, m_lunghezza);
}

QString virgolette(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QList<Colonna> colonneDi(sqlite3 *db, const QString &schema, const QString &tabella)
{
    QList<Colonna> r;
    // table_xinfo, not table_info: a generated column is a column the windows may read too.
    const QByteArray sql = QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(schema, virgolette(tabella)).toUtf8();
    Istruzione st(db, sql.constData());
    if (!st.preparata())
        return r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int nascosta = sqlite3_column_int(st, 6);   // 1: a virtual table's hidden column
        if (nascosta == 1)
            continue;
        r.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))), nascosta != 0});
    }
    return r;
}

} // namespace Motore
