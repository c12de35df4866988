/*
 * Opens an entry chosen in the search window in the section that shows it, repeating the clicks a
 * user would make there, and makes Ctrl+F show the search window. apri() first hides or unloads
 * every visible program window except the search window. It then shows the atlas, the glossary or
 * the lessons window by name and works their controls through each window's gestore. Controls are
 * looked up by object name with controllo(); when one is missing, that step and the ones after it
 * are skipped without a message.
 */
#include "apertura_ricerca.h"

#include "atlas/tesmi1.h"
#include "controls/albero.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/lista_dati.h"
#include "controls/schede_tab.h"
#include "finder/finestra_ricerca.h"
#include "glossary/glossario.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

const QString NomeRicerca = QStringLiteral("Ricerca");

// The atlas's tabs: the systematic tree and the species lists.
constexpr int TabAlbero = 0;
constexpr int TabListe = 1;

// Returns the first child of type T named `nome`. With `indice` at 0 or above, only an Etichetta
// whose indice() equals it qualifies, so any other T always gives nullptr. For example,
// controllo<Etichetta>(g, "AlfaGlo", 3) gives the letter label with index 3.
template <class T>
T *controllo(const QObject *finestra, const QString &nome, int indice = -1)
{
    for (T *w : finestra->findChildren<T *>(nome)) {
        if (indice < 0)
            return w;
        if (auto *e = qobject_cast<Etichetta *>(w); e && e->indice() == indice)
            return w;
    }
    return nullptr;
}

// Ctrl+F from any window of the program: the search window, its field ready for a new text.
class ScorciatoiaRicerca : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (!k->matches(QKeySequence::Find))
            return false;
        auto *w = static_cast<QWidget *>(o)->window();
        // Only program windows react, and the search window lets its own Ctrl+F pass on to its
        // widgets.
        if (!qobject_cast<FinestraBase *>(w) || w->objectName() == NomeRicerca)
            return false;
        Finestre::mostra(NomeRicerca);
        // Consumed, so the focused widget does not also act on the key.
        return true;
    }
};

// The windows on show give way: each hides, the atlas is unloaded (as its Menu button does, so
// the next visit loads it anew).
void lasciaFinestre()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<FinestraBase *>(w);
        if (!f || !f->isVisible() || f->objectName() == NomeRicerca)
            continue;
        // The atlas is unloaded, not hidden, so that showing it again builds it from scratch.
        if (f->objectName() == QLatin1String("Tesmi1"))
            f->Unload();
        else
            f->Hide();
    }
}

void apriSpecie(const Ricerca::Voce &v, Tesmi1 *atlante)
{
    auto *schede = controllo<SchedeTab>(atlante, QStringLiteral("SSTab1"));
    auto *lista = controllo<ListaDati>(atlante, QStringLiteral("ListaSpecie_ord_Genere"));
    if (!lista)
        return;
    if (schede)
        schede->setTab(TabListe);
    // The first row whose text equals the key exactly wins. Without a match, the tab has still
    // been switched but nothing is clicked.
    for (int i = 0; i < lista->ListCount(); ++i) {
        if (lista->List(i) != v.chiave)
            continue;
        lista->setTopIndex(i);
        atlante->gestore([lista, i] { lista->clicca(i); });
        break;
    }
    if (v.tipo != Ricerca::Tipo::Foto)
        return;
    // The photograph: stepped to with the viewer's next arrow, as the user would.
    auto *foto = controllo<CasellaElenco>(atlante, QStringLiteral("lstFotoSelezionate"));
    if (!foto)
        return;
    int k = -1;
    // An exact name is preferred, with a case-insensitive match as fallback. With neither, k stays
    // -1 and no arrow is pressed. With k = 2, FotoDx_Click runs twice, stepping from the first
    // photo.
    for (int i = 0; i < foto->ListCount() && k < 0; ++i)
        if (foto->List(i) == v.foto)
            k = i;
    for (int i = 0; i < foto->ListCount() && k < 0; ++i)
        if (foto->List(i).compare(v.foto, Qt::CaseInsensitive) == 0)
            k = i;
    for (int passo = 0; passo < k; ++passo)
        atlante->gestore([atlante] { atlante->FotoDx_Click(); });
}

