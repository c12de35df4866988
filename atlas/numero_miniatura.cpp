#include "numero_miniatura.h"

#include "controls/etichetta.h"
#include "controls/twips.h"

#include <QFontMetrics>
#include <algorithm>

namespace NumeroMiniatura {

void imposta(Etichetta *l, int numero)
{
    const QString testo = QString::number(numero);
    l->setCaption(testo);
    // Measured at scale 1: the twips are the layout's, whatever the window's scale.
    QFont f = l->font();
    if (const double s = Twips::scala(l); s != 1.0 && f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() / s))));
    const int margine = 2 * l->margin() + 2 * l->frameWidth() + 2;
    const double serve = Twips::daPixel(QFontMetrics(f).horizontalAdvance(testo) + margine);
    const bool largo = serve > LarghezzaProgetto;
    Twips::setWidth(l, largo ? serve : LarghezzaProgetto);
    if (largo) {
        l->setSfondo(l->parentWidget() ? l->parentWidget()->palette().color(QPalette::Window) : QColor(Qt::white));
    } else {
        // Back to the transparent label of the layout.
        l->setAutoFillBackground(false);
        l->setAttribute(Qt::WA_TranslucentBackground, true);
    }
}

} // namespace NumeroMiniatura
