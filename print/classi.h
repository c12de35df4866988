#pragma once

#include "archive/commestibilita.h"

#include <QString>

class QPainter;

// The edibility and toxicity classes of the archive's column Com: the text compared exactly (case
// and blanks count), the picture that stands for it, its Italian name and the short mark of the
// checklist. The pictures are drawn as vectors in a 32 x 32 box, so the atlas's icon and the
// printed card's picture at any size are the same drawing.
namespace Classi {

// The classes and their texts live with the archive's other rules; this module draws them.
using Classe = Commestibilita::Classe;

// The class of a Com text; nullptr for the empty text and for any text outside the table.
const Classe *trova(const QString &com);

// Every class, the deadliest first (the order the atlas tests them in).
const Classe *begin();
const Classe *end();

// The class picture `immagine` (1 to 4) in the box (0, 0) - (32, 32) of the painter's coordinates;
// any other number draws nothing.
void disegna(QPainter &p, int immagine);

} // namespace Classi
