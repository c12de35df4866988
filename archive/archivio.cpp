// The archive as an in-memory database: built from the file's image (the Italian collation, the
// copies it needs, nothing able to write a file) and queried under its own lock. Which file is read
// when, and who waits for it, is preparazione.cpp's.

#include "archivio.h"

#include "avanzamento.h"
#include "collazione.h"
#include "dichiarazioni.h"
#include "errore_archivio.h"
#include "file_archivio.h"
#include "lettore_access.h"
#include "motore.h"
#include "rimedi.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace {

// What the copies of the smallest archive may take beyond twice its size.
constexpr qint64 TettoCopiaMargine = qint64(32) << 20;

// SQLite's statements of a read given up stop at their next steps.
int interrompi(void *avanzamento)
{
    return static_cast<const Avanzamento *>(avanzamento)->annullata() ? 1 : 0;
}

} // namespace

QString Archivio::percorsoLeggibile(const QString &percorso)
{
    return FileArchivio::percorsoLeggibile(percorso);
}

void Archivio::impostaLettoreAccess(const QString &eseguibile, int millisecondi, qint64 byteMemoria)
{
    LettoreAccess::imposta(eseguibile, millisecondi, byteMemoria);
}

QString Archivio::lettoreAccess()
{
    return LettoreAccess::eseguibile();
}

std::shared_ptr<Archivio> Archivio::costruisci(const FileArchivio::Controllato &file, Avanzamento *avanzamento)
{
    const QString &mostrato = file.mostrato;
    FileArchivio::Immagine immagine = FileArchivio::leggi(file, avanzamento);
    if (avanzamento)
        avanzamento->verifica();
    std::shared_ptr<Archivio> a(new Archivio);
    a->m_file = mostrato;
    a->m_formato = immagine.formato;
    // No locking inside SQLite: every value read would take the connection's mutex twice, a sixth of
    // the time of a large query. The archive uses its connection under its own lock instead.
    if (a->m_db.apri(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può caricare in memoria. %2")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::LiberareMemoria)));
    sqlite3 *db = a->m_db;
    // A read given up stops SQLite's work too: declaring the tables, building the indexes.
    if (avanzamento)
        sqlite3_progress_handler(db, 1000, interrompi, avanzamento);
    if (!registraCollazioneItaliana(db))
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può caricare: manca la libreria che mette in ordine "
                                            "le parole italiane. %2")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::Reinstallare)));
    // Nothing the archive holds may attach another database (and so write a file), nor run the
    // functions of its views and triggers with effects outside the query.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Sorting for the indexes and the queries stays in memory: nothing goes to temporary files.
    Motore::esegui(db, QStringLiteral("PRAGMA temp_store = MEMORY"), mostrato);
    // The image is the database itself, in memory and private to this run: the file on disk is
    // never opened by SQLite. SQLite frees the buffer, even when it refuses it.
    const qint64 usati = immagine.usati(), capienza = immagine.capienza();
    const int rc = sqlite3_deserialize(db, "main", immagine.cedi(), usati, capienza, SQLITE_DESERIALIZE_FREEONCLOSE);
    if (rc != SQLITE_OK)
        throw ErroreArchivio(Motore::nonLeggibile(mostrato, sqlite3_extended_errcode(db)));
    // Pages read in place rather than copied into SQLite's page cache: only a buffer that never
    // moves allows it, which is why the image does not grow past the room it was given.
    Motore::esegui(db, QStringLiteral("PRAGMA main.mmap_size = %1").arg(capienza), mostrato);
    {
        // The tables are copied for the Italian order: twice the file's room covers the copies
        // and their pages' slack, and a generated column that makes more is refused at once.
        const Motore::TettoCopia tetto(db, 2 * capienza + TettoCopiaMargine);
        a->m_schemi = Dichiarazioni::confrontaInItaliano(db, mostrato);
    }
    a->m_viste = Dichiarazioni::vistePerTabelle(db, mostrato);
    Motore::esegui(db, QStringLiteral("PRAGMA query_only = 1"), mostrato);
    if (avanzamento)
        avanzamento->verifica();
    return a;
}

Recordset Archivio::esegui(const Interrogazione &ricerca) const
{
    const QString &sql = ricerca.testo;
    const std::optional<QString> &valore = ricerca.valore;
    const QString &tabella = ricerca.tabella;
    if (m_viste.contains(tabella.toLower()))
        throw ErroreArchivio(QStringLiteral("Nell'archivio «%1», «%2» non è una tabella ma una vista (una tabella "
                                            "calcolata da altre), che il programma non legge. %3")
                                 .arg(m_file, tabella, QString::fromUtf8(Rimedi::SostituireArchivio)));
    // One query at a time on the connection, which SQLite does not lock, and on the archive's state.
    QMutexLocker connessione(&m_mutex);
    const QString chiave = valore ? sql + QChar(0x1f) + *valore : sql;
    if (auto righe = m_condivise.trova(chiave))
        return *std::move(righe);
    m_condivise.lasciaAndare();
    m_indici.prepara(m_db, m_schemi, m_file, tabella, ricerca.primeColonne());

    const QByteArray testo = sql.toUtf8();
    Istruzione st(m_db, testo.constData(), int(testo.size()));
    auto fallito = [&]() {
        // SQLite's own text, to tell a missing table or column; anything else is told by its code.
        const QString motivo = QString::fromUtf8(sqlite3_errmsg(m_db));
        static const QRegularExpression senzaTabella(QStringLiteral("^no such table: (?:\\w+\\.)?(.+)$"));
        static const QRegularExpression senzaColonna(QStringLiteral("^no such column: (.+)$"));
        if (auto m = senzaTabella.match(motivo); m.hasMatch())
            return ErroreArchivio(QStringLiteral("Nell'archivio «%1» manca la tabella «%2». %3")
                                      .arg(m_file, m.captured(1), QString::fromUtf8(Rimedi::SostituireArchivio)));
        if (auto m = senzaColonna.match(motivo); m.hasMatch())
            return ErroreArchivio(QStringLiteral("Nell'archivio «%1» la tabella «%2» non ha la colonna «%3». %4")
                                      .arg(m_file, tabella, m.captured(1), QString::fromUtf8(Rimedi::SostituireArchivio)));
        return ErroreArchivio(QStringLiteral("La lettura della tabella «%1» dell'archivio «%2» non è riuscita: %3. %4")
                                  .arg(tabella, m_file, Motore::motivoDi(m_db),
                                       Motore::rimedio(sqlite3_extended_errcode(m_db))));
    };
    if (!st.preparata())
        throw fallito();
    if (valore) {
        const QByteArray v = valore->toUtf8();
        sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    const int nColonne = sqlite3_column_count(st);
    QStringList colonne;
    for (int c = 0; c < nColonne; ++c)
        colonne << QString::fromUtf8(sqlite3_column_name(st, c));
    Recordset righe(std::move(colonne));
    int passo;
    while ((passo = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < nColonne; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                righe.aggiungiIntero(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                righe.aggiungiReale(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT: {
                const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                righe.aggiungiTesto(t, sqlite3_column_bytes(st, c));
                break;
            }
            case SQLITE_BLOB: {
                const char *b = static_cast<const char *>(sqlite3_column_blob(st, c));
                righe.aggiungiBlob(b, sqlite3_column_bytes(st, c));
                break;
            }
            default:
                righe.aggiungiNull();
            }
        }
    }
    if (passo != SQLITE_DONE)
        throw fallito();
    righe.chiudiRighe();
    m_condivise.registra(chiave, righe);
    return righe;
}
