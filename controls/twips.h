#pragma once

#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Positions and sizes are written in twips throughout, as the layouts give them; this is the one
// place where they become Qt's device-independent pixels (15 twips to a pixel). On a HiDPI screen
// Qt scales those pixels again, so the layout is the same, only sharper.
namespace Twips {

inline constexpr double perPixel = 15.0;

// Rounded half away from zero, and held within the largest size a widget may take (a width computed
// from a picture header of 199,999,999 x 1 would overflow int): the result is always defined.
inline int inPixel(double twips)
{
    const double p = twips >= 0 ? twips / perPixel + 0.5 : twips / perPixel - 0.5;
    if (std::isnan(p))
        return 0;
    return int(std::clamp(p, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX)));
}
inline double daPixel(int pixel) { return pixel * perPixel; }

// A window too large for its screen is shown scaled down as a whole (see FinestraBase): its
// controls keep their twips, and only the pixels they become shrink. 1 for every other window.
double scala(const QWidget *w);
int inPixel(const QWidget *w, double twips);
double daPixel(const QWidget *w, int pixel);
void impostaScala(QWidget *finestra, double s);
// Places the control again from the twips it remembers, at its window's current scale.
void riapplica(QWidget *w);

// Places a control and remembers the twips it was given: a width such as 4781.25 is kept exactly,
// as the old toolkit kept it, while the widget itself gets whole pixels.
void posiziona(QWidget *w, double left, double top, double width, double height);
void setLeft(QWidget *w, double left);
void setTop(QWidget *w, double top);
void setWidth(QWidget *w, double width);
void setHeight(QWidget *w, double height);

double left(const QWidget *w);
double top(const QWidget *w);
double width(const QWidget *w);
double height(const QWidget *w);

} // namespace Twips
