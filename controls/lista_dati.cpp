#include "lista_dati.h"

#include "archive/dati_ado.h"

#include <QScrollBar>

ListaDati::ListaDati(QWidget *parent, const QString &nome)
    : QListWidget(parent)
{
    setObjectName(nome);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);   // thousands of species: keep layout cheap
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        emit Click(item ? item->text() : QString());
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // In item-scrolling mode the scroll bar's value is the first visible row.
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem)
            m_topIndex = v;
    });
}

void ListaDati::setRowSource(DatiAdo *dati, const QString &listField)
{
    if (m_dati)
        disconnect(m_dati, nullptr, this, nullptr);
    m_dati = dati;
    m_campo = listField;
    if (m_dati)
        connect(m_dati, &DatiAdo::aggiornato, this, &ListaDati::riempi);
    riempi();
}

void ListaDati::riempi()
{
    clear();
    m_topIndex = 0;
    if (!m_dati)
        return;
    const Recordset &rs = m_dati->recordset();
    // Column names compare as the archive's engine compares them: without regard to case.
    int col = -1;
    for (int c = 0; c < rs.numeroColonne() && col < 0; ++c)
        if (rs.colonne().at(c).compare(m_campo, Qt::CaseInsensitive) == 0)
            col = c;
    if (col < 0)
        return;
    QStringList voci;
    voci.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r)
        voci << rs.testoCella(r, col);
    addItems(voci);
}

QString ListaDati::List(int indice) const
{
    const QListWidgetItem *it = item(indice);
    return it ? it->text() : QString();
}

QString ListaDati::Text() const
{
    // The entry last clicked, even when a Ctrl+click has just taken its highlight away.
    const QListWidgetItem *it = currentItem();
    return it ? it->text() : QString();
}

int ListaDati::TopIndex() const
{
    return m_topIndex;
}

void ListaDati::setTopIndex(int indice)
{
    if (indice < 0 || indice >= count())
        return;
    m_topIndex = indice;
    scrollToItem(item(indice), QAbstractItemView::PositionAtTop);
}

void ListaDati::clicca(int indice)
{
    QListWidgetItem *it = item(indice);
    if (!it)
        return;
    setCurrentItem(it);
    it->setSelected(true);
    emit Click(it->text());
}
