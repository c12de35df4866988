/*
 * Draws the program's artwork with QPainter into pixmaps sized in logical units and rendered at
 * the screen's pixel ratio. disegna makes a transparent pixmap and hands a painter to a drawing
 * function. foglia and fiore are shapes reused by the icon, the buttons, the menu background and
 * the menu items. icona paints on a 32 x 32 square, which becomes a window pixmap through disegna
 * or an image of any side by scaling the painter. voceMenu chooses its picture by index, and index
 * 3 gets a smaller frame.
 */
#include "grafica.h"

#include "controls/caratteri.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace Grafica {

QPixmap disegna(QSize logica, const std::function<void(QPainter &)> &f)
{
    // The ratio is never below 1 and is 1 without an application object; at ratio 2 a 32 x 32
    // logical picture becomes a 64 x 64 pixel pixmap that callers still draw in 32 x 32
    // coordinates.
    const qreal dpr = std::max<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0);
    QPixmap pm(logica * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new QPixmap's pixels are undefined, so it is cleared to let the shapes sit on a
    // transparent ground.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    f(p);
    return pm;
}

void foglia(QPainter &p, const QRectF &r, const QColor &colore)
{
    QPainterPath path;
    const QPointF base(r.center().x(), r.bottom());
    const QPointF punta(r.center().x(), r.top());
    path.moveTo(base);
    // Two cubic curves run from the bottom centre to the top centre and back; their lower control
    // points lie 10% of the width outside the rectangle, so the leaf can bulge slightly past its
    // sides.
    path.cubicTo(QPointF(r.left() - r.width() * 0.1, r.bottom() - r.height() * 0.35),
                 QPointF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.15), punta);
    path.cubicTo(QPointF(r.right() - r.width() * 0.15, r.top() + r.height() * 0.15),
                 QPointF(r.right() + r.width() * 0.1, r.bottom() - r.height() * 0.35), base);
    // The save and restore pair leaves the caller's pen and brush as they were.
    p.save();
    // The outline scales with the width but never drops below 1: a 14 wide leaf gives 14/30 ≈
    // 0.47, so 1.
    p.setPen(QPen(colore.darker(150), std::max(1.0, r.width() / 30)));
    p.setBrush(colore);
    p.drawPath(path);
    p.setPen(QPen(colore.lighter(140), std::max(1.0, r.width() / 40)));
    // The midrib stops a tenth of the height short of the tip.
    p.drawLine(base, QPointF(punta.x(), punta.y() + r.height() * 0.1));
    p.restore();
}

void fiore(QPainter &p, const QRectF &r, const QColor &petali, const QColor &centro)
{
    p.save();
    // Moving the origin to the centre lets each rotate below spin a petal around it.
    p.translate(r.center());
    // Half the shorter side is used, so the flower stays round in a rectangle that is not square.
    const qreal raggio = std::min(r.width(), r.height()) / 2;
    p.setPen(QPen(petali.darker(140), std::max(1.0, raggio / 20)));
    p.setBrush(petali);
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.rotate(i * 72.0);
        // Each petal spans from -raggio to -0.28·raggio above the centre; five turns of 72 degrees
        // close the full circle.
        p.drawEllipse(QRectF(-raggio * 0.28, -raggio, raggio * 0.56, raggio * 0.72));
        p.restore();
    }
    // The gradient's radius (0.3) is larger than the disc (0.26), so the disc's edge stops just
    // short of the plain `centro` colour.
    QRadialGradient g(QPointF(0, 0), raggio * 0.3);
    g.setColorAt(0, centro.lighter(130));
    g.setColorAt(1, centro);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, 0), raggio * 0.26, raggio * 0.26);
    p.restore();
}

// It expects a painter in 32 x 32 coordinates and leaves its pen and brush set on return.
void icona(QPainter &p)
{
    p.setBrush(Colori::Crema);
    p.setPen(QPen(Colori::VerdeScuro, 1.5));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    foglia(p, QRectF(4, 6, 14, 22), Colori::VerdeFoglia);
    fiore(p, QRectF(13, 3, 17, 17), Colori::Petalo, Colori::Oro);
}

QPixmap iconaFinestra()
{
    return disegna(QSize(32, 32), icona);
}

QImage iconaProgramma(int lato)
{
    // Unlike disegna, this image has no pixel ratio: `lato` is in real pixels.
    QImage im(lato, lato, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::transparent);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    // At lato 256 the scale is 8, so the 32 x 32 drawing fills the image.
    p.scale(lato / 32.0, lato / 32.0);
    icona(p);
    return im;
}

