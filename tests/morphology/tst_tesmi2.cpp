/*
 * Checks the morphology window Tesmi2 from outside: its layout in twips, its texts, its state
 * after start-up, how it centres on a substituted screen, the tree's indices and chapter ranges,
 * arrow and keyboard navigation across chapter borders, the fallback for pages it cannot show, the
 * round trip through the menu, and exit. Each test builds a temporary base folder with
 * CartellaProva, opens the window through Finestre::mostra as the menu does, and then inspects
 * child widgets found by object name. init and cleanup call ripristinaTutto and register the Menu
 * and Tesmi2 factories again, so each test starts from the same registrations.
 */
#include "topics/argomenti.h"
#include "morphology/tesmi2.h"

#include "app/menu.h"
#include "common/tesmi_mod.h"
#include "archive/percorsi.h"
#include "controls/albero.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/pulsante.h"
#include "controls/twips.h"
#include "supporto/registratori.h"
#include "supporto/controlli.h"
#include "supporto/ripristino.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The page order, written out independently of the window's table: each chapter, then its
// sub-topics numbered from 1.
QStringList ordinePagine()
{
    // Sub-topic counts per chapter: 6+4+7+16+14+3+3+1 = 54 sub-topics plus 8 chapters gives the 62
    // pages that avvio and percorsoCompleto expect.
    const std::pair<char, int> capitoli[] = {{'A', 6}, {'B', 4}, {'C', 7}, {'D', 16}, {'E', 14}, {'F', 3}, {'G', 3}, {'H', 1}};
    QStringList pagine;
    for (const auto &[lettera, quanti] : capitoli) {
        // The chapter's bare letter comes first, so the order runs "A", "A1" … "A6", "B", and so
        // on.
        pagine << QString(QLatin1Char(lettera));
        for (int i = 1; i <= quanti; ++i)
            pagine << QString(QLatin1Char(lettera)) + QString::number(i);
    }
    return pagine;
}

// A failed save is recorded as a test failure, but QVERIFY2 returns only from this helper, so the
// caller carries on.
void scriviJpeg(const QString &file, QSize dimensione, const QColor &colore)
{
    // The opaque RGB32 fill gives every page a flat colour; the tests read file names back, not
    // pixels.
    QImage img(dimensione, QImage::Format_RGB32);
    img.fill(colore);
    QVERIFY2(img.save(file, "JPEG"), qPrintable(file));
}

// A base folder of its own: a Morfologia folder with a small picture per page, named by key.
struct CartellaProva
{
    // Owns the base folder; the folder and its pictures are removed when this object goes out of
    // scope at the end of the test.
    QTemporaryDir dir;
    QString morfologia;

    // senza lists page keys to leave without a picture, and conRiserva decides whether the
    // fallback file is written; paginaMancante uses both to build its missing-file cases.
    explicit CartellaProva(const QStringList &senza = {}, bool conRiserva = true)
    {
        // Example: A.jpg is 200x150 so avvio can check its natural size in the box, every other
        // page is 40x30, and the fallback is 64x48 grey.
        morfologia = dir.filePath(QStringLiteral("Morfologia"));
        QDir().mkpath(morfologia);
        for (const QString &k : ordinePagine())
            if (!senza.contains(k))
                scriviJpeg(morfologia + QLatin1Char('/') + k + QStringLiteral(".jpg"),
                           k == QLatin1String("A") ? QSize(200, 150) : QSize(40, 30), Qt::darkGreen);
        if (conRiserva)
            scriviJpeg(morfologia + QStringLiteral("/Immagine_non_disponibile.jpg"), QSize(64, 48), Qt::gray);
        // Called only after the last file is written; paginaMancante calls it again after writing
        // its own damaged files.
        Percorsi::dimenticaElenchi();
    }
    QString file(const QString &nome) const { return morfologia + QLatin1Char('/') + nome; }
};

