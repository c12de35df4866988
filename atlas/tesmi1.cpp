/*
 * Builds the atlas window and loads its archive. The constructor places every control in twips on
 * the window or on one of four tab surfaces, binds the nine data views to grids and lists,
 * declares the stacking with dichiara and applies it, attaches the eliding filter to the one-line
 * labels, and wires the signals through the collega methods. Form_Load then sets the paths and
 * points every view at the archive. It loads the genus table and tree, counts the species, fills
 * the lists and photo views, checks that the grids carry their key columns, and shows the start
 * plate. A missing key column stops it early; empty tables only raise a message at the end.
 */
#include "tesmi1.h"

#include "grafica_atlante.h"

#include "controls/albero.h"
#include "controls/caratteri.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "common/grafica.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/messaggi.h"
#include "common/procedure_mfg.h"
#include "controls/pulsante.h"
#include "controls/schede_tab.h"
#include "common/tesmi_mod.h"
#include "controls/twips.h"
#include "controls/immagine_zoom.h"
#include "archive/archivio.h"
#include "archive/dati_ado.h"
#include "pictures/ripieghi.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"
#include "archive/rimedi.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

namespace {

// A page of the tab control. The layout gives the positions of a page's controls relative to the
// whole tab control, tab strip included; the page itself starts below the strip. So the controls
// live on a surface the size of the tab control, shifted to lie on the control's corner, and their
// twips stay the layout's own.
class PaginaScheda : public QWidget
{
public:
    // The surface is a child of the page and is deleted with it; the controls of the layout are
    // created on it, not on the page.
    PaginaScheda(SchedeTab *tab, const QString &nome)
        : m_tab(tab)
    {
        setObjectName(nome);
        m_superficie = new QWidget(this);
        m_superficie->setObjectName(nome + QStringLiteral("_superficie"));
    }

    QWidget *superficie() const { return m_superficie; }

    // o is the page's offset inside the tab control. The surface is moved by -o and sized to the
    // whole tab control, so its origin lands on the tab control's corner. Example: a page at (2,
    // 22) inside the tab gets its surface at (-2, -22), and a control at the layout's twips
    // appears where the layout puts it. When the page is not inside the tab, or contains it, the
    // offset is zero.
    void allinea()
    {
        const QPoint o = isAncestorOf(m_tab) || !m_tab->isAncestorOf(this) ? QPoint() : mapTo(m_tab, QPoint(0, 0));
        m_superficie->setGeometry(-o.x(), -o.y(), m_tab->width(), m_tab->height());
    }

protected:
    // Re-aligned on resize, on move and on show, since each of these can change where the page
    // sits within the tab control.
    void resizeEvent(QResizeEvent *) override { allinea(); }
    void moveEvent(QMoveEvent *) override { allinea(); }
    void showEvent(QShowEvent *) override { allinea(); }

private:
    // The tab control is not owned here; it is a sibling in the window's tree.
    SchedeTab *m_tab;
    QWidget *m_superficie;
};

// A one-line label whose text is wider than the label would show a cut middle (centred) or a cut
// end: it shows the text shortened with an ellipsis instead, and the whole text as its tooltip.
// Only the drawing changes; the caption stays the whole text.
class TestoAccorciato : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only paint events of non-wrapping QLabels are handled. Returning false lets the label paint
    // itself as usual.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *l = qobject_cast<QLabel *>(o);
        // While part of the text is selected the label draws itself, the selection with it.
        if (!l || e->type() != QEvent::Paint || l->wordWrap() || l->hasSelectedText())
            return false;
        const QRect area = l->contentsRect();
        const QFontMetrics fm(l->font());
        const QString t = l->text();
        // The tooltip is set on every paint: the whole text when it overflows, cleared when it
        // fits. It therefore follows caption changes with no other hook.
        const bool lungo = fm.horizontalAdvance(t) > area.width();
        l->setToolTip(lungo ? t : QString());
        if (!lungo)
            return false;
        QPainter p(l);
        p.setFont(l->font());
        p.setPen(l->palette().color(QPalette::WindowText));
        // The text is drawn in the label's own alignment and WindowText colour, elided on the
        // right to the contents width. Returning true stops the label from painting the whole text
        // over it.
        p.drawText(area, int(l->alignment()), fm.elidedText(t, Qt::ElideRight, area.width()));
        return true;
    }
};

// What the information icon of the species lists opens: how to order and search the lists.
const char *const TestoInfoListaSpecie =
    "Come usare la lista\n\n"
    "Ordinamento: «Ordina per Genere» elenca le specie per genere e specie; "
    "«Ordina per Specie» le elenca per nome della specie.\n\n"
    "Trova: scrivere l'inizio di un nome nella casella «Trova» e premere Invio; la lista "
    "scorre fino al primo nome che comincia così, senza badare a maiuscole e minuscole.\n\n"
    "Scelta: un clic su un nome apre la scheda della specie con le sue fotografie.\n\n"
    "L'albero della pagina «Suddivisione» restringe la lista a una divisione, una classe, "
    "una famiglia o un genere.";

