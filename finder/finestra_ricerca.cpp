/*
 * Runs the search window: a text field, a status line and a two-level list of results grouped by
 * kind, with a close button. When the window is shown, the search index for the current base
 * folder is built on another thread through m_preparazione, and indicePreparato stores it or its
 * error. Each burst of typing is coalesced into one cerca, whose outcome mostraEsito writes into
 * the existing list items. Opening a result hides the window and emits apri with a copy of the
 * entry, and keys typed in the field can move the list's current item.
 */
#include "finestra_ricerca.h"

#include "disegno_risultato.h"
#include "common/grafica.h"
#include "common/preparazione_ricerca.h"
#include "controls/accessibilita.h"
#include "controls/caratteri.h"
#include "controls/etichetta.h"
#include "controls/pulsante.h"
#include "controls/twips.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"
#include "archive/rimedi.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPoint>
#include <QTimer>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Turns each matched span into QPoint(start, length), the form DisegnoRisultato reads from
// RuoloEvidenze as x = start, y = length.
QVariantList evidenze(const Ricerca::Risultato &r)
{
    QVariantList l;
    for (const auto &[inizio, lunghezza] : r.evidenziate)
        l.append(QPoint(inizio, lunghezza));
    return l;
}

// The keypad flag is ignored so that keypad arrows and keypad Enter, which carry it, count as
// unmodified keys.
bool senzaModificatori(const QKeyEvent *e)
{
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

FinestraRicerca::FinestraRicerca()
    : FinestraBase(QStringLiteral("Ricerca"), 9600, 8640)
{
    setWindowTitle(QStringLiteral("Cerca in Tesmi"));
    setWindowIcon(Grafica::iconaFinestra());
    setColoreSfondo(QColor(0xC0, 0xC0, 0xC0));

    TestoRicerca = new QLineEdit(this);
    TestoRicerca->setObjectName(QStringLiteral("TestoRicerca"));
    TestoRicerca->setPlaceholderText(QStringLiteral("Specie, sinonimi, descrizioni, glossario, lezioni…"));
    TestoRicerca->setAccessibleName(QStringLiteral("Testo da cercare"));
    TestoRicerca->setClearButtonEnabled(true);
    TestoRicerca->setFont(Caratteri::font(QStringLiteral("Arial"), 11.25));
    Twips::posiziona(TestoRicerca, 120, 120, 9360, 420);
    dichiara(TestoRicerca, true);
    TestoRicerca->installEventFilter(this);
    // Each change is routed through TestoRicerca_Change, which runs one search for a burst of
    // keystrokes.
    connect(TestoRicerca, &QLineEdit::textChanged, this, [this] { gestore([this] { TestoRicerca_Change(); }); });
    // Enter in the field opens the current result, or the first one when nothing is chosen.
    connect(TestoRicerca, &QLineEdit::returnPressed, this, [this] { gestore([this] { apriScelto(); }); });

    LabelEsito = new Etichetta(this, QStringLiteral("LabelEsito"));
    LabelEsito->setFont(Caratteri::font(QStringLiteral("Arial"), 9.75, true));
    LabelEsito->setColore(QColor(0, 0, 128));
    LabelEsito->setAccessibleName(QStringLiteral("Esito della ricerca"));
    Twips::posiziona(LabelEsito, 120, 600, 9360, 300);
    dichiara(LabelEsito);

    Risultati = new QTreeWidget(this);
    Risultati->setObjectName(QStringLiteral("Risultati"));
    Risultati->setAccessibleName(QStringLiteral("Risultati della ricerca"));
    Risultati->setHeaderHidden(true);
    Risultati->setRootIsDecorated(false);
    // The delegate is parented to the list, so Qt deletes it with the list.
    Risultati->setItemDelegate(new DisegnoRisultato(Risultati));
    Risultati->setFont(Caratteri::font(QStringLiteral("Arial"), 9.75));
    // No horizontal scrolling: the delegate cuts each line at the row's width rather than widening
    // the row.
    Risultati->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Twips::posiziona(Risultati, 120, 960, 9360, 6720);
    dichiara(Risultati, true);
    Risultati->installEventFilter(this);
    connect(Risultati, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { gestore([this, item] { apriVoce(item); }); });

    ComChiudi = new PulsanteGrafico(this, QStringLiteral("ComChiudi"), QStringLiteral("Chiudi"),
                                    QStringLiteral("Chiude la ricerca (Esc)"));
    Twips::posiziona(ComChiudi, 8640, 7800, 840, 600);
    dichiara(ComChiudi, true);
    connect(ComChiudi, &QToolButton::clicked, this, [this] { gestore([this] { ComChiudi_Click(); }); });

    // Fires on the GUI thread when the background index build ends, whether it succeeded or
    // failed.
    connect(&m_preparazione, &QFutureWatcherBase::finished, this, [this] { gestore([this] { indicePreparato(); }); });

    setTabOrder(TestoRicerca, Risultati);
    setTabOrder(Risultati, ComChiudi);
    applicaStrati();
}

FinestraRicerca::~FinestraRicerca()
{
    // A build still running ends before its watcher goes.
    m_preparazione.waitForFinished();
}

void FinestraRicerca::Form_Load()
{
    // Before the index is ready, mostraEsito shows the waiting message in place of results.
    centra();
    mostraEsito();
}

void FinestraRicerca::showEvent(QShowEvent *e)
{
    FinestraBase::showEvent(e);
    TestoRicerca->setFocus(Qt::OtherFocusReason);
    TestoRicerca->selectAll();
    // The folder may have changed since the index was built (another folder chosen for this run).
    const QString base = Percorsi::cartellaBase();
    // An index built for folder A while the base is now B is rebuilt, but a build already running
    // for B is not started twice.
    if ((!m_indice || m_indice->cartella() != base) && m_cartellaInPreparazione != base)
        preparaIndice();
}

void FinestraRicerca::preparaIndice()
{
    const QString base = Percorsi::cartellaBase();
    m_cartellaInPreparazione = base;
    // Cleared first so the mostraEsito below no longer shows a previous failure's message.
    m_erroreIndice.clear();
    m_preparazione.setFuture(QtConcurrent::run([base]() -> Preparato {
        // The build started while the menu showed, waited for here; nothing may escape the other
        // thread: a failure comes back as its message.
        try {
            return {PreparazioneRicerca::indice(base), {}};
        } catch (const ErroreArchivio &e) {
            return {nullptr, e.messaggio()};
        } catch (...) {
            return {nullptr, QStringLiteral("La ricerca non è disponibile: l'archivio non si può leggere. %1")
                                   .arg(QString::fromUtf8(Rimedi::ControllareArchivio))};
        }
    }));
    mostraEsito();
}

void FinestraRicerca::indicePreparato()
{
    // The result is taken by value so the index pointer can be moved out of it.
    Preparato pronto = m_preparazione.result();
    m_cartellaInPreparazione.clear();
    if (!pronto.indice) {
        m_erroreIndice = pronto.errore;
        mostraEsito();
        return;
    }
    // A fresh index is searched at once with whatever the field already holds.
    m_indice = std::move(pronto.indice);
    cerca();
}

void FinestraRicerca::TestoRicerca_Change()
{
    // Keys typed faster than a search runs are searched once, where they stop: the search runs
    // when the window has handled the keys already waiting.
    if (m_ricercaInCoda)
        return;
    // Until the queued call runs, further changes return early, so ten fast keystrokes cost one
    // search on the final text.
    m_ricercaInCoda = true;
    QTimer::singleShot(0, this, [this] {
        m_ricercaInCoda = false;
        gestore([this] { cerca(); });
    });
}

void FinestraRicerca::cerca()
{
    if (!m_indice) {
        mostraEsito();
        return;
    }
    Ricerca::Opzioni o;
    o.limite = RisultatiPerTipo;
    // Each kind of result is capped at RisultatiPerTipo, and conteggi still holds each kind's full
    // count.
    m_esito = m_indice->cerca(TestoRicerca->text(), o);
    mostraEsito();
}

void FinestraRicerca::mostraEsito()
{
    if (!m_erroreIndice.isEmpty()) {
        Risultati->clear();
        esito(m_erroreIndice);
        return;
    }
    if (!m_indice) {
        Risultati->clear();
        esito(QStringLiteral("Preparazione della ricerca…"));
        return;
    }
    esito(m_esito.intestazione());
    // The items already there are given the new results rather than made again: most keystrokes
    // change only part of the list, and an item given what it already shows changes nothing, so
    // the list neither lays itself out again nor repaints rows that stay. Nothing chosen and the
    // top in view, as a list made afresh.
    Risultati->setCurrentItem(nullptr);
    // With nothing current, a later Enter goes through apriScelto's path to the first result.
    Risultati->clearSelection();
    int gruppi = 0;
    size_t i = 0;
    for (Ricerca::Tipo tipo : Ricerca::Tipi) {
        const int n = m_esito.conteggi[size_t(tipo)];
        if (n == 0)
            continue;
        // Headings are reused by position: the n-th non-empty kind takes the n-th existing
        // top-level item.
        QTreeWidgetItem *gruppo = gruppi < Risultati->topLevelItemCount() ? Risultati->topLevelItem(gruppi) : nullptr;
        if (!gruppo) {
            gruppo = new QTreeWidgetItem;
            QFont f = Risultati->font();
            f.setBold(true);
            gruppo->setFont(0, f);
            // Enabled but not selectable, so a heading can never become the chosen result.
            gruppo->setFlags(Qt::ItemIsEnabled);
            Risultati->addTopLevelItem(gruppo);
        }
        ++gruppi;
        const int mostrati = std::min(n, RisultatiPerTipo);
        // If 57 entries match and 20 are shown, the heading reads "Nome (57, i primi 20)"; when
        // all fit, only the count is shown.
        gruppo->setText(0, n > mostrati ? QStringLiteral("%1 (%2, i primi %3)").arg(Ricerca::nomeGruppo(tipo)).arg(n).arg(mostrati)
                                        : QStringLiteral("%1 (%2)").arg(Ricerca::nomeGruppo(tipo)).arg(n));
        int figli = 0;
        QList<QTreeWidgetItem *> nuovi;
        // Consumes results while they stay of this kind, so the outcome must keep each kind's
        // results together in the order of Ricerca::Tipi; i carries on across groups.
        for (; i < m_esito.risultati.size() && m_esito.risultati[i].voce->tipo == tipo; ++i) {
            const Ricerca::Risultato &r = m_esito.risultati[i];
            QTreeWidgetItem *item = figli < gruppo->childCount() ? gruppo->child(figli) : nullptr;
            if (!item) {
                // Filled before it joins the list: one insertion for them all, not one per value.
                item = new QTreeWidgetItem;
                nuovi.append(item);
            }
            ++figli;
            // This plain text is what the item exposes for assistive technology, while the
            // delegate draws the roles below.
            item->setText(0, r.voce->titolo + QStringLiteral(": ") + r.estratto);
            item->setData(0, DisegnoRisultato::RuoloTitolo, r.voce->titolo);
            item->setData(0, DisegnoRisultato::RuoloEstratto, r.estratto);
            item->setData(0, DisegnoRisultato::RuoloEvidenze, evidenze(r));
            // Position in m_esito.risultati, which apriVoce reads back and checks against the
            // current outcome.
            item->setData(0, DisegnoRisultato::RuoloIndice, int(i));
        }
        if (!nuovi.isEmpty())
            gruppo->addChildren(nuovi);
        // Surplus children from a longer previous list are removed from the end and deleted.
        while (gruppo->childCount() > figli)
            delete gruppo->takeChild(gruppo->childCount() - 1);
        gruppo->setExpanded(true);
    }
    // Same trimming for headings of kinds that no longer match.
    while (Risultati->topLevelItemCount() > gruppi)
        delete Risultati->takeTopLevelItem(Risultati->topLevelItemCount() - 1);
    Risultati->scrollToTop();
}

void FinestraRicerca::esito(const QString &testo)
{
    LabelEsito->setCaption(testo);
    // Said where the user is typing as well: a screen reader speaks the counts after each search.
    Accessibilita::annuncia(LabelEsito, testo);
    // Both widgets announce it, so the counts are heard whichever one has focus.
    Accessibilita::annuncia(TestoRicerca, testo);
}

void FinestraRicerca::spostaScelta(int passo)
{
    // The results in order, group headings left out.
    QList<QTreeWidgetItem *> voci;
    for (int g = 0; g < Risultati->topLevelItemCount(); ++g)
        for (int c = 0; c < Risultati->topLevelItem(g)->childCount(); ++c)
            voci << Risultati->topLevelItem(g)->child(c);
    if (voci.isEmpty())
        return;
    // indexOf gives -1 when nothing is current or a heading is current, and that case goes to the
    // first or last result.
    const int ora = int(voci.indexOf(Risultati->currentItem()));
    // From a known position the step is clamped: with 3 results and the third current, Down
    // computes clamp(3, 0, 2) = 2 and stays put.
    const int nuovo = ora < 0 ? (passo > 0 ? 0 : int(voci.size()) - 1) : std::clamp(ora + passo, 0, int(voci.size()) - 1);
    Risultati->setCurrentItem(voci.at(nuovo));
    Risultati->scrollToItem(voci.at(nuovo));
}

void FinestraRicerca::apriScelto()
{
    QTreeWidgetItem *item = Risultati->currentItem();
    // A heading has no title role, so it counts as nothing chosen.
    if (!item || !item->data(0, DisegnoRisultato::RuoloTitolo).isValid()) {
        // Enter with nothing chosen opens the best result.
        spostaScelta(1);
        item = Risultati->currentItem();
    }
    // With no results at all the current item is still null or a heading, and apriVoce ignores it.
    apriVoce(item);
}

void FinestraRicerca::apriVoce(QTreeWidgetItem *item)
{
    if (!item || !item->data(0, DisegnoRisultato::RuoloIndice).isValid())
        return;
    const int i = item->data(0, DisegnoRisultato::RuoloIndice).toInt();
    // An index from an outcome that has since changed size is dropped instead of read out of
    // range.
    if (i < 0 || size_t(i) >= m_esito.risultati.size())
        return;
    // The index (and the entry) stays alive while the shell opens it.
    const std::shared_ptr<Ricerca::Indice> indice = m_indice;
    // The entry is copied, so the emitted value does not depend on m_esito after the window hides.
    const Ricerca::Voce voce = *m_esito.risultati[size_t(i)].voce;
    Hide();
    emit apri(voce);
}

void FinestraRicerca::ComChiudi_Click()
{
    Hide();
}

bool FinestraRicerca::eventFilter(QObject *o, QEvent *e)
{
    // Only the search field and the result list are filtered; every other event goes on to the
    // base class.
    if (e->type() == QEvent::KeyPress && (o == TestoRicerca || o == Risultati)) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (senzaModificatori(k)) {
            switch (k->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (o == TestoRicerca) {
                    // Up and Down in the field move the list's selection while the keyboard focus
                    // stays in the text.
                    gestore([this, k] { spostaScelta(k->key() == Qt::Key_Down ? 1 : -1); });
                    return true;
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // In the list, Enter opens the current result, or the first one if a heading is
                // current.
                if (o == Risultati) {
                    gestore([this] { apriScelto(); });
                    return true;
                }
                break;
            default:
                break;
            }
        }
    }
    return FinestraBase::eventFilter(o, e);
}

void FinestraRicerca::keyPressEvent(QKeyEvent *e)
{
    // Escape closes just as the Chiudi button does.
    if (e->key() == Qt::Key_Escape && senzaModificatori(e)) {
        e->accept();
        gestore([this] { ComChiudi_Click(); });
        return;
    }
    // The platform's Find shortcut puts the focus back in the field and selects its text for a new
    // search.
    if (e->matches(QKeySequence::Find)) {
        e->accept();
        TestoRicerca->setFocus(Qt::ShortcutFocusReason);
        TestoRicerca->selectAll();
        return;
    }
    FinestraBase::keyPressEvent(e);
}
