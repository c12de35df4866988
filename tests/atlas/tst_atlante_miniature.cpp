// The thumbnails: the name line under the mouse, opening the species of a thumbnail, and the road
// through the atlas from its opening back to the menu.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"

#include "controls/albero.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/pulsante.h"
#include "controls/schede_tab.h"
#include "common/tesmi_mod.h"
#include "controls/twips.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

namespace {

// Compares only the file name of the image path, so the checks don't depend on the folder the
// fixture keeps its photographs in.
QString fileMostrato(const ImageBox *b)
{
    return QFileInfo(b->fileImmagine()).fileName();
}

// Copies the entries from 0 to ListCount() - 1 in order, and gives an empty list when the box
// holds nothing.
QStringList voci(const CasellaElenco *l)
{
    QStringList v;
    for (int i = 0; i < l->ListCount(); ++i)
        v << l->List(i);
    return v;
}

// Left-clicks with no modifiers at the widget's centre, so the event lands inside the thumbnail or
// button whatever its size.
void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

// Shows the page holding grid row `riga` and returns the row's slot on it.
int paginaDellaRiga(Tesmi1 *w, int riga)
{
    // Paged to with the arrows' handlers, as the user would: only the window moves its page.
    const int inizio = (riga - 1) / 18 * 18;
    // When the window is already on the target page, neither loop below runs, so the page is
    // filled again directly.
    if (w->InizioPagina == inizio)
        w->RiempiPaginaFoto();
    while (w->InizioPagina < inizio)
        w->Avanti_Click();
    while (w->InizioPagina > inizio)
        w->Indietro_Click();
    // Rows start at 1 and pages start at multiples of 18. Row 25 gives inizio (24 / 18) * 18 = 18
    // and slot 25 - 18 = 7, while row 18 gives inizio 0 and slot 18.
    return riga - w->InizioPagina;
}

// Scans column 2 from row 1 to the last row and returns the first match. It returns 0 when no row
// holds the key, which is why callers such as dueMiniatureDellaStessaSpecie check that the result
// is positive.
int rigaDellaChiave(Griglia *g, const QString &chiave)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == chiave)
            return r;
    return 0;
}

} // namespace

// QtTest runs initTestCase once to build the archive, then wraps each test slot in init, which
// opens a fresh atlas window, and cleanup, which checks for messages and closes every window.
class TestAtlanteMiniature : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nomeSottoIlMouse();
    void clicApreLaRigaPuntata();
    void clicSenzaPassaggioDelMouse();
    void dueMiniatureDellaStessaSpecie();
    void fotoSenzaFile();
    void specieNonInArchivio();
    void percorsoNellAtlante();

private:
    // Gathers the messages shown while a test runs. cleanup requires the list to be empty, so any
    // message fails the test that raised it.
    Registratori m_registratori;
    std::unique_ptr<BaseProva> m_base;
    // Holds the atlas window opened by init. It is cleared before chiudiTutto, and
    // percorsoNellAtlante clears it itself once the window has been deleted.
    Tesmi1 *w = nullptr;
};

void TestAtlanteMiniature::initTestCase()
{
    m_base = std::make_unique<BaseProva>();
    // The standard atlas archive comes first. The extra Tesmi_Foto row below is added to it, and
    // nothing reaches the store until scrivi runs.
    riempiArchivioAtlante(*m_base);
    // A photograph of a species that the complete species table lacks.
    m_base->riga(QStringLiteral("Tesmi_Foto"),
                 {{QStringLiteral("Divisione"), QStringLiteral("Alfa")}, {QStringLiteral("Classe"), QStringLiteral("Beta")},
                  {QStringLiteral("ListaGeneri"), QStringLiteral("Zeta ignota")}, {QStringLiteral("ListaSpecie"), QStringLiteral("Zeta ignota")},
                  {QStringLiteral("Ord"), 0}, {QStringLiteral("NomeFoto"), QStringLiteral("Delta_s02.jpg")},
                  {QStringLiteral("Famiglia"), QStringLiteral("Gamma")}, {QStringLiteral("Genere"), QStringLiteral("Zeta")}});
    // A failed write here stops the whole test case, since every slot reads this archive.
    QVERIFY(m_base->scrivi());
}

