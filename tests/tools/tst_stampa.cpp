// tesmi-stampa on a base folder made by the test: its exit statuses, the file written only when
// everything went well (a full disk, a name not found, a bad folder leave none), the base folder
// left as it was. The pages themselves are tst_pagine_stampate's.

#include "supporto/stile_testi.h"
#include "supporto/impronta.h"
#include "supporto/base_prova.h"
#include "supporto/pdf_prova.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Path of the tool under test.
const QString Programma = QStringLiteral(TESMI_BIN_DIR "/app/tesmi-stampa");

// `stato` is the exit code, or -1 when the process did not end normally.
struct Esito
{
    int stato;
    QString errori;
};

// Runs the tool; `limiteKb` > 0 runs it with that file size limit and the signal for passing it
// ignored, as a full disk answers a write.
Esito stampa(const QStringList &argomenti, int limiteKb = 0)
{
    QProcess p;
    // The shell makes the tool ignore SIGXFSZ (an ignored signal stays ignored across exec), so a
    // write past the size limit fails with an error instead of killing the process. `$0` is the
    // program and `$@` its arguments, and exec makes the tool's exit status the shell's.
    if (limiteKb > 0)
        p.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"),
                                                  QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(limiteKb),
                                                  Programma} + argomenti);
    else
        p.start(Programma, argomenti);
    // Waits up to five minutes.
    p.waitForFinished(300000);
    // -1 for a crash never equals an expected status, so a crash always fails the row.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}


} // namespace

// One base folder is built once for every test. The output folder is the current directory, except
// inside cartellaCorrente.
class TestStampa : public QObject
{
    Q_OBJECT

    BaseProva m_base;
    // Receives every PDF the tests expect, and is the current directory so that relative output
    // would land here.
    QTemporaryDir m_uscita;
    // Fingerprint of the base folder taken before any run, compared again at the end.
    QByteArray m_impronta;

private slots:
    void initTestCase()
    {
        // The generated photos are 800×600 JPEGs.
        m_base.dimensioneJpeg = QSize(800, 600);
        m_base.genere(2, QStringLiteral("Spermatophyta"), QStringLiteral("Magnoliopsida"), QStringLiteral("Rosaceae"),
                      QStringLiteral("Rosa"), {"1", "1", "1", "1"});
        m_base.specie(QStringLiteral("Spermatophyta"), QStringLiteral("Magnoliopsida"), QStringLiteral("Rosaceae"),
                      QStringLiteral("Rosa"), QStringLiteral("canina"), 1, {{QStringLiteral("Com"), QStringLiteral("COMMESTIBILE")}});
        m_base.specie(QStringLiteral("Spermatophyta"), QStringLiteral("Magnoliopsida"), QStringLiteral("Rosaceae"),
                      QStringLiteral("Rosa"), QStringLiteral("gallica"), 2);
        // Four photos of Rosa canina, c0.jpg to c3.jpg.
        for (int i = 0; i < 4; ++i)
            m_base.foto(QStringLiteral("Spermatophyta"), QStringLiteral("Magnoliopsida"), QStringLiteral("Rosaceae"),
                        QStringLiteral("Rosa"), QStringLiteral("Rosa canina"), QStringLiteral("c%1.jpg").arg(i), i);
        QVERIFY(m_base.scrivi());
        // Making the output folder current keeps any relative file the tool writes out of the base
        // folder.
        QDir::setCurrent(m_uscita.path());
        // Taken after the base is written and before the tool runs, so every later change to it is
        // caught.
        m_impronta = impronta(m_base.base());
    }

