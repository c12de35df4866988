#include "disegni.h"

#include "common/grafica.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace DisegniMorfologia {

using namespace Grafica;

namespace {
// Where the window puts its controls, in pixels: the ground is drawn to frame them.
const QRectF pannelloIndice(10, 8, 322, 698);   // heading, tree, status line and buttons
const QRectF pagina(384, 16, 607, 688);          // the lesson page, at most this size

// A climbing stem with alternate leaves, between the index and the page.
void tralcio(QPainter &p, qreal x, qreal alto, qreal basso)
{
    QPainterPath stelo;
    stelo.moveTo(x, basso);
    const int onde = 6;
    const qreal passo = (basso - alto) / onde;
    for (int i = 0; i < onde; ++i) {
        const qreal y = basso - i * passo;
        const qreal lato = (i % 2) ? 7 : -7;
        stelo.cubicTo(QPointF(x + lato, y - passo * 0.3), QPointF(x + lato, y - passo * 0.7), QPointF(x, y - passo));
    }
    p.save();
    p.setPen(QPen(Colori::VerdeScuro, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stelo);
    for (int i = 0; i < onde; ++i) {
        const qreal y = basso - i * passo - passo * 0.5;
        const bool destra = i % 2;
        p.save();
        p.translate(x, y);
        p.rotate(destra ? 55 : -55);
        foglia(p, QRectF(-6, -26, 12, 26), i % 3 ? Colori::VerdeFoglia : Colori::VerdeChiaro.darker(115));
        p.restore();
    }
    fiore(p, QRectF(x - 11, alto - 14, 22, 22), Colori::Petalo, Colori::Oro);
    p.restore();
}
} // namespace

QPixmap sfondo()
{
    return disegna(QSize(1024, 715), [](QPainter &p) {
        cielo(p, QSize(1024, 715), 0.6);

        // The index panel: a light card with a green rim.
        p.setPen(QPen(Colori::VerdeScuro, 1.5));
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawRoundedRect(pannelloIndice, 12, 12);
        // A band under the status line and the buttons, set apart from the tree.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(178, 210, 150, 120));
        p.drawRoundedRect(QRectF(pannelloIndice.left() + 6, 624, pannelloIndice.width() - 12, 76), 8, 8);

        // A sprig in the panel's lower corner, left of the status line.
        p.setPen(QPen(Colori::VerdeScuro, 2));
        p.drawLine(QPointF(52, 696), QPointF(52, 656));
        foglia(p, QRectF(26, 660, 16, 32), Colori::VerdeFoglia);
        foglia(p, QRectF(60, 664, 14, 28), Colori::VerdeChiaro.darker(115));
        fiore(p, QRectF(36, 628, 32, 32), Colori::Petalo, Colori::Oro);

        // The page: a sheet of paper with a soft shadow; a page smaller than the sheet sits on it.
        p.setPen(Qt::NoPen);
        for (int i = 4; i >= 1; --i) {
            p.setBrush(QColor(34, 74, 44, 18 * (5 - i)));
            p.drawRoundedRect(pagina.translated(i, i).adjusted(-1, -1, 1, 1), 4, 4);
        }
        p.setBrush(Colori::Crema);
        p.setPen(QPen(Colori::Terra.lighter(150), 1));
        p.drawRect(pagina.adjusted(-0.5, -0.5, 0.5, 0.5));
        // A faint leaf watermark in the middle of the sheet, seen only around a small page.
        p.setOpacity(0.10);
        foglia(p, QRectF(pagina.center().x() - 90, pagina.center().y() - 190, 180, 380), Colori::VerdeFoglia);
        p.setOpacity(1.0);

        tralcio(p, 358, 60, 690);
    });
}

QPixmap freccia(bool avanti)
{
    return disegna(QSize(24, 24), [avanti](QPainter &p) {
        QRadialGradient g(QPointF(9, 8), 16);
        g.setColorAt(0, Colori::VerdeChiaro);
        g.setColorAt(1, Colori::VerdeFoglia.darker(115));
        p.setBrush(g);
        p.setPen(QPen(Colori::VerdeScuro, 1.5));
        p.drawEllipse(QRectF(1, 1, 22, 22));
        if (!avanti) {
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(Colori::VerdeScuro.darker(130), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Colori::Crema);
        p.drawPolygon(QPolygonF{QPointF(7, 8.5), QPointF(13, 8.5), QPointF(13, 5), QPointF(19.5, 12),
                                QPointF(13, 19), QPointF(13, 15.5), QPointF(7, 15.5)});
    });
}

} // namespace DisegniMorfologia
