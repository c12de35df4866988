#include "twips.h"

#include <QVariant>

namespace Twips {

namespace {
const char *const kL = "twipsLeft";
const char *const kT = "twipsTop";
const char *const kW = "twipsWidth";
const char *const kH = "twipsHeight";

double leggi(const QWidget *w, const char *chiave, int pixel)
{
    const QVariant v = w->property(chiave);
    return v.isValid() ? v.toDouble() : daPixel(pixel);
}

void applica(QWidget *w)
{
    const double l = left(w), t = top(w), wd = width(w), h = height(w);
    w->setGeometry(inPixel(l), inPixel(t), inPixel(wd), inPixel(h));
}
} // namespace

void posiziona(QWidget *w, double l, double t, double wd, double h)
{
    w->setProperty(kL, l);
    w->setProperty(kT, t);
    w->setProperty(kW, wd);
    w->setProperty(kH, h);
    applica(w);
}

void setLeft(QWidget *w, double v) { w->setProperty(kL, v); applica(w); }
void setTop(QWidget *w, double v) { w->setProperty(kT, v); applica(w); }
void setWidth(QWidget *w, double v) { w->setProperty(kW, v); applica(w); }
void setHeight(QWidget *w, double v) { w->setProperty(kH, v); applica(w); }

double left(const QWidget *w) { return leggi(w, kL, w->x()); }
double top(const QWidget *w) { return leggi(w, kT, w->y()); }
double width(const QWidget *w) { return leggi(w, kW, w->width()); }
double height(const QWidget *w) { return leggi(w, kH, w->height()); }

} // namespace Twips
