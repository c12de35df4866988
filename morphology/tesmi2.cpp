/*
 * Drives the morphology lessons window. The constructor builds and places the controls. Form_Load
 * fills the tree from the topics table and opens page "A". From then on, every move passes through
 * ChiaveCorrente, the key of the page being shown. A tree click sets that key directly. The arrows
 * and their keys instead turn the key into the tree's node index, step that index in index order
 * with jumps between chapters and their topics, and then let VaiAPagina set the key back.
 * MostraPagina loads the picture named by the key and announces the position to screen readers.
 */
#include "tesmi2.h"

#include "topics/argomenti.h"
#include "disegni.h"

#include "common/grafica.h"
#include "common/tesmi_mod.h"
#include "archive/percorsi.h"
#include "controls/accessibilita.h"
#include "controls/albero.h"
#include "controls/caratteri.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/messaggi.h"
#include "controls/pulsante.h"
#include "controls/twips.h"
#include "pictures/ripieghi.h"

#include <QKeyEvent>

namespace {

// Each lookup is a linear search that returns nullptr when no chapter matches. The pointers point
// into Argomenti::capitoli(), and the arrows reach a neighbouring chapter by pointer arithmetic,
// so the chapters must stay adjacent in that container.
const Argomenti::Capitolo *capitoloConIndice(int indice)
{
    for (const auto &c : Argomenti::capitoli())
        if (c.indice == indice)
            return &c;
    return nullptr;
}

const Argomenti::Capitolo *capitoloCheIniziaCon(int indice)
{
    for (const auto &c : Argomenti::capitoli())
        if (c.primo == indice)
            return &c;
    return nullptr;
}

const Argomenti::Capitolo *capitoloCheFinisceCon(int indice)
{
    for (const auto &c : Argomenti::capitoli())
        if (c.ultimo == indice)
            return &c;
    return nullptr;
}

// The walk's two ends, where an arrow leaves the page as it is.
int primaPagina() { return Argomenti::capitoli().front().indice; }
// Node indexes equal topic indexes, so the last page is the table's size: with 8 topics the walk
// ends at node 8.
int ultimaPagina() { return int(Argomenti::tabella().size()); }

} // namespace

