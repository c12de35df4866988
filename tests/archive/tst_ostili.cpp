// Hostile input to the archive layer, one table per kind: archive contents, the archive's place in
// the file system, key texts bound into the queries, and path texts. Each row asserts what the
// user gets (an Italian message that says what is wrong, or the data) and that the folder is left
// as it was. A row that could block runs under a watchdog.

#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"
#include "archive/query.h"
#include "supporto/stile_testi.h"
#include "supporto/archivio_prova.h"
#include "supporto/memoria.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

const QString Fixture = QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb");
const QString NomeArchivio = QStringLiteral("ArchivioTesmi.mdb");

// The opening's message ("" when it opened and, when a window's query is given, answered it), with
// a watchdog: a call still blocked after the time given fails the whole run at once, since the
// blocked thread cannot be taken back.
QString messaggioApertura(const QString &file, int secondi = 30, const QString &query = QString())
{
    Archivio::dimenticaCache();
    auto esito = std::async(std::launch::async, [file, query]() -> QString {
        try {
            const auto archivio = Archivio::apri(file);
            if (!query.isEmpty())
                archivio->esegui(query);
        } catch (const ErroreArchivio &e) {
            return e.messaggio();
        }
        return {};
    });
    if (esito.wait_for(std::chrono::seconds(secondi)) != std::future_status::ready)
        qFatal("l'apertura di %s non ha risposto in %d secondi", qPrintable(file), secondi);
    return esito.get();
}

// Names, sizes, kinds and content hashes of everything in the folder, links not followed.
QStringList istantanea(const QString &cartella)
{
    QStringList r;
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        struct stat st {};
        lstat(QFile::encodeName(p).constData(), &st);
        QString riga = p + QLatin1Char('|') + QString::number(st.st_mode) + QLatin1Char('|')
            + QString::number(qint64(st.st_size)) + QLatin1Char('|') + QString::number(qint64(st.st_mtim.tv_sec));
        if (S_ISREG(st.st_mode) && st.st_size < (qint64(64) << 20)) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly))
                riga += QLatin1Char('|') + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
        }
        r << riga;
    }
    r.sort();
    return r;
}

QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool scrivi(const QString &file, const QByteArray &dati)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

// A SQLite file from statements run one by one, outside a transaction (a text encoding is set
// only before the first table).
bool scriviSQLite(const QString &file, const QString &script)
{
    QFile::remove(file);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        return false;
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK)
        qWarning("script: %s", msg);
    sqlite3_free(msg);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// This process's limits, every kind.
QList<rlimit> limiti()
{
    QList<rlimit> r;
    for (int risorsa = 0; risorsa < RLIMIT_NLIMITS; ++risorsa) {
        rlimit l {};
        getrlimit(risorsa, &l);
        r << l;
    }
    return r;
}

struct Controllo
{
    int stato = -1;   // exit status; -1: ended by a signal or stopped by the watchdog
    QString uscita;   // standard output and error
    double piccoMB = 0;
};

// tesmi-verifica on a folder, as a user runs it, with the peak resident memory of that one process
// (wait4 gives it). A run still going after `secondi` is killed. Outside the sanitized build it
// runs under a 2 GB address-space limit, so that a checker gone wrong cannot take the machine's
// memory; the sanitizers' shadow memory needs terabytes of address space.
Controllo controlla(const QString &cartella, int secondi = 60)
{
    Controllo c;
    QTemporaryFile uscita;
    if (!uscita.open())
        return c;
    QByteArray programma = QByteArrayLiteral(TESMI_BIN_DIR "/app/tesmi-verifica");
    QByteArray argomento = QFile::encodeName(cartella);
    char *argv[] = {programma.data(), argomento.data(), nullptr};
    const int fd = uscita.handle();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
#ifndef TESMI_SANITIZZATO
        struct rlimit r;
        r.rlim_cur = r.rlim_max = rlim_t(2) << 30;
        setrlimit(RLIMIT_AS, &r);
#endif
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        execv(argv[0], argv);
        _exit(127);
    }
    if (pid < 0)
        return c;
    int stato = 0;
    struct rusage uso {};
    QElapsedTimer t;
    t.start();
    pid_t finito;
    while ((finito = wait4(pid, &stato, WNOHANG, &uso)) == 0 && t.elapsed() < secondi * 1000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (finito == 0) {
        kill(pid, SIGKILL);
        wait4(pid, &stato, 0, &uso);
        c.uscita = QStringLiteral("(fermato dopo %1 s)").arg(secondi);
        return c;
    }
    c.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    c.piccoMB = double(uso.ru_maxrss) / 1024.0;
    uscita.seek(0);
    c.uscita = QString::fromUtf8(uscita.readAll());
    return c;
}


} // namespace

