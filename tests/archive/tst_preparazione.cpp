// The archive read ahead, on a thread of its own: one read whoever asks meanwhile, its error
// given to the opening and not before, a file changed since read again, a read given up ending
// its reader at once, another folder's preparation ending the first. The folders are left as they
// were.

#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/lettore_access.h"
#include "archive/lettura.h"
#include "archive/query.h"
#include "supporto/archivio_prova.h"
#include "supporto/impronta.h"
#include "supporto/lettore_contato.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

namespace {

const QString NomeArchivio = QStringLiteral("ArchivioTesmi.mdb");

int selezioni(unsigned tipo, void *contatore, void *p, void *)
{
    if (tipo == SQLITE_TRACE_STMT && qstrnicmp(sqlite3_sql(static_cast<sqlite3_stmt *>(p)), "SELECT", 6) == 0)
        ++*static_cast<int *>(contatore);
    return 0;
}

QString messaggio(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroreArchivio &e) {
        return e.messaggio();
    }
    return {};
}

// The preparation of `file` once it ended (it ends on its own or at the test's limit).
bool attendiFine(const QString &file)
{
    for (int i = 0; i < 600; ++i) {
        if (!Archivio::inCorso(file))
            return true;
        QTest::qWait(50);
    }
    return false;
}

} // namespace

class TestPreparazione : public QObject
{
    Q_OBJECT

    QString m_lettore;

private slots:
    void initTestCase() { m_lettore = Archivio::lettoreAccess(); }
    void cleanup()
    {
        Archivio::dimenticaCache();
        Archivio::impostaLettoreAccess(m_lettore);
    }

    // An Access archive prepared and asked for meanwhile by two threads: one read (one run of its readers),
    // one archive for all, and the sections' start-up queries answered without a statement.
    void unaSolaLettura()
    {
        QTemporaryDir d, conta;
        const QString file = d.filePath(NomeArchivio);
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb"), file));
        Archivio::impostaLettoreAccess(lettoreContato(conta, m_lettore));
        const QByteArray prima = impronta(d.path());

        Archivio::prepara(file);
        Archivio::prepara(file);   // asked again: the same read
        std::shared_ptr<Archivio> altrove;
        QThread *t = QThread::create([&] { altrove = Archivio::apri(file); });
        t->start();
        const std::shared_ptr<Archivio> qui = Archivio::apri(file);
        t->wait();
        delete t;
        QVERIFY(qui);
        QCOMPARE(altrove, qui);
        QCOMPARE(Archivio::apri(file), qui);
        // One read: its readers side by side, once.
        QCOMPARE(letture(conta), LettoreAccess::lettori());

        int contate = 0;
        sqlite3_trace_v2(qui->db(), SQLITE_TRACE_STMT, selezioni, &contate);
        for (const QuerySenzaValore &q : Query::SenzaValore)
            QVERIFY(qui->esegui(Interrogazione::di(q)).RecordCount() > 0);
        sqlite3_trace_v2(qui->db(), 0, nullptr, nullptr);
        QCOMPARE(contate, 0);
        QCOMPARE(impronta(d.path()), prima);
    }

