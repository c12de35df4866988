/*
 * Wraps a tree widget so that nodes are reached by a 1-based index instead of by item pointer.
 * Each item carries its index and key in two data roles, and m_nodi holds the items in the order
 * they were added, so node i is m_nodi[i-1]. An index stays the same until svuota clears both the
 * widget and the vector. Clicks, Enter and clicca all emit NodeClick with that index.
 */
#include "albero.h"

#include <QKeyEvent>

namespace {
// Data roles past Qt::UserRole, so they clash with none of Qt's own; both are stored in column 0.
constexpr int RuoloIndice = Qt::UserRole + 1;
constexpr int RuoloChiave = Qt::UserRole + 2;
}

Albero::Albero(QWidget *parent, const QString &nome)
    : QTreeWidget(parent)
{
    setObjectName(nome);
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) {
        const int i = indiceDi(item);
        // An item without a stored index (indiceDi gives 0) emits nothing.
        if (i > 0)
            emit NodeClick(i);
    });
}

int Albero::aggiungi(int genitore, const QString &testo, const QString &chiave)
{
    auto *item = new QTreeWidgetItem(QStringList{testo});
    // The count before this node, plus one: with two nodes already added, this one is 3.
    const int indice = int(m_nodi.size()) + 1;
    item->setData(0, RuoloIndice, indice);
    item->setData(0, RuoloChiave, chiave);
    // A genitore of 0, or one past the last node, makes the item a root.
    if (QTreeWidgetItem *padre = nodo(genitore))
        padre->addChild(item);
    else
        addTopLevelItem(item);
    m_nodi.push_back(item);
    return indice;
}

void Albero::clicca(int indice)
{
    QTreeWidgetItem *item = nodo(indice);
    if (!item)
        return;
    // Every ancestor is opened first, so that the item can be shown and scrolled to.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
    emit NodeClick(indice);
}

void Albero::svuota()
{
    clear();
    m_nodi.clear();
}

QTreeWidgetItem *Albero::nodo(int indice) const
{
    // esiste bounds the index to 1..numeroNodi, so 0 and negative indexes give nullptr rather than
    // reading outside the vector.
    return esiste(indice) ? m_nodi[size_t(indice - 1)] : nullptr;
}

int Albero::indiceDi(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, RuoloIndice).toInt() : 0;
}

int Albero::indicePerChiave(const QString &chiave) const
{
    // A linear search in insertion order; with duplicate keys the first node added wins.
    for (const auto *n : m_nodi)
        if (n->data(0, RuoloChiave).toString() == chiave)
            return indiceDi(n);
    return 0;
}

QString Albero::testo(int indice) const
{
    const auto *n = nodo(indice);
    return n ? n->text(0) : QString();
}

QString Albero::chiave(int indice) const
{
    const auto *n = nodo(indice);
    return n ? n->data(0, RuoloChiave).toString() : QString();
}

int Albero::genitore(int indice) const
{
    const auto *n = nodo(indice);
    // A root has no parent item, and indiceDi turns that nullptr into 0.
    return n ? indiceDi(n->parent()) : 0;
}

void Albero::setColoreTesto(int indice, const QColor &c)
{
    if (auto *n = nodo(indice))
        n->setForeground(0, c);
}

QColor Albero::coloreTesto(int indice) const
{
    const auto *n = nodo(indice);
    return n ? n->foreground(0).color() : QColor();
}

void Albero::setEspanso(int indice, bool e)
{
    if (auto *n = nodo(indice))
        n->setExpanded(e);
}

bool Albero::espanso(int indice) const
{
    const auto *n = nodo(indice);
    return n && n->isExpanded();
}

void Albero::seleziona(int indice)
{
    if (auto *n = nodo(indice)) {
        setCurrentItem(n);
        n->setSelected(true);
    }
}

int Albero::selezionato() const
{
    return indiceDi(currentItem());
}

void Albero::keyPressEvent(QKeyEvent *e)
{
    const int tasto = e->key();
    // Keys handed to the window are ignored before the tree sees them, so they propagate to the
    // parent.
    if (m_lasciati.contains(tasto)) {
        e->ignore();
        return;
    }
    // The keypad's Enter carries KeypadModifier, which is masked off here. Enter is accepted even
    // when no node is current.
    if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        if (const int i = indiceDi(currentItem()); i > 0) {
            currentItem()->setSelected(true);
            emit NodeClick(i);
        }
        return;
    }
    QTreeWidget::keyPressEvent(e);
    // Accepted after the base handler, whatever it decided, so these keys are marked as used in
    // every case.
    switch (tasto) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        e->accept();
        break;
    default:
        break;
    }
}
