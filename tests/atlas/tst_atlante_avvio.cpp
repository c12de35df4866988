// The atlas window: its layout, its start-up, the archive faults met at start-up, the Menu and
// Exit buttons, the information panel and the press on the tab control.

#include "archive/rimedi.h"
#include "supporto/base_prova.h"
#include "supporto/controlli.h"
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
#include "archive/percorsi.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest>

namespace {

} // namespace

// Each test slot writes its own archive with BaseProva, saves it with scrivi, and opens the atlas
// through apriAtlante. The Registratori in m_r collects the messages and the program ends that the
// atlas asks for, so a test checks them as counts and strings.
class TestAtlanteAvvio : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs with the message box and the program end recorded, never shown.
    void init() { m_r = std::make_unique<Registratori>(); }
    // Windows are closed while the recorders still exist, so anything raised while they close is
    // still recorded. Only after that are the screen substitute and the recorders dropped.
    void cleanup()
    {
        chiudiTutto();
        // An empty function removes the screen size that centratura installs, so later tests
        // measure against the real screen again.
        FinestraBase::sostituisciSchermo({});
        m_r.reset();
    }

    void disposizione_data();
    void disposizione();
    void testiDiProgetto();
    void avvio();
    void centratura();
    void archivioDifettoso_data();
    void archivioDifettoso();
    void colonneDelleGriglie_data();
    void colonneDelleGriglie();
    void archivioVuoto();
    void senzaTavolaDiRiserva();
    void menuERiapertura();
    void esci();
    void pannelloInformazioni();
    void pressioneSulleSchede();

private:
    // The recorders are made anew in init, so each test starts with no messages and with fini at
    // 0.
    std::unique_ptr<Registratori> m_r;
};

