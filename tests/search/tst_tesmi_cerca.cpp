// tesmi-cerca on the small written folder: its exit statuses, its JSON, bytes that are no UTF-8 on
// its command line, and the folder left as it was.

#include "supporto/stile_testi.h"
#include "supporto/impronta.h"
#include "archivio_ricerca.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Path of the built command-line tool under test, fixed at build time through TESMI_BIN_DIR.
const QString Programma = QStringLiteral(TESMI_BIN_DIR "/app/tesmi-cerca");

// Outcome of one run of the tool: its exit status and everything it wrote to standard output and
// standard error.
struct Esito
{
    // The exit code, or -1 when the process did not end normally, so a crash never equals any
    // expected status (0, 1, 2 or 64).
    int stato;
    QByteArray uscita;
    QByteArray errori;
};

// Runs the tool with `argomenti`, feeds `ingresso` to its standard input and waits at most 120
// seconds.
Esito cerca(const QStringList &argomenti, const QByteArray &ingresso = QByteArray())
{
    QProcess p;
    p.start(Programma, argomenti);
    p.write(ingresso);
    // Closing the write channel gives the tool end-of-input, so a run that reads standard input
    // ends even when `ingresso` is empty.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}


} // namespace

class TestTesmiCerca : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Folder written by scriviCartellaRicerca; an empty result means the writing failed.
    QString m_base;
    // Fingerprint of `m_base` before any run, compared by cartellaIntatta after all the others.
    QByteArray m_impronta;
    // Folder holding only the archive written in initTestCase, for the --specie rows.
    QString m_termini;
    QString m_senzaGlossario;
    // Fingerprint of `m_termini`, compared by cartellaIntatta.
    QByteArray m_improntaTermini;