// The last column of a grid. A table of a single column cannot be read by the grid procedures:
// say so, naming the table, as every other archive fault is said.
int contaColonne(Griglia &griglia, const QString &tabella)
{
    try {
        // Any std::exception from ContaColonne becomes an ErroreArchivio that names the table; the
        // caught exception's own text does not go into the message.
        return ProcedureMFG::ContaColonne(griglia);
    } catch (const std::exception &) {
        throw ErroreArchivio(QStringLiteral("La tabella «%1» dell'archivio non ha le colonne attese. «tesmi-verifica» "
                                            "controlla l'archivio senza modificarlo.").arg(tabella));
    }
}

// The start-up's check that the species grid carries its key. The grid procedures never look at
// column 0, yet archives keep the species key first in Tesmi_Specie, and nothing reads that grid
// by the key's position: there it counts as there. A column missing everywhere ends the program
// through the procedure, after its message; false then.
bool chiaveSpeciePresente(Griglia &griglia, int ultimaColonna)
{
    const QString chiave = QStringLiteral("ListaGeneri");
    // Cols() > 0 keeps TextMatrix from reading a grid with no columns. A column 0 headed
    // ListaGeneri is accepted at once.
    if (griglia.Cols() > 0 && griglia.TextMatrix(0, 0) == chiave)
        return true;
    // Otherwise the columns up to ultimaColonna are searched; a negative index means the key was
    // not found.
    return ProcedureMFG::TrovaColonna(chiave, griglia, ultimaColonna) >= 0;
}

} // namespace