// Where each control lies, in twips: relative to the window, to the tab control (scheda 0 to 3,
// the page it lies on) or to the frame of the list options (scheda 9).
void TestAtlanteAvvio::disposizione_data()
{
    // nome and indice find the control, scheda picks the reference for the on-screen check, and
    // twips is the expected layout rectangle.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("indice");
    QTest::addColumn<int>("scheda");
    QTest::addColumn<QRectF>("twips");
    auto r = [](const char *nome, int indice, int scheda, double l, double t, double w, double h) {
        // A control with no index (-1) names its row by name alone. An indexed one is named like
        // "Smile(3)", so rows for the same control name stay apart.
        QTest::newRow(indice < 0 ? nome : qPrintable(QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(indice)))
            << QString::fromLatin1(nome) << indice << scheda << QRectF(l, t, w, h);
    };
    // Rows with scheda -1 are measured against the window itself.
    r("FotoCorrente", -1, -1, 120, 120, 8655, 6375);
    r("FotoMax", -1, -1, 120, 120, 1815, 1335);
    r("FotoTmp", -1, -1, 0, 0, 2295, 1575);
    r("FotoSx", -1, -1, 7440, 5880, 480, 480);
    r("FotoDx", -1, -1, 8040, 5880, 480, 480);
    r("Mano", -1, -1, 0, 1320, 480, 480);
    r("Smile", 0, -1, 130, 130, 480, 480);
    r("Smile", 1, -1, 0, 2280, 480, 480);
    r("Smile", 2, -1, 0, 2040, 480, 480);
    r("Smile", 3, -1, 0, 1800, 480, 480);
    r("Smile", 4, -1, 0, 1560, 480, 480);
    r("LabelNome", -1, -1, 120, 6600, 8655, 495);
    r("LabelSignificato", -1, -1, 120, 6960, 8655, 255);
    r("LabelAutoreFoto", -1, -1, 240, 6000, 5055, 375);
    r("LabelSinonimi", -1, -1, 240, 7320, 735, 255);
    r("ListaSinonimi", -1, -1, 960, 7320, 5055, 315);
    r("LabelDescrizione", -1, -1, 240, 7320, 8415, 3375);
    r("LabelDescrizioneFoto", -1, -1, 240, 7680, 8415, 3015);
    r("VScroll1", -1, -1, 8760, 7320, 150, 3375);
    r("LabelNomeMax", -1, -1, 840, 120, 9135, 495);
    r("LabelAutoreFotoMax", -1, -1, 240, 9720, 5295, 375);
    r("LabelTitolo", -1, -1, 120, 6720, 8655, 255);
    r("LabelInfo", -1, -1, 9000, 9960, 4575, 735);
    r("ComMenu", -1, -1, 13680, 9840, 615, 855);
    r("ComExit", -1, -1, 14520, 9840, 615, 855);
    r("SSTab1", -1, -1, 9120, 120, 6045, 9615);
    r("ListaIni", -1, -1, 0, 6600, 855, 255);
    r("mshSASpecie", -1, -1, 120, 8640, 8535, 1095);
    // LabelAlbero and LabelSchema share one rectangle on page 0. The test checks only the
    // geometry, not which of them is shown.
    r("LabelAlbero", -1, 0, 120, 480, 5775, 255);
    r("LabelSchema", -1, 0, 120, 480, 5775, 255);
    r("Sistematica", -1, 0, 120, 840, 5775, 8295);
    r("Label12", -1, 0, 120, 9240, 615, 255);
    r("LabelNodo", -1, 0, 720, 9240, 975, 255);
    r("LabelNomeNodo", -1, 0, 2040, 9240, 2895, 255);
    r("Frame1", -1, 1, 3960, 480, 1935, 1335);
    // Scheda 9 is not a page. Option1 and Option2 are measured from Frame1, and disposizione
    // switches to page 1, where Frame1 lies, before measuring.
    r("Option1", -1, 9, 120, 360, 1755, 240);
    r("Option2", -1, 9, 120, 600, 1755, 240);
    r("LabelListaNomi", -1, 1, 240, 480, 3615, 255);
    r("Trova", -1, 1, 4440, 1920, 1455, 285);
    r("Label3", -1, 1, 3960, 1920, 480, 255);
    r("ListaSpecie_ord_Genere", -1, 1, 240, 720, 3615, 8445);
    r("ListaSpecie_ord_Specie", -1, 1, 240, 720, 3615, 8445);
    r("Image1", -1, 1, 4080, 2280, 480, 480);
    r("InfoListaSpecie", -1, 1, 3960, 2760, 1935, 6375);
    // The thumbnails: three columns of six, filled column by column.
    r("Foto", 1, 2, 360, 840, 1695, 1215);
    // Thumbnails in a column are 1320 twips apart: 840 + 5 × 1320 = 7440 for the sixth. Columns
    // are 1920 apart (360, 2280, 4200).
    r("Foto", 6, 2, 360, 7440, 1695, 1215);
    r("Foto", 7, 2, 2280, 840, 1695, 1215);
    r("Foto", 12, 2, 2280, 7440, 1695, 1215);
    r("Foto", 13, 2, 4200, 840, 1695, 1215);
    r("Foto", 18, 2, 4200, 7440, 1695, 1215);
    // Each LabelFoto sits 240 twips left of and 480 below its thumbnail. For example, Foto 18 at
    // (4200, 7440) gives LabelFoto 18 at (3960, 7920).
    r("LabelFoto", 1, 2, 120, 1320, 255, 255);
    r("LabelFoto", 7, 2, 2040, 1320, 255, 255);
    r("LabelFoto", 18, 2, 3960, 7920, 255, 255);
    r("LabelGenere", -1, 2, 360, 600, 1335, 255);
    r("LabelNomeFoto", -1, 2, 360, 8880, 3735, 255);
    r("LabelTotFoto", -1, 2, 4200, 8760, 1695, 255);
    r("Indietro", -1, 2, 4560, 8760, 480, 480);
    r("Avanti", -1, 2, 5160, 8760, 480, 480);
}

void TestAtlanteAvvio::disposizione()
{
    QFETCH(QString, nome);
    QFETCH(int, indice);
    QFETCH(int, scheda);
    QFETCH(QRectF, twips);

    // The archive must be written to disk before the atlas opens, because the load reads it from
    // there.
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    // controllo looks the control up by object name and, when indice is not -1, by its index as
    // well. A null result fails with the control's name.
    QWidget *w = controllo(f, nome, indice);
    QVERIFY2(w, qPrintable(nome));

    // The layout values are checked first as twips, through the Twips helpers, and then on screen
    // in pixels.
    QCOMPARE(Twips::left(w), twips.left());
    QCOMPARE(Twips::top(w), twips.top());
    QCOMPARE(Twips::width(w), twips.width());
    QCOMPARE(Twips::height(w), twips.height());

    // On screen too: a control of a tab page lies where the layout says relative to the tab
    // control, whatever the height of the tab strip.
    QWidget *riferimento = f;
    // Selecting the page makes its controls the shown ones, so their positions are taken on the
    // page being checked.
    if (scheda >= 0 && scheda <= 3) {
        presente<SchedeTab>(f, "SSTab1")->setTab(scheda);
        riferimento = presente<SchedeTab>(f, "SSTab1");
    } else if (scheda == 9) {
        presente<SchedeTab>(f, "SSTab1")->setTab(1);
        riferimento = presente<QGroupBox>(f, "Frame1");
    }
    // Processing events lets the page switch and the resulting layout happen before any position
    // is read.
    QApplication::processEvents();
    // Both the expected point and the expected size go through the same Twips::inPixel conversion,
    // so the test holds at any pixel density that conversion uses.
    const QPoint attesa(Twips::inPixel(twips.left()), Twips::inPixel(twips.top()));
    QCOMPARE(w->mapTo(riferimento, QPoint(0, 0)), attesa);
    QCOMPARE(w->size(), QSize(Twips::inPixel(twips.width()), Twips::inPixel(twips.height())));
}

