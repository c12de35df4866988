// The species card and the checklist written to PDF on a base folder made by the test, read back
// with poppler's tools: texts in order, A4 pages and their count, photographs embedded as JPEG at
// 300 dpi; the file written whole or not at all; the base folder left as it was.

#include "supporto/impronta.h"
#include "supporto/base_prova.h"
#include "supporto/pdf_prova.h"

#include "print/documento.h"
#include "print/elenco.h"
#include "print/scheda.h"
#include "archive/archivio.h"
#include "archive/percorsi.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// Writes species cards and checklists to PDF and reads them back through the PdfProva helpers:
// text order with fuoriOrdine, page size and count with info, and embedded pictures with immagini.
// initTestCase must run first. It fills the base folder with riempi, adds one unreadable
// photograph, takes the folder's fingerprint and opens the single Archivio that the tests share.
// Every PDF goes to m_uscita, outside the base, and cleanupTestCase compares the fingerprint
// again, so no test may write into the base. scriviSchede is the shared path from species names
// through Scheda::leggi and Scheda::disegna to Documento::scriviPdf. fallimentiSenzaFile uses a
// temporary folder of its own, so it can inspect exactly what a failed write leaves behind.
const QString Div = QStringLiteral("Spermatophyta"), Cla = QStringLiteral("Magnoliopsida"), Fam = QStringLiteral("Rosaceae");
const QString Isola = QStringLiteral("Genere dell'isola");
// Placed after the last character of the 50,000-character description; the card test expects it
// after a "(segue)" heading, which proves the text reaches its very end on a continuation page.
const QString FineDescrizione = QStringLiteral("FINEDELLADESCRIZIONE");


