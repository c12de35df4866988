#pragma once

#include "archive/dati_ado.h"
#include "archive/recordset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>


// The cells of a grid as a table model: row 0 holds the column names when the grid has a header
// row, and each later row one row of the recordset, read where it lies (no copy per cell).
class ModelloGriglia : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModelloGriglia(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void imposta(const Recordset *recordset, bool intestazione);
    const Recordset *recordset() const { return m_recordset; }
    bool intestazione() const { return m_intestazione; }

    int righe() const;
    int colonne() const { return m_recordset ? m_recordset->numeroColonne() : 0; }
    QString testoCella(int riga, int colonna) const;   // indices already checked

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void ricarica();

private:
    const Recordset *m_recordset = nullptr;
    bool m_intestazione = true;
};

// The grid bound to a data view: it shows the view's rows and offers the Row / Col / Text cursor
// that the grid procedures read. Column 0 is the query's first column (no fixed column). Setting
// a row or a column that does not exist throws std::out_of_range: it is not clamped.
class Griglia : public QTableView
{
    Q_OBJECT
public:
    // intestazione: row 0 holds the column names.
    Griglia(QWidget *parent, const QString &nome, bool intestazione = true);

    // Bound to a data view: refilled at each refresh of the view.
    void setDataSource(DatiAdo *dati);
    DatiAdo *DataSource() const { return m_dati; }
    // Or fed a recordset directly (a copy is kept).
    void setRecordset(const Recordset &recordset);

    bool intestazione() const { return m_modello.intestazione(); }
    void setIntestazione(bool intestazione);

    int Rows() const { return m_modello.righe(); }
    int Cols() const { return m_modello.colonne(); }
    int Row() const { return m_riga; }
    int Col() const { return m_colonna; }
    void setRow(int riga);
    void setCol(int colonna);
    // Text of the cell at Row, Col: a column name in the header row; Null shows as "".
    QString Text() const;
    QString TextMatrix(int riga, int colonna) const;

    ModelloGriglia *modello() { return &m_modello; }

private:
    void aggiorna();

    ModelloGriglia m_modello;
    QPointer<DatiAdo> m_dati;
    QMetaObject::Connection m_connessione;
    QMetaObject::Connection m_distruzione;
    Recordset m_proprio;
    int m_riga = 0;
    int m_colonna = 0;
};
