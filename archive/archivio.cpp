#include "archivio.h"

#include "collazione.h"
#include "dichiarazioni.h"
#include "errore_archivio.h"
#include "file_archivio.h"
#include "lettore_access.h"
#include "lettura.h"
#include "motore.h"
#include "rimedi.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>

#include <vector>

#include <sqlite3.h>

namespace {

// The archives read, by key (path, size, modification time), and the reads running or ended with
// an error no opening has taken yet. mutexCache guards both and the preparations' threads; it is
// never held while a file is read.
QMutex mutexCache;
// What the copies of the smallest archive may take beyond twice its size.
constexpr qint64 TettoCopiaMargine = qint64(32) << 20;
QHash<QString, std::shared_ptr<Archivio>> cache;
QHash<QString, std::shared_ptr<Lettura>> letture;
std::vector<QThread *> fili;
Archivio::FunzioneAttesa attesa;

// The resolved path a key begins with.
QString fileDellaChiave(const QString &chiave)
{
    return chiave.left(chiave.lastIndexOf(QLatin1Char('|'), chiave.lastIndexOf(QLatin1Char('|')) - 1));
}

// Threads of preparations that ended, joined and freed. Under mutexCache.
void raccogliFili()
{
    for (auto it = fili.begin(); it != fili.end();) {
        if ((*it)->isFinished()) {
            (*it)->wait();
            delete *it;
            it = fili.erase(it);
        } else {
            ++it;
        }
    }
}

bool threadInterfaccia()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// SQLite's statements of a read given up stop at their next steps.
int interrompi(void *avanzamento)
{
    return static_cast<const Avanzamento *>(avanzamento)->annullata() ? 1 : 0;
}

// A preparation still running when the program ends is given up and its thread joined, whoever
// forgot to: a running QThread must not be destroyed. Declared last, so destroyed first.
struct Chiusura
{
    ~Chiusura() { Archivio::annullaPreparazioni(); }
} chiusura;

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

void Archivio::impostaAttesa(FunzioneAttesa f)
{
    QMutexLocker l(&mutexCache);
    attesa = std::move(f);
}

void Archivio::annullaPreparazioni()
{
    std::vector<QThread *> daAttendere;
    {
        QMutexLocker l(&mutexCache);
        for (const std::shared_ptr<Lettura> &lettura : std::as_const(letture))
            if (lettura->preparazione())
                lettura->annulla();
        daAttendere.swap(fili);
    }
    for (QThread *t : daAttendere) {
        t->wait();
        delete t;
    }
}

void Archivio::dimenticaCache()
{
    annullaPreparazioni();
    QMutexLocker l(&mutexCache);
    cache.clear();
    letture.clear();
}

std::shared_ptr<Lettura> Archivio::inCorso(const QString &percorso)
{
    try {
        const FileArchivio::Controllato file = FileArchivio::controlla(percorso);
        QMutexLocker l(&mutexCache);
        const std::shared_ptr<Lettura> lettura = letture.value(file.chiave);
        return lettura && !lettura->finita() ? lettura : nullptr;
    } catch (const ErroreArchivio &) {
        return nullptr;
    }
}

void Archivio::prepara(const QString &percorso)
{
    FileArchivio::Controllato file;
    try {
        file = FileArchivio::controlla(percorso);
    } catch (const ErroreArchivio &) {
        return;   // told at the opening, by the same check
    }
    QMutexLocker l(&mutexCache);
    raccogliFili();
    // One base folder at a time: another file's preparation is given up, and an error kept for
    // the opening of a folder left behind goes.
    for (auto it = letture.begin(); it != letture.end();) {
        if (it.key() != file.chiave && it.value()->preparazione()) {
            it.value()->annulla();
            if (it.value()->finita()) {
                it = letture.erase(it);
                continue;
            }
        }
        ++it;
    }
    // A read of this file being given up is not waited for: a new one starts.
    if (cache.contains(file.chiave) || (letture.contains(file.chiave) && !letture.value(file.chiave)->annullata()))
        return;
    auto lettura = std::make_shared<Lettura>(file.chiave, true);
    letture.insert(file.chiave, lettura);
    QThread *t = QThread::create([lettura, file] { leggi(*lettura, file); });
    t->setObjectName(QStringLiteral("preparazione archivio"));
    fili.push_back(t);
    t->start();
}

std::shared_ptr<Archivio> Archivio::apri(const QString &percorso)
{
    const FileArchivio::Controllato file = FileArchivio::controlla(percorso);

    std::shared_ptr<Lettura> lettura;
    bool propria = false;
    FunzioneAttesa comeAttendere;
    {
        QMutexLocker l(&mutexCache);
        if (auto it = cache.constFind(file.chiave); it != cache.constEnd())
            return *it;
        lettura = letture.value(file.chiave);
        if (!lettura || lettura->annullata()) {
            lettura = std::make_shared<Lettura>(file.chiave, false);
            letture.insert(file.chiave, lettura);
            propria = true;
        }
        comeAttendere = attesa;
    }
    if (propria) {
        leggi(*lettura, file);
    } else if (!lettura->finita() && comeAttendere && threadInterfaccia()) {
        if (!comeAttendere(*lettura)) {
            lettura->annulla();
            lettura->attendi();
        }
    } else {
        lettura->attendi();
    }
    try {
        return lettura->risultato();
    } catch (...) {
        // Reported once, here: the next opening reads the file again, as it always has.
        QMutexLocker l(&mutexCache);
        if (letture.value(file.chiave) == lettura)
            letture.remove(file.chiave);
        throw;
    }
}

void Archivio::leggi(Lettura &lettura, const FileArchivio::Controllato &file)
{
    Avanzamento &avanzamento = lettura.avanzamento();
    std::shared_ptr<Archivio> a;
    std::exception_ptr errore;
    try {
        a = costruisci(file, &avanzamento);
        if (lettura.preparazione())
            a->eseguiAvvio(avanzamento);
        avanzamento.verifica();
        // The reading is over: the archive outlives this read and its progress.
        sqlite3_progress_handler(a->m_db, 0, nullptr, nullptr);
    } catch (...) {
        // A read given up may end with SQLite's interruption or the reader's kill: told as given up.
        errore = avanzamento.annullata() ? std::make_exception_ptr(LetturaAnnullata()) : std::current_exception();
        a.reset();
    }
    {
        QMutexLocker l(&mutexCache);
        const bool attuale = letture.value(file.chiave).get() == &lettura;
        if (a) {
            // The copy of an older state of the same file goes: nothing opens it again.
            const QString nome = fileDellaChiave(file.chiave);
            for (auto it = cache.begin(); it != cache.end();)
                it = fileDellaChiave(it.key()) == nome ? cache.erase(it) : std::next(it);
            cache.insert(file.chiave, a);
        }
        // An error stays for the opening that takes it; a read given up is forgotten at once.
        if (attuale && (a || avanzamento.annullata()))
            letture.remove(file.chiave);
    }
    lettura.concludi(std::move(a), errore);
}

void Archivio::eseguiAvvio(Avanzamento &avanzamento) const
{
    // The rows stay held until every query ran: an archive lets go of the rows no view holds when
    // it is asked something new, and these are kept for the sections to come.
    std::vector<Recordset> tenute;
    for (const QuerySenzaValore &q : Query::SenzaValore) {
        avanzamento.verifica();
        avanzamento.setTabella(QString::fromLatin1(q.struttura.tabella));
        try {
            tenute.push_back(esegui(Interrogazione::di(q)));
        } catch (const ErroreArchivio &) {
            // The section that sends this query reports it, with the same message, when it opens.
        }
    }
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