// The design-time texts, exactly.
void TestAtlanteAvvio::testiDiProgetto()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);

    // The caption and the four page titles must match character for character, in page order.
    QCOMPARE(f->windowTitle(), QStringLiteral("Atlante fotografico dei Fiori"));
    QCOMPARE(presente<SchedeTab>(f, "SSTab1")->count(), 4);
    const QStringList schede{"Suddivisione", "Lista Specie", "Lista Foto", "Info"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(presente<SchedeTab>(f, "SSTab1")->tabText(i), schede[i]);

    // Pairs each label with its design text. An empty string means the label starts blank and is
    // filled only at run time.
    const std::pair<Etichetta *, const char *> etichette[] = {
        {presente<Etichetta>(f, "LabelAlbero"), "Suddivisione del Regno Plantae"},
        {presente<Etichetta>(f, "Label12"), "Nodo"},
        {presente<Etichetta>(f, "Label4"), "N. specie"},
        {presente<Etichetta>(f, "Label3"), "Trova"},
        {presente<Etichetta>(f, "Label5"), "Informazioni"},
        {presente<Etichetta>(f, "LabelGenere"), "Elenco Foto"},
        {presente<Etichetta>(f, "Label1"), "Label1"},
        {presente<Etichetta>(f, "InfoTitolo"), "Lista Foto Completa"},
        {presente<Etichetta>(f, "Label9"), "Lista Foto Principali"},
        {presente<Etichetta>(f, "Label10"), "Sinonimi"},
        {presente<Etichetta>(f, "Label11"), "Specie selezionata"},
        {presente<Etichetta>(f, "Label2"), "Selezione = "},
        {presente<Etichetta>(f, "Label8"), "Selezione1 = "},
        {presente<Etichetta>(f, "Label6"), "Label6"},
        {presente<Etichetta>(f, "Label7"), "Label6"},
        {presente<Etichetta>(f, "LabelSinonimi"), "Sinonimi"},
        {presente<Etichetta>(f, "LabelListaNomi"), "Regno Plantae"},
        {presente<Etichetta>(f, "LabelSchema"), ""},
        {presente<Etichetta>(f, "LabelTitolo"), ""},
        {presente<Etichetta>(f, "LabelInfo"), ""},
        {presente<Etichetta>(f, "LabelSignificato"), ""},
        {presente<Etichetta>(f, "LabelAutoreFoto"), ""}};
    for (const auto &[e, t] : etichette)
        QCOMPARE(e->Caption(), QString::fromUtf8(t));
    // The nineteen thumbnail labels, indices 0 to 18, each show their own index as their caption.
    for (int k = 0; k <= 18; ++k)
        QCOMPARE(presente<Etichetta>(f, "LabelFoto", k)->Caption(), QString::number(k));
    QCOMPARE(presente<QGroupBox>(f, "Frame1")->title(), QStringLiteral("Ordinamento Lista"));
    QCOMPARE(presente<QRadioButton>(f, "Option1")->text(), QStringLiteral("Ordina per Genere"));
    QCOMPARE(presente<QRadioButton>(f, "Option2")->text(), QStringLiteral("Ordina per Specie"));
    QCOMPARE(presente<PulsanteGrafico>(f, "ComMenu")->text(), QStringLiteral("Menu"));
    QCOMPARE(presente<PulsanteGrafico>(f, "ComMenu")->toolTip(), QStringLiteral("Torna al menu"));
    QCOMPARE(presente<PulsanteGrafico>(f, "ComExit")->text(), QStringLiteral("Exit"));
    QCOMPARE(presente<PulsanteGrafico>(f, "ComExit")->toolTip(), QStringLiteral("Chiude il programma"));
    QCOMPARE(presente<ImageBox>(f, "FotoCorrente")->toolTip(), QStringLiteral("Clicca qui per ingrandire"));
    QCOMPARE(presente<ImageBox>(f, "FotoMax")->toolTip(), QStringLiteral("Clicca per rimpicciolire"));

    // The scroll bar of the description as designed.
    QCOMPARE(presente<QScrollBar>(f, "VScroll1")->minimum(), 1);
    QCOMPARE(presente<QScrollBar>(f, "VScroll1")->value(), 1);
    QCOMPARE(presente<QScrollBar>(f, "VScroll1")->singleStep(), 100);
    QCOMPARE(presente<QScrollBar>(f, "VScroll1")->pageStep(), 500);

    // The nine data views are there by name.
    for (const char *d : {"adoSAGeneri", "adoSASpecie", "adoSpecie_ord_Genere", "adoSpecie_ord_Specie", "adoSAFotoTesmi",
                          "adoListaFoto", "adoRecordSpecieSelezionata", "adoFotoSelezionata", "adoListaSinonimi"})
        QVERIFY2(f->findChild<DatiAdo *>(QString::fromLatin1(d)), d);
}

