#pragma once

#include <QColor>
#include <QTreeWidget>
#include <vector>

// The tree control as the windows use it: nodes added as roots or as last children, each with the
// index the tree gives it (1 for the first node added, then counting up), a text and an optional
// key; text colour, expanded and selected states; a node-click signal carrying the index.
class Albero : public QTreeWidget
{
    Q_OBJECT
public:
    Albero(QWidget *parent, const QString &nome);

    // Adds a node under `genitore` (0 = a root) and returns its index.
    int aggiungi(int genitore, const QString &testo, const QString &chiave = QString());
    void svuota();

    int numeroNodi() const { return int(m_nodi.size()); }
    bool esiste(int indice) const { return indice >= 1 && indice <= numeroNodi(); }
    QTreeWidgetItem *nodo(int indice) const;    // nullptr when there is no such node
    int indiceDi(const QTreeWidgetItem *item) const;
    int indicePerChiave(const QString &chiave) const;   // 0 when no node has the key

    QString testo(int indice) const;
    QString chiave(int indice) const;
    int genitore(int indice) const;              // 0 for a root

    void setColoreTesto(int indice, const QColor &c);
    QColor coloreTesto(int indice) const;
    void setEspanso(int indice, bool espanso);
    bool espanso(int indice) const;
    void seleziona(int indice);
    // Clicks a node as the user would: its parents opened, the node scrolled into view and
    // selected, then NodeClick.
    void clicca(int indice);
    int selezionato() const;                     // 0 when none

    // Keys the tree leaves to its window even where it could use them (the morphology's Page Up
    // and Page Down turn pages from anywhere).
    void lasciaAllaFinestra(const QList<int> &tasti) { m_lasciati = tasti; }

signals:
    void NodeClick(int indice);

protected:
    // Enter acts as a click on the current node. The arrows stay the tree's own, even where they
    // change nothing (a closed chapter, the last node): they never reach the window.
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::vector<QTreeWidgetItem *> m_nodi;
    QList<int> m_lasciati;
};