// Opens the window through the runtime, as the menu does, with the base folder as current directory.
Tesmi2 *apri(const CartellaProva &c)
{
    // The window resolves its base folder from the current directory (avvio compares
    // PercorsoMorfologia with Percorsi::morfologia of this folder), so the directory is switched
    // only around mostra and restored at once.
    const QString prima = QDir::currentPath();
    QDir::setCurrent(c.dir.path());
    auto *w = static_cast<Tesmi2 *>(Finestre::mostra(QStringLiteral("Tesmi2")));
    QDir::setCurrent(prima);
    return w;
}

Albero *albero(QWidget *w) { return w->findChild<Albero *>(QStringLiteral("TreeView1")); }
ImageBox *box(QWidget *w, const char *nome) { return w->findChild<ImageBox *>(QString::fromUtf8(nome)); }
// Label1 is the status line: just the key at start-up, "key - index" after a click in the tree,
// and a bare index after an arrow.
QString stato(QWidget *w) { return w->findChild<Etichetta *>(QStringLiteral("Label1"))->Caption(); }

// The file NoteBmp shows, by name; empty when it shows nothing.
QString mostrata(QWidget *w)
{
    // An empty result lets the rows that expect nothing shown compare against "".
    const ImageBox *b = box(w, "NoteBmp");
    return b->haImmagine() ? QFileInfo(b->fileImmagine()).fileName() : QString();
}

// The letters of the expanded chapters, in order.
QString espansi(QWidget *w)
{
    QString s;
    Albero *t = albero(w);
    // Indices 1 to 8 are the chapters (see indici: A is 1, H is 8), so this visits only top-level
    // nodes and joins their keys, e.g. "AD".
    for (int i = 1; i <= 8; ++i)
        if (t->espanso(i))
            s += t->chiave(i);
    return s;
}

QString selezionata(QWidget *w)
{
    Albero *t = albero(w);
    return t->chiave(t->selezionato());
}


// The arrows are ImageBox widgets, so they are pressed with a mouse click rather than through a
// button API.
void avanti(QWidget *w) { QTest::mouseClick(box(w, "FrecciaAvanti"), Qt::LeftButton); }
void indietro(QWidget *w) { QTest::mouseClick(box(w, "FrecciaIndietro"), Qt::LeftButton); }

} // namespace

