/*
 * Draws the species card's 32 x 32 pictures through Grafica::disegna. The edibility faces reuse
 * the printed card's Classi::disegna. The hand and the two arrows are built from painter paths
 * that share one dark outline colour and one yellow fill, so the three read as a set.
 */
#include "grafica_scheda.h"

#include "common/grafica.h"
#include "print/classi.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace GraficaScheda {

namespace {

const QColor contorno{40, 30, 20};
const QColor giallo{250, 214, 40};

// Both directions draw the same triangle mirrored: the tip is at mid height (y 16) and the base
// spans y 4 to 28. The vertical gradient covers that same span, so both arrows shade alike.
void triangolo(QPainter &p, bool versoSinistra)
{
    QPainterPath t;
    if (versoSinistra) {
        t.moveTo(4, 16);
        t.lineTo(27, 4);
        t.lineTo(27, 28);
    } else {
        t.moveTo(28, 16);
        t.lineTo(5, 4);
        t.lineTo(5, 28);
    }
    t.closeSubpath();
    QLinearGradient g(0, 4, 0, 28);
    g.setColorAt(0, giallo.lighter(125));
    g.setColorAt(1, giallo.darker(110));
    p.setPen(QPen(contorno, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(t);
}

} // namespace

QPixmap smile(int classe)
{
    // The drawing is the one the printed card uses, at the icon's size.
    if (classe < 1 || classe > 4)
        return QPixmap();
    return Grafica::disegna(QSize(32, 32), [classe](QPainter &p) { Classi::disegna(p, classe); });
}

QPixmap mano()
{
    return Grafica::disegna(QSize(32, 32), [](QPainter &p) {
        // A hand pointing up with the index finger; the fingertip is the pointer's hot spot.
        QPainterPath mano;
        mano.addRoundedRect(QRectF(10, 2, 5.5, 16), 2.75, 2.75);        // index finger
        mano.addRoundedRect(QRectF(15, 11, 5, 9), 2.5, 2.5);            // folded fingers
        mano.addRoundedRect(QRectF(19.5, 12, 5, 9), 2.5, 2.5);
        mano.addRoundedRect(QRectF(23.5, 13.5, 4.5, 8), 2.25, 2.25);
        mano.addRoundedRect(QRectF(9, 14, 19, 15), 5, 5);               // palm
        QPainterPath pollice;
        pollice.moveTo(10, 22);
        pollice.cubicTo(7, 19, 3.5, 15.5, 4.5, 14);
        pollice.cubicTo(5.5, 12.5, 8.5, 14, 11, 17);
        pollice.closeSubpath();
        // united merges the overlapping finger, palm and thumb shapes into one outline, so the pen
        // traces only the hand's outer edge and not each rectangle's border inside the palm.
        // simplified removes the leftover inner segments.
        const QPainterPath tutto = mano.united(pollice).simplified();
        p.setPen(QPen(contorno, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(giallo);
        p.drawPath(tutto);
        p.setPen(QPen(contorno, 0.9));
        // Two short strokes mark the gaps between the folded fingers, just inside the left edges
        // of the second and third finger rectangles (x 19.5 and 23.5).
        p.drawLine(QPointF(19.7, 16), QPointF(19.7, 19));
        p.drawLine(QPointF(23.8, 17), QPointF(23.8, 20));
    });
}

QPixmap frecciaSx()
{
    return Grafica::disegna(QSize(32, 32), [](QPainter &p) { triangolo(p, true); });
}

QPixmap frecciaDx()
{
    return Grafica::disegna(QSize(32, 32), [](QPainter &p) { triangolo(p, false); });
}

} // namespace GraficaScheda
