/*
 * Paints plant illustrations and species "photographs" with QPainter from a JSON description of a
 * plant's look. pianta reads "portamento" and hands the whole drawing to one routine per growth
 * habit, and each routine places stems, leaves, flowers and fruit inside a rectangle whose bottom
 * centre is the ground point. fogliaDi, fioreDi and fruttoDi first turn the "foglia", "fiore" and
 * "frutto" fields into objects, whether they were given as an object or as a bare string.
 * fotoSpecie picks the view for one photo entry, paints a background, then calls pianta or the
 * drawing primitives directly on a canvas that each thread reuses. One random generator is passed
 * by reference through every call, so adding or removing a draw anywhere changes every value drawn
 * after it.
 */
#include "campi_json.h"
#include "immagini.h"

#include <QJsonArray>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Disegno;

namespace Illustrazioni {

namespace {

using CampiJson::Pi;
using CampiJson::campo;
using CampiJson::numero;

// "foglia" may be a shape name or a whole description.
QJsonObject oggetto(const QJsonObject &a, const char *k, const char *forma)
{
    const QJsonValue v = a.value(QLatin1String(k));
    if (v.isObject())
        return v.toObject();
    QJsonObject o;
    // A bare string is stored under the given key, so "fiore": "x" becomes {"tipo": "x"}. A
    // missing field, a number or an array yields an empty object, and callers read an empty object
    // as "absent".
    if (v.isString())
        o[QString::fromLatin1(forma)] = v.toString();
    return o;
}

QJsonObject fogliaDi(const QJsonObject &a)
{
    QJsonObject f = oggetto(a, "foglia", "forma");
    // The top-level "verde" fills in the leaf colour only when the leaf description has no
    // "colore" of its own, so an explicit leaf colour wins.
    if (!f.contains(QStringLiteral("colore")) && a.contains(QStringLiteral("verde")))
        f[QStringLiteral("colore")] = a.value(QStringLiteral("verde"));
    return f;
}

QJsonObject fioreDi(const QJsonObject &a) { return oggetto(a, "fiore", "tipo"); }
QJsonObject fruttoDi(const QJsonObject &a) { return oggetto(a, "frutto", "tipo"); }

QColor verdeDi(const QJsonObject &a)
{
    // The plant's green is the leaf colour after that fallback, or the fixed default given to
    // colore when neither field supplies one.
    return colore(fogliaDi(a).value(QStringLiteral("colore")), QColor(0x4f, 0x8a, 0x3a));
}

bool haFiore(const QJsonObject &a)
{
    const QJsonObject f = fioreDi(a);
    // A flower object without "tipo" counts as present, because the default "attinomorfo" is not
    // "nessuno". Only an empty object or an explicit "nessuno" means no flower.
    return !f.isEmpty() && campo(f, "tipo", "attinomorfo") != u"nessuno";
}

bool haFrutto(const QJsonObject &a)
{
    const QJsonObject f = fruttoDi(a);
    // As with flowers, a fruit object with no "tipo" counts as present, because its empty default
    // differs from "nessuno".
    return !f.isEmpty() && campo(f, "tipo", "") != u"nessuno";
}

// Leaves along a stem from a to b, alternate, opposite or whorled.
void fogliePerStelo(QPainter &p, QPointF a, QPointF b, const QJsonObject &asp, double lungFoglia, Casuale &rng,
                    int quante, Ancore *ancore)
{
    // Any value other than "opposte" or "verticillate", including a missing one, gives alternate
    // leaves.
    const QString disp = campo(asp, "disposizione", "alterne");
    const QJsonObject f = fogliaDi(asp);
    // Stem direction in degrees from straight up, positive toward +x, in screen coordinates with y
    // pointing down. For a=(0,0) and b=(10,-10), atan2(10,10) gives 45°.
    const double angStelo = std::atan2(b.x() - a.x(), -(b.y() - a.y())) * 180 / Pi;
    for (int i = 0; i < quante; ++i) {
        // Leaves sit between 12% and at most 92% of the stem. With quante=6, t runs 0.12, 0.253,
        // 0.387, 0.52, 0.653, 0.787.
        const double t = 0.12 + 0.8 * i / double(std::max(1, quante));
        const QPointF q = a + (b - a) * t;
        // Leaves shrink toward the tip. k is 0.946 at t=0.12 and 0.646 at t=0.787.
        const double k = 1.0 - 0.45 * t;
        // Anchors go only to leaves of the second node (i==1) on the positive side. For alternate
        // leaves that node is the single +1 leaf. For whorled leaves, both positive leaves at that
        // node receive them.
        auto una = [&](double lato, double apertura) {
            foglia(p, q, lungFoglia * k * rng.tra(0.85, 1.1), angStelo + lato * apertura + rng.tra(-8, 8), f,
                   (ancore && i == 1 && lato > 0) ? ancore : nullptr);
        };
        if (disp == u"opposte") {
            una(-1, 55);
            una(1, 55);
        } else if (disp == u"verticillate") {
            // A whorl is four leaves, an outer pair at ±70° and an inner pair at ±25° from the
            // stem.
            una(-1, 70);
            una(1, 70);
            una(-1, 25);
            una(1, 25);
        } else {
            // Alternate leaves switch side at each node: even i goes to the negative side and odd
            // i to the positive side, 50° from the stem.
            una(i % 2 ? 1 : -1, 50);
        }
    }
}

void erba(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng, Ancore *ancore)
{
    // The ground point is the bottom centre of the area. Every routine here grows upward from it,
    // toward smaller y.
    const QPointF suolo(area.center().x(), area.bottom());
    const double H = area.height() * numero(a, "altezza", 0.85);
    const int fusti = int(numero(a, "fusti", 2));
    const QColor verde = verdeDi(a);
    const QString infi = campo(a, "infiorescenza", "singolo");
    const double lungFoglia = H * numero(a, "dimensione_foglia", 0.22);
    // Six basal leaves fan from -75° to +75° in 30° steps (-75, -45, -15, 15, 45, 75), each with
    // ±6° of jitter.
    const bool basali = campo(a, "foglie_basali", "") == u"si";
    if (basali)
        for (int i = 0; i < 6; ++i)
            foglia(p, suolo, lungFoglia * 1.1, -75 + 150 * i / 5.0 + rng.tra(-6, 6), fogliaDi(a));
    for (int s = 0; s < fusti; ++s) {
        // Stems spread symmetrically about the centre. With fusti=3 the offsets are -1, 0 and 1
        // times 16% of the width, plus ±10 px.
        const double dx = (s - (fusti - 1) / 2.0) * area.width() * 0.16 + rng.tra(-10, 10);
        // Only the stem with index fusti/2 gets the full height. Integer division picks the middle
        // stem for odd counts and the right-hand one of the middle pair for even counts (s=1 when
        // fusti=2).
        const double h = H * (s == fusti / 2 ? 1.0 : rng.tra(0.7, 0.92));
        // The tip is offset 1.6·dx sideways while the base is offset only 0.3·dx, so outer stems
        // lean outward in a fan.
        const QPointF alto = suolo + QPointF(dx * 1.6, -h * 0.72);
        stelo(p, suolo + QPointF(dx * 0.3, 0), alto, std::max(2.0, H * 0.012), scurisci(verde, 0.1), rng.tra(-0.08, 0.08));
        // Only the first stem receives anchors, both for its leaves here and for its inflorescence
        // below.
        fogliePerStelo(p, suolo + QPointF(dx * 0.3, 0), alto, a, lungFoglia, rng, int(numero(a, "foglie", 6)),
                       s == 0 ? ancore : nullptr);
        // On each stem a flower takes precedence, and fruit is drawn at the tip only when there is
        // no flower.
        if (haFiore(a))
            infiorescenza(p, alto, h * 0.3, infi, fioreDi(a), rng, s == 0 ? ancore : nullptr);
        else if (haFrutto(a))
            frutto(p, alto + QPointF(0, -h * 0.06), h * 0.08, fruttoDi(a), rng);
        // These entries are set after the first stem's leaves and inflorescence have been drawn.
        // "fusto" sits at half the stem's height and "fiore" lies 0.3h above its tip, which is the
        // same size given to infiorescenza.
        if (s == 0 && ancore) {
            (*ancore)[QStringLiteral("fusto")] = suolo + (alto - suolo) * 0.5 + QPointF(dx * 0.3, 0);
            (*ancore)[QStringLiteral("fiore")] = alto + QPointF(0, -h * 0.3);
        }
    }
    // When both flower and fruit are described, the stems show flowers and one extra fruit is
    // placed right of centre at 0.45H.
    if (haFiore(a) && haFrutto(a))
        frutto(p, suolo + QPointF(area.width() * 0.2, -H * 0.45), H * 0.06, fruttoDi(a), rng);
}

void rosetta(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng, bool bulbosa)
{
    const QPointF suolo(area.center().x(), area.bottom());
    const double H = area.height() * numero(a, "altezza", 0.8);
    const QJsonObject f = fogliaDi(a);
    const int nf = int(numero(a, "foglie", bulbosa ? 5 : 9));
    const double lungFoglia = H * numero(a, "dimensione_foglia", bulbosa ? 0.75 : 0.42);
    for (int i = 0; i < nf; ++i) {
        // For a rosette of 9 leaves the angles step by 20° from -80 to 80. For a bulb of 5 they
        // are -35, -17.5, 0, 17.5 and 35, all with ±6° jitter.
        const double ang = (bulbosa ? -35 + 70 * i / double(std::max(1, nf - 1)) : -80 + 160 * i / double(nf - 1)) + rng.tra(-6, 6);
        foglia(p, suolo, lungFoglia * rng.tra(0.8, 1.05), ang, f);
    }
    // Scapes default to 1 for bulbs and 3 for rosettes, spread at 18% of the width. As in erba,
    // the one with index scapi/2 gets full height.
    const int scapi = int(numero(a, "fusti", bulbosa ? 1 : 3));
    const QString infi = campo(a, "infiorescenza", "singolo");
    for (int s = 0; s < scapi; ++s) {
        const double dx = (s - (scapi - 1) / 2.0) * area.width() * 0.18;
        const double h = H * (s == scapi / 2 ? 1.0 : rng.tra(0.65, 0.85));
        const QPointF alto = suolo + QPointF(dx, -h * 0.75);
        stelo(p, suolo, alto, std::max(2.0, H * 0.011), scurisci(verdeDi(a), 0.05), rng.tra(-0.06, 0.06));
        // Unlike erba, this routine adds no extra fruit when both are described and takes no
        // anchors.
        if (haFiore(a))
            infiorescenza(p, alto, h * 0.25, infi, fioreDi(a), rng);
        else if (haFrutto(a))
            frutto(p, alto, h * 0.12, fruttoDi(a), rng);
    }
}

void arbusto(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng)
{
    const QPointF suolo(area.center().x(), area.bottom());
    const double H = area.height() * numero(a, "altezza", 0.9);
    // Wood colour comes from "tronco", otherwise from the default passed to colore.
    const QColor legno = colore(a.value(QStringLiteral("tronco")), QColor(0x6a, 0x50, 0x38));
    const QJsonObject f = fogliaDi(a);
    const double lf = H * numero(a, "dimensione_foglia", 0.09);
    // "chioma": "densa" raises the leaves on each twig from 4 to 7.
    const bool densa = campo(a, "chioma", "") == u"densa";
    // Recursive branch. The angle is in radians from straight up (sin for x, -cos for y), and liv
    // counts down to 0, where twigs carry leaves and end.
    std::function<void(QPointF, double, double, int)> ramo = [&](QPointF o, double ang, double l, int liv) {
        const QPointF e = o + QPointF(std::sin(ang) * l, -std::cos(ang) * l);
        // Thickness grows with level: H·0.006·(liv+1), so H·0.024 at level 3, and never less than
        // 1 px.
        stelo(p, o, e, std::max(1.0, H * 0.006 * (liv + 1)), legno, rng.tra(-0.1, 0.1));
        if (liv == 0) {
            const int nf = densa ? 7 : 4;
            for (int i = 0; i < nf; ++i) {
                const QPointF q = o + (e - o) * rng.tra(0.2, 1.0);
                // Leaves take the branch direction, converted to degrees, give or take 80°, at
                // random points between 20% and 100% along the twig.
                foglia(p, q, lf * rng.tra(0.8, 1.15), ang * 180 / Pi + rng.tra(-80, 80), f);
            }
            // If the 75% flower roll fails, or there is no flower, a second roll can still place
            // fruit with a 60% chance when fruit is described.
            if (haFiore(a) && rng.reale() < 0.75)
                fiore(p, e, lf * 0.5 * numero(fioreDi(a), "dimensione", 1.0), fioreDi(a), rng.tra(0, 70));
            else if (haFrutto(a) && rng.reale() < 0.6)
                frutto(p, e, lf * 0.5, fruttoDi(a), rng);
            return;
        }
        // Each branch splits into 2 children, or into 3 with a 40% chance. Starting at level 3,
        // every stem therefore ends in 2³=8 to 3³=27 twigs.
        const int figli = 2 + (rng.reale() < 0.4 ? 1 : 0);
        for (int k = 0; k < figli; ++k)
            ramo(e, ang + rng.tra(-0.6, 0.6), l * rng.tra(0.6, 0.78), liv - 1);
    };
    const int fusti = int(numero(a, "fusti", 5));
    // Starting angles spread evenly over -0.7 to 0.7 rad. For 5 stems they are -0.56, -0.28, 0,
    // 0.28 and 0.56, each ±0.1, with a first segment length of 0.36H.
    for (int s = 0; s < fusti; ++s)
        ramo(suolo + QPointF(rng.tra(-12, 12), 0), -0.7 + 1.4 * (s + 0.5) / fusti + rng.tra(-0.1, 0.1), H * 0.36, 3);
}

void chioma(QPainter &p, const QRectF &r, const QString &forma, const QColor &verde, const QJsonObject &a, Casuale &rng)
{
    // Clumps of foliage inside the crown's outline, darker below and lighter where the sun falls.
    const int n = 260;
    const QJsonObject f = fogliaDi(a);
    // Needle or scale leaves change clumps into arched sprays, but only in a conical crown.
    const bool aghi = campo(f, "forma", "") == u"aghi" || campo(f, "forma", "") == u"aghiforme" || campo(f, "forma", "") == u"squama";
    // Rejection sampling: each point is drawn in the unit square, with y measured down from the
    // top of r, and kept only if it falls inside the outline. An ellipse keeps about π/4 of the
    // 260 points (≈204) and a cone about half (≈130).
    for (int i = 0; i < n; ++i) {
        double x = rng.reale(), y = rng.reale();
        bool dentro = true;
        // Cone with its apex at the top: the half-width is 0.5·y, so at y=0.4 a point is kept when
        // |x-0.5| < 0.2. Colonnare is a spindle at most 0.22 wide on each side. Ombrello is an
        // ellipse centred at (0.5, 0.35) with radii 0.5 and 0.25, clipped to 0.1<y<0.55. Any other
        // name fills an ellipse inscribed in r.
        if (forma == u"conica")
            dentro = std::abs(x - 0.5) < 0.5 * y;
        else if (forma == u"colonnare")
            dentro = std::abs(x - 0.5) < 0.22 * std::sin(Pi * std::min(1.0, y * 1.05 + 0.05));
        else if (forma == u"ombrello")
            dentro = y > 0.1 && y < 0.55 && std::pow((x - 0.5) / 0.5, 2) + std::pow((y - 0.35) / 0.25, 2) < 1;
        else
            dentro = std::pow((x - 0.5) / 0.5, 2) + std::pow((y - 0.5) / 0.5, 2) < 1;
        if (!dentro)
            continue;
        const QPointF q(r.left() + x * r.width(), r.top() + y * r.height());
        // Light falls from the upper left. luce is 0.35 at (0,0), 0 at the centre and -0.35 at
        // (1,1). A positive value lightens by that amount, a negative one darkens by its
        // magnitude.
        const double luce = 0.25 - 0.5 * y + 0.2 * (0.5 - x);
        const QColor c = luce > 0 ? schiarisci(verde, luce) : scurisci(verde, -luce);
        // Clumps are 7% of the crown width, or 5% for columnar crowns, scaled by 0.7–1.2.
        const double rq = r.width() * (forma == u"colonnare" ? 0.05 : 0.07) * rng.tra(0.7, 1.2);
        // The gradient centre is shifted up-left by 0.3·rq, which puts each clump's highlight on
        // the lit side.
        QRadialGradient g(q - QPointF(rq * 0.3, rq * 0.3), rq * 1.2);
        g.setColorAt(0, schiarisci(c, 0.12));
        g.setColorAt(1, scurisci(c, 0.15));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // A needle spray is a lens shape 3.2·rq wide that bulges upward.
        if (aghi && forma == u"conica") {
            QPainterPath ram;
            ram.moveTo(q + QPointF(-rq * 1.6, rq * 0.3));
            ram.quadTo(q + QPointF(0, -rq * 0.6), q + QPointF(rq * 1.6, rq * 0.3));
            ram.quadTo(q + QPointF(0, rq * 0.2), q + QPointF(-rq * 1.6, rq * 0.3));
            p.drawPath(ram);
        } else {
            p.drawEllipse(q, rq, rq * 0.85);
        }
    }
    // Up to 26 flowers or fruits are scattered inside the inner box 0.15–0.85 by 0.2–0.85. Cone
    // and umbrella crowns skip points near or outside their outline.
    if (haFrutto(a) || haFiore(a)) {
        // Fruit is shown when fruit exists and "mostra" is "frutto", which is also the default. A
        // plant with only fruit always shows fruit, because !haFiore sends it down the fruit
        // branch.
        const bool fr = haFrutto(a) && campo(a, "mostra", "frutto") == u"frutto";
        for (int i = 0; i < 26; ++i) {
            const double x = rng.tra(0.15, 0.85), y = rng.tra(0.2, 0.85);
            if (forma == u"conica" && std::abs(x - 0.5) > 0.45 * y)
                continue;
            if (forma == u"ombrello" && (y < 0.15 || y > 0.5))
                continue;
            const QPointF q(r.left() + x * r.width(), r.top() + y * r.height());
            if (fr || !haFiore(a))
                frutto(p, q, r.width() * 0.03, fruttoDi(a), rng);
            else
                fiore(p, q, r.width() * 0.025, fioreDi(a), rng.tra(0, 60));
        }
    }
}

void albero(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng, bool conifera)
{
    const double H = area.height() * numero(a, "altezza", 0.95);
    // Any crown name other than conica, colonnare or ombrello, including the broadleaf default
    // "tonda", takes the ellipse branch in both this routine and chioma.
    const QString forma = campo(a, "chioma", conifera ? "conica" : "tonda");
    const QColor legno = colore(a.value(QStringLiteral("tronco")), QColor(0x6a, 0x55, 0x42));
    // The crown green here prefers the top-level "verde" over the leaf colour, which is the
    // reverse of the order in verdeDi.
    const QColor verde = colore(a.value(QStringLiteral("verde")), verdeDi(a));
    const QPointF suolo(area.center().x(), area.bottom());
    // Trunk top as a fraction of H: 0.62 for umbrella, 0.9 for conical (almost to the tip, under
    // the crown), 0.45 otherwise.
    double cimaTronco = forma == u"ombrello" ? 0.62 : forma == u"conica" ? 0.9 : 0.45;
    const double spessore = H * 0.045;
    // The trunk tapers from 2.4·spessore at the base to 0.7·spessore at the top. For H=500,
    // spessore is 22.5, giving 54 px at the base and 15.75 px at the top.
    QPainterPath tronco;
    tronco.moveTo(suolo + QPointF(-spessore * 1.2, 0));
    tronco.quadTo(suolo + QPointF(-spessore * 0.5, -H * 0.2), suolo + QPointF(-spessore * 0.35, -H * cimaTronco));
    tronco.lineTo(suolo + QPointF(spessore * 0.35, -H * cimaTronco));
    tronco.quadTo(suolo + QPointF(spessore * 0.5, -H * 0.2), suolo + QPointF(spessore * 1.2, 0));
    tronco.closeSubpath();
    // The gradient runs across the trunk, dark at both edges and lightest at 40%, to give it a
    // rounded look.
    QLinearGradient g(suolo + QPointF(-spessore, 0), suolo + QPointF(spessore, 0));
    g.setColorAt(0, scurisci(legno, 0.3));
    g.setColorAt(0.4, schiarisci(legno, 0.15));
    g.setColorAt(1, scurisci(legno, 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(tronco);
    if (forma == u"ombrello") {
        // Two limbs rise from 0.45H to ±0.25H sideways at 0.68H, to hold the flat umbrella crown.
        for (int s : {-1, 1})
            stelo(p, suolo + QPointF(0, -H * 0.45), suolo + QPointF(s * H * 0.25, -H * 0.68), spessore * 0.4, legno, 0.05 * s);
    }
    // The crown box is drawn after the trunk so it covers the trunk's upper part. For the default
    // crown it is 0.8H wide and 0.72H tall, so its bottom sits at 0.28H, below the trunk top at
    // 0.45H.
    QRectF r;
    if (forma == u"conica")
        r = QRectF(suolo.x() - H * 0.27, suolo.y() - H, H * 0.54, H * 0.88);
    else if (forma == u"colonnare")
        r = QRectF(suolo.x() - H * 0.2, suolo.y() - H, H * 0.4, H * 0.92);
    else if (forma == u"ombrello")
        r = QRectF(suolo.x() - H * 0.55, suolo.y() - H * 1.02, H * 1.1, H * 0.75);
    else
        r = QRectF(suolo.x() - H * 0.4, suolo.y() - H, H * 0.8, H * 0.72);
    chioma(p, r, forma, verde, a, rng);
}

void felce(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng)
{
    const QPointF suolo(area.center().x(), area.bottom());
    const double H = area.height() * numero(a, "altezza", 0.85);
    QJsonObject f = fogliaDi(a);
    // Fronds default to the "fronda" leaf shape unless the description names a shape.
    if (!f.contains(QStringLiteral("forma")))
        f[QStringLiteral("forma")] = QStringLiteral("fronda");
    const int n = int(numero(a, "fronde", 7));
    for (int i = 0; i < n; ++i) {
        // Fronds fan from -62° to +62°. With the default 7 the step is 124/6 ≈ 20.7°.
        const double ang = -62 + 124 * i / double(n - 1) + rng.tra(-5, 5);
        QJsonObject ff = f;
        // Each frond curves outward. Negative angles get curva -0.12, while zero and positive
        // angles get +0.12.
        ff[QStringLiteral("curva")] = (ang < 0 ? -1 : 1) * 0.12;
        ff[QStringLiteral("picciolo")] = numero(f, "picciolo", 0.2);
        // Outer fronds are shorter. At 62° the factor is 1-62/200 = 0.69.
        foglia(p, suolo, H * rng.tra(0.85, 1.05) * (1 - std::abs(ang) / 200), ang, ff);
    }
}

void muschio(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng)
{
    const QColor verde = verdeDi(a);
    const double W = area.width() * 0.8;
    const QPointF c(area.center().x(), area.bottom());
    // A cushion of tiny leafy shoots.
    for (int i = 0; i < 900; ++i) {
        // 900 shoots with heights following a half-ellipse profile: the full 0.35 of the area
        // height at x=0, 0.866 of that at x=±0.25, and zero at the edges.
        const double x = rng.tra(-0.5, 0.5);
        const double alto = std::sqrt(std::max(0.0, 1 - 4 * x * x)) * area.height() * 0.35;
        const QPointF base = c + QPointF(x * W, 0);
        const QPointF cima = base + QPointF(rng.tra(-6, 6), -alto * rng.tra(0.7, 1.0));
        const QColor cc = rng.reale() < 0.5 ? schiarisci(verde, rng.tra(0, 0.25)) : scurisci(verde, rng.tra(0, 0.3));
        stelo(p, base, cima, std::max(1.0, W * 0.004), cc);
        p.setPen(QPen(cc, std::max(1.0, W * 0.003)));
        // Four pairs of tiny leaf strokes at 50%, 65%, 80% and 95% of each shoot.
        for (int k = 0; k < 4; ++k) {
            const QPointF q = base + (cima - base) * (0.5 + k * 0.15);
            p.drawLine(q, q + QPointF(-W * 0.008, -W * 0.006));
            p.drawLine(q, q + QPointF(W * 0.008, -W * 0.006));
        }
    }
    // 14 capsules stand 0.12 of the area height above a slightly lower profile (0.3 instead of
    // 0.35), within the middle 70% of the cushion.
    if (haFrutto(a)) {
        for (int i = 0; i < 14; ++i) {
            const double x = rng.tra(-0.35, 0.35);
            const double alto = std::sqrt(std::max(0.0, 1 - 4 * x * x)) * area.height() * 0.3;
            frutto(p, c + QPointF(x * W, -alto - area.height() * 0.12), area.height() * 0.12, fruttoDi(a), rng);
        }
    }
}

void equiseto(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng)
{
    const QColor verde = verdeDi(a);
    const double H = area.height() * numero(a, "altezza", 0.85);
    const int n = int(numero(a, "fusti", 5));
    for (int s = 0; s < n; ++s) {
        // Stems are spaced at 12% of the width around the centre.
        const QPointF base(area.center().x() + (s - (n - 1) / 2.0) * area.width() * 0.12, area.bottom());
        const double h = H * rng.tra(0.75, 1.0);
        const QPointF cima = base + QPointF(rng.tra(-15, 15), -h);
        stelo(p, base, cima, std::max(2.0, H * 0.014), verde);
        // Nine segments put node marks at k=1..8, never at the base or the tip.
        const int nodi = 9;
        for (int k = 1; k < nodi; ++k) {
            const QPointF q = base + (cima - base) * (k / double(nodi));
            p.setPen(QPen(QColor(0x3a, 0x30, 0x20), std::max(1.0, H * 0.008)));
            p.drawLine(q + QPointF(-H * 0.01, 0), q + QPointF(H * 0.01, 0));
            if (campo(a, "rami", "si") == u"si") {
                p.setPen(QPen(schiarisci(verde, 0.1), std::max(1.0, H * 0.004)));
                // Branch length shrinks up the stem: 0.14H·(1-0.6k/9), about 0.131H at k=1 and
                // 0.065H at k=8.
                const double l = H * 0.14 * (1 - k / double(nodi) * 0.6);
                for (int r = 0; r < 10; ++r) {
                    // Ten branches per node at angles from -1.2 to 1.2 rad in steps of 2.4/9 ≈
                    // 0.267.
                    const double ang = -1.2 + 2.4 * r / 9;
                    // Branches droop: the y offset is -0.4·cos·l + 0.25·l, so the central branch
                    // rises 0.15l while the outermost (cos 1.2 ≈ 0.362) drop about 0.105l.
                    p.drawLine(q, q + QPointF(std::sin(ang) * l, -std::cos(ang) * l * 0.4 + l * 0.25));
                }
            }
        }
        // The cone at the tip is off unless "strobilo" is "si", whereas in licopodio the default
        // is on.
        if (campo(a, "strobilo", "") == u"si") {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xb0, 0x90, 0x60));
            p.drawEllipse(cima, H * 0.018, H * 0.05);
        }
    }
}

void licopodio(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng)
{
    const QColor verde = verdeDi(a);
    const double H = area.height() * numero(a, "altezza", 0.6);
    // Each shoot is a stem covered with 40 short scale strokes, each tilted by a random amount.
    auto fusto = [&](QPointF o, QPointF e) {
        stelo(p, o, e, std::max(2.0, H * 0.02), verde);
        p.setPen(QPen(schiarisci(verde, 0.15), std::max(1.0, H * 0.006)));
        for (int k = 0; k < 40; ++k) {
            const QPointF q = o + (e - o) * (k / 40.0);
            p.drawLine(q, q + QPointF(rng.tra(-1, 1) * H * 0.03, -H * 0.025));
        }
    };
    // The creeping stem lies 0.05H above the bottom and spans 80% of the width.
    const QPointF c(area.center().x(), area.bottom() - H * 0.05);
    fusto(c + QPointF(-area.width() * 0.4, 0), c + QPointF(area.width() * 0.4, -H * 0.05));
    for (int i = 0; i < 6; ++i) {
        // The six upright shoots start at -0.3, -0.18, -0.06, 0.06, 0.18 and 0.3 times the width,
        // each 0.01H higher than the last.
        const QPointF o = c + QPointF(-area.width() * 0.3 + i * area.width() * 0.12, -H * 0.01 * i);
        const QPointF e = o + QPointF(rng.tra(-10, 10), -H * rng.tra(0.4, 0.7));
        fusto(o, e);
        // Cones sit on shoots 0, 2 and 4. Each rectangle is 0.2H tall and spans from 0.22H to
        // 0.02H above the tip.
        if (campo(a, "strobilo", "si") == u"si" && i % 2 == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xd8, 0xc8, 0x70));
            p.drawRoundedRect(QRectF(e.x() - H * 0.025, e.y() - H * 0.22, H * 0.05, H * 0.2), H * 0.02, H * 0.02);
        }
    }
}