void TestAtlanteMiniature::init()
{
    w = apriAtlante();
    QVERIFY(w);
}

void TestAtlanteMiniature::cleanup()
{
    // The check runs before the windows are closed, so a message left by the test itself fails it.
    QCOMPARE(m_registratori.messaggi, QStringList());
    w = nullptr;
    chiudiTutto();
}

void TestAtlanteMiniature::nomeSottoIlMouse()
{
    presente<SchedeTab>(w, "SSTab1")->setTab(2);
    // One Avanti_Click moves the page start from 0 to 18.
    w->Avanti_Click();
    QCOMPARE(w->InizioPagina, 18);
    // Slot 7, the top of the second column, names row 25.
    muoviSopra(presente<ImageBox>(w, "Foto", 7));
    // The hovered row is the page start plus the slot: 18 + 7 = 25.
    QCOMPARE(w->RigaFotoPuntata, 25);
    const QString chiave = presente<Griglia>(w, "mshListaFoto")->TextMatrix(25, 2);
    QVERIFY(!chiave.isEmpty());
    // The name line reads as the row number, " = " and the grid key in column 2.
    QCOMPARE(presente<Etichetta>(w, "LabelNomeFoto")->Caption(), QStringLiteral("25 = ") + chiave);
}

void TestAtlanteMiniature::clicApreLaRigaPuntata()
{
    presente<SchedeTab>(w, "SSTab1")->setTab(2);
    w->Avanti_Click();
    // The hover comes first, as a user's would, so the pointed row is already 25 when the click
    // arrives.
    muoviSopra(presente<ImageBox>(w, "Foto", 7));
    clic(presente<ImageBox>(w, "Foto", 7));
    const QString chiave = presente<Griglia>(w, "mshListaFoto")->TextMatrix(25, 2);
    QCOMPARE(w->ChiaveSpecie, chiave);
    // The species criterion is the key wrapped in single quotes.
    QCOMPARE(w->CriterioSpecie, QLatin1Char('\'') + chiave + QLatin1Char('\''));
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), chiave + QStringLiteral(" L."));
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption(), QStringLiteral("Descrizione di ") + chiave);
    // The expected file name is the key's first word, an underscore, the rest of the key and
    // ".jpg". For example, "Delta s01" gives "Delta_s01.jpg".
    const QString foto = chiave.section(QLatin1Char(' '), 0, 0) + QLatin1Char('_') + chiave.section(QLatin1Char(' '), 1) + QStringLiteral(".jpg");
    // This species has exactly one photograph, so the selection list holds that single file.
    QCOMPARE(voci(presente<CasellaElenco>(w, "lstFotoSelezionate")), QStringList{foto});
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), foto);
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoTmp")), foto);
    QCOMPARE(w->CriterioFoto, QLatin1Char('\'') + foto + QLatin1Char('\''));
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral("Autore"));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoDx")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoSx")));
    // Fitted: the fixture's photographs are 4:3.
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), 8500.0);
    // The page stays.
    QCOMPARE(w->InizioPagina, 18);
}

void TestAtlanteMiniature::clicSenzaPassaggioDelMouse()
{
    // A click that no mouse move over its own thumbnail came before (keyboard, touch) opens the
    // clicked thumbnail's row, not the one pointed at earlier.
    presente<SchedeTab>(w, "SSTab1")->setTab(2);
    const QString puntata = presente<Griglia>(w, "mshListaFoto")->TextMatrix(1, 2);
    const QString cliccata = presente<Griglia>(w, "mshListaFoto")->TextMatrix(12, 2);
    QVERIFY(puntata != cliccata);
    muoviSopra(presente<ImageBox>(w, "Foto", 1));
    clic(presente<ImageBox>(w, "Foto", 12));
    QCOMPARE(w->ChiaveSpecie, cliccata);
    // The click moves the pointed row to the clicked slot. On the first page, where InizioPagina
    // is 0, slot 12 is row 12.
    QCOMPARE(w->RigaFotoPuntata, 12);
}

