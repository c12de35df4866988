#pragma once

#include <QPixmap>

// The atlas window's own pictures: its background, its icon, the page arrows of the thumbnail
// pages and the information icon of the species lists. Drawn by code, crisp at any pixel ratio.
namespace GraficaAtlante {

QPixmap sfondo();        // 1024 x 720, the whole client area
QPixmap icona();         // 32 x 32
QPixmap avanti();        // 32 x 32: grey triangle pointing down under a bar
QPixmap indietro();      // 32 x 32: grey triangle pointing up over a bar
QPixmap informazioni();  // 32 x 32: the "i" of the information panel

} // namespace GraficaAtlante
