#include "archivio.h"

#include "collazione.h"
#include "errore_archivio.h"
#include "percorsi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The tables the windows read; the Access reader converts only these.
const char *const TabelleArchivio[] = {"Tesmi_Generi", "Tesmi_Specie", "Tesmi_Foto", "SASpecie", "SAFotoTesmi",
                                       "Tesmi_Glossario"};

// Indexes for the filter, key and order columns of the queries the windows send: a filtered query
// reads only its rows through an index and sorts no more than those; a key lookup is one index probe;
// the whole-table orders come from an index too. Every text key is compared with the Italian
// collation, which makes building an index the bulk of opening a large archive, so there are no more
// of them than that needs.
struct Indice
{
    const char *tabella;
    const char *colonne;
};
const Indice Indici[] = {
    {"Tesmi_Generi", "Divisione,Classe,Famiglia,Genere"},
    {"Tesmi_Specie", "ListaGeneri"},
    {"Tesmi_Specie", "ListaSpecie"},
    {"Tesmi_Specie", "Divisione"},
    {"Tesmi_Specie", "Classe"},
    {"Tesmi_Specie", "Famiglia"},
    {"Tesmi_Specie", "Genere"},
    {"Tesmi_Foto", "ListaGeneri,Ord"},
    {"Tesmi_Foto", "NomeFoto"},
    {"Tesmi_Foto", "Divisione"},
    {"Tesmi_Foto", "Classe"},
    {"Tesmi_Foto", "Famiglia"},
    // The genus photograph query orders by ListaGeneri alone; read from this index, a species'
    // photographs still come in their Ord order, the main one first.
    {"Tesmi_Foto", "Genere,ListaGeneri,Ord"},
    {"SASpecie", "ListaGeneri"},
    {"SASpecie", "IdValido"},
    {"SAFotoTesmi", "NomeFoto"},
    {"Tesmi_Glossario", "Nome"},
};

QMutex mutexCache;
QHash<QString, std::shared_ptr<Archivio>> cache;
QString lettoreImpostato;
int tempoLettore = 0;   // 0: the limit follows the file's size
qint64 memoriaLettore = 0;

// The largest archive read. An Access file cannot pass 2 GB (its format's own bound); a SQLite
// archive gets the same bound: it holds the same tables, which SQLite stores no larger, and the
// whole file is read into memory, so a bound well above any real archive (the largest known is
// tens of MB, an Access file never compacted hundreds) keeps a huge or sparse file from exhausting it.
constexpr qint64 DimensioneMassima = qint64(2) << 30;

// The system's reason, in Italian (strerror follows the locale, which may be English or absent).
QString motivoSistema(int e)
{
    switch (e) {
    case EACCES:
    case EPERM:
        return QStringLiteral("non si hanno i permessi per leggerlo");
    case ENOENT:
        return QStringLiteral("il file non esiste");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case ENAMETOOLONG:
        return QStringLiteral("il percorso è troppo lungo");
    case ELOOP:
        return QStringLiteral("il percorso contiene collegamenti in un ciclo senza fine");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case ENOMEM:
        return QStringLiteral("memoria insufficiente");
    default:
        return QStringLiteral("errore di lettura del disco (codice %1)").arg(e);
    }
}

