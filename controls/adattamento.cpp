#include "adattamento.h"

#include <algorithm>
#include <cmath>

namespace {
// Below this a window would be unreadable anyway; a screen that small gets the window cut.
constexpr double ScalaMinima = 0.25;

int dentro(int inizio, int lunghezza, int areaInizio, int areaLunghezza)
{
    // Moved the least needed: first so that the far edge is inside, then the near one, which wins
    // when the window is longer than the area.
    return std::max(areaInizio, std::min(inizio, areaInizio + areaLunghezza - lunghezza));
}
} // namespace

Adattamento adattaAllArea(const QSize &client, const QMargins &cornice, const QPoint &centrata, const QRect &area)
{
    Adattamento a;
    a.client = client;
    a.posizione = centrata;
    if (client.isEmpty() || area.isEmpty())
        return a;

    const int orizzontale = cornice.left() + cornice.right();
    const int verticale = cornice.top() + cornice.bottom();
    const bool entra = client.width() + orizzontale <= area.width() && client.height() + verticale <= area.height();
    if (!entra) {
        const double sx = double(area.width() - orizzontale) / client.width();
        const double sy = double(area.height() - verticale) / client.height();
        a.scala = std::max(ScalaMinima, std::min(sx, sy));
        // Rounded down: a pixel more would not fit.
        a.client = QSize(int(std::floor(client.width() * a.scala)), int(std::floor(client.height() * a.scala)));
        a.posizione = QPoint(area.x() + (area.width() - a.client.width() - orizzontale) / 2,
                             area.y() + (area.height() - a.client.height() - verticale) / 2);
    }
    const QSize esterno(a.client.width() + orizzontale, a.client.height() + verticale);
    a.posizione = QPoint(dentro(a.posizione.x(), esterno.width(), area.x(), area.width()),
                         dentro(a.posizione.y(), esterno.height(), area.y(), area.height()));
    return a;
}

double scalaNelloSpazio(const QSize &client, const QSize &dato)
{
    if (client.isEmpty() || dato.isEmpty())
        return 1.0;
    const double s = std::min(double(dato.width()) / client.width(), double(dato.height()) / client.height());
    return std::clamp(s, ScalaMinima, 1.0);
}