void TestAtlanteAvvio::avvio()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Registratori &r = *m_r;
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    // A normal start records no message and does not end the program.
    QVERIFY(r.messaggi.isEmpty());
    QCOMPARE(r.fini, 0);
    QVERIFY(f->isVisible());

    // Paths, formed from the base folder exactly as the archive forms them.
    const QString base = Percorsi::cartellaBase();
    // The paths join the base folder with backslashes and end with a separator where files are
    // appended to them.
    QCOMPARE(TesmiMod::PercorsoArchivio, base + QStringLiteral("\\ArchivioTesmi.mdb"));
    QCOMPARE(TesmiMod::PercorsoTavole, base + QStringLiteral("\\Tavole\\"));
    QCOMPARE(TesmiMod::PercorsoFoto, base + QStringLiteral("\\FotoTesmi\\"));
    QCOMPARE(f->CartellaTavole, TesmiMod::PercorsoTavole);
    QCOMPARE(f->PercorsoDB, TesmiMod::PercorsoArchivio);
    // The synonym view connects with the string DatiAdo builds from the archive path, so every
    // view reads the same file.
    QCOMPARE(presente<DatiAdo>(f, "adoListaSinonimi")->ConnectionString(),
             DatiAdo::stringaConnessione(TesmiMod::PercorsoArchivio));

    // Counts.
    QCOMPARE(f->num_SAGeneri, 11);
    QCOMPARE(TesmiMod::num_Specie, 81);
    QCOMPARE(presente<Etichetta>(f, "NomiTot")->Caption(), QStringLiteral("81"));
    QCOMPARE(TesmiMod::numero_foto, 81);
    QCOMPARE(TesmiMod::num_col_ListaFoto, 9);   // Tesmi_Foto has ten columns
    QCOMPARE(presente<DatiAdo>(f, "adoSASpecie")->recordset().posizione(), 80); // left on its last row
    // The tree of the filled archive holds 22 nodes.
    QCOMPARE(presente<Albero>(f, "Sistematica")->numeroNodi(), 22);

    // Lists: every species, the by-genus list shown, the other laid exactly on it, no option marked.
    QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Genere")->ListCount(), 81);
    // The by-genus list shows "Genus species" and the by-species list shows "species Genus", so
    // the same species has two different entry texts.
    QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Genere")->List(0), QStringLiteral("Betula alba"));
    QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Specie")->ListCount(), 81);
    QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Specie")->List(0), QStringLiteral("alba Betula"));
    QVERIFY(visibile(presente<ListaDati>(f, "ListaSpecie_ord_Genere")));
    QVERIFY(!visibile(presente<ListaDati>(f, "ListaSpecie_ord_Specie")));
    // Both lists share one rectangle, and the options only switch which of them is shown in that
    // place.
    QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Specie")->geometry(),
             presente<ListaDati>(f, "ListaSpecie_ord_Genere")->geometry());
    QVERIFY(!presente<QRadioButton>(f, "Option1")->isChecked());
    QVERIFY(!presente<QRadioButton>(f, "Option2")->isChecked());

    // The grids of the Info page hold the start selection: every photograph, every species.
    QCOMPARE(presente<Griglia>(f, "mshListaFoto")->Rows(), 82);
    QCOMPARE(presente<Griglia>(f, "mshListaFotoCpl")->Rows(), 82);
    QCOMPARE(presente<Griglia>(f, "mshSASpecie")->Rows(), 82);
    QCOMPARE(presente<ListaDati>(f, "ListaFoto")->ListCount(), 81);

    // The card and the photograph.
    QCOMPARE(presente<Etichetta>(f, "LabelNome")->Caption(), QStringLiteral("Regno Plantae"));
    QCOMPARE(presente<Etichetta>(f, "LabelDescrizione")->Caption(),
             QStringLiteral("Descrizione iniziale (Regno Plantae)."));
    // With no species chosen, the photograph is the fallback plate from the Tavole folder.
    // senzaTavolaDiRiserva covers the case where that file is absent.
    QVERIFY(presente<ImageBox>(f, "FotoCorrente")
                ->fileImmagine()
                .endsWith(QStringLiteral("/Tavole/Tavola_non_disponibile.jpg")));
    QCOMPARE(presente<SchedeTab>(f, "SSTab1")->Tab(), 0);
    QCOMPARE(presente<Etichetta>(f, "LabelNodo")->Caption(), QString());
    QCOMPARE(presente<Etichetta>(f, "LabelNomeNodo")->Caption(), QString());

    // The thumbnail page: empty, the forward arrow shown, the back arrow and the page line not.
    for (int k = 0; k <= 18; ++k) {
        QVERIFY(!visibile(presente<ImageBox>(f, "Foto", k)));
        QVERIFY(!visibile(presente<Etichetta>(f, "LabelFoto", k)));
    }
    QVERIFY(visibile(presente<ImageBox>(f, "Avanti")));
    QVERIFY(!visibile(presente<ImageBox>(f, "Indietro")));
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QString());
    QCOMPARE(presente<Etichetta>(f, "LabelNomeFoto")->Caption(), QString());
    // Both page bounds stay at 0 until the first page of thumbnails is built.
    QCOMPARE(f->InizioPagina, 0);
    QCOMPARE(f->FinePagina, 0);

    // Hidden at start.
    for (QWidget *w : {static_cast<QWidget *>(presente<ImageBox>(f, "FotoMax")),
                       static_cast<QWidget *>(presente<ImageBox>(f, "FotoTmp")),
                       static_cast<QWidget *>(presente<ImageBox>(f, "FotoSx")),
                       static_cast<QWidget *>(presente<ImageBox>(f, "FotoDx")),
                       static_cast<QWidget *>(presente<ImageBox>(f, "Mano")),
                       static_cast<QWidget *>(presente<Etichetta>(f, "LabelSinonimi")),
                       static_cast<QWidget *>(presente<QComboBox>(f, "ListaSinonimi")),
                       static_cast<QWidget *>(presente<Etichetta>(f, "LabelDescrizioneFoto")),
                       static_cast<QWidget *>(presente<Etichetta>(f, "LabelNomeMax")),
                       static_cast<QWidget *>(presente<Etichetta>(f, "LabelAutoreFotoMax")),
                       static_cast<QWidget *>(presente<Griglia>(f, "mshSASpecie")),
                       static_cast<QWidget *>(presente<Etichetta>(f, "InfoListaSpecie"))})
        QVERIFY2(!visibile(w), qPrintable(w->objectName()));
    // Of the five Smile images, only index 0 is shown at start.
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!visibile(presente<ImageBox>(f, "Smile", i)));
    QVERIFY(visibile(presente<ImageBox>(f, "Smile", 0)));
}