void graminacea(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng)
{
    const QColor verde = verdeDi(a);
    const QPointF suolo(area.center().x(), area.bottom());
    const double H = area.height() * numero(a, "altezza", 0.9);
    // Each of the 26 blades is a closed shape made of two curves between points 3 px either side
    // of the ground point. The shared end point is pushed beyond e, out by 0.3·sin·l and down by
    // 0.1·l, so blades arch over.
    for (int i = 0; i < 26; ++i) {
        const double ang = rng.tra(-0.6, 0.6);
        const double l = H * rng.tra(0.35, 0.6);
        QPainterPath lama;
        const QPointF e = suolo + QPointF(std::sin(ang) * l, -std::cos(ang) * l);
        lama.moveTo(suolo + QPointF(-3, 0));
        lama.quadTo(suolo + QPointF(std::sin(ang) * l * 0.5 - 3, -l * 0.6), e + QPointF(std::sin(ang) * l * 0.3, l * 0.1));
        lama.quadTo(suolo + QPointF(std::sin(ang) * l * 0.5 + 3, -l * 0.6), suolo + QPointF(3, 0));
        p.setPen(QPen(scurisci(verde, 0.25), 1));
        p.setBrush(rng.reale() < 0.5 ? verde : schiarisci(verde, 0.12));
        p.drawPath(lama);
    }
    const int culmi = int(numero(a, "fusti", 4));
    const QString infi = campo(a, "infiorescenza", "pannocchia");
    // With no flower description, a fixed colour is supplied for the panicles.
    QJsonObject fi = fioreDi(a);
    if (fi.isEmpty())
        fi[QStringLiteral("colore")] = QStringLiteral("#c8b878");
    // A "tipo" is always set, either the one given or "attinomorfo". "nessuno" is not checked
    // here, so every culm still carries a spike or a panicle.
    fi[QStringLiteral("tipo")] = fi.value(QStringLiteral("tipo")).toString(QStringLiteral("attinomorfo"));
    for (int s = 0; s < culmi; ++s) {
        // Culms are spaced at 10% of the width and reach 0.75–0.95H.
        const QPointF cima = suolo + QPointF((s - (culmi - 1) / 2.0) * area.width() * 0.1, -H * rng.tra(0.75, 0.95));
        stelo(p, suolo, cima, std::max(1.5, H * 0.008), schiarisci(verde, 0.1), rng.tra(-0.05, 0.05));
        // "spiga" is drawn through frutto with tipo "spiga" and the flower colour. Every other
        // value draws a "pannocchia" 0.3H long, anchored 0.05H below the tip.
        if (infi == u"spiga")
            frutto(p, cima + QPointF(0, -H * 0.02), H * 0.12, QJsonObject{{QStringLiteral("tipo"), QStringLiteral("spiga")},
                                                                        {QStringLiteral("colore"), fi.value(QStringLiteral("colore"))}}, rng);
        else
            infiorescenza(p, cima + QPointF(0, H * 0.05), H * 0.3, QStringLiteral("pannocchia"), fi, rng);
    }
}

