#pragma once

#include <QPixmap>

// The atlas window's own pictures: its background, its icon, the page arrows of the thumbnail
// pages and the information icon of the species lists. Drawn by code, crisp at any pixel ratio.
namespace GraficaAtlante {

QPixmap sfondo();        // 1024 x 720, the whole client area
QPixmap icona();         // 32 x 32
// 32 x 32, the shapes in the lower half so the page line beneath shows through the top.
QPixmap avanti();        // grey triangle pointing down under a bar
QPixmap indietro();      // grey triangle pointing up over a bar
QPixmap informazioni();  // 32 x 32: the "i" of the information panel

} // namespace GraficaAtlante