QPixmap immagineEsci()
{
    return disegna(QSize(32, 32), [](QPainter &p) {
        // An open door with an arrow leaving through it.
        p.setPen(QPen(Colori::Terra.darker(130), 1.5));
        p.setBrush(Colori::Terra);
        p.drawRect(QRectF(5, 3, 14, 26));
        p.setBrush(Colori::Crema);
        p.drawPolygon(QPolygonF{QPointF(5, 3), QPointF(12, 6), QPointF(12, 31), QPointF(5, 29)});
        p.setPen(QPen(QColor(180, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 16), QPointF(29, 16));
        p.drawPolyline(QPolygonF{QPointF(24, 11), QPointF(29, 16), QPointF(24, 21)});
    });
}

QPixmap immagineMenu()
{
    return disegna(QSize(32, 32), [](QPainter &p) {
        // A small sprig over three menu lines.
        p.setPen(QPen(Colori::VerdeScuro, 3, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(12, 9 + 8 * i), QPointF(29, 9 + 8 * i));
        foglia(p, QRectF(2, 4, 9, 24), Colori::VerdeFoglia);
    });
}

void cielo(QPainter &p, QSize s, qreal chiaro)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0.0, QColor(214, 232, 196));
    // `chiaro` is a gradient stop position, so only values from 0 to 1 place the lightest band.
    g.setColorAt(chiaro, QColor(236, 242, 214));
    g.setColorAt(1.0, QColor(196, 218, 160));
    p.fillRect(QRect(QPoint(0, 0), s), g);
}

QPixmap sfondoMenu()
{
    return disegna(QSize(1024, 768), [](QPainter &p) {
        // The 0.55 stop puts the lightest band just below the middle of the 768 height.
        cielo(p, QSize(1024, 768), 0.55);

        // A band on the left for the three items.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawRoundedRect(QRectF(8, 316, 174, 392), 14, 14);

        // A meadow at the foot, with stems and flowers.
        QPainterPath prato;
        prato.moveTo(0, 640);
        prato.cubicTo(300, 600, 650, 680, 1024, 620);
        prato.lineTo(1024, 768);
        prato.lineTo(0, 768);
        prato.closeSubpath();
        p.setBrush(QColor(120, 168, 84));
        p.drawPath(prato);
        const QColor petali[] = {Colori::Petalo, QColor(240, 200, 40), QColor(250, 250, 250), QColor(120, 110, 210)};
        for (int i = 0; i < 16; ++i) {
            // The spacing is broken by offsets that cycle every 3, 4 and 2 flowers; for i = 5, x =
            // 230 + 240 + 18 = 488 and y = 628 + 14 − 10 = 632.
            const qreal x = 230 + i * 48 + (i % 3) * 9;
            const qreal y = 628 + (i % 4) * 14 - (i % 2) * 10;
            p.setPen(QPen(Colori::VerdeScuro, 2));
            // Each stem runs 70 down from the flower's centre into the meadow.
            p.drawLine(QPointF(x, y + 70), QPointF(x, y));
            foglia(p, QRectF(x - 16, y + 24, 14, 30), Colori::VerdeFoglia);
            // The four petal colours repeat every four flowers.
            fiore(p, QRectF(x - 13, y - 13, 26, 26), petali[i % 4], Colori::Oro);
        }

        // Title and subtitle.
        QFont titolo = Caratteri::font(QStringLiteral("Comic Sans MS"), 54, true);
        p.setFont(titolo);
        // The title is first drawn 3 pixels right and down in translucent white as a soft shadow,
        // then drawn again over it in dark green.
        p.setPen(QColor(255, 255, 255, 160));
        p.drawText(QRectF(243, 63, 760, 110), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tesmi al PC"));
        p.setPen(Colori::VerdeScuro);
        p.drawText(QRectF(240, 60, 760, 110), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tesmi al PC"));
        p.setFont(Caratteri::font(QStringLiteral("Arial"), 16, false));
        p.setPen(Colori::Terra);
        p.drawText(QRectF(244, 222, 560, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Atlante fotografico, morfologia e glossario delle piante"));

        // A large leaf and a flower to the right of the title.
        foglia(p, QRectF(840, 280, 90, 200), Colori::VerdeFoglia);
        foglia(p, QRectF(900, 320, 70, 160), Colori::VerdeChiaro.darker(115));
        fiore(p, QRectF(780, 262, 110, 110), Colori::Petalo, Colori::Oro);

        // A strip behind the credits so the yellow text reads well.
        p.setPen(Qt::NoPen);
        // Its colour equals Colori::VerdeScuro but with alpha 200.
        p.setBrush(QColor(34, 74, 44, 200));
        p.drawRoundedRect(QRectF(662, 180, 274, 27), 8, 8);
    });
}

namespace {
void cornice(QPainter &p, const QRectF &r, bool evidenziata)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, evidenziata ? QColor(255, 250, 220) : Colori::Crema);
    g.setColorAt(1, evidenziata ? QColor(250, 226, 150) : QColor(228, 236, 204));
    p.setBrush(g);
    p.setPen(QPen(evidenziata ? Colori::Oro.darker(120) : Colori::VerdeScuro, evidenziata ? 3 : 2));
    // The rectangle is inset by 1.5 on each side so the 3 wide highlighted pen is not cut off at
    // the pixmap's edge.
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
}

void didascalia(QPainter &p, const QRectF &r, const QString &t, double punti, bool evidenziata)
{
    p.setFont(Caratteri::font(QStringLiteral("Arial"), punti, true));
    p.setPen(evidenziata ? QColor(150, 40, 20) : Colori::VerdeScuro);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, t);
}

void libro(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Colori::Terra.darker(140), 1.5));
    p.setBrush(QColor(250, 250, 244));
    QPainterPath sx, dx;
    // Each page is its own closed path from the spine at the centre, curving slightly at top and
    // bottom.
    sx.moveTo(r.center().x(), r.top() + 6);
    sx.quadTo(r.left() + r.width() * 0.25, r.top(), r.left(), r.top() + 4);
    sx.lineTo(r.left(), r.bottom() - 2);
    sx.quadTo(r.left() + r.width() * 0.25, r.bottom() - 6, r.center().x(), r.bottom());
    sx.closeSubpath();
    dx.moveTo(r.center().x(), r.top() + 6);
    dx.quadTo(r.right() - r.width() * 0.25, r.top(), r.right(), r.top() + 4);
    dx.lineTo(r.right(), r.bottom() - 2);
    dx.quadTo(r.right() - r.width() * 0.25, r.bottom() - 6, r.center().x(), r.bottom());
    dx.closeSubpath();
    p.drawPath(sx);
    p.drawPath(dx);
    p.setPen(QPen(QColor(150, 150, 170), 1));
    for (int i = 1; i < 5; ++i) {
        // With the glossary's rectangle (top 16, height 60), the four lines fall at y = 24 +
        // i·9.2: 33.2, 42.4, 51.6 and 60.8.
        const qreal y = r.top() + 8 + i * (r.height() - 14) / 5;
        p.drawLine(QPointF(r.left() + 5, y), QPointF(r.center().x() - 5, y));
        p.drawLine(QPointF(r.center().x() + 5, y), QPointF(r.right() - 5, y));
    }
}
} // namespace