class TestOstili : public QObject
{
    Q_OBJECT

private slots:
    // What the archive's bytes are. `prepara` writes the archive into the folder; the message
    // must contain every one of `attese` (an empty list: the archive opens and reads).
    void contenutoArchivio_data()
    {
        QTest::addColumn<std::function<bool(const QString &)>>("prepara");
        QTest::addColumn<QStringList>("attese");
        QTest::addColumn<QByteArray>("ambiente");
        QTest::addColumn<int>("termini");   // glossary rows when it opens

        const QString schema = schemaArchivio();
        QTest::newRow("vuoto") << std::function<bool(const QString &)>([](const QString &f) { return scrivi(f, {}); })
                               << QStringList{"è vuoto (0 byte)"} << QByteArray() << 0;
        QTest::newRow("né Access né SQLite")
            << std::function<bool(const QString &)>([](const QString &f) { return scrivi(f, QByteArray(4096, 'x')); })
            << QStringList{"non è un archivio leggibile"} << QByteArray() << 0;
        QTest::newRow("SQLite troncato a metà pagina")
            << std::function<bool(const QString &)>([schema](const QString &f) {
                   return scriviSQLite(f + ".intero", schema) && scrivi(f, contenuto(f + ".intero").left(1500))
                       && QFile::remove(f + ".intero");
               })
            << QStringList{"non si può leggere", "danneggiato"} << QByteArray() << 0;
        QTest::newRow("SQLite con le pagine azzerate")
            << std::function<bool(const QString &)>([schema](const QString &f) {
                   if (!scriviSQLite(f + ".intero", schema))
                       return false;
                   QByteArray d = contenuto(f + ".intero");
                   d.replace(100, d.size() - 100, QByteArray(d.size() - 100, '\xff'));
                   return scrivi(f, d) && QFile::remove(f + ".intero");
               })
            << QStringList{"«", "danneggiato"} << QByteArray() << 0;
        // A valid SQLite archive is read whatever its text encoding and whatever its columns are.
        QTest::newRow("SQLite in UTF-16")
            << std::function<bool(const QString &)>([schema](const QString &f) {
                   return scriviSQLite(f, "PRAGMA encoding = 'UTF-16le';" + schema
                                              + ";INSERT INTO Tesmi_Glossario VALUES ('Àcero', 'albero', '')");
               })
            << QStringList{} << QByteArray() << 1;
        QTest::newRow("SQLite con una colonna generata")
            << std::function<bool(const QString &)>([schema](const QString &f) {
                   QString s = schema;
                   s.replace("Significato TEXT, Foto TEXT);", "Significato TEXT, Foto TEXT, Lunghezza INTEGER GENERATED ALWAYS AS (length(Nome)) VIRTUAL);");
                   return scriviSQLite(f, s + ";INSERT INTO Tesmi_Glossario (Nome, Significato, Foto) VALUES ('Àcero', 'albero', '')");
               })
            << QStringList{} << QByteArray() << 1;
        // The Access library prints debugging text on standard output when asked to by its
        // variable: it must not end up inside the converted database.
        QTest::newRow("Access con la libreria che scrive sull'uscita")
            << std::function<bool(const QString &)>([](const QString &f) { return QFile::copy(Fixture, f); })
            << QStringList{} << QByteArray("debug_row:debug_ole:debug_props") << 40;
        QTest::newRow("Access con una pagina di troppo poco")
            << std::function<bool(const QString &)>([](const QString &f) {
                   return scrivi(f, contenuto(Fixture).chopped(100));
               })
            << QStringList{"incompleto"} << QByteArray() << 0;
    }
    void contenutoArchivio()
    {
        QFETCH(std::function<bool(const QString &)>, prepara);
        QFETCH(QStringList, attese);
        QFETCH(QByteArray, ambiente);
        QFETCH(int, termini);
        QTemporaryDir d;
        const QString file = d.filePath(NomeArchivio);
        QVERIFY(prepara(file));
        const QStringList prima = istantanea(d.path());
        const QByteArray vecchio = qgetenv("MDBOPTS");
        if (!ambiente.isEmpty())
            qputenv("MDBOPTS", ambiente);
        const QString m = messaggioApertura(file);
        if (!ambiente.isEmpty() && vecchio.isNull())
            qunsetenv("MDBOPTS");
        else if (!ambiente.isEmpty())
            qputenv("MDBOPTS", vecchio);
        for (const QString &a : attese)
            QVERIFY2(m.contains(a), qPrintable(m));
        QVERIFY2(attese.isEmpty() == m.isEmpty(), qPrintable(m));
        VERIFICA_STILE(m);
        if (m.isEmpty()) {
            // Read whole: the glossary's terms, the accented one among them.
            const auto a = Archivio::apri(file);
            const Recordset r = a->esegui(Query::Glossario.testo());
            QCOMPARE(r.RecordCount(), termini);
            QStringList nomi;
            for (int i = 0; i < r.RecordCount(); ++i)
                nomi << r.valore(i, 0).toString();
            QVERIFY2(nomi.contains(QStringLiteral("Àcero")) || nomi.contains(QStringLiteral("Écotipo")),
                     qPrintable(nomi.join(',')));
        } else {
            QVERIFY2(m.contains(NomeArchivio), qPrintable(m));
        }
        QCOMPARE(istantanea(d.path()), prima);
    }

