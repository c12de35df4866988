#include "riga_pagina.h"

#include "controls/etichetta.h"
#include "controls/twips.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace RigaPagina {

void imposta(Etichetta *riga, Etichetta *nome, const QString &testo)
{
    riga->setCaption(testo);
    // Measured at scale 1: the twips are the layout's, whatever the window's scale.
    QFont f = riga->font();
    if (const double s = Twips::scala(riga); s != 1.0 && f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() / s))));
    const int margine = 2 * riga->margin() + 2 * riga->frameWidth() + 2;
    const double serve = std::max(LarghezzaProgetto, Twips::daPixel(QFontMetrics(f).horizontalAdvance(testo) + margine));
    const double destra = SinistraProgetto + LarghezzaProgetto;
    Twips::setLeft(riga, destra - serve);
    Twips::setWidth(riga, serve);
    const double fineNome = Twips::left(nome) + LarghezzaNomeProgetto;
    const double margineNome = 60;
    Twips::setWidth(nome, std::min(LarghezzaNomeProgetto, LarghezzaNomeProgetto - (fineNome + margineNome - (destra - serve))));
}

} // namespace RigaPagina
