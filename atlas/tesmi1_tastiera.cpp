// The atlas by keyboard, beside the mouse: the photograph enlarged with Enter or Space and shrunk
// with Esc, the species' photographs stepped with Left and Right, the thumbnails walked with the
// arrows and paged with Page Up and Page Down, and the search box handing the focus to the list,
// or choosing the entry it found with a second Enter.
// Every key ends in the handler the mouse would reach.

#include "tesmi1.h"

#include "ricerca_lista.h"

#include "controls/accessibilita.h"
#include "controls/albero.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/schede_tab.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace {

constexpr int FotoPerColonna = Tesmi1::FotoPerColonna;
constexpr int Miniature = Tesmi1::FotoPerPagina;
// What the last Enter in the search box searched, kept on the box: its text and list.
constexpr auto TrovatoDa = "trovatoDa";

QString suggerimentoTrova()
{
    return QStringLiteral("Scrivere l'inizio del nome e premere Invio");
}

// What a screen reader says after Enter in the search box: the entry found and how many start so.
QString esitoTrova(const ListaDati &lista, int trovato, const QString &testo)
{
    if (trovato < 0 || testo.isEmpty())
        return QStringLiteral("Nessuna specie inizia così");
    const int quante = RicercaLista::quanteInizianoCon(lista, testo);
    if (quante == 1)
        return QStringLiteral("%1: l'unica specie che inizia così").arg(lista.List(trovato));
    return QStringLiteral("%1: la prima di %2 specie che iniziano così").arg(lista.List(trovato)).arg(quante);
}

bool senzaModificatori(const QKeyEvent *e)
{
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The slot an arrow reaches from slot k on a page filled column by column, or 0 past an edge.
int vicina(int k, int tasto)
{
    const int riga = (k - 1) % FotoPerColonna;
    switch (tasto) {
    case Qt::Key_Up: return riga > 0 ? k - 1 : 0;
    case Qt::Key_Down: return riga < FotoPerColonna - 1 && k < Miniature ? k + 1 : 0;
    case Qt::Key_Left: return k - FotoPerColonna >= 1 ? k - FotoPerColonna : 0;
    case Qt::Key_Right: return k + FotoPerColonna <= Miniature ? k + FotoPerColonna : 0;
    default: return 0;
    }
}

} // namespace

void Tesmi1::collegaTastiera()
{
    FotoCorrente->setFocusPolicy(Qt::TabFocus);
    FotoCorrente->setAccessibleName(QStringLiteral("Fotografia: Invio per ingrandire"));
    FotoCorrente->installEventFilter(this);
    FotoMax->setFocusPolicy(Qt::TabFocus);
    FotoMax->setAccessibleName(QStringLiteral("Fotografia ingrandita: Esc per rimpicciolire"));
    FotoSx->setAccessibleName(QStringLiteral("Fotografia precedente"));
    FotoDx->setAccessibleName(QStringLiteral("Fotografia successiva"));
    Avanti->setAccessibleName(QStringLiteral("Pagina successiva delle miniature"));
    Indietro->setAccessibleName(QStringLiteral("Pagina precedente delle miniature"));
    Image1->setAccessibleName(QStringLiteral("Informazioni sulla lista delle specie"));
    for (int k = 1; k <= Miniature; ++k) {
        ImageBox *f = Foto[size_t(k)];
        f->setFocusPolicy(Qt::TabFocus);
        f->installEventFilter(this);
        // The name line follows a key's focus (Tab) as it follows the mouse; the program's own moves
        // of the focus (a tab shown, the page filled) name nothing.
        connect(f, &ImageBox::fuoco, this, [this](int i) { gestore([this, i] { Foto_MouseMove(i); }); });
    }
    Trova->installEventFilter(this);

    // What a screen reader says of the controls that have no text of their own to say.
    const std::pair<QWidget *, const char *> nomi[] = {
        {Sistematica, "Albero sistematico"},
        {SSTab1, "Schede dell'atlante"},
        {SSTab1->tabBar(), "Schede dell'atlante"},
        {Trova, "Trova"},
        {ListaSpecie_ord_Genere, "Specie in ordine di genere"},
        {ListaSpecie_ord_Specie, "Specie in ordine di specie"},
        {ListaSinonimi, "Sinonimi"},
        {VScroll1, "Scorrimento della descrizione"},
        {mshListaFotoCpl, "Tutte le fotografie della selezione"},
        {mshListaFoto, "Fotografie principali della selezione"},
        {ListaFoto, "Nomi delle fotografie principali"},
        {mshListaSinonimi, "Sinonimi"},
        {lstFotoSelezionate, "Fotografie della specie scelta"},
        {MSHFlexSpecie, "Specie selezionata"},
        {ListaIni, "Elenco iniziale"},
    };
    for (const auto &[controllo, nome] : nomi)
        controllo->setAccessibleName(QString::fromUtf8(nome));
    Trova->setAccessibleDescription(suggerimentoTrova());
    // What the last search found is said until the text changes; then the hint again.
    connect(Trova, &QLineEdit::textEdited, this, [this] { Trova->setAccessibleDescription(suggerimentoTrova()); });
    // The card's texts are named by what they say (they take the focus only while they say
    // something); what they are is their description.
    LabelSignificato->setAccessibleDescription(QStringLiteral("Significato del nome"));
    LabelDescrizione->setAccessibleDescription(QStringLiteral("Descrizione della specie"));
    LabelDescrizioneFoto->setAccessibleDescription(QStringLiteral("Descrizione della fotografia"));
}