    // The Access reader, once the archive is open, may do nothing but read it and write its
    // result: each forbidden act ends it, and the user reads the usual message. With no act tried
    // the same confined reader reads the archive.
    void lettoreConfinato_data()
    {
        QTest::addColumn<QByteArray>("atto");
        QTest::newRow("nessuno") << QByteArray();
        QTest::newRow("aprire un altro file") << QByteArray("file");
        QTest::newRow("creare un file") << QByteArray("crea");
        QTest::newRow("aprire un socket di rete") << QByteArray("rete");
        QTest::newRow("avviare un processo") << QByteArray("processo");
        QTest::newRow("limitare un altro processo") << "limite-altrui:" + QByteArray::number(getpid());
        QTest::newRow("cambiare i propri limiti") << QByteArray("limite-proprio");
        QTest::newRow("memoria eseguibile con mmap") << QByteArray("mmap-eseguibile");
    }
    void lettoreConfinato()
    {
        QFETCH(QByteArray, atto);
        QFile stato(QStringLiteral("/proc/self/status"));
        QVERIFY(stato.open(QIODevice::ReadOnly));
        if (!stato.readAll().contains("Seccomp:"))
            QSKIP("il kernel non ha seccomp: il lettore gira senza confinamento");
        QTemporaryDir d;
        const QString file = d.filePath(NomeArchivio);
        QVERIFY(QFile::copy(Fixture, file));
        const QStringList prima = istantanea(d.path());
        const QList<rlimit> limitiPrima = limiti();
        qputenv("TESMI_PROVA_CONFINO", atto);
        const QString m = messaggioApertura(file);
        qunsetenv("TESMI_PROVA_CONFINO");
        if (atto.isEmpty())
            QVERIFY2(m.isEmpty(), qPrintable(m));
        else
            QVERIFY2(m.contains("terminato in modo anomalo") && m.contains(file), qPrintable(m));
        VERIFICA_STILE(m);
        QCOMPARE(istantanea(d.path()), prima);
        // The program, the reader's parent, keeps every limit it had.
        const QList<rlimit> limitiDopo = limiti();
        for (int r = 0; r < limitiPrima.size(); ++r) {
            QCOMPARE(limitiDopo[r].rlim_cur, limitiPrima[r].rlim_cur);
            QCOMPARE(limitiDopo[r].rlim_max, limitiPrima[r].rlim_max);
        }
    }

