/*
 * Draws flowers, fruits and inflorescences with QPainter from short JSON descriptions. Each
 * function picks a branch by its "tipo" string and reads the other fields through campo and
 * numero, each with a default. Petals reuse lembo's leaf-blade outline, which petalo points along
 * a polar direction, while disco and stami paint flower centres. infiorescenza arranges many fiore
 * calls along stems drawn by stelo, and fiore calls itself for umbels and for unknown kinds. Each
 * public function can record named anchor points into an optional map, and random variation comes
 * from the Casuale passed in or, for umbels, from one seeded with the radius.
 */
#include "campi_json.h"
#include "disegno.h"

#include <QJsonArray>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>

namespace Disegno {

namespace {

using CampiJson::Pi;
using CampiJson::campo;
using CampiJson::numero;

// Converts a polar offset into a point. Angle 0 points up and grows clockwise on the y-down
// screen, so Pi/2 gives c + (r, 0) and Pi gives c + (0, r). Every radial placement in this file
// uses this convention, which matches the rotation petalo applies.
QPointF polare(QPointF c, double r, double angoloRad)
{
    return c + QPointF(std::sin(angoloRad) * r, -std::cos(angoloRad) * r);
}

// One petal from the blade shapes: base at the flower's centre, pointing at `ang` radians.
void petalo(QPainter &p, QPointF c, double lung, double angRad, const QString &forma, const QColor &col,
            const QColor &gola, double larg = 1.0)
{
    // Translates the petal form names into a blade description for lembo. Unmatched names keep the
    // obovate, rounded, entire defaults, so "tondo", fiore's default, draws an obovate petal.
    QJsonObject f;
    QString fo = QStringLiteral("obovata");
    QString apice = QStringLiteral("arrotondato");
    QString marg = QStringLiteral("intero");
    // The first matching name wins, and each branch overrides only the fields it names.
    if (forma == u"ellittico") fo = QStringLiteral("ellittica"), apice = QStringLiteral("ottuso");
    else if (forma == u"appuntito") fo = QStringLiteral("lanceolata"), apice = QStringLiteral("acuto");
    else if (forma == u"stretto") fo = QStringLiteral("oblanceolata"), apice = QStringLiteral("ottuso");
    else if (forma == u"smarginato" || forma == u"cuore") apice = QStringLiteral("emarginato");
    else if (forma == u"bifido") apice = QStringLiteral("emarginato"), marg = QStringLiteral("intero");
    else if (forma == u"frangiato") marg = QStringLiteral("dentato");
    else if (forma == u"ligula") fo = QStringLiteral("oblunga"), apice = QStringLiteral("troncato"), marg = QStringLiteral("crenato");
    f[QStringLiteral("forma")] = fo;
    f[QStringLiteral("apice")] = apice;
    f[QStringLiteral("margine")] = marg;
    if (forma == u"frangiato")
        f[QStringLiteral("denti")] = 30;
    if (forma == u"bifido")
        f[QStringLiteral("larghezza")] = 1.2;
    // The width is set here on every call, scaled by larg. "cuore" petals get 1.35 times that, so
    // the emarginate apex reads as heart-shaped.
    f[QStringLiteral("larghezza")] = larg * (forma == u"cuore" ? 1.35 : 1.0);
    // Qt applies these to points in reverse order: the unit blade is scaled by lung, rotated by
    // the angle in degrees, then moved to c. The blade's tip at (0, -1) therefore lands at
    // polare(c, lung, angRad); for example, angRad = Pi/2 puts the tip lung pixels to the right.
    QTransform T;
    T.translate(c.x(), c.y());
    T.rotate(angRad * 180 / Pi);
    T.scale(lung, lung);
    QPainterPath path = T.map(lembo(f));
    // The notch is built in the blade's own unit coordinates and mapped with the same transform,
    // so it stays centred on the tip whatever the petal's size and direction. It runs from just
    // beyond the tip (y -1.05) down to half the length (y -0.55).
    if (forma == u"bifido") { // a deep cleft, as in chickweeds and campions
        QPainterPath taglio;
        taglio.moveTo(T.map(QPointF(0, -1.05)));
        taglio.lineTo(T.map(QPointF(0.06, -1.05)));
        taglio.lineTo(T.map(QPointF(0, -0.55)));
        taglio.lineTo(T.map(QPointF(-0.06, -1.05)));
        taglio.closeSubpath();
        path = path.subtracted(taglio);
    }
    // The gradient is centred on the flower's centre rather than on the petal, so all petals of
    // one flower share the same throat colour near the middle. The colour is gola inside, col from
    // 35% of the petal length outward, and slightly lighter at the tip.
    QRadialGradient g(c, lung);
    g.setColorAt(0, gola);
    g.setColorAt(0.35, col);
    g.setColorAt(1, schiarisci(col, 0.12));
    // Outline width follows petal size but never drops below half a pixel, so tiny petals in
    // umbels still get an edge.
    p.setPen(QPen(scurisci(col, 0.28), std::max(0.5, lung * 0.012)));
    p.setBrush(g);
    p.drawPath(path);
}

// Paints a shaded flower centre of radius r. With fiorellini set, it adds the tiny florets of a
// composite head.
void disco(QPainter &p, QPointF c, double r, const QColor &col, bool fiorellini)
{
    // The focal point sits up and left of centre with radius 1.3 r, so the disc looks lit from the
    // upper left and darkens toward the lower right.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    g.setColorAt(0, schiarisci(col, 0.3));
    g.setColorAt(1, scurisci(col, 0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    if (fiorellini) {
        // Florets in the sunflower spiral.
        p.setBrush(scurisci(col, 0.4));
        // The floret count grows with the disc's area: r = 30 gives 900 / 6 + 20 = 170 florets,
        // and even a very small disc gets at least 20.
        const int n = int(r * r / 6) + 20;
        for (int i = 0; i < n; ++i) {
            // The radius grows with the square root of the index while the angle advances by
            // 2.39996 radians, the golden angle. Each floret therefore covers an equal share of
            // area, and together they fill 95% of the disc without clustering.
            const double rr = r * 0.95 * std::sqrt((i + 0.5) / n);
            const double a = i * 2.39996;
            p.drawEllipse(c + QPointF(std::cos(a) * rr, std::sin(a) * rr), r * 0.035 + 0.4, r * 0.035 + 0.4);
        }
    }
}

// Draws n filaments radiating from c, each ending in an anther dot of colour col; an n of zero or
// less draws nothing.
void stami(QPainter &p, QPointF c, double r, int n, const QColor &col)
{
    p.setPen(QPen(scurisci(col, 0.2), std::max(0.5, r * 0.02)));
    for (int i = 0; i < n; ++i) {
        // The 0.3 rad offset turns the stamens away from the petal directions, which start at
        // angle 0.
        const double a = 2 * Pi * i / n + 0.3;
        // (i * 7) % 3 cycles 0, 1, 2 for i = 0, 1, 2, 3 and so on. Filament lengths therefore
        // repeat 0.7 r, 0.85 r, r, giving the ring an uneven edge without randomness.
        const QPointF q = polare(c, r * (0.7 + 0.3 * ((i * 7) % 3) / 2.0), a);
        p.drawLine(c, q);
        // The brush is set inside the loop; the pen set above also outlines each anther.
        p.setBrush(col);
        p.drawEllipse(q, r * 0.07 + 0.5, r * 0.07 + 0.5);
    }
}

} // namespace

// rot is in degrees and turns the petals of the radial kinds. The side views, the spathe and the
// orchid's lip ignore it and are drawn in fixed orientation from c.
void fiore(QPainter &p, QPointF c, double r, const QJsonObject &f, double rot, Ancore *ancore)
{
    // Every field has a default. A missing or unknown tipo ends as a five-petalled radial flower,
    // and colours fall back on the fixed values given here.
    const QString tipo = campo(f, "tipo", "attinomorfo");
    const QColor col = colore(f.value(QStringLiteral("colore")), QColor(0xf0, 0xe0, 0x40));
    const QColor centro = colore(f.value(QStringLiteral("centro")), QColor(0xf2, 0xc8, 0x20));
    // The throat colour defaults to a lighter shade of the centre colour, so setting only "centro"
    // also tints the petal bases.
    const QColor gola = colore(f.value(QStringLiteral("gola")), schiarisci(centro, 0.2));
    const QString fp = campo(f, "forma_petalo", "tondo");
    const double rr = rot * Pi / 180;
    // Everything below changes pen, brush and hints. The matching restore runs at the end, or
    // before the recursive call for the fallback.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Anchors are written only when the caller passed a map, and a later write under the same name
    // replaces the earlier point.
    auto ancora = [&](const char *nome, QPointF q) {
        if (ancore)
            (*ancore)[QString::fromLatin1(nome)] = q;
    };
    ancora("centro", c);

    if (tipo == u"attinomorfo" || tipo == u"crocifera" || tipo == u"stellato" || tipo == u"rotato") {
        // Default petal counts are 4 for cruciform flowers, 6 for star-shaped tepals and 5 for the
        // rest; "petali" overrides any of them.
        int n = int(numero(f, "petali", tipo == u"crocifera" ? 4 : tipo == u"stellato" ? 6 : 5));
        QString forma = tipo == u"stellato" ? QStringLiteral("appuntito") : fp;
        double larg = numero(f, "larghezza_petalo", tipo == u"crocifera" ? 1.3 : 1.0);
        // Sepals are drawn only when "sepali" holds a string, which gives their colour. They sit
        // halfway between petals (offset Pi / n) and are 0.7 of the radius long. They are drawn
        // first so the petals cover their bases.
        if (f.value(QStringLiteral("sepali")).isString()) {
            const QColor sep = colore(f.value(QStringLiteral("sepali")), QColor(0x5a, 0x8a, 0x3a));
            for (int i = 0; i < n; ++i)
                petalo(p, c, r * 0.7, rr + Pi / n + 2 * Pi * i / n, QStringLiteral("appuntito"), sep, sep, 0.7);
        }
        // With six tepals, indices 0, 2 and 4 are painted first, then 1, 3 and 5 by the loop below
        // on top of them, so the second whorl overlaps the first. For the other kinds, the loop
        // below draws every petal once.
        if (tipo == u"stellato") // two whorls of three tepals
            for (int i = 0; i < n; i += 2)
                petalo(p, c, r, rr + 2 * Pi * i / n, forma, col, gola, larg);
        for (int i = (tipo == u"stellato" ? 1 : 0); i < n; i += (tipo == u"stellato" ? 2 : 1))
            petalo(p, c, r, rr + 2 * Pi * i / n, forma, col, gola, larg);
        // "petalo" marks the middle of the second petal and "petali" the middle of the first, both
        // at 0.62 of the radius.
        ancora("petalo", polare(c, r * 0.62, rr + 2 * Pi / n));
        ancora("petali", polare(c, r * 0.62, rr));
        // Selects the centre style. "disco" gives a plain shaded boss, and "pistillo" gives six
        // short stamens round a green pistil. Anything else, including the default, gives a ring
        // of stamens with a darker dot.
        const QString cuore = campo(f, "cuore", "stami");
        if (cuore == u"disco") {
            disco(p, c, r * 0.25, centro, false);
        } else if (cuore == u"pistillo") {
            stami(p, c, r * 0.35, 6, centro);
            p.setBrush(QColor(0x7a, 0xa0, 0x3a));
            p.setPen(Qt::NoPen);
            p.drawEllipse(c, r * 0.09, r * 0.09);
        } else {
            // The stamen count defaults to three per petal, for example 15 for five petals.
            const int ns = int(numero(f, "stami", n * 3));
            stami(p, c, r * 0.38, ns, centro);
            p.setPen(Qt::NoPen);
            p.setBrush(scurisci(centro, 0.15));
            p.drawEllipse(c, r * 0.08, r * 0.08);
        }
        ancora("stami", polare(c, r * 0.3, rr + Pi * 0.8));
    } else if (tipo == u"capolino" || tipo == u"ligulato") {
        // The ray count defaults to 21. "ligulato" heads stack several rings of strap-shaped
        // florets; a capolino has one ring of narrow rays round a floret disc.
        const int n = int(numero(f, "petali", 21));
        const bool ligulato = tipo == u"ligulato";
        const int giri = ligulato ? int(numero(f, "giri", 4)) : 1;
        // Ring g has radius r (1 - 0.2 g) and 3 g fewer florets, rotated by half a step so it
        // fills the gaps of the ring below. With 21 florets and 4 rings, that gives 21, 18, 15 and
        // 12 florets at r, 0.8 r, 0.6 r and 0.4 r. Outer rings are painted first, so the smaller
        // ones lie on top.
        for (int g = 0; g < giri; ++g) {
            const double rg = r * (1 - g * 0.2);
            const int ng = n - g * 3;
            for (int i = 0; i < ng; ++i)
                petalo(p, c, rg, rr + 2 * Pi * (i + g * 0.5) / ng, ligulato ? QStringLiteral("ligula") : fp,
                       g == 0 ? col : scurisci(col, 0.06 * g), col, numero(f, "larghezza_petalo", ligulato ? 0.8 : 0.45));
        }
        // For a capolino, the disc radius is the fraction of r read from "disco" (0.34 by
        // default), and the disc carries the spiral florets. Ligulate heads get only a small dark
        // centre in the petal colour.
        if (!ligulato)
            disco(p, c, r * numero(f, "disco", 0.34), centro, true);
        else
            disco(p, c, r * 0.12, scurisci(col, 0.15), false);
        ancora("ligula", polare(c, r * 0.75, rr + 0.5));
        ancora("disco", c + QPointF(r * 0.12, r * 0.05));
    } else if (tipo == u"tubuloso" || tipo == u"imbuto") {
        const int n = int(numero(f, "petali", 5));
        QPainterPath bordo;
        // The rim is traced as 201 points round a full turn; the last point repeats the first, so
        // the outline closes.
        for (int i = 0; i <= 200; ++i) {
            const double a = rr + 2 * Pi * i / 200;
            // The radius factor is 1 where a - rr is a multiple of 2 Pi / n and falls to 0.88
            // halfway between, because cos(n (a - rr) / 2) is then ±1 or 0. Cubing its absolute
            // value keeps the lobes rounded and the sinuses short. With n = 5 there are five
            // lobes.
            const double k = 0.88 + 0.12 * std::pow(std::abs(std::cos(n * (a - rr) / 2)), 3);
            const QPointF q = polare(c, r * k, a);
            i == 0 ? bordo.moveTo(q) : bordo.lineTo(q);
        }
        QRadialGradient g(c, r);
        g.setColorAt(0, gola);
        g.setColorAt(0.3, scurisci(col, 0.05));
        g.setColorAt(1, col);
        p.setPen(QPen(scurisci(col, 0.25), std::max(0.5, r * 0.012)));
        p.setBrush(g);
        p.drawPath(bordo);
        p.setPen(QPen(scurisci(col, 0.12), std::max(0.5, r * 0.01)));
        // One vein per lobe runs along the lobe's centre line, from 0.2 r out to the sinus depth
        // of 0.88 r.
        for (int i = 0; i < n; ++i)
            p.drawLine(polare(c, r * 0.2, rr + 2 * Pi * i / n), polare(c, r * 0.88, rr + 2 * Pi * i / n));
        ancora("corolla", polare(c, r * 0.7, rr + 0.6));
        ancora("fauce", c);
    } else if (tipo == u"campanula" || tipo == u"urceolato") {
        // Side view, hanging down from the point c.
        const bool urna = tipo == u"urceolato";
        // The corolla starts at a neck 0.36 r wide at c and opens downward. The urn narrows again
        // to a short flared mouth between 1.3 r and 1.45 r down; the bell widens to 1.6 r at 1.35
        // r down.
        QPainterPath path;
        path.moveTo(c + QPointF(-r * 0.18, 0));
        if (urna) {
            path.cubicTo(c + QPointF(-r * 0.7, r * 0.3), c + QPointF(-r * 0.6, r * 1.2), c + QPointF(-r * 0.25, r * 1.3));
            path.lineTo(c + QPointF(-r * 0.32, r * 1.45));
            path.lineTo(c + QPointF(r * 0.32, r * 1.45));
            path.lineTo(c + QPointF(r * 0.25, r * 1.3));
            path.cubicTo(c + QPointF(r * 0.6, r * 1.2), c + QPointF(r * 0.7, r * 0.3), c + QPointF(r * 0.18, 0));
        } else {
            path.cubicTo(c + QPointF(-r * 0.5, r * 0.2), c + QPointF(-r * 0.45, r * 0.9), c + QPointF(-r * 0.8, r * 1.35));
            // Five quadratic scallops cross the bell's mouth from x = -0.8 r to 0.8 r, each 0.32 r
            // wide. Each has its control point at 1.5 r, so the lobes bulge below the rim.
            for (int i = 0; i < 5; ++i) {
                const double x0 = -0.8 + 1.6 * i / 5, x1 = -0.8 + 1.6 * (i + 1) / 5;
                path.quadTo(c + QPointF(r * (x0 + x1) / 2, r * 1.5), c + QPointF(r * x1, r * 1.35));
            }
            path.cubicTo(c + QPointF(r * 0.45, r * 0.9), c + QPointF(r * 0.5, r * 0.2), c + QPointF(r * 0.18, 0));
        }
        path.closeSubpath();
        // A horizontal gradient, dark on the left, light near the middle and dark on the right,
        // shades the corolla as a rounded body.
        QLinearGradient g(c + QPointF(-r, 0), c + QPointF(r, 0));
        g.setColorAt(0, scurisci(col, 0.2));
        g.setColorAt(0.45, schiarisci(col, 0.2));
        g.setColorAt(1, scurisci(col, 0.25));
        p.setPen(QPen(scurisci(col, 0.35), std::max(0.5, r * 0.015)));
        p.setBrush(g);
        p.drawPath(path);
        ancora("corolla", c + QPointF(r * 0.35, r * 0.8));
    } else if (tipo == u"labiato" || tipo == u"personato" || tipo == u"elmo" || tipo == u"speronato") {
        // Side view: tube to the left, the lips to the right.
        QPainterPath tubo;
        // The tube tapers from 0.35 r high where the lips join at c to 0.16 r at its far end, x =
        // -0.9 r.
        tubo.moveTo(c + QPointF(-r * 0.9, -r * 0.08));
        tubo.lineTo(c + QPointF(0, -r * 0.2));
        tubo.lineTo(c + QPointF(0, r * 0.15));
        tubo.lineTo(c + QPointF(-r * 0.9, r * 0.08));
        tubo.closeSubpath();
        QPainterPath superiore, inferiore;
        // All four kinds share the tube but differ in the lips. "elmo" gets a tall hood over an
        // oval lower part; the others get an upper lip and a drooping lower lip.
        if (tipo == u"elmo") { // the hood of monkshoods
            superiore.moveTo(c + QPointF(-r * 0.2, r * 0.1));
            superiore.cubicTo(c + QPointF(-r * 0.5, -r * 1.1), c + QPointF(r * 0.7, -r * 1.3), c + QPointF(r * 0.75, -r * 0.05));
            superiore.lineTo(c + QPointF(r * 0.45, r * 0.1));
            superiore.closeSubpath();
            inferiore.addEllipse(c + QPointF(r * 0.2, r * 0.35), r * 0.45, r * 0.25);
        } else {
            superiore.moveTo(c + QPointF(-r * 0.05, -r * 0.15));
            superiore.cubicTo(c + QPointF(r * 0.2, -r * 0.9), c + QPointF(r * 0.9, -r * 0.8), c + QPointF(r * 0.75, -r * 0.1));
            superiore.lineTo(c + QPointF(r * 0.1, 0));
            superiore.closeSubpath();
            inferiore.moveTo(c + QPointF(0, r * 0.1));
            inferiore.cubicTo(c + QPointF(r * 0.4, r * 0.1), c + QPointF(r * 1.1, r * 0.15), c + QPointF(r * 1.0, r * 0.5));
            inferiore.quadTo(c + QPointF(r * 0.7, r * 0.4), c + QPointF(r * 0.6, r * 0.7));
            inferiore.quadTo(c + QPointF(r * 0.3, r * 0.4), c + QPointF(0, r * 0.2));
            inferiore.closeSubpath();
        }
        // The spur is merged into the tube with united, so the two are filled and outlined as one
        // shape with no seam where they meet.
        if (tipo == u"speronato") {
            QPainterPath sperone;
            sperone.moveTo(c + QPointF(-r * 0.8, -r * 0.05));
            sperone.quadTo(c + QPointF(-r * 1.4, r * 0.1), c + QPointF(-r * 1.3, r * 0.4));
            sperone.quadTo(c + QPointF(-r * 1.1, r * 0.1), c + QPointF(-r * 0.8, r * 0.08));
            tubo = tubo.united(sperone);
        }
        QLinearGradient g(c + QPointF(-r, -r), c + QPointF(r, r));
        g.setColorAt(0, schiarisci(col, 0.15));
        g.setColorAt(1, scurisci(col, 0.15));
        p.setPen(QPen(scurisci(col, 0.35), std::max(0.5, r * 0.015)));
        p.setBrush(g);
        // The parts are painted back to front: tube, upper lip, then the lighter lower lip over
        // both.
        p.drawPath(tubo);
        p.drawPath(superiore);
        p.setBrush(schiarisci(col, 0.05));
        p.drawPath(inferiore);
        // Only "labiato" gets the row of five dark dots on the lower lip, alternate dots set 0.03
        // r lower.
        if (tipo == u"labiato") {
            p.setPen(Qt::NoPen);
            p.setBrush(scurisci(col, 0.35));
            for (int i = 0; i < 5; ++i)
                p.drawEllipse(c + QPointF(r * (0.35 + 0.1 * i), r * (0.25 + 0.03 * (i % 2))), r * 0.03, r * 0.03);
        }
        // All five anchors are recorded for each of these four kinds, whether or not the hood or
        // spur is drawn.
        ancora("labbro_superiore", c + QPointF(r * 0.5, -r * 0.55));
        ancora("labbro_inferiore", c + QPointF(r * 0.75, r * 0.45));
        ancora("tubo", c + QPointF(-r * 0.55, 0));
        ancora("elmo", c + QPointF(r * 0.2, -r * 0.75));
        ancora("sperone", c + QPointF(-r * 1.25, r * 0.3));
    } else if (tipo == u"papilionaceo") {
        // Side view: the standard behind, the wings and the keel in front.
        QPainterPath vessillo;
        // The standard rises behind, from near c; the wing sits to its right, and the keel runs
        // below the wing to a point at x = r. They are painted in that order, so each lies over
        // the last.
        vessillo.moveTo(c + QPointF(-r * 0.1, r * 0.2));
        vessillo.cubicTo(c + QPointF(-r * 0.6, -r * 0.6), c + QPointF(-r * 0.1, -r * 1.15), c + QPointF(r * 0.35, -r * 0.8));
        vessillo.cubicTo(c + QPointF(r * 0.5, -r * 0.4), c + QPointF(r * 0.2, 0), c + QPointF(r * 0.05, r * 0.2));
        QPainterPath ala;
        ala.moveTo(c + QPointF(0, r * 0.1));
        ala.cubicTo(c + QPointF(r * 0.4, -r * 0.3), c + QPointF(r * 0.95, -r * 0.05), c + QPointF(r * 0.8, r * 0.3));
        ala.cubicTo(c + QPointF(r * 0.55, r * 0.45), c + QPointF(r * 0.2, r * 0.35), c + QPointF(0, r * 0.1));
        QPainterPath carena;
        carena.moveTo(c + QPointF(0, r * 0.2));
        carena.cubicTo(c + QPointF(r * 0.4, r * 0.35), c + QPointF(r * 0.85, r * 0.35), c + QPointF(r * 1.0, r * 0.15));
        carena.cubicTo(c + QPointF(r * 0.8, r * 0.6), c + QPointF(r * 0.3, r * 0.6), c + QPointF(0, r * 0.3));
        // The wing colour defaults to the flower colour and the keel colour to the wing colour, so
        // "ali" alone recolours both. The wing is then lightened by 0.05 and the keel by 0.2.
        const QColor ali = colore(f.value(QStringLiteral("ali")), col);
        p.setPen(QPen(scurisci(col, 0.35), std::max(0.5, r * 0.015)));
        p.setBrush(col);
        p.drawPath(vessillo);
        p.setBrush(schiarisci(ali, 0.05));
        p.drawPath(ala);
        p.setBrush(schiarisci(colore(f.value(QStringLiteral("carena")), ali), 0.2));
        p.drawPath(carena);
        // The green oval over the joint covers the point where the three parts meet and is
        // anchored as the calyx.
        p.setBrush(QColor(0x5a, 0x8a, 0x3a));
        p.drawEllipse(c + QPointF(-r * 0.1, r * 0.22), r * 0.15, r * 0.1);
        ancora("vessillo", c + QPointF(-r * 0.05, -r * 0.6));
        ancora("ali", c + QPointF(r * 0.6, r * 0.05));
        ancora("carena", c + QPointF(r * 0.7, r * 0.4));
        ancora("calice", c + QPointF(-r * 0.15, r * 0.25));
    } else if (tipo == u"orchidea" || tipo == u"ofride") {
        const bool ofride = tipo == u"ofride";
        // "ofride" defaults to a dark lip, a separate sepal colour and small petals of a fixed
        // colour; other orchids use shades of the flower colour.
        const QColor lab = colore(f.value(QStringLiteral("labello")), ofride ? QColor(0x5a, 0x35, 0x20) : scurisci(col, 0.1));
        const QColor sep = ofride ? colore(f.value(QStringLiteral("sepali")), QColor(0xe8, 0xa0, 0xc8)) : col;
        // Three sepals stand 2.1 rad apart, one pointing along rr, followed by two petals at ±1
        // rad, which are shorter for "ofride".
        for (double a : {-2.1, 0.0, 2.1})
            petalo(p, c, r * 0.8, rr + a, QStringLiteral("ellittico"), sep, sep, 0.9);
        for (double a : {-1.0, 1.0})
            petalo(p, c, r * (ofride ? 0.35 : 0.6), rr + a, QStringLiteral("stretto"), ofride ? QColor(0xd0, 0xa0, 0x80) : col, col, 0.8);
        QPainterPath labello;
        // The lip hangs below the centre and is not turned by rr.
        const QPointF l0 = c + QPointF(0, r * 0.05);
        if (ofride) {
            labello.addEllipse(l0 + QPointF(0, r * 0.45), r * 0.32, r * 0.42);
        } else {
            // Draws a two-lobed lip. Each side curves out to a tip at ±0.12 r, 0.95 r down, and
            // the lines through (0, 0.8 r) form the notch between them.
            labello.moveTo(l0);
            labello.cubicTo(l0 + QPointF(r * 0.55, r * 0.1), l0 + QPointF(r * 0.6, r * 0.8), l0 + QPointF(r * 0.12, r * 0.95));
            labello.lineTo(l0 + QPointF(0, r * 0.8));
            labello.lineTo(l0 + QPointF(-r * 0.12, r * 0.95));
            labello.cubicTo(l0 + QPointF(-r * 0.6, r * 0.8), l0 + QPointF(-r * 0.55, r * 0.1), l0);
        }
        QRadialGradient g(l0 + QPointF(0, r * 0.3), r * 0.7);
        g.setColorAt(0, schiarisci(lab, 0.25));
        g.setColorAt(1, lab);
        p.setPen(QPen(scurisci(lab, 0.3), 1));
        p.setBrush(g);
        p.drawPath(labello);
        p.setPen(Qt::NoPen);
        p.setBrush(ofride ? QColor(0xe8, 0xc8, 0x70) : scurisci(lab, 0.35));
        if (ofride) {
            QPainterPath disegnino;
            disegnino.addEllipse(l0 + QPointF(0, r * 0.32), r * 0.16, r * 0.12);
            p.drawPath(disegnino);
        } else {
            // Places eight spots in two rows of four: i % 4 picks x from -0.15 r to 0.15 r, and i
            // / 4 picks a row at 0.3 r or 0.45 r.
            for (int i = 0; i < 8; ++i)
                p.drawEllipse(l0 + QPointF(r * (-0.15 + 0.1 * (i % 4)), r * (0.3 + 0.15 * (i / 4))), r * 0.035, r * 0.035);
        }
        // The pale column is drawn last, over the bases of all segments.
        p.setBrush(QColor(0xf4, 0xf0, 0xc0));
        p.drawEllipse(c + QPointF(0, -r * 0.05), r * 0.1, r * 0.12);
        ancora("labello", l0 + QPointF(r * 0.2, r * 0.55));
        ancora("sepalo", polare(c, r * 0.6, rr));
        ancora("petalo", polare(c, r * 0.35, rr + 1.0));
        ancora("ginostemio", c + QPointF(0, -r * 0.05));
    } else if (tipo == u"narciso") {
        // Six tepals are drawn at 60-degree steps in the flower colour, with no separate throat.
        for (int i = 0; i < 6; ++i)
            petalo(p, c, r, rr + Pi * i / 3, QStringLiteral("ellittico"), col, col, 1.0);
        // The corona radius is a fraction of r, 0.32 by default. Its gradient runs from dark at
        // the middle, to the centre colour at 80%, to "bordo_corona" (the centre colour by
        // default) at the rim.
        const double rc = r * numero(f, "corona", 0.32);
        QRadialGradient g(c, rc);
        g.setColorAt(0, scurisci(centro, 0.3));
        g.setColorAt(0.8, centro);
        g.setColorAt(1, colore(f.value(QStringLiteral("bordo_corona")), centro));
        p.setPen(QPen(scurisci(centro, 0.3), std::max(1.0, r * 0.03)));
        p.setBrush(g);
        p.drawEllipse(c, rc, rc);
        ancora("corona", c + QPointF(rc * 0.8, -rc * 0.3));
        ancora("tepali", polare(c, r * 0.7, rr + Pi / 3));
    } else if (tipo == u"spadice") {
        QPainterPath spata;
        // The spathe starts at its base r below c, bulges to both sides and ends in a point 1.2 r
        // above.
        spata.moveTo(c + QPointF(0, r));
        spata.cubicTo(c + QPointF(-r * 0.8, r * 0.4), c + QPointF(-r * 0.5, -r * 0.7), c + QPointF(r * 0.05, -r * 1.2));
        spata.cubicTo(c + QPointF(r * 0.5, -r * 0.6), c + QPointF(r * 0.7, r * 0.4), c + QPointF(0, r));
        QLinearGradient g(c + QPointF(-r, 0), c + QPointF(r, 0));
        g.setColorAt(0, scurisci(col, 0.2));
        g.setColorAt(0.5, schiarisci(col, 0.25));
        g.setColorAt(1, scurisci(col, 0.3));
        p.setPen(QPen(scurisci(col, 0.4), 1));
        p.setBrush(g);
        p.drawPath(spata);
        p.setBrush(centro);
        // The spadix is a rounded bar 0.16 r wide, running from 0.55 r above c to 0.55 r below.
        p.drawRoundedRect(QRectF(c + QPointF(-r * 0.08, -r * 0.55), QSizeF(r * 0.16, r * 1.1)), r * 0.08, r * 0.08);
        ancora("spata", c + QPointF(-r * 0.45, r * 0.2));
        ancora("spadice", c + QPointF(0, -r * 0.4));
    } else if (tipo == u"ombrella") {
        // An umbel seen from above: many tiny flowers on a dome.
        Casuale rng(quint64(r * 1000) + 7);
        // Each floret is a small radial flower in this flower's colours with five stamens; colours
        // pass through their names so colore can read them back. The generator above is seeded
        // from r, so umbels of the same size always get the same floret turns.
        const QJsonObject piccolo{{QStringLiteral("tipo"), QStringLiteral("attinomorfo")},
                                  {QStringLiteral("colore"), col.name()},
                                  {QStringLiteral("centro"), centro.name()},
                                  {QStringLiteral("stami"), 5}};
        const int n = int(numero(f, "fiorellini", 45));
        for (int i = 0; i < n; ++i) {
            const double rr2 = r * 0.9 * std::sqrt((i + 0.5) / n);
            const double a = i * 2.39996;
            // Florets lie on the golden-angle spiral within 0.9 r, each with radius 0.13 r. The
            // nested call gets no anchor map, so the florets leave the caller's anchors untouched.
            fiore(p, c + QPointF(std::cos(a) * rr2, std::sin(a) * rr2), r * 0.13, piccolo, rng.tra(0, 70));
        }
        ancora("fiorellino", c + QPointF(r * 0.5, r * 0.2));
    } else if (tipo == u"nessuno") {
        // nothing to draw
    } else {
        // Fall back on a simple five-petalled flower.
        QJsonObject g = f;
        // The copy keeps every other field. "attinomorfo" is handled above, so the recursion ends
        // after one step.
        g[QStringLiteral("tipo")] = QStringLiteral("attinomorfo");
        // The painter state is restored before the call and the function returns right after it,
        // so save and restore stay paired.
        p.restore();
        fiore(p, c, r, g, rot, ancore);
        return;
    }
    p.restore();
}

// Several kinds scatter details using rng, so the picture depends on the generator's state and on
// the order of the draws below.
void frutto(QPainter &p, QPointF c, double r, const QJsonObject &f, Casuale &rng, Ancore *ancore)
{
    const QString tipo = campo(f, "tipo", "bacca");
    const QColor col = colore(f.value(QStringLiteral("colore")), QColor(0x30, 0x20, 0x50));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    auto ancora = [&](const char *nome, QPointF q) {
        if (ancore)
            (*ancore)[QString::fromLatin1(nome)] = q;
    };
    // Paints a shaded ball with the highlight up and left, the plain colour from a quarter of the
    // way out, darkening toward the rim. It clears the pen, and shapes drawn later inherit that.
    auto sfera = [&](QPointF q, double rq, const QColor &cc) {
        QRadialGradient g(q - QPointF(rq * 0.35, rq * 0.35), rq * 1.4);
        g.setColorAt(0, schiarisci(cc, 0.55));
        g.setColorAt(0.25, cc);
        g.setColorAt(1, scurisci(cc, 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(q, rq, rq);
    };
    const QColor picciolo(0x5a, 0x6a, 0x30);
    if (tipo == u"bacca" || tipo == u"drupa" || tipo == u"oliva") {
        // The fruit count defaults to 5 for berries and 2 for drupes and olives. More than three
        // fruits shrink each one's radius from 0.45 r to 0.32 r.
        const int n = int(numero(f, "numero", tipo == u"bacca" ? 5 : 2));
        const double rq = r * (n > 3 ? 0.32 : 0.45);
        QVector<QPointF> centri;
        for (int i = 0; i < n; ++i) {
            // Fruits go round an ellipse squashed to 0.8 vertically and shifted 0.2 r down, each
            // angle jittered by up to 0.3 rad. A single fruit sits at c + (0, 0.2 r).
            const double a = 2 * Pi * i / n + rng.tra(-0.3, 0.3);
            const double d = n == 1 ? 0 : r * (n > 3 ? 0.42 : 0.45);
            centri << c + QPointF(std::cos(a) * d, std::sin(a) * d * 0.8 + r * 0.2);
        }
        // All stalks are drawn before any fruit, from one point 0.9 r above c, so the fruits cover
        // the stalk ends.
        for (const QPointF &q : centri)
            stelo(p, c + QPointF(0, -r * 0.9), q, std::max(1.0, r * 0.05), picciolo, 0.1);
        for (const QPointF &q : centri) {
            // Each olive is an upright ellipse 0.7 rq wide, turned by a random angle within ±30
            // degrees in its own translated frame.
            if (tipo == u"oliva") {
                p.save();
                p.translate(q);
                p.rotate(rng.tra(-30, 30));
                QRadialGradient g(QPointF(-rq * 0.3, -rq * 0.4), rq * 1.5);
                g.setColorAt(0, schiarisci(col, 0.5));
                g.setColorAt(0.3, col);
                g.setColorAt(1, scurisci(col, 0.45));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawEllipse(QPointF(0, 0), rq * 0.7, rq);
                p.restore();
            } else {
                sfera(q, rq, col);
            }
        }
        // value(0) returns a default-constructed point when the list is empty, for example when
        // "numero" is 0.
        ancora("frutto", centri.value(0) + QPointF(rq * 0.6, 0));
    } else if (tipo == u"pomo" || tipo == u"cinorrodo") {
        const bool cin = tipo == u"cinorrodo";
        // Draws a short stalk from r above the centre down to 0.5 r above it.
        stelo(p, c + QPointF(0, -r), c + QPointF(0, -r * 0.5), std::max(1.0, r * 0.06), picciolo);
        p.save();
        p.translate(c);
        QRadialGradient g(QPointF(-r * 0.3, -r * 0.3), r * 1.3);
        g.setColorAt(0, schiarisci(col, 0.45));
        g.setColorAt(0.3, col);
        g.setColorAt(1, scurisci(col, 0.4));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // A rose hip is tall and narrow; a pome is wide and round.
        if (cin)
            p.drawEllipse(QPointF(0, r * 0.05), r * 0.42, r * 0.62);
        else
            p.drawEllipse(QPointF(0, 0), r * 0.75, r * 0.68);
        // The calyx remains at the top of false fruits.
        p.setPen(QPen(QColor(0x40, 0x30, 0x20), std::max(1.0, r * 0.04)));
        // The calyx sits on top of a pome (y = -0.62 r) and at the bottom of a rose hip (y = 0.62
        // r).
        const double yc = cin ? r * 0.62 : -r * 0.62;
        for (int i = 0; i < 5; ++i) {
            // Five strokes fan out around the vertical, with a running from -Pi/2 - 0.7 to -Pi/2 +
            // 0.7. For i = 2 the stroke is vertical and 0.15 r long; the sign factor makes it
            // point up on a pome and down on a hip, away from the fruit in both cases.
            const double a = -Pi / 2 + (i - 2) * 0.35;
            p.drawLine(QPointF(0, yc), QPointF(0, yc) + QPointF(std::cos(a) * r * 0.18, (cin ? 1 : -1) * std::sin(-a) * r * 0.15));
        }
        p.restore();
        ancora("frutto", c + QPointF(r * 0.5, 0));
        // The calyx was drawn in the translated frame, so on the page it lies at c + (0, yc).
        ancora("calice", c + QPointF(0, yc));
    } else if (tipo == u"ghianda") {
        const QColor cupola(0x8a, 0x74, 0x4a);
        QRadialGradient g(c + QPointF(-r * 0.2, r * 0.1), r);
        g.setColorAt(0, schiarisci(col, 0.4));
        g.setColorAt(1, scurisci(col, 0.3));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The nut's centre sits 0.25 r below c, and its top is covered by the cup drawn next.
        p.drawEllipse(c + QPointF(0, r * 0.25), r * 0.42, r * 0.65);
        QPainterPath cup;
        cup.moveTo(c + QPointF(-r * 0.5, -r * 0.05));
        cup.quadTo(c + QPointF(-r * 0.5, -r * 0.55), c + QPointF(0, -r * 0.55));
        cup.quadTo(c + QPointF(r * 0.5, -r * 0.55), c + QPointF(r * 0.5, -r * 0.05));
        cup.quadTo(c + QPointF(0, r * 0.08), c + QPointF(-r * 0.5, -r * 0.05));
        p.setBrush(cupola);
        p.drawPath(cup);
        p.setPen(QPen(scurisci(cupola, 0.3), std::max(0.5, r * 0.02)));
        // Eighteen random dots inside the cup's band give it a scaly texture.
        for (int i = 0; i < 18; ++i)
            p.drawPoint(c + QPointF(rng.tra(-0.4, 0.4) * r, rng.tra(-0.45, -0.05) * r));
        stelo(p, c + QPointF(0, -r * 0.55), c + QPointF(0, -r * 1.0), std::max(1.0, r * 0.05), picciolo);
        ancora("cupola", c + QPointF(r * 0.3, -r * 0.3));
        ancora("frutto", c + QPointF(r * 0.2, r * 0.5));
    } else if (tipo == u"castagna" || tipo == u"riccio") {
        p.setPen(QPen(QColor(0x9a, 0xb0, 0x40), std::max(0.6, r * 0.012)));
        // 260 spines start at random radii between 0.4 r and 0.7 r and run 0.3 r outward. The husk
        // ellipse painted next hides their inner ends, leaving a spiny fringe.
        for (int i = 0; i < 260; ++i) {
            const double a = rng.tra(0, 2 * Pi);
            const double d = rng.tra(0.4, 0.7) * r;
            const QPointF q = c + QPointF(std::cos(a) * d, std::sin(a) * d);
            p.drawLine(q, q + QPointF(std::cos(a) * r * 0.3, std::sin(a) * r * 0.3));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8a, 0xa0, 0x38));
        p.drawEllipse(c, r * 0.62, r * 0.58);
        // Three nuts sit side by side at -0.26 r, 0 and 0.26 r, each with its own gradient.
        for (int i = -1; i <= 1; ++i) {
            QRadialGradient g(c + QPointF(i * r * 0.25 - r * 0.05, -r * 0.1), r * 0.35);
            g.setColorAt(0, QColor(0xa0, 0x60, 0x30));
            g.setColorAt(1, QColor(0x50, 0x28, 0x10));
            p.setBrush(g);
            p.drawEllipse(c + QPointF(i * r * 0.26, r * 0.02), r * 0.2, r * 0.26);
        }
        ancora("frutto", c + QPointF(r * 0.26, 0));
        ancora("cupola", c + QPointF(-r * 0.55, -r * 0.3));
    } else if (tipo == u"noce" || tipo == u"nocciola") {
        const bool nocciola = tipo == u"nocciola";
        if (nocciola) {
            // The hazelnut husk is drawn first, behind the nut. Eleven points across the upper
            // half (angles Pi to 2 Pi) alternate between 0.8 r and 1.05 r in height, giving a
            // ragged edge.
            QPainterPath inv;
            inv.moveTo(c + QPointF(0, -r * 0.1));
            for (int i = 0; i <= 10; ++i) {
                const double a = Pi + Pi * i / 10;
                inv.lineTo(c + QPointF(std::cos(a) * r * 0.75, std::sin(a) * r * (0.8 + 0.25 * (i % 2))));
            }
            inv.closeSubpath();
            p.setPen(QPen(QColor(0x5a, 0x7a, 0x30), 1));
            p.setBrush(QColor(0x8a, 0xb0, 0x50));
            p.drawPath(inv);
        }
        QRadialGradient g(c + QPointF(-r * 0.2, -r * 0.1), r);
        g.setColorAt(0, schiarisci(col, 0.35));
        g.setColorAt(1, scurisci(col, 0.35));
        p.setPen(QPen(scurisci(col, 0.4), std::max(0.5, r * 0.015)));
        p.setBrush(g);
        p.drawEllipse(c + QPointF(0, r * 0.2), r * 0.5, r * (nocciola ? 0.5 : 0.56));
        // Only walnuts get the fourteen random lines across the shell.
        if (!nocciola)
            for (int i = 0; i < 14; ++i)
                p.drawLine(c + QPointF(rng.tra(-0.35, 0.35) * r, rng.tra(-0.2, 0.6) * r),
                           c + QPointF(rng.tra(-0.35, 0.35) * r, rng.tra(-0.2, 0.6) * r));
        ancora("frutto", c + QPointF(r * 0.3, r * 0.25));
    } else if (tipo == u"legume" || tipo == u"siliqua") {
        const bool sil = tipo == u"siliqua";
        p.save();
        p.translate(c);
        // The pod is drawn in a frame turned by "angolo", 25 degrees by default.
        p.rotate(numero(f, "angolo", 25));
        // The pod is 1.8 r long; a siliqua is less than half the height of a legume (0.12 r
        // against 0.28 r).
        const double L = r * 1.8, H = r * (sil ? 0.12 : 0.28);
        QPainterPath bacello;
        bacello.moveTo(-L / 2, 0);
        bacello.cubicTo(-L / 4, -H * 1.3, L / 4, -H * 1.3, L / 2, -H * 0.1);
        bacello.cubicTo(L / 4, H * 1.1, -L / 4, H * 1.1, -L / 2, 0);
        QLinearGradient g(0, -H, 0, H);
        g.setColorAt(0, schiarisci(col, 0.3));
        g.setColorAt(1, scurisci(col, 0.25));
        p.setPen(QPen(scurisci(col, 0.4), std::max(0.6, r * 0.015)));
        p.setBrush(g);
        p.drawPath(bacello);
        if (!sil) {
            p.setPen(QPen(scurisci(col, 0.2), std::max(0.5, r * 0.01)));
            // Draws five seed bulges at -0.32, -0.16, 0, 0.16 and 0.32 of the pod's length.
            for (int i = 0; i < 5; ++i) {
                const double x = -L * 0.32 + L * 0.16 * i;
                p.drawEllipse(QPointF(x, -H * 0.05), H * 0.4, H * 0.45);
            }
        }
        p.restore();
        // The anchors are set in page coordinates and do not follow the rotation.
        ancora("frutto", c + QPointF(0, -r * 0.1));
        ancora("valve", c + QPointF(r * 0.4, r * 0.1));
    } else if (tipo == u"capsula") {
        QRadialGradient g(c + QPointF(-r * 0.2, -r * 0.2), r);
        g.setColorAt(0, schiarisci(col, 0.35));
        g.setColorAt(1, scurisci(col, 0.3));
        p.setPen(QPen(scurisci(col, 0.4), std::max(0.5, r * 0.015)));
        p.setBrush(g);
        // The body is 0.84 r wide and stands on a short stalk beneath it.
        p.drawEllipse(c + QPointF(0, r * 0.15), r * 0.42, r * 0.55);
        p.setBrush(scurisci(col, 0.2));
        p.drawEllipse(c + QPointF(0, -r * 0.4), r * 0.3, r * 0.08); // the disc of stigmas
        p.setPen(QPen(scurisci(col, 0.3), std::max(0.5, r * 0.012)));
        // Five ribs fan out downward, spaced 0.12 r apart at the top and 0.16 r at the bottom.
        for (int i = -2; i <= 2; ++i)
            p.drawLine(c + QPointF(i * r * 0.12, -r * 0.35), c + QPointF(i * r * 0.16, r * 0.65));
        stelo(p, c + QPointF(0, r * 0.7), c + QPointF(0, r * 1.2), std::max(1.0, r * 0.05), picciolo);
        ancora("frutto", c + QPointF(r * 0.3, r * 0.1));
    } else if (tipo == u"achenio" || tipo == u"soffione") {
        // A clock of plumed achenes.
        // Each plume twice, a grey shadow under the white, so it reads on light and dark grounds.
        const int n = 90;
        const double w = std::max(0.5, r * 0.008);
        // Both passes draw the same 90 plumes: first a wider, translucent grey one, then the thin
        // white one on top.
        for (const QPen &penna : {QPen(QColor(120, 120, 110, 170), w * 2.2), QPen(QColor(250, 250, 245, 235), w)}) {
            p.setPen(penna);
            for (int i = 0; i < n; ++i) {
                const double a = i * 2.39996;
                // z steps evenly from near 1 to near -1, and the horizontal offset is cos(a)
                // sqrt(1 - z²), so the plume tips are points spread over a sphere seen straight
                // on. For i = 0 of 90, z ≈ 0.989, and the tip lies almost straight below c.
                const double z = 1 - 2 * (i + 0.5) / n;
                const QPointF q = c + QPointF(std::cos(a) * std::sqrt(1 - z * z), z) * r * 0.85;
                p.drawLine(c, q);
                // Each tip gets six spokes 0.08 r long as its pappus.
                for (int k = 0; k < 6; ++k) {
                    const double b = 2 * Pi * k / 6;
                    p.drawLine(q, q + QPointF(std::cos(b), std::sin(b)) * r * 0.08);
                }
            }
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7a, 0x60, 0x40));
        p.drawEllipse(c, r * 0.1, r * 0.1);
        // The stalk runs 1.4 r down from the centre, over the lower plumes.
        stelo(p, c, c + QPointF(0, r * 1.4), std::max(1.0, r * 0.05), QColor(0x8a, 0x9a, 0x60));
        ancora("pappo", c + QPointF(r * 0.55, -r * 0.4));
        ancora("frutto", c + QPointF(0, r * 0.1));
    } else if (tipo == u"samara") {
        // s mirrors each wing and its seed across the vertical through c.
        for (int s : {-1, 1}) {
            QPainterPath ala;
            ala.moveTo(c);
            ala.cubicTo(c + QPointF(s * r * 0.3, -r * 0.5), c + QPointF(s * r * 1.0, -r * 0.55), c + QPointF(s * r * 1.1, -r * 0.2));
            ala.cubicTo(c + QPointF(s * r * 0.8, -r * 0.05), c + QPointF(s * r * 0.4, r * 0.15), c);
            p.setPen(QPen(scurisci(col, 0.3), 1));
            p.setBrush(schiarisci(col, 0.15));
            p.drawPath(ala);
            QRadialGradient g(c + QPointF(s * r * 0.15, 0), r * 0.2);
            g.setColorAt(0, col);
            g.setColorAt(1, scurisci(col, 0.3));
            p.setBrush(g);
            p.drawEllipse(c + QPointF(s * r * 0.15, 0), r * 0.16, r * 0.13);
        }
        ancora("ala", c + QPointF(r * 0.7, -r * 0.3));
        ancora("frutto", c + QPointF(r * 0.15, 0));
    } else if (tipo == u"cono" || tipo == u"pigna" || tipo == u"galbulo" || tipo == u"arillo") {
        if (tipo == u"galbulo" || tipo == u"arillo") {
            // Juniper berry-like cones, yew's red aril with the seed showing.
            sfera(c, r * 0.4, col);
            // sfera cleared the pen, so the aril's seed spot is drawn without an outline.
            if (tipo == u"arillo") {
                p.setBrush(QColor(0x3a, 0x30, 0x20));
                p.drawEllipse(c + QPointF(0, -r * 0.1), r * 0.13, r * 0.13);
            }
            ancora("frutto", c + QPointF(r * 0.3, 0));
        } else {
            // H is the cone's height, r times "allungamento" (1.5 by default), and Wc is its
            // half-width at the widest row.
            const double H = r * numero(f, "allungamento", 1.5), Wc = r * 0.55;
            p.setPen(QPen(scurisci(col, 0.45), std::max(0.6, r * 0.012)));
            for (int riga = 0; riga < 9; ++riga) {
                const double y = c.y() - H / 2 + H * (riga + 0.5) / 9;
                // k narrows the ends of the cone. Row 0 at the top gives sin(0.07 Pi) ≈ 0.22, row
                // 4 about 1.0, and row 8 sin(0.87 Pi) ≈ 0.40, so the tip is narrower than the
                // base.
                const double k = std::sin(Pi * (riga + 0.7) / 10.0);
                for (int i = 0; i < 5; ++i) {
                    // Each row has five scales spread from -0.8 to 0.8 of Wc · k. Odd rows shift
                    // half a step to the right, so the scales alternate from row to row.
                    const double x = c.x() + Wc * k * ((i - 2 + 0.5 * (riga % 2)) / 2.5);
                    QRadialGradient g(QPointF(x, y), Wc * 0.3);
                    g.setColorAt(0, schiarisci(col, 0.25));
                    g.setColorAt(1, scurisci(col, 0.25));
                    p.setBrush(g);
                    // Scale width follows k, plus 1 pixel so the end scales stay visible. The
                    // height gives a diameter of H / 8 against a row spacing of H / 9, so rows
                    // overlap slightly.
                    p.drawEllipse(QPointF(x, y), Wc * 0.26 * k + 1, H / 16);
                }
            }
            ancora("squama", c + QPointF(Wc * 0.3, 0));
            ancora("frutto", c + QPointF(0, -H * 0.3));
        }
    } else if (tipo == u"mora" || tipo == u"lampone" || tipo == u"fragola") {
        const bool fragola = tipo == u"fragola";
        // A strawberry is a heart-shaped outline with seeds; the other kinds are clusters of
        // drupelets.
        if (fragola) {
            QPainterPath fr;
            fr.moveTo(c + QPointF(0, r * 0.8));
            fr.cubicTo(c + QPointF(-r * 0.9, r * 0.1), c + QPointF(-r * 0.6, -r * 0.6), c + QPointF(0, -r * 0.5));
            fr.cubicTo(c + QPointF(r * 0.6, -r * 0.6), c + QPointF(r * 0.9, r * 0.1), c + QPointF(0, r * 0.8));
            QRadialGradient g(c + QPointF(-r * 0.2, -r * 0.2), r);
            g.setColorAt(0, schiarisci(col, 0.4));
            g.setColorAt(1, scurisci(col, 0.3));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(fr);
            p.setBrush(QColor(0xf0, 0xd0, 0x60));
            // Tries 40 random candidate points and gives a seed only to those inside the outline,
            // so the seed count varies, while rng is still advanced 80 times.
            for (int i = 0; i < 40; ++i) {
                const QPointF q = c + QPointF(rng.tra(-0.5, 0.5) * r, rng.tra(-0.4, 0.6) * r);
                if (fr.contains(q))
                    p.drawEllipse(q, r * 0.025, r * 0.035);
            }
            p.setPen(QPen(QColor(0x4a, 0x7a, 0x30), std::max(1.0, r * 0.05)));
            // Five calyx strokes fan upward from the shoulder. Angles between Pi and 2 Pi have a
            // negative sine, so the stroke ends rise up to 0.15 r above it.
            for (int i = 0; i < 5; ++i) {
                const double a = Pi + Pi * (i + 0.5) / 5;
                p.drawLine(c + QPointF(0, -r * 0.5), c + QPointF(std::cos(a) * r * 0.4, -r * 0.5 + std::sin(a) * r * 0.15));
            }
            ancora("ricettacolo", c + QPointF(r * 0.3, r * 0.1));
            ancora("acheni", c + QPointF(-r * 0.2, 0));
        } else {
            // 26 drupelets lie on a golden-angle spiral within 0.45 r, stretched to 0.8 across and
            // 1.1 down. Later, outer drupelets paint over the inner ones.
            for (int i = 0; i < 26; ++i) {
                const double a = i * 2.39996;
                const double d = r * 0.45 * std::sqrt((i + 0.5) / 26);
                sfera(c + QPointF(std::cos(a) * d * 0.8, std::sin(a) * d * 1.1), r * 0.16, col);
            }
            ancora("frutto", c + QPointF(r * 0.3, 0));
        }
    } else if (tipo == u"fico") {
        QPainterPath fico;
        // Traces a teardrop with its point 0.8 r above c and a rounded lower end.
        fico.moveTo(c + QPointF(0, -r * 0.8));
        fico.cubicTo(c + QPointF(-r * 0.2, -r * 0.3), c + QPointF(-r * 0.75, 0), c + QPointF(-r * 0.55, r * 0.5));
        fico.cubicTo(c + QPointF(-r * 0.3, r * 0.85), c + QPointF(r * 0.3, r * 0.85), c + QPointF(r * 0.55, r * 0.5));
        fico.cubicTo(c + QPointF(r * 0.75, 0), c + QPointF(r * 0.2, -r * 0.3), c + QPointF(0, -r * 0.8));
        QRadialGradient g(c + QPointF(-r * 0.2, 0), r);
        g.setColorAt(0, schiarisci(col, 0.3));
        g.setColorAt(1, scurisci(col, 0.35));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(fico);
        ancora("frutto", c + QPointF(r * 0.3, r * 0.3));
    } else if (tipo == u"cariosside" || tipo == u"spiga") {
        // Ten rows of paired grains run down from 0.8 r above c in steps of 0.16 r. The grains on
        // each side are turned 25 degrees in opposite directions.
        for (int i = 0; i < 10; ++i)
            for (int s : {-1, 1}) {
                const QPointF q = c + QPointF(s * r * 0.1, -r * 0.8 + i * r * 0.16);
                p.save();
                p.translate(q);
                p.rotate(s * 25);
                p.setPen(QPen(scurisci(col, 0.3), 1));
                p.setBrush(col);
                p.drawEllipse(QPointF(0, 0), r * 0.08, r * 0.14);
                p.restore();
            }
        ancora("frutto", c + QPointF(r * 0.15, 0));
    } else if (tipo == u"capsula_muschio" || tipo == u"sporangio") {
        // The stalk runs from r below c up to 0.3 r above it. The capsule, centred 0.5 r above c,
        // and its cap, 0.8 r above, sit on top.
        stelo(p, c + QPointF(0, r), c + QPointF(0, -r * 0.3), std::max(1.0, r * 0.04), QColor(0xa0, 0x50, 0x30));
        p.setPen(QPen(scurisci(col, 0.3), 1));
        p.setBrush(col);
        p.drawEllipse(c + QPointF(r * 0.05, -r * 0.5), r * 0.14, r * 0.28);
        p.setBrush(QColor(0xd0, 0xb0, 0x70));
        p.drawEllipse(c + QPointF(r * 0.05, -r * 0.8), r * 0.1, r * 0.07);
        ancora("capsula", c + QPointF(r * 0.12, -r * 0.5));
        ancora("seta", c + QPointF(0, r * 0.4));
        ancora("caliptra", c + QPointF(r * 0.05, -r * 0.82));
    } else {
        // Unknown kinds draw a plain ball in the fruit colour.
        sfera(c, r * 0.4, col);
        ancora("frutto", c + QPointF(r * 0.3, 0));
    }
    p.restore();
}

// The flowers are drawn without an anchor map, so only the inflorescence's own anchors are
// recorded.
void infiorescenza(QPainter &p, QPointF base, double h, const QString &tipo, const QJsonObject &f, Casuale &rng,
                   Ancore *ancore)
{
    const QColor asse(0x4a, 0x7a, 0x30);
    // The flower radius scales with height: h = 200 with the default "dimensione" of 1 gives 18
    // pixels.
    const double rf = numero(f, "dimensione", 1.0) * h * 0.09;
    const QString tf = campo(f, "tipo", "attinomorfo");
    // Lists the side-view flower kinds. These are mirrored on the left of racemes and spikes, and
    // a single stem draws them unsquashed.
    const bool laterale = tf == u"labiato" || tf == u"papilionaceo" || tf == u"elmo" || tf == u"speronato"
        || tf == u"personato" || tf == u"campanula" || tf == u"urceolato";
    auto ancora = [&](const char *nome, QPointF q) {
        if (ancore)
            (*ancore)[QString::fromLatin1(nome)] = q;
    };
    // The top of the inflorescence, h above the base.
    const QPointF cima = base + QPointF(0, -h);
    ancora("asse", base + QPointF(0, -h * 0.4));
    if (tipo == u"grappolo" || tipo == u"spiga" || tipo == u"verticillastro") {
        stelo(p, base, cima, std::max(1.2, h * 0.012), asse);
        // Whorled spikes get five nodes with a pair of flowers each; racemes and spikes get nine
        // single flowers.
        const int n = tipo == u"verticillastro" ? 5 : 9;
        for (int i = 0; i < n; ++i) {
            // t runs from 0.3 up to 0.3 + 0.7 (n - 1) / n, about 0.92 for nine flowers, so the
            // lowest 30% of the axis is bare. Flowers shrink upward by k = 1 - 0.45 t.
            const double t = 0.3 + 0.7 * i / double(n);
            const QPointF q = base + (cima - base) * t;
            const double k = 1 - 0.45 * t;
            if (tipo == u"verticillastro") {
                for (int s : {-1, 1})
                    fiore(p, q + QPointF(s * rf * 0.9, 0), rf * 0.9 * k, f, s * 10);
            } else {
                // Flowers alternate sides, with even i on the left. A raceme sets each flower 1.6
                // rf out on a drawn stalk; a spike sets it 0.5 rf out with no stalk.
                const int s = i % 2 ? 1 : -1;
                const double braccio = tipo == u"grappolo" ? rf * 1.6 : rf * 0.5;
                // Bells hang from their point, so they are placed 0.3 rf below the node; other
                // flowers sit 0.4 rf above it.
                const QPointF fq = q + QPointF(s * braccio, tf == u"campanula" ? rf * 0.3 : -rf * 0.4);
                if (tipo == u"grappolo")
                    stelo(p, q, fq, std::max(0.8, h * 0.006), asse);
                // Side-view flowers on the left are drawn mirrored in a translated frame, so they
                // face outward like those on the right.
                if (laterale && s < 0) {
                    p.save();
                    p.translate(fq);
                    p.scale(-1, 1);
                    fiore(p, QPointF(0, 0), rf * k, f, 0);
                    p.restore();
                } else {
                    fiore(p, fq, rf * k, f, rng.tra(-20, 20));
                }
                // Anchors come from particular flowers: "fiore" is the fourth flower, and
                // "pedicello" is the midpoint between the node and the third flower.
                if (i == 3)
                    ancora("fiore", fq);
                if (i == 2)
                    ancora("pedicello", (q + fq) / 2);
            }
        }
        ancora("brattea", base + (cima - base) * 0.35);
    } else if (tipo == u"ombrella" || tipo == u"ombrella_composta") {
        // The umbel's rays spring from a node at 0.55 h.
        const QPointF nodo = base + QPointF(0, -h * 0.55);
        stelo(p, base, nodo, std::max(1.2, h * 0.012), asse);
        const int raggi = tipo == u"ombrella" ? 9 : 7;
        for (int i = 0; i < raggi; ++i) {
            // Rays fan evenly over -1.1 to 1.1 rad and end on an ellipse 0.38 h wide and 0.4 h
            // tall around the node. The ray counts are fixed at 9 and 7, so the divisor raggi - 1
            // is never zero.
            const double a = -1.1 + 2.2 * i / (raggi - 1);
            const QPointF q = nodo + QPointF(std::sin(a) * h * 0.38, -std::cos(a) * h * 0.4);
            stelo(p, nodo, q, std::max(0.8, h * 0.006), asse);
            if (tipo == u"ombrella") {
                fiore(p, q, rf * 0.8, f, rng.tra(0, 70));
            } else {
                // A compound umbel ends each ray in six secondary rays over -1 to 1 rad, each 0.08
                // h long and carrying a flower of radius 0.4 rf.
                for (int j = 0; j < 6; ++j) {
                    const double b = -1.0 + 2.0 * j / 5;
                    const QPointF q2 = q + QPointF(std::sin(b) * h * 0.08, -std::cos(b) * h * 0.08);
                    stelo(p, q, q2, std::max(0.6, h * 0.004), asse);
                    fiore(p, q2, rf * 0.4, f, rng.tra(0, 70));
                }
            }
            if (i == 2)
                ancora("raggio", (nodo + q) / 2);
        }
        ancora("fiore", nodo + QPointF(h * 0.3, -h * 0.3));
        ancora("involucro", nodo);
    } else if (tipo == u"capolino" || tipo == u"singolo") {
        // The single stem has a slight bend (0.05).
        stelo(p, base, cima, std::max(1.2, h * 0.014), asse, 0.05);
        // Side-view flowers are drawn at radius 2.2 rf without squashing; radial ones get the
        // squashed frame below.
        if (laterale) {
            fiore(p, cima, rf * 2.2, f, 0);
        } else {
            QJsonObject g = f;
            // A "capolino" of the default radial kind becomes a composite head; other flower kinds
            // keep their own type.
            if (tipo == u"capolino" && tf == u"attinomorfo")
                g[QStringLiteral("tipo")] = QStringLiteral("capolino");
            p.save();
            p.translate(cima);
            p.scale(1, 0.8); // seen slightly from the side
            fiore(p, QPointF(0, 0), rf * 2.4, g, rng.tra(0, 60));
            p.restore();
        }
        ancora("fiore", cima);
    } else if (tipo == u"cima" || tipo == u"corimbo") {
        // std::function lets the lambda call itself. Each call draws a branch from a at angle ang
        // (0 = up), with stems thicker at higher levels as h * 0.008 * (liv + 1). At level 0 the
        // branch ends in a flower. Otherwise it forks into two branches 0.5 rad to either side and
        // 0.7 as long, and the fork's own flower is painted after them, on top.
        std::function<void(QPointF, double, double, int)> ramo = [&](QPointF a, double ang, double l, int liv) {
            const QPointF b = a + QPointF(std::sin(ang) * l, -std::cos(ang) * l);
            stelo(p, a, b, std::max(0.8, h * 0.008 * (liv + 1)), asse);
            if (liv == 0) {
                fiore(p, b, rf * 1.2, f, rng.tra(0, 60));
                return;
            }
            ramo(b, ang - 0.5, l * 0.7, liv - 1);
            ramo(b, ang + 0.5, l * 0.7, liv - 1);
            fiore(p, b, rf * 1.1, f, rng.tra(0, 60));
        };
        // Starting at level 2 gives 1 + 2 + 4 = 7 branches and 7 flowers. The first fork lies 0.45
        // h straight above the base, where "fiore" is anchored.
        ramo(base, 0, h * 0.45, 2);
        ancora("fiore", base + QPointF(0, -h * 0.45));
    } else if (tipo == u"pannocchia") {
        stelo(p, base, cima, std::max(1.2, h * 0.01), asse);
        for (int i = 0; i < 8; ++i) {
            // Eight nodes span 0.35 to 0.875 of the height. Side branches on both sides shorten
            // upward as 0.22 h (1.2 - t) and rise 0.08 h, each carrying three flowers at one
            // third, two thirds and its tip.
            const double t = 0.35 + 0.6 * i / 8.0;
            const QPointF q = base + (cima - base) * t;
            for (int s : {-1, 1}) {
                const QPointF e = q + QPointF(s * h * 0.22 * (1 - t + 0.2), -h * 0.08);
                stelo(p, q, e, std::max(0.6, h * 0.004), asse);
                for (int j = 1; j <= 3; ++j)
                    fiore(p, q + (e - q) * (j / 3.0), rf * 0.5, f, rng.tra(0, 90));
            }
        }
        ancora("fiore", base + (cima - base) * 0.7);
    } else if (tipo == u"amento") {
        // The catkin hangs from 0.9 h up and runs 0.55 h down along a slight curve. It is drawn as
        // 22 ellipses alternating between the colour and a darker shade, with no axis stroke, and
        // "colore" here has its own default.
        const QPointF attacco = base + QPointF(0, -h * 0.9);
        p.save();
        p.setPen(Qt::NoPen);
        const QColor col = colore(f.value(QStringLiteral("colore")), QColor(0xc8, 0xb0, 0x50));
        for (int i = 0; i < 22; ++i) {
            const double t = i / 22.0;
            const QPointF q = attacco + QPointF(std::sin(t * 1.2) * h * 0.06, t * h * 0.55);
            p.setBrush(i % 2 ? col : scurisci(col, 0.15));
            p.drawEllipse(q, h * 0.035, h * 0.03);
        }
        p.restore();
        ancora("fiore", attacco + QPointF(0, h * 0.3));
    } else {
        // Any other kind draws one flower of radius 2 rf at the top, with no stem.
        fiore(p, cima, rf * 2, f, 0);
    }
}

} // namespace Disegno
