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

QString fileMostrato(const ImageBox *b)
{
    return QFileInfo(b->fileImmagine()).fileName();
}

QStringList voci(const CasellaElenco *l)
{
    QStringList v;
    for (int i = 0; i < l->ListCount(); ++i)
        v << l->List(i);
    return v;
}

void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

// Shows the page holding grid row `riga` and returns the row's slot on it.
int paginaDellaRiga(Tesmi1 *w, int riga)
{
    // Paged to with the arrows' handlers, as the user would: only the window moves its page.
    const int inizio = (riga - 1) / 18 * 18;
    if (w->InizioPagina == inizio)
        w->RiempiPaginaFoto();
    while (w->InizioPagina < inizio)
        w->Avanti_Click();
    while (w->InizioPagina > inizio)
        w->Indietro_Click();
    return riga - w->InizioPagina;
}

int rigaDellaChiave(Griglia *g, const QString &chiave)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == chiave)
            return r;
    return 0;
}

} // namespace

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
    Registratori m_registratori;
    std::unique_ptr<BaseProva> m_base;
    Tesmi1 *w = nullptr;
};

void TestAtlanteMiniature::initTestCase()
{
    m_base = std::make_unique<BaseProva>();
    riempiArchivioAtlante(*m_base);
    // A photograph of a species that the complete species table lacks.
    m_base->riga(QStringLiteral("Tesmi_Foto"),
                 {{QStringLiteral("Divisione"), QStringLiteral("Alfa")}, {QStringLiteral("Classe"), QStringLiteral("Beta")},
                  {QStringLiteral("ListaGeneri"), QStringLiteral("Zeta ignota")}, {QStringLiteral("ListaSpecie"), QStringLiteral("Zeta ignota")},
                  {QStringLiteral("Ord"), 0}, {QStringLiteral("NomeFoto"), QStringLiteral("Delta_s02.jpg")},
                  {QStringLiteral("Famiglia"), QStringLiteral("Gamma")}, {QStringLiteral("Genere"), QStringLiteral("Zeta")}});
    QVERIFY(m_base->scrivi());
}

void TestAtlanteMiniature::init()
{
    w = apriAtlante();
    QVERIFY(w);
}

void TestAtlanteMiniature::cleanup()
{
    QCOMPARE(m_registratori.messaggi, QStringList());
    w = nullptr;
    chiudiTutto();
}

void TestAtlanteMiniature::nomeSottoIlMouse()
{
    w->SSTab1->setTab(2);
    w->Avanti_Click();
    QCOMPARE(w->InizioPagina, 18);
    // Slot 7, the top of the second column, names row 25.
    muoviSopra(w->Foto[7]);
    QCOMPARE(w->RigaFotoPuntata, 25);
    const QString chiave = w->mshListaFoto->TextMatrix(25, 2);
    QVERIFY(!chiave.isEmpty());
    QCOMPARE(w->LabelNomeFoto->Caption(), QStringLiteral("25 = ") + chiave);
}

void TestAtlanteMiniature::clicApreLaRigaPuntata()
{
    w->SSTab1->setTab(2);
    w->Avanti_Click();
    muoviSopra(w->Foto[7]);
    clic(w->Foto[7]);
    const QString chiave = w->mshListaFoto->TextMatrix(25, 2);
    QCOMPARE(w->ChiaveSpecie, chiave);
    QCOMPARE(w->CriterioSpecie, QLatin1Char('\'') + chiave + QLatin1Char('\''));
    QCOMPARE(w->LabelNome->Caption(), chiave + QStringLiteral(" L."));
    QCOMPARE(w->LabelDescrizione->Caption(), QStringLiteral("Descrizione di ") + chiave);
    const QString foto = chiave.section(QLatin1Char(' '), 0, 0) + QLatin1Char('_') + chiave.section(QLatin1Char(' '), 1) + QStringLiteral(".jpg");
    QCOMPARE(voci(w->lstFotoSelezionate), QStringList{foto});
    QCOMPARE(fileMostrato(w->FotoCorrente), foto);
    QCOMPARE(fileMostrato(w->FotoTmp), foto);
    QCOMPARE(w->CriterioFoto, QLatin1Char('\'') + foto + QLatin1Char('\''));
    QCOMPARE(w->LabelAutoreFoto->Caption(), QStringLiteral("Autore"));
    QVERIFY(visibile(w->FotoDx));
    QVERIFY(!visibile(w->FotoSx));
    // Fitted: the fixture's photographs are 4:3.
    QCOMPARE(Twips::width(w->FotoCorrente), 8500.0);
    // The page stays.
    QCOMPARE(w->InizioPagina, 18);
}

void TestAtlanteMiniature::clicSenzaPassaggioDelMouse()
{
    // A click that no mouse move over its own thumbnail came before (keyboard, touch) opens the
    // clicked thumbnail's row, not the one pointed at earlier.
    w->SSTab1->setTab(2);
    const QString puntata = w->mshListaFoto->TextMatrix(1, 2);
    const QString cliccata = w->mshListaFoto->TextMatrix(12, 2);
    QVERIFY(puntata != cliccata);
    muoviSopra(w->Foto[1]);
    clic(w->Foto[12]);
    QCOMPARE(w->ChiaveSpecie, cliccata);
    QCOMPARE(w->RigaFotoPuntata, 12);
}

