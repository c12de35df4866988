#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes on a screen whose usable part (the available area: the screen less its
// panels) may be smaller than the window. A window that does not fit with its frame would leave
// buttons out of reach, and could not even be closed: it is shown scaled down as a whole until it
// fits, in the middle of the area. A window that fits keeps the place its centring gave it, moved
// only as far as needed to lie inside the area.
struct Adattamento
{
    double scala = 1.0;   // 1, or the factor that makes the window fit
    QSize client;         // the client area at that scale, in pixels
    QPoint posizione;     // the outer corner (frame included), in screen pixels
};

// `client` is the client area at scale 1, `cornice` the frame around it, `centrata` the outer
// corner the centring computed, `area` the available area; all in pixels.
Adattamento adattaAllArea(const QSize &client, const QMargins &cornice, const QPoint &centrata, const QRect &area);

// Where the window system places windows itself and tells no program where its panels lie
// (Wayland), a window that does not fit (adattaAllArea gives a scale below 1) opens maximized
// instead, and its layout takes the scale that fits the client area it was given: this one.
// Never above 1: a larger area leaves the layout as designed.
double scalaNelloSpazio(const QSize &client, const QSize &dato);
