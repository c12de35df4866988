#include "grafica_scheda.h"

#include "common/grafica.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace GraficaScheda {

namespace {

const QColor contorno{40, 30, 20};
const QColor giallo{250, 214, 40};
const QColor verde{70, 180, 60};
const QColor rosso{220, 50, 40};
const QColor osso{250, 236, 150};

// A round face with a little shading, so it reads as a face and not a flat disc.
void faccia(QPainter &p, const QColor &colore)
{
    QRadialGradient g(QPointF(12, 11), 18);
    g.setColorAt(0, colore.lighter(135));
    g.setColorAt(1, colore);
    p.setPen(QPen(contorno, 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(contorno);
    p.drawEllipse(QRectF(10, 10, 4, 5));
    p.drawEllipse(QRectF(18, 10, 4, 5));
}

void bocca(QPainter &p, int forma)
{
    p.setPen(QPen(contorno, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (forma > 0) {            // smile
        path.moveTo(9.5, 19);
        path.quadTo(16, 26.5, 22.5, 19);
    } else if (forma < 0) {     // frown
        path.moveTo(10, 24.5);
        path.quadTo(16, 17.5, 22, 24.5);
    } else {                    // straight
        path.moveTo(10, 21.5);
        path.lineTo(22, 21.5);
    }
    p.drawPath(path);
}

void osso_(QPainter &p, QPointF a, QPointF b)
{
    p.setPen(QPen(contorno, 4.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(osso, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    // The knuckles at both ends.
    p.setPen(QPen(contorno, 1.0));
    p.setBrush(osso);
    const QPointF d = (b - a) / 14.0;
    const QPointF n(-d.y(), d.x());
    for (const QPointF &c : {a, b}) {
        p.drawEllipse(c + n * 1.1, 2.0, 2.0);
        p.drawEllipse(c - n * 1.1, 2.0, 2.0);
    }
}

void teschio(QPainter &p)
{
    // Crossed bones behind the skull.
    osso_(p, QPointF(5, 18), QPointF(27, 30));
    osso_(p, QPointF(27, 18), QPointF(5, 30));

    // Cranium and jaw in one outline.
    QPainterPath cranio;
    cranio.addEllipse(QRectF(6, 2, 20, 19));
    QPainterPath mascella;
    mascella.addRoundedRect(QRectF(10.5, 15, 11, 9), 2.5, 2.5);
    const QPainterPath testa = cranio.united(mascella);
    p.setPen(QPen(contorno, 1.4));
    p.setBrush(giallo);
    p.drawPath(testa);

    // Eye sockets, nose and teeth.
    p.setPen(Qt::NoPen);
    p.setBrush(contorno);
    p.drawEllipse(QRectF(9.5, 9, 5.5, 5.5));
    p.drawEllipse(QRectF(17, 9, 5.5, 5.5));
    QPainterPath naso;
    naso.moveTo(16, 14.5);
    naso.lineTo(14.3, 18);
    naso.lineTo(17.7, 18);
    naso.closeSubpath();
    p.drawPath(naso);
    p.setPen(QPen(contorno, 1.0));
    for (qreal x = 13; x <= 19.5; x += 2.2)
        p.drawLine(QPointF(x, 20), QPointF(x, 23.5));
}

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
    switch (classe) {
    case 1:
        return Grafica::disegna(QSize(32, 32), [](QPainter &p) { faccia(p, verde); bocca(p, +1); });
    case 2:
        return Grafica::disegna(QSize(32, 32), [](QPainter &p) { faccia(p, giallo); bocca(p, 0); });
    case 3:
        return Grafica::disegna(QSize(32, 32), [](QPainter &p) { faccia(p, rosso); bocca(p, -1); });
    case 4:
        return Grafica::disegna(QSize(32, 32), [](QPainter &p) { teschio(p); });
    default:
        return QPixmap();
    }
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
        const QPainterPath tutto = mano.united(pollice).simplified();
        p.setPen(QPen(contorno, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(giallo);
        p.drawPath(tutto);
        p.setPen(QPen(contorno, 0.9));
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