QString tipoDiFile(mode_t modo)
{
    if (S_ISFIFO(modo))
        return QStringLiteral("una coda FIFO");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("un dispositivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("un socket");
    return QStringLiteral("un file speciale");
}

QString virgolette(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The type a copied column is declared with: SQLite's own affinity for the archive's declared
// type, never the declared text itself, which the archive's author wrote and could make into
// further statements.
QString affinita(const QString &dichiarato)
{
    const QString t = dichiarato.toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

// SQLite's own reasons are English: the user reads the one of its result code in Italian.
QString motivoSqlite(int codice)
{
    switch (codice & 0xff) {
    case SQLITE_CORRUPT:
        return QStringLiteral("il file è danneggiato");
    case SQLITE_NOTADB:
        return QStringLiteral("il file non è un database SQLite");
    case SQLITE_NOMEM:
        return QStringLiteral("memoria insufficiente");
    case SQLITE_TOOBIG:
        return QStringLiteral("contiene un valore troppo grande");
    case SQLITE_FULL:
        return QStringLiteral("non c'è spazio per copiarlo in memoria");
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
        return QStringLiteral("un valore non corrisponde alla sua colonna");
    case SQLITE_ERROR:
        return QStringLiteral("la struttura delle sue tabelle non è leggibile");
    default:
        return QStringLiteral("errore %1 del motore SQLite").arg(codice);
    }
}

QString errore(sqlite3 *db)
{
    return motivoSqlite(sqlite3_extended_errcode(db));
}

void eseguiSql(sqlite3 *db, const QString &sql, const QString &file)
{
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: %2.").arg(file, motivoSqlite(rc)));
}

struct Colonna
{
    QString nome;
    QString tipo;
    bool generata = false;
};

QList<Colonna> colonneDi(sqlite3 *db, const QString &schema, const QString &tabella)
{
    QList<Colonna> r;
    sqlite3_stmt *st = nullptr;
    // table_xinfo, not table_info: a generated column is a column the windows may read too.
    const QString sql = QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(schema, virgolette(tabella));
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int nascosta = sqlite3_column_int(st, 6);   // 1: a virtual table's hidden column
        if (nascosta == 1)
            continue;
        r.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))), nascosta != 0});
    }
    sqlite3_finalize(st);
    return r;
}

enum class Formato { Sconosciuto, SQLite, Jet3, Jet4, Ace };

Formato formatoDa(const QByteArray &inizio)
{
    if (inizio.startsWith(QByteArray("SQLite format 3\0", 16)))
        return Formato::SQLite;
    if (inizio.size() >= 21 && (inizio.mid(4, 15) == "Standard Jet DB" || inizio.mid(4, 15) == "Standard ACE DB")) {
        const int versione = quint8(inizio.at(0x14));
        if (inizio.mid(4, 15) == "Standard ACE DB" || versione >= 2)
            return Formato::Ace;
        return versione == 0 ? Formato::Jet3 : Formato::Jet4;
    }
    return Formato::Sconosciuto;
}

QString eseguibileLettore()
{
    if (!lettoreImpostato.isEmpty())
        return lettoreImpostato;
    const QString nome = QStringLiteral("tesmi-mdb2sqlite");
    QString cartella;
    if (QCoreApplication::instance())
        cartella = QCoreApplication::applicationDirPath();
    else
        cartella = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    const QString accanto = QDir(cartella).filePath(nome);
    if (QFileInfo(accanto).isExecutable())
        return accanto;
    const QString installato =
        QDir::cleanPath(QDir(cartella).filePath(QStringLiteral(TESMI_LETTORE_INSTALLATO "/") + nome));
    if (QFileInfo(installato).isExecutable())
        return installato;
    return accanto;
}

// The Access file converted by the helper process into a SQLite image, received whole on its output.
QByteArray leggiAccess(const QString &file, const QString &mostrato, qint64 dimensione)
{
    const QString programma = eseguibileLettore();
    if (!QFileInfo(programma).isExecutable())
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un file Access, ma manca il programma che lo legge "
                                            "(«tesmi-mdb2sqlite», atteso in «%2»).")
                                 .arg(mostrato, QFileInfo(programma).path()));
    QStringList tabelle;
    for (const char *t : TabelleArchivio)
        tabelle << QString::fromLatin1(t);

    const qint64 memoria = memoriaLettore > 0 ? memoriaLettore : (qint64(1) << 30) + 16 * dimensione;
    // An 18 MB archive reads in a quarter of a second: fifteen seconds and half a second per
    // megabyte leave a wide margin, yet a damaged file that sends the reader into a loop does not
    // hold the window for long.
    const int tempo = tempoLettore > 0 ? tempoLettore : 15000 + int(dimensione / (1 << 20)) * 500;
    QProcess p;
    p.setProgram(programma);
    // The reader's SQLite copy is bounded within the reader too, so running out gives its own
    // message rather than a kill.
    p.setArguments({QStringLiteral("--tabelle"), tabelle.join(QLatin1Char(',')), QStringLiteral("--memoria"),
                    QString::number(memoria), QStringLiteral("--"), file, QStringLiteral("-")});