// The base folder: a species with everything (four readable photographs among a missing and a
// hostile one, two synonyms, one of them also listed as a synonym entry), one with every optional
// column Null and no photograph, one whose name has an apostrophe and an accent, with a 50,000
// character description, in a second genus of the same family; a deadly one of another division.
void riempi(BaseProva &b)
{
    // The default QVariant is the value given to each optional column of phalloides, the species
    // the header comment describes as having every optional column Null.
    const QVariant nullo;
    // Size of the photograph images BaseProva writes; the scheda test expects each one in the PDF
    // as a JPEG at 300 ppi, within 2.
    b.dimensioneJpeg = QSize(1600, 1200);
    // Genus ids 2, 3 and 4: Rosa and the isola genus sit in the same division, class and family,
    // and Amanita is in another division, which the division and family checklist rows exclude.
    b.genere(2, Div, Cla, Fam, QStringLiteral("Rosa"), {"1", "1", "1", "1"});
    b.genere(3, Div, Cla, Fam, Isola, {"1", "1", "1", "2"});
    b.genere(4, QStringLiteral("Fungi"), QStringLiteral("Agaricomycetes"), QStringLiteral("Amanitaceae"),
             QStringLiteral("Amanita"), {"2", "1", "1", "1"});
    // Rosa canina gets species id 1, the id both SASpecie rows point to through IdValido.
    // COMMESTIBILE is expected on the card as "Commestibile" and in the checklist as the letter C
    // after the author.
    b.specie(Div, Cla, Fam, QStringLiteral("Rosa"), QStringLiteral("canina"), 1,
             {{QStringLiteral("Com"), QStringLiteral("COMMESTIBILE")}, {QStringLiteral("Significato"), QStringLiteral("Rosa dei cani")}});
    // A species row flagged SIN with canina as its valid species: asking the card for Rosa antica
    // must print canina's card, and the checklist may show it only as "sin. Rosa antica".
    b.specie(Div, Cla, Fam, QStringLiteral("Rosa"), QStringLiteral("antica"), 2,
             {{QStringLiteral("Sin"), QStringLiteral("SIN")}, {QStringLiteral("GenereValido"), QStringLiteral("Rosa")},
              {QStringLiteral("SpecieValida"), QStringLiteral("canina")}});
    // The same synonym again as a SASpecie entry for id 1; the card expects exactly "Sinonimi:
    // Rosa antica; Rosa dumetorum", so the name must appear only once.
    b.riga(QStringLiteral("SASpecie"), {{QStringLiteral("ListaGeneri"), QStringLiteral("Rosa antica")},
                                        {QStringLiteral("IdValido"), QStringLiteral("1")}});
    // Rosa dumetorum exists only as a synonym entry, and its author must follow it in the
    // checklist as "sin. Rosa dumetorum Thuill.".
    b.riga(QStringLiteral("SASpecie"), {{QStringLiteral("ListaGeneri"), QStringLiteral("Rosa dumetorum")},
                                        {QStringLiteral("Autore"), QStringLiteral("Thuill.")},
                                        {QStringLiteral("IdValido"), QStringLiteral("1")}});
    // Four readable photographs with order 1 to 4 and captions numbered 0 to 3; the card expects
    // the first and the last caption, in that order, and exactly four images.
    for (int i = 0; i < 4; ++i)
        b.foto(Div, Cla, Fam, QStringLiteral("Rosa"), QStringLiteral("Rosa canina"), QStringLiteral("canina_%1.jpg").arg(i), i + 1,
               true, QStringLiteral("Mario Rossi"), QStringLiteral("Fiore numero %1").arg(i));
    // Both rows with the false flag are photographs the card cannot use: manca.jpg is missing, as
    // the header comment states, and initTestCase fills ostile.jpg with bytes that are not an
    // image. Neither may add an image to the PDF.
    b.foto(Div, Cla, Fam, QStringLiteral("Rosa"), QStringLiteral("Rosa canina"), QStringLiteral("manca.jpg"), 0, false);
    b.foto(Div, Cla, Fam, QStringLiteral("Rosa"), QStringLiteral("Rosa canina"), QStringLiteral("ostile.jpg"), 0, false);
    b.specie(QStringLiteral("Fungi"), QStringLiteral("Agaricomycetes"), QStringLiteral("Amanitaceae"), QStringLiteral("Amanita"),
             QStringLiteral("phalloides"), 3,
             {{QStringLiteral("Autore"), nullo}, {QStringLiteral("Significato"), nullo}, {QStringLiteral("Com"), nullo},
              {QStringLiteral("DescrizioneSpecie"), nullo}, {QStringLiteral("Sin"), nullo}});
    // The sentence is repeated until the string holds at least 50,000 characters, then cut to
    // 50,000 − 20 = 49,980. Appending the 20-character marker gives exactly 50,000 characters.
    QString lunga;
    while (lunga.size() < 50000)
        lunga += QStringLiteral("Foglie alterne, picciolate, con margine dentato e nervature evidenti. ");
    lunga.truncate(50000 - FineDescrizione.size());
    // Com MORTALE is expected as "Mortale" on the card and as the letter M in the checklist. The
    // long description must spread the card over at least 8 pages.
    b.specie(Div, Cla, Fam, Isola, QStringLiteral("càmpora"), 4,
             {{QStringLiteral("Com"), QStringLiteral("MORTALE")}, {QStringLiteral("DescrizioneSpecie"), lunga + FineDescrizione},
              {QStringLiteral("Autore"), QStringLiteral("D'Urv.")}});
}

} // namespace

class TestPagineStampate : public QObject
{
    Q_OBJECT

    BaseProva m_base;
    // Receives every PDF written by the tests; nellaCartella also uses it as the one path that
    // must not count as inside the base.
    QTemporaryDir m_uscita;
    // Taken after the unreadable photograph is written, so that file is part of the state
    // cleanupTestCase expects to find unchanged.
    QByteArray m_improntaBase;
    // Opened once on the written base and shared by every test except elencoLungo, which opens its
    // own larger archive.
    std::shared_ptr<Archivio> m_archivio;