void apriTavola(const Ricerca::Voce &v, Tesmi1 *atlante)
{
    auto *schede = controllo<SchedeTab>(atlante, QStringLiteral("SSTab1"));
    auto *albero = controllo<Albero>(atlante, QStringLiteral("Sistematica"));
    if (!albero || !albero->esiste(v.nodo))
        return;
    if (schede)
        schede->setTab(TabAlbero);
    atlante->gestore([albero, &v] { albero->clicca(v.nodo); });
}

void apriTermine(const Ricerca::Voce &v, FinestraBase *glossario)
{
    // Its letter first, as the reader would choose it, then the term.
    for (int i = 0; i < Glossario::NumeroLettere; ++i) {
        // The 'AlfaGlo' labels share one name and differ by index, so each letter is found by its
        // index.
        auto *lettera = controllo<Etichetta>(glossario, QStringLiteral("AlfaGlo"), i);
        if (lettera && Glossario::iniziaCon(v.chiave, lettera->Caption())) {
            glossario->gestore([lettera, i] { emit lettera->Click(i); });
            break;
        }
    }
    auto *lista = controllo<CasellaElenco>(glossario, QStringLiteral("Lista"));
    if (!lista)
        return;
    // The stored row is trusted only while it still holds the key. For example, riga 5 with
    // List(5) equal to the key gives r = 5 without scanning; otherwise the whole list is searched.
    int r = v.riga >= 0 && v.riga < lista->ListCount() && lista->List(v.riga) == v.chiave ? v.riga : -1;
    for (int i = 0; i < lista->ListCount() && r < 0; ++i)
        if (lista->List(i) == v.chiave)
            r = i;
    if (r >= 0) {
        lista->scrollToItem(lista->item(r));
        glossario->gestore([lista, r] { lista->setListIndex(r); });
    }
}

void apriLezione(const Ricerca::Voce &v, FinestraBase *morfologia)
{
    auto *albero = controllo<Albero>(morfologia, QStringLiteral("TreeView1"));
    if (!albero)
        return;
    const int i = albero->indicePerChiave(v.chiave);
    // Only a positive index is clicked; 0 or a negative result leaves the tree untouched.
    if (i > 0)
        morfologia->gestore([albero, i] { albero->clicca(i); });
}

} // namespace

namespace AperturaRicerca {

void registra()
{
    Finestre::registra(NomeRicerca, [] {
        auto *f = new FinestraRicerca;
        // Each search window created routes its choice to apri().
        QObject::connect(f, &FinestraRicerca::apri, f, [](const Ricerca::Voce &v) { apri(v); });
        return f;
    });
    // Parented to qApp, the filter lasts as long as the application and sees key presses for every
    // widget.
    qApp->installEventFilter(new ScorciatoiaRicerca(qApp));
}

void apri(const Ricerca::Voce &voce)
{
    // Done before the target is shown, so that the section opened ends up the only one visible
    // besides the search window.
    lasciaFinestre();
    switch (voce.tipo) {
    case Ricerca::Tipo::Specie:
    case Ricerca::Tipo::Foto:
    case Ricerca::Tipo::Tavola: {
        auto *atlante = qobject_cast<Tesmi1 *>(Finestre::mostra(QStringLiteral("Tesmi1")));
        if (!atlante)
            return;
        if (voce.tipo == Ricerca::Tipo::Tavola)
            apriTavola(voce, atlante);
        else
            apriSpecie(voce, atlante);
        return;
    }
    case Ricerca::Tipo::Glossario:
        if (FinestraBase *g = Finestre::mostra(QStringLiteral("Glossario")))
            apriTermine(voce, g);
        return;
    case Ricerca::Tipo::Lezione:
        if (FinestraBase *m = Finestre::mostra(QStringLiteral("Tesmi2")))
            apriLezione(voce, m);
        return;
    }
}

} // namespace AperturaRicerca