void rampicante(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng)
{
    // A climber on a weathered stake.
    const double H = area.height() * numero(a, "altezza", 0.95);
    const QPointF suolo(area.center().x(), area.bottom());
    p.setPen(Qt::NoPen);
    // The stake's gradient spans a fixed ±12 px around the centre, whatever the stake's drawn
    // width of 0.04H.
    QLinearGradient g(suolo + QPointF(-12, 0), suolo + QPointF(12, 0));
    g.setColorAt(0, QColor(0x6a, 0x5a, 0x48));
    g.setColorAt(1, QColor(0x4a, 0x3c, 0x30));
    p.setBrush(g);
    p.drawRect(QRectF(suolo.x() - H * 0.02, suolo.y() - H, H * 0.04, H));
    const QColor verde = verdeDi(a);
    QPainterPath vite;
    vite.moveTo(suolo);
    QVector<QPointF> punti;
    // 61 points on a sinusoid with amplitude 0.05H. sin(14t) makes about 2.2 full swings as the
    // vine climbs to 0.95H.
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const QPointF q = suolo + QPointF(std::sin(t * 14) * H * 0.05, -t * H * 0.95);
        vite.lineTo(q);
        punti << q;
    }
    p.setPen(QPen(scurisci(verde, 0.3), std::max(1.5, H * 0.008)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(vite);
    const QJsonObject f = fogliaDi(a);
    // Leaves hang at points 3, 7, …, 59, which makes 15 leaves. The side alternates with i/4, so
    // i=3 is negative and i=7 positive.
    for (int i = 3; i < punti.size(); i += 4) {
        const double lato = (i / 4) % 2 ? 1 : -1;
        foglia(p, punti[i], H * numero(a, "dimensione_foglia", 0.16) * rng.tra(0.8, 1.1), lato * rng.tra(40, 80), f);
        // Flowers appear at i=3, 15, 27, 39 and 51, offset to the side opposite the leaf. Fruit
        // appears at i=7, 19, 31, 43 and 55, on the leaf's side.
        if (haFiore(a) && i % 12 == 3)
            infiorescenza(p, punti[i] + QPointF(-lato * H * 0.08, 0), H * 0.12, campo(a, "infiorescenza", "singolo"),
                          fioreDi(a), rng);
        if (haFrutto(a) && i % 12 == 7)
            frutto(p, punti[i] + QPointF(lato * H * 0.1, H * 0.03), H * 0.06, fruttoDi(a), rng);
    }
}

void epatica(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng)
{
    const QColor verde = verdeDi(a);
    // The thallus centre is 12% of the area height above the bottom.
    const QPointF c(area.center().x(), area.bottom() - area.height() * 0.12);
    for (int i = 0; i < 9; ++i) {
        const double ang = rng.tra(0, 2 * Pi);
        const double l = area.width() * rng.tra(0.12, 0.2);
        QPainterPath lobo;
        // Lobes point in random directions, but vertical offsets are scaled by 0.15 and 0.3, so
        // they spread mostly sideways.
        const QPointF o = c + QPointF(std::cos(ang) * l * 0.5, std::sin(ang) * l * 0.15);
        const QPointF e = o + QPointF(std::cos(ang) * l, std::sin(ang) * l * 0.3);
        lobo.moveTo(o);
        lobo.quadTo(o + QPointF(-std::sin(ang) * l * 0.4, std::cos(ang) * l * 0.1), e);
        lobo.quadTo(o + QPointF(std::sin(ang) * l * 0.4, -std::cos(ang) * l * 0.1), o);
        p.setPen(QPen(scurisci(verde, 0.3), 1));
        p.setBrush(rng.reale() < 0.5 ? verde : schiarisci(verde, 0.1));
        p.drawPath(lobo);
    }
    // The stalked receptacles, like little umbrellas.
    for (int i = 0; i < 5; ++i) {
        // Five stalks rise 0.25–0.4 of the area height from around the thallus centre.
        const QPointF o = c + QPointF(rng.tra(-0.2, 0.2) * area.width(), 0);
        const QPointF e = o + QPointF(0, -area.height() * rng.tra(0.25, 0.4));
        stelo(p, o, e, 2, QColor(0xc0, 0xb0, 0x80));
        QPainterPath ombrello;
        for (int k = 0; k <= 9; ++k) {
            // b runs from π to 2π, which traces the upper half of a flat ellipse in screen
            // coordinates. Odd points are pushed down 6 px, giving a scalloped rim.
            const double b = Pi + Pi * k / 9;
            const QPointF q = e + QPointF(std::cos(b) * area.width() * 0.05, std::sin(b) * area.width() * 0.015 + (k % 2) * 6);
            k == 0 ? ombrello.moveTo(q) : ombrello.lineTo(q);
        }
        ombrello.closeSubpath();
        p.setBrush(schiarisci(verde, 0.2));
        p.drawPath(ombrello);
    }
}

} // namespace