void TestAtlanteMiniature::dueMiniatureDellaStessaSpecie()
{
    // At start the grid holds every photograph, main or not: Delta s01 has two.
    w->SSTab1->setTab(2);
    const int r = rigaDellaChiave(w->mshListaFoto, QStringLiteral("Delta s01"));
    QVERIFY(r > 0);
    QCOMPARE(w->mshListaFoto->TextMatrix(r + 1, 2), QStringLiteral("Delta s01"));
    QStringList elenchi, mostrate;
    for (int riga : {r, r + 1}) {
        const int k = paginaDellaRiga(w, riga);
        muoviSopra(w->Foto[size_t(k)]);
        clic(w->Foto[size_t(k)]);
        elenchi << voci(w->lstFotoSelezionate).join(QLatin1Char(','));
        mostrate << fileMostrato(w->FotoCorrente);
    }
    QCOMPARE(elenchi[0], elenchi[1]);
    QCOMPARE(w->lstFotoSelezionate->ListCount(), 2);
    QCOMPARE(mostrate[0], mostrate[1]);
    QCOMPARE(mostrate[0], w->lstFotoSelezionate->List(0));
}

void TestAtlanteMiniature::fotoSenzaFile()
{
    const int k = paginaDellaRiga(w, rigaDellaChiave(w->mshListaFoto, QStringLiteral("Omicron alba")));
    w->Foto_MouseMove(k);
    w->Foto_Click(k);
    // The species is in the archive: card, author and arrow as usual; only the picture is missing.
    QCOMPARE(w->LabelNome->Caption(), QStringLiteral("Omicron alba L."));
    QCOMPARE(fileMostrato(w->FotoCorrente), QStringLiteral("_immagine_non_disponibile.jpg"));
    QCOMPARE(w->LabelAutoreFoto->Caption(), QStringLiteral("Autore"));
    QVERIFY(visibile(w->FotoDx));
    QCOMPARE(Twips::width(w->FotoCorrente), 8500.0);
}

void TestAtlanteMiniature::specieNonInArchivio()
{
    w->Foto_MouseMove(1);
    w->Foto_Click(1);
    const QString prima = w->ChiaveSpecie;
    const QStringList fotoPrima = voci(w->lstFotoSelezionate);
    QVERIFY(!fotoPrima.isEmpty());

    const int k = paginaDellaRiga(w, rigaDellaChiave(w->mshListaFoto, QStringLiteral("Zeta ignota")));
    const QString riga = w->LabelTotFoto->Caption();
    const int inizio = w->InizioPagina;
    w->Foto_MouseMove(k);
    w->Foto_Click(k);
    QCOMPARE(w->LabelNome->Caption(), QStringLiteral("Zeta ignota"));
    QVERIFY(w->LabelDescrizione->Caption().contains(QStringLiteral("non \u00E8 presente nell'archivio")));
    QCOMPARE(fileMostrato(w->FotoCorrente), QStringLiteral("_immagine_non_disponibile.jpg"));
    QVERIFY(!visibile(w->FotoDx));
    QCOMPARE(w->LabelAutoreFoto->Caption(), QStringLiteral(" "));
    // Nothing else changes: the photographs gathered before, the page.
    QCOMPARE(voci(w->lstFotoSelezionate), fotoPrima);
    QCOMPARE(w->InizioPagina, inizio);
    QCOMPARE(w->LabelTotFoto->Caption(), riga);
    QVERIFY(prima != w->ChiaveSpecie);
}

// Open the atlas, click a genus, click a thumbnail, step through the photographs, enlarge,
// shrink, back to the menu.
void TestAtlanteMiniature::percorsoNellAtlante()
{
    QTreeWidgetItem *delta = w->Sistematica->nodo(4);
    QVERIFY(delta);
    QCOMPARE(delta->text(0), QStringLiteral("Delta"));
    w->Sistematica->scrollToItem(delta);
    QTest::mouseClick(w->Sistematica->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w->Sistematica->visualItemRect(delta).center());
    QCOMPARE(w->LabelTotFoto->Caption(), QStringLiteral("Foto 1,18 di 40"));
    QCOMPARE(TesmiMod::numero_foto, 41);

    w->SSTab1->setTab(2);
    QCOMPARE(w->mshListaFoto->TextMatrix(1, 2), QStringLiteral("Delta s01"));
    muoviSopra(w->Foto[1]);
    QCOMPARE(w->LabelNomeFoto->Caption(), QStringLiteral("1 = Delta s01"));
    clic(w->Foto[1]);
    QCOMPARE(w->LabelNome->Caption(), QStringLiteral("Delta s01 L."));
    QCOMPARE(w->lstFotoSelezionate->ListCount(), 2);
    QCOMPARE(fileMostrato(w->FotoCorrente), w->lstFotoSelezionate->List(0));

    clic(w->FotoDx);
    QCOMPARE(fileMostrato(w->FotoCorrente), w->lstFotoSelezionate->List(1));
    QVERIFY(visibile(w->FotoSx));
    clic(w->FotoDx);
    QVERIFY(!visibile(w->FotoDx));
    clic(w->FotoSx);
    QCOMPARE(fileMostrato(w->FotoCorrente), w->lstFotoSelezionate->List(0));
    QVERIFY(visibile(w->FotoDx));
    QVERIFY(!visibile(w->FotoSx));

    clic(w->FotoCorrente);
    QVERIFY(visibile(w->FotoMax));
    QVERIFY(!visibile(w->SSTab1));
    QCOMPARE(w->LabelNomeMax->Caption(), QStringLiteral("Delta s01 L."));
    QCOMPARE(Twips::width(w->FotoMax), 13780.0);
    clic(w->FotoMax);
    QVERIFY(visibile(w->FotoCorrente));
    QVERIFY(visibile(w->SSTab1));
    QCOMPARE(Twips::top(w->ComMenu), 9600.0);

    clic(w->ComMenu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Finestre::istanza(QStringLiteral("Tesmi1")));
    FinestraBase *menu = Finestre::istanza(QStringLiteral("Menu"));
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    w = nullptr;
}

QTEST_MAIN(TestAtlanteMiniature)
#include "tst_atlante_miniature.moc"
