#pragma once

#include <QLabel>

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

signals:
    void Click(int indice);
    void MouseMove(int indice);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void aggiornaFuoco();
    void adattaAltezza();
    int m_indice;
    bool m_autoAltezza = false;
    bool m_selezionabile = false;
    bool m_pulsante = false;
};
