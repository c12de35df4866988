/*
 * Keeps each widget's twips as dynamic properties and turns them into pixels through its window's
 * scale, which is also stored as a property. Every setter stores its value and re-places the
 * widget from all four, so a widget never placed in twips reads its current pixel geometry back as
 * twips.
 */
#include "twips.h"

#include <QVariant>

namespace Twips {

namespace {
const char *const kL = "twipsLeft";
const char *const kT = "twipsTop";
const char *const kW = "twipsWidth";
const char *const kH = "twipsHeight";
const char *const kScala = "twipsScala";

double leggi(const QWidget *w, const char *chiave, int pixel)
{
    const QVariant v = w->property(chiave);
    // A missing property falls back to the current pixel geometry: x 10 at scale 1 reads as 150
    // twips, so setting only the width keeps the widget's position.
    return v.isValid() ? v.toDouble() : daPixel(w, pixel);
}

void applica(QWidget *w)
{
    const double l = left(w), t = top(w), wd = width(w), h = height(w);
    w->setGeometry(inPixel(w, l), inPixel(w, t), inPixel(w, wd), inPixel(w, h));
}
} // namespace

double scala(const QWidget *w)
{
    const QWidget *f = w ? w->window() : nullptr;
    const QVariant v = f ? f->property(kScala) : QVariant();
    return v.isValid() ? v.toDouble() : 1.0;
}

int inPixel(const QWidget *w, double twips)
{
    return inPixel(twips * scala(w));
}

double daPixel(const QWidget *w, int pixel)
{
    return daPixel(pixel) / scala(w);
}

void impostaScala(QWidget *finestra, double s)
{
    finestra->setProperty(kScala, s);
}

void riapplica(QWidget *w)
{
    // The left property marks a widget placed in twips; any other widget is left as it is.
    if (w->property(kL).isValid())
        applica(w);
}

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
