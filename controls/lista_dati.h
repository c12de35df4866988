#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QTimer>

#include "archive/dati_ado.h"


// The entries of a data-bound list, read from its data view's rows where they lie: a list of
// tens of thousands of species neither copies them into items of its own at every refresh nor
// deletes those items at the next.
class VociDati : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    // The view's rows and the column shown; a column of -1 or no view: no entries.
    void imposta(const DatiAdo *dati, int colonna);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QString testo(int riga) const;

private:
    QPointer<const DatiAdo> m_dati;
    int m_colonna = -1;
    int m_righe = 0;   // as of the last refresh, whatever the view holds in between
};

// The data-bound list: its entries are one column (the list field) of a data view's rows, in the
// view's order, refilled at every refresh of the view. Entries can be read by index, the first
// visible entry can be set, and a click on an entry reports the entry's text.
class ListaDati : public QListView
{
    Q_OBJECT
public:
    ListaDati(QWidget *parent, const QString &nome);

    void setRowSource(DatiAdo *dati, const QString &listField);
    DatiAdo *RowSource() const { return m_dati; }
    QString ListField() const { return m_campo; }

    int ListCount() const { return m_voci.rowCount(); }
    QString List(int indice) const;
    // Text of the current entry, the one last clicked ("" when none).
    QString Text() const;

    // The first visible entry. Kept as a number as well as scrolled to, so it holds on a window
    // that is not on screen.
    int TopIndex() const;
    void setTopIndex(int indice);

    // Clicks an entry as the user would: selects it and emits Click.
    void clicca(int indice);

    // Gives the list the focus on its first visible entry (the one a search brought to the top),
    // without choosing it: the next move or Enter chooses.
    void fuocoSullaPrimaVisibile();

signals:
    void Click(const QString &testo);

protected:
    // Moving the current entry with the keyboard chooses it, as the old list did; Enter chooses
    // the current entry. Keys that repeat faster than a choice is made choose once, where they stop.
    void keyPressEvent(QKeyEvent *e) override;
    // Reached by the keyboard, the list starts from what it shows, not from an entry scrolled away.
    void focusInEvent(QFocusEvent *e) override;

private:
    void riempi();
    void scegliCorrente();
    QTimer m_sceltaDaTastiera;

    QPointer<DatiAdo> m_dati;
    QString m_campo;
    int m_topIndex = 0;
    VociDati m_voci;
};
