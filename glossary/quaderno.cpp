#include "quaderno.h"

#include "common/grafica.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Quaderno {

namespace {

constexpr double larghezza = 1024, altezza = 720;
// The pages stop a few pixels short of the spine, so the cover shows between them and the rings
// have somewhere to pass.
constexpr double sopra = 6, sotto = 713;
const QRectF paginaSinistra(10, sopra, xAnelli - 14 - 10, sotto - sopra);
const QRectF paginaDestra(xAnelli + 14, sopra, 1014 - (xAnelli + 14), sotto - sopra);

void copertina(QPainter &p)
{
    // The desk, then the cover a little larger than the pages.
    QLinearGradient scrivania(0, 0, 0, altezza);
    scrivania.setColorAt(0, Grafica::Colori::Terra.lighter(125));
    scrivania.setColorAt(1, Grafica::Colori::Terra);
    p.fillRect(QRectF(0, 0, larghezza, altezza), scrivania);

    p.setPen(QPen(Grafica::Colori::VerdeScuro.darker(160), 1.5));
    p.setBrush(Grafica::Colori::VerdeScuro);
    p.drawRoundedRect(QRectF(3, 1, larghezza - 6, altezza - 2), 9, 9);
}

void pagina(QPainter &p, const QRectF &r, bool sinistra)
{
    // A little shade under the page, then the page itself, darker towards the spine.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(r.translated(sinistra ? -2 : 2, 3), 4, 4);

    QLinearGradient carta(r.left(), 0, r.right(), 0);
    const QColor crema = Grafica::Colori::Crema;
    const QColor piega = crema.darker(112);
    carta.setColorAt(sinistra ? 0.0 : 1.0, crema.lighter(102));
    carta.setColorAt(sinistra ? 0.93 : 0.07, crema);
    carta.setColorAt(sinistra ? 1.0 : 0.0, piega);
    p.setBrush(carta);
    p.setPen(QPen(crema.darker(125), 1));
    p.drawRoundedRect(r, 4, 4);

    // Faint ruling, and a margin line along each outer edge, in the palette's muted tones.
    p.save();
    p.setClipRect(r.adjusted(1, 1, -1, -1));
    QColor riga = Grafica::Colori::Cielo;
    riga.setAlpha(45);
    p.setPen(QPen(riga, 1));
    for (double y = r.top() + 58.5; y < r.bottom() - 8; y += 24)
        p.drawLine(QPointF(r.left() + 6, y), QPointF(r.right() - 6, y));
    QColor margine = Grafica::Colori::Petalo;
    margine.setAlpha(70);
    p.setPen(QPen(margine, 1));
    const double xMargine = sinistra ? r.left() + 9.5 : r.right() - 9.5;
    p.drawLine(QPointF(xMargine, r.top()), QPointF(xMargine, r.bottom()));
    p.restore();
}

void anelli(QPainter &p)
{
    // The holes punched near each inner edge, and a brass ring through each pair.
    const double foroSx = paginaSinistra.right() - 8;
    const double foroDx = paginaDestra.left() + 8;
    for (double y = 26; y < sotto - 10; y += 32) {
        p.setPen(Qt::NoPen);
        p.setBrush(Grafica::Colori::VerdeScuro.darker(180));
        p.drawEllipse(QPointF(foroSx, y), 3.6, 3.6);
        p.drawEllipse(QPointF(foroDx, y), 3.6, 3.6);

        QPainterPath anello;
        anello.moveTo(foroSx, y);
        anello.cubicTo(QPointF(foroSx + 3, y - 15), QPointF(foroDx - 3, y - 15), QPointF(foroDx, y));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Grafica::Colori::Terra.darker(150), 5.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(anello);
        QLinearGradient metallo(0, y - 14, 0, y);
        metallo.setColorAt(0, Grafica::Colori::Oro.lighter(150));
        metallo.setColorAt(0.5, Grafica::Colori::Oro);
        metallo.setColorAt(1, Grafica::Colori::Oro.darker(130));
        p.setPen(QPen(QBrush(metallo), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(anello);
    }
}

void rametto(QPainter &p)
{
    // A small sprig in the free corner of the left page, below the letters.
    const QRectF zona(336, 600, 46, 100);
    p.setPen(QPen(Grafica::Colori::VerdeScuro, 1.6));
    p.drawLine(QPointF(zona.center().x(), zona.bottom() - 4), QPointF(zona.center().x(), zona.top() + 24));
    Grafica::foglia(p, QRectF(zona.left() + 2, zona.top() + 46, 14, 30), Grafica::Colori::VerdeFoglia);
    Grafica::foglia(p, QRectF(zona.right() - 18, zona.top() + 36, 14, 30), Grafica::Colori::VerdeChiaro.darker(115));
    Grafica::fiore(p, QRectF(zona.center().x() - 14, zona.top() + 4, 28, 28), Grafica::Colori::Petalo, Grafica::Colori::Oro);
}

} // namespace

QPixmap sfondo()
{
    return Grafica::disegna(QSize(int(larghezza), int(altezza)), [](QPainter &p) {
        copertina(p);
        pagina(p, paginaSinistra, true);
        pagina(p, paginaDestra, false);
        anelli(p);
        rametto(p);
    });
}

} // namespace Quaderno
