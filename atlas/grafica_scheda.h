#pragma once

#include <QPixmap>

// The atlas's own small pictures for the species card and the photo viewer, all 32 x 32:
// the four edibility classes, the hand that is the pointer over the photograph, and the two
// arrows that step through a species' photographs.
namespace GraficaScheda {

// 1 edible (green smiling face), 2 not edible / of no value (yellow face, straight mouth),
// 3 poisonous / toxic (red frowning face), 4 deadly (yellow skull over crossed bones).
// Any other number gives an empty picture.
QPixmap smile(int classe);

QPixmap mano();          // yellow hand
QPixmap frecciaSx();     // yellow triangle pointing left
QPixmap frecciaDx();     // yellow triangle pointing right

} // namespace GraficaScheda