void Tesmi1::keyPressEvent(QKeyEvent *e)
{
    // Esc leaves the enlarged view from wherever the focus is in it.
    if (e->key() == Qt::Key_Escape && senzaModificatori(e) && !FotoMax->isHidden()) {
        e->accept();
        gestore([this] { FotoMax_Click(); });
        return;
    }
    FinestraBase::keyPressEvent(e);
}

bool Tesmi1::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return FinestraBase::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (!senzaModificatori(k))
        return false;
    const int tasto = k->key();

    if (o == FotoCorrente) {
        // The steps answer only while their arrows are shown, as the mouse finds them.
        if (tasto == Qt::Key_Left && !FotoSx->isHidden()) {
            gestore([this] { FotoSx_Click(); });
            return true;
        }
        if (tasto == Qt::Key_Right && !FotoDx->isHidden()) {
            gestore([this] { FotoDx_Click(); });
            return true;
        }
        return false;
    }

    if (o == Trova) {
        ListaDati *lista = ListaSpecie_ord_Genere->isHidden() ? ListaSpecie_ord_Specie : ListaSpecie_ord_Genere;
        // Down hands the focus to the entry the search found, without choosing it (the first
        // visible one when the text finds none; near the end the found one is not on top).
        if (tasto == Qt::Key_Down) {
            const int trovato = RicercaLista::primaCheIniziaCon(*lista, Trova->text());
            if (trovato >= 0 && !Trova->text().isEmpty()) {
                lista->selectionModel()->setCurrentIndex(lista->model()->index(trovato, 0), QItemSelectionModel::NoUpdate);
                lista->setFocus(Qt::OtherFocusReason);
            } else {
                lista->fuocoSullaPrimaVisibile();
            }
            return true;
        }
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            // The first Enter searches, as the box always did; the entry found becomes the list's
            // current one, where Tab and Down then land. Enter again on the same text chooses it.
            const QString chiave = Trova->text() + QLatin1Char('|') + lista->objectName();
            const int trovato = RicercaLista::primaCheIniziaCon(*lista, Trova->text());
            if (trovato >= 0 && !Trova->text().isEmpty() && Trova->property(TrovatoDa).toString() == chiave) {
                gestore([lista, trovato] { lista->clicca(trovato); });
                return true;
            }
            gestore([this] { Trova_KeyDown(TastoInvio); });
            Trova->setProperty(TrovatoDa, trovato >= 0 ? chiave : QString());
            Accessibilita::annuncia(Trova, esitoTrova(*lista, trovato, Trova->text()));
            if (trovato >= 0)
                lista->selectionModel()->setCurrentIndex(lista->model()->index(trovato, 0), QItemSelectionModel::NoUpdate);
            return true;
        }
        return false;
    }

    for (int i = 1; i <= Miniature; ++i) {
        if (o != Foto[size_t(i)])
            continue;
        if (tasto == Qt::Key_PageDown || tasto == Qt::Key_PageUp) {
            ImageBox *freccia = tasto == Qt::Key_PageDown ? Avanti : Indietro;
            if (freccia->isHidden())
                return true;
            gestore([this, tasto] { tasto == Qt::Key_PageDown ? Avanti_Click() : Indietro_Click(); });
            // The focus stays on its slot, or on the last one of a shorter page, and the key names it.
            int j = i;
            while (j > 1 && Foto[size_t(j)]->isHidden())
                --j;
            if (!Foto[size_t(j)]->isHidden()) {
                Foto[size_t(j)]->prendiFuoco(true);
                gestore([this, j] { Foto_MouseMove(j); });
            }
            return true;
        }
        const int j = vicina(i, tasto);
        if (tasto == Qt::Key_Up || tasto == Qt::Key_Down || tasto == Qt::Key_Left || tasto == Qt::Key_Right) {
            // An arrow past the page's edge leaves the focus where it is, shown now.
            const int dove = j > 0 && !Foto[size_t(j)]->isHidden() ? j : i;
            Foto[size_t(dove)]->prendiFuoco(true);
            if (dove != i)
                gestore([this, dove] { Foto_MouseMove(dove); });
            return true;
        }
        return false;
    }
    return false;
}
