// tesmi-verifica on folders made by the test: a sound folder, one with a problem of each kind, one
// that cannot be read; the folder is left as it was.

#include "supporto/impronta.h"
#include "supporto/archivio_prova.h"
#include "supporto/stile_testi.h"

#include "topics/argomenti.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tool under test, found under `TESMI_BIN_DIR` given at build time; each test runs it as a
// separate process.
const QString Programma = QStringLiteral(TESMI_BIN_DIR "/app/tesmi-verifica");

// One run of the tool: its exit code and everything it wrote.
struct Esito
{
    int stato;
    // Standard output followed by standard error, so a check on a message holds whichever stream
    // carries it.
    QString uscita;
};

// An empty working folder leaves the child in the test's own; a given one lets the tool run with
// no argument and use its default folder.
Esito verifica(const QStringList &argomenti, const QString &cartellaDiLavoro = QString())
{
    QProcess p;
    if (!cartellaDiLavoro.isEmpty())
        p.setWorkingDirectory(cartellaDiLavoro);
    p.start(Programma, argomenti);
    // Waits at most 60 s; the exit code and output are read whatever the wait returned.
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Creates an empty file, making its parent folders first. `WriteOnly` on a file that exists
// empties it.
void tocca(const QString &file)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    f.open(QIODevice::WriteOnly);
}

// A folder with a small archive and every picture it names.
QString cartellaSana(const QTemporaryDir &d, const QString &altroSql = QString())
{
    // The folder belongs to `d`, so the returned path is valid only while `d` lives.
    const QString base = d.path();
    // `altroSql` comes after the sound rows, so a test row can add to, change or drop what they
    // made. The `IDSAGenere` 0 row, the doubled quotes (an SQL apostrophe) and the photo named
    // `Rosa_canina.JPG` against the file `rosa_canina.jpg` are all cases the sound folder is
    // expected to pass.
    const QString script = schemaArchivio()
        + "INSERT INTO Tesmi_Generi (IDSAGenere, Divisione, Classe, Famiglia, Genere, CodAlbDivisione, CodAlbClasse,"
          " CodAlbFamiglia, CodAlbGenere, NomeFotoDivisione, NomeFotoClasse, NomeFotoFamiglia, NomeFotoGenere) VALUES"
          " (2, 'Spermatophyta', 'Magnoliopsida', 'Rosaceae', 'Rosa', '1', '1', '1', '1', 'd.jpg', 'c.jpg', 'f.jpg', 'rosa.jpg'),"
          " (3, 'Spermatophyta', 'Magnoliopsida', 'Rosaceae', 'Genere dell''isola', '1', '1', '1', '2', 'd.jpg', 'c.jpg', 'f.jpg', 'g.jpg'),"
          " (0, 'Nascosta', 'x', 'x', 'x', NULL, NULL, NULL, '99999', NULL, NULL, NULL, NULL);"
          "INSERT INTO Tesmi_Specie (ListaGeneri, ListaSpecie, Genere, Specie, Sin, GenereValido, SpecieValida, Com, IDSpecie) VALUES"
          " ('Rosa canina', 'canina Rosa', 'Rosa', 'canina', '', '', '', 'COMMESTIBILE', 1),"
          " ('Rosa antica', 'antica Rosa', 'Rosa', 'antica', 'SIN', 'Rosa', 'canina', '', 2);"
          "INSERT INTO Tesmi_Foto (ListaGeneri, ListaSpecie, Ord, NomeFoto) VALUES ('Rosa canina', '', 0, 'Rosa_canina.JPG');"
          "INSERT INTO SAFotoTesmi (NomeFoto) VALUES ('rosa_canina.jpg');"
          "INSERT INTO Tesmi_Glossario VALUES ('foglia d''acqua', 'x', 'foglia.jpg'), ('Ala', 'y', '');"
        + altroSql;
    // An empty string means the archive could not be written; every caller checks for it with
    // `QVERIFY`.
    if (!scriviArchivioSQLite(base + "/ArchivioTesmi.mdb", script))
        return {};
    // Each picture the rows name, plus the files with fixed names in `FotoTesmi`, `Tavole` and
    // `Morfologia`.
    for (const char *f : {"FotoTesmi/rosa_canina.jpg", "FotoTesmi/_immagine_non_disponibile.jpg",
                          "FotoTesmi/Immagine_non_disponibile.jpg", "Tavole/Tavola_non_disponibile.jpg", "Tavole/d.jpg",
                          "Tavole/c.jpg", "Tavole/f.jpg", "Tavole/rosa.jpg", "Tavole/g.jpg", "Glossario/foglia.jpg",
                          "Morfologia/Immagine_non_disponibile.jpg"})
        tocca(base + "/" + f);
    // One morphology page per topic, so a test can remove exactly one of them and expect it
    // reported.
    for (const Argomenti::Argomento &a : Argomenti::tabella())
        tocca(base + "/Morfologia/" + a.chiave + ".jpg");
    return base;
}

