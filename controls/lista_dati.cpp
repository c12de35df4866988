#include "lista_dati.h"

#include "archive/dati_ado.h"

#include <QFocusEvent>
#include <algorithm>
#include <QKeyEvent>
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
    // Fired once the keys already queued are handled: a held arrow opens one species, the last.
    m_sceltaDaTastiera.setSingleShot(true);
    m_sceltaDaTastiera.setInterval(0);
    connect(&m_sceltaDaTastiera, &QTimer::timeout, this, &ListaDati::scegliCorrente);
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

void ListaDati::scegliCorrente()
{
    m_sceltaDaTastiera.stop();
    if (QListWidgetItem *it = currentItem()) {
        it->setSelected(true);
        emit Click(it->text());
    }
}

void ListaDati::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        scegliCorrente();
        return;
    }
    const int prima = currentRow();
    QListWidget::keyPressEvent(e);
    if (currentRow() != prima && currentRow() >= 0)
        m_sceltaDaTastiera.start();
}

void ListaDati::focusInEvent(QFocusEvent *e)
{
    if (e->reason() != Qt::MouseFocusReason && count() > 0) {
        const QListWidgetItem *corrente = currentItem();
        const bool inVista = corrente && viewport()->rect().intersects(visualItemRect(corrente));
        if (!inVista)
            setCurrentRow(std::clamp(TopIndex(), 0, count() - 1), QItemSelectionModel::NoUpdate);
    }
    QListWidget::focusInEvent(e);
}

void ListaDati::fuocoSullaPrimaVisibile()
{
    if (count() > 0)
        setCurrentRow(std::clamp(TopIndex(), 0, count() - 1), QItemSelectionModel::NoUpdate);
    setFocus(Qt::OtherFocusReason);
}