    // Returns file on success, or an empty string if any name is not found (nothing is written
    // then) or if scriviPdf fails. The drawing callback always returns true, so a failure can only
    // come from the write itself. Callers compare the result with the path, so either failure
    // shows up as a mismatch.
    QString scriviSchede(const QStringList &nomi, const QString &file)
    {
        std::vector<SchedaSpecie> schede;
        for (const QString &n : nomi) {
            auto s = Scheda::leggi(*m_archivio, m_base.base(), n);
            if (!s)
                return QString();
            schede.push_back(*s);
        }
        const auto e = Documento::scriviPdf(file, QStringLiteral("prova"), [&](QPagedPaintDevice &d, QPainter &p) {
            Scheda::disegna(d, p, schede, QStringLiteral("cartella di prova"));
            return true;
        });
        return e.riuscito() ? file : QString();
    }

private slots:
    // The order matters: the base is written, then the unreadable photograph is added, then the
    // fingerprint is taken, and only then is the archive opened on the finished folder.
    void initTestCase()
    {
        riempi(m_base);
        QVERIFY(m_base.scrivi());
        // A file that is no JPEG at all where a photograph should be.
        QFile ostile(m_base.cartellaFoto() + QStringLiteral("/ostile.jpg"));
        QVERIFY(ostile.open(QIODevice::WriteOnly));
        ostile.write(QByteArray("\xFF\xD8\xFF\xE0 non un'immagine") + QByteArray(5000, '\x7F'));
        ostile.close();
        m_improntaBase = impronta(m_base.base());
        m_archivio = Archivio::apri(Percorsi::archivio(m_base.base()));
        QVERIFY(m_uscita.isValid());
    }

