#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

// The image box. Its picture comes from a JPEG file (or from the program's own artwork). The
// picture's natural size is read from the file's header alone; the pixels are decoded only at the
// size the box draws them, and only for the part of the box its window can show.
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
    // On a missing, empty, truncated or unreadable file, or a header claiming an enormous size, it
    // returns false and the box keeps its previous picture and size.
    bool LoadPicture(const QString &cartella, const QString &nome);
    // The same for a whole path text.
    bool LoadPicture(const QString &percorso);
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

    // Decoding. Thread-safe and static, so a window may decode several pictures at once and hand
    // the results over on the interface thread with impostaDecodificata().
    static bool leggiIntestazione(const QString &file, QSize *naturale);
    static QImage decodifica(const QString &file, const QSize &dimensione, const QRect &ritaglio = QRect());
    // Drops every decoded picture kept (tests that write new files under the same names).
    static void dimenticaCache();
    void impostaDecodificata(const QString &file, const QSize &naturale, const QImage &img);
    // The size, in device pixels, the box wants its picture decoded at, and the part it shows.
    QSize dimensioneDiDecodifica() const;
    QRect ritaglioVisibile() const;
    // Decodes now (instead of at the first paint).
    void preparaDecodifica();

    // Largest picture accepted, in pixels: a header claiming more is taken as unreadable.
    static constexpr qint64 PixelMassimi = 200'000'000;

signals:
    void Click(int indice);
    void MouseMove(int indice);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void adattaANaturale();

    int m_indice;
    bool m_stretch = false;
    Bordo m_bordo = Bordo::Nessuno;
    QString m_file;
    QSize m_naturale;
    QPixmap m_artwork;
    QImage m_decodificata;
    QSize m_dimDecodificata;
    QRect m_ritaglioDecodificato;
    bool m_premuto = false;
};
