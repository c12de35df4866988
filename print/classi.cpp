// The edibility classes: their table, and their pictures drawn as vectors.

#include "classi.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace Classi {

namespace {

// The table lives in Commestibilita, and begin() and end() point straight into it, so callers walk
// the classes in the table's own order.
const auto &Tabella = Commestibilita::Classi;

const QColor contorno{40, 30, 20};
const QColor giallo{250, 214, 40};
const QColor verde{70, 180, 60};
const QColor rosso{220, 50, 40};
const QColor osso{250, 236, 150};

// A round face with a little shading, so it reads as a face and not a flat disc.
void faccia(QPainter &p, const QColor &colore)
{
    // The bright spot sits above and left of the face's centre (16, 16), so the shading darkens
    // toward the lower right rim. Past radius 18 the gradient simply keeps the plain colour.
    QRadialGradient g(QPointF(12, 11), 18);
    g.setColorAt(0, colore.lighter(135));
    g.setColorAt(1, colore);
    p.setPen(QPen(contorno, 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    // The eyes are filled shapes with no outline, so they keep their exact 4 x 5 size.
    p.setPen(Qt::NoPen);
    p.setBrush(contorno);
    p.drawEllipse(QRectF(10, 10, 4, 5));
    p.drawEllipse(QRectF(18, 10, 4, 5));
}

// A positive `forma` smiles, a negative one frowns and zero draws a straight line. All three stay
// between x 9.5 and 22.5, under the eyes that faccia draws.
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
    // The line is drawn twice: a wide dark stroke, then a narrower bone-coloured one on top. That
    // leaves a dark edge of (4.6 - 2.6) / 2 = 1 unit on each side.
    p.setPen(QPen(contorno, 4.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(osso, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    // The knuckles at both ends.
    p.setPen(QPen(contorno, 1.0));
    p.setBrush(osso);
    // d is a fourteenth of the bone and n is d turned a quarter turn, so each pair of knuckles
    // sits 1.1 n on either side of the end. For teschio's bones, which are about 25.1 long, that
    // is about 2 units.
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
    // Joined into one path, the outline runs around both shapes and not across the part where the
    // jaw overlaps the cranium.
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
    // x takes 13, 15.2 and 17.4; the next value, 19.6, is past 19.5, so three teeth are drawn.
    for (qreal x = 13; x <= 19.5; x += 2.2)
        p.drawLine(QPointF(x, 20), QPointF(x, 23.5));
}

} // namespace

const Classe *trova(const QString &com)
{
    // This is an exact, case-sensitive comparison with each class text in table order, and the
    // first match wins.
    for (const Classe &c : Tabella)
        if (com == QLatin1String(c.testo))
            return &c;
    return nullptr;
}

const Classe *begin() { return std::begin(Tabella); }
const Classe *end() { return std::end(Tabella); }

void disegna(QPainter &p, int immagine)
{
    // save() and restore() keep the antialiasing hint, pens and brushes set here from leaking into
    // the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (immagine) {
    case 1: faccia(p, verde); bocca(p, +1); break;
    case 2: faccia(p, giallo); bocca(p, 0); break;
    case 3: faccia(p, rosso); bocca(p, -1); break;
    case 4: teschio(p); break;
    default: break;
    }
    p.restore();
}

} // namespace Classi