void TestAtlanteMiniature::dueMiniatureDellaStessaSpecie()
{
    // At start the grid holds every photograph, main or not: Delta s01 has two.
    presente<SchedeTab>(w, "SSTab1")->setTab(2);
    const int r = rigaDellaChiave(presente<Griglia>(w, "mshListaFoto"), QStringLiteral("Delta s01"));
    QVERIFY(r > 0);
    // The species' second photograph sits on the very next grid row.
    QCOMPARE(presente<Griglia>(w, "mshListaFoto")->TextMatrix(r + 1, 2), QStringLiteral("Delta s01"));
    QStringList elenchi, mostrate;
    // The two rows can fall on different pages. paginaDellaRiga turns to each one in turn and
    // gives back that row's slot.
    for (int riga : {r, r + 1}) {
        const int k = paginaDellaRiga(w, riga);
        muoviSopra(presente<ImageBox>(w, "Foto", k));
        clic(presente<ImageBox>(w, "Foto", k));
        elenchi << voci(presente<CasellaElenco>(w, "lstFotoSelezionate")).join(QLatin1Char(','));
        mostrate << fileMostrato(presente<ImageBox>(w, "FotoCorrente"));
    }
    // Whichever of the two thumbnails is clicked, the species opens the same way: the same list of
    // two files, showing its first entry.
    QCOMPARE(elenchi[0], elenchi[1]);
    QCOMPARE(presente<CasellaElenco>(w, "lstFotoSelezionate")->ListCount(), 2);
    QCOMPARE(mostrate[0], mostrate[1]);
    QCOMPARE(mostrate[0], presente<CasellaElenco>(w, "lstFotoSelezionate")->List(0));
}

void TestAtlanteMiniature::fotoSenzaFile()
{
    const int k =
        paginaDellaRiga(w, rigaDellaChiave(presente<Griglia>(w, "mshListaFoto"), QStringLiteral("Omicron alba")));
    // The handlers are called directly, hover before click, with the slot that paginaDellaRiga
    // returned.
    w->Foto_MouseMove(k);
    w->Foto_Click(k);
    // The species is in the archive: card, author and arrow as usual; only the picture is missing.
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Omicron alba L."));
    // With no file for the photograph, the placeholder image is shown instead.
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), QStringLiteral("_immagine_non_disponibile.jpg"));
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral("Autore"));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoDx")));
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), 8500.0);
}

void TestAtlanteMiniature::specieNonInArchivio()
{
    // Opening slot 1 first leaves a species and a non-empty photograph list to compare against
    // after the unknown species is clicked.
    w->Foto_MouseMove(1);
    w->Foto_Click(1);
    const QString prima = w->ChiaveSpecie;
    const QStringList fotoPrima = voci(presente<CasellaElenco>(w, "lstFotoSelezionate"));
    QVERIFY(!fotoPrima.isEmpty());

    const int k =
        paginaDellaRiga(w, rigaDellaChiave(presente<Griglia>(w, "mshListaFoto"), QStringLiteral("Zeta ignota")));
    // The counter caption and the page start are saved before the click, so the test can check
    // that neither changes.
    const QString riga = presente<Etichetta>(w, "LabelTotFoto")->Caption();
    const int inizio = w->InizioPagina;
    w->Foto_MouseMove(k);
    w->Foto_Click(k);
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Zeta ignota"));
    QVERIFY(presente<Etichetta>(w, "LabelDescrizione")
                ->Caption()
                .contains(QStringLiteral("non \u00E8 presente nell'archivio")));
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), QStringLiteral("_immagine_non_disponibile.jpg"));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoDx")));
    // For an unknown species the author caption becomes a single space.
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral(" "));
    // Nothing else changes: the photographs gathered before, the page.
    QCOMPARE(voci(presente<CasellaElenco>(w, "lstFotoSelezionate")), fotoPrima);
    QCOMPARE(w->InizioPagina, inizio);
    QCOMPARE(presente<Etichetta>(w, "LabelTotFoto")->Caption(), riga);
    // The species key does change, even though the list and the page stay as they were.
    QVERIFY(prima != w->ChiaveSpecie);
}