// 15360 x 10800 twips is 1024 x 720 pixels at 15 twips per pixel (96 dpi), the size of the
// background drawn by GraficaAtlante::sfondo.
Tesmi1::Tesmi1()
    : FinestraBase(QStringLiteral("Tesmi1"), 15360, 10800)
{
    setWindowTitle(QStringLiteral("Atlante fotografico dei Fiori"));
    setWindowIcon(GraficaAtlante::icona());
    setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 8.25));
    // 0xC0 in every channel is the same grey in BGR or RGB order, and matches the 192 grey the
    // background picture fills with.
    setColoreSfondo(coloreBGR(0x00C0C0C0));
    setImmagineSfondo(GraficaAtlante::sfondo());

    const QFont arial975 = Caratteri::font(QStringLiteral("Arial"), 9.75);
    const QColor giallo(255, 255, 0);

    // Both helpers create a control named after its layout name, with an optional control-array
    // index, and place it in twips in one step.
    auto etichetta = [](QWidget *padre, const char *nome, const QString &caption, double l, double t,
                        double w, double h, int indice = -1) {
        auto *e = new Etichetta(padre, QString::fromUtf8(nome), caption, indice);
        Twips::posiziona(e, l, t, w, h);
        return e;
    };
    auto immagine = [](QWidget *padre, const char *nome, double l, double t, double w, double h,
                       int indice = -1) {
        auto *i = new ImageBox(padre, QString::fromUtf8(nome), indice);
        Twips::posiziona(i, l, t, w, h);
        return i;
    };

    // --- Window area ------------------------------------------------------------------------------
    FotoCorrente = immagine(this, "FotoCorrente", 120, 120, 8655, 6375);
    // The current photograph is stretched to its box. FotoTmp, created below, is not.
    FotoCorrente->setStretch(true);
    FotoCorrente->setBordo(ImageBox::Bordo::SingoloPiatto);
    FotoCorrente->setToolTip(QStringLiteral("Clicca qui per ingrandire"));

    // The enlarged photograph can also be zoomed into and panned, and has its own menu.
    FotoMax = new ImmagineZoom(this, QStringLiteral("FotoMax"));
    // The enlarged view starts small at the same corner as the current photograph and hidden; it
    // is not given the full window size here.
    Twips::posiziona(FotoMax, 120, 120, 1815, 1335);
    FotoMax->setToolTip(QStringLiteral("Clicca per rimpicciolire"));
    FotoMax->hide();

    // The hidden measuring box sits at the window's origin with a single flat border, like the
    // current photograph.
    FotoTmp = immagine(this, "FotoTmp", 0, 0, 2295, 1575);
    FotoTmp->setBordo(ImageBox::Bordo::SingoloPiatto);
    FotoTmp->hide();

    FotoSx = immagine(this, "FotoSx", 7440, 5880, 480, 480);
    FotoSx->hide();
    FotoDx = immagine(this, "FotoDx", 8040, 5880, 480, 480);
    FotoDx->hide();
    Mano = immagine(this, "Mano", 0, 1320, 480, 480);
    Mano->hide();

    // Smile[0] is the visible class picture on the photograph's corner; elements 1 to 4 are hidden
    // copies, one per class.
    Smile[0] = immagine(this, "Smile", 130, 130, 480, 480, 0);
    // Entry 0 is unused, so that the index equals the class. Class 1 sits lowest (2280) and class
    // 4 highest (1560), 240 twips apart.
    const double topSmile[] = {0, 2280, 2040, 1800, 1560};
    for (int i = 1; i <= 4; ++i) {
        Smile[size_t(i)] = immagine(this, "Smile", 0, topSmile[i], 480, 480, i);
        Smile[size_t(i)]->hide();
    }

    LabelNome = etichetta(this, "LabelNome", QString(), 120, 6600, 8655, 495);
    LabelNome->setFont(Caratteri::font(QStringLiteral("Arial"), 12, true));
    LabelNome->setColore(QColor(192, 0, 0));
    LabelNome->setCentrato(true);

    LabelSignificato = etichetta(this, "LabelSignificato", QString(), 120, 6960, 8655, 255);
    LabelSignificato->setFont(arial975);
    LabelSignificato->setColore(QColor(0, 0, 192));
    LabelSignificato->setCentrato(true);

    LabelAutoreFoto = etichetta(this, "LabelAutoreFoto", QString(), 240, 6000, 5055, 375);
    LabelAutoreFoto->setFont(Caratteri::font(QStringLiteral("Arial"), 12, true));
    LabelAutoreFoto->setColore(giallo);

    LabelSinonimi = etichetta(this, "LabelSinonimi", QStringLiteral("Sinonimi"), 240, 7320, 735, 255);
    LabelSinonimi->setColore(QColor(0, 0, 255));
    LabelSinonimi->hide();

    ListaSinonimi = new QComboBox(this);
    ListaSinonimi->setObjectName(QStringLiteral("ListaSinonimi"));
    ListaSinonimi->setEditable(true);   // a drop-down combo: its text can be set to an entry
    {
        // The edit field's background is forced to white whatever the style's base colour is.
        QPalette p = ListaSinonimi->palette();
        p.setColor(QPalette::Base, Qt::white);
        ListaSinonimi->setPalette(p);
    }
    Twips::posiziona(ListaSinonimi, 960, 7320, 5055, 315);
    ListaSinonimi->hide();

    LabelDescrizione = etichetta(this, "LabelDescrizione", QString(), 240, 7320, 8415, 3375);
    LabelDescrizione->setFont(arial975);
    LabelDescrizione->setColore(QColor(0, 0, 128));
    LabelDescrizione->setACapo(true);

    LabelDescrizioneFoto = etichetta(this, "LabelDescrizioneFoto", QString(), 240, 7680, 8415, 3015);
    LabelDescrizioneFoto->setFont(arial975);
    LabelDescrizioneFoto->setColore(QColor(0, 0, 128));
    LabelDescrizioneFoto->setACapo(true);
    LabelDescrizioneFoto->hide();

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // The scroll bar covers 1 to 32767, starting at 1, with steps of 100 and pages of 500.
    VScroll1->setRange(1, 32767);
    VScroll1->setValue(1);
    VScroll1->setSingleStep(100);
    VScroll1->setPageStep(500);
    Twips::posiziona(VScroll1, 8760, 7320, 150, 3375);

    LabelNomeMax = etichetta(this, "LabelNomeMax", QString(), 840, 120, 9135, 495);
    LabelNomeMax->setFont(Caratteri::font(QStringLiteral("Arial"), 14.25, true));
    LabelNomeMax->setColore(giallo);
    LabelNomeMax->hide();

    LabelAutoreFotoMax = etichetta(this, "LabelAutoreFotoMax", QString(), 240, 9720, 5295, 375);
    LabelAutoreFotoMax->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 12, true));
    LabelAutoreFotoMax->setColore(giallo);
    LabelAutoreFotoMax->hide();

    LabelTitolo = etichetta(this, "LabelTitolo", QString(), 120, 6720, 8655, 255);
    LabelInfo = etichetta(this, "LabelInfo", QString(), 9000, 9960, 4575, 735);

    ComMenu = new PulsanteGrafico(this, QStringLiteral("ComMenu"), QStringLiteral("Menu"),
                                  QStringLiteral("Torna al menu"));
    ComMenu->setPicture(Grafica::immagineMenu());
    Twips::posiziona(ComMenu, 13680, 9840, 615, 855);

    ComExit = new PulsanteGrafico(this, QStringLiteral("ComExit"), QStringLiteral("Exit"),
                                  QStringLiteral("Chiude il programma"));
    ComExit->setPicture(Grafica::immagineEsci());
    Twips::posiziona(ComExit, 14520, 9840, 615, 855);

    SSTab1 = new SchedeTab(this, QStringLiteral("SSTab1"));
    Twips::posiziona(SSTab1, 9120, 120, 6045, 9615);
    // Four pages are created. The controls go onto each page's surface, collected in scheda, not
    // onto the page itself.
    const char *const nomiSchede[] = {"Suddivisione", "Lista Specie", "Lista Foto", "Info"};
    QWidget *scheda[4];
    for (int i = 0; i < 4; ++i) {
        auto *pagina = new PaginaScheda(SSTab1, QStringLiteral("SSTab1_%1").arg(i));
        SSTab1->addTab(pagina, QString::fromUtf8(nomiSchede[i]));
        // The page is aligned as soon as it is added, so its surface has the tab control's size
        // before any control is placed on it.
        pagina->allinea();
        scheda[i] = pagina->superficie();
    }

    ListaIni = new CasellaElenco(this, QStringLiteral("ListaIni"));
    Twips::posiziona(ListaIni, 0, 6600, 855, 255);

    mshSASpecie = new Griglia(this, QStringLiteral("mshSASpecie"));
    Twips::posiziona(mshSASpecie, 120, 8640, 8535, 1095);
    mshSASpecie->hide();

    // --- Tab 0, "Suddivisione" -------------------------------------------------------------------
    QWidget *s0 = scheda[0];
    LabelAlbero = etichetta(s0, "LabelAlbero", QStringLiteral("Suddivisione del Regno Plantae"), 120, 480, 5775, 255);
    LabelAlbero->setFont(Caratteri::font(QStringLiteral("Arial"), 9.75, true));
    LabelSchema = etichetta(s0, "LabelSchema", QString(), 120, 480, 5775, 255);
    Sistematica = new Albero(s0, QStringLiteral("Sistematica"));
    Twips::posiziona(Sistematica, 120, 840, 5775, 8295);
    Label12 = etichetta(s0, "Label12", QStringLiteral("Nodo"), 120, 9240, 615, 255);
    LabelNodo = etichetta(s0, "LabelNodo", QString(), 720, 9240, 975, 255);
    LabelNomeNodo = etichetta(s0, "LabelNomeNodo", QString(), 2040, 9240, 2895, 255);

    // --- Tab 1, "Lista Specie" -------------------------------------------------------------------
    QWidget *s1 = scheda[1];
    Frame1 = new QGroupBox(QStringLiteral("Ordinamento Lista"), s1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::posiziona(Frame1, 3960, 480, 1935, 1335);
    Option1 = new QRadioButton(QStringLiteral("Ordina per Genere"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    // The options fill the frame's width, in a narrow face, so their captions are not cut.
    Option1->setFont(Caratteri::font(QStringLiteral("Arial"), 8.25));
    Twips::posiziona(Option1, 120, 360, 1755, 240);
    Option2 = new QRadioButton(QStringLiteral("Ordina per Specie"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setFont(Caratteri::font(QStringLiteral("Arial"), 8.25));
    Twips::posiziona(Option2, 120, 600, 1755, 240);
    Label4 = etichetta(Frame1, "Label4", QStringLiteral("N. specie"), 120, 960, 855, 255);
    NomiTot = etichetta(Frame1, "NomiTot", QString(), 960, 960, 855, 255);
    NomiTot->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 8.25, true));

    LabelListaNomi = etichetta(s1, "LabelListaNomi", QStringLiteral("Regno Plantae"), 240, 480, 3615, 255);
    LabelListaNomi->setColore(Qt::white);
    LabelListaNomi->setSfondo(QColor(0, 0, 128));

    Trova = new QLineEdit(s1);
    Trova->setObjectName(QStringLiteral("Trova"));
    Twips::posiziona(Trova, 4440, 1920, 1455, 285);
    Label3 = etichetta(s1, "Label3", QStringLiteral("Trova"), 3960, 1920, 480, 255);

    ListaSpecie_ord_Genere = new ListaDati(s1, QStringLiteral("ListaSpecie_ord_Genere"));
    Twips::posiziona(ListaSpecie_ord_Genere, 240, 720, 3615, 8445);
    ListaSpecie_ord_Specie = new ListaDati(s1, QStringLiteral("ListaSpecie_ord_Specie"));
    Twips::posiziona(ListaSpecie_ord_Specie, 240, 720, 3615, 8445);
    ListaSpecie_ord_Specie->hide();

    Label5 = etichetta(s1, "Label5", QStringLiteral("Informazioni"), 4620, 2400, 1275, 255);
    Image1 = immagine(s1, "Image1", 4080, 2280, 480, 480);
    Image1->setPicture(GraficaAtlante::informazioni());
    InfoListaSpecie = etichetta(s1, "InfoListaSpecie", QString::fromUtf8(TestoInfoListaSpecie), 3960, 2760, 1935, 6375);
    InfoListaSpecie->setColore(QColor(255, 0, 0));
    InfoListaSpecie->setACapo(true);
    InfoListaSpecie->setMouseTracking(true);
    InfoListaSpecie->hide();

    // --- Tab 2, "Lista Foto" ---------------------------------------------------------------------
    QWidget *s2 = scheda[2];
    const QFont arialFoto = Caratteri::font(QStringLiteral("Arial"), 9.75);
    // Example with six per column: k 7 gives c 1 and r 0, so the photograph sits at (2280, 840)
    // and its number at (2040, 1320). Element 0 takes the same slot as element 1.
    for (int k = 0; k <= FotoPerPagina; ++k) {
        // Three columns of six, filled column by column; element 0 sits on slot 1 and is never shown.
        const int c = k == 0 ? 0 : (k - 1) / FotoPerColonna, r = k == 0 ? 0 : (k - 1) % FotoPerColonna;
        Foto[size_t(k)] = immagine(s2, "Foto", 360 + 1920 * c, 840 + 1320 * r, 1695, 1215, k);
        Foto[size_t(k)]->setStretch(true);
        Foto[size_t(k)]->setBordo(ImageBox::Bordo::Singolo3D);
        Foto[size_t(k)]->hide();
        // Each number label is 255 twips wide, NumeroMiniatura's laid-out width. It starts 240
        // twips left of its photograph and 480 twips below its top, so it overlaps the
        // photograph's left edge by 15 twips.
        LabelFoto[size_t(k)] = etichetta(s2, "LabelFoto", QString::number(k), 120 + 1920 * c, 1320 + 1320 * r, 255, 255, k);
        LabelFoto[size_t(k)]->setFont(arialFoto);
        LabelFoto[size_t(k)]->setColore(QColor(0, 0, 255));
        LabelFoto[size_t(k)]->setCentrato(true);
        LabelFoto[size_t(k)]->hide();
    }
    Label1 = etichetta(s2, "Label1", QStringLiteral("Label1"), 2040, 600, 1335, 255);
    LabelGenere = etichetta(s2, "LabelGenere", QStringLiteral("Elenco Foto"), 360, 600, 1335, 255);
    LabelGenere->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 8.25, true));
    LabelGenere->setColore(QColor(0, 0, 255));
    LabelNomeFoto = etichetta(s2, "LabelNomeFoto", QString(), 360, 8880, 3735, 255);
    LabelNomeFoto->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 8.25, true));
    LabelNomeFoto->setColore(QColor(0, 0, 192));
    // The page line's left, width and the name line's width match RigaPagina's SinistraProgetto,
    // LarghezzaProgetto and LarghezzaNomeProgetto, which RigaPagina::imposta restores for short
    // figures.
    LabelTotFoto = etichetta(s2, "LabelTotFoto", QString(), 4200, 8760, 1695, 255);
    LabelTotFoto->setColore(QColor(0, 0, 192));
    LabelTotFoto->setCentrato(true);
    // Forward lies to the right of back; back starts hidden.
    Avanti = immagine(s2, "Avanti", 5160, 8760, 480, 480);
    Avanti->setPicture(GraficaAtlante::avanti());
    Indietro = immagine(s2, "Indietro", 4560, 8760, 480, 480);
    Indietro->setPicture(GraficaAtlante::indietro());
    Indietro->hide();

    // --- Tab 3, "Info": the grids and lists behind the current selection ------------------------
    QWidget *s3 = scheda[3];
    InfoTitolo = etichetta(s3, "InfoTitolo", QStringLiteral("Lista Foto Completa"), 120, 480, 5775, 255);
    mshListaFotoCpl = new Griglia(s3, QStringLiteral("mshListaFotoCpl"));
    Twips::posiziona(mshListaFotoCpl, 120, 720, 5775, 1815);
    Label9 = etichetta(s3, "Label9", QStringLiteral("Lista Foto Principali"), 120, 2640, 5775, 255);
    mshListaFoto = new Griglia(s3, QStringLiteral("mshListaFoto"));
    Twips::posiziona(mshListaFoto, 120, 2880, 3735, 1815);
    ListaFoto = new ListaDati(s3, QStringLiteral("ListaFoto"));
    Twips::posiziona(ListaFoto, 3960, 2880, 1935, 1815);
    Label10 = etichetta(s3, "Label10", QStringLiteral("Sinonimi"), 120, 4800, 2775, 255);
    mshListaSinonimi = new Griglia(s3, QStringLiteral("mshListaSinonimi"), false);
    Twips::posiziona(mshListaSinonimi, 120, 5040, 2775, 1335);
    lstFotoSelezionate = new CasellaElenco(s3, QStringLiteral("lstFotoSelezionate"));
    Twips::posiziona(lstFotoSelezionate, 3000, 5040, 2895, 1335);
    Label11 = etichetta(s3, "Label11", QStringLiteral("Specie selezionata"), 120, 6480, 5775, 255);
    MSHFlexSpecie = new Griglia(s3, QStringLiteral("MSHFlexSpecie"));
    Twips::posiziona(MSHFlexSpecie, 120, 6720, 5775, 1935);
    Label2 = etichetta(s3, "Label2", QStringLiteral("Selezione = "), 120, 8760, 1095, 255);
    Label6 = etichetta(s3, "Label6", QStringLiteral("Label6"), 1200, 8760, 4695, 255);
    Label8 = etichetta(s3, "Label8", QStringLiteral("Selezione1 = "), 120, 9120, 1095, 255);
    Label7 = etichetta(s3, "Label7", QStringLiteral("Label6"), 1200, 9120, 4695, 255);

    // --- The nine data views ---------------------------------------------------------------------
    auto dati = [this](const char *nome) {
        auto *d = new DatiAdo(this);
        d->setObjectName(QString::fromUtf8(nome));
        return d;
    };
    adoSAGeneri = dati("adoSAGeneri");
    adoSASpecie = dati("adoSASpecie");
    adoSpecie_ord_Genere = dati("adoSpecie_ord_Genere");
    adoSpecie_ord_Specie = dati("adoSpecie_ord_Specie");
    adoSAFotoTesmi = dati("adoSAFotoTesmi");
    adoListaFoto = dati("adoListaFoto");
    adoRecordSpecieSelezionata = dati("adoRecordSpecieSelezionata");
    adoFotoSelezionata = dati("adoFotoSelezionata");
    adoListaSinonimi = dati("adoListaSinonimi");

    // adoListaFoto feeds both the photo grid and the ListaFoto list. adoSAGeneri and
    // adoFotoSelezionata are bound to no control here.
    mshSASpecie->setDataSource(adoSASpecie);
    ListaSpecie_ord_Genere->setRowSource(adoSpecie_ord_Genere, QStringLiteral("ListaGeneri"));
    ListaSpecie_ord_Specie->setRowSource(adoSpecie_ord_Specie, QStringLiteral("ListaSpecie"));
    mshListaFotoCpl->setDataSource(adoSAFotoTesmi);
    mshListaFoto->setDataSource(adoListaFoto);
    ListaFoto->setRowSource(adoListaFoto, QStringLiteral("NomeFoto"));
    MSHFlexSpecie->setDataSource(adoRecordSpecieSelezionata);
    mshListaSinonimi->setDataSource(adoListaSinonimi);

    // --- Stacking ----------------------------------------------------------------------------------
    // Windowless controls from the top down: the captions of the enlarged view and the arrows over
    // the photograph, the class picture and the author on it, the enlarged photograph over the
    // normal one, and the card's labels below them.
    dichiara(LabelNomeMax);
    dichiara(FotoDx);
    dichiara(FotoSx);
    dichiara(Smile[0]);
    dichiara(LabelAutoreFoto);
    dichiara(LabelAutoreFotoMax);
    dichiara(FotoMax);
    dichiara(FotoCorrente);
    for (QWidget *w : {static_cast<QWidget *>(LabelNome), static_cast<QWidget *>(LabelTitolo), static_cast<QWidget *>(LabelSignificato),
                       static_cast<QWidget *>(LabelSinonimi), static_cast<QWidget *>(LabelDescrizione),
                       static_cast<QWidget *>(LabelDescrizioneFoto), static_cast<QWidget *>(LabelInfo),
                       static_cast<QWidget *>(FotoTmp), static_cast<QWidget *>(Mano)})
        dichiara(w);
    for (int i = 1; i <= 4; ++i)
        dichiara(Smile[size_t(i)]);
    dichiara(ListaSinonimi, true);
    dichiara(VScroll1, true);
    // The buttons above the tab control: back from the enlarged view "Menu" stands 135 twips
    // over its lower edge, and must not be cut.
    dichiara(SSTab1, true);
    dichiara(ComMenu, true);
    dichiara(ComExit, true);
    dichiara(ListaIni, true);
    dichiara(mshSASpecie, true);
    // Tab 0.
    dichiara(LabelAlbero);
    dichiara(LabelSchema);
    dichiara(Label12);
    dichiara(LabelNodo);
    dichiara(LabelNomeNodo);
    dichiara(Sistematica, true);
    // Tab 1.
    dichiara(LabelListaNomi);
    dichiara(Label3);
    dichiara(InfoListaSpecie);
    dichiara(Image1);
    dichiara(Label5);
    dichiara(Label4);
    dichiara(NomiTot);
    dichiara(Frame1, true);
    dichiara(Trova, true);
    dichiara(ListaSpecie_ord_Genere, true);
    dichiara(ListaSpecie_ord_Specie, true);
    // Tab 2: the arrows lie above the page line.
    dichiara(Avanti);
    dichiara(Indietro);
    dichiara(LabelTotFoto);
    dichiara(LabelNomeFoto);
    dichiara(LabelGenere);
    dichiara(Label1);
    for (int k = 0; k <= FotoPerPagina; ++k) {
        dichiara(LabelFoto[size_t(k)]);
        dichiara(Foto[size_t(k)]);
    }
    // Tab 3.
    for (QWidget *w : {static_cast<QWidget *>(InfoTitolo), static_cast<QWidget *>(Label9), static_cast<QWidget *>(Label10),
                       static_cast<QWidget *>(Label11), static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label8),
                       static_cast<QWidget *>(Label6), static_cast<QWidget *>(Label7)})
        dichiara(w);
    for (QWidget *w : {static_cast<QWidget *>(mshListaFotoCpl), static_cast<QWidget *>(mshListaFoto),
                       static_cast<QWidget *>(ListaFoto), static_cast<QWidget *>(lstFotoSelezionate),
                       static_cast<QWidget *>(mshListaSinonimi), static_cast<QWidget *>(MSHFlexSpecie)})
        dichiara(w, true);
    // Applies the declared order; it must come after the last dichiara call.
    applicaStrati();

    // One filter, owned by the window, serves every one-line label listed below.
    auto *accorcia = new TestoAccorciato(this);
    for (Etichetta *e : {LabelNome, LabelSignificato, LabelAutoreFoto, LabelNomeMax, LabelAutoreFotoMax, LabelNodo,
                         LabelNomeNodo, LabelListaNomi, LabelNomeFoto, LabelTotFoto})
        e->installEventFilter(accorcia);

    // Signals are wired only after every control and data view exists, since the collega methods
    // connect to them.
    collegaFinestra();
    collegaAlbero();
    collegaPagine();
    collegaMiniature();
    collegaListe();
    collegaScheda();
    collegaVisore();
    collegaTastiera();
    collegaStampa();
}