// 200 twips above the middle of the screen, with the shared rounding rule.
void TestAtlanteAvvio::centratura()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    // The substitute screen size is in twips, so the expected position does not depend on the real
    // display. cleanup removes it.
    FinestraBase::sostituisciSchermo([] { return QSizeF(19200, 14400); });
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    // The load runs before the first show, when (offscreen) the outer size is the client area:
    // (19200 - 15360) / 2 and (14400 - 10800 - 400) / 2.
    QCOMPARE(f->leftTwips(), 1920.0);
    QCOMPARE(f->topTwips(), 1600.0);
}

// An archive the atlas cannot read: the message, the window unloaded, the menu back.
void TestAtlanteAvvio::archivioDifettoso_data()
{
    // caso chooses how the archive is broken. parola is the name the error text must contain.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("parola");   // what the message must name
    QTest::newRow("nessun archivio") << "manca" << "ArchivioTesmi.mdb";
    QTest::newRow("senza Tesmi_Specie") << "tabella" << "Tesmi_Specie";
    QTest::newRow("Tesmi_Generi senza CodAlbClasse") << "colonna" << "CodAlbClasse";
}

void TestAtlanteAvvio::archivioDifettoso()
{
    QFETCH(QString, caso);
    QFETCH(QString, parola);
    BaseProva b;
    riempiArchivioAtlante(b);
    // Table and column faults are applied as extra SQL when the archive is written. The
    // missing-file case instead deletes the written file afterwards.
    if (caso == QLatin1String("tabella"))
        b.sqlAggiuntivo(QStringLiteral("DROP TABLE Tesmi_Specie;"));
    else if (caso == QLatin1String("colonna"))
        b.sqlAggiuntivo(QStringLiteral("ALTER TABLE Tesmi_Generi DROP COLUMN CodAlbClasse;"));
    QVERIFY(b.scrivi());
    if (caso == QLatin1String("manca"))
        QVERIFY(QFile::remove(b.base() + QStringLiteral("/ArchivioTesmi.mdb")));

    Registratori &r = *m_r;
    // apriAtlante returns null when the load fails.
    QVERIFY(!apriAtlante());
    QCOMPARE(r.messaggi.size(), 1);
    // The recorded message begins with the error title followed by a bar, then the text. The whole
    // message is printed if the check fails.
    QVERIFY2(r.messaggi[0].startsWith(QStringLiteral("Messaggio di Errore|")), qPrintable(r.messaggi[0]));
    QVERIFY2(r.messaggi[0].contains(parola), qPrintable(r.messaggi[0]));
    // An archive fault closes only the atlas. The program does not end, the atlas instance is
    // gone, and the menu is shown again.
    QCOMPARE(r.fini, 0);
    QVERIFY(!Finestre::istanza(QStringLiteral("Tesmi1")));
    QVERIFY(Finestre::istanza(QStringLiteral("Menu")) && Finestre::istanza(QStringLiteral("Menu"))->isVisible());

    // Once the archive is mended, the next opening loads the atlas anew.
    chiudiTutto();
    BaseProva buona;
    riempiArchivioAtlante(buona);
    QVERIFY(buona.scrivi());
    QVERIFY(apriAtlante());
}