Tesmi2::Tesmi2()
    : FinestraBase(QStringLiteral("Tesmi2"), 15330, 10725)
{
    setWindowTitle(QString());
    // No caption, as designed; a screen reader still names the window.
    setAccessibleName(QStringLiteral("Morfologia"));
    setWindowIcon(Grafica::iconaFinestra());
    setColoreSfondo(Grafica::Colori::Crema);
    setImmagineSfondo(DisegniMorfologia::sfondo());

    Label2 = new Etichetta(this, QStringLiteral("Label2"), QStringLiteral("Indice"));
    Twips::posiziona(Label2, 360, 240, 4455, 375);
    Label2->setFont(Caratteri::font(QStringLiteral("Arial"), 14.25, true));
    Label2->setColore(Grafica::Colori::VerdeScuro);
    Label2->setCentrato(true);
    dichiara(Label2);

    TreeView1 = new Albero(this, QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("Indice delle lezioni"));
    Twips::posiziona(TreeView1, 360, 600, 4455, 8655);
    TreeView1->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 8.25));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Page Up and Page Down pass through the tree to the window, so keyPressEvent turns them into
    // arrow steps even while the tree has the focus; Left and Right stay with the tree.
    TreeView1->lasciaAllaFinestra({Qt::Key_PageUp, Qt::Key_PageDown});
    dichiara(TreeView1, true);
    connect(TreeView1, &Albero::NodeClick, this, [this](int i) { gestore([&] { TreeView1_NodeClick(i); }); });

    Label1 = new Etichetta(this, QStringLiteral("Label1"));
    Twips::posiziona(Label1, 1440, 9720, 1695, 255);
    Label1->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 8.25));
    dichiara(Label1);

    ComMenu = new PulsanteGrafico(this, QStringLiteral("ComMenu"), QStringLiteral("Menu"), QStringLiteral("Torna al menu"));
    Twips::posiziona(ComMenu, 3480, 9480, 615, 855);
    ComMenu->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 9.75));
    ComMenu->setPicture(Grafica::immagineMenu());
    dichiara(ComMenu, true);
    connect(ComMenu, &QToolButton::clicked, this, [this] { gestore([&] { ComMenu_Click(); }); });

    ComExit = new PulsanteGrafico(this, QStringLiteral("ComExit"), QStringLiteral("Exit"), QStringLiteral("Chiude il programma"));
    Twips::posiziona(ComExit, 4200, 9480, 615, 855);
    ComExit->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 9.75));
    ComExit->setPicture(Grafica::immagineEsci());
    dichiara(ComExit, true);
    connect(ComExit, &QToolButton::clicked, this, [this] { ComExit_Click(); });

    // The arrows sit on the page's lower right corner: declared before the page, they stay on top
    // of it and can always be clicked.
    FrecciaIndietro = new ImageBox(this, QStringLiteral("FrecciaIndietro"));
    Twips::posiziona(FrecciaIndietro, 14280, 10200, 360, 360);
    FrecciaIndietro->setPicture(DisegniMorfologia::freccia(false));
    FrecciaIndietro->setToolTip(QStringLiteral("Pagina precedente"));
    FrecciaIndietro->setAccessibleName(QStringLiteral("Pagina precedente"));
    FrecciaIndietro->setFocusPolicy(Qt::TabFocus);
    dichiara(FrecciaIndietro);
    connect(FrecciaIndietro, &ImageBox::Click, this, [this](int) { gestore([&] { FrecciaIndietro_Click(); }); });

    FrecciaAvanti = new ImageBox(this, QStringLiteral("FrecciaAvanti"));
    Twips::posiziona(FrecciaAvanti, 14760, 10200, 360, 360);
    FrecciaAvanti->setPicture(DisegniMorfologia::freccia(true));
    FrecciaAvanti->setToolTip(QStringLiteral("Pagina successiva"));
    FrecciaAvanti->setAccessibleName(QStringLiteral("Pagina successiva"));
    FrecciaAvanti->setFocusPolicy(Qt::TabFocus);
    dichiara(FrecciaAvanti);
    connect(FrecciaAvanti, &ImageBox::Click, this, [this](int) { gestore([&] { FrecciaAvanti_Click(); }); });

    NoteBmp = new ImageBox(this, QStringLiteral("NoteBmp"));
    Twips::posiziona(NoteBmp, 5760, 240, 9105, 10320);
    NoteBmp->setStretch(false);
    dichiara(NoteBmp);

    applicaStrati();
}

void Tesmi2::Form_Load()
{
    centra();
    // The folder is set before MostraPagina, which builds the page's path from it, and the index
    // is built before any key is looked up in the tree.
    TesmiMod::PercorsoMorfologia = Percorsi::morfologia(Percorsi::cartellaBase());
    CreaIndice();
    ChiaveCorrente = QStringLiteral("A");
    MostraPagina();
    Label1->setCaption(ChiaveCorrente);
    TreeView1->seleziona(TreeView1->indicePerChiave(ChiaveCorrente));
}

void Tesmi2::CreaIndice()
{
    // The table lists the chapters before the sub-topics, so each parent exists when its children
    // are added and the node indexes come out as the topics' indexes.
    for (const auto &a : Argomenti::tabella()) {
        const int genitore = a.capitolo.isEmpty() ? 0 : TreeView1->indicePerChiave(a.capitolo);
        TreeView1->aggiungi(genitore, a.testo, a.chiave);
    }
    // Only chapter "A" starts open; the arrows open and close chapters as the walk crosses them.
    TreeView1->setEspanso(TreeView1->indicePerChiave(QStringLiteral("A")), true);
}

void Tesmi2::MostraPagina()
{
    NoteBmp->setVisible(true);
    const QString &cartella = TesmiMod::PercorsoMorfologia;
    // Each key names its own picture: key "A" shows A.jpg from the morphology folder.
    const QString pagina = ChiaveCorrente + QStringLiteral(".jpg");
    // A page that is there but cannot be read is treated as a missing one; a missing fallback
    // leaves the box empty rather than showing the previous page under the new key.
    if (!NoteBmp->caricaScelta(cartella, pagina, Ripieghi::PaginaMorfologia))
        NoteBmp->svuotaImmagine();
    // The arrows say which page is shown, so a screen reader speaks it after each step.
    if (const int i = TreeView1->indicePerChiave(ChiaveCorrente); i > 0) {
        // At node 5 of 8 this reads the node's text followed by ", pagina 5 di 8"; an index of 0
        // announces nothing.
        const QString detta = QStringLiteral("%1, pagina %2 di %3").arg(TreeView1->testo(i)).arg(i).arg(ultimaPagina());
        Accessibilita::annuncia(FrecciaAvanti, detta);
        Accessibilita::annuncia(FrecciaIndietro, detta);
    }
}

