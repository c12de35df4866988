#pragma once

class QPainter;

#include "pictures/pagina_miniature.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

// The image box. Its picture comes from a file (or from the program's own artwork); the picture
// module reads and decodes it, the box asks for the size it draws and the part its window shows,
// and draws what it is given.
class ImageBox : public QWidget
{
    Q_OBJECT
public:
    enum class Bordo { Nessuno, Singolo3D, SingoloPiatto };

    // `indice` is the element index within a control array (-1 for a single control).
    ImageBox(QWidget *parent, const QString &nome, int indice = -1);

    int indice() const { return m_indice; }

    // Stretched: the picture fills the box. Not stretched: the box takes the picture's size.
    void setStretch(bool s);
    bool Stretch() const { return m_stretch; }
    void setBordo(Bordo b);

    // Loads the picture `nome` of the folder text `cartella` (resolved as the archive's paths are).
    // On a missing, empty, cut-off or unreadable file, or one past the picture module's bounds, it
    // returns false and the box keeps its previous picture and size.
    bool LoadPicture(const QString &cartella, const QString &nome);
    // The same for a whole path text.
    bool LoadPicture(const QString &percorso);
    // The picture `nome` of `cartella` when it is readable, else the folder's `ripiego`, chosen by
    // the one rule for fallbacks (Ripieghi::scegli); the file shown, or nullopt when neither loads
    // (the box then keeps what it had). Should the picture's data fail only when it is decoded,
    // the box turns to the fallback itself: every path shows the fallback for a broken file.
    std::optional<QString> caricaScelta(const QString &cartella, const QString &nome, const QString &ripiego);
    // The program's own artwork.
    void setPicture(const QPixmap &p);
    // Copies the picture another box holds (the same file or artwork), not its size.
    void copiaImmagine(const ImageBox &da);
    void svuotaImmagine();

    bool haImmagine() const { return !m_file.isEmpty() || !m_artwork.isNull(); }
    QString fileImmagine() const { return m_file; }
    // Natural size of the picture in pixels, as the header gives it (after EXIF orientation).
    QSize dimensioneNaturale() const { return m_naturale; }

    void setMouseIcon(const QPixmap &p);

    // Whether the focus mark is drawn: once the keyboard is in use (the focus came by Tab or by a
    // key, or a key was pressed on the box), and on the box that has the focus when its window
    // first opens; not for a focus given by a click or the program itself (a tab shown, a control
    // hidden), so that the mouse sees the box as it always was. A return from a menu or another
    // window keeps the mark as it was.
    bool segnoFuoco() const { return m_segnoFuoco && hasFocus(); }
    // Gives the box the focus as the program's own move, with the mark or without; no signal.
    void prendiFuoco(bool conSegno);
    // Gives the box the focus, with the mark if `comeDa` shows one.
    void prendiFuocoDa(const ImageBox *comeDa);

    // A thumbnail of a page decoded at once: its picture, or, for one left undecoded as slow, that
    // decode on another thread (drawing nothing meanwhile); should the file's data then fail, the
    // page's fallback takes its place. Neither readable: an empty box. A later request of any kind
    // (another page in the same box) wins over a decode still to come.
    void impostaMiniatura(const PaginaMiniature::Esito &e);
    // The size, in device pixels, the box wants its picture decoded at, and the part it shows.
    QSize dimensioneDiDecodifica() const;
    QRect ritaglioVisibile() const;
    // Decodes now (instead of at the first paint). A picture slow to decode (see Immagini::lenta)
    // is decoded on another thread: the box draws nothing meanwhile and the picture when it comes,
    // unless the box was asked for another picture, size or part since.
    void preparaDecodifica();
    // Whether a decode on another thread is still to come.
    bool inAttesa() const { return m_inAttesa; }

signals:
    void Click(int indice);
    void MouseMove(int indice);
    // A key (Tab, a shortcut) brought the keyboard focus to the box (a box that acts as a button may
    // take it: see keyPressEvent). A focus the program or the window's activation moves here does
    // not say so: it stands for nothing the user did.
    void fuoco(int indice);

protected:
    // A box given a focus policy acts as a button: Enter and Space click it, and it shows a focus
    // mark. Other keys go on to its window.
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    // A box that draws its picture its own way (a zoomed part) does it here and returns true; the
    // border and the focus mark are still the box's.
    virtual bool disegnaImmagine(QPainter &, const QRect &) { return false; }
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void adattaANaturale();
    // A picture decoded elsewhere, for the size and part this box asks for (null: none yet).
    void impostaDecodificata(const QString &file, const QSize &naturale, const QImage &img);
    // A new picture, size or part asked for: a decode still running for an earlier one is let go.
    void nuovaRichiesta();
    void decodificaAltrove(const QSize &d, const QRect &r);
    // A decode gave nothing: if the file's data failed, the fallback it was chosen with takes its place.
    void ripiegaSeGuasta();

    int m_indice;
    bool m_stretch = false;
    Bordo m_bordo = Bordo::Nessuno;
    QString m_file;
    QString m_ripiego;            // the fallback file for m_file, when it was chosen with one
    bool m_miniatura = false;     // m_file came as a page's thumbnail (impostaMiniatura)
    QSize m_naturale;
    QPixmap m_artwork;
    QImage m_decodificata;
    QSize m_dimDecodificata;
    QRect m_ritaglioDecodificato;
    quint64 m_richiesta = 0;      // grows with each request; a result for an older one is dropped
    bool m_inAttesa = false;
    bool m_premuto = false;
    bool m_segnoFuoco = false;
    bool m_fuocoAvuto = false;
};