void pianta(QPainter &p, const QRectF &area, const QJsonObject &a, Casuale &rng, Ancore *ancore)
{
    // save/restore keeps the render hint, pens and brushes set by the habit routines from reaching
    // the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A missing or unknown "portamento" draws the herb. Only that routine receives the anchors, so
    // every other habit leaves them untouched.
    const QString port = campo(a, "portamento", "erba");
    if (port == u"rosetta") rosetta(p, area, a, rng, false);
    else if (port == u"bulbosa") rosetta(p, area, a, rng, true);
    else if (port == u"arbusto") arbusto(p, area, a, rng);
    else if (port == u"albero") albero(p, area, a, rng, false);
    else if (port == u"conifera") albero(p, area, a, rng, true);
    else if (port == u"felce") felce(p, area, a, rng);
    else if (port == u"muschio") muschio(p, area, a, rng);
    else if (port == u"equiseto") equiseto(p, area, a, rng);
    else if (port == u"licopodio") licopodio(p, area, a, rng);
    else if (port == u"graminacea") graminacea(p, area, a, rng);
    else if (port == u"rampicante") rampicante(p, area, a, rng);
    else if (port == u"epatica") epatica(p, area, a, rng);
    else erba(p, area, a, rng, ancore);
    p.restore();
}

namespace {

void sfondoPaesaggio(QPainter &p, const QSize &s, const QString &ambiente, Casuale &rng)
{
    const double W = s.width(), H = s.height();
    // The horizon is at 58% of the height. The sky fill runs 2 px past it, and the hills and
    // ground are drawn over it.
    const double orizzonte = H * 0.58;
    QLinearGradient cielo(0, 0, 0, orizzonte);
    cielo.setColorAt(0, QColor(0x7f, 0xae, 0xdc));
    cielo.setColorAt(1, QColor(0xdc, 0xea, 0xf2));
    p.fillRect(QRectF(0, 0, W, orizzonte + 2), cielo);
    // Distant hills in aerial perspective.
    for (int l = 0; l < 3; ++l) {
        QPainterPath colle;
        colle.moveTo(0, H);
        const double y0 = orizzonte - H * (0.12 - 0.04 * l);
        for (int i = 0; i <= 40; ++i) {
            const double x = W * i / 40;
            colle.lineTo(x, y0 + std::sin(i * 0.35 + l * 2 + rng.tra(0, 0.3)) * H * 0.03);
        }
        colle.lineTo(W, H);
        colle.closeSubpath();
        const QColor c = l == 0 ? QColor(0xa8, 0xbc, 0xc8) : l == 1 ? QColor(0x90, 0xac, 0x90) : QColor(0x7c, 0x9c, 0x68);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(colle);
    }
    // "prato" and any unlisted environment keep the first ground colour.
    QColor suolo = QColor(0x6f, 0x94, 0x4a);
    if (ambiente == u"bosco") suolo = QColor(0x5a, 0x4c, 0x32);
    else if (ambiente == u"roccia") suolo = QColor(0x9a, 0x96, 0x8c);
    else if (ambiente == u"acqua") suolo = QColor(0x5a, 0x7c, 0x6a);
    else if (ambiente == u"sabbia") suolo = QColor(0xc8, 0xb4, 0x88);
    else if (ambiente == u"macchia") suolo = QColor(0x8a, 0x80, 0x5a);
    QLinearGradient terra(0, orizzonte, 0, H);
    terra.setColorAt(0, schiarisci(suolo, 0.15));
    terra.setColorAt(1, scurisci(suolo, 0.2));
    // The ground starts 0.04H below the horizon, leaving the nearest hill band visible above it.
    p.fillRect(QRectF(0, orizzonte + H * 0.04, W, H), terra);
    if (ambiente == u"acqua") {
        // Water gets 50 translucent horizontal ripples 20–80 px long on the ground.
        p.setPen(QPen(QColor(220, 235, 245, 120), 2));
        for (int i = 0; i < 50; ++i) {
            const double y = rng.tra(orizzonte + H * 0.08, H);
            const double x = rng.tra(0, W);
            p.drawLine(QPointF(x, y), QPointF(x + rng.tra(20, 80), y));
        }
    }
    if (ambiente == u"bosco") {
        // Trunks in the background.
        for (int i = 0; i < 9; ++i) {
            // The woodland backdrop has 9 translucent trunks from the top to 0.1H below the
            // horizon, and 30 translucent canopy blobs in the top quarter.
            const double x = rng.tra(0, W);
            const double w = rng.tra(W * 0.01, W * 0.03);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x5a, 0x4a, 0x3a, 150));
            p.drawRect(QRectF(x, 0, w, orizzonte + H * 0.1));
        }
        p.setBrush(QColor(0x3a, 0x5a, 0x2a, 130));
        for (int i = 0; i < 30; ++i)
            p.drawEllipse(QPointF(rng.tra(0, W), rng.tra(0, H * 0.25)), W * 0.08, H * 0.07);
    }
    if (ambiente == u"roccia") {
        for (int i = 0; i < 14; ++i) {
            const QPointF c(rng.tra(0, W), rng.tra(orizzonte + H * 0.1, H));
            // The rock fill varies only in its red channel, by ±10.
            p.setBrush(QColor(0x8a + rng.intero(-10, 10), 0x86, 0x80));
            p.setPen(QPen(QColor(0x6a, 0x66, 0x60), 2));
            p.drawEllipse(c, rng.tra(W * 0.03, W * 0.08), rng.tra(H * 0.02, H * 0.05));
        }
    }
    // Grass and litter in the foreground.
    const QColor erba = ambiente == u"bosco" ? QColor(0x7a, 0x6a, 0x40) : ambiente == u"sabbia" ? QColor(0xa8, 0xa0, 0x70)
                                                                                                     : QColor(0x5f, 0x88, 0x3c);
    // 900 grass strokes whose length grows toward the viewer: about 0.007H+2 px at their highest
    // row (0.06H below the horizon), and 0.05H+2 at the bottom. For H=800 that is about 7.7 px and
    // 42 px.
    for (int i = 0; i < 900; ++i) {
        const double x = rng.tra(0, W);
        const double y = rng.tra(orizzonte + H * 0.06, H);
        const double l = (y - orizzonte) / (H - orizzonte) * H * 0.05 + 2;
        p.setPen(QPen(rng.reale() < 0.5 ? erba : schiarisci(erba, 0.2), 1.2));
        p.drawLine(QPointF(x, y), QPointF(x + rng.tra(-l * 0.3, l * 0.3), y - l));
    }
}