#ifdef TESMI_SANITIZZATO
    // A sanitized reader reserves terabytes of address space for its shadow memory, and both the
    // address-space and the data limit kill it at start: the sanitizer's allocator bounds each
    // allocation instead (the reader's heap limit bounds the whole copy), and leak checking, which
    // needs a new process, stays off for a confined reader.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                    QStringLiteral("detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=%1")
                        .arg(std::max<qint64>(memoria >> 20, 1)));
    p.setProcessEnvironment(ambiente);
#endif
    p.setChildProcessModifier([memoria, tempo]() {
        // Runs in the child before exec: only async-signal-safe calls here.
        struct rlimit r;
#ifndef TESMI_SANITIZZATO
        r.rlim_cur = r.rlim_max = rlim_t(memoria);
        setrlimit(RLIMIT_AS, &r);
#else
        (void)memoria;
#endif
        r.rlim_cur = r.rlim_max = rlim_t(tempo / 1000 + 2);
        setrlimit(RLIMIT_CPU, &r);
        r.rlim_cur = r.rlim_max = 0;   // a crash must not leave a core file behind
        setrlimit(RLIMIT_CORE, &r);
    });
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(10000))
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: il programma di lettura "
                                            "«%2» non parte (%3).")
                                 .arg(mostrato, programma, p.errorString()));
    p.closeWriteChannel();
    if (!p.waitForFinished(tempo)) {
        p.kill();
        p.waitForFinished(5000);
        throw ErroreArchivio(QStringLiteral("La lettura dell'archivio Access «%1» ha superato il tempo massimo di %2 "
                                            "secondi ed è stata interrotta: il file è forse danneggiato.")
                                 .arg(mostrato)
                                 .arg(tempo / 1000));
    }
    const QByteArray dati = p.readAllStandardOutput();
    const QString messaggio = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit) {
        throw ErroreArchivio(QStringLiteral("La lettura dell'archivio Access «%1» si è interrotta: il programma di "
                                            "lettura è terminato in modo anomalo (file danneggiato o memoria "
                                            "esaurita).")
                                 .arg(mostrato));
    }
    if (p.exitCode() != 0) {
        // The helper's last line is its own Italian message.
        QString ultima = messaggio.section(QLatin1Char('\n'), -1).trimmed();
        if (ultima.isEmpty())
            ultima = QStringLiteral("errore %1 del programma di lettura").arg(p.exitCode());
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: %2").arg(mostrato, ultima));
    }
    if (!dati.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: il programma di lettura non ha "
                                            "restituito dati validi.")
                                 .arg(mostrato));
    return dati;
}

// Reading tens of megabytes into fresh memory costs one fault per 4 KB page, more than the copy
// itself; asking for 2 MB pages where the system grants them on request takes that away.
void pagineGrandi(void *inizio, qint64 n)
{
    constexpr quintptr Grande = quintptr(2) << 20;
    const quintptr a = (quintptr(inizio) + Grande - 1) & ~(Grande - 1);
    const quintptr b = (quintptr(inizio) + quintptr(n)) & ~(Grande - 1);
    if (b > a)
        (void)::madvise(reinterpret_cast<void *>(a), b - a, MADV_HUGEPAGE);   // only advice: refused is fine
}

} // namespace

// Rows the last snapshot let go of go back to the archive that read them, which keeps them until
// it is asked something new; once the archive is gone they are freed.
struct Archivio::Restituzione
{
    std::weak_ptr<Archivio::Lasciate> dove;
    QString chiave;
    void operator()(const Recordset::Righe *r) const
    {
        std::unique_ptr<const Recordset::Righe> righe(r);
        if (const auto l = dove.lock()) {
            QMutexLocker k(&l->mutex);
            l->righe[chiave] = std::move(righe);
        }
    }
};

namespace {

// The archive's bytes in a buffer SQLite can take over.
struct Immagine
{
    unsigned char *dati = nullptr;
    qint64 usati = 0;
    qint64 capienza = 0;

    void riserva(qint64 n, const QString &mostrato)
    {
        usati = n;
        // Room for the indexes: half the image again and a few megabytes. Pages never written to
        // are never given memory by the system.
        capienza = n + n / 2 + (qint64(8) << 20);
        dati = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(capienza)));
        if (!dati)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: memoria insufficiente.").arg(mostrato));
        pagineGrandi(dati, capienza);
    }
    unsigned char *cedi() { return std::exchange(dati, nullptr); }
    ~Immagine() { sqlite3_free(dati); }
};

