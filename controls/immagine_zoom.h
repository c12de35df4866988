#pragma once

#include "immagine.h"

#include <QPointF>

class QMenu;

// An image box for studying a photograph: the mouse wheel zooms in around the pointer (only the
// part in view is decoded, at the zoomed scale), dragging pans, and a click without a drag is an
// ordinary click. By keyboard, Ctrl++ and Ctrl+- zoom around the middle, Ctrl+0 shows the whole
// picture again and the arrows pan while zoomed. Its context menu opens the original file in the desktop's picture viewer or
// copies the picture. A new picture, a new size or hiding it returns to the whole picture.
class ImmagineZoom : public ImageBox
{
    Q_OBJECT
public:
    ImmagineZoom(QWidget *parent, const QString &nome, int indice = -1);

    double zoom() const { return m_zoom; }
    // The top-left corner of the part in view, in pixels of the zoomed picture.
    QPointF origine() const { return m_origine; }
    // Zooms by `fattore` keeping the picture's point under `punto` (box pixels) where it is.
    void zoomIntorno(const QPointF &punto, double fattore);
    void azzeraZoom();

    // The context menu: open in the viewer, copy. An entry that fails tells the user why.
    QMenu *creaMenu(QWidget *padre);
    // Returns why it could not do its work, in the user's words; empty when it did.
    QString apriConVisualizzatore() const;
    // Copies the whole picture at its own size (a picture slow to decode once it has been decoded
    // on another thread); what failed is told to the user as the menu's other entry does.
    void copiaImmagine();

    // The part of the picture the box shows, and the size the picture is decoded at for it (device
    // pixels): never beyond the file's own size, from which the painter enlarges.
    QSize dimensioneZoom() const;
    QRect ritaglioZoom() const;
    // Whether the zoomed part in view is still being decoded on another thread.
    bool parteInAttesa() const { return m_parteInAttesa; }

protected:
    bool disegnaImmagine(QPainter &p, const QRect &area) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void avvisa(const QString &perche);
    double zoomMassimo() const;
    void limitaOrigine();
    void sposta(const QPointF &passo);
    void mettiParte(const QImage &img, const QSize &d, const QRect &r);

    double m_zoom = 1.0;
    QPointF m_origine;
    QString m_fileZoom;           // the picture the zoom belongs to
    QPoint m_pressione;
    bool m_trascina = false;
    bool m_premutoQui = false;
    QImage m_parte;               // the part last decoded, at the scale and place it was asked for
    QSize m_dimParte;
    QRect m_ritaglioParte;
    QSize m_dimChiesta;           // the part asked for last, maybe still coming
    QRect m_ritaglioChiesto;
    quint64 m_richiestaParte = 0; // a part that comes for an older request is dropped
    bool m_parteInAttesa = false;
};
