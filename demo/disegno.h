#pragma once

#include "casuale.h"

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Drawing primitives shared by the photographs, the plates, the morphology pages and the glossary
// pictures. Shapes are described by small JSON objects taken from the content files; every field
// has a default so a short description still draws something sensible.
namespace Disegno {

// Named points of a drawing, where a labelled diagram attaches its leader lines.
using Ancore = QMap<QString, QPointF>;

QColor colore(const QJsonValue &v, const QColor &predefinito);
QColor scurisci(const QColor &c, double quanto);   // 0..1
QColor schiarisci(const QColor &c, double quanto); // 0..1

// The blade of a simple leaf, base at (0, 0), tip at (0, -1); fields: forma, margine, apice, base.
QPainterPath lembo(const QJsonObject &f);
QPainterPath lembo(const QJsonObject &f, int punti); // points per side
// A whole leaf (petiole, blade, veins) with its base at `base`, pointing at `angolo` degrees
// (0 = up, clockwise), `lunghezza` pixels long. Compound and lobed leaves are handled here too.
// Anchors: "lamina", "apice", "base", "picciolo", "margine", "nervatura", "nervature", "stipole".
void foglia(QPainter &p, QPointF base, double lunghezza, double angolo, const QJsonObject &f,
            Ancore *ancore = nullptr);

// A flower seen from the front (or from the side for the kinds that show best so), `r` its radius.
// Fields of `f`: tipo, petali, colore, centro, forma_petalo. Anchors: "petalo", "centro", ...
void fiore(QPainter &p, QPointF centro, double r, const QJsonObject &f, double rotazione = 0,
           Ancore *ancore = nullptr);
// A fruit, `r` its size. Fields: tipo, colore.
void frutto(QPainter &p, QPointF centro, double r, const QJsonObject &f, Casuale &rng,
            Ancore *ancore = nullptr);
// An inflorescence standing on `base`, `altezza` pixels tall, made of flowers of kind `f`.
void infiorescenza(QPainter &p, QPointF base, double altezza, const QString &tipo, const QJsonObject &f,
                   Casuale &rng, Ancore *ancore = nullptr);

// A stroke of stem from a to b with a slight bend.
void stelo(QPainter &p, QPointF a, QPointF b, double spessore, const QColor &c, double curva = 0);

// A text label with a leader line from the label to `punto`, the label placed at `testo`
// (aligned left when the label lies right of the point, right otherwise).
void etichetta(QPainter &p, QPointF punto, QPointF testo, const QString &scritta, double pixelFont = 13);

// Text wrapped in `r`, returns the height used.
double paragrafo(QPainter &p, const QRectF &r, const QString &testo, const QFont &font, const QColor &c,
                 Qt::Alignment allinea = Qt::AlignLeft);

QFont carattere(double pixel, bool grassetto = false, bool corsivo = false, const QString &famiglia = QString());

} // namespace Disegno
