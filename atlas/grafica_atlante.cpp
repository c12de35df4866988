#include "grafica_atlante.h"

#include "controls/caratteri.h"
#include "common/grafica.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace GraficaAtlante {

using namespace Grafica;

QPixmap sfondo()
{
    return disegna(QSize(1024, 720), [](QPainter &p) {
        // The grey of the window shows between the three areas.
        p.fillRect(QRect(0, 0, 1024, 720), QColor(192, 192, 192));

        // A dark mount behind the photograph, so plates and photos of any proportion sit on it.
        QLinearGradient passe(0, 4, 0, 432);
        passe.setColorAt(0, QColor(52, 62, 52));
        passe.setColorAt(1, QColor(30, 36, 30));
        p.setPen(QPen(QColor(20, 24, 20), 1));
        p.setBrush(passe);
        p.drawRoundedRect(QRectF(3.5, 3.5, 587, 430), 6, 6);

        // The card: a sheet of paper under the name, the meaning and the description.
        QLinearGradient carta(0, 436, 0, 716);
        carta.setColorAt(0, Colori::Crema);
        carta.setColorAt(1, QColor(238, 230, 204));
        p.setPen(QPen(QColor(160, 150, 120), 1));
        p.setBrush(carta);
        p.drawRoundedRect(QRectF(3.5, 437.5, 600, 278), 6, 6);

        // The foot on the right, under the tab control: a sprig and the title, the buttons beside it.
        QLinearGradient piede(0, 652, 0, 718);
        piede.setColorAt(0, QColor(214, 228, 196));
        piede.setColorAt(1, QColor(186, 206, 160));
        p.setPen(QPen(QColor(120, 150, 100), 1));
        p.setBrush(piede);
        p.drawRoundedRect(QRectF(607.5, 653.5, 412, 62), 6, 6);
        p.setPen(QPen(Colori::VerdeScuro, 2));
        p.drawLine(QPointF(630, 708), QPointF(636, 664));
        foglia(p, QRectF(614, 676, 14, 28), Colori::VerdeFoglia);
        foglia(p, QRectF(640, 672, 12, 26), Colori::VerdeChiaro.darker(115));
        fiore(p, QRectF(622, 654, 28, 28), Colori::Petalo, Colori::Oro);
        p.setFont(Caratteri::font(QStringLiteral("Comic Sans MS"), 13, true));
        p.setPen(Colori::VerdeScuro);
        p.drawText(QRectF(662, 658, 240, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Atlante fotografico"));
        p.setFont(Caratteri::font(QStringLiteral("Arial"), 9, false));
        p.setPen(Colori::Terra);
        p.drawText(QRectF(662, 684, 240, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("dei Fiori"));
    });
}

QPixmap icona()
{
    return disegna(QSize(32, 32), [](QPainter &p) {
        // A photograph with a flower in it.
        p.setPen(QPen(Colori::Terra.darker(130), 1.5));
        p.setBrush(QColor(250, 250, 244));
        p.drawRoundedRect(QRectF(1.5, 3.5, 29, 25), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 226, 250));
        p.drawRect(QRectF(4, 6, 24, 20));
        p.setBrush(Colori::VerdeFoglia);
        p.drawRect(QRectF(4, 20, 24, 6));
        p.setPen(QPen(Colori::VerdeScuro, 1.5));
        p.drawLine(QPointF(16, 25), QPointF(16, 15));
        fiore(p, QRectF(9, 5, 14, 14), Colori::Petalo, Colori::Oro);
    });
}

namespace {
// A grey arrow of the page line: a bar and a triangle, `giu` pointing down under the bar, otherwise
// pointing up over it. The arrows lie on the right part of the page line, drawn above it: the
// shapes keep to the lower half of the picture, so the line's text still reads through the top.
QPixmap frecciaPagina(bool giu)
{
    return disegna(QSize(32, 32), [giu](QPainter &p) {
        if (!giu) {
            // The same shapes mirrored inside the lower band (y 15 to 31).
            p.translate(0, 46);
            p.scale(1, -1);
        }
        const QColor grigio(128, 128, 128);
        QLinearGradient g(0, 15, 0, 31);
        g.setColorAt(0, grigio.lighter(130));
        g.setColorAt(1, grigio.darker(115));
        p.setPen(QPen(QColor(64, 64, 64), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(7, 15.5, 18, 3.5), 1.2, 1.2);
        p.drawPolygon(QPolygonF{QPointF(6, 21), QPointF(26, 21), QPointF(16, 31)});
    });
}
} // namespace

QPixmap avanti() { return frecciaPagina(true); }
QPixmap indietro() { return frecciaPagina(false); }

QPixmap informazioni()
{
    return disegna(QSize(32, 32), [](QPainter &p) {
        QRadialGradient g(QPointF(12, 10), 20);
        g.setColorAt(0, QColor(120, 160, 255));
        g.setColorAt(1, QColor(20, 60, 170));
        p.setPen(QPen(QColor(10, 30, 110), 1.2));
        p.setBrush(g);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 9.5), 2.6, 2.6);
        QPainterPath stelo;
        stelo.addRoundedRect(QRectF(13.5, 14, 5, 12), 1.5, 1.5);
        p.drawPath(stelo);
        p.drawRect(QRectF(11.5, 14, 4, 2.2));
        p.drawRect(QRectF(11.5, 23.8, 9, 2.2));
    });
}

} // namespace GraficaAtlante