// The species columns at start-up. The grid procedures look from column 1 on and compare exactly:
// a column they cannot find there ends the program after a message naming it, except the species
// key kept first in Tesmi_Specie, which only that grid accepts in column 0. A column so missing
// that the start-up queries cannot order by it is an archive fault: its message, and the atlas
// is not opened.
void TestAtlanteAvvio::colonneDelleGriglie_data()
{
    // Each row gives the SQL that damages the archive, the column and table the message must name,
    // and whether the program ends.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("colonna");   // what the message must name ...
    QTest::addColumn<QString>("dove");      // ... and where
    QTest::addColumn<bool>("fine");         // the program ends, or only the atlas closes
    QTest::newRow("Tesmi_Foto senza ListaSpecie")
        << "ALTER TABLE Tesmi_Foto DROP COLUMN ListaSpecie;" << "ListaSpecie" << "Tesmi_Foto" << true;
    // This rebuilds Tesmi_Foto with ListaGeneri moved to column 0. There the search, which starts
    // at column 1, does not see it.
    QTest::newRow("Tesmi_Foto con ListaGeneri in colonna 0")
        << "CREATE TABLE f0 AS SELECT ListaGeneri, Divisione, Classe, ListaSpecie, Ord, NomeFoto, Famiglia, Genere,"
           " AutoreFoto, DescrizioneFoto FROM Tesmi_Foto; DROP TABLE Tesmi_Foto; ALTER TABLE f0 RENAME TO Tesmi_Foto;"
        << "ListaGeneri" << "Tesmi_Foto" << true;
    // Renaming to upper case keeps the data but fails the exact name comparison, so this counts as
    // missing.
    QTest::newRow("Tesmi_Foto con LISTAGENERI")
        << "ALTER TABLE Tesmi_Foto RENAME COLUMN ListaGeneri TO LISTAGENERI;" << "ListaGeneri" << "Tesmi_Foto" << true;
    // Even in column 0, where only the Tesmi_Specie grid accepts the key, an upper-case name is
    // not accepted, and the program ends.
    QTest::newRow("Tesmi_Specie con LISTAGENERI in colonna 0")
        << "ALTER TABLE Tesmi_Specie RENAME COLUMN ListaGeneri TO LISTAGENERI;" << "ListaGeneri" << "Tesmi_Specie" << true;
    // Without ListaGeneri the start-up queries cannot order, so the atlas is not opened and the
    // program goes on.
    QTest::newRow("Tesmi_Foto senza ListaGeneri")
        << "ALTER TABLE Tesmi_Foto DROP COLUMN ListaGeneri;" << "ListaGeneri" << "Tesmi_Foto" << false;
    QTest::newRow("Tesmi_Specie senza ListaGeneri")
        << "ALTER TABLE Tesmi_Specie DROP COLUMN ListaGeneri;" << "ListaGeneri" << "Tesmi_Specie" << false;
}