// Whether a table's text can be compared in Italian by declaring it so, with its rows left as they
// are stored: an ordinary table whose every column is stored in its records (no rowid alias, no
// generated column, no default a short record would take), whose only indexes are ones that can
// be dropped (none behind a UNIQUE or PRIMARY KEY constraint). Gives those indexes, or nullopt.
std::optional<QStringList> indiciDaTogliere(sqlite3 *db, const QString &tabella)
{
    auto righe = [&](const QString &pragma, const std::function<bool(sqlite3_stmt *)> &adatta) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("PRAGMA main.%1(%2)").arg(pragma, virgolette(tabella)).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        bool ok = true;
        int passo;
        while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW)
            ok = adatta(st);
        ok = ok && passo == SQLITE_DONE;
        sqlite3_finalize(st);
        return ok;
    };
    const auto testo = [](sqlite3_stmt *st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
    };
    // An ordinary table has pages of its own, a virtual table none. Not told by PRAGMA table_list,
    // which first works out the columns of every view in the archive: a chain of thousands of views
    // takes hours. A table without rowid has a primary key, which table_xinfo shows.
    bool ordinaria = false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = ?1", -1, &st,
                           nullptr) == SQLITE_OK) {
        const QByteArray nome = tabella.toUtf8();
        sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        ordinaria = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) > 0;
    }
    sqlite3_finalize(st);
    QStringList indici;
    const bool adatta = ordinaria
        && righe(QStringLiteral("table_xinfo"),
                 [](sqlite3_stmt *st) {
                     // hidden, default value, primary key
                     return sqlite3_column_int(st, 6) == 0 && sqlite3_column_type(st, 4) == SQLITE_NULL
                         && sqlite3_column_int(st, 5) == 0;
                 })
        && righe(QStringLiteral("index_list"), [&](sqlite3_stmt *st) {
               indici << testo(st, 1);
               return testo(st, 3) == QLatin1String("c");   // made by CREATE INDEX, not by a constraint
           });
    return adatta ? std::optional(indici) : std::nullopt;
}

// The tables the windows read that the archive holds as views instead. A view is a query the
// archive's author wrote, run at every read: it can recurse without end, multiply rows, nest
// thousands of views deep or make huge values, so it is never run, and only its name is looked at.
QSet<QString> vistePerTabelle(sqlite3 *db, const QString &mostrato)
{
    QSet<QString> lette;
    for (const char *t : TabelleArchivio)
        lette.insert(QString::fromLatin1(t).toLower());
    QSet<QString> viste;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM main.sqlite_master WHERE type = 'view'", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: %2.").arg(mostrato, errore(db)));
    }
    int passo;
    while ((passo = sqlite3_step(st)) == SQLITE_ROW) {
        const QString nome = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).toLower();
        if (lette.contains(nome))
            viste.insert(nome);
    }
    sqlite3_finalize(st);
    if (passo != SQLITE_DONE)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: %2.").arg(mostrato, errore(db)));
    return viste;
}

} // namespace

QString Archivio::percorsoLeggibile(const QString &percorso)
{
    QString t = percorso;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression doppie(QStringLiteral("/{2,}"));
    t.replace(doppie, QStringLiteral("/"));
    return t;
}

void Archivio::impostaLettoreAccess(const QString &eseguibile, int millisecondi, qint64 byteMemoria)
{
    QMutexLocker l(&mutexCache);
    lettoreImpostato = eseguibile;
    tempoLettore = millisecondi;
    memoriaLettore = byteMemoria;
}

QString Archivio::lettoreAccess()
{
    QMutexLocker l(&mutexCache);
    return eseguibileLettore();
}

void Archivio::dimenticaCache()
{
    QMutexLocker l(&mutexCache);
    cache.clear();
}

Archivio::~Archivio()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