private slots:
    void initTestCase()
    {
        m_base = scriviCartellaRicerca(m_dir.filePath(QStringLiteral("base")));
        QVERIFY(!m_base.isEmpty());
        m_impronta = impronta(m_base);
        m_senzaGlossario = scriviCartellaRicerca(m_dir.filePath(QStringLiteral("senza_glossario")), false);
        QVERIFY(!m_senzaGlossario.isEmpty());
        m_termini = m_dir.filePath(QStringLiteral("termini"));
        // The folder must exist first: sqlite3_open makes the file but no missing parent folder.
        QDir().mkpath(m_termini);
        // In «Foglie, stipole larghe; l'ovario.» the doubled quote is one apostrophe, so «stipole»
        // starts at 8 and «ovario» at 26, the offsets the --specie rows expect; «Rosa vera» is a
        // synonym row naming Rosa canina, with a Null description of its own.
        QVERIFY(scriviArchivioSQLite(
            m_termini + QStringLiteral("/ArchivioTesmi.mdb"),
            schemaArchivio()
                + QStringLiteral(
                    "INSERT INTO Tesmi_Specie (ListaGeneri, Genere, Specie, Sin, GenereValido, SpecieValida, DescrizioneSpecie) VALUES"
                    " ('Rosa canina', 'Rosa', 'canina', '', '', '', 'Foglie, stipole larghe; l''ovario.'),"
                    " ('Rosa vera', 'Rosa', 'vera', 'SIN', 'Rosa', 'canina', NULL);"
                    "INSERT INTO Tesmi_Glossario VALUES ('Ovario', 'Parte del pistillo.', NULL), ('Stipola', 'Appendice.', NULL),"
                    " ('Foglia', NULL, NULL);")));
        // Taken right after writing, so cartellaIntatta catches any write by the runs that follow.
        m_improntaTermini = impronta(m_termini);
    }

    // Each row gives the arguments, the expected exit status and a text that standard output must
    // contain; an empty text is contained in any output.
    void stati_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("contiene");
        const QString c = QStringLiteral("--cartella");
        QTest::newRow("trovato") << QStringList{c, m_base, "bel", "per"} << 0 << "Bellis perennis -> atlante, specie «Bellis perennis»";
        QTest::newRow("estratto") << QStringList{c, m_base, "ghiandolare"} << 0 << "[ghiandolari]";
        QTest::newRow("correzione") << QStringList{c, m_base, "potentila"} << 0 << "Risultati per «potentilla» (al posto di «potentila»)";
        QTest::newRow("foto") << QStringList{c, m_base, "--tipo", "foto", "anna"} << 0 << "fotografia «b1.jpg»";
        QTest::newRow("tavola") << QStringList{c, m_base, "petali"} << 0 << "nodo 5 «Rosaceae»";
        QTest::newRow("lezione") << QStringList{c, m_base, "androceo"} << 0 << "morfologia, pagina E9";
        QTest::newRow("glossario") << QStringList{c, m_base, "stipole"} << 0 << "glossario, termine «Stipola»";
        QTest::newRow("nulla") << QStringList{c, m_base, "zzzzqqq"} << 1 << "Nessun risultato per «zzzzqqq»";
        QTest::newRow("nulla di quel tipo") << QStringList{c, m_base, "--tipo", "lezioni", "pectinata"} << 1 << "";
        QTest::newRow("operatori") << QStringList{c, m_base, "foglie", "AND", "NOT", "(opposte)"} << 1 << "Nessun risultato";
        QTest::newRow("solo punteggiatura") << QStringList{c, m_base, "?!"} << 1 << "Nessuna parola da cercare";
        QTest::newRow("cartella assente") << QStringList{c, m_dir.filePath("assente"), "rosa"} << 2 << "";
        // The temporary root holds the three written folders but no archive of its own.
        QTest::newRow("cartella senza archivio") << QStringList{c, m_dir.path(), "rosa"} << 2 << "";
        QTest::newRow("senza testo") << QStringList{c, m_base} << 64 << "";
        QTest::newRow("tipo sconosciuto") << QStringList{c, m_base, "--tipo", "piante", "rosa"} << 64 << "";
        QTest::newRow("limite non valido") << QStringList{c, m_base, "--limite", "0", "rosa"} << 64 << "";
        // No --cartella at all: the unknown option alone decides status 64.
        QTest::newRow("opzione sconosciuta") << QStringList{"--nulla", "rosa"} << 64 << "";
        QTest::newRow("aiuto") << QStringList{"--help"} << 0 << "--limite";
        QTest::newRow("versione") << QStringList{"--version"} << 0 << "tesmi-cerca";
    }

    void stati()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, stato);
        QFETCH(QString, contiene);
        const Esito e = cerca(argomenti);
        // On failure the message shows both outputs of the run.
        QVERIFY2(e.stato == stato, e.uscita + e.errori);
        QVERIFY2(QString::fromUtf8(e.uscita).contains(contiene), e.uscita.constData());
        if (stato == 2)
            QVERIFY(!e.errori.isEmpty());
        // A failure is one line in the tools' form.
        if (stato >= 2) {
            // trimmed() drops the final newline, so only a newline inside the message counts as a
            // second line.
            const QString riga = QString::fromUtf8(e.errori).trimmed();
            QVERIFY2(riga.startsWith(QStringLiteral("tesmi-cerca: ")) && riga.endsWith(QLatin1Char('.'))
                         && !riga.contains(QLatin1Char('\n')),
                     qPrintable(riga));
            VERIFICA_STILE(riga);
        }
    }

    // Standard output is compared whole: one line per term, with the text found, start, length and
    // glossary entry; in «Foglie LANCEOLATE,\ncon stipole.» the newline is one unit, so «stipole»
    // starts at 18 + 1 + 4 = 23.
    void termini_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QByteArray>("ingresso");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("uscita");
        const QString c = QStringLiteral("--cartella");
        const QString t = QStringLiteral("--termini");
        // Start and length in UTF-16 units; a term over two lines written on one.
        QTest::newRow("dall'ingresso standard") << QStringList{c, m_base, t} << QByteArray("Foglie LANCEOLATE,\ncon stipole.")
                                              << 0 << "LANCEOLATE\t7\t10\tLanceolata\nstipole\t23\t7\tStipola\n";
        QTest::newRow("nessun termine") << QStringList{c, m_base, t} << QByteArray("fogliame lanceolatissimo") << 1 << "";
        QTest::newRow("ingresso vuoto") << QStringList{c, m_base, t} << QByteArray() << 1 << "";
        // «stipole» at 2 means each of the two leading invalid bytes counts as one unit.
        QTest::newRow("UTF-8 non valido") << QStringList{c, m_base, t} << QByteArray("\xff\xfestipole\xc3") << 0
                                          << "stipole\t2\t7\tStipola\n";
        // The species text is read from the archive, so nothing comes on standard input; the
        // doubled space in the name still finds the species.
        QTest::newRow("specie") << QStringList{c, m_termini, t, "--specie", "Rosa  canina"} << QByteArray() << 0
                                << "stipole\t8\t7\tStipola\novario\t26\t6\tOvario\n";
        // The synonym gives the same terms and offsets as Rosa canina.
        QTest::newRow("sinonimo") << QStringList{c, m_termini, t, "--specie", "Rosa vera"} << QByteArray() << 0
                                  << "stipole\t8\t7\tStipola\novario\t26\t6\tOvario\n";
        // A name with a quote and SQL words matches no species: status 1, and cartellaIntatta
        // checks the archive is unchanged.
        QTest::newRow("specie assente") << QStringList{c, m_termini, t, "--specie", "Rosa' OR 1=1 --"} << QByteArray() << 1 << "";
        QTest::newRow("senza glossario") << QStringList{c, m_senzaGlossario, t} << QByteArray("stipole") << 1 << "";
        QTest::newRow("cartella senza archivio") << QStringList{c, m_dir.path(), t} << QByteArray("stipole") << 2 << "";
        QTest::newRow("testo e --termini") << QStringList{c, m_base, t, "stipole"} << QByteArray() << 64 << "";
        QTest::newRow("--specie senza --termini") << QStringList{c, m_base, "--specie", "Rosa canina"} << QByteArray() << 64 << "";
        QTest::newRow("--json con --termini") << QStringList{c, m_base, t, "--json"} << QByteArray() << 64 << "";
    }

    void termini()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QByteArray, ingresso);
        QFETCH(int, stato);
        QFETCH(QString, uscita);
        const Esito e = cerca(argomenti, ingresso);
        QVERIFY2(e.stato == stato, e.uscita + e.errori);
        QCOMPARE(QString::fromUtf8(e.uscita), uscita);
        // Usage and folder errors must say why on standard error.
        if (stato == 64 || stato == 2)
            QVERIFY(!e.errori.isEmpty());
        // Whatever it says is one line in the tools' form and the style of the texts.
        if (!e.errori.isEmpty()) {
            const QString riga = QString::fromUtf8(e.errori).trimmed();
            QVERIFY2(riga.startsWith(QStringLiteral("tesmi-cerca: ")) && riga.endsWith(QLatin1Char('.'))
                         && !riga.contains(QLatin1Char('\n')),
                     qPrintable(riga));
            VERIFICA_STILE(riga);
        }
    }

    void aiutoTermini()
    {
        const Esito e = cerca({QStringLiteral("--help")});
        QVERIFY(e.uscita.contains("--termini"));
        QVERIFY(e.uscita.contains("--specie"));
    }

    void json()
    {
        // --limite 1 caps the results, while the counts in «conteggi» expect one glossary entry
        // and one photograph.
        const Esito e = cerca({QStringLiteral("--cartella"), m_base, QStringLiteral("--json"), QStringLiteral("--limite"),
                               QStringLiteral("1"), QStringLiteral("lanceolato")});
        QCOMPARE(e.stato, 0);
        QJsonParseError err;
        const QJsonObject o = QJsonDocument::fromJson(e.uscita, &err).object();
        QCOMPARE(err.error, QJsonParseError::NoError);
        QCOMPARE(o.value("conteggi").toObject().value("glossario").toInt(), 1);
        QCOMPARE(o.value("conteggi").toObject().value("foto").toInt(), 1);
        // False here means the word was searched as given, with no correction.
        QCOMPARE(o.value("corretto").toBool(), false);
        const QJsonArray r = o.value("risultati").toArray();
        QVERIFY(!r.isEmpty());
        bool foto = false;
        for (const QJsonValue &v : r) {
            const QJsonObject x = v.toObject();
            // Only the photograph result is checked; the loop must meet at least one, as checked
            // after it.
            if (x.value("tipo").toString() != "foto")
                continue;
            foto = true;
            QCOMPARE(x.value("foto").toString(), QStringLiteral("p0.jpg"));
            QCOMPARE(x.value("chiave").toString(), QStringLiteral("Potentilla erecta"));
            // The first highlighted span is a [start, length] pair into «estratto», counted in
            // UTF-16 units as QString::mid counts.
            const QJsonArray ev = x.value("evidenziate").toArray().at(0).toArray();
            QCOMPARE(x.value("estratto").toString().mid(ev.at(0).toInt(), ev.at(1).toInt()), QStringLiteral("lanceolate"));
        }
        QVERIFY(foto);
    }

    void utf8NonValido()
    {
        // Bytes the shell passes as they are: a word cut by them is still searched.
        QProcess p;
        // A QString argument is always passed as encoded text, so the shell builds the word
        // instead: printf appends the raw bytes 0xFF 0xFE to «ghiandolari», with the program as $0
        // and the folder as $1.
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --cartella \"$1\" \"$(printf 'ghiandolari\\377\\376')\""),
                                            Programma, m_base});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("Potentilla erecta"));
    }

    // Test slots run in declaration order, so this runs after every other run and proves none of
    // them changed either folder.
    void cartellaIntatta()
    {
        QCOMPARE(impronta(m_base), m_impronta);
        QCOMPARE(impronta(m_termini), m_improntaTermini);
    }
};

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestTesmiCerca)
#include "tst_tesmi_cerca.moc"