void TestAtlanteAvvio::colonneDelleGriglie()
{
    QFETCH(QString, sql);
    QFETCH(QString, colonna);
    QFETCH(QString, dove);
    QFETCH(bool, fine);
    BaseProva b;
    riempiArchivioAtlante(b);
    b.sqlAggiuntivo(sql);
    QVERIFY(b.scrivi());
    Registratori &r = *m_r;
    // The return value is not checked, because both outcomes are read from the recorders below.
    apriAtlante();
    QCOMPARE(r.fini, fine ? 1 : 0);
    QCOMPARE(r.messaggi.size(), 1);
    // The message must name both the column and the table, each between « and ».
    QVERIFY2(r.messaggi[0].contains(QStringLiteral("«%1»").arg(colonna)) && r.messaggi[0].contains(QStringLiteral("«%1»").arg(dove)),
             qPrintable(r.messaggi[0]));
    // The window state is checked only when the program does not end.
    if (!fine) {
        QVERIFY(!Finestre::istanza(QStringLiteral("Tesmi1")));
        QVERIFY(Finestre::istanza(QStringLiteral("Menu"))->isVisible());
    }
}

// No genus and no species: the atlas opens empty, says so, and stays usable.
void TestAtlanteAvvio::archivioVuoto()
{
    // Nothing is added, so the archive has its tables but no genus and no species.
    BaseProva b;
    QVERIFY(b.scrivi());
    Registratori &r = *m_r;
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    QCOMPARE(r.fini, 0);
    // A single message covers both empty tables.
    QCOMPARE(r.messaggi.size(), 1);
    QVERIFY(r.messaggi[0].contains(QStringLiteral("Tesmi_Generi")));
    QVERIFY(r.messaggi[0].contains(QStringLiteral("Tesmi_Specie")));
    // And how to read another folder.
    QVERIFY2(r.messaggi[0].endsWith(QString::fromUtf8(Rimedi::AltraCartella)), qPrintable(r.messaggi[0]));
    QCOMPARE(f->num_SAGeneri, 0);
    QCOMPARE(TesmiMod::num_Specie, 0);
    QCOMPARE(presente<Etichetta>(f, "NomiTot")->Caption(), QStringLiteral("0"));
    QCOMPARE(TesmiMod::numero_foto, 0);
    QCOMPARE(presente<Albero>(f, "Sistematica")->numeroNodi(), 0);
    QCOMPARE(presente<Etichetta>(f, "LabelNome")->Caption(), QStringLiteral("Regno Plantae"));
    QVERIFY(f->isVisible());

    // The page arrow still works on the empty grid.
    f->Avanti_Click();
    QCOMPARE(r.messaggi.size(), 1);
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QStringLiteral("Foto 0,0 di 0"));
    QVERIFY(!visibile(presente<ImageBox>(f, "Avanti")));
    QVERIFY(visibile(presente<ImageBox>(f, "Indietro")));
}

// Without the plates folder's fallback picture the photograph starts empty; nothing else changes.
void TestAtlanteAvvio::senzaTavolaDiRiserva()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    // The archive is written without the fallback plate, so FotoCorrente has no image to load at
    // start.
    b.conRiservaTavole = false;
    QVERIFY(b.scrivi());
    Registratori &r = *m_r;
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    QVERIFY(r.messaggi.isEmpty());
    QVERIFY(!presente<ImageBox>(f, "FotoCorrente")->haImmagine());
    QCOMPARE(presente<Etichetta>(f, "LabelNome")->Caption(), QStringLiteral("Regno Plantae"));
}

