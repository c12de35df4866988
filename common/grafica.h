#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <functional>

class QPainter;

// The program's own artwork, drawn by its own code at the screen's pixel ratio (crisp at 1x and
// 2x). One botanical palette across the windows.
namespace Grafica {

namespace Colori {
inline const QColor VerdeScuro{34, 74, 44};
inline const QColor VerdeFoglia{86, 140, 62};
inline const QColor VerdeChiaro{178, 210, 150};
inline const QColor Crema{250, 244, 224};
inline const QColor Oro{232, 180, 40};
inline const QColor Terra{120, 84, 50};
inline const QColor Petalo{196, 72, 112};
inline const QColor Cielo{128, 128, 255};
}

// A picture of the given logical size, painted by `disegna` on a transparent ground.
QPixmap disegna(QSize logica, const std::function<void(QPainter &)> &disegna);

// A leaf, pointing up, filling the rectangle.
void foglia(QPainter &p, const QRectF &r, const QColor &colore);
// A five-petalled flower centred in the rectangle.
void fiore(QPainter &p, const QRectF &r, const QColor &petali, const QColor &centro);

void icona(QPainter &p);      // the program's icon, drawn on a 32 x 32 square
// The pale green sky behind the menu and the lessons, lightest at `chiaro` (0 top, 1 bottom).
void cielo(QPainter &p, QSize s, qreal chiaro);
QPixmap iconaFinestra();      // 32 x 32
QImage iconaProgramma(int lato);  // the same at any size, for the desktop's icon theme
QPixmap immagineEsci();       // 32 x 32, the "Exit" buttons
QPixmap immagineMenu();       // 32 x 32, the "Menu" buttons

// The main menu's pictures.
QPixmap sfondoMenu();                          // 1024 x 768
QPixmap voceMenu(int voce, bool evidenziata);  // 0 atlas, 1 morphology, 2 glossary: 150 x 113; 3 pictures: 88 x 66

} // namespace Grafica