std::shared_ptr<Archivio> Archivio::apri(const QString &percorso)
{
    const QString mostrato = percorsoLeggibile(percorso);
    const std::optional<QString> trovato = Percorsi::risolviPercorso(percorso);
    if (!trovato) {
        if (QFileInfo(mostrato).isDir())
            throw ErroreArchivio(QStringLiteral("Al posto dell'archivio «%1» c'è una cartella.").arg(mostrato));
        if (QFileInfo(mostrato).isSymLink())
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un collegamento a un file che non esiste o che "
                                                "rimanda a sé stesso.")
                                     .arg(mostrato));
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non esiste.").arg(mostrato));
    }
    const QFileInfo info(*trovato);
    if (info.isDir())
        throw ErroreArchivio(QStringLiteral("Al posto dell'archivio «%1» c'è una cartella.").arg(mostrato));
    // The kind of file is told before opening it: opening a FIFO for reading waits for a writer.
    struct stat st {};
    if (::stat(QFile::encodeName(*trovato).constData(), &st) != 0) {
        const int e = errno;
        if (e == ELOOP)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un collegamento che rimanda a sé stesso in un ciclo "
                                                "senza fine.")
                                     .arg(mostrato));
        if (info.isSymLink())
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un collegamento a un file che non esiste (%2).")
                                     .arg(mostrato, percorsoLeggibile(info.symLinkTarget())));
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può aprire: %2.").arg(mostrato, motivoSistema(e)));
    }
    if (!S_ISREG(st.st_mode))
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non è un file ordinario (è %2): non si può leggere come "
                                            "archivio.")
                                 .arg(mostrato, tipoDiFile(st.st_mode)));
    const QString file = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QString chiave = file + QLatin1Char('|') + QString::number(qint64(st.st_size)) + QLatin1Char('|')
        + QString::number(info.lastModified().toMSecsSinceEpoch());

    QMutexLocker l(&mutexCache);
    if (auto it = cache.constFind(chiave); it != cache.constEnd())
        return *it;

    if (st.st_size == 0)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» è vuoto (0 byte).").arg(mostrato));
    if (qint64(st.st_size) > DimensioneMassima)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» è troppo grande (%2 MB): un archivio non può superare i "
                                            "%3 MB.")
                                 .arg(mostrato)
                                 .arg(qint64(st.st_size) >> 20)
                                 .arg(DimensioneMassima >> 20));
    if (::access(QFile::encodeName(file).constData(), R_OK) != 0)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può aprire: %2.").arg(mostrato, motivoSistema(errno)));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può aprire: %2.").arg(mostrato, motivoSistema(EIO)));
    const Formato formato = formatoDa(f.peek(64));

    // The archive's image in a buffer SQLite takes over: the file is read straight into it, the
    // Access reader's result copied once. Room is left past the image for the indexes built later
    // (only the part written to costs memory); the image never moves or grows past it.
    const qint64 dimensione = formato == Formato::SQLite ? qint64(st.st_size) : 0;
    Immagine immagine;
    QString nomeFormato;
    switch (formato) {
    case Formato::SQLite: {
        immagine.riserva(dimensione, mostrato);
        qint64 letti = 0;
        while (letti < dimensione) {
            const qint64 r = f.read(reinterpret_cast<char *>(immagine.dati) + letti, dimensione - letti);
            if (r <= 0)
                break;
            letti += r;
        }
        f.close();
        if (letti != dimensione)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere per intero.").arg(mostrato));
        nomeFormato = QStringLiteral("SQLite");
        // A file last written in WAL mode says so in its header, and SQLite would then look for a
        // write-ahead log beside a database that only exists in memory: read it as an ordinary
        // file. Only the copy in memory is changed.
        if (dimensione >= 20)
            immagine.dati[18] = immagine.dati[19] = 1;
        break;
    }
    case Formato::Jet3:
    case Formato::Jet4:
    case Formato::Ace: {
        f.close();
        nomeFormato = formato == Formato::Jet3 ? QStringLiteral("Access (Jet 3)")
            : formato == Formato::Jet4         ? QStringLiteral("Access (Jet 4)")
                                               : QStringLiteral("Access (ACE)");
        QByteArray convertito = leggiAccess(file, mostrato, info.size());
        immagine.riserva(convertito.size(), mostrato);
        std::memcpy(immagine.dati, convertito.constData(), size_t(convertito.size()));
        break;
    }
    case Formato::Sconosciuto:
        throw ErroreArchivio(QStringLiteral("Il file «%1» non è un archivio leggibile: non è un database Access né un "
                                            "database SQLite.")
                                 .arg(mostrato));
    }

    std::shared_ptr<Archivio> a(new Archivio);
    a->m_file = mostrato;
    a->m_formato = nomeFormato;
    a->m_costruiti.assign(std::size(Indici), false);
    // No locking inside SQLite: every value read would take the connection's mutex twice, a sixth of
    // the time of a large query. The archive uses its connection under its own lock instead.
    if (sqlite3_open_v2(":memory:", &a->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può caricare in memoria.").arg(mostrato));
    if (!registraCollazioneItaliana(a->m_db))
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può caricare: manca l'ordinamento italiano (ICU).")
                                 .arg(mostrato));
    sqlite3 *db = a->m_db;
    // Nothing the archive holds may attach another database (and so write a file), nor run the
    // functions of its views and triggers with effects outside the query.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Sorting for the indexes and the queries stays in memory: nothing goes to temporary files.
    eseguiSql(db, QStringLiteral("PRAGMA temp_store = MEMORY"), mostrato);
    // The image is the database itself, in memory and private to this run: the file on disk is
    // never opened by SQLite. SQLite frees the buffer, even when it refuses it.
    const qint64 usati = immagine.usati, capienza = immagine.capienza;
    const int rc = sqlite3_deserialize(db, "main", immagine.cedi(), usati, capienza, SQLITE_DESERIALIZE_FREEONCLOSE);
    if (rc != SQLITE_OK)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: %2.").arg(mostrato, errore(db)));
    // Pages read in place rather than copied into SQLite's page cache: only a buffer that never
    // moves allows it, which is why the image does not grow past the room it was given.
    eseguiSql(db, QStringLiteral("PRAGMA main.mmap_size = %1").arg(capienza), mostrato);
    a->confrontaInItaliano();
    a->m_viste = vistePerTabelle(db, mostrato);
    eseguiSql(db, QStringLiteral("PRAGMA query_only = 1"), mostrato);

    cache.insert(chiave, a);
    return a;
}