void sfondoSfocato(QPainter &p, const QSize &s, Casuale &rng, const QColor &base)
{
    const double W = s.width(), H = s.height();
    // The gradient runs diagonally from the top-left corner to (0.3W, H), from base darkened by
    // 10% to base darkened by 45%.
    QLinearGradient g(0, 0, W * 0.3, H);
    g.setColorAt(0, scurisci(base, 0.1));
    g.setColorAt(1, scurisci(base, 0.45));
    p.fillRect(QRectF(0, 0, W, H), g);
    for (int i = 0; i < 70; ++i) {
        const QPointF c(rng.tra(0, W), rng.tra(0, H));
        const double r = rng.tra(W * 0.02, W * 0.12);
        // 15% of the 70 soft discs use a fixed pale colour. The rest are the base colour lightened
        // by up to 40%, and all have alpha 25–70.
        QColor col = rng.reale() < 0.15 ? QColor(0xf0, 0xf0, 0xd0) : schiarisci(base, rng.tra(0.0, 0.4));
        col.setAlpha(rng.intero(25, 70));
        QRadialGradient rg(c, r);
        rg.setColorAt(0, col);
        QColor fuori = col;
        fuori.setAlpha(0);
        // Each disc fades from its colour to the same colour at alpha 0 at its edge, so it has no
        // hard outline.
        rg.setColorAt(1, fuori);
        p.setPen(Qt::NoPen);
        p.setBrush(rg);
        p.drawEllipse(c, r, r);
    }
}

