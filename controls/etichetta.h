#pragma once

#include <QCursor>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QRectF>

// The label: plain text (never rich text: a caption from the archive is shown as it is written),
// transparent background unless told otherwise, alignment, font and colour; wrap and auto-height
// where a window asks for them.
class Etichetta : public QLabel
{
    Q_OBJECT
public:
    Etichetta(QWidget *parent, const QString &nome, const QString &caption = QString(), int indice = -1);

    int indice() const { return m_indice; }

    QString Caption() const { return text(); }
    void setCaption(const QString &t);

    void setColore(const QColor &testo);
    void setSfondo(const QColor &sfondo);         // opaque background
    void setCentrato(bool c);
    void setACapo(bool a);                        // word wrap
    void setAutoAltezza(bool a);                  // the height follows the text at the current width
    // The text can be read by keyboard and screen reader: Tab reaches it while it says something,
    // Shift with the arrows selects, Ctrl+C or the label's own menu copies; the mouse selects as
    // well. It looks as before: no text cursor is drawn.
    // Actions added to the label (QWidget::addAction) follow in that menu, and make one for a label
    // that cannot be selected.
    void setSelezionabile(bool s);
    // A label given a focus policy acts as a button: Enter and Space click it, and it draws a
    // focus mark.
    void setPulsante(bool p);
    // The width, in the layout's twips whatever the window's scale, that shows `testo` whole on one
    // line in this label's font and margins.
    double larghezzaPer(const QString &testo) const;

    // Links in a selectable label's text (ranges in UTF-16 units of the caption): each drawn with a
    // thin dotted underline and taking the pointing hand under the mouse; the text is drawn, laid
    // out, selected and copied as before. A click that selects nothing on a link chooses it, a drag
    // still selects. With the keyboard, Tab from the text moves from link to link (the one reached
    // framed), then on; Enter chooses. A new caption takes its links away.
    void setCollegamenti(const QList<QPair<int, int>> &collegamenti);
    const QList<QPair<int, int>> &collegamenti() const { return m_collegamenti; }
    int collegamentoIn(const QPoint &punto) const;   // the link under a point of the label, or -1
    int collegamentoCorrente() const { return m_corrente; }   // reached by Tab, or -1
    // Where a link is drawn, in the label's coordinates: one rectangle per line it runs over.
    QList<QRectF> rettangoliCollegamento(int i) const;

signals:
    void Click(int indice);
    void MouseMove(int indice);
    // The mouse came over a link, or the keyboard reached one (its index), or neither any more (-1).
    void CollegamentoIndicato(int collegamento);
    void CollegamentoScelto(int collegamento);
    // setCaption gave the label a new text (its links gone with the old one).
    void CaptionCambiata();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool focusNextPrevChild(bool avanti) override;

private:
    void indica(int collegamento);
    void setCorrente(int collegamento);
    QPointF origineTesto() const;
    QList<QPair<int, int>> m_collegamenti;
    int m_sopra = -1;          // under the mouse
    int m_corrente = -1;       // reached by Tab
    int m_premuto = -1;        // under the mouse when the button went down
    QPoint m_puntoPremuto;
    bool m_cursoreProprio = false;   // the label had a cursor of its own before the pointing hand
    QCursor m_cursore;

    void aggiornaFuoco();
    void adattaAltezza();
    int m_indice;
    bool m_autoAltezza = false;
    bool m_selezionabile = false;
    bool m_pulsante = false;
};
