#pragma once

#include "contenuto.h"
#include "disegno.h"

#include <QImage>
#include <QSize>

// The pictures of the base folder, each drawn from the content files.
namespace Illustrazioni {

inline constexpr QSize DimensioneTavola(577, 425);      // the atlas' picture box, 8655 x 6375 twips
inline constexpr QSize DimensionePagina(607, 688);      // the morphology page box
inline constexpr QSize DimensioneFoto(1600, 1200);

// A species' photograph number `indice` (0 = main), drawn as an illustration. The picture lies on
// the calling thread's canvas: it holds until that thread draws its next photograph (copy it to
// keep it longer).
QImage fotoSpecie(const Specie &s, int indice, QSize dimensione);
// A plate of the tree: the node's name and level, and a drawing of its type species.
QImage tavola(const QString &nome, const QString &livello, const Specie *tipo);
QImage tavolaIniziale();
QImage nonDisponibile(QSize dimensione, const QString &scritta);
QImage paginaMorfologia(const Pagina &pagina, int indice);
// A glossary picture no taller than `altezzaMassima`.
QImage figuraGlossario(const Termine &t, int altezzaMassima);

// The whole plant as it grows, inside `area` (its base on the area's bottom edge).
void pianta(QPainter &p, const QRectF &area, const QJsonObject &aspetto, Casuale &rng,
            Disegno::Ancore *ancore = nullptr);
// A figure of the morphology pages and of the glossary: a labelled diagram, a table of
// labelled drawings, a scheme of boxes.
void figura(QPainter &p, const QRectF &area, const QJsonObject &figura, Casuale &rng);
// One named drawing inside `area`, its anchors returned for labels.
void schizzo(QPainter &p, const QRectF &area, const QJsonObject &d, Casuale &rng, Disegno::Ancore *ancore);

bool salvaJpeg(const QImage &img, const QString &percorso, int qualita = 88);

} // namespace Illustrazioni
