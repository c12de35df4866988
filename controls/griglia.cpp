/*
 * Shows a recordset in a table view and keeps a Row/Col cursor over it. The model reads cells
 * through a pointer to a recordset, either the bound data view's or the grid's own copy.
 * setDataSource follows the view's refresh and destruction signals. Each rebind or refresh resets
 * the model and puts the cursor back at 0,0. Row and column setters and TextMatrix check against
 * the model's counts and throw rather than clamp.
 */
#include "griglia.h"

#include "archive/dati_ado.h"

#include <QHeaderView>
#include <stdexcept>

void ModelloGriglia::imposta(const Recordset *recordset, bool intestazione)
{
    beginResetModel();
    m_recordset = recordset;
    m_intestazione = intestazione;
    endResetModel();
}

void ModelloGriglia::ricarica()
{
    beginResetModel();
    endResetModel();
}

int ModelloGriglia::righe() const
{
    // The header row adds one: a 3-row recordset with a header gives 4 rows. With no recordset and
    // a header there is 1 row but 0 columns, so every cell access still throws.
    return (m_recordset ? m_recordset->RecordCount() : 0) + (m_intestazione ? 1 : 0);
}

QString ModelloGriglia::testoCella(int riga, int colonna) const
{
    // With a header, grid row r maps to recordset row r-1: grid row 3 reads recordset row 2.
    if (m_intestazione) {
        if (riga == 0)
            return m_recordset->colonne().at(colonna);
        --riga;
    }
    return m_recordset->testoCella(riga, colonna);
}

int ModelloGriglia::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : righe();
}

int ModelloGriglia::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : colonne();
}

QVariant ModelloGriglia::data(const QModelIndex &index, int role) const
{
    // Checked against the model's own counts, because testoCella does not check its indices.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= righe() || index.column() >= colonne())
        return {};
    return testoCella(index.row(), index.column());
}

Griglia::Griglia(QWidget *parent, const QString &nome, bool intestazione) : QTableView(parent)
{
    setObjectName(nome);
    m_modello.imposta(nullptr, intestazione);
    setModel(&m_modello);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height follows the font: its height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void Griglia::setDataSource(DatiAdo *dati)
{
    // Both links to the earlier view are dropped first. Otherwise a grid rebound to another view
    // would still refresh from, or be emptied by, the old one.
    if (m_connessione)
        disconnect(m_connessione);
    if (m_distruzione)
        disconnect(m_distruzione);
    m_dati = dati;
    if (dati) {
        m_connessione = connect(dati, &DatiAdo::aggiornato, this, &Griglia::aggiorna);
        // The grid reads the view's rows where they lie; a view destroyed first leaves it empty.
        m_distruzione = connect(dati, &QObject::destroyed, this, [this]() {
            m_modello.imposta(nullptr, m_modello.intestazione());
            m_riga = m_colonna = 0;
        });
    }
    aggiorna();
}

void Griglia::setRecordset(const Recordset &recordset)
{
    if (m_connessione)
        disconnect(m_connessione);
    m_dati = nullptr;
    m_proprio = recordset;
    // The model points at m_proprio, a member, so the rows live as long as the grid.
    m_modello.imposta(&m_proprio, m_modello.intestazione());
    m_riga = m_colonna = 0;
}

void Griglia::setIntestazione(bool intestazione)
{
    m_modello.imposta(m_modello.recordset(), intestazione);
}

void Griglia::aggiorna()
{
    // Resets the model on the view's current recordset, so the table view rereads every row.
    m_modello.imposta(m_dati ? &m_dati->recordset() : nullptr, m_modello.intestazione());
    // A refresh puts the cursor back on the first cell, as the old grid did.
    m_riga = 0;
    m_colonna = 0;
}

void Griglia::setRow(int riga)
{
    // Rows() counts the header row, so with a header the cursor may sit on row 0, the column
    // names.
    if (riga < 0 || riga >= Rows())
        throw std::out_of_range("riga " + std::to_string(riga) + " inesistente nella griglia " + objectName().toStdString());
    m_riga = riga;
}

void Griglia::setCol(int colonna)
{
    if (colonna < 0 || colonna >= Cols())
        throw std::out_of_range("colonna " + std::to_string(colonna) + " inesistente nella griglia "
                                + objectName().toStdString());
    m_colonna = colonna;
}

QString Griglia::Text() const
{
    return TextMatrix(m_riga, m_colonna);
}

QString Griglia::TextMatrix(int riga, int colonna) const
{
    if (riga < 0 || riga >= Rows() || colonna < 0 || colonna >= Cols())
        throw std::out_of_range("cella " + std::to_string(riga) + "," + std::to_string(colonna)
                                + " inesistente nella griglia " + objectName().toStdString());
    return m_modello.testoCella(riga, colonna);
}