    // A file that cannot be read: the preparation throws nothing and keeps the error for the
    // opening, which gets the same message a read of its own gives; the next opening reads again.
    void erroreAllApertura_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QByteArray jet4(4096, '\xff');
        jet4.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
        jet4[0x14] = 1;
        QTest::newRow("Access danneggiato") << jet4;
        QByteArray sqlite(4096, '\x07');
        sqlite.replace(0, 16, QByteArray("SQLite format 3\0", 16));
        QTest::newRow("SQLite danneggiato") << sqlite;
        QTest::newRow("nessun formato") << QByteArray(1000, 'x');
        QTest::newRow("vuoto") << QByteArray();
    }
    void erroreAllApertura()
    {
        QFETCH(QByteArray, contenuto);
        QTemporaryDir d, conta;
        const QString file = d.filePath(NomeArchivio);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        f.close();
        Archivio::impostaLettoreAccess(lettoreContato(conta, m_lettore));
        const QByteArray prima = impronta(d.path());

        const QString proprio = messaggio([&] { Archivio::apri(file); });
        QVERIFY(!proprio.isEmpty());
        const int lettureProprie = letture(conta);

        Archivio::prepara(file);
        QVERIFY(attendiFine(file));
        QCOMPARE(messaggio([&] { Archivio::apri(file); }), proprio);
        QCOMPARE(letture(conta), 2 * lettureProprie);
        // Reported once: the next opening reads the file again, as before.
        QCOMPARE(messaggio([&] { Archivio::apri(file); }), proprio);
        QCOMPARE(letture(conta), 3 * lettureProprie);
        QCOMPARE(impronta(d.path()), prima);
    }

    // The file replaced between the preparation and the opening: the copy read first is not
    // used, the file is read again.
    void fileCambiato()
    {
        QTemporaryDir d;
        const QString file = d.filePath(NomeArchivio);
        const QString genere = QStringLiteral(
            "INSERT INTO Tesmi_Generi (IDSAGenere, Divisione, Classe, Famiglia, Genere) VALUES (%1, 'D', 'C', 'F', 'G%1');");
        QVERIFY(scriviArchivioSQLite(file, schemaArchivio() + genere.arg(1)));
        Archivio::prepara(file);
        QVERIFY(attendiFine(file));
        const std::shared_ptr<Archivio> primo = Archivio::apri(file);
        QCOMPARE(primo->esegui(Interrogazione::di(Query::Generi)).RecordCount(), 1);

        QVERIFY(scriviArchivioSQLite(file, schemaArchivio() + genere.arg(1) + genere.arg(2)));
        // A second apart at least, whatever the file system's clock grain.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        const std::shared_ptr<Archivio> secondo = Archivio::apri(file);
        QVERIFY(secondo != primo);
        QCOMPARE(secondo->esegui(Interrogazione::di(Query::Generi)).RecordCount(), 2);
    }

    // The file on which the Access library runs without end: given up, the read ends with its
    // reader long before the reader's time limit, and whoever waited is told it was given up.
    void annullata()
    {
        QTemporaryDir d;
        const QString file = d.filePath(NomeArchivio);
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/jet3/libmdb-catalogo-senza-fine.mdb"), file));
        const QByteArray prima = impronta(d.path());
        Archivio::prepara(file);
        const std::shared_ptr<Lettura> lettura = Archivio::inCorso(file);
        QVERIFY(lettura);
        QTest::qWait(300);
        QVERIFY(!lettura->finita());
        lettura->annulla();
        lettura->attendi();
        QVERIFY_THROWS_EXCEPTION(LetturaAnnullata, lettura->risultato());
        QVERIFY(!Archivio::inCorso(file));
        QCOMPARE(impronta(d.path()), prima);
    }

    // Another folder prepared while the first one's read runs: the first is given up.
    void altraCartella()
    {
        QTemporaryDir a, b;
        const QString senzaFine = a.filePath(NomeArchivio);
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/jet3/libmdb-catalogo-senza-fine.mdb"), senzaFine));
        const QString buono = b.filePath(NomeArchivio);
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb"), buono));
        Archivio::prepara(senzaFine);
        const std::shared_ptr<Lettura> prima = Archivio::inCorso(senzaFine);
        QVERIFY(prima);
        Archivio::prepara(buono);
        QVERIFY(prima->annullata());
        prima->attendi();
        QVERIFY(attendiFine(buono));
        QVERIFY(Archivio::apri(buono)->esegui(Interrogazione::di(Query::Specie)).RecordCount() > 0);
    }
};

QTEST_GUILESS_MAIN(TestPreparazione)
#include "tst_preparazione.moc"