void Tesmi2::VaiAPagina(int indice)
{
    // Unlike a tree click, an arrow step must select and scroll to the new node itself so the tree
    // follows the page; Label1 keeps the number the arrow handler wrote.
    ChiaveCorrente = TreeView1->chiave(indice);
    TreeView1->seleziona(indice);
    TreeView1->scrollToItem(TreeView1->nodo(indice));
    MostraPagina();
}

void Tesmi2::TreeView1_NodeClick(int indice)
{
    ChiaveCorrente = TreeView1->chiave(indice);
    MostraPagina();
    // The status line shows key and index, for example "B - 7".
    Label1->setCaption(ChiaveCorrente + QStringLiteral(" - ") + QString::number(indice));
}

void Tesmi2::FrecciaAvanti_Click()
{
    // An index of 0 is no page, so the arrow does nothing; otherwise the status line shows the
    // index being left, not the one reached.
    const int i = TreeView1->indicePerChiave(ChiaveCorrente);
    if (i == 0)
        return;
    Label1->setCaption(QString::number(i));
    // Chapters precede their topics in index order. So from a chapter the step goes to its first
    // topic, from a chapter's last topic to the next chapter (closing the old one), and the final
    // page stays put. With chapters at 1 and 2 and their topics at 3–5 and 6–8: 1→3, 4→5, 5→2,
    // 2→6, 8→8.
    int n = i + 1;
    if (const auto *c = capitoloConIndice(i)) {
        TreeView1->setEspanso(c->indice, true);
        n = c->primo;
    } else if (const auto *c = capitoloCheFinisceCon(i); c && c != &Argomenti::capitoli().back()) {
        const auto *seguente = c + 1;
        TreeView1->setEspanso(c->indice, false);
        TreeView1->setEspanso(seguente->indice, true);
        n = seguente->indice;
    } else if (i == ultimaPagina()) {
        n = i;
    }
    VaiAPagina(n);
}

void Tesmi2::FrecciaIndietro_Click()
{
    const int i = TreeView1->indicePerChiave(ChiaveCorrente);
    if (i == 0)
        return;
    Label1->setCaption(QString::number(i));
    // With the same layout: 2→5 (into chapter 1's last topic), 6→2, 3→1, 5→4, 1→1.
    int p = i - 1;
    // This is tested first so that capitoloConIndice never yields the front chapter, whose c - 1
    // would point before the container.
    if (i == primaPagina()) {
        p = i;
    } else if (const auto *c = capitoloConIndice(i)) {
        const auto *precedente = c - 1;
        TreeView1->setEspanso(c->indice, false);
        TreeView1->setEspanso(precedente->indice, true);
        p = precedente->ultimo;
    } else if (const auto *c = capitoloCheIniziaCon(i)) {
        TreeView1->setEspanso(c->indice, true);
        p = c->indice;
    }
    VaiAPagina(p);
}

void Tesmi2::ComMenu_Click()
{
    Hide();
    Finestre::mostra(QStringLiteral("Menu"));
}

void Tesmi2::ComExit_Click()
{
    FineProgramma();
}

void Tesmi2::keyPressEvent(QKeyEvent *e)
{
    // KeypadModifier is masked off, so the number pad's arrows and Page keys work too; with Shift,
    // Ctrl or Alt held the key goes to the base class.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_Right:
            e->accept();
            gestore([&] { FrecciaAvanti_Click(); });
            return;
        case Qt::Key_PageUp:
        case Qt::Key_Left:
            e->accept();
            gestore([&] { FrecciaIndietro_Click(); });
            return;
        default:
            break;
        }
    }
    FinestraBase::keyPressEvent(e);
}