// The report's warnings and problems ("- …" lines) are read by the archive's author: each keeps the
// style of the texts. The heading names the archive's format, "SQLite" among them, and is left out.
void verificaVoci(const QString &uscita)
{
    // Only lines beginning with "- " go to `VERIFICA_STILE`; the heading, the counts and the tree
    // are not checked for style.
    for (const QString &riga : uscita.split(QLatin1Char('\n')))
        if (riga.startsWith(QStringLiteral("- ")))
            VERIFICA_STILE(riga);
}

} // namespace

// Each slot builds its own folder in a `QTemporaryDir`, which is removed when the slot returns.
class TestVerifica : public QObject
{
    Q_OBJECT
private slots:
    void cartellaSenzaProblemi()
    {
        QTemporaryDir d;
        const QString base = cartellaSana(d);
        QVERIFY(!base.isEmpty());
        // A fingerprint of the folder taken before the run and compared after it: the check must
        // leave the folder exactly as it found it.
        const QByteArray prima = impronta(base);
        const Esito e = verifica({}, base);   // the current directory by default
        QVERIFY2(e.stato == 0, qPrintable(e.uscita));
        QVERIFY(e.uscita.contains("formato SQLite"));
        // The newlines on both sides match whole lines only, so "12 righe" cannot satisfy "2
        // righe". The counts follow the script: 2 species, 1 photo, and nothing inserted in
        // `SASpecie`.
        QVERIFY(e.uscita.contains("\nTesmi_Specie: 2 righe\n"));
        QVERIFY(e.uscita.contains("\nTesmi_Foto: 1 riga\n"));
        QVERIFY(e.uscita.contains("\nSASpecie: 0 righe\n"));
        // The tree, indented, with node indexes; the row with IDSAGenere 0 is not in it.
        QVERIFY2(e.uscita.contains("[1] Spermatophyta\n  [2] Magnoliopsida\n    [3] Rosaceae\n      [4] Genere dell'isola\n      [5] Rosa\n"),
                 qPrintable(e.uscita));
        QVERIFY(!e.uscita.contains("Nascosta"));
        // The apostrophe in a glossary term is reported while the exit status stays 0 and "Nessun
        // problema trovato." still appears, so it is a warning, not a problem.
        QVERIFY(e.uscita.contains("«foglia d'acqua» contiene un apostrofo"));
        QVERIFY(e.uscita.contains("Nessun problema trovato."));
        verificaVoci(e.uscita);
        QCOMPARE(impronta(base), prima);
    }

