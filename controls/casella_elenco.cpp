/*
 * Wraps a list widget in the old list box's interface: entries read by index, one selected entry,
 * and a first visible entry kept in m_topIndex. Clicks, keyboard moves and setListIndex all emit
 * Click with the row.
 */
#include "casella_elenco.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <stdexcept>
#include <string>

CasellaElenco::CasellaElenco(QWidget *parent, const QString &nome) : QListWidget(parent)
{
    setObjectName(nome);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { emit Click(row(it)); });
    // A scroll by hand moves the first visible entry too: in item-scrolling mode the scroll bar's
    // value is that entry's index.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // Only in per-item scrolling does the bar's value equal a row index; in pixel mode the
        // stored top stays as last set.
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem)
            m_topIndex = v;
    });
}

void CasellaElenco::Clear()
{
    clear();
    m_topIndex = 0;
}

void CasellaElenco::AddItem(const QString &testo)
{
    addItem(testo);
}

QString CasellaElenco::List(int indice) const
{
    // Past the last entry item() gives nullptr, so only negative indexes throw.
    if (indice < 0)
        throw std::out_of_range("indice " + std::to_string(indice) + " non valido nell'elenco " + objectName().toStdString());
    const QListWidgetItem *it = item(indice);
    return it ? it->text() : QString();
}

int CasellaElenco::ListIndex() const
{
    const QList<QListWidgetItem *> scelti = selectedItems();
    return scelti.isEmpty() ? -1 : row(scelti.first());
}

void CasellaElenco::setListIndex(int indice)
{
    if (indice < -1 || indice >= count())
        throw std::out_of_range("indice " + std::to_string(indice) + " non valido nell'elenco " + objectName().toStdString());
    if (indice == -1) {
        clearSelection();
        // Clearing the selection alone would leave a current row; setting the row to -1 removes it
        // too. No Click is emitted.
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(indice);
    item(indice)->setSelected(true);
    // A selection set by code still emits Click, so handlers react as they do to a user's choice.
    emit Click(indice);
}

int CasellaElenco::TopIndex() const
{
    // A stored top left past the end by a shorter list reads as the last entry, or as 0 on an
    // empty list: a top of 7 on 5 entries gives 4.
    return m_topIndex < count() ? m_topIndex : (count() > 0 ? count() - 1 : 0);
}

void CasellaElenco::setTopIndex(int indice)
{
    // On an empty list any non-negative index is accepted and only stored, since there is no item
    // to scroll to.
    if (indice < 0 || (indice >= count() && count() > 0))
        throw std::out_of_range("indice " + std::to_string(indice) + " non valido nell'elenco " + objectName().toStdString());
    m_topIndex = indice;
    if (QListWidgetItem *it = item(indice))
        scrollToItem(it, QAbstractItemView::PositionAtTop);
}

void CasellaElenco::keyPressEvent(QKeyEvent *e)
{
    const int prima = currentRow();
    QListWidget::keyPressEvent(e);
    // Click follows only a move of the current row onto a real entry; a key that leaves the row
    // where it was emits nothing.
    if (currentRow() != prima && currentRow() >= 0)
        emit Click(currentRow());
}