// "Menu" unloads the atlas and shows the menu; the next opening starts anew.
void TestAtlanteAvvio::menuERiapertura()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Registratori &r = *m_r;
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    // The test moves the tree node, the thumbnail page and the tab away from their start values,
    // so the reopening below can show that each one is reset.
    f->Sistematica_NodeClick(4);   // Delta
    f->Avanti_Click();
    presente<SchedeTab>(f, "SSTab1")->setTab(2);
    QCOMPARE(presente<Etichetta>(f, "LabelNome")->Caption(), QStringLiteral("Delta"));
    // A QPointer becomes null when its object is destroyed. This shows the window was deleted, not
    // just hidden.
    QPointer<Tesmi1> vecchia(f);

    QTest::mouseClick(presente<PulsanteGrafico>(f, "ComMenu"), Qt::LeftButton);
    QVERIFY(!Finestre::istanza(QStringLiteral("Tesmi1")));
    QVERIFY(Finestre::istanza(QStringLiteral("Menu"))->isVisible());
    QVERIFY(!f->isVisible());
    // Unloading defers the deletion. The deferred-delete events are sent here so the old window is
    // destroyed before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(vecchia.isNull());

    // Finestre::mostra builds a new atlas. Every value checked below equals its value after a
    // fresh start in avvio.
    Tesmi1 *g = qobject_cast<Tesmi1 *>(Finestre::mostra(QStringLiteral("Tesmi1")));
    QVERIFY(g);
    QCOMPARE(presente<Etichetta>(g, "LabelNome")->Caption(), QStringLiteral("Regno Plantae"));
    QCOMPARE(presente<Etichetta>(g, "LabelDescrizione")->Caption(),
             QStringLiteral("Descrizione iniziale (Regno Plantae)."));
    QCOMPARE(presente<Etichetta>(g, "LabelNodo")->Caption(), QString());
    QCOMPARE(presente<Etichetta>(g, "NomiTot")->Caption(), QStringLiteral("81"));
    QCOMPARE(presente<ListaDati>(g, "ListaSpecie_ord_Genere")->ListCount(), 81);
    QCOMPARE(presente<Albero>(g, "Sistematica")->numeroNodi(), 22);
    QCOMPARE(presente<SchedeTab>(g, "SSTab1")->Tab(), 0);
    QCOMPARE(g->InizioPagina, 0);
    QCOMPARE(presente<Etichetta>(g, "LabelTotFoto")->Caption(), QString());
    QVERIFY(!visibile(presente<ImageBox>(g, "Foto", 1)));
    QVERIFY(visibile(presente<ImageBox>(g, "Avanti")));
    QVERIFY(!visibile(presente<ImageBox>(g, "Indietro")));
    QVERIFY(r.messaggi.isEmpty());
}

void TestAtlanteAvvio::esci()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Registratori &r = *m_r;
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    // Exit records one program end and no message.
    QTest::mouseClick(presente<PulsanteGrafico>(f, "ComExit"), Qt::LeftButton);
    QCOMPARE(r.fini, 1);
    QVERIFY(r.messaggi.isEmpty());
}

// The icon opens the help on ordering and searching; a move over the help closes it.
void TestAtlanteAvvio::pannelloInformazioni()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    // Image1 and InfoListaSpecie lie on page 1, so that page is shown before the pointer moves
    // over them.
    presente<SchedeTab>(f, "SSTab1")->setTab(1);
    QApplication::processEvents();
    QVERIFY(!visibile(presente<Etichetta>(f, "InfoListaSpecie")));
    // Moving the pointer over the icon shows the help. The help text names both the search box and
    // the by-species option.
    muoviSopra(presente<ImageBox>(f, "Image1"));
    QVERIFY(presente<Etichetta>(f, "InfoListaSpecie")->isVisible());
    QVERIFY(presente<Etichetta>(f, "InfoListaSpecie")->Caption().contains(QStringLiteral("Trova")));
    QVERIFY(presente<Etichetta>(f, "InfoListaSpecie")->Caption().contains(QStringLiteral("Ordina per Specie")));
    // Moving the pointer over the help itself hides it again.
    muoviSopra(presente<Etichetta>(f, "InfoListaSpecie"));
    QVERIFY(!visibile(presente<Etichetta>(f, "InfoListaSpecie")));
}

// A press on a tab empties the name line of the thumbnails and closes the help.
void TestAtlanteAvvio::pressioneSulleSchede()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    presente<SchedeTab>(f, "SSTab1")->setTab(1);
    QApplication::processEvents();
    // Before the press, the help is shown and the name line is filled by hand, so the test can see
    // that the press clears both.
    muoviSopra(presente<ImageBox>(f, "Image1"));
    presente<Etichetta>(f, "LabelNomeFoto")->setCaption(QStringLiteral("25 = Delta s07"));
    // The tab strip is the QTabBar inside SchedeTab, and a real click on it goes through the press
    // handling.
    QTabBar *barra = presente<SchedeTab>(f, "SSTab1")->findChild<QTabBar *>();
    QVERIFY(barra);
    // Clicking the centre of the third tab's rectangle selects page 2.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(2).center());
    QCOMPARE(presente<SchedeTab>(f, "SSTab1")->Tab(), 2);
    QCOMPARE(presente<Etichetta>(f, "LabelNomeFoto")->Caption(), QString());
    QVERIFY(!visibile(presente<Etichetta>(f, "InfoListaSpecie")));
}

QTEST_MAIN(TestAtlanteAvvio)
#include "tst_atlante_avvio.moc"