class TestTesmi2 : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ripristinaTutto();
        Finestre::registraPrincipale(QStringLiteral("Menu"), [] { return new Menu; });
        Finestre::registra(QStringLiteral("Tesmi2"), [] { return new Tesmi2; });
    }
    void cleanup()
    {
        ripristinaTutto();
        // Drops the screen-size function installed by centratura, so later tests measure against
        // the real screen.
        FinestraBase::sostituisciSchermo(nullptr);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QRectF>("twips");
        // Expected rectangles in twips. At the 15 twips per pixel that avvio's check implies,
        // NoteBmp at (5760, 240) is the pixel corner (384, 16).
        QTest::newRow("Label2") << "Label2" << QRectF(360, 240, 4455, 375);
        QTest::newRow("TreeView1") << "TreeView1" << QRectF(360, 600, 4455, 8655);
        QTest::newRow("Label1") << "Label1" << QRectF(1440, 9720, 1695, 255);
        QTest::newRow("ComMenu") << "ComMenu" << QRectF(3480, 9480, 615, 855);
        QTest::newRow("ComExit") << "ComExit" << QRectF(4200, 9480, 615, 855);
        QTest::newRow("NoteBmp") << "NoteBmp" << QRectF(5760, 240, 9105, 10320);
        QTest::newRow("FrecciaIndietro") << "FrecciaIndietro" << QRectF(14280, 10200, 360, 360);
        QTest::newRow("FrecciaAvanti") << "FrecciaAvanti" << QRectF(14760, 10200, 360, 360);
    }
    void layout()
    {
        QFETCH(QString, nome);
        QFETCH(QRectF, twips);
        // Built directly rather than through Finestre, so no page has been loaded and the title is
        // still empty.
        Tesmi2 w;   // as designed, before a page is loaded
        QWidget *c = w.findChild<QWidget *>(nome);
        QVERIFY(c);
        QCOMPARE(QRectF(Twips::left(c), Twips::top(c), Twips::width(c), Twips::height(c)), twips);
        QCOMPARE(w.size(), QSize(1022, 715));
        QVERIFY(w.windowTitle().isEmpty());
    }

    // The buttons' and the heading's texts are the window's own.
    void testiEAspetto()
    {
        Tesmi2 w;
        auto *menu = w.findChild<PulsanteGrafico *>(QStringLiteral("ComMenu"));
        auto *exit = w.findChild<PulsanteGrafico *>(QStringLiteral("ComExit"));
        QCOMPARE(menu->text(), QStringLiteral("Menu"));
        QCOMPARE(menu->toolTip(), QStringLiteral("Torna al menu"));
        QCOMPARE(exit->text(), QStringLiteral("Exit"));
        QCOMPARE(exit->toolTip(), QStringLiteral("Chiude il programma"));
        QCOMPARE(w.findChild<Etichetta *>(QStringLiteral("Label2"))->Caption(), QStringLiteral("Indice"));
        // NoteBmp is not stretched, which is why avvio finds it at the picture's own 200x150 size.
        QVERIFY(!box(&w, "NoteBmp")->Stretch());
        QCOMPARE(box(&w, "FrecciaAvanti")->dimensioneNaturale(), QSize(24, 24));
        QCOMPARE(box(&w, "FrecciaIndietro")->dimensioneNaturale(), QSize(24, 24));
    }

    void avvio()
    {
        CartellaProva c;
        Tesmi2 *w = apri(c);
        QVERIFY(w && w->isVisible());
        // The path uses backslashes and ends with a separator.
        QCOMPARE(TesmiMod::PercorsoMorfologia, Percorsi::morfologia(c.dir.path()));
        QVERIFY(TesmiMod::PercorsoMorfologia.endsWith(QLatin1String("\\Morfologia\\")));

        Albero *t = albero(w);
        // 62 = 8 chapters + 54 sub-topics, as ordinePagine counts them.
        QCOMPARE(t->numeroNodi(), 62);
        QStringList radici;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            radici << t->topLevelItem(i)->text(0);
        QCOMPARE(radici, (QStringList{"Introduzione", "La Radice", "Il Fusto", "Le Foglia", "Il Fiore",
                                      "Le Infiorescenze", "Il Frutto", "Il Seme"}));
        // At start-up only chapter A is open, page A is selected, and the status line holds the
        // bare key.
        QCOMPARE(espansi(w), QStringLiteral("A"));
        QStringList figli;
        for (int i = 0; i < t->topLevelItem(0)->childCount(); ++i)
            figli << t->topLevelItem(0)->child(i)->text(0);
        QCOMPARE(figli, (QStringList{"Gli organismi viventi", "Gli organismi vegetali", "Sistematica: le Tallofite",
                                     "Cormofite - Pteridofite", "Cormofite - Spermatofite",
                                     "Suddivisione delle Spermatofite"}));
        QCOMPARE(selezionata(w), QStringLiteral("A"));
        QCOMPARE(stato(w), QStringLiteral("A"));
        QCOMPARE(w->ChiaveCorrente, QStringLiteral("A"));

        // The page at its own size, from the box's corner.
        ImageBox *nota = box(w, "NoteBmp");
        QCOMPARE(mostrata(w), QStringLiteral("A.jpg"));
        QVERIFY(nota->isVisible());
        // 5760/15 = 384 and 240/15 = 16 twips to pixels; the size is A.jpg's own 200x150.
        QCOMPARE(nota->geometry(), QRect(384, 16, 200, 150));
    }

    void centratura_data()
    {
        QTest::addColumn<double>("differenza");
        QTest::addColumn<double>("atteso");
        // A screen 101 twips larger than the window gives an offset of 50, not 50.5, and a smaller
        // screen gives -50, not 0. So half the difference is cut toward zero, and a window larger
        // than the screen is not pulled back onto it.
        QTest::newRow("larger screen") << 101.0 << 50.0;
        QTest::newRow("smaller screen, not clamped") << -101.0 << -50.0;
    }
    void centratura()
    {
        QFETCH(double, differenza);
        QFETCH(double, atteso);
        CartellaProva c;
        QPointer<Tesmi2> finestra;
        // The fake screen is sized from the window's own outer size, so it reads the window only
        // after the factory below has set finestra.
        FinestraBase::sostituisciSchermo([&] {
            return QSizeF(finestra->larghezzaEsternaTwips() + differenza, finestra->altezzaEsternaTwips() + differenza);
        });
        // Replaces init's registration so that the pointer to the new window is captured.
        Finestre::registra(QStringLiteral("Tesmi2"), [&] { return finestra = new Tesmi2; });
        Tesmi2 *w = apri(c);
        QCOMPARE(w->leftTwips(), atteso);
        QCOMPARE(w->topTwips(), atteso);
    }

    void indici_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("genitore");
        QTest::addColumn<QString>("testo");
        // Chapters take indices 1–8, then sub-topics follow in page order from 9: A1 is 9, D1 is
        // 26, so D4 is 29 and D16 is 41.
        QTest::newRow("A") << "A" << 1 << "" << "Introduzione";
        QTest::newRow("D") << "D" << 4 << "" << "Le Foglia";
        QTest::newRow("H") << "H" << 8 << "" << "Il Seme";
        QTest::newRow("A1") << "A1" << 9 << "A" << "Gli organismi viventi";
        QTest::newRow("B1") << "B1" << 15 << "B" << "Composizione della radice";
        QTest::newRow("D4") << "D4" << 29 << "D" << "Foglie particolari.";
        QTest::newRow("D11") << "D11" << 36 << "D" << QString::fromUtf8("La sommità del lembo");
        QTest::newRow("D14") << "D14" << 39 << "D" << "Rispetto all'ordine di inserimento sul caule";
        QTest::newRow("D15") << "D15" << 40 << "D" << "Rispetto al portamento portamento";
        QTest::newRow("D16") << "D16" << 41 << "D" << "Rispetto alle venature";
        QTest::newRow("E4") << "E4" << 45 << "E" << "La Corolla(2)";
        QTest::newRow("E14") << "E14" << 55 << "E" << "Diagramma Fiorale";
        QTest::newRow("G3") << "G3" << 61 << "G" << "Classificazione del frutto";
        QTest::newRow("H1") << "H1" << 62 << "H" << "Caratteri morfologici";
    }
    void indici()
    {
        QFETCH(QString, chiave);
        QFETCH(int, indice);
        QFETCH(QString, genitore);
        QFETCH(QString, testo);
        CartellaProva c;
        Albero *t = albero(apri(c));
        QCOMPARE(t->indicePerChiave(chiave), indice);
        QCOMPARE(t->chiave(t->genitore(indice)), genitore);
        QCOMPARE(t->testo(indice), testo);
        // The tree lists a chapter's sub-topics in their order, after the chapter's earlier ones.
        if (!genitore.isEmpty())
            QCOMPARE(t->nodo(indice)->parent()->indexOfChild(t->nodo(indice)), chiave.mid(1).toInt() - 1);
    }

    // Where the arrows cross between chapters.
    void capitoli_data()
    {
        QTest::addColumn<int>("capitolo");
        QTest::addColumn<int>("primo");
        QTest::addColumn<int>("ultimo");
        // Each row is {chapter, index of its first sub-topic, index of its last}. For example, B
        // covers 15..18, which is its 4 sub-topics, and H has a single one at 62.
        const int righe[][3] = {{1, 9, 14}, {2, 15, 18}, {3, 19, 25}, {4, 26, 41}, {5, 42, 55}, {6, 56, 58}, {7, 59, 61}, {8, 62, 62}};
        for (const auto &r : righe)
            QTest::addRow("%c", 'A' + r[0] - 1) << r[0] << r[1] << r[2];
    }
    void capitoli()
    {
        QFETCH(int, capitolo);
        QFETCH(int, primo);
        QFETCH(int, ultimo);
        // Read straight from Argomenti, with no window open.
        const auto &c = Argomenti::capitoli();
        QCOMPARE(int(c.size()), 8);
        const auto &r = c[size_t(capitolo - 1)];
        QCOMPARE(r.indice, capitolo);
        QCOMPARE(r.primo, primo);
        QCOMPARE(r.ultimo, ultimo);
    }

    // Each row: reach a page (by a click in the tree, or none: right after start-up), press an arrow.
    void bordi_data()
    {
        QTest::addColumn<QString>("partenza");
        QTest::addColumn<QString>("freccia");
        QTest::addColumn<QString>("stato");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("aperti");
        // Columns: the page clicked first, the arrow, the status line after it (the index of the
        // page just left), the page reached, and the open chapters. Leaving A6 closes A, giving
        // "B". Clicking F3 leaves A open from start-up, so the arrow closes only F and opens G,
        // giving "AG".
        QTest::newRow("forward after start-up") << "" << ">" << "1" << "A1" << "A";
        QTest::newRow("forward on A6") << "A6" << ">" << "14" << "B" << "B";
        QTest::newRow("forward on F3") << "F3" << ">" << "58" << "G" << "AG";
        QTest::newRow("forward on G3") << "G3" << ">" << "61" << "H" << "AH";
        QTest::newRow("forward on H") << "H" << ">" << "8" << "H1" << "AH";
        // At the last page, forward stays on H1 and still reports its index, 62.
        QTest::newRow("forward on H1, the last page") << "H1" << ">" << "62" << "H1" << "AH";
        QTest::newRow("back after start-up") << "" << "<" << "1" << "A" << "A";
        // At the first page, back stays on A and reports index 1.
        QTest::newRow("back on A") << "A" << "<" << "1" << "A" << "A";
        QTest::newRow("back on B") << "B" << "<" << "2" << "A6" << "A";
        QTest::newRow("back on H") << "H" << "<" << "8" << "G3" << "AG";
        QTest::newRow("back on H1") << "H1" << "<" << "62" << "H" << "AH";
        QTest::newRow("back on G3") << "G3" << "<" << "61" << "G2" << "AG";
        QTest::newRow("back on E1") << "E1" << "<" << "42" << "E" << "AE";
        QTest::newRow("click on D16, then forward") << "D16" << ">" << "41" << "E" << "AE";
    }
    void bordi()
    {
        QFETCH(QString, partenza);
        QFETCH(QString, freccia);
        QFETCH(QString, stato);
        QFETCH(QString, pagina);
        QFETCH(QString, aperti);
        CartellaProva c;
        Tesmi2 *w = apri(c);
        if (!partenza.isEmpty()) {
            Albero *t = albero(w);
            const int i = t->indicePerChiave(partenza);
            // A chapter is clicked while open, so that the arrow's collapsing it shows.
            if (t->genitore(i) == 0)
                t->setEspanso(i, true);
            cliccaNodo(albero(w), partenza);
            QCOMPARE(w->ChiaveCorrente, partenza);
            // After a click the status line reads "key - index", e.g. "D16 - 41".
            QCOMPARE(::stato(w), partenza + QStringLiteral(" - ") + QString::number(i));
            QCOMPARE(mostrata(w), partenza + QStringLiteral(".jpg"));
        }
        // Pages that stay the same, such as H1 at the end or A at the start, must be loaded again
        // to pass the mostrata check below.
        box(w, "NoteBmp")->svuotaImmagine();   // so that a page shown again is seen to be loaded again
        if (freccia == QLatin1String(">"))
            avanti(w);
        else
            indietro(w);
        QCOMPARE(::stato(w), stato);
        QCOMPARE(w->ChiaveCorrente, pagina);
        QCOMPARE(selezionata(w), pagina);
        QCOMPARE(mostrata(w), pagina + QStringLiteral(".jpg"));
        QCOMPARE(espansi(w), aperti);
    }

    // Forward from "A" to "H1" and back again: every page in order, the chapter of the page the only
    // one open (the walk closes what it leaves), the status line the index of the page before.
    void percorsoCompleto()
    {
        CartellaProva c;
        Tesmi2 *w = apri(c);
        Albero *t = albero(w);
        const QStringList pagine = ordinePagine();
        QCOMPARE(pagine.size(), 62);
        // prima is the position in pagine of the page just left, whose tree index the status line
        // must show.
        auto controlla = [&](int k, int prima) {
            const QString &chiave = pagine[k];
            QCOMPARE(w->ChiaveCorrente, chiave);
            QCOMPARE(selezionata(w), chiave);
            QCOMPARE(mostrata(w), chiave + QStringLiteral(".jpg"));
            // Only the current page's chapter is open; A, open at start-up, closes once the walk
            // leaves it.
            QCOMPARE(espansi(w), chiave.left(1));
            QCOMPARE(stato(w), QString::number(t->indicePerChiave(pagine[prima])));
        };
        // 61 steps take the walk from index 0 to index 61. QCOMPARE inside the lambda returns only
        // from the lambda, so each step checks currentTestFailed to stop the loop and name the
        // step.
        for (int k = 1; k < 62; ++k) {
            avanti(w);
            controlla(k, k - 1);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("forward step %1").arg(k)));
        }
        // Back from index 60 down to 0, with the status line showing the index of the page after
        // each one.
        for (int k = 60; k >= 0; --k) {
            indietro(w);
            controlla(k, k + 1);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("back step to %1").arg(pagine[k])));
        }
    }

    // A page whose picture cannot be shown still counts as shown: key, selection and status line
    // are those of a real page; the folder's fallback takes its place, or nothing if that is missing too.
    void paginaMancante_data()
    {
        QTest::addColumn<QStringList>("senza");
        QTest::addColumn<bool>("conRiserva");
        QTest::addColumn<QString>("guasta");
        QTest::addColumn<QString>("atteso");
        // guasta is a file written after the folder: a bare name gets bytes that are not a JPEG,
        // "name:" gets an empty file, and "name=" gets a good picture under that name.
        QTest::newRow("missing page") << QStringList{"D8"} << true << "" << "Immagine_non_disponibile.jpg";
        QTest::newRow("unreadable page") << QStringList{} << true << "D8.jpg" << "Immagine_non_disponibile.jpg";
        QTest::newRow("empty page") << QStringList{} << true << "D8.jpg:" << "Immagine_non_disponibile.jpg";
        QTest::newRow("missing page and fallback") << QStringList{"D8"} << false << "" << "";
        QTest::newRow("unreadable fallback") << QStringList{"D8"} << true << "Immagine_non_disponibile.jpg" << "";
        // With D8.jpg absent, the window finds d8.JPG, so the lookup ignores letter case.
        QTest::newRow("page named in other letter case") << QStringList{"D8"} << true << "d8.JPG=" << "d8.JPG";
    }
    void paginaMancante()
    {
        QFETCH(QStringList, senza);
        QFETCH(bool, conRiserva);
        QFETCH(QString, guasta);
        QFETCH(QString, atteso);
        CartellaProva c(senza, conRiserva);
        // "name" garbage, "name:" empty, "name=" a good picture under that name.
        if (guasta.endsWith(QLatin1Char('='))) {
            // chopped(1) drops the "=" marker to get the real file name.
            scriviJpeg(c.file(guasta.chopped(1)), QSize(30, 20), Qt::blue);
        } else if (!guasta.isEmpty()) {
            const bool vuoto = guasta.endsWith(QLatin1Char(':'));
            QFile f(c.file(vuoto ? guasta.chopped(1) : guasta));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (!vuoto)
                f.write("questo non e' un JPEG");
        }
        // The extra files were written after CartellaProva's own call, so the lists are dropped
        // again before opening.
        Percorsi::dimenticaElenchi();
        Registratori r;
        Tesmi2 *w = apri(c);
        // The window first opens normally on A; only the D8 click meets the damaged file.
        QCOMPARE(mostrata(w), QStringLiteral("A.jpg"));
        cliccaNodo(albero(w), QStringLiteral("D8"));
        QCOMPARE(w->ChiaveCorrente, QStringLiteral("D8"));
        QCOMPARE(selezionata(w), QStringLiteral("D8"));
        // D1 is index 26, so D8 is 33.
        QCOMPARE(stato(w), QStringLiteral("D8 - 33"));
        QCOMPARE(mostrata(w), atteso);
        QVERIFY(box(w, "NoteBmp")->isVisible());
        // Registratori catches any message the window tries to show; none is allowed here.
        QVERIFY(r.messaggi.isEmpty());
        // The window goes on: the next page shows as usual.
        avanti(w);
        QCOMPARE(w->ChiaveCorrente, QStringLiteral("D9"));
        QCOMPARE(mostrata(w), QStringLiteral("D9.jpg"));
    }

    // "Menu" only hides the window: opened again from the menu it is the same window, not loaded
    // anew, with the same page, tree and status line, and the arrows go on from where they were.
    void menuERitorno()
    {
        CartellaProva c;
        Tesmi2 *w = apri(c);
        // From C7, forward goes to D, closing C. A stays open from start-up, giving "AD".
        cliccaNodo(albero(w), QStringLiteral("C7"));
        avanti(w);
        QCOMPARE(w->ChiaveCorrente, QStringLiteral("D"));
        QCOMPARE(espansi(w), QStringLiteral("AD"));

        // The Menu button only hides the window; the same instance stays registered under
        // "Tesmi2".
        QTest::mouseClick(w->findChild<PulsanteGrafico *>(QStringLiteral("ComMenu")), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        FinestraBase *menu = Finestre::istanza(QStringLiteral("Menu"));
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(Finestre::istanza(QStringLiteral("Tesmi2")), w);

        ImageBox *voce = nullptr;
        // Among the menu's Image2 boxes, the one with index 0 is the entry that reopens this
        // window.
        for (auto *b : menu->findChildren<ImageBox *>(QStringLiteral("Image2")))
            if (b->indice() == 0)
                voce = b;
        QVERIFY(voce);
        QTest::mouseClick(voce, Qt::LeftButton);
        QCOMPARE(Finestre::istanza(QStringLiteral("Tesmi2")), w);
        QVERIFY(w->isVisible());
        QVERIFY(!menu->isVisible());
        QCOMPARE(albero(w)->numeroNodi(), 62);
        QCOMPARE(albero(w)->topLevelItemCount(), 8);
        QCOMPARE(w->ChiaveCorrente, QStringLiteral("D"));
        QCOMPARE(selezionata(w), QStringLiteral("D"));
        // "25" is C7's index, the page left by the arrow before the menu visit, so the status line
        // survived the hide.
        QCOMPARE(stato(w), QStringLiteral("25"));
        QCOMPARE(mostrata(w), QStringLiteral("D.jpg"));
        QCOMPARE(espansi(w), QStringLiteral("AD"));

        avanti(w);
        QCOMPARE(w->ChiaveCorrente, QStringLiteral("D1"));
        // "4" is the index of chapter D, the page just left.
        QCOMPARE(stato(w), QStringLiteral("4"));
    }

    void exit()
    {
        CartellaProva c;
        Registratori r;
        Tesmi2 *w = apri(c);
        QTest::mouseClick(w->findChild<PulsanteGrafico *>(QStringLiteral("ComExit")), Qt::LeftButton);
        // One program end is recorded, with no message on the way.
        QCOMPARE(r.fini, 1);
        QVERIFY(r.messaggi.isEmpty());
    }

    // By keyboard, from the first page: where the focus is ("" none), the keys, then the page
    // shown, the status line and the expanded chapters. Page Up and Page Down turn pages from
    // anywhere; Left and Right too, except in the tree, which keeps them for its chapters.
    void tastiera_data()
    {
        QTest::addColumn<QString>("fuoco");
        QTest::addColumn<QStringList>("sequenza");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("aperti");
        // Columns: the focus, the keys pressed in turn, the page shown, the status line, and the
        // open chapters. In the tree, PageDown then PageUp ends on A with status "9", the index of
        // A1 just left.
        QTest::newRow("Pagina giù nell'albero") << "TreeView1" << QStringList{"PageDown"} << "A1" << "1" << "A";
        QTest::newRow("Pagina giù e su nell'albero") << "TreeView1" << QStringList{"PageDown", "PageUp"} << "A" << "9" << "A";
        QTest::newRow("Pagina su sulla prima") << "TreeView1" << QStringList{"PageUp"} << "A" << "1" << "A";
        QTest::newRow("Pagina giù senza fuoco") << "" << QStringList{"PageDown"} << "A1" << "1" << "A";
        QTest::newRow("Destra sul pulsante Menu") << "ComMenu" << QStringList{"Right", "Right"} << "A2" << "9" << "A";
        QTest::newRow("Sinistra sulla freccia") << "FrecciaAvanti" << QStringList{"Right", "Left"} << "A" << "9" << "A";
        // Right and Left act on the tree's chapter: the last Left closes A, and the page and
        // status stay at start-up's "A".
        QTest::newRow("Destra e Sinistra restano all'albero") << "TreeView1" << QStringList{"Right", "Left", "Left"} << "A" << "A" << "";
        // Down twice moves from A to A2 in the tree, and Return opens it as a click would, hence
        // "A2 - 10".
        QTest::newRow("Invio su un nodo") << "TreeView1" << QStringList{"Down", "Down", "Return"} << "A2" << "A2 - 10" << "A";
        QTest::newRow("Invio sulla freccia avanti") << "FrecciaAvanti" << QStringList{"Return"} << "A1" << "1" << "A";
        QTest::newRow("Spazio sulla freccia indietro") << "FrecciaIndietro" << QStringList{"PageDown", "Space"} << "A" << "9" << "A";
        // Seven PageDowns pass A1..A6 and reach B, leaving status 14, which is A6's index.
        QTest::newRow("da A6 a B") << "" << QStringList(7, QStringLiteral("PageDown")) << "B" << "14" << "B";
    }
    void tastiera()
    {
        QFETCH(QString, fuoco);
        QFETCH(QStringList, sequenza);
        QFETCH(QString, pagina);
        QFETCH(QString, riga);
        QFETCH(QString, aperti);
        CartellaProva c;
        Tesmi2 *w = apri(c);
        // Waits until the window is active so that focus and key events land on it.
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (fuoco.isEmpty()) {
            if (QWidget *f = w->focusWidget())
                f->clearFocus();
        } else {
            w->findChild<QWidget *>(fuoco)->setFocus(Qt::TabFocusReason);
        }
        const QHash<QString, Qt::Key> tasti{{"PageDown", Qt::Key_PageDown}, {"PageUp", Qt::Key_PageUp},
                                            {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
                                            {"Down", Qt::Key_Down}, {"Return", Qt::Key_Return}, {"Space", Qt::Key_Space}};
        // Keys go to whatever has focus after the previous key, or to the window when nothing
        // does.
        for (const QString &t : sequenza)
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : static_cast<QWidget *>(w), tasti.value(t));
        QCOMPARE(mostrata(w), pagina + QStringLiteral(".jpg"));
        QCOMPARE(stato(w), riga);
        QCOMPARE(espansi(w), aperti);
    }

    // The arrows are pictures that act as buttons: the keyboard reaches them and they say what
    // they are.
    void frecceAccessibili()
    {
        CartellaProva c;
        Tesmi2 *w = apri(c);
        QCOMPARE(box(w, "FrecciaAvanti")->accessibleName(), QStringLiteral("Pagina successiva"));
        QCOMPARE(box(w, "FrecciaIndietro")->accessibleName(), QStringLiteral("Pagina precedente"));
        // Checks only the TabFocus bit, so any policy that includes tab focus passes.
        QVERIFY(box(w, "FrecciaAvanti")->focusPolicy() & Qt::TabFocus);
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestTesmi2)
#include "tst_tesmi2.moc"