    // The rows cover exit statuses 0, 1 (a named species or node not found), 2 (a problem with the
    // base folder), 73 (the output cannot be written) and 64 (wrong use of the options). The
    // message must appear in the tool's standard error.
    void statiDUscita_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("file");    // written when the status is 0, never otherwise
        QTest::addColumn<QString>("messaggio");
        const QString b = m_base.base();
        const QString o = m_uscita.path();
        QTest::newRow("schede") << QStringList{"--cartella", b, "--scheda", "Rosa canina", "-s", "Rosa gallica", "-o", o + "/schede.pdf"}
                                << 0 << o + "/schede.pdf" << QString();
        QTest::newRow("elenco di tutto") << QStringList{"-c", b, "--elenco", "-o", o + "/tutto.pdf"} << 0 << o + "/tutto.pdf" << QString();
        QTest::newRow("elenco di un nodo") << QStringList{"-c", b, "--elenco", "Rosaceae", "-o", o + "/Elenco - Rosaceae.pdf"} << 0
                                           << o + "/Elenco - Rosaceae.pdf" << QString();
        // One species is found and one is not; the status is still 1, and no file may be written.
        QTest::newRow("specie assente, elencata") << QStringList{"-c", b, "-s", "Rosa canina", "-s", "Rosa d'altri", "-o", o + "/a.pdf"}
                                                  << 1 << o + "/a.pdf" << QStringLiteral("Rosa d'altri");
        QTest::newRow("nodo assente") << QStringList{"-c", b, "--elenco", "Nessuno", "-o", o + "/b.pdf"} << 1 << o + "/b.pdf"
                                      << QStringLiteral("Nessuno");
        QTest::newRow("cartella assente") << QStringList{"-c", b + "/non-c-e", "--elenco", "-o", o + "/c.pdf"} << 2 << o + "/c.pdf"
                                          << QStringLiteral("non-c-e");
        QTest::newRow("un file al posto della cartella")
            << QStringList{"-c", b + "/ArchivioTesmi.mdb", "--elenco", "-o", o + "/j.pdf"} << 2 << o + "/j.pdf"
            << QStringLiteral("è un file, non una cartella");
        QTest::newRow("cartella senza archivio") << QStringList{"-c", b + "/Tavole", "--elenco", "-o", o + "/d.pdf"} << 2 << o + "/d.pdf"
                                                 << QStringLiteral("ArchivioTesmi.mdb");
        // Writing into the base folder is refused, and the cleanupTestCase fingerprint confirms
        // that nothing landed there.
        QTest::newRow("file nella cartella di base") << QStringList{"-c", b, "--elenco", "-o", b + "/FotoTesmi/e.pdf"} << 73
                                                     << b + "/FotoTesmi/e.pdf" << QStringLiteral("cartella di Tesmi");
        QTest::newRow("cartella d'uscita assente") << QStringList{"-c", b, "--elenco", "-o", o + "/no/f.pdf"} << 73 << o + "/no/f.pdf"
                                                   << QStringLiteral("non si può scrivere");
        QTest::newRow("né scheda né elenco") << QStringList{"-c", b, "-o", o + "/g.pdf"} << 64 << o + "/g.pdf" << QStringLiteral("--scheda");
        QTest::newRow("scheda ed elenco") << QStringList{"-s", "Rosa canina", "--elenco", "-o", o + "/h.pdf"} << 64 << o + "/h.pdf"
                                          << QStringLiteral("--elenco");
        // Without -o there is no file to check, so the file column is empty.
        QTest::newRow("senza -o") << QStringList{"-c", b, "--elenco"} << 64 << QString() << QStringLiteral("-o");
        QTest::newRow("nodo con le schede") << QStringList{"-s", "Rosa canina", "Rosaceae", "-o", o + "/i.pdf"} << 64 << o + "/i.pdf"
                                            << QStringLiteral("--elenco");
        QTest::newRow("opzione sconosciuta") << QStringList{"--colore"} << 64 << QString() << QStringLiteral("colore");
        // An empty message is contained in any text, so these rows check only the status.
        QTest::newRow("aiuto") << QStringList{"--help"} << 0 << QString() << QString();
        QTest::newRow("versione") << QStringList{"--version"} << 0 << QString() << QString();
    }

    void statiDUscita()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, stato);
        QFETCH(QString, file);
        QFETCH(QString, messaggio);
        const Esito e = stampa(argomenti);
        QVERIFY2(e.stato == stato, qPrintable(QStringLiteral("%1: %2").arg(e.stato).arg(e.errori)));
        // Rows with an empty message pass this check whatever was printed.
        QVERIFY2(e.errori.contains(messaggio), qPrintable(e.errori));
        // A failure is one line in the tools' form.
        if (stato != 0) {
            const QString riga = QString(e.errori).trimmed();
            QVERIFY2(riga.startsWith(QStringLiteral("tesmi-stampa: ")) && riga.endsWith(QLatin1Char('.'))
                         && !riga.contains(QLatin1Char('\n')),
                     qPrintable(riga));
            VERIFICA_STILE(riga);
        }
        // The file must exist exactly when the status is 0, and then it must be a PDF with at
        // least one page.
        if (!file.isEmpty()) {
            QCOMPARE(QFileInfo::exists(file), stato == 0);
            if (stato == 0)
                QVERIFY(PdfProva::info(file).pagine >= 1);
        }
    }

    // The 8 passed here becomes the shell's `ulimit -f` value.
    void discoPieno()
    {
        // The pages do not fit in 8 KB: no file, no temporary file beside it, and the reason.
        QTemporaryDir d;
        const Esito e = stampa({"-c", m_base.base(), "-s", "Rosa canina", "-o", d.filePath("pieno.pdf")}, 8);
        QVERIFY2(e.stato == 73, qPrintable(QStringLiteral("%1: %2").arg(e.stato).arg(e.errori)));
        QVERIFY2(e.errori.contains(QStringLiteral("non è stato scritto")), qPrintable(e.errori));
        // Hidden is included so that a dot-named temporary file left beside the target also fails
        // the test.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The current folder is restored before any check, because a failed QCOMPARE returns at once
    // and would leave the base folder current for later tests.
    void cartellaCorrente()
    {
        // With no --cartella the base folder is the current one.
        QDir::setCurrent(m_base.base());
        const Esito e = stampa({"--elenco", "Rosa", "-o", m_uscita.filePath("corrente.pdf")});
        QDir::setCurrent(m_uscita.path());
        QCOMPARE(e.stato, 0);
        // Listing the node Rosa must include its species Rosa gallica.
        QVERIFY(PdfProva::testo(m_uscita.filePath("corrente.pdf")).contains(QStringLiteral("Rosa gallica")));
    }

    void cleanupTestCase()
    {
        // An equal fingerprint means that no run, including those refused with 73, changed the
        // base folder.
        QCOMPARE(impronta(m_base.base()), m_impronta);
    }
};

QTEST_GUILESS_MAIN(TestStampa)
#include "tst_stampa.moc"
