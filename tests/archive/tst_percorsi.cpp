// The path texts as the windows form them, and the one resolver that turns a folder text and a
// file name into a file on this machine.

#include "archive/percorsi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPercorsi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;
    QString m_foto;   // the folder text with backslashes, as the windows form it

    // QVERIFY failing here returns only from this helper, but QtTest still records the failure
    // against the running test; one byte is written so that the file exists on disk.
    void crea(const QString &relativo)
    {
        QFile f(m_base.filePath(relativo));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_base.isValid());
        // One mkpath call creates FotoTesmi and its sotto subfolder together.
        QVERIFY(QDir(m_base.path()).mkpath("FotoTesmi/sotto"));
        QVERIFY(QDir(m_base.path()).mkpath("Tavole"));
        crea("FotoTesmi/rosa_canina.jpg");
        // These two rows are two distinct files only on a case-sensitive file system; the two
        // "nome esatto vince" rows depend on that.
        crea("FotoTesmi/Rosa_canina.jpg");     // exact twin in another case
        crea("FotoTesmi/Salvia_alba.JPG");
        crea("FotoTesmi/sotto/dentro.jpg");
        crea("Tavole/Tavola_non_disponibile.jpg");
        crea("fuori.jpg");
        // The base path is turned to backslashes before foto appends to it; with base "/tmp/x"
        // this gives "\tmp\x\FotoTesmi\".
        m_foto = Percorsi::foto(m_base.path().replace('/', '\\'));
    }

    void testiDeiPercorsi()
    {
        QCOMPARE(Percorsi::archivio("C:\\Tesmi"), QStringLiteral("C:\\Tesmi\\ArchivioTesmi.mdb"));
        // foto appends its own backslash even when the folder already ends in one, so "C:\" yields
        // a doubled separator.
        QCOMPARE(Percorsi::foto("C:\\"), QStringLiteral("C:\\\\FotoTesmi\\"));
        QCOMPARE(Percorsi::tavole("/b"), QStringLiteral("/b\\Tavole\\"));
        QCOMPARE(Percorsi::morfologia("/b"), QStringLiteral("/b\\Morfologia\\"));
        QCOMPARE(Percorsi::glossario("/b"), QStringLiteral("/b\\Glossario\\"));
    }

    void risolvi_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("atteso");   // relative to the base folder; "" = refused or not found
        // The base is kept in backslash form so the rows can append Windows-style tails to it.
        const QString base = m_base.path().replace('/', '\\');
        QTest::newRow("barre rovesciate") << m_foto << "Salvia_alba.JPG" << "FotoTesmi/Salvia_alba.JPG";
        QTest::newRow("nome esatto vince") << m_foto << "rosa_canina.jpg" << "FotoTesmi/rosa_canina.jpg";
        QTest::newRow("nome esatto vince 2") << m_foto << "Rosa_canina.jpg" << "FotoTesmi/Rosa_canina.jpg";
        QTest::newRow("maiuscole diverse") << m_foto << "salvia_alba.jpg" << "FotoTesmi/Salvia_alba.JPG";
        // The folder part is matched regardless of case too, not just the file name.
        QTest::newRow("cartella in maiuscole diverse") << base + "\\FOTOTESMI\\" << "Salvia_alba.JPG" << "FotoTesmi/Salvia_alba.JPG";
        QTest::newRow("barra iniziale nel nome") << Percorsi::tavole(base) << "\\Tavola_non_disponibile.jpg"
                                                 << "Tavole/Tavola_non_disponibile.jpg";
        QTest::newRow("separatori doppi") << base + "\\\\FotoTesmi\\\\" << "sotto\\\\dentro.jpg" << "FotoTesmi/sotto/dentro.jpg";
        QTest::newRow("barre normali") << m_base.path() + "/FotoTesmi/" << "sotto/dentro.jpg" << "FotoTesmi/sotto/dentro.jpg";
        // A ".." is accepted while the walk stays inside the folder; the next two rows step above
        // it and expect refusal.
        QTest::newRow("punti che restano dentro") << m_foto << "sotto\\..\\Salvia_alba.JPG" << "FotoTesmi/Salvia_alba.JPG";
        QTest::newRow("uscita con ..") << m_foto << "..\\fuori.jpg" << "";
        QTest::newRow("uscita con .. dopo un passo") << m_foto << "sotto\\..\\..\\fuori.jpg" << "";
        // A drive letter is refused both at the start and after a leading backslash.
        QTest::newRow("lettera di unità") << m_foto << "C:\\fuori.jpg" << "";
        QTest::newRow("lettera di unità dopo la barra") << m_foto << "\\c:fuori.jpg" << "";
        QTest::newRow("file mancante") << m_foto << "Nessuna.jpg" << "";
        QTest::newRow("nome vuoto") << m_foto << "" << "";
        // A name that resolves to a directory does not count as a file.
        QTest::newRow("cartella al posto del file") << m_foto << "sotto" << "";
        QTest::newRow("cartella mancante") << base + "\\Manca\\" << "x.jpg" << "";
    }
    void risolvi()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, nome);
        QFETCH(QString, atteso);
        const std::optional<QString> r = Percorsi::risolvi(cartella, nome);
        if (atteso.isEmpty()) {
            // On failure the message shows the path that should not have been returned.
            QVERIFY2(!r, qPrintable(r.value_or(QString())));
        } else {
            QVERIFY(r);
            // Both sides go through cleanPath, so doubled or mixed separators in the result do not
            // break the comparison.
            QCOMPARE(QDir::cleanPath(*r), QDir::cleanPath(m_base.filePath(atteso)));
        }
    }

    void percorsoIntero()
    {
        const QString base = m_base.path().replace('/', '\\');
        // The single-path resolver also folds case in both the folder and the name.
        QCOMPARE(Percorsi::risolviPercorso(base + "\\\\fototesmi\\SALVIA_ALBA.jpg").value_or(QString()),
                 m_base.filePath("FotoTesmi/Salvia_alba.JPG"));
        // No archive file was created under the base, so nothing is found.
        QVERIFY(!Percorsi::risolviPercorso(base + "\\ArchivioTesmi.mdb"));
    }

    void elencoLettoUnaVolta()
    {
        // The cached listings are cleared so that the counter delta starts from a clean state.
        Percorsi::dimenticaElenchi();
        const int prima = Percorsi::elenchiLettiFinora();
        for (int i = 0; i < 18; ++i)
            QVERIFY(Percorsi::risolvi(m_foto, "SALVIA_ALBA.jpg"));
        // 18 lookups that need case folding read the folder's listing only once: the delta is 1,
        // not 18.
        QCOMPARE(Percorsi::elenchiLettiFinora() - prima, 1);
        // Exact names need no listing at all.
        for (int i = 0; i < 18; ++i)
            QVERIFY(Percorsi::risolvi(m_foto, "Salvia_alba.JPG"));
        // Exact-name lookups leave the delta at 1.
        QCOMPARE(Percorsi::elenchiLettiFinora() - prima, 1);
    }
};

// QTEST_APPLESS_MAIN runs the tests with no QApplication object.
QTEST_APPLESS_MAIN(TestPercorsi)
#include "tst_percorsi.moc"