Tesmi1::~Tesmi1() = default;

void Tesmi1::collegaFinestra()
{
    // Only the Menu click runs inside gestore; Exit and the mouse handlers are called directly.
    connect(ComMenu, &QToolButton::clicked, this, [this] { gestore([this] { ComMenu_Click(); }); });
    connect(ComExit, &QToolButton::clicked, this, [this] { ComExit_Click(); });
    // The MouseMove argument is ignored; any movement over the icon counts.
    connect(Image1, &ImageBox::MouseMove, this, [this](int) { Image1_MouseMove(); });
    connect(InfoListaSpecie, &Etichetta::MouseMove, this, [this](int) { InfoListaSpecie_MouseMove(); });
    connect(SSTab1, &SchedeTab::MouseDown, this, [this] { SSTab1_MouseDown(); });
}

void Tesmi1::Form_Load()
{
    // 1. 200 twips above the middle of the screen.
    centra(200);

    // 2. Paths.
    const QString base = Percorsi::cartellaBase();
    // The archive, plates and photographs paths all derive from one base folder, stored in
    // TesmiMod and copied into the window's own members.
    TesmiMod::PercorsoArchivio = Percorsi::archivio(base);
    TesmiMod::PercorsoTavole = Percorsi::tavole(base);
    TesmiMod::PercorsoFoto = Percorsi::foto(base);
    CartellaTavole = TesmiMod::PercorsoTavole;
    PercorsoDB = TesmiMod::PercorsoArchivio;

    // 3. Connections, in the window's order.
    for (DatiAdo *d : {adoSAGeneri, adoSASpecie, adoSpecie_ord_Genere, adoSpecie_ord_Specie, adoSAFotoTesmi,
                       adoListaFoto, adoRecordSpecieSelezionata, adoFotoSelezionata, adoListaSinonimi})
        d->setArchivio(PercorsoDB);

    // 4. The genus table. An empty one opens an empty tree rather than refusing the atlas.
    QStringList tabelleVuote;
    // The genus query runs first, because the tree built next depends on it.
    adoSAGeneri->setRecordSource(Query::Generi);
    adoSAGeneri->Refresh();
    if (adoSAGeneri->recordset().RecordCount() > 0) {
        // The count is taken after MoveLast, the usual way to get an exact count from a recordset
        // that may report only the rows reached so far. MoveFirst then leaves the view on its
        // first genus before the tree is built.
        adoSAGeneri->recordset().MoveLast();
        num_SAGeneri = adoSAGeneri->recordset().RecordCount();
        adoSAGeneri->recordset().MoveFirst();
    } else {
        num_SAGeneri = 0;
        // Empty tables are only collected here; a single message for all of them comes at the end.
        tabelleVuote << QStringLiteral("«Tesmi_Generi» (i generi dell'albero)");
    }

    // 5. The tree.
    CreaAlbero();

    // 6. All species, counted; the view stays on its last row.
    adoSASpecie->setRecordSource(Query::Specie);
    adoSASpecie->Refresh();
    if (adoSASpecie->recordset().RecordCount() > 0) {
        adoSASpecie->recordset().MoveLast();
        TesmiMod::num_Specie = adoSASpecie->recordset().RecordCount();
    } else {
        TesmiMod::num_Specie = 0;
        tabelleVuote << QStringLiteral("«Tesmi_Specie» (le specie delle liste)");
    }
    // With an empty table the species total shows 0.
    NomiTot->setCaption(QString::number(TesmiMod::num_Specie));

    // 7. The two species lists.
    adoSpecie_ord_Genere->setRecordSource(Query::ListaPerGenere);
    adoSpecie_ord_Genere->Refresh();
    adoSpecie_ord_Specie->setRecordSource(Query::ListaPerSpecie);
    adoSpecie_ord_Specie->Refresh();

    // 8. The photo views.
    adoListaFoto->setRecordSource(Query::Foto);
    // Both photo views run the same query: one feeds the main photo grid and the list beside it,
    // the other feeds the complete photo grid on the Info tab.
    adoListaFoto->Refresh();
    adoSAFotoTesmi->setRecordSource(Query::Foto);
    adoSAFotoTesmi->Refresh();

    // 9. The photo grid must carry the species columns where the grid procedures look, from column
    // 1 on: the photo list and the thumbnails find their key there. A missing one ends the program.
    TesmiMod::num_col_ListaFoto = contaColonne(*mshListaFoto, QStringLiteral("Tesmi_Foto"));
    // A negative index means the column is missing. Returning skips everything after it, including
    // the start texts, the start plate, the first tab and the empty-tables message.
    if (ProcedureMFG::TrovaColonna(QStringLiteral("ListaGeneri"), *mshListaFoto, TesmiMod::num_col_ListaFoto) < 0)
        return;
    if (ProcedureMFG::TrovaColonna(QStringLiteral("ListaSpecie"), *mshListaFoto, TesmiMod::num_col_ListaFoto) < 0)
        return;

    // 10. The photo count.
    numero_records_adoSAFotoTesmi(TesmiMod::numero_foto);

    // 11. The species grid must carry the key column.
    const int ultimaSpecie = contaColonne(*mshSASpecie, QStringLiteral("Tesmi_Specie"));
    // A false result also ends Form_Load here, with the rest of the set-up not done.
    if (!chiaveSpeciePresente(*mshSASpecie, ultimaSpecie))
        return;

    // 12. The two lists lie exactly on each other.
    Twips::setLeft(ListaSpecie_ord_Specie, Twips::left(ListaSpecie_ord_Genere));
    Twips::setTop(ListaSpecie_ord_Specie, Twips::top(ListaSpecie_ord_Genere));
    Twips::setHeight(ListaSpecie_ord_Specie, Twips::height(ListaSpecie_ord_Genere));
    Twips::setWidth(ListaSpecie_ord_Specie, Twips::width(ListaSpecie_ord_Genere));

    // 13. The start texts.
    LabelNome->setCaption(QStringLiteral("Regno Plantae"));
    LabelDescrizione->setCaption(QStringLiteral("Descrizione iniziale (Regno Plantae)."));

    // 14. The start plate; without the plates folder's fallback picture the photograph stays empty.
    if (!FotoCorrente->LoadPicture(TesmiMod::PercorsoTavole, Ripieghi::Tavola))
        FotoCorrente->svuotaImmagine();

    // 15. The first tab.
    SSTab1->setTab(0);

    // Example: both tables empty gives "…nessuna righe nella tabella «Tesmi_Generi» (…) né nella
    // tabella «Tesmi_Specie» (…)", one sentence naming both. The message is reached only when no
    // key check returned early.
    if (!tabelleVuote.isEmpty()) {
        MsgBox(QStringLiteral("L'archivio «%1» non contiene righe nella tabella %2: l'atlante si apre vuoto. %3")
                   .arg(Archivio::percorsoLeggibile(PercorsoDB), tabelleVuote.join(QStringLiteral(" né nella tabella ")),
                        QString::fromUtf8(Rimedi::AltraCartella)),
               QString::fromUtf8(Messaggi::TitoloErrore));
    }
}

void Tesmi1::ComMenu_Click()
{
    // The atlas window is unloaded before the menu window is shown.
    Unload();
    Finestre::mostra(QStringLiteral("Menu"));
}

void Tesmi1::ComExit_Click()
{
    FineProgramma();
}

void Tesmi1::Image1_MouseMove()
{
    // Hovering the information icon shows the help text, and hovering the text hides it again, so
    // the two handlers act as a toggle.
    InfoListaSpecie->show();
}

void Tesmi1::InfoListaSpecie_MouseMove()
{
    InfoListaSpecie->hide();
}

void Tesmi1::SSTab1_MouseDown()
{
    // Any press on the tab control clears the photo name line and hides the help text, whichever
    // tab is clicked.
    LabelNomeFoto->setCaption(QString());
    InfoListaSpecie->hide();
}