    // A file on which the Access library itself runs without end (found by fuzzing): the reader
    // is stopped at its time limit.
    void libreriaSenzaFine()
    {
        QTemporaryDir d;
        const QString file = d.filePath(NomeArchivio);
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/jet3/libmdb-catalogo-senza-fine.mdb"), file));
        const QString lettore = Archivio::lettoreAccess();
        Archivio::impostaLettoreAccess(lettore, 2000);
        const QString m = messaggioApertura(file);
        Archivio::impostaLettoreAccess(lettore);
        QVERIFY2(m.contains("tempo massimo") && m.contains(file), qPrintable(m));
        VERIFICA_STILE(m);
    }

    // A table the windows read replaced by a view, which SQLite would run at every read: each kind
    // of view that runs without end or swells memory; by a table whose generated column swells the
    // copy made at opening; and by a virtual table whose module SQLite does not have. The window's opening and its query on that table, and the checker on the
    // folder, give the same message at once, under the same bound of memory; nothing is written to
    // the folder.
    void vistaAlPostoDellaTabella_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("attesa");   // words of the message

        const QString righe = QStringLiteral("CREATE TABLE r (i INTEGER);"
                                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                             " INSERT INTO r SELECT i FROM n;");
        QTest::newRow("ricorsione senza fine")
            << "DROP TABLE Tesmi_Specie; CREATE VIEW Tesmi_Specie AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
               " SELECT 'Genere ' || i AS ListaGeneri, i || ' Genere' AS ListaSpecie, 'D' AS Divisione, 'C' AS Classe,"
               " 'F' AS Famiglia, 'Genere' AS Genere, '' AS Com FROM n;"
            << "Tesmi_Specie" << Query::Specie.testo() << "ma una vista";
        // A thousand rows three times over: a billion.
        QTest::newRow("righe moltiplicate")
            << righe.arg(1000)
                   + "DROP TABLE Tesmi_Foto; CREATE VIEW Tesmi_Foto AS SELECT 'D' AS Divisione, 'C' AS Classe,"
                     " a.i || ' ' || b.i || ' ' || c.i AS ListaGeneri, '' AS ListaSpecie, 0 AS Ord, 'f.jpg' AS NomeFoto,"
                     " 'F' AS Famiglia, 'G' AS Genere FROM r a, r b, r c;"
            << "Tesmi_Foto" << Query::Foto.testo() << "ma una vista";
        // Written straight into the schema: SQLite itself would check each view as it is created,
        // which takes minutes for a chain this long.
        QTest::newRow("catena di 10.000 viste")
            << "DROP TABLE Tesmi_Generi; CREATE TABLE v0 (IDSAGenere INTEGER, Divisione TEXT, Classe TEXT, Famiglia TEXT, Genere TEXT);"
               "PRAGMA writable_schema = ON;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
               " INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql)"
               " SELECT 'view', 'v' || i, 'v' || i, 0, 'CREATE VIEW v' || i || ' AS SELECT * FROM v' || (i - 1) FROM n;"
               "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql)"
               " VALUES ('view', 'Tesmi_Generi', 'Tesmi_Generi', 0, 'CREATE VIEW Tesmi_Generi AS SELECT * FROM v10000');"
               "PRAGMA writable_schema = OFF;"
            << "Tesmi_Generi" << Query::Generi.testo() << "ma una vista";
        // Forty rows of 100 MB values.
        QTest::newRow("valori enormi")
            << righe.arg(40)
                   + "DROP TABLE Tesmi_Glossario; CREATE VIEW Tesmi_Glossario AS SELECT zeroblob(100000000) AS Nome,"
                     " zeroblob(100000000) AS Significato, '' AS Foto FROM r;"
            << "Tesmi_Glossario" << Query::Glossario.testo() << "ma una vista";
        // A real table whose generated column makes 4 MB from nothing in each of 2,000 rows: 8 GB
        // if the opening copied it whole.
        QTest::newRow("colonna generata di valori enormi")
            << righe.arg(2000)
                   + "DROP TABLE Tesmi_Glossario; CREATE TABLE Tesmi_Glossario (Nome TEXT, Significato TEXT, Foto TEXT,"
                     " Gonfia BLOB GENERATED ALWAYS AS (zeroblob(4000000)) VIRTUAL);"
                     "INSERT INTO Tesmi_Glossario (Nome, Significato, Foto) SELECT 'Termine ' || i, '', '' FROM r;"
            << "Tesmi_Glossario" << Query::Glossario.testo() << "danneggiato";
        QTest::newRow("tabella virtuale senza modulo")
            << "DROP TABLE Tesmi_Glossario; PRAGMA writable_schema = ON;"
               "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('table', 'Tesmi_Glossario',"
               " 'Tesmi_Glossario', 0, 'CREATE VIRTUAL TABLE Tesmi_Glossario USING sconosciuto(Nome, Significato, Foto)');"
               "PRAGMA writable_schema = OFF;"
            << "Tesmi_Glossario" << Query::Glossario.testo() << "non è riuscita";
    }
    void vistaAlPostoDellaTabella()
    {
        QFETCH(QString, script);
        QFETCH(QString, tabella);
        QFETCH(QString, query);
        QFETCH(QString, attesa);
        QTemporaryDir d;
        const QString file = d.filePath(NomeArchivio);
        QVERIFY(scriviSQLite(file, schemaArchivio() + ";" + script));
        const QStringList prima = istantanea(d.path());

        azzeraPicco();
        const double base = piccoMB();
        QElapsedTimer t;
        t.start();
        const QString m = messaggioApertura(file, 30, query);
        const double finestraMs = double(t.elapsed()), finestraMB = piccoMB() - base;
        QVERIFY2(m.contains(file) && m.contains("«" + tabella + "»") && m.contains(attesa), qPrintable(m));
        VERIFICA_STILE(m);

        // The checker's own peak on an archive of empty tables, which a sanitized build makes larger.
        static const double pianoMB = [] {
            QTemporaryDir vuota;
            return scriviSQLite(vuota.filePath(NomeArchivio), schemaArchivio()) ? controlla(vuota.path()).piccoMB : 0.0;
        }();
        t.restart();
        const Controllo c = controlla(d.path());
        qInfo("%s: finestra %.0f ms, +%.1f MB; tesmi-verifica %.0f ms, %.1f MB (su tabelle vuote %.1f MB)",
              QTest::currentDataTag(), finestraMs, finestraMB, double(t.elapsed()), c.piccoMB, pianoMB);
        QVERIFY2(c.stato == 1 || c.stato == 2, qPrintable(QString::number(c.stato) + "\n" + c.uscita));
        QVERIFY2(c.uscita.contains(m), qPrintable(c.uscita));
        // Reading any of these views would take gigabytes. A sanitized program keeps freed blocks in
        // its quarantine for a while: a wider bound there, still far below those gigabytes.
#ifdef TESMI_SANITIZZATO
        constexpr double PiccoAmmesso = 400;
#else
        constexpr double PiccoAmmesso = 100;
#endif
        QVERIFY2(finestraMB < PiccoAmmesso, qPrintable(QString::number(finestraMB)));
        QVERIFY(pianoMB > 0);
        QVERIFY2(c.piccoMB - pianoMB < PiccoAmmesso, qPrintable(QString::number(c.piccoMB)));
        QCOMPARE(istantanea(d.path()), prima);
    }

    // What stands in the archive's place. Nothing here may be opened in a way that blocks, and
    // nothing may be read whole when it is larger than any archive can be.
    void postoDellArchivio_data()
    {
        QTest::addColumn<std::function<bool(const QString &)>>("prepara");
        QTest::addColumn<QStringList>("attese");

        auto riga = [](const char *nome, std::function<bool(const QString &)> f, QStringList attese) {
            QTest::newRow(nome) << f << attese;
        };
        riga("coda FIFO", [](const QString &f) { return mkfifo(QFile::encodeName(f).constData(), 0600) == 0; },
             {"non è un file ordinario", "canale tra programmi"});
        riga("dispositivo che non finisce mai",
             [](const QString &f) { return QFile::link(QStringLiteral("/dev/zero"), f); },
             {"non è un file ordinario", "dispositivo"});
        riga("collegamento a un file che non c'è",
             [](const QString &f) { return QFile::link(QFileInfo(f).path() + "/manca.mdb", f); },
             {"collegamento", "non esiste"});
        riga("collegamento in un ciclo", [](const QString &f) {
            const QString altro = QFileInfo(f).path() + "/altro.mdb";
            return QFile::link(f, altro) && QFile::link(altro, f);
        }, {"collegamento", "ciclo"});
        riga("cartella", [](const QString &f) { return QDir().mkdir(f); }, {"c'è una cartella"});
        // Sparse: no disk is used, yet the size is what the program sees.
        riga("SQLite di 40 GB", [](const QString &f) {
            return scriviSQLite(f, schemaArchivio()) && truncate(QFile::encodeName(f).constData(), qint64(40) << 30) == 0;
        }, {"troppo grande", "2.048 MB"});
        riga("Access di 3 GB", [](const QString &f) {
            return QFile::copy(Fixture, f) && truncate(QFile::encodeName(f).constData(), qint64(3) << 30) == 0;
        }, {"troppo grande"});
        riga("senza permesso di lettura", [](const QString &f) {
            return scriviSQLite(f, schemaArchivio()) && QFile::setPermissions(f, QFile::WriteOwner);
        }, {"non si può aprire", "permessi"});
    }
    void postoDellArchivio()
    {
        QFETCH(std::function<bool(const QString &)>, prepara);
        QFETCH(QStringList, attese);
        if (QByteArray(QTest::currentDataTag()).startsWith("senza permesso") && geteuid() == 0)
            QSKIP("l'amministratore legge ogni file: il permesso negato non si riproduce");
        QTemporaryDir d;
        const QString file = d.filePath(NomeArchivio);
        QVERIFY(prepara(file));
        const QStringList prima = istantanea(d.path());
        // Both ways the windows name the archive: the path as the system writes it and the path
        // text with backslashes.
        for (const QString &nome : {file, QString(d.path() + "\\" + NomeArchivio)}) {
            const QString m = messaggioApertura(nome);
            for (const QString &a : attese)
                QVERIFY2(m.contains(a), qPrintable(m));
            QVERIFY2(m.contains(file) && !m.contains('\\'), qPrintable(m));
            VERIFICA_STILE(m);
        }
        QCOMPARE(istantanea(d.path()), prima);
    }

    // Key texts as the windows bind them: whatever the text, it is a value, never a statement.
    void testiDelleChiavi_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::newRow("apice e comando") << QStringLiteral("x'; DROP TABLE Tesmi_Specie; --");
        QTest::newRow("caratteri jolly") << QStringLiteral("%");
        QTest::newRow("carattere nullo") << QString::fromUtf16(u"Acer\0campestre", 14);
        QTest::newRow("surrogato spaiato") << QString(QChar(0xd800)) + QStringLiteral("Acer");
        QTest::newRow("un milione di caratteri") << QString(1 << 20, QLatin1Char('a'));
        QTest::newRow("vuota") << QString(QLatin1String(""));
        QTest::newRow("Null") << QString();
    }
    void testiDelleChiavi()
    {
        QFETCH(QString, chiave);
        QTemporaryDir d;
        const QString file = d.filePath(NomeArchivio);
        QVERIFY(scriviArchivioSQLite(file, schemaArchivio() + ";INSERT INTO Tesmi_Specie (ListaGeneri, ListaSpecie) "
                                                              "VALUES ('Acer campestre', 'campestre Acer')"));
        const QStringList prima = istantanea(d.path());
        Archivio::dimenticaCache();
        const auto a = Archivio::apri(file);
        const QueryConValore q = Query::SpeciePerListaGeneri;
        const QString sql = QString::fromUtf8(q.prefisso) + QLatin1Char('?') + QString::fromUtf8(q.suffisso);
        QCOMPARE(a->esegui(sql, chiave).RecordCount(), 0);
        QCOMPARE(a->esegui(sql, QStringLiteral("Acer campestre")).RecordCount(), 1);
        QCOMPARE(a->esegui(Query::Specie.testo()).RecordCount(), 1);
        QCOMPARE(istantanea(d.path()), prima);
    }

    // Picture and archive names read from the archive: never a file outside the folder, and one
    // answer among names that differ only in letter case.
    void testiDeiPercorsi_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("atteso");   // relative to the folder; "" for none
        QTest::newRow("risale oltre la cartella") << "..\\fuori.jpg" << "";
        QTest::newRow("risale dopo essere sceso") << "Foto\\..\\..\\fuori.jpg" << "";
        QTest::newRow("lettera di unità") << "C:\\fuori.jpg" << "";
        QTest::newRow("lettera di unità dopo un separatore") << "Foto\\C:fuori.jpg" << "";
        QTest::newRow("percorso assoluto resta nella cartella") << "/fuori.jpg" << "";
        QTest::newRow("percorso di rete") << "\\\\server\\condivisa\\a.jpg" << "";
        QTest::newRow("carattere nullo") << QString::fromUtf16(u"a.jpg\0.txt", 10) << "";
        QTest::newRow("nome lunghissimo") << QString(5000, QLatin1Char('a')) + ".jpg" << "";
        QTest::newRow("vuoto") << "" << "";
        QTest::newRow("solo separatori") << "\\\\\\" << "";
        // Several names differ only in case: the first in name order, capitals first, on every run.
        QTest::newRow("maiuscole e minuscole") << "A.JPG" << "A.jpg";
        QTest::newRow("nome esatto prima di tutto") << "a.jpg" << "a.jpg";
        QTest::newRow("sottocartella per lettera") << "foto\\X.JPG" << "Foto/x.jpg";
    }
    void testiDeiPercorsi()
    {
        QFETCH(QString, nome);
        QFETCH(QString, atteso);
        QTemporaryDir radice;
        const QString cartella = radice.filePath("cartella");
        QVERIFY(QDir().mkpath(cartella + "/Foto"));
        for (const char *f : {"a.jpg", "A.jpg", "a.JPG", "Foto/x.jpg"})
            QVERIFY(scrivi(cartella + "/" + f, "x"));
        QVERIFY(scrivi(radice.filePath("fuori.jpg"), "x"));
        Percorsi::dimenticaElenchi();
        const std::optional<QString> r = Percorsi::risolvi(cartella, nome);
        if (atteso.isEmpty()) {
            QVERIFY2(!r, qPrintable(r.value_or(QString())));
        } else {
            QVERIFY(r);
            QCOMPARE(QDir::cleanPath(*r), QDir::cleanPath(cartella + "/" + atteso));
        }
    }
};

QTEST_APPLESS_MAIN(TestOstili)
#include "tst_ostili.moc"
