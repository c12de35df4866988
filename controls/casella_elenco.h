#pragma once

#include <QListWidget>

// The list box: text entries added in order, read by index, one selected entry (ListIndex, -1 for
// none) and a first visible entry (TopIndex). Click reports the index of the entry clicked, or of
// the entry selected by setting ListIndex, as the old list box did.
class CasellaElenco : public QListWidget
{
    Q_OBJECT
public:
    CasellaElenco(QWidget *parent, const QString &nome);

    void Clear();
    void AddItem(const QString &testo);
    int ListCount() const { return count(); }
    // The entry's text; "" past the last entry. A negative index throws std::out_of_range.
    QString List(int indice) const;

    int ListIndex() const;
    // -1 clears the selection; an index past the last entry throws std::out_of_range.
    void setListIndex(int indice);

    // Kept as a number as well as scrolled to, so it holds on a window that is not on screen.
    int TopIndex() const;
    void setTopIndex(int indice);

signals:
    void Click(int indice);

protected:
    // Moving the selection with the keyboard clicks the entry reached, as the old list box did.
    void keyPressEvent(QKeyEvent *e) override;

private:
    int m_topIndex = 0;
};