QPixmap voceMenu(int voce, bool evidenziata)
{
    // Index 3 has its own 88 x 66 picture; every other index takes the 150 x 113 frame below.
    if (voce == 3) {
        return disegna(QSize(88, 66), [evidenziata](QPainter &p) {
            cornice(p, QRectF(0, 0, 88, 66), evidenziata);
            // A photograph with a mountain and a sun, over a caption.
            p.setPen(QPen(Colori::Terra, 1.5));
            p.setBrush(QColor(200, 226, 250));
            p.drawRect(QRectF(22, 7, 44, 32));
            p.setPen(Qt::NoPen);
            p.setBrush(Colori::VerdeFoglia);
            p.drawPolygon(QPolygonF{QPointF(23, 38), QPointF(38, 20), QPointF(48, 30), QPointF(54, 24), QPointF(65, 38)});
            p.setBrush(Colori::Oro);
            p.drawEllipse(QPointF(56, 14), 4, 4);
            didascalia(p, QRectF(2, 42, 84, 20), QStringLiteral("Immagini"), 9, evidenziata);
        });
    }
    return disegna(QSize(150, 113), [voce, evidenziata](QPainter &p) {
        cornice(p, QRectF(0, 0, 150, 113), evidenziata);
        // `figura` is only used by the glossary branch, which widens it for the book.
        const QRectF figura(40, 8, 70, 70);
        if (voce == 0) {
            foglia(p, QRectF(44, 34, 22, 44), Colori::VerdeFoglia);
            foglia(p, QRectF(84, 34, 22, 44), Colori::VerdeFoglia);
            p.setPen(QPen(Colori::VerdeScuro, 2.5));
            p.drawLine(QPointF(75, 80), QPointF(75, 40));
            fiore(p, QRectF(50, 6, 50, 50), Colori::Petalo, Colori::Oro);
        } else if (voce == 1) {
            foglia(p, QRectF(52, 8, 46, 70), Colori::VerdeFoglia);
            // Labels pointing at the parts of the leaf, as on a lesson page.
            p.setPen(QPen(Colori::Terra, 1.2));
            p.drawLine(QPointF(75, 30), QPointF(112, 22));
            p.drawLine(QPointF(62, 52), QPointF(36, 58));
            p.setBrush(Colori::Terra);
            p.drawEllipse(QPointF(112, 22), 2.5, 2.5);
            p.drawEllipse(QPointF(36, 58), 2.5, 2.5);
        } else {
            libro(p, figura.adjusted(-8, 8, 8, -2));
            p.setFont(Caratteri::font(QStringLiteral("Arial"), 16, true));
            p.setPen(Colori::Petalo.darker(120));
            p.drawText(QRectF(44, 22, 30, 30), Qt::AlignCenter, QStringLiteral("A"));
            p.setPen(Colori::VerdeScuro);
            p.drawText(QRectF(76, 22, 30, 30), Qt::AlignCenter, QStringLiteral("Z"));
        }
        // The caption is picked by `voce`, which indexes this three-name array.
        static const char *const nomi[] = {"Atlante", "Morfologia", "Glossario"};
        didascalia(p, QRectF(4, 80, 142, 28), QString::fromUtf8(nomi[voce]), 13, evidenziata);
    });
}

} // namespace Grafica