// Open the atlas, click a genus, click a thumbnail, step through the photographs, enlarge,
// shrink, back to the menu.
void TestAtlanteMiniature::percorsoNellAtlante()
{
    // Node 4 of the tree is expected to be the genus Delta.
    QTreeWidgetItem *delta = presente<Albero>(w, "Sistematica")->nodo(4);
    QVERIFY(delta);
    QCOMPARE(delta->text(0), QStringLiteral("Delta"));
    // Scrolling first puts the centre of visualItemRect inside the viewport, so the synthesized
    // click hits the item.
    presente<Albero>(w, "Sistematica")->scrollToItem(delta);
    QTest::mouseClick(presente<Albero>(w, "Sistematica")->viewport(), Qt::LeftButton, Qt::NoModifier,
                      presente<Albero>(w, "Sistematica")->visualItemRect(delta).center());
    // Choosing the genus refills the grid, and the counter caption shows the first page of 18 out
    // of 40.
    QCOMPARE(presente<Etichetta>(w, "LabelTotFoto")->Caption(), QStringLiteral("Foto 1,18 di 40"));
    QCOMPARE(TesmiMod::numero_foto, 41);

    presente<SchedeTab>(w, "SSTab1")->setTab(2);
    QCOMPARE(presente<Griglia>(w, "mshListaFoto")->TextMatrix(1, 2), QStringLiteral("Delta s01"));
    muoviSopra(presente<ImageBox>(w, "Foto", 1));
    QCOMPARE(presente<Etichetta>(w, "LabelNomeFoto")->Caption(), QStringLiteral("1 = Delta s01"));
    clic(presente<ImageBox>(w, "Foto", 1));
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Delta s01 L."));
    // Delta s01 has two photographs, and the first one is shown on opening.
    QCOMPARE(presente<CasellaElenco>(w, "lstFotoSelezionate")->ListCount(), 2);
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")),
             presente<CasellaElenco>(w, "lstFotoSelezionate")->List(0));

    // The right arrow steps to entry 1 and reveals the left arrow.
    clic(presente<ImageBox>(w, "FotoDx"));
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")),
             presente<CasellaElenco>(w, "lstFotoSelezionate")->List(1));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoSx")));
    clic(presente<ImageBox>(w, "FotoDx"));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoDx")));
    // Going back to entry 0 restores the opening state: right arrow shown, left arrow hidden.
    clic(presente<ImageBox>(w, "FotoSx"));
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")),
             presente<CasellaElenco>(w, "lstFotoSelezionate")->List(0));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoDx")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoSx")));

    // Clicking the current photo enlarges it into FotoMax, 13780 twips wide, and hides the tab
    // control.
    clic(presente<ImageBox>(w, "FotoCorrente"));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoMax")));
    QVERIFY(!visibile(presente<SchedeTab>(w, "SSTab1")));
    QCOMPARE(presente<Etichetta>(w, "LabelNomeMax")->Caption(), QStringLiteral("Delta s01 L."));
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoMax")), 13780.0);
    // Clicking the enlarged photo brings back the normal view, with ComMenu at 9600 twips from the
    // top.
    clic(presente<ImageBox>(w, "FotoMax"));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoCorrente")));
    QVERIFY(visibile(presente<SchedeTab>(w, "SSTab1")));
    QCOMPARE(Twips::top(presente<PulsanteGrafico>(w, "ComMenu")), 9600.0);

    clic(presente<PulsanteGrafico>(w, "ComMenu"));
    // Pending deferred deletions are delivered here, so a window scheduled with deleteLater is
    // really gone before the registry is queried.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Finestre::istanza(QStringLiteral("Tesmi1")));
    FinestraBase *menu = Finestre::istanza(QStringLiteral("Menu"));
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    // The window no longer exists, so w is cleared and cleanup touches only the windows still
    // open.
    w = nullptr;
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestAtlanteMiniature)
#include "tst_atlante_miniature.moc"