// Every table's text compared with the Italian collation. A plain table is declared again with
// each column's affinity and the collation, its rows untouched and its own indexes (ordered the
// archive's way) dropped; any other table is copied into a temporary one of the same name, which
// the queries find first. Either way the declared types are SQLite's affinity keywords, never the
// archive's own text, which could make further statements.
void Archivio::confrontaInItaliano()
{
    const QString &mostrato = m_file;
    sqlite3 *db = m_db;
    const QStringList tabelle = [&] {
        sqlite3_stmt *st = nullptr;
        QStringList r;
        if (sqlite3_prepare_v2(db, "SELECT name FROM main.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                               -1, &st, nullptr) != SQLITE_OK)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: %2.").arg(mostrato, errore(db)));
        int passo;
        while ((passo = sqlite3_step(st)) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const bool ok = passo == SQLITE_DONE;
        sqlite3_finalize(st);
        if (!ok)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: %2.").arg(mostrato, errore(db)));
        return r;
    }();

    eseguiSql(db, QStringLiteral("BEGIN"), mostrato);
    QList<QPair<QString, QString>> dichiarazioni;   // table, its new declaration
    for (const QString &t : tabelle) {
        const QList<Colonna> colonne = colonneDi(db, QStringLiteral("main"), t);
        if (colonne.isEmpty())
            continue;
        QStringList definizioni, nomi;
        for (const Colonna &c : colonne) {
            // A generated column's declared type carries its GENERATED clause: its affinity alone is
            // kept, and the copy holds its values as ordinary ones.
            const QString tipo = c.generata ? c.tipo.section(QStringLiteral(" GENERATED"), 0, 0, QString::SectionCaseInsensitiveSeps)
                                            : c.tipo;
            definizioni << virgolette(c.nome) + QLatin1Char(' ') + affinita(tipo) + QStringLiteral(" COLLATE ")
                    + QLatin1String(NomeCollazione);
            nomi << virgolette(c.nome);
        }
        const QString colonneSql = definizioni.join(QStringLiteral(", "));
        if (const auto indici = indiciDaTogliere(db, t)) {
            for (const QString &i : *indici)
                eseguiSql(db, QStringLiteral("DROP INDEX main.%1").arg(virgolette(i)), mostrato);
            dichiarazioni.append({t, QStringLiteral("CREATE TABLE %1 (%2)").arg(virgolette(t), colonneSql)});
            continue;
        }
        m_schema.insert(t.toLower(), QStringLiteral("temp"));
        eseguiSql(db, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(virgolette(t), colonneSql), mostrato);
        try {
            eseguiSql(db, QStringLiteral("INSERT INTO temp.%1 SELECT %2 FROM main.%1").arg(virgolette(t), nomi.join(QLatin1Char(','))),
                      mostrato);
        } catch (const ErroreArchivio &) {
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è danneggiato: la tabella «%2» non si può leggere (%3).")
                                     .arg(mostrato, t, errore(db)));
        }
    }
    if (!dichiarazioni.isEmpty()) {
        // The declaration changes only how text is compared: the records keep their layout, and
        // the schema's new version makes SQLite read the declarations again.
        sqlite3_stmt *st = nullptr;
        int versione = 0;
        if (sqlite3_prepare_v2(db, "PRAGMA main.schema_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            versione = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        eseguiSql(db, QStringLiteral("PRAGMA writable_schema = ON"), mostrato);
        for (const auto &[t, definizione] : dichiarazioni) {
            st = nullptr;
            const bool ok = sqlite3_prepare_v2(db, "UPDATE main.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2", -1, &st,
                                               nullptr) == SQLITE_OK;
            const QByteArray d = definizione.toUtf8(), n = t.toUtf8();
            sqlite3_bind_text(st, 1, d.constData(), int(d.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            const int rc = ok ? sqlite3_step(st) : SQLITE_ERROR;
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: %2.").arg(mostrato, motivoSqlite(rc)));
        }
        eseguiSql(db, QStringLiteral("PRAGMA main.schema_version = %1").arg(versione + 1), mostrato);
        eseguiSql(db, QStringLiteral("PRAGMA writable_schema = OFF"), mostrato);
    }
    eseguiSql(db, QStringLiteral("COMMIT"), mostrato);
    // From here on the schema cannot be edited by any statement.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// An index is built the first time a query filters or orders by its first column: opening reads
// the archive and no more, and the indexes a run never needs are never built. Building one reads
// every row of its table, so a damaged table is reported here as at a copy.
void Archivio::preparaIndici(const QString &tabella, const QString &sql) const
{
    static const QRegularExpression filtro(QStringLiteral("\\bWhere\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ordine(QStringLiteral("\\bOrder\\s+by\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    if (tabella.isEmpty())
        return;
    QStringList primeColonne;
    for (const QRegularExpression *e : {&filtro, &ordine})
        if (const auto m = e->match(sql); m.hasMatch())
            primeColonne << m.captured(1);
    for (size_t n = 0; n < std::size(Indici); ++n) {
        const Indice &i = Indici[n];
        if (m_costruiti[n] || tabella.compare(QLatin1String(i.tabella), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList volute = QString::fromLatin1(i.colonne).split(QLatin1Char(','));
        if (!primeColonne.contains(volute.first(), Qt::CaseInsensitive))
            continue;
        m_costruiti[n] = true;
        const QString schema = m_schema.value(tabella.toLower(), QStringLiteral("main"));
        const QList<Colonna> colonne = colonneDi(m_db, schema, QString::fromLatin1(i.tabella));
        bool tutte = !colonne.isEmpty();
        for (const QString &v : volute) {
            bool c = false;
            for (const Colonna &col : colonne)
                c = c || col.nome.compare(v, Qt::CaseInsensitive) == 0;
            tutte = tutte && c;
        }
        // A missing table or column is reported by the query that needs it, naming it.
        if (!tutte)
            continue;
        eseguiSql(m_db, QStringLiteral("PRAGMA query_only = 0"), m_file);
        const int rc = sqlite3_exec(m_db,
                                    QStringLiteral("CREATE INDEX %1.indice_%2 ON %3 (%4)")
                                        .arg(schema)
                                        .arg(n + 1)
                                        .arg(virgolette(QString::fromLatin1(i.tabella)), QString::fromLatin1(i.colonne))
                                        .toUtf8()
                                        .constData(),
                                    nullptr, nullptr, nullptr);
        eseguiSql(m_db, QStringLiteral("PRAGMA query_only = 1"), m_file);
        // The image has no room left for this index (an archive whose indexed columns are most of
        // it): the queries sort their rows without it, with the same result.
        if (rc == SQLITE_FULL)
            continue;
        if (rc != SQLITE_OK)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è danneggiato: la tabella «%2» non si può leggere (%3).")
                                     .arg(m_file, QString::fromLatin1(i.tabella), motivoSqlite(rc)));
    }
}

Recordset Archivio::esegui(const QString &sql, const std::optional<QString> &valore) const
{
    static const QRegularExpression daTabella(QStringLiteral("\\bFrom\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString tabella = daTabella.match(sql).captured(1);
    if (m_viste.contains(tabella.toLower()))
        throw ErroreArchivio(QStringLiteral("Nell'archivio «%1», «%2» non è una tabella ma una vista, che il programma "
                                            "non legge.")
                                 .arg(m_file, tabella));
    // One query at a time on the connection, which SQLite does not lock, and on the archive's state.
    QMutexLocker connessione(&m_mutex);
    // The archive never changes: a query asked again while another view still holds its rows gets
    // those rows (the atlas asks for every photograph twice as it opens).
    const QString chiave = valore ? sql + QChar(0x1f) + *valore : sql;
    if (const auto it = m_condivise.find(chiave); it != m_condivise.end()) {
        if (auto righe = it->second.lock())
            return Recordset(it->first, std::move(righe));
        QMutexLocker l(&m_lasciate->mutex);
        if (auto lasciata = m_lasciate->righe.find(chiave); lasciata != m_lasciate->righe.end()) {
            std::shared_ptr<const Recordset::Righe> righe(lasciata->second.release(), Restituzione{m_lasciate, chiave});
            m_lasciate->righe.erase(lasciata);
            it->second = righe;
            return Recordset(it->first, std::move(righe));
        }
    }
    // Something new is asked: the rows kept for a reopening go before any other is read.
    std::map<QString, std::unique_ptr<const Recordset::Righe>> daLiberare;
    {
        QMutexLocker l(&m_lasciate->mutex);
        daLiberare.swap(m_lasciate->righe);
    }
    daLiberare.clear();
    preparaIndici(tabella, sql);
    sqlite3_stmt *st = nullptr;
    const QByteArray testo = sql.toUtf8();
    auto fallito = [&](const QString &motivo) {
        static const QRegularExpression senzaTabella(QStringLiteral("^no such table: (?:\\w+\\.)?(.+)$"));
        static const QRegularExpression senzaColonna(QStringLiteral("^no such column: (.+)$"));
        if (auto m = senzaTabella.match(motivo); m.hasMatch())
            return ErroreArchivio(QStringLiteral("Nell'archivio «%1» manca la tabella «%2».").arg(m_file, m.captured(1)));
        if (auto m = senzaColonna.match(motivo); m.hasMatch())
            return ErroreArchivio(QStringLiteral("Nell'archivio «%1» la tabella «%2» non ha la colonna «%3».")
                                      .arg(m_file, tabella, m.captured(1)));
        return ErroreArchivio(QStringLiteral("La ricerca nella tabella «%1» dell'archivio «%2» non è riuscita: %3.")
                                  .arg(tabella, m_file, motivoSqlite(sqlite3_extended_errcode(m_db))));
    };
    if (sqlite3_prepare_v2(m_db, testo.constData(), int(testo.size()), &st, nullptr) != SQLITE_OK) {
        // SQLite's own text, to tell a missing table or column; anything else is told by its code.
        const QString motivo = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        throw fallito(motivo);
    }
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
    if (passo != SQLITE_DONE) {
        // SQLite's own text, to tell a missing table or column; anything else is told by its code.
        const QString motivo = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        throw fallito(motivo);
    }
    sqlite3_finalize(st);
    righe.chiudiRighe();
    righe.affidaRighe(Restituzione{m_lasciate, chiave});
    for (auto it = m_condivise.begin(); it != m_condivise.end();)
        it = it->second.expired() ? m_condivise.erase(it) : std::next(it);
    m_condivise.insert(chiave, {righe.colonne(), righe.righe()});
    return righe;
}