    void scheda_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<int>("pagineMinime");
        QTest::addColumn<int>("fotografie");
        // Expected in this order: the hierarchy joined by " › ", the name, the author, the
        // meaning, the edibility, the synonyms, the photographer, the first and last captions, the
        // description heading, and last the folder label passed to disegna.
        const QStringList canina{Div + QStringLiteral(" › ") + Cla + QStringLiteral(" › ") + Fam + QStringLiteral(" › Rosa"),
                                 QStringLiteral("Rosa canina"), QStringLiteral("L."), QStringLiteral("Rosa dei cani"),
                                 QStringLiteral("Commestibile"), QStringLiteral("Sinonimi: Rosa antica; Rosa dumetorum"),
                                 QStringLiteral("Foto: Mario Rossi"), QStringLiteral("Fiore numero 0"),
                                 QStringLiteral("Fiore numero 3"), QStringLiteral("Descrizione di Rosa canina"),
                                 QStringLiteral("cartella di prova")};
        QTest::newRow("tutto, quattro foto leggibili su sei") << QStringLiteral("Rosa canina") << canina << 1 << 4;
        // A synonym's name yields its valid species' card: the same texts and the same four
        // photographs as canina.
        QTest::newRow("un sinonimo: la specie valida") << QStringLiteral("Rosa antica") << canina << 1 << 4;
        // With every optional column Null, only the hierarchy, the name and the folder label
        // remain, and there are no images.
        QTest::newRow("colonne Null, nessuna foto")
            << QStringLiteral("Amanita phalloides")
            << QStringList{QStringLiteral("Fungi › Agaricomycetes › Amanitaceae › Amanita"), QStringLiteral("Amanita phalloides"),
                           QStringLiteral("cartella di prova")}
            << 1 << 0;
        QTest::newRow("apostrofo, accento, 50.000 caratteri")
            << QStringLiteral("Genere dell'isola càmpora")
            << QStringList{QStringLiteral("Genere dell'isola càmpora"), QStringLiteral("D'Urv."), QStringLiteral("Mortale"),
                           QStringLiteral("Foglie alterne"), QStringLiteral("Genere dell'isola càmpora (segue)"), FineDescrizione}
            << 8 << 0;
    }

    void scheda()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, testi);
        QFETCH(int, pagineMinime);
        QFETCH(int, fotografie);
        const auto s = Scheda::leggi(*m_archivio, m_base.base(), nome);
        QVERIFY(s);
        // The file name comes from Scheda::nomeFile, so the apostrophe and the accent of the last
        // row also pass through the file name rules.
        const QString file = m_uscita.filePath(Scheda::nomeFile(*s));
        QCOMPARE(scriviSchede({nome}, file), file);

        const PdfProva::Info i = PdfProva::info(file);
        // The actual page count is printed on failure, because the rows give only a lower bound.
        QVERIFY2(i.pagine >= pagineMinime, qPrintable(QString::number(i.pagine)));
        // A4 in PostScript points: 210 mm × 72 / 25.4 ≈ 595.3 and 297 mm × 72 / 25.4 ≈ 841.9, with
        // a tolerance of one point.
        QVERIFY(std::abs(i.pagina.width() - 595.3) < 1.0 && std::abs(i.pagina.height() - 841.9) < 1.0);
        // simplified collapses the line breaks and repeated spaces of the extracted text, so an
        // expected phrase split across lines still matches.
        const QString t = PdfProva::testo(file).simplified();
        // An empty result from fuoriOrdine means every expected text was found in the given order.
        QCOMPARE(PdfProva::fuoriOrdine(t, testi), QString());
        // A Null column is left out, never printed as a blank line of its own or a word.
        QVERIFY(!t.contains(QStringLiteral("Sinonimi: ")) || !s->sinonimi.isEmpty());

        // The image count must equal the readable photographs, so the missing and the unreadable
        // ones add nothing.
        const auto immagini = PdfProva::immagini(file);
        QCOMPARE(int(immagini.size()), fotografie);
        for (const PdfProva::Immagine &im : immagini) {
            QCOMPARE(im.codifica, QStringLiteral("jpeg"));
            // Allows 2 ppi either way; the actual resolution is printed on failure.
            QVERIFY2(std::abs(im.ppiX - 300) <= 2 && std::abs(im.ppiY - 300) <= 2,
                     qPrintable(QStringLiteral("%1 x %2 ppi").arg(im.ppiX).arg(im.ppiY)));
        }
    }

    void piuSchede()
    {
        // Each card from a new sheet, in the order asked.
        const QString file = m_uscita.filePath(QStringLiteral("schede.pdf"));
        QCOMPARE(scriviSchede({QStringLiteral("Amanita phalloides"), QStringLiteral("Rosa canina")}, file), file);
        // Exactly two pages: each card starts on a new sheet, and each of these two fits on one.
        QCOMPARE(PdfProva::info(file).pagine, 2);
        QVERIFY(PdfProva::testo(file, 1, 1).contains(QStringLiteral("Amanita phalloides")));
        QVERIFY(PdfProva::testo(file, 2, 2).contains(QStringLiteral("Rosa canina")));
        // A name the archive does not hold gives an empty result, which is also what makes
        // scriviSchede return an empty string.
        QVERIFY(!Scheda::leggi(*m_archivio, m_base.base(), QStringLiteral("Rosa inventata")));
    }

    void elenco_data()
    {
        QTest::addColumn<QString>("nodo");   // empty: the whole archive
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<QStringList>("assenti");
        // Genus headings come under the family, each followed by its species with the author and
        // the first letter of the edibility (M for MORTALE, C for COMMESTIBILE). Synonyms come
        // under canina, and the footer counts one sheet.
        const QStringList rosacee{Fam, Isola, QStringLiteral("Genere dell'isola càmpora D'Urv. M"), QStringLiteral("Rosa"),
                                  QStringLiteral("Rosa canina L. C"), QStringLiteral("sin. Rosa antica"),
                                  QStringLiteral("sin. Rosa dumetorum Thuill."), QStringLiteral("pagina 1 di 1")};
        // The title is supplied by the row and passed to scriviPdf; elenco expects it to be the
        // first text of the document.
        QTest::newRow("tutto l'archivio") << QString() << QStringLiteral("Elenco delle specie: Regno Plantae")
                                          << QStringList{QStringLiteral("Amanitaceae"), QStringLiteral("Amanita phalloides"),
                                                         Fam, QStringLiteral("Rosa canina")}
                                          << QStringList{};
        // The division and the family select the same rows, so both expect the same Rosaceae list
        // and no Amanita.
        QTest::newRow("divisione") << Div << QStringLiteral("Elenco delle specie: Divisione Spermatophyta") << rosacee
                                   << QStringList{QStringLiteral("Amanita")};
        QTest::newRow("famiglia") << Fam << QStringLiteral("Elenco delle specie: Famiglia Rosaceae") << rosacee
                                  << QStringList{QStringLiteral("Amanita")};
        QTest::newRow("genere, con l'apostrofo") << Isola << QStringLiteral("Elenco delle specie: Genere Genere dell'isola")
                                                 << QStringList{QStringLiteral("Genere dell'isola càmpora")}
                                                 << QStringList{QStringLiteral("Rosa canina")};
        // The node is found although its case differs from the archive's "Rosaceae".
        QTest::newRow("maiuscole diverse") << QStringLiteral("ROSACEAE") << QStringLiteral("Famiglia Rosaceae") << rosacee
                                           << QStringList{};
    }

    void elenco()
    {
        QFETCH(QString, nodo);
        QFETCH(QString, titolo);
        QFETCH(QStringList, testi);
        QFETCH(QStringList, assenti);
        // An empty node in the row means the whole archive, through Elenco::tutto.
        Elenco::Nodo n = Elenco::tutto();
        if (!nodo.isEmpty()) {
            const auto trovato = Elenco::trovaNodo(*m_archivio, nodo);
            QVERIFY(trovato);
            n = *trovato;
        }
        const Elenco::Dati dati = Elenco::leggi(*m_archivio, n);
        const QString file = m_uscita.filePath(Elenco::nomeFile(n));
        // The callback returns disegna's own result, so a drawing failure makes the write fail.
        const auto e = Documento::scriviPdf(file, titolo, [&](QPagedPaintDevice &d, QPainter &p) {
            return Elenco::disegna(d, p, dati, QStringLiteral("prova"));
        });
        QVERIFY2(e.riuscito(), qPrintable(e.errore));
        const QString t = PdfProva::testo(file).simplified();
        // The title is prepended, so it must come before every other expected text.
        QCOMPARE(PdfProva::fuoriOrdine(t, QStringList{titolo} + testi), QString());
        for (const QString &a : assenti)
            QVERIFY2(!t.contains(a), qPrintable(a));
        // A synonym is listed under its valid species only, never as a species of its own.
        QVERIFY(!t.contains(QStringLiteral("Rosa antica L.")));
        // An unknown node name gives an empty result instead of a node.
        QVERIFY(!Elenco::trovaNodo(*m_archivio, QStringLiteral("Nessuno")));
    }

    void elencoLungo()
    {
        // 20,000 species in one genus, one in ten with a synonym: the headings go on every sheet
        // and every sheet counts the sheets.
        BaseProva grande;
        grande.genere(2, QStringLiteral("Divisione"), QStringLiteral("Classe"), QStringLiteral("Grandi"), QStringLiteral("Moltus"),
                      {"1", "1", "1", "1"});
        // Every species goes into one INSERT statement. The number is zero-padded to five digits
        // and the id is i + 10; for example i = 7 gives 'Moltus s00007' with id 17. The comma goes
        // in front of every value except the first.
        QString righe = QStringLiteral("INSERT INTO Tesmi_Specie (ListaGeneri, Divisione, Classe, Famiglia, Genere, Specie, Autore, Sin, Com, IDSpecie) VALUES ");
        QString sinonimi = QStringLiteral("INSERT INTO SASpecie (ListaGeneri, IdValido) VALUES ");
        for (int i = 0; i < 20000; ++i) {
            righe += QStringLiteral("%1('Moltus s%2', 'Divisione', 'Classe', 'Grandi', 'Moltus', 's%2', 'L.', '', 'TOSSICO', %3)")
                         .arg(i ? QStringLiteral(",") : QString()).arg(i, 5, 10, QLatin1Char('0')).arg(i + 10);
            // One row in ten, 2,000 in all, gets a synonym whose IdValido is the id of its
            // species. The last one, i = 19990, is 'Vetus s19990' pointing to 20000, and the test
            // looks for it in the PDF at the end.
            if (i % 10 == 0)
                sinonimi += QStringLiteral("%1('Vetus s%2', '%3')").arg(i ? QStringLiteral(",") : QString()).arg(i, 5, 10, QLatin1Char('0')).arg(i + 10);
        }
        // Both INSERT statements are appended to the SQL that BaseProva writes with the base.
        grande.sqlAggiuntivo(righe + QStringLiteral(";") + sinonimi + QStringLiteral(";"));
        QVERIFY(grande.scrivi());
        const auto archivio = Archivio::apri(Percorsi::archivio(grande.base()));
        const auto nodo = Elenco::trovaNodo(*archivio, QStringLiteral("Moltus"));
        QVERIFY(nodo);
        const Elenco::Dati dati = Elenco::leggi(*archivio, *nodo);
        // The count must be exactly 20,000: the 2,000 synonym entries are not counted as species.
        QCOMPARE(dati.specie, 20000);
        const QString file = m_uscita.filePath(QStringLiteral("lungo.pdf"));
        int ultima = 0, pagineDette = 0;
        const auto e = Documento::scriviPdf(file, QStringLiteral("lungo"), [&](QPagedPaintDevice &d, QPainter &p) {
            // The progress callback gets each finished page and the total. A page reported out of
            // sequence makes it return false without recording the page, so ultima then falls
            // short of the total.
            return Elenco::disegna(d, p, dati, QStringLiteral("prova"), [&](int pagina, int pagine) {
                // Sheet after sheet, each told as it is done.
                if (pagina != ultima + 1)
                    return false;
                ultima = pagina;
                pagineDette = pagine;
                return true;
            });
        });
        QVERIFY2(e.riuscito(), qPrintable(e.errore));
        // The last page reported must be the total the callback was told, so every page was
        // reported in sequence up to the end.
        QCOMPARE(ultima, pagineDette);
        QCOMPARE(PdfProva::info(file).pagine, pagineDette);
        QVERIFY(pagineDette > 100);
        // Page two repeats the title and the family and genus headings marked "(segue)". It also
        // shows the T that begins TOSSICO and its own "pagina 2 di N" footer.
        const QString seconda = PdfProva::testo(file, 2, 2).simplified();
        QCOMPARE(PdfProva::fuoriOrdine(seconda, {QStringLiteral("Elenco delle specie: Genere Moltus"),
                                                 QStringLiteral("Grandi (segue)"), QStringLiteral("Moltus (segue)"),
                                                 QStringLiteral("T"), QStringLiteral("pagina 2 di %1").arg(pagineDette)}),
                 QString());
        const QString fine = PdfProva::testo(file, pagineDette, pagineDette).simplified();
        // The same argument fills both %1 markers, giving "pagina N di N" on the last sheet, where
        // the last species, s19999, must also appear.
        QCOMPARE(PdfProva::fuoriOrdine(fine, {QStringLiteral("Moltus s19999"), QStringLiteral("pagina %1 di %1").arg(pagineDette)}),
                 QString());
        QVERIFY(PdfProva::testo(file).contains(QStringLiteral("sin. Vetus s19990")));
    }

    // Four rows are write failures and two are cancellations by the drawing callback. In every
    // row, the output folder must hold nothing new afterwards.
    void fallimentiSenzaFile_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("cartella che non c'è") << QStringLiteral("assente");
        QTest::newRow("cartella che è un file") << QStringLiteral("file");
        QTest::newRow("annullato") << QStringLiteral("annullato");
        QTest::newRow("annullato su un file che c'era") << QStringLiteral("sovrascrittura");
        QTest::newRow("cartella in sola lettura") << QStringLiteral("solaLettura");
    }

    void fallimentiSenzaFile()
    {
        QFETCH(QString, caso);
        QTemporaryDir d;
        // The default target is a new file in an empty temporary folder of its own.
        QString file = d.filePath(QStringLiteral("uscita.pdf"));
        bool annulla = false;
        if (caso == QLatin1String("assente")) {
            // The parent folders do not exist, so the write must fail without creating them.
            file = d.filePath(QStringLiteral("non/ci/sono/uscita.pdf"));
        } else if (caso == QLatin1String("file")) {
            // A plain file stands where the output's folder should be.
            QFile f(d.filePath(QStringLiteral("un file")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            file = d.filePath(QStringLiteral("un file/uscita.pdf"));
        } else if (caso == QLatin1String("annullato")) {
            annulla = true;
        } else if (caso == QLatin1String("sovrascrittura")) {
            // An existing file with the content "prima"; a cancelled write must leave it byte for
            // byte as it was.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("prima");
            f.close();
            annulla = true;
        } else if (caso == QLatin1String("solaLettura")) {
            // The superuser writes into read-only folders, so this case cannot fail and is
            // skipped.
            if (geteuid() == 0)
                QSKIP("l'amministratore scrive anche nelle cartelle in sola lettura");
            // The folder can be read and entered but not written.
            QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ExeOwner);
        }
        const auto schede = std::vector<SchedaSpecie>{*Scheda::leggi(*m_archivio, m_base.base(), QStringLiteral("Rosa canina"))};
        const auto e = Documento::scriviPdf(file, QStringLiteral("prova"), [&](QPagedPaintDevice &dev, QPainter &p) {
            Scheda::disegna(dev, p, schede, QStringLiteral("prova"));
            // Returning false after drawing is how the callback cancels.
            return !annulla;
        });
        // Write permission is restored before any check, because a failing check returns early,
        // and QTemporaryDir could then not remove the folder.
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!e.riuscito());
        // The state is Annullato exactly in the two cancelled rows; the other rows are failures.
        QCOMPARE(e.stato == Documento::Esito::Annullato, annulla);
        // A cancellation carries no error message, and every real failure carries one.
        QCOMPARE(e.errore.isEmpty(), annulla);
        // What the folder holds: nothing new, no temporary file, a file that was there as it was.
        const QStringList voci = QDir(d.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        // The listing includes hidden files, so a leftover temporary file would show up here.
        if (caso == QLatin1String("sovrascrittura")) {
            QCOMPARE(voci, QStringList{QStringLiteral("uscita.pdf")});
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("prima"));
        } else if (caso == QLatin1String("file")) {
            QCOMPARE(voci, QStringList{QStringLiteral("un file")});
        } else {
            QVERIFY2(voci.isEmpty(), qPrintable(voci.join(QLatin1Char(','))));
        }
    }

    // Each row is an example: slash, backslash and colon each become a space ("a/b\\c:d" gives "a
    // b c d"), and a leading "../." is dropped. Text that is only blank gives the name Tesmi. 400
    // characters are cut to 100 before ".pdf" is added.
    void nomiFile_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("apostrofo e accento") << QStringLiteral("Genere dell'isola càmpora") << QStringLiteral("Genere dell'isola càmpora.pdf");
        QTest::newRow("separatori") << QStringLiteral("Elenco - a/b\\c:d") << QStringLiteral("Elenco - a b c d.pdf");
        QTest::newRow("nascosto") << QStringLiteral("../.x") << QStringLiteral("x.pdf");
        QTest::newRow("vuoto") << QStringLiteral(" \t") << QStringLiteral("Tesmi.pdf");
        QTest::newRow("lunghissimo") << QString(400, QChar(0xE0)) << QString(100, QChar(0xE0)) + QStringLiteral(".pdf");
    }

    void nomiFile()
    {
        QFETCH(QString, testo);
        QFETCH(QString, nome);
        QCOMPARE(Documento::nomeFile(testo), nome);
    }

    // A path counts as inside the base when it lies anywhere under it: in the photo subfolder, or
    // through ".." back into the base. The output folder does not count.
    void nellaCartella()
    {
        QVERIFY(Documento::nellaCartella(m_base.base() + QStringLiteral("/x.pdf"), m_base.base()));
        QVERIFY(Documento::nellaCartella(m_base.cartellaFoto() + QStringLiteral("/x.pdf"), m_base.base()));
        QVERIFY(Documento::nellaCartella(m_base.cartellaFoto() + QStringLiteral("/../x.pdf"), m_base.base()));
        QVERIFY(!Documento::nellaCartella(m_uscita.filePath(QStringLiteral("x.pdf")), m_base.base()));
    }

    // Runs after every test. An unchanged fingerprint shows that reading and printing never wrote
    // into the base.
    void cleanupTestCase()
    {
        QCOMPARE(impronta(m_base.base()), m_improntaBase);
    }
};

QTEST_MAIN(TestPagineStampate)
#include "tst_pagine_stampate.moc"
