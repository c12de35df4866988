#pragma once

#include <QFrame>

class ImageBox;
class QLabel;
class QScrollArea;

// A term shown where it is read, over the window and outside its layout, so the window beneath
// stays as it was. Two kinds:
//   Anteprima: like a tooltip, while the mouse is on the term (or the keyboard has reached it): the
//   term, the first lines of its meaning and a thumbnail of its picture; it takes neither the
//   focus nor the mouse.
//   Scheda: the whole meaning and the picture at a size to read it by, until Esc or a click
//   outside it closes it.
// The picture is read through the picture module at the size it is drawn; a missing or unreadable
// one is left out.
class RiquadroTermine : public QFrame
{
    Q_OBJECT
public:
    enum class Tipo { Anteprima, Scheda };
    // `finestra`: the window it belongs to (its font and scale follow the text it comes from).
    RiquadroTermine(Tipo tipo, QWidget *finestra);

    // Fills the panel and shows it just under `vicinoA` (global coordinates), on the screen.
    void mostra(const QString &termine, const QString &significato, const QString &cartellaFoto, const QString &nomeFoto,
                const QFont &carattere, const QRect &vicinoA);

    QString termine() const;
    QString testo() const;            // the meaning as shown (cut to its first lines in Anteprima)
    const ImageBox *immagine() const { return m_immagine; }

    // How many lines of the meaning the preview shows.
    static constexpr int RighePreview = 4;

signals:
    void chiuso();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    Tipo m_tipo;
    QLabel *m_termine = nullptr;
    QLabel *m_testo = nullptr;
    QScrollArea *m_scorrimento = nullptr;
    ImageBox *m_immagine = nullptr;
};