// The photographs are drawn on one canvas per thread, kept from one photograph to the next. A new
// picture each time cost its page faults: a block this large (a largest-scale photograph is 48 MB)
// is mapped and unmapped for every picture, a quarter of the generator's processor time in that
// profile, and under AddressSanitizer, which never hands a freed block out again at once, in every
// profile.
QImage tela(QSize dim)
{
    // The image built below wraps this buffer without owning it. A photograph returned earlier on
    // the same thread shares the same memory and can be overwritten or moved by the next call, so
    // the caller must be done with it, or copy it, before asking for another.
    thread_local std::vector<uchar> memoria;
    // Format_RGB32 stores 4 bytes per pixel, so a row is width·4 bytes.
    const qsizetype riga = qsizetype(dim.width()) * 4;
    // std::vector never lowers its capacity on resize, so a smaller photograph reuses the block
    // and only a larger one reallocates.
    memoria.resize(size_t(riga) * size_t(dim.height()));
    return QImage(memoria.data(), dim.width(), dim.height(), riga, QImage::Format_RGB32);
}

} // namespace

QImage fotoSpecie(const Specie &s, int indice, QSize dim)
{
    // indice must be a valid position in s.foto.
    const FotoSpecie &f = s.foto.at(indice);
    // Vertical photos swap width and height, so a 1200×800 request becomes 800×1200.
    if (f.verticale)
        dim.transpose();
    QImage img = tela(dim);
    // The reused buffer still holds the previous picture, so every photograph starts from a full
    // white fill.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The generator is built from the species key joined with the photo index, so each photo of a
    // species has its own input.
    Casuale rng(s.chiave() + QString::number(indice));
    const QJsonObject &a = s.aspetto;
    const double W = dim.width(), H = dim.height();
    const QString vista = f.vista;
    const QColor verde = verdeDi(a);

    if (vista == u"pianta" || vista == u"portamento") {
        sfondoPaesaggio(p, dim, campo(a, "ambiente", "prato"), rng);
        const QString port = campo(a, "portamento", "erba");
        // Woody habits are drawn whole in a frame 0.9·lato wide and 0.84H tall. For W=1200 and
        // H=800, lato=min(1200, 880)=880, so the rectangle starts at x=204 and is 792 wide.
        const bool legnosa = port == u"albero" || port == u"conifera" || port == u"arbusto" || port == u"rampicante";
        if (legnosa) {
            const double lato = std::min(W, H * 1.1);
            pianta(p, QRectF(W / 2 - lato * 0.45, H * 0.08, lato * 0.9, H * 0.84), a, rng);
        } else {
            // A small plant is photographed from close by: it fills the frame, flowers and all.
            QJsonObject vicina = a;
            // The close-up enlarges flowers 1.6 times, and only when a flower is described.
            QJsonObject fi = fioreDi(a);
            if (!fi.isEmpty()) {
                fi[QStringLiteral("dimensione")] = numero(fi, "dimensione", 1.0) * 1.6;
                vicina[QStringLiteral("fiore")] = fi;
            }
            // Height is clamped to 0.9–1.0 of the frame. The default 0.85 becomes 0.952, and 0.5
            // becomes 0.56, which is raised to 0.9.
            vicina[QStringLiteral("altezza")] = std::max(0.9, std::min(1.0, numero(a, "altezza", 0.85) * 1.12));
            const double lato = std::min(W, H * 1.15);
            pianta(p, QRectF(W / 2 - lato * 0.5, H * 0.03, lato, H * 0.95), vicina, rng);
        }
    } else if (vista == u"fiore" || vista == u"infiorescenza") {
        sfondoSfocato(p, dim, rng, verde);
        const QJsonObject fi = fioreDi(a);
        const QString infi = campo(a, "infiorescenza", "singolo");
        // A "infiorescenza" view, or any inflorescence other than singolo or capolino, draws one
        // inflorescence 0.95H tall rising from just below the bottom edge.
        if (vista == u"infiorescenza" || (infi != u"singolo" && infi != u"capolino")) {
            infiorescenza(p, QPointF(W * 0.5, H * 1.02), H * 0.95, infi, fi, rng);
        } else {
            // Otherwise the view has a stem, a leaf, a main flower of radius 0.3·min(W,H) and a
            // second flower 0.45 times as large in the upper left.
            const double r = std::min(W, H) * 0.3;
            stelo(p, QPointF(W * 0.45, H), QPointF(W * 0.5, H * 0.5), r * 0.06, scurisci(verde, 0.1), 0.1);
            QJsonObject fl = fogliaDi(a);
            foglia(p, QPointF(W * 0.47, H * 0.85), r * 1.3, -60, fl);
            QJsonObject g = fi;
            // For a head-type inflorescence, an actinomorphic flower is drawn as "capolino". Other
            // flower types keep their own tipo.
            if (infi == u"capolino" && campo(fi, "tipo", "attinomorfo") == u"attinomorfo")
                g[QStringLiteral("tipo")] = QStringLiteral("capolino");
            fiore(p, QPointF(W * 0.5, H * 0.45), r, g, rng.tra(0, 40));
            fiore(p, QPointF(W * 0.18, H * 0.25), r * 0.45, g, rng.tra(0, 40));
        }
    } else if (vista == u"foglia" || vista == u"fronda" || vista == u"rametto" || vista == u"sori") {
        sfondoSfocato(p, dim, rng, vista == u"sori" ? QColor(0x6a, 0x5a, 0x3a) : QColor(0x6a, 0x8a, 0x5a));
        QJsonObject fl = fogliaDi(a);
        const double L = std::min(W, H) * 0.9;
        // Fronds use a short stalk (0.08) and a 35° tilt from the bottom-left third.
        if (vista == u"fronda" || vista == u"sori") {
            if (!fl.contains(QStringLiteral("forma")))
                fl[QStringLiteral("forma")] = QStringLiteral("fronda");
            fl[QStringLiteral("picciolo")] = 0.08;
            foglia(p, QPointF(W * 0.35, H * 0.98), L * 1.1, 35, fl);
            if (vista == u"sori") {
                p.setPen(Qt::NoPen);
                p.setBrush(colore(a.value(QStringLiteral("sori")), QColor(0x9a, 0x5a, 0x20)));
                // 160 sori follow the frond's own axis, from the same base point at 35° over
                // length L·1.1. Their scatter is 0.12L·(1-t), so it narrows toward the tip.
                for (int i = 0; i < 160; ++i) {
                    const double t = rng.tra(0.15, 0.9);
                    const QPointF asse(W * 0.35 + L * 1.1 * t * std::sin(35 * Pi / 180), H * 0.98 - L * 1.1 * t * std::cos(35 * Pi / 180));
                    p.drawEllipse(asse + QPointF(rng.tra(-0.12, 0.12) * L * (1 - t), rng.tra(-0.12, 0.12) * L * (1 - t)), L * 0.006, L * 0.006);
                }
            }
        } else if (vista == u"rametto") {
            // The twig runs diagonally from the bottom left to the top right, with 14 leaf pairs
            // angled at 55±60°, that is -5° and 115°, each ±10.
            const QPointF a0(W * 0.05, H * 0.8), a1(W * 0.95, H * 0.2);
            stelo(p, a0, a1, L * 0.012, colore(a.value(QStringLiteral("tronco")), QColor(0x7a, 0x60, 0x40)), 0.05);
            for (int i = 0; i < 14; ++i) {
                const QPointF q = a0 + (a1 - a0) * (0.05 + 0.9 * i / 14.0);
                for (int s2 : {-1, 1})
                    foglia(p, q, L * 0.28 * rng.tra(0.8, 1.1), 55 + s2 * 60 + rng.tra(-10, 10), fl);
            }
            if (haFrutto(a))
                frutto(p, QPointF(W * 0.6, H * 0.5), L * 0.12, fruttoDi(a), rng);
        } else {
            // The leaf view shows a large leaf at 20° and one 0.7 times as large at -35° behind
            // it.
            foglia(p, QPointF(W * 0.42, H * 0.95), L, 20, fl);
            foglia(p, QPointF(W * 0.3, H * 1.0), L * 0.7, -35, fl);
        }
    } else if (vista == u"frutto" || vista == u"cono" || vista == u"capsule") {
        sfondoSfocato(p, dim, rng, QColor(0x6a, 0x7a, 0x4a));
        const double r = std::min(W, H) * 0.3;
        QJsonObject fl = fogliaDi(a);
        // A leaf is drawn behind the fruit unless the leaf shape is a fern frond.
        if (campo(fl, "forma", "") != u"fronda")
            foglia(p, QPointF(W * 0.2, H * 0.95), r * 1.6, 50, fl);
        QJsonObject fr = fruttoDi(a);
        // With no fruit described, a "bacca" is drawn, so these views always show a fruit.
        if (fr.isEmpty())
            fr[QStringLiteral("tipo")] = QStringLiteral("bacca");
        frutto(p, QPointF(W * 0.52, H * 0.5), r, fr, rng);
    } else if (vista == u"corteccia") {
        const QColor legno = colore(a.value(QStringLiteral("tronco")), QColor(0x6a, 0x55, 0x42));
        p.fillRect(QRectF(0, 0, W, H), legno);
        // Bark is a solid fill crossed by 500 near-vertical strokes, each 40–180 px long and 2–7
        // px wide, randomly lightened or darkened.
        for (int i = 0; i < 500; ++i) {
            const double x = rng.tra(0, W), y = rng.tra(0, H);
            p.setPen(QPen(rng.reale() < 0.5 ? scurisci(legno, rng.tra(0.2, 0.5)) : schiarisci(legno, rng.tra(0.1, 0.3)), rng.tra(2, 7)));
            p.drawLine(QPointF(x, y), QPointF(x + rng.tra(-8, 8), y + rng.tra(40, 180)));
        }
    } else {
        // Any other view gets the landscape and the plant in the central 80% of the frame.
        sfondoPaesaggio(p, dim, campo(a, "ambiente", "prato"), rng);
        pianta(p, QRectF(W * 0.1, H * 0.1, W * 0.8, H * 0.82), a, rng);
    }
    // The painter is ended here, before the image is returned, so all drawing is finished when the
    // caller reads it.
    p.end();
    return img;
}

} // namespace Illustrazioni
