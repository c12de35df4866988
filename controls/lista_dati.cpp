/*
 * VociDati shows one column of a DatiAdo recordset as list entries, reading each cell when the
 * view asks for it rather than copying the column. ListaDati shows that model and refills it
 * whenever its data view emits aggiornato. It turns clicks, Enter and keyboard moves into Click
 * signals that carry the entry's text. A keyboard move starts a zero-interval single-shot timer,
 * so a burst of queued arrow presses chooses only the row where it stops. The first visible row is
 * kept in m_topIndex, so it holds while the list is off screen.
 */
#include "lista_dati.h"

#include "archive/dati_ado.h"

#include <QFocusEvent>
#include <algorithm>
#include <QKeyEvent>
#include <QScrollBar>

void VociDati::imposta(const DatiAdo *dati, int colonna)
{
    // The reset tells the view to drop its cached indexes and ask for everything again; without
    // it, the view could still ask for rows past the new count.
    beginResetModel();
    m_dati = dati;
    m_colonna = colonna;
    // The count is fixed at each reset, so rowCount always matches what the view was last told.
    m_righe = dati && colonna >= 0 ? dati->recordset().RecordCount() : 0;
    endResetModel();
}

int VociDati::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_righe;
}

QString VociDati::testo(int riga) const
{
    if (!m_dati || riga < 0 || riga >= m_righe)
        return QString();
    // While the view reads its next rows, before it says so, they are not the entries shown.
    const Recordset &rs = m_dati->recordset();
    if (riga >= rs.RecordCount() || m_colonna >= rs.numeroColonne())
        return QString();
    return rs.testoCella(riga, m_colonna);
}

QVariant VociDati::data(const QModelIndex &indice, int ruolo) const
{
    if ((ruolo != Qt::DisplayRole && ruolo != Qt::EditRole) || !indice.isValid())
        return {};
    return testo(indice.row());
}

ListaDati::ListaDati(QWidget *parent, const QString &nome)
    : QListView(parent)
{
    setObjectName(nome);
    setModel(&m_voci);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);   // thousands of species: keep layout cheap
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &indice) {
        emit Click(m_voci.testo(indice.row()));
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
    // Dropping every link to the old view also drops the destroyed handler, so the old view can no
    // longer empty or refill this list.
    if (m_dati)
        disconnect(m_dati, nullptr, this, nullptr);
    m_dati = dati;
    m_campo = listField;
    if (m_dati) {
        connect(m_dati, &DatiAdo::aggiornato, this, &ListaDati::riempi);
        // A view destroyed first leaves the list empty.
        connect(m_dati, &QObject::destroyed, this, [this] { m_voci.imposta(nullptr, -1); });
    }
    riempi();
}

void ListaDati::riempi()
{
    int col = -1;
    if (m_dati) {
        // Column names compare as the archive's engine compares them: without regard to case.
        const Recordset &rs = m_dati->recordset();
        // The first matching column wins; with no match col stays -1 and the list is empty.
        for (int c = 0; c < rs.numeroColonne() && col < 0; ++c)
            if (rs.colonne().at(c).compare(m_campo, Qt::CaseInsensitive) == 0)
                col = c;
    }
    m_voci.imposta(m_dati, col);
    // m_topIndex is reset here because the scroll-bar handler updates it only in item-scrolling
    // mode.
    scrollToTop();
    m_topIndex = 0;
}

QString ListaDati::List(int indice) const
{
    return m_voci.testo(indice);
}

QString ListaDati::Text() const
{
    // The entry last clicked, even when a Ctrl+click has just taken its highlight away.
    return m_voci.testo(currentIndex().row());
}

int ListaDati::TopIndex() const
{
    return m_topIndex;
}

void ListaDati::setTopIndex(int indice)
{
    if (indice < 0 || indice >= ListCount())
        return;
    // Stored before scrolling, so the value holds even when a hidden widget's scroll bar does not
    // move.
    m_topIndex = indice;
    scrollTo(m_voci.index(indice), QAbstractItemView::PositionAtTop);
}

void ListaDati::clicca(int indice)
{
    if (indice < 0 || indice >= ListCount())
        return;
    setCurrentIndex(m_voci.index(indice));
    selectionModel()->select(currentIndex(), QItemSelectionModel::Select);
    emit Click(m_voci.testo(indice));
}

void ListaDati::scegliCorrente()
{
    // Stopping the timer means an Enter pressed while a move is still pending emits Click once,
    // not twice.
    m_sceltaDaTastiera.stop();
    if (const QModelIndex corrente = currentIndex(); corrente.isValid()) {
        selectionModel()->select(corrente, QItemSelectionModel::Select);
        emit Click(m_voci.testo(corrente.row()));
    }
}

void ListaDati::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        scegliCorrente();
        return;
    }
    // Only a real change of row restarts the timer. Restarting a single-shot timer delays its
    // timeout, so a held arrow gives one choice.
    const int prima = currentIndex().row();
    QListView::keyPressEvent(e);
    if (currentIndex().row() != prima && currentIndex().isValid())
        m_sceltaDaTastiera.start();
}

void ListaDati::focusInEvent(QFocusEvent *e)
{
    // A mouse click sets its own current row, so only keyboard focus is moved.
    if (e->reason() != Qt::MouseFocusReason && ListCount() > 0) {
        const QModelIndex corrente = currentIndex();
        const bool inVista = corrente.isValid() && viewport()->rect().intersects(visualRect(corrente));
        // NoUpdate moves the current row without selecting it, so nothing is chosen until the next
        // move or Enter.
        if (!inVista)
            selectionModel()->setCurrentIndex(m_voci.index(std::clamp(TopIndex(), 0, ListCount() - 1)),
                                              QItemSelectionModel::NoUpdate);
    }
    QListView::focusInEvent(e);
}

void ListaDati::fuocoSullaPrimaVisibile()
{
    // The clamp keeps a stale top row inside a shorter list: with a top of 50 and 10 entries, row
    // 9 becomes current.
    if (ListCount() > 0)
        selectionModel()->setCurrentIndex(m_voci.index(std::clamp(TopIndex(), 0, ListCount() - 1)),
                                          QItemSelectionModel::NoUpdate);
    setFocus(Qt::OtherFocusReason);
}