    // Each row gives SQL added to the sound folder, a text the report must contain, and the number
    // in its "Problemi (N):" heading. One change can yield several problems: replacing `SASpecie`
    // with a one-column table counts 12.
    void problemi_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<int>("quanti");
        QTest::newRow("Com Null") << "INSERT INTO Tesmi_Specie (ListaGeneri, ListaSpecie, Com) VALUES ('Rosa x', 'x Rosa', NULL);"
                                  << "(«Rosa x»): «Com» è vuota" << 1;
        QTest::newRow("codice di genere fuori intervallo")
            << "INSERT INTO Tesmi_Generi (IDSAGenere, Divisione, Classe, Famiglia, Genere, CodAlbDivisione, CodAlbClasse,"
               " CodAlbFamiglia, CodAlbGenere, NomeFotoDivisione, NomeFotoClasse, NomeFotoFamiglia, NomeFotoGenere) VALUES"
               " (9, 'Spermatophyta', 'Magnoliopsida', 'Rosaceae', 'Zeta', '1', '1', '1', '40000', 'd.jpg', 'c.jpg', 'f.jpg', 'g.jpg');"
            << "«CodAlbGenere» «40000» è fuori dall'intervallo" << 2;
        QTest::newRow("codice Null") << "UPDATE Tesmi_Generi SET CodAlbClasse = NULL WHERE Genere = 'Rosa';"
                                     << "(genere «Rosa»): «CodAlbClasse» è vuota" << 2;
        QTest::newRow("sinonimo senza specie valida")
            << "INSERT INTO Tesmi_Specie (ListaGeneri, ListaSpecie, Sin, GenereValido, SpecieValida, Com) VALUES ('Rosa y', 'y', 'SIN', 'Rosa', 'perduta', '');"
            << "rimanda a «Rosa perduta», che non è tra le specie" << 1;
        QTest::newRow("foto mancante") << "INSERT INTO Tesmi_Foto (ListaGeneri, Ord, NomeFoto) VALUES ('Rosa canina', 1, 'assente.jpg');"
                                       << "manca il file «assente.jpg»" << 1;
        QTest::newRow("tavola mancante") << "UPDATE Tesmi_Generi SET NomeFotoGenere = 'sparita.jpg' WHERE Genere = 'Rosa';"
                                         << "Tavola: manca il file «sparita.jpg»" << 1;
        QTest::newRow("tabella mancante") << "DROP TABLE SAFotoTesmi;" << "manca la tabella «SAFotoTesmi»" << 1;
        QTest::newRow("colonna mancante") << "DROP TABLE SASpecie; CREATE TABLE SASpecie (ListaGeneri TEXT);"
                                          << "Nella tabella «SASpecie» manca la colonna «IdValido»" << 12;
        // Every expected column is present but `NomeFoto` comes first, so the check is on order,
        // not only on presence.
        QTest::newRow("ordine delle colonne delle foto")
            << "DROP TABLE Tesmi_Foto; CREATE TABLE Tesmi_Foto (NomeFoto, Divisione, ListaGeneri, ListaSpecie, Ord, Classe, Famiglia, Genere, AutoreFoto, DescrizioneFoto);"
            << "la sesta colonna deve essere «NomeFoto»" << 1;
    }
    // The folder is given as an argument here, not as the working folder; any problem must give
    // exit status 1.
    void problemi()
    {
        QFETCH(QString, sql);
        QFETCH(QString, atteso);
        QFETCH(int, quanti);
        QTemporaryDir d;
        const QString base = cartellaSana(d, sql);
        QVERIFY(!base.isEmpty());
        const Esito e = verifica({base});
        QCOMPARE(e.stato, 1);
        QVERIFY2(e.uscita.contains(atteso), qPrintable(e.uscita));
        // For example, the "colonna mancante" row requires "Problemi (12):".
        QVERIFY2(e.uscita.contains(QString("Problemi (%1):").arg(quanti)), qPrintable(e.uscita));
        verificaVoci(e.uscita);
    }

    // Two faults in one folder must both be reported in a single run. A missing archive file gives
    // status 1, a problem, not the 2 of a folder that cannot be read.
    void pagineDiMorfologiaEArchivioMancanti()
    {
        QTemporaryDir d;
        const QString base = cartellaSana(d);
        QFile::remove(base + "/Morfologia/" + Argomenti::tabella().front().chiave + ".jpg");
        QFile::remove(base + "/ArchivioTesmi.mdb");
        const Esito e = verifica({base});
        QCOMPARE(e.stato, 1);
        QVERIFY2(e.uscita.contains("Pagina di morfologia") && e.uscita.contains("ArchivioTesmi.mdb» non esiste"), qPrintable(e.uscita));
    }

    // A folder that cannot be checked: one line on standard error, in the tools' form, that says
    // what the path is and what to name instead; a file that exists is never said not to exist.
    void cartellaIlleggibile_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("atteso");
        // A text that must not appear, so that a missing path is never called a file and a file is
        // never called missing.
        QTest::addColumn<QString>("escluso");
        QTest::newRow("inesistente") << "non-esiste" << "non esiste: indicare la cartella di Tesmi" << "è un file";
        QTest::newRow("un file") << "un-file.txt" << "è un file, non una cartella" << "non esiste";
    }
    void cartellaIlleggibile()
    {
        QFETCH(QString, nome);
        QFETCH(QString, atteso);
        QFETCH(QString, escluso);
        QTemporaryDir d;
        // The file exists in both rows; only the second row names it.
        tocca(d.filePath("un-file.txt"));
        const Esito e = verifica({d.filePath(nome)});
        QCOMPARE(e.stato, 2);
        // `trimmed` removes the final newline, so the check below requires exactly one line,
        // starting with the tool's name and ending with a full stop, that names the path as given.
        const QString riga = e.uscita.trimmed();
        QVERIFY2(riga.startsWith("tesmi-verifica: ") && riga.endsWith('.') && !riga.contains('\n'), qPrintable(riga));
        QVERIFY2(riga.contains(atteso) && !riga.contains(escluso) && riga.contains(d.filePath(nome)), qPrintable(riga));
        VERIFICA_STILE(riga);
    }
};

// Runs the slots without an application object; each `_data` slot supplies the rows for the slot
// of the same name.
QTEST_APPLESS_MAIN(TestVerifica)
#include "tst_verifica.moc"
