/*
 * Draws the labelled botanical diagrams used by the morphology pages and the glossary. Each
 * routine in the anonymous namespace draws one kind of diagram into a rectangle. It can record
 * named points in an optional Ancore map, which tells labels where the parts lie. schizzo picks
 * the routine from the description's "tipo" field and passes it the "variante" field. figura lays
 * out whole figures (grids, sequences, box trees, formula rows, two-panel splits and labelled
 * schemes) by calling schizzo for each drawing, then placing labels at the recorded points. The
 * Casuale generator is passed by reference down every call chain that needs random placement.
 */
#include "campi_json.h"
#include "immagini.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>

using namespace Disegno;

namespace Illustrazioni {

namespace {

using CampiJson::Pi;
using CampiJson::campo;
using CampiJson::numero;

// Palette shared by the routines below, so that the soil, the roots, the green parts and the wood
// match across figures.
const QColor Inchiostro(0x3a, 0x32, 0x28);
const QColor Verde(0x5f, 0x94, 0x45);
const QColor VerdeChiaro(0xa8, 0xcc, 0x80);
const QColor Terra(0x9a, 0x78, 0x50);
const QColor Radice(0xd8, 0xc4, 0x98);
const QColor Legno(0xb8, 0x8a, 0x58);

// Every outline uses round caps and joins, so short thick strokes such as node bars and hairs end
// in rounded tips; the width defaults to 1.6 and the colour to Inchiostro.
QPen penna(double w = 1.6, const QColor &c = Inchiostro)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Marks where a named part of the drawing lies, for the lessons to point at it.
void ancora(Ancore *a, const char *nome, QPointF q)
{
    // A null map means no labels are wanted, so every routine can pass its pointer on unchecked.
    // Writing by key overwrites: when a drawing records the same name twice, labels use the later
    // point.
    if (a)
        (*a)[QString::fromLatin1(nome)] = q;
}

// --- roots -----------------------------------------------------------------------------------

void radiceRamo(QPainter &p, QPointF o, double ang, double l, int liv, double w, Casuale &rng)
{
    // Angle 0 points straight down, because the sine drives x, the cosine drives y and screen y
    // grows downward; positive angles lean right. For o=(100,50), ang=0 and l=80, the tip is
    // (100,130).
    const QPointF e = o + QPointF(std::sin(ang) * l, std::cos(ang) * l);
    // The pen shrinks by 0.55 per level but never below 0.8 px, so the finest rootlets stay
    // visible.
    p.setPen(penna(std::max(0.8, w), scurisci(Radice, 0.35)));
    p.setBrush(Qt::NoBrush);
    QPainterPath path(o);
    // The control point is the midpoint pushed sideways by up to 15% of the length (one random
    // draw per segment), which gives each root a slight bend.
    path.quadTo((o + e) / 2 + QPointF(rng.tra(-l, l) * 0.15, 0), e);
    p.drawPath(path);
    // Level 0 draws only its own segment, and each higher level adds three children, so a call at
    // level 2 draws 1 + 3 + 9 = 13 segments.
    if (liv <= 0)
        return;
    const int n = 3;
    for (int i = 0; i < n; ++i) {
        // Children start at 30%, 50% and 70% along the parent (0.3 + 0.6·i/3). They alternate left
        // and right by about 0.9 rad with ±0.2 of jitter, and each is 45% as long as its parent.
        const double t = 0.3 + 0.6 * i / n;
        const QPointF q = o + (e - o) * t;
        radiceRamo(p, q, ang + (i % 2 ? 0.9 : -0.9) + rng.tra(-0.2, 0.2), l * 0.45, liv - 1, w * 0.55, rng);
    }
}

// Fills from height y down to the rectangle's bottom with a vertical gradient and draws the ground
// line at y; callers draw the underground parts afterwards so they lie on top of the fill.
void suolo(QPainter &p, const QRectF &r, double y)
{
    QLinearGradient g(0, y, 0, r.bottom());
    g.setColorAt(0, QColor(0xd8, 0xc8, 0xa8));
    g.setColorAt(1, QColor(0xc4, 0xac, 0x88));
    p.fillRect(QRectF(r.left(), y, r.width(), r.bottom() - y), g);
    p.setPen(penna(1.2, Terra));
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

// Draws the root type named by the variant under a soil line at 32% of the height, with a short
// leafy shoot above it for orientation. For a 300×200 rectangle the soil lies at y=64 and H=136,
// so a taproot reaches 0.85·136 ≈ 116 px below it. An unrecognised variant draws only the soil,
// the shoot and its leaves, which leaves just the "colletto" anchor.
void radice(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const double y0 = r.top() + r.height() * 0.32;
    suolo(p, r, y0);
    const QPointF c(r.center().x(), y0);
    const double H = r.bottom() - y0;
    // A short shoot above ground for orientation.
    stelo(p, c, c + QPointF(0, -r.height() * 0.25), 3, Verde);
    // One leaf description, reused by every variant that adds small leaves.
    QJsonObject f{{QStringLiteral("forma"), QStringLiteral("ellittica")}, {QStringLiteral("colore"), Verde.name()}};
    foglia(p, c + QPointF(0, -r.height() * 0.2), r.height() * 0.13, -50, f);
    foglia(p, c + QPointF(0, -r.height() * 0.2), r.height() * 0.13, 50, f);
    ancora(a, "colletto", c);
    // Draws a swollen taproot as one closed outline from the collar down to its tip at depth lung
    // and back up; forma widens the shoulders. The horizontal gradient is light in the middle,
    // which gives a rounded look. The root is carrot-coloured for napiforme and tuberosa and plain
    // root colour otherwise.
    auto fittone = [&](double larg, double lung, double forma) {
        QPainterPath path;
        path.moveTo(c + QPointF(-larg, 0));
        path.cubicTo(c + QPointF(-larg * (1 + forma), lung * 0.3), c + QPointF(-larg * 0.3, lung * 0.8), c + QPointF(0, lung));
        path.cubicTo(c + QPointF(larg * 0.3, lung * 0.8), c + QPointF(larg * (1 + forma), lung * 0.3), c + QPointF(larg, 0));
        path.closeSubpath();
        QLinearGradient g(c + QPointF(-larg, 0), c + QPointF(larg, 0));
        const QColor col = v == u"napiforme" || v == u"tuberosa" ? QColor(0xe8, 0x8a, 0x3a) : Radice;
        g.setColorAt(0, scurisci(col, 0.2));
        g.setColorAt(0.5, schiarisci(col, 0.2));
        g.setColorAt(1, scurisci(col, 0.25));
        p.setPen(penna(1.2, scurisci(col, 0.4)));
        p.setBrush(g);
        p.drawPath(path);
        ancora(a, "radice", c + QPointF(larg * 0.6, lung * 0.4));
    };
    // schema draws the same branching taproot as fittonante; the separate if further down then
    // adds hairs and the tip cap to it.
    if (v == u"fittonante" || v == u"schema") {
        // Level 2 with a starting width of 6 gives the 13-segment tree worked out at radiceRamo.
        radiceRamo(p, c, 0, H * 0.85, 2, 6, rng);
        ancora(a, "radice_principale", c + QPointF(0, H * 0.5));
        ancora(a, "radici_secondarie", c + QPointF(H * 0.18, H * 0.35));
        ancora(a, "radice", c + QPointF(0, H * 0.5));
    } else if (v == u"fascicolata") {
        // Fourteen roots of equal rank fan from −1 to +1 rad in steps of 2/13. Each has a random
        // length of 55–80% of H and one level of side roots.
        for (int i = 0; i < 14; ++i)
            radiceRamo(p, c, -1.0 + 2.0 * i / 13, H * rng.tra(0.55, 0.8), 1, 2.2, rng);
        ancora(a, "radice", c + QPointF(H * 0.2, H * 0.4));
    } else if (v == u"avventizia") {
        // A creeping stem that roots at its nodes.
        p.setPen(penna(4, Verde));
        p.drawLine(QPointF(r.left() + 10, y0 - 3), QPointF(r.right() - 10, y0 - 3));
        // Four nodes lie at 15%, 38%, 61% and 84% of the width. Each has four unbranched roots
        // spread from −0.6 to +0.6 rad, plus one leaf tilted 10 degrees further at each node.
        for (int i = 0; i < 4; ++i) {
            const QPointF n(r.left() + r.width() * (0.15 + 0.23 * i), y0);
            for (int k = 0; k < 4; ++k)
                radiceRamo(p, n, -0.6 + 0.4 * k, H * 0.35, 0, 1.8, rng);
            foglia(p, n + QPointF(0, -3), r.height() * 0.15, -20 + 10 * i, f);
        }
        ancora(a, "radice", QPointF(r.left() + r.width() * 0.38, y0 + H * 0.2));
        ancora(a, "fusto", QPointF(r.left() + r.width() * 0.5, y0 - 3));
    } else if (v == u"napiforme") {
        // The three swollen shapes differ only in proportions. napiforme is wide and short (0.22·H
        // by 0.5·H, shoulders widened by 60%), fusiforme is narrow and long, and conica has almost
        // straight sides.
        fittone(H * 0.22, H * 0.5, 0.6);
    } else if (v == u"fusiforme") {
        fittone(H * 0.08, H * 0.85, 0.5);
    } else if (v == u"conica" || v == u"tuberosa") {
        fittone(H * 0.12, H * 0.8, 0.05);
    } else if (v == u"tuberizzata") {
        // Five tubers fan from −0.8 to +0.8 rad. Each ellipse is drawn in a frame moved to the
        // midpoint of its ray and turned by minus its angle, so the long axis follows the ray.
        for (int i = 0; i < 5; ++i) {
            const double ang = -0.8 + 1.6 * i / 4;
            const QPointF e = c + QPointF(std::sin(ang) * H * 0.55, std::cos(ang) * H * 0.55);
            p.save();
            p.translate((c + e) / 2);
            p.rotate(-ang * 180 / Pi);
            p.setPen(penna(1.2, scurisci(Radice, 0.4)));
            p.setBrush(QColor(0xd8, 0xb0, 0x80));
            p.drawEllipse(QPointF(0, 0), H * 0.07, H * 0.26);
            p.restore();
        }
        ancora(a, "radice", c + QPointF(H * 0.15, H * 0.3));
    } else if (v == u"aerea" || v == u"trampolo") {
        // Roots from the stem above the soil.
        const QPointF alto = c + QPointF(0, -r.height() * 0.18);
        // Six arcs leave successive points down the stem, spread symmetrically: (i−2.5)·6% of the
        // width gives −15% to +15%. Each ends below the soil, 1.6 times farther out than its bend.
        for (int i = 0; i < 6; ++i) {
            const double x = (i - 2.5) * r.width() * 0.06;
            QPainterPath path(alto + QPointF(0, i * 4));
            path.quadTo(alto + QPointF(x, r.height() * 0.1), c + QPointF(x * 1.6, H * 0.15));
            p.setPen(penna(3, scurisci(Radice, 0.25)));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
        // The stem is drawn after the roots so it covers their starting ends.
        stelo(p, c + QPointF(0, H * 0.2), c + QPointF(0, -r.height() * 0.3), 8, Verde);
        ancora(a, "radice", c + QPointF(r.width() * 0.1, -r.height() * 0.05));
    } else if (v == u"aggrappante") {
        // The grey band on the right is the wall the plant climbs.
        p.fillRect(QRectF(r.left() + r.width() * 0.55, r.top(), r.width() * 0.4, r.height()), QColor(0xb0, 0xa8, 0x9a));
        const double x = r.left() + r.width() * 0.52;
        stelo(p, QPointF(x, r.bottom()), QPointF(x, r.top() + 10), 5, Legno);
        // Nine levels of short clinging roots, three strokes each, spaced evenly between 20 px
        // below the top and 10 px above the bottom.
        for (int i = 0; i < 9; ++i) {
            const double y = r.top() + 20 + i * (r.height() - 30) / 9;
            for (int k = 0; k < 3; ++k) {
                p.setPen(penna(1, scurisci(Radice, 0.3)));
                p.drawLine(QPointF(x, y + k * 3), QPointF(x + r.width() * 0.05, y + k * 3 + 4));
            }
        }
        ancora(a, "radice", QPointF(x + r.width() * 0.04, r.top() + r.height() * 0.4));
        ancora(a, "fusto", QPointF(x, r.top() + r.height() * 0.7));
    } else if (v == u"pneumatofori") {
        // A band of water just above the soil line, which the breathing roots rise through.
        p.fillRect(QRectF(r.left(), y0 - 12, r.width(), 12), QColor(0x9a, 0xb8, 0xc8));
        radiceRamo(p, c, 0, H * 0.5, 1, 5, rng);
        for (int i = 0; i < 5; ++i) {
            const QPointF q(r.left() + r.width() * (0.15 + 0.17 * i), y0 + H * 0.35);
            p.setPen(penna(1, scurisci(Radice, 0.3)));
            p.drawLine(q, c + QPointF(0, H * 0.3));
            p.setBrush(Radice);
            // Each upright root is a rounded bar running from above the water down to the point
            // where its feeder line starts.
            p.drawRoundedRect(QRectF(q.x() - 4, y0 - r.height() * 0.12, 8, r.height() * 0.12 + H * 0.35), 4, 4);
        }
        ancora(a, "radice", QPointF(r.left() + r.width() * 0.32, y0 - r.height() * 0.08));
    } else if (v == u"austori") {
        // A parasite's threads entering the host's stem.
        const double y = r.center().y();
        // The host stem is a filled bar at the centre. The parasite is a curve across it, and
        // three threads run from 40%, 50% and 60% along that curve to the host's centre line.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7a, 0xa0, 0x50));
        p.drawRect(QRectF(r.left() + r.width() * 0.42, r.top(), r.width() * 0.16, r.height()));
        p.setPen(penna(3, QColor(0xe0, 0x9a, 0x60)));
        QPainterPath cusc;
        cusc.moveTo(r.left() + 10, y - 40);
        cusc.cubicTo(r.left() + r.width() * 0.4, y - 60, r.left() + r.width() * 0.6, y + 60, r.right() - 10, y + 30);
        p.setBrush(Qt::NoBrush);
        p.drawPath(cusc);
        for (int i = 0; i < 3; ++i) {
            const QPointF q = cusc.pointAtPercent(0.4 + 0.1 * i);
            p.setPen(penna(2, QColor(0xc0, 0x70, 0x40)));
            p.drawLine(q, QPointF(r.center().x(), q.y() + 3));
        }
        ancora(a, "radice", cusc.pointAtPercent(0.5));
        ancora(a, "ospite", QPointF(r.left() + r.width() * 0.5, r.top() + 20));
    }
    // This if is not chained to the else-ifs above, so for schema it adds to the taproot already
    // drawn. It draws forty hair strokes, twenty on each side, over the stretch of root just above
    // its tip at 0.85·H, then the cap.
    if (v == u"schema") {
        // Root hairs and the cap near the tip.
        const QPointF punta = c + QPointF(0, H * 0.85);
        p.setPen(penna(0.8, scurisci(Radice, 0.2)));
        for (int i = 0; i < 20; ++i) {
            const double y = punta.y() - H * 0.35 + i * H * 0.01;
            p.drawLine(QPointF(punta.x() - 3, y), QPointF(punta.x() - 14, y - 4));
            p.drawLine(QPointF(punta.x() + 3, y), QPointF(punta.x() + 14, y - 4));
        }
        p.setBrush(QColor(0xc8, 0x8a, 0x50));
        p.drawEllipse(punta + QPointF(0, -3), 4, 6);
        ancora(a, "peli_radicali", punta + QPointF(10, -H * 0.28));
        ancora(a, "cuffia", punta);
        ancora(a, "zona_distensione", punta + QPointF(0, -H * 0.08));
        ancora(a, "zona_suberosa", c + QPointF(0, H * 0.2));
    }
}

// --- stems ------------------------------------------------------------------------------------

void fustoSchema(QPainter &p, const QRectF &r, Ancore *a)
{
    // Draws a generic shoot: an upright stem with four nodes, each with a node bar, an alternating
    // leaf and an axillary bud, and a terminal bud on top.
    const QPointF base(r.center().x(), r.bottom() - 8);
    const QPointF cima(r.center().x(), r.top() + 25);
    stelo(p, base, cima, 6, Verde);
    QJsonObject f{{QStringLiteral("forma"), QStringLiteral("ovata")}, {QStringLiteral("colore"), Verde.name()}};
    const int nodi = 4;
    for (int i = 0; i < nodi; ++i) {
        // Nodes sit at (i+0.6)/4.3 of the stem (about 14%, 37%, 60% and 84%), so none lands on the
        // base or on the top, where the terminal bud goes.
        const QPointF n = base + (cima - base) * ((i + 0.6) / (nodi + 0.3));
        p.setPen(penna(2.5, scurisci(Verde, 0.4)));
        p.drawLine(n + QPointF(-7, 0), n + QPointF(7, 0));
        // s alternates −1, +1, −1, +1; both the leaf angle and the bud's side use it, so each bud
        // lies on the same side as its leaf.
        const int s = i % 2 ? 1 : -1;
        foglia(p, n, r.height() * 0.26, s * 55, f);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8a, 0xa0, 0x40));
        p.drawEllipse(n + QPointF(s * 9, -8), 4, 6);
        // Only node 1 is labelled, so the node, bud and axil anchors all refer to the same node.
        if (i == 1) {
            ancora(a, "nodo", n + QPointF(-s * 6, 0));
            ancora(a, "gemma_ascellare", n + QPointF(s * 9, -8));
            ancora(a, "ascella", n + QPointF(s * 5, -3));
        }
        // This point is half a node spacing below node 2, midway between nodes 1 and 2. The stem's
        // y span is negative because y grows downward, so the negated term moves the point down.
        if (i == 2)
            ancora(a, "internodo", n + QPointF(0, -(cima - base).y() / (nodi + 0.3) * 0.5));
    }
    p.setBrush(QColor(0x8a, 0xb0, 0x40));
    p.setPen(penna(1, scurisci(Verde, 0.3)));
    // The terminal bud is drawn last so it sits over the top end of the stem.
    QPainterPath gemma;
    gemma.moveTo(cima + QPointF(-6, 4));
    gemma.quadTo(cima + QPointF(-5, -12), cima + QPointF(0, -16));
    gemma.quadTo(cima + QPointF(5, -12), cima + QPointF(6, 4));
    gemma.closeSubpath();
    p.drawPath(gemma);
    ancora(a, "gemma_apicale", cima + QPointF(0, -8));
    ancora(a, "fusto", base + (cima - base) * 0.08);
}

// Draws a stem cross-section inside a circle whose radius is 42% of the shorter side. tronco gives
// a woody trunk with rings and rays. Any other variant gives a herbaceous section, with scattered
// bundles for monocotiledone and a ring of bundles otherwise.
void sezioneFusto(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const QPointF c = r.center();
    const double R = std::min(r.width(), r.height()) * 0.42;
    if (v == u"tronco") {
        const QColor cort(0x6a, 0x50, 0x3a);
        p.setPen(penna(1, scurisci(cort, 0.3)));
        p.setBrush(cort);
        p.drawEllipse(c, R, R);
        p.setBrush(QColor(0xe8, 0xcc, 0x98));
        p.drawEllipse(c, R * 0.9, R * 0.9);
        // Rings are drawn from the largest (k=9, radius 0.88·R) to the smallest, so each smaller
        // disc covers the middle of the larger one. Rings with k≤5 use the darker colour, so the
        // inner five read as one core. Each ring's centre is jittered by up to 1 px, using two
        // random draws.
        for (int k = 9; k >= 1; --k) {
            const double rr = R * 0.88 * k / 9;
            p.setBrush(k <= 5 ? QColor(0xb8, 0x84, 0x50) : QColor(0xe8, 0xcc, 0x98));
            p.setPen(penna(1.2, QColor(0x8a, 0x60, 0x38)));
            p.drawEllipse(c + QPointF(rng.tra(-1, 1), rng.tra(-1, 1)), rr, rr * 0.97);
        }
        p.setBrush(QColor(0x6a, 0x4a, 0x2a));
        p.drawEllipse(c, R * 0.04, R * 0.04);
        // Twenty-four rays at alpha 120 are laid over the rings, so the rings stay visible beneath
        // them.
        p.setPen(penna(0.8, QColor(0x8a, 0x60, 0x38, 120)));
        for (int i = 0; i < 24; ++i) {
            const double ang = 2 * Pi * i / 24;
            p.drawLine(c, c + QPointF(std::cos(ang), std::sin(ang)) * R * 0.88);
        }
        ancora(a, "corteccia", c + QPointF(R * 0.95, -R * 0.1));
        ancora(a, "cambio", c + QPointF(-R * 0.89, R * 0.1));
        ancora(a, "alburno", c + QPointF(R * 0.72, R * 0.35));
        ancora(a, "durame", c + QPointF(-R * 0.3, -R * 0.2));
        ancora(a, "anelli", c + QPointF(R * 0.2, -R * 0.69));
        ancora(a, "midollo", c);
        ancora(a, "raggi", c + QPointF(R * 0.5, -R * 0.0));
        // The trunk skips the herbaceous layers drawn below.
        return;
    }
    p.setPen(penna(1.5, scurisci(Verde, 0.3)));
    p.setBrush(QColor(0xe8, 0xf0, 0xd0));
    p.drawEllipse(c, R, R);
    p.setPen(penna(2.5, Verde));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, R - 2, R - 2);
    auto fascio = [&](QPointF q, double s) {
        p.setPen(penna(0.8, scurisci(Verde, 0.4)));
        p.setBrush(QColor(0x8a, 0xb0, 0x60));
        p.drawEllipse(q, s, s * 1.2);
        p.setBrush(QColor(0xc0, 0x70, 0x60));
        p.drawEllipse(q + QPointF(0, s * 0.35), s * 0.6, s * 0.5);
    };
    if (v == u"monocotiledone") {
        for (int i = 0; i < 40; ++i) {
            // Taking the square root of a uniform value spreads the bundles evenly over the disc's
            // area instead of crowding them at the centre. A radius of half the limit or less then
            // comes up with probability 1/4, matching the quarter of the area it encloses.
            const double rr = R * 0.85 * std::sqrt(rng.reale());
            const double ang = rng.tra(0, 2 * Pi);
            fascio(c + QPointF(std::cos(ang) * rr, std::sin(ang) * rr), R * 0.055);
        }
        ancora(a, "fasci", c + QPointF(R * 0.3, R * 0.2));
    } else {
        // Twelve bundles sit on a ring at 0.62·R, each rotated by its angle minus 90° so that its
        // axis lies along the radius.
        for (int i = 0; i < 12; ++i) {
            const double ang = 2 * Pi * i / 12;
            p.save();
            p.translate(c + QPointF(std::cos(ang), std::sin(ang)) * R * 0.62);
            p.rotate(ang * 180 / Pi - 90);
            fascio(QPointF(0, 0), R * 0.09);
            p.restore();
        }
        ancora(a, "fasci", c + QPointF(R * 0.62, 0));
        ancora(a, "midollo", c);
    }
    ancora(a, "epidermide", c + QPointF(-R * 0.7, -R * 0.7));
    ancora(a, "corteccia", c + QPointF(R * 0.3, -R * 0.82));
}

void fustoAspetto(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const double y0 = r.bottom() - 12;
    suolo(p, r, y0);
    QJsonObject f{{QStringLiteral("forma"), QStringLiteral("ellittica")}, {QStringLiteral("colore"), Verde.name()}};
    const double lf = r.height() * 0.14;
    // Places n leaves at fractions 1/(n+1) to n/(n+1) of the path. angleAtPercent gives the path's
    // direction in degrees counter-clockwise from the x axis, so 90 − angle is 0 on a stretch
    // heading straight up, and the leaves there alternate at +50 and −50.
    auto fogliePath = [&](const QPainterPath &path, int n) {
        for (int i = 1; i <= n; ++i) {
            const double t = i / double(n + 1);
            const QPointF q = path.pointAtPercent(t);
            const double ang = path.angleAtPercent(t);
            foglia(p, q, lf, 90 - ang + (i % 2 ? 50 : -50), f);
        }
    };
    QPainterPath path;
    const QPointF o(r.center().x(), y0);
    if (v == u"eretto") {
        path.moveTo(o);
        path.lineTo(o + QPointF(0, -r.height() * 0.8));
    } else if (v == u"ascendente") {
        path.moveTo(o + QPointF(-r.width() * 0.35, 0));
        path.cubicTo(o + QPointF(0, 0), o + QPointF(r.width() * 0.1, -r.height() * 0.1), o + QPointF(r.width() * 0.15, -r.height() * 0.75));
    } else if (v == u"prostrato" || v == u"strisciante" || v == u"stolonifero") {
        path.moveTo(o + QPointF(-r.width() * 0.42, -2));
        path.cubicTo(o + QPointF(-r.width() * 0.1, -10), o + QPointF(r.width() * 0.1, 4), o + QPointF(r.width() * 0.42, -3));
        // Creeping and stoloniferous stems root at 30%, 60% and 90% along the path, with three
        // short rootlets each; prostrato lies on the ground without them.
        if (v != u"prostrato")
            for (int i = 0; i < 3; ++i) {
                const QPointF q = path.pointAtPercent(0.3 + 0.3 * i);
                for (int k = 0; k < 3; ++k) {
                    p.setPen(penna(1, scurisci(Radice, 0.3)));
                    p.drawLine(q, q + QPointF(-6 + 6 * k, 12));
                }
            }
    } else if (v == u"rampicante" || v == u"volubile") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9a, 0x80, 0x60));
        // The support post is filled first so the twining stem is stroked over it.
        p.drawRect(QRectF(o.x() - 4, r.top() + 5, 8, y0 - r.top() - 5));
        path.moveTo(o);
        // Sixty-one points climb 85% of the height while swinging ±11 px through five full turns
        // of the sine, which winds the stem round the post.
        for (int i = 0; i <= 60; ++i) {
            const double t = i / 60.0;
            path.lineTo(o + QPointF(std::sin(t * 5 * 2 * Pi) * 11, -t * r.height() * 0.85));
        }
    } else if (v == u"pendulo" || v == u"ricadente") {
        // A wall band fills the left 30%, and the stem hangs from its edge.
        p.fillRect(QRectF(r.left(), r.top(), r.width() * 0.3, r.height()), QColor(0xb0, 0xa8, 0x9a));
        path.moveTo(QPointF(r.left() + r.width() * 0.3, r.top() + 15));
        path.cubicTo(QPointF(r.left() + r.width() * 0.6, r.top() + 10), QPointF(r.left() + r.width() * 0.6, r.center().y()),
                     QPointF(r.left() + r.width() * 0.55, r.bottom() - 25));
    }
    p.setPen(penna(4, scurisci(Verde, 0.15)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // Climbing stems get six leaves, all others five.
    fogliePath(path, v == u"rampicante" || v == u"volubile" ? 6 : 5);
    ancora(a, "fusto", path.pointAtPercent(0.5));
    (void)rng;
}

void fustoTipo(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const double y0 = r.bottom() - 10;
    suolo(p, r, y0);
    const QPointF o(r.center().x(), y0);
    const double H = r.height() * 0.85;
    if (v == u"tronco") {
        // A whole tree from pianta; its label points at 20% of H above the soil, on the trunk.
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("albero")}, {QStringLiteral("altezza"), 1.0}};
        pianta(p, QRectF(r.left(), r.top() + 4, r.width(), y0 - r.top() - 4), asp, rng);
        ancora(a, "fusto", o + QPointF(0, -H * 0.2));
    } else if (v == u"stipite") {
        // A palm: a column without branches, crowned by leaves.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9a, 0x84, 0x60));
        p.drawRect(QRectF(o.x() - 6, o.y() - H * 0.8, 12, H * 0.8));
        p.setPen(penna(1, QColor(0x6a, 0x58, 0x40)));
        for (int i = 0; i < 14; ++i)
            p.drawLine(QPointF(o.x() - 6, o.y() - i * H * 0.057), QPointF(o.x() + 6, o.y() - i * H * 0.057 - 3));
        // Seven fronds fan from −110 to +110 degrees in steps of about 36.7. The first three curve
        // one way and the other four the opposite way, so the crown bends out on both sides.
        QJsonObject f{{QStringLiteral("forma"), QStringLiteral("fronda")}, {QStringLiteral("pinna"), QStringLiteral("lineare")},
                      {QStringLiteral("margine"), QStringLiteral("intero")}, {QStringLiteral("colore"), Verde.name()},
                      {QStringLiteral("pinne"), 10}, {QStringLiteral("picciolo"), 0.1}};
        for (int i = 0; i < 7; ++i) {
            QJsonObject ff = f;
            ff[QStringLiteral("curva")] = i < 3 ? -0.25 : 0.25;
            foglia(p, o + QPointF(0, -H * 0.8), H * 0.35, -110 + 220 * i / 6.0, ff);
        }
        ancora(a, "fusto", o + QPointF(0, -H * 0.4));
    } else if (v == u"culmo") {
        p.setPen(penna(5, QColor(0x9a, 0xb0, 0x60)));
        p.drawLine(o, o + QPointF(0, -H));
        // Five nodes at sixths of H, never at the base or the top, with leaves alternating at ±40
        // degrees. A spike sits 10 px above the culm's end.
        for (int i = 1; i < 6; ++i) {
            const QPointF n = o + QPointF(0, -H * i / 6.0);
            p.setPen(penna(3, QColor(0x6a, 0x80, 0x40)));
            p.drawLine(n + QPointF(-6, 0), n + QPointF(6, 0));
            QJsonObject f{{QStringLiteral("forma"), QStringLiteral("lineare")}, {QStringLiteral("colore"), QStringLiteral("#8aa860")},
                          {QStringLiteral("picciolo"), 0.0}};
            foglia(p, n, H * 0.35, i % 2 ? 40 : -40, f);
        }
        frutto(p, o + QPointF(0, -H - 10), H * 0.12, QJsonObject{{QStringLiteral("tipo"), QStringLiteral("spiga")}, {QStringLiteral("colore"), QStringLiteral("#d0b870")}}, rng);
        ancora(a, "fusto", o + QPointF(0, -H * 0.5));
        // H/3 equals 2/6 of H, so the node label lands exactly on the second node.
        ancora(a, "nodo", o + QPointF(0, -H / 3.0));
    } else if (v == u"scapo") {
        // A rosette with a single leafless flower stalk ending in a head.
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("rosetta")},
                        {QStringLiteral("foglia"), QJsonObject{{QStringLiteral("forma"), QStringLiteral("oblanceolata")}, {QStringLiteral("margine"), QStringLiteral("runcinato")}}},
                        {QStringLiteral("fiore"), QJsonObject{{QStringLiteral("tipo"), QStringLiteral("ligulato")}, {QStringLiteral("colore"), QStringLiteral("#f4c020")}}},
                        {QStringLiteral("infiorescenza"), QStringLiteral("capolino")}, {QStringLiteral("fusti"), 1}};
        pianta(p, QRectF(r.left(), r.top(), r.width(), y0 - r.top()), asp, rng);
        ancora(a, "fusto", o + QPointF(0, -H * 0.4));
    } else {
        // Any other variant falls back to a herb with a single stem.
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("erba")}, {QStringLiteral("fusti"), 1},
                        {QStringLiteral("foglia"), QStringLiteral("lanceolata")},
                        {QStringLiteral("fiore"), QJsonObject{{QStringLiteral("colore"), QStringLiteral("#e05050")}}}};
        pianta(p, QRectF(r.left(), r.top(), r.width(), y0 - r.top()), asp, rng);
        ancora(a, "fusto", o + QPointF(0, -H * 0.3));
    }
}

// Draws underground organs. The soil line is at 35% of the height, the centre c is 40% of the way
// down into the soil, and the size s is 40% of the smaller of the width and the soil depth. For a
// 200×200 rectangle, y0=70, c.y=122 and s=52.
void ipogeo(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const double y0 = r.top() + r.height() * 0.35;
    suolo(p, r, y0);
    const QPointF c(r.center().x(), y0 + (r.bottom() - y0) * 0.4);
    const double s = std::min(r.width(), r.bottom() - y0) * 0.4;
    if (v == u"rizoma") {
        QPainterPath rz;
        rz.moveTo(r.left() + 10, c.y());
        // The rhizome is one thick curve, with a pen a quarter of s wide, running almost the full
        // width just under c.
        rz.cubicTo(r.left() + r.width() * 0.3, c.y() - 10, r.left() + r.width() * 0.6, c.y() + 10, r.right() - 10, c.y() - 5);
        p.setPen(QPen(QColor(0xb0, 0x90, 0x60), s * 0.25, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rz);
        // Four nodes at fifths of the curve, each with a short cross-bar and three roots below it.
        for (int i = 1; i <= 4; ++i) {
            const QPointF q = rz.pointAtPercent(i / 5.0);
            p.setPen(penna(1.2, QColor(0x7a, 0x60, 0x40)));
            p.drawLine(q + QPointF(0, -s * 0.12), q + QPointF(0, s * 0.12));
            for (int k = 0; k < 3; ++k)
                p.drawLine(q + QPointF(0, s * 0.1), q + QPointF(-8 + 8 * k, s * 0.5));
        }
        // The shoot rises from 95% along the rhizome to 10 px below the top, crossing the soil
        // line.
        const QPointF gem = rz.pointAtPercent(0.95);
        stelo(p, gem, QPointF(gem.x(), r.top() + 10), 4, Verde);
        ancora(a, "rizoma", rz.pointAtPercent(0.4));
        ancora(a, "gemma", gem);
        ancora(a, "radici", rz.pointAtPercent(0.6) + QPointF(0, s * 0.4));
    } else if (v == u"tubero") {
        // The shoot comes down to just under the soil. A thin stolon curves from its foot to the
        // tuber at the lower left, whose eyes are five dots staggered in two rows.
        stelo(p, QPointF(c.x(), y0 - r.height() * 0.2), QPointF(c.x(), y0 + 8), 4, Verde);
        QPainterPath st(QPointF(c.x(), y0 + 8));
        st.quadTo(QPointF(c.x() - s, y0 + 10), c + QPointF(-s * 0.7, s * 0.3));
        p.setPen(penna(2, QColor(0xc8, 0xb8, 0x90)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(st);
        QRadialGradient g(c + QPointF(-s * 0.2, -s * 0.1), s);
        g.setColorAt(0, QColor(0xe8, 0xd0, 0x98));
        g.setColorAt(1, QColor(0xb0, 0x8c, 0x58));
        p.setPen(penna(1.2, QColor(0x8a, 0x6a, 0x40)));
        p.setBrush(g);
        p.drawEllipse(c + QPointF(-s * 0.1, s * 0.35), s * 0.55, s * 0.38);
        p.setBrush(QColor(0x7a, 0x5a, 0x30));
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(c + QPointF(-s * 0.4 + s * 0.15 * i, s * 0.25 + (i % 2) * s * 0.15), 2.5, 2);
        ancora(a, "tubero", c + QPointF(s * 0.3, s * 0.35));
        ancora(a, "gemme", c + QPointF(-s * 0.25, s * 0.4));
        ancora(a, "stolone", st.pointAtPercent(0.5));
    } else if (v == u"bulbo" || v == u"bulbotubero") {
        // The corm is one solid ellipse with vertical stripes; the true bulb is four nested scale
        // outlines.
        const bool cormo = v == u"bulbotubero";
        const QPointF b = c + QPointF(0, s * 0.2);
        if (cormo) {
            QRadialGradient g(b, s * 0.6);
            g.setColorAt(0, QColor(0xf0, 0xe0, 0xc0));
            g.setColorAt(1, QColor(0xc8, 0xa8, 0x78));
            p.setPen(penna(1.2, QColor(0x8a, 0x6a, 0x40)));
            p.setBrush(g);
            p.drawEllipse(b, s * 0.5, s * 0.35);
            p.setPen(penna(1, QColor(0x9a, 0x7a, 0x50)));
            for (int i = -2; i <= 2; ++i)
                p.drawLine(b + QPointF(i * s * 0.15, -s * 0.3), b + QPointF(i * s * 0.2, s * 0.3));
            ancora(a, "bulbotubero", b + QPointF(s * 0.3, 0));
            ancora(a, "tuniche", b + QPointF(-s * 0.4, -s * 0.1));
        } else {
            // Scales go from the largest (k=4) to the smallest, so each inner one is painted over
            // the outer one; only the outermost takes the darker colour.
            for (int k = 4; k >= 1; --k) {
                const double rr = s * 0.55 * k / 4;
                QPainterPath sq;
                sq.moveTo(b + QPointF(0, -rr * 1.6));
                sq.cubicTo(b + QPointF(rr * 1.2, -rr * 0.8), b + QPointF(rr * 1.1, rr * 0.8), b + QPointF(0, rr * 0.85));
                sq.cubicTo(b + QPointF(-rr * 1.1, rr * 0.8), b + QPointF(-rr * 1.2, -rr * 0.8), b + QPointF(0, -rr * 1.6));
                p.setPen(penna(1.2, QColor(0xa0, 0x80, 0x50)));
                p.setBrush(k == 4 ? QColor(0xd8, 0xb0, 0x80) : QColor(0xf4, 0xec, 0xd8));
                p.drawPath(sq);
            }
            ancora(a, "tuniche", b + QPointF(s * 0.55, 0));
            ancora(a, "squame", b + QPointF(s * 0.2, -s * 0.1));
        }
        // Common to both: a basal plate just below, nine roots fanning from it, and a shoot from
        // the top of the bulb to 8 px below the top edge.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xa0, 0x80, 0x50));
        p.drawRect(QRectF(b.x() - s * 0.3, b.y() + s * 0.3, s * 0.6, s * 0.08));
        for (int i = 0; i < 9; ++i) {
            p.setPen(penna(1, QColor(0xc8, 0xb0, 0x88)));
            p.drawLine(b + QPointF(-s * 0.25 + i * s * 0.06, s * 0.38), b + QPointF(-s * 0.4 + i * s * 0.1, s * 0.8));
        }
        stelo(p, b + QPointF(0, -s * 0.9), QPointF(b.x(), r.top() + 8), 4, Verde);
        ancora(a, "disco", b + QPointF(s * 0.3, s * 0.34));
        ancora(a, "radici", b + QPointF(-s * 0.3, s * 0.65));
    }
    (void)rng;
}

// Draws modified shoots: tendril, thorn, cladode and stolon. Any other variant draws nothing, and
// particolare hands the same four names to this routine.
void modificazione(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const QPointF c = r.center();
    const double H = r.height() * 0.85;
    QJsonObject f{{QStringLiteral("forma"), QStringLiteral("ovata")}, {QStringLiteral("colore"), Verde.name()}};
    if (v == u"viticcio") {
        const QPointF o(c.x() - r.width() * 0.1, r.bottom() - 5);
        const QPointF e = o + QPointF(r.width() * 0.05, -H * 0.55);
        stelo(p, o, e, 3, Verde);
        QPainterPath spira(e);
        for (int i = 0; i <= 80; ++i) {
            const double t = i / 80.0;
            // The spiral runs 80 steps through four turns while drifting right by 15% of the width
            // and up by 20% of H. Its radius shrinks from 22 px to 6.6 px (22·(1−0.7)) and is
            // halved for the drawn amplitude, so the coil tightens toward its tip.
            const double rr = 22 * (1 - t * 0.7);
            spira.lineTo(e + QPointF(t * r.width() * 0.15 + std::cos(t * 4 * 2 * Pi) * rr * 0.5, -t * H * 0.2 - std::sin(t * 4 * 2 * Pi) * rr * 0.5));
        }
        p.setPen(penna(1.6, Verde));
        p.setBrush(Qt::NoBrush);
        p.drawPath(spira);
        foglia(p, e + QPointF(0, H * 0.2), H * 0.3, -60, f);
        ancora(a, "viticcio", spira.pointAtPercent(0.5));
    } else if (v == u"spina") {
        stelo(p, QPointF(c.x(), r.bottom()), QPointF(c.x(), r.top()), 5, QColor(0x8a, 0x6a, 0x4a));
        // Three nodes sit at 25%, 55% and 85% of H above the bottom, alternating sides. Each thorn
        // is a triangle pointing outward and up, with a leaf on the opposite side (angle −s·50).
        // Only the middle node is labelled.
        for (int i = 0; i < 3; ++i) {
            const QPointF n(c.x(), r.bottom() - H * (0.25 + 0.3 * i));
            const int s = i % 2 ? 1 : -1;
            QPainterPath sp;
            sp.moveTo(n + QPointF(0, -5));
            sp.lineTo(n + QPointF(s * H * 0.2, -H * 0.12));
            sp.lineTo(n + QPointF(0, 4));
            p.setPen(penna(1, QColor(0x6a, 0x4a, 0x2a)));
            p.setBrush(QColor(0x9a, 0x7a, 0x50));
            p.drawPath(sp);
            foglia(p, n, H * 0.2, -s * 50, f);
            if (i == 1)
                ancora(a, "spina", n + QPointF(s * H * 0.12, -H * 0.08));
        }
    } else if (v == u"cladodio") {
        // Flattened leaf-like shoots bearing a flower in their middle, as in butcher's broom.
        stelo(p, QPointF(c.x(), r.bottom()), QPointF(c.x(), r.top() + 10), 3, Verde);
        QJsonObject cl{{QStringLiteral("forma"), QStringLiteral("ovata")}, {QStringLiteral("apice"), QStringLiteral("cuspidato")},
                       {QStringLiteral("colore"), QStringLiteral("#3f7a35")}, {QStringLiteral("picciolo"), 0.0}};
        for (int i = 0; i < 4; ++i) {
            const QPointF n(c.x(), r.bottom() - H * (0.2 + 0.2 * i));
            foglia(p, n, H * 0.3, i % 2 ? 55 : -55, cl);
        }
        // One berry sits right of the stem, 0.37·H above the bottom, among the cladodes.
        const QPointF fr(c.x() + H * 0.13, r.bottom() - H * 0.32 - H * 0.05);
        frutto(p, fr, H * 0.1, QJsonObject{{QStringLiteral("tipo"), QStringLiteral("bacca")}, {QStringLiteral("numero"), 1}, {QStringLiteral("colore"), QStringLiteral("#c02020")}}, rng);
        ancora(a, "cladodio", QPointF(c.x() - H * 0.15, r.bottom() - H * 0.45));
    } else if (v == u"stolone") {
        const double y0 = r.bottom() - 20;
        suolo(p, r, y0);
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("rosetta")},
                        {QStringLiteral("foglia"), QJsonObject{{QStringLiteral("composta"), QStringLiteral("trifogliata")}, {QStringLiteral("forma"), QStringLiteral("ovata")}, {QStringLiteral("margine"), QStringLiteral("seghettato")}}},
                        {QStringLiteral("fiore"), QJsonObject{{QStringLiteral("colore"), QStringLiteral("#ffffff")}}},
                        {QStringLiteral("foglie"), 4}, {QStringLiteral("fusti"), 1}, {QStringLiteral("altezza"), 0.9}};
        // The mother plant fills the left 45% and has one flower stalk. The same options then
        // switch to no stalk and half height for the daughter plant, drawn in a shorter area on
        // the right. The runner arcs 25 px above the soil between the two.
        pianta(p, QRectF(r.left(), r.top(), r.width() * 0.45, y0 - r.top()), asp, rng);
        asp[QStringLiteral("fusti")] = 0;
        asp[QStringLiteral("altezza")] = 0.5;
        pianta(p, QRectF(r.left() + r.width() * 0.6, r.top() + r.height() * 0.3, r.width() * 0.35, y0 - r.top() - r.height() * 0.3), asp, rng);
        QPainterPath st(QPointF(r.left() + r.width() * 0.23, y0));
        st.quadTo(QPointF(r.center().x(), y0 - 25), QPointF(r.left() + r.width() * 0.78, y0));
        p.setPen(penna(2.5, QColor(0xa0, 0x50, 0x40)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(st);
        ancora(a, "stolone", st.pointAtPercent(0.5));
    }
}

// --- leaves ----------------------------------------------------------------------------------

void disposizione(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    // Draws leaf arrangement on an upright stem. rosetta returns early with twelve leaves round
    // the centre. The other variants place five nodes, three for verticillate, at (i+0.5)/n of the
    // stem.
    const QPointF base(r.center().x(), r.bottom() - 4);
    const QPointF cima(r.center().x(), r.top() + 6);
    QJsonObject f{{QStringLiteral("forma"), QStringLiteral("ellittica")}, {QStringLiteral("colore"), Verde.name()}};
    const double lf = r.height() * 0.24;
    if (v == u"rosetta") {
        for (int i = 0; i < 12; ++i) {
            const double ang = 2 * Pi * i / 12;
            p.save();
            p.translate(r.center());
            // Squashing the vertical axis to 60% before drawing makes the ring of leaves look seen
            // at an angle; each leaf is rotated 30° from the last.
            p.scale(1, 0.6);
            foglia(p, QPointF(0, 0), std::min(r.width(), r.height()) * 0.48, ang * 180 / Pi, f);
            p.restore();
        }
        ancora(a, "foglia", r.center() + QPointF(r.width() * 0.3, 0));
        return;
    }
    stelo(p, base, cima, 3, scurisci(Verde, 0.1));
    const int n = v == u"verticillate" ? 3 : 5;
    for (int i = 0; i < n; ++i) {
        const QPointF q = base + (cima - base) * ((i + 0.5) / n);
        // Leaves shrink toward the top: for n=5 the factor runs 1, 0.93, 0.86, 0.79, 0.72.
        const double k = 1 - 0.35 * i / n;
        if (v == u"alterne" || v == u"distiche") {
            foglia(p, q, lf * k, i % 2 ? 60 : -60, f);
        } else if (v == u"spiralate") {
            // Each leaf advances 137.5 degrees round the stem. The sine of that phase sets the
            // side (right when non-negative) and the drawn length, 0.55 + 0.45·|sin|. Node 1: sin
            // 137.5° ≈ 0.68 gives 85% length on the right. Node 2: sin 275° ≈ −1.0 gives full
            // length on the left.
            const double fase = i * 137.5 * Pi / 180;
            const double s = std::sin(fase);
            foglia(p, q, lf * k * (0.55 + 0.45 * std::abs(s)), s >= 0 ? 60 : -60, f);
        } else if (v == u"opposte") {
            foglia(p, q, lf * k, 60, f);
            foglia(p, q, lf * k, -60, f);
        } else if (v == u"decussate") {
            // Even nodes show both leaves spread at ±60. Odd nodes show a pair at ±15 and 55%
            // length, as if turned a quarter turn toward and away from the viewer.
            if (i % 2 == 0) {
                foglia(p, q, lf * k, 60, f);
                foglia(p, q, lf * k, -60, f);
            } else {
                foglia(p, q, lf * k * 0.55, 15, f);
                foglia(p, q, lf * k * 0.55, -15, f);
            }
        } else if (v == u"verticillate") {
            // Five leaves run from −75 to +75 in steps of 37.5; the middle one, at 0°, is drawn at
            // half length.
            for (int j = 0; j < 5; ++j)
                foglia(p, q, lf * k * (j == 2 ? 0.5 : 0.9), -75 + 37.5 * j, f);
        }
    }
    // Any other variant reaches this line with a bare stem, and the label point is still set.
    ancora(a, "foglia", base + (cima - base) * 0.3 + QPointF(lf * 0.5, -lf * 0.5));
    (void)rng;
}

// Draws how a leaf joins the stem. The stem sits 12% left of centre so that the leaf, attached at
// mid-height at angle 50, has room on the right. Most variants only change the petiole, the blade
// shape and the base passed to foglia. perfogliata and guainante draw their own parts and return.
void inserzione(QPainter &p, const QRectF &r, const QString &v, Ancore *a)
{
    const QPointF base(r.center().x() - r.width() * 0.12, r.bottom() - 4);
    const QPointF cima(r.center().x() - r.width() * 0.12, r.top() + 4);
    const QPointF n = base + (cima - base) * 0.5;
    const double L = r.height() * 0.55;
    QJsonObject f{{QStringLiteral("forma"), QStringLiteral("lanceolata")}, {QStringLiteral("colore"), Verde.name()}};
    if (v == u"picciolata") {
        f[QStringLiteral("picciolo")] = 0.3;
    } else if (v == u"sessile") {
        f[QStringLiteral("picciolo")] = 0.0;
    } else if (v == u"amplessicaule") {
        f[QStringLiteral("forma")] = QStringLiteral("lanceolata");
        f[QStringLiteral("base")] = QStringLiteral("cordata");
        f[QStringLiteral("picciolo")] = 0.0;
    } else if (v == u"perfogliata") {
        f[QStringLiteral("forma")] = QStringLiteral("ovata");
        f[QStringLiteral("picciolo")] = 0.0;
    } else if (v == u"guainante") {
        f[QStringLiteral("forma")] = QStringLiteral("lineare");
        f[QStringLiteral("picciolo")] = 0.0;
    } else if (v == u"decorrente") {
        f[QStringLiteral("picciolo")] = 0.0;
    }
    // The perfoliate blade is lembo's shape scaled to 0.9·L and placed round the node. The stem is
    // drawn after it, so it appears to pass through the blade.
    if (v == u"perfogliata") {
        QTransform T;
        T.translate(n.x(), n.y() + L * 0.35);
        T.scale(L * 0.9, L * 0.9);
        QJsonObject g{{QStringLiteral("forma"), QStringLiteral("ellittica")}};
        p.setPen(penna(1, scurisci(Verde, 0.35)));
        p.setBrush(Verde);
        p.drawPath(T.map(lembo(g)));
        stelo(p, base, cima, 5, scurisci(Verde, 0.2));
        ancora(a, "foglia", n + QPointF(L * 0.15, -L * 0.1));
        return;
    }
    // The sheath is a rectangle below the node; it is painted before the stem, and the leaf comes
    // last.
    if (v == u"guainante") {
        p.setPen(penna(1, scurisci(Verde, 0.35)));
        p.setBrush(schiarisci(Verde, 0.2));
        p.drawRect(QRectF(n.x() - 7, n.y(), 14, r.height() * 0.3));
        stelo(p, base, cima, 5, scurisci(Verde, 0.2));
        foglia(p, n, L, 35, f);
        ancora(a, "guaina", n + QPointF(7, r.height() * 0.15));
        return;
    }
    stelo(p, base, cima, 5, scurisci(Verde, 0.2));
    // A triangular wing runs down the stem from the node, for 30% of the height.
    if (v == u"decorrente") {
        QPainterPath ala;
        ala.moveTo(n);
        ala.lineTo(n + QPointF(9, 0));
        ala.lineTo(n + QPointF(2, r.height() * 0.3));
        ala.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Verde);
        p.drawPath(ala);
        ancora(a, "ala", n + QPointF(5, r.height() * 0.12));
    }
    // Only this leaf receives the anchor map, so labels can also point at any parts foglia
    // records.
    foglia(p, n, L, 50, f, a);
}

// Draws four pairs of opposite leaves at the variant's angle: 6 for appressate, 18 for erette, 85
// for patenti, 130 for riflesse, 165 for pendule, and 45 for anything else. The leaf length is the
// smaller of 42% of the width and 20% of the height, so each pair fits side by side.
void portamentoFoglia(QPainter &p, const QRectF &r, const QString &v, Ancore *a)
{
    const QPointF base(r.center().x(), r.bottom() - 4);
    const QPointF cima(r.center().x(), r.top() + 4);
    stelo(p, base, cima, 3, scurisci(Verde, 0.1));
    QJsonObject f{{QStringLiteral("forma"), QStringLiteral("lanceolata")}, {QStringLiteral("colore"), Verde.name()}, {QStringLiteral("picciolo"), 0.05}};
    const double lf = std::min(r.width() * 0.42, r.height() * 0.2);
    double ang = 45;
    if (v == u"erette") ang = 18;
    else if (v == u"appressate") ang = 6;
    else if (v == u"patenti") ang = 85;
    else if (v == u"riflesse") ang = 130;
    else if (v == u"pendule") ang = 165;
    for (int i = 0; i < 4; ++i) {
        // Pairs sit at (i+0.6)/4.4 of the stem: about 14%, 36%, 59% and 82%.
        const QPointF q = base + (cima - base) * ((i + 0.6) / 4.4);
        foglia(p, q, lf, ang, f);
        foglia(p, q, lf, -ang, f);
    }
    ancora(a, "foglia", base + (cima - base) * 0.4);
}

// Draws a leaf cross-section as layers stacked downward from 15% of the height: cuticle (5 px
// above that), upper epidermis 7%, palisade 26%, spongy tissue 28% and lower epidermis 7%. The
// section therefore ends at 83% of the height. y advances after each layer, so moving a layer
// means moving its increment with it.
void sezioneFoglia(QPainter &p, const QRectF &r, Ancore *a)
{
    const double x0 = r.left() + 10, x1 = r.right() - 10;
    const double W = x1 - x0;
    const double top = r.top() + r.height() * 0.15;
    const double hc = r.height() * 0.07;
    double y = top;
    // Cuticle, upper epidermis, palisade, spongy tissue, lower epidermis with a stoma.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0xe8, 0x90));
    p.drawRect(QRectF(x0, y - 5, W, 5));
    ancora(a, "cuticola", QPointF(x0 + W * 0.1, y - 3));
    p.setPen(penna(1, QColor(0x6a, 0x8a, 0x50)));
    // The −1 stops the rounding in repeated additions of W/16 from adding a seventeenth,
    // sliver-thin cell at the right edge.
    for (double x = x0; x < x1 - 1; x += W / 16) {
        p.setBrush(QColor(0xe8, 0xf4, 0xd8));
        p.drawRect(QRectF(x, y, W / 16, hc));
    }
    ancora(a, "epidermide_superiore", QPointF(x0 + W * 0.2, y + hc / 2));
    y += hc;
    const double hp = r.height() * 0.26;
    for (double x = x0; x < x1 - 1; x += W / 24) {
        p.setPen(penna(1, QColor(0x4a, 0x7a, 0x30)));
        p.setBrush(QColor(0xb8, 0xdc, 0x90));
        // Twenty-four palisade columns, each holding four chloroplasts spaced evenly from 8 px
        // below its top.
        p.drawRoundedRect(QRectF(x + 1, y + 1, W / 24 - 2, hp - 2), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x9a, 0x30));
        for (int k = 0; k < 4; ++k)
            p.drawEllipse(QPointF(x + W / 48, y + 8 + k * (hp - 14) / 3), 2.5, 2.5);
    }
    ancora(a, "palizzata", QPointF(x0 + W * 0.3, y + hp / 2));
    y += hp;
    const double hs = r.height() * 0.28;
    p.fillRect(QRectF(x0, y, W, hs), QColor(0xe4, 0xf0, 0xd0));
    // A local generator with a fixed seed places the spongy cells the same way on every call and
    // leaves the caller's generator untouched.
    Casuale rng(17);
    for (int i = 0; i < 28; ++i) {
        const QPointF q(x0 + rng.tra(0.03, 0.97) * W, y + rng.tra(0.15, 0.85) * hs);
        // Cells within 8% of the width of the vein's x (55%) are skipped, so the vein drawn next
        // is not buried.
        if (std::abs(q.x() - (x0 + W * 0.55)) < W * 0.08)
            continue;
        p.setPen(penna(1, QColor(0x4a, 0x7a, 0x30)));
        p.setBrush(QColor(0xc8, 0xe4, 0xa8));
        p.drawEllipse(q, W * 0.03, hs * 0.12);
    }
    ancora(a, "lacunoso", QPointF(x0 + W * 0.2, y + hs * 0.5));
    // A vein (xylem above, phloem below).
    const QPointF v(x0 + W * 0.55, y + hs * 0.35);
    p.setPen(penna(1, QColor(0x7a, 0x50, 0x30)));
    p.setBrush(QColor(0xd8, 0xa8, 0x80));
    p.drawEllipse(v, W * 0.06, hs * 0.28);
    p.setBrush(QColor(0x9a, 0x6a, 0x50));
    p.drawEllipse(v + QPointF(0, -hs * 0.08), W * 0.03, hs * 0.1);
    ancora(a, "nervatura", v + QPointF(W * 0.05, 0));
    y += hs;
    p.setPen(penna(1, QColor(0x6a, 0x8a, 0x50)));
    for (double x = x0; x < x1 - 1; x += W / 16) {
        // Skips the epidermis cell whose centre is within W/30 of 80% of the width, leaving a gap
        // for the two guard cells.
        if (std::abs(x + W / 32 - (x0 + W * 0.8)) < W / 30)
            continue;
        p.setBrush(QColor(0xe8, 0xf4, 0xd8));
        p.drawRect(QRectF(x, y, W / 16, hc));
    }
    const QPointF st(x0 + W * 0.8, y + hc / 2);
    p.setBrush(QColor(0x7a, 0xb0, 0x50));
    p.drawEllipse(st + QPointF(-W * 0.018, 0), W * 0.015, hc * 0.45);
    p.drawEllipse(st + QPointF(W * 0.018, 0), W * 0.015, hc * 0.45);
    ancora(a, "epidermide_inferiore", QPointF(x0 + W * 0.35, y + hc / 2));
    ancora(a, "stoma", st + QPointF(0, hc * 0.4));
    ancora(a, "cellule_di_guardia", st + QPointF(W * 0.018, 0));
}

// Draws one kind of leaf by its role: seed leaves on a seedling, scale leaves (a bulb from
// ipogeo), a foliage leaf, bracts under an umbel, or a flower. Unknown variants draw nothing.
void tipoFoglia(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height());
    if (v == u"cotiledoni") {
        const double y0 = r.bottom() - 12;
        suolo(p, r, y0);
        stelo(p, QPointF(c.x(), y0), QPointF(c.x(), r.top() + s * 0.35), 3, VerdeChiaro);
        QJsonObject f{{QStringLiteral("forma"), QStringLiteral("ellittica")}, {QStringLiteral("colore"), QStringLiteral("#8cc060")}, {QStringLiteral("picciolo"), 0.0}};
        foglia(p, QPointF(c.x(), r.top() + s * 0.35), s * 0.32, -80, f);
        foglia(p, QPointF(c.x(), r.top() + s * 0.35), s * 0.32, 80, f);
        ancora(a, "foglia", QPointF(c.x() + s * 0.2, r.top() + s * 0.33));
    } else if (v == u"catafilli") {
        // The bulb is drawn without anchors so its own labels do not appear; only the foglia
        // anchor set on the next line remains.
        ipogeo(p, r, QStringLiteral("bulbo"), rng, nullptr);
        ancora(a, "foglia", c + QPointF(s * 0.1, s * 0.2));
    } else if (v == u"nomofilli") {
        QJsonObject f{{QStringLiteral("forma"), QStringLiteral("ovata")}, {QStringLiteral("margine"), QStringLiteral("seghettato")}, {QStringLiteral("colore"), Verde.name()}};
        foglia(p, QPointF(c.x(), r.bottom() - 4), s * 0.9, 10, f);
        ancora(a, "foglia", c);
    } else if (v == u"ipsofilli" || v == u"brattee") {
        // Bracts below an inflorescence.
        stelo(p, QPointF(c.x(), r.bottom()), QPointF(c.x(), r.top() + s * 0.35), 3, Verde);
        QJsonObject b{{QStringLiteral("forma"), QStringLiteral("lanceolata")}, {QStringLiteral("colore"), QStringLiteral("#9ab860")}, {QStringLiteral("picciolo"), 0.0}};
        for (int i = 0; i < 6; ++i)
            foglia(p, QPointF(c.x(), r.top() + s * 0.38), s * 0.28, -80 + 32 * i, b);
        QJsonObject fi{{QStringLiteral("tipo"), QStringLiteral("ombrella")}, {QStringLiteral("colore"), QStringLiteral("#ffffff")}, {QStringLiteral("fiorellini"), 25}};
        fiore(p, QPointF(c.x(), r.top() + s * 0.25), s * 0.22, fi);
        ancora(a, "foglia", QPointF(c.x() + s * 0.2, r.top() + s * 0.45));
    } else if (v == u"antofilli") {
        QJsonObject fi{{QStringLiteral("colore"), QStringLiteral("#e86080")}};
        fiore(p, c, s * 0.42, fi);
        ancora(a, "foglia", c + QPointF(s * 0.25, -s * 0.2));
    }
}

// Draws special leaves. Tendril, thorn, cladode and stolon go to modificazione, and squame is
// drawn as catafilli.
void particolare(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height());
    if (v == u"viticcio" || v == u"spina" || v == u"cladodio" || v == u"stolone") {
        modificazione(p, r, v, rng, a);
    } else if (v == u"ascidio") {
        // A pitcher: a leaf rolled into a jar.
        QPainterPath urna;
        urna.moveTo(c + QPointF(-s * 0.18, -s * 0.3));
        urna.cubicTo(c + QPointF(-s * 0.3, s * 0.1), c + QPointF(-s * 0.2, s * 0.42), c + QPointF(0, s * 0.42));
        urna.cubicTo(c + QPointF(s * 0.2, s * 0.42), c + QPointF(s * 0.3, s * 0.1), c + QPointF(s * 0.18, -s * 0.3));
        urna.closeSubpath();
        QLinearGradient g(c + QPointF(-s * 0.3, 0), c + QPointF(s * 0.3, 0));
        g.setColorAt(0, QColor(0x7a, 0xa0, 0x40));
        g.setColorAt(0.5, QColor(0xb0, 0xc8, 0x60));
        g.setColorAt(1, QColor(0x8a, 0x40, 0x40));
        p.setPen(penna(1.2, QColor(0x4a, 0x5a, 0x30)));
        p.setBrush(g);
        p.drawPath(urna);
        p.setBrush(QColor(0x9a, 0x30, 0x30));
        p.drawEllipse(c + QPointF(0, -s * 0.3), s * 0.18, s * 0.05);
        QPainterPath coperchio;
        coperchio.moveTo(c + QPointF(s * 0.1, -s * 0.34));
        coperchio.quadTo(c + QPointF(s * 0.25, -s * 0.5), c + QPointF(-s * 0.05, -s * 0.46));
        coperchio.closeSubpath();
        p.setBrush(QColor(0x8a, 0xa0, 0x40));
        p.drawPath(coperchio);
        ancora(a, "foglia", c + QPointF(s * 0.15, s * 0.1));
    } else if (v == u"tentacoli") {
        // A sundew's round leaf with glandular hairs.
        QJsonObject f{{QStringLiteral("forma"), QStringLiteral("orbicolare")}, {QStringLiteral("colore"), QStringLiteral("#9ab850")}, {QStringLiteral("picciolo"), 0.35}};
        foglia(p, QPointF(c.x(), r.bottom() - 4), s * 0.9, 0, f);
        // The centre of the round blade is taken as 0.35 of the leaf length, the same value given
        // as picciolo, plus half of the remaining 0.65 above the base. Changing one value without
        // the other moves the hairs off the blade. With s=200 the leaf is 180 long and the centre
        // lies 63 + 58.5 ≈ 122 px above the base point.
        const QPointF lc(c.x(), r.bottom() - 4 - s * 0.9 * 0.35 - s * 0.9 * 0.65 * 0.5);
        // Twenty-eight hairs radiate from 0.27·s to 0.38·s round that centre, each ending in a
        // gland.
        for (int i = 0; i < 28; ++i) {
            const double ang = 2 * Pi * i / 28;
            const QPointF q = lc + QPointF(std::cos(ang), std::sin(ang)) * s * 0.27;
            const QPointF e = lc + QPointF(std::cos(ang), std::sin(ang)) * s * 0.38;
            p.setPen(penna(1, QColor(0xc0, 0x30, 0x30)));
            p.drawLine(q, e);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf0, 0x90, 0x90));
            p.drawEllipse(e, 2.6, 2.6);
        }
        ancora(a, "foglia", lc + QPointF(s * 0.2, 0));
    } else if (v == u"fillodio") {
        QJsonObject f{{QStringLiteral("forma"), QStringLiteral("oblanceolata")}, {QStringLiteral("colore"), QStringLiteral("#7a9a60")}, {QStringLiteral("venatura"), QStringLiteral("parallelinervia")}, {QStringLiteral("picciolo"), 0.0}};
        foglia(p, QPointF(c.x(), r.bottom() - 4), s * 0.9, 12, f, a);
    } else if (v == u"squame" || v == u"catafilli") {
        tipoFoglia(p, r, QStringLiteral("catafilli"), rng, a);
    }
}

// --- flowers --------------------------------------------------------------------------------

void fioreSezione(QPainter &p, const QRectF &r, const QJsonObject &d, Ancore *a)
{
    // Draws a flower cut lengthwise: peduncle, receptacle, then on each side a sepal, a petal and
    // two stamens, and finally the central pistil. The ovario field (supero by default) sets the
    // receptacle's shape, where the parts attach and where the ovary sits. s is the smaller of
    // half the width and 55% of the height.
    const QPointF c(r.center().x(), r.top() + r.height() * 0.6);
    const double s = std::min(r.width() * 0.5, r.height() * 0.55);
    const QColor petalo = colore(d.value(QStringLiteral("colore")), QColor(0xf0, 0x80, 0xa0));
    const QString ovario = campo(d, "ovario", "supero");
    // Peduncle and receptacle.
    stelo(p, c + QPointF(0, s * 0.85), c + QPointF(0, s * 0.12), s * 0.07, Verde);
    QPainterPath ric;
    // infero gives a cup closed round the ovary. medio and perigino give an open cup: an outer
    // curve, then an inner curve back. Any other value, supero included, gives a flat disc under
    // the parts.
    if (ovario == u"infero") {
        ric.moveTo(c + QPointF(-s * 0.3, -s * 0.05));
        ric.cubicTo(c + QPointF(-s * 0.32, s * 0.3), c + QPointF(s * 0.32, s * 0.3), c + QPointF(s * 0.3, -s * 0.05));
        ric.closeSubpath();
    } else if (ovario == u"medio" || ovario == u"perigino") {
        ric.moveTo(c + QPointF(-s * 0.35, -s * 0.15));
        ric.cubicTo(c + QPointF(-s * 0.3, s * 0.25), c + QPointF(s * 0.3, s * 0.25), c + QPointF(s * 0.35, -s * 0.15));
        ric.lineTo(c + QPointF(s * 0.25, -s * 0.15));
        ric.cubicTo(c + QPointF(s * 0.2, s * 0.12), c + QPointF(-s * 0.2, s * 0.12), c + QPointF(-s * 0.25, -s * 0.15));
        ric.closeSubpath();
    } else {
        ric.addEllipse(c + QPointF(0, s * 0.08), s * 0.18, s * 0.1);
    }
    p.setPen(penna(1.2, scurisci(Verde, 0.3)));
    p.setBrush(VerdeChiaro);
    p.drawPath(ric);
    ancora(a, "ricettacolo", c + QPointF(s * 0.12, s * 0.12));
    ancora(a, "peduncolo", c + QPointF(0, s * 0.6));
    // Attachment heights relative to c are −0.05·s for infero, −0.15·s for medio and perigino, and
    // +0.02·s otherwise. x is 0.16·s for supero and 0.3·s for the rest, so parts sit on the rim of
    // the cup. An unrecognised value gets the supero height but the wider x.
    const double yAttacco = ovario == u"infero" ? -s * 0.05 : ovario == u"medio" || ovario == u"perigino" ? -s * 0.15 : s * 0.02;
    const double xAttacco = ovario == u"supero" ? s * 0.16 : s * 0.3;
    for (int lato : {-1, 1}) {
        // Sepal
        QPainterPath sep;
        const QPointF o = c + QPointF(lato * xAttacco, yAttacco);
        sep.moveTo(o);
        sep.quadTo(o + QPointF(lato * s * 0.3, -s * 0.05), o + QPointF(lato * s * 0.42, -s * 0.25));
        sep.quadTo(o + QPointF(lato * s * 0.15, -s * 0.1), o + QPointF(0, -s * 0.04));
        sep.closeSubpath();
        p.setPen(penna(1, scurisci(Verde, 0.3)));
        p.setBrush(Verde);
        p.drawPath(sep);
        // Petal
        QPainterPath pet;
        // The petal starts slightly across the centre line (−lato·0.02·s), so its base overlaps
        // the sepal's.
        pet.moveTo(o + QPointF(-lato * s * 0.02, -s * 0.04));
        pet.cubicTo(o + QPointF(lato * s * 0.25, -s * 0.35), o + QPointF(lato * s * 0.7, -s * 0.75), o + QPointF(lato * s * 0.5, -s * 0.95));
        pet.cubicTo(o + QPointF(lato * s * 0.35, -s * 0.7), o + QPointF(lato * s * 0.1, -s * 0.3), o + QPointF(-lato * s * 0.02, -s * 0.08));
        p.setPen(penna(1, scurisci(petalo, 0.35)));
        p.setBrush(petalo);
        p.drawPath(pet);
        // Labels come from one side only, so each name gets a single point.
        if (lato == 1) {
            ancora(a, "sepalo", o + QPointF(s * 0.3, -s * 0.12));
            ancora(a, "calice", o + QPointF(s * 0.3, -s * 0.12));
            ancora(a, "petalo", o + QPointF(s * 0.45, -s * 0.65));
            ancora(a, "corolla", o + QPointF(s * 0.45, -s * 0.65));
        }
        // Two stamens on each side.
        for (int k = 0; k < 2; ++k) {
            // The two stamens on each side start just inside the attachment point; the second
            // rises a little higher, 0.63·s against 0.55·s.
            const QPointF sb = c + QPointF(lato * (xAttacco * 0.8 - k * s * 0.05), yAttacco - s * 0.02);
            const QPointF se = sb + QPointF(lato * s * (0.12 + 0.06 * k), -s * (0.55 + 0.08 * k));
            p.setPen(penna(1.3, QColor(0xd0, 0xc0, 0x80)));
            p.drawLine(sb, se);
            p.setPen(penna(1, QColor(0xa0, 0x70, 0x10)));
            p.setBrush(QColor(0xf0, 0xc0, 0x30));
            p.drawEllipse(se, s * 0.035, s * 0.06);
            // Only the inner stamen on the left side is labelled.
            if (lato == -1 && k == 0) {
                ancora(a, "filamento", (sb + se) / 2);
                ancora(a, "antera", se);
                ancora(a, "stame", (sb + se * 3) / 4);
                ancora(a, "androceo", (sb + se * 3) / 4);
            }
        }
    }
    // Pistil: ovary with ovules, style, stigma.
    const double yOv = ovario == u"infero" ? s * 0.1 : ovario == u"supero" ? -s * 0.1 : -s * 0.02;
    // The ovary centre is 0.1·s below c for infero, which puts it inside the cup; 0.1·s above c
    // for supero; and 0.02·s above c for every other value.
    const QPointF ov = c + QPointF(0, yOv);
    p.setPen(penna(1.2, QColor(0x5a, 0x7a, 0x30)));
    p.setBrush(QColor(0xc8, 0xe0, 0x90));
    p.drawEllipse(ov, s * 0.12, s * 0.14);
    p.setBrush(QColor(0xf8, 0xf4, 0xe0));
    // Three ovules are stacked at −0.06·s, 0 and +0.06·s inside the ovary.
    for (int k = -1; k <= 1; ++k)
        p.drawEllipse(ov + QPointF(0, k * s * 0.06), s * 0.03, s * 0.025);
    p.setPen(penna(2, QColor(0x8a, 0xa0, 0x50)));
    p.drawLine(ov + QPointF(0, -s * 0.14), c + QPointF(0, -s * 0.62));
    p.setPen(penna(1, QColor(0x6a, 0x80, 0x30)));
    p.setBrush(QColor(0xb0, 0xc8, 0x50));
    p.drawEllipse(c + QPointF(0, -s * 0.65), s * 0.06, s * 0.035);
    ancora(a, "ovario", ov + QPointF(s * 0.1, 0));
    ancora(a, "ovuli", ov + QPointF(0, s * 0.06));
    ancora(a, "stilo", c + QPointF(0, -s * 0.42));
    ancora(a, "stimma", c + QPointF(0, -s * 0.66));
    ancora(a, "pistillo", c + QPointF(0, -s * 0.3));
    ancora(a, "gineceo", c + QPointF(0, -s * 0.3));
}

// Draws one stamen enlarged: a filament, two anther lobes on either side of a connective bar, and
// pollen grains to the upper right.
void stame(QPainter &p, const QRectF &r, Ancore *a)
{
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height()) * 0.45;
    p.setPen(penna(3, QColor(0xd8, 0xc8, 0x90)));
    p.drawLine(c + QPointF(0, s), c + QPointF(0, -s * 0.3));
    for (int lato : {-1, 1}) {
        p.setPen(penna(1.3, QColor(0x9a, 0x6a, 0x10)));
        p.setBrush(QColor(0xf2, 0xc4, 0x30));
        p.drawEllipse(c + QPointF(lato * s * 0.13, -s * 0.55), s * 0.12, s * 0.38);
    }
    p.setBrush(QColor(0xe0, 0xb0, 0x30));
    p.drawRect(QRectF(c.x() - s * 0.025, c.y() - s * 0.9, s * 0.05, s * 0.65));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf8, 0xe0, 0x60));
    // A fixed seed scatters the pollen the same way on every call, without touching any caller's
    // generator.
    Casuale rng(5);
    for (int i = 0; i < 22; ++i)
        p.drawEllipse(c + QPointF(s * 0.3 + rng.tra(0, s * 0.3), -s * 0.9 + rng.tra(0, s * 0.5)), 2.2, 2.2);
    ancora(a, "filamento", c + QPointF(0, s * 0.5));
    ancora(a, "antera", c + QPointF(s * 0.2, -s * 0.4));
    ancora(a, "connettivo", c + QPointF(0, -s * 0.75));
    ancora(a, "teca", c + QPointF(-s * 0.2, -s * 0.5));
    ancora(a, "polline", c + QPointF(s * 0.45, -s * 0.7));
}

// Draws an enlarged pistil: an ovary with an inner cavity divided by a placenta line holding six
// ovules in three rows of two, then the style and a three-lobed stigma.
void pistillo(QPainter &p, const QRectF &r, Ancore *a)
{
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height()) * 0.45;
    const QPointF ov = c + QPointF(0, s * 0.5);
    p.setPen(penna(1.4, QColor(0x5a, 0x7a, 0x30)));
    p.setBrush(QColor(0xc8, 0xe0, 0x90));
    p.drawEllipse(ov, s * 0.32, s * 0.4);
    p.setBrush(QColor(0xe8, 0xf4, 0xd0));
    p.drawEllipse(ov, s * 0.22, s * 0.3);
    p.setPen(penna(1.4, QColor(0x6a, 0x8a, 0x40)));
    p.drawLine(ov + QPointF(0, -s * 0.25), ov + QPointF(0, s * 0.25));
    p.setBrush(QColor(0xf8, 0xf0, 0xd8));
    for (int k = 0; k < 3; ++k)
        for (int lato : {-1, 1})
            p.drawEllipse(ov + QPointF(lato * s * 0.08, -s * 0.15 + k * s * 0.15), s * 0.06, s * 0.045);
    p.setPen(penna(4, QColor(0x9a, 0xb0, 0x60)));
    p.drawLine(ov + QPointF(0, -s * 0.4), c + QPointF(0, -s * 0.7));
    p.setPen(penna(1.2, QColor(0x6a, 0x80, 0x30)));
    p.setBrush(QColor(0xc8, 0xd0, 0x50));
    for (int k = -1; k <= 1; ++k)
        p.drawEllipse(c + QPointF(k * s * 0.1, -s * 0.78), s * 0.08, s * 0.05);
    ancora(a, "stimma", c + QPointF(s * 0.12, -s * 0.8));
    ancora(a, "stilo", c + QPointF(0, -s * 0.3));
    ancora(a, "ovario", ov + QPointF(s * 0.3, 0));
    ancora(a, "ovuli", ov + QPointF(-s * 0.08, s * 0.15));
    ancora(a, "placenta", ov + QPointF(0, -s * 0.05));
}

// Draws stamen arrangements rising from a base ellipse 12% above the bottom; uno draws one stamen
// from its foot b to its anther e.
void androceo(QPainter &p, const QRectF &r, const QString &v, Ancore *a)
{
    const QPointF c(r.center().x(), r.bottom() - r.height() * 0.12);
    const double s = std::min(r.width(), r.height()) * 0.45;
    auto uno = [&](QPointF b, QPointF e) {
        p.setPen(penna(1.6, QColor(0xc8, 0xb8, 0x80)));
        p.drawLine(b, e);
        p.setPen(penna(1, QColor(0x9a, 0x6a, 0x10)));
        p.setBrush(QColor(0xf2, 0xc4, 0x30));
        p.drawEllipse(e, s * 0.06, s * 0.1);
    };
    p.setPen(penna(1, scurisci(Verde, 0.3)));
    p.setBrush(VerdeChiaro);
    p.drawEllipse(c, s * 0.5, s * 0.1);
    if (v == u"liberi") {
        // Seven free stamens whose feet spread only 60% as wide as their tips.
        for (int i = 0; i < 7; ++i) {
            const double x = (i - 3) * s * 0.14;
            uno(c + QPointF(x * 0.6, 0), c + QPointF(x, -s * 1.2));
        }
    } else if (v == u"monadelfi") {
        QPainterPath tubo;
        // The filaments form one tube, and seven anthers fan out from its top.
        tubo.addRect(QRectF(c.x() - s * 0.12, c.y() - s * 0.9, s * 0.24, s * 0.9));
        p.setPen(penna(1, QColor(0xa0, 0x90, 0x60)));
        p.setBrush(QColor(0xe8, 0xd8, 0xa8));
        p.drawPath(tubo);
        for (int i = 0; i < 7; ++i)
            uno(c + QPointF((i - 3) * s * 0.035, -s * 0.9), c + QPointF((i - 3) * s * 0.13, -s * 1.3));
    } else if (v == u"diadelfi") {
        p.setPen(penna(1, QColor(0xa0, 0x90, 0x60)));
        p.setBrush(QColor(0xe8, 0xd8, 0xa8));
        // Nine stamens are fused in a sheath on the left, and one free stamen stands on the right.
        p.drawRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.8, s * 0.35, s * 0.8));
        for (int i = 0; i < 9; ++i)
            uno(c + QPointF(-s * 0.28 + i * s * 0.038, -s * 0.8), c + QPointF(-s * 0.45 + i * s * 0.07, -s * 1.25));
        uno(c + QPointF(s * 0.3, 0), c + QPointF(s * 0.4, -s * 1.25));
    } else if (v == u"didinami" || v == u"tetradinami") {
        // didinami has two long and two short stamens; tetradinami has four long and two short.
        // With four, the long ones sit at −0.3, −0.1, 0.1 and 0.3·s and the short ones farther out
        // at ±0.55·s. With two, the long ones sit at ±0.1·s and the short ones at ±0.4·s.
        const int lunghi = v == u"didinami" ? 2 : 4;
        const int corti = 2;
        for (int i = 0; i < lunghi; ++i) {
            const double x = (i - (lunghi - 1) / 2.0) * s * 0.2;
            uno(c + QPointF(x * 0.5, 0), c + QPointF(x, -s * 1.3));
        }
        for (int i = 0; i < corti; ++i) {
            const double x = (i == 0 ? -1 : 1) * s * (lunghi == 4 ? 0.55 : 0.4);
            uno(c + QPointF(x * 0.5, 0), c + QPointF(x, -s * 0.75));
        }
    } else if (v == u"singenesi") {
        // Five free filaments below an anther tube, drawn as one rounded box split by three lines.
        for (int i = 0; i < 5; ++i)
            uno(c + QPointF((i - 2) * s * 0.08, 0), c + QPointF((i - 2) * s * 0.05, -s * 0.5));
        p.setPen(penna(1, QColor(0x9a, 0x6a, 0x10)));
        p.setBrush(QColor(0xf2, 0xc4, 0x30));
        p.drawRoundedRect(QRectF(c.x() - s * 0.16, c.y() - s * 1.25, s * 0.32, s * 0.75), s * 0.1, s * 0.1);
        p.setPen(penna(1, QColor(0xb0, 0x80, 0x20)));
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(c.x() - s * 0.16 + i * s * 0.08, c.y() - s * 1.22), QPointF(c.x() - s * 0.16 + i * s * 0.08, c.y() - s * 0.53));
    }
    ancora(a, "stame", c + QPointF(s * 0.1, -s * 1.0));
}

// Ovary position is shown as a whole flower section with only the ovario field set, so the petal
// colour falls back to fioreSezione's default.
void ovario(QPainter &p, const QRectF &r, const QString &v, Ancore *a)
{
    QJsonObject d{{QStringLiteral("ovario"), v}};
    fioreSezione(p, r, d, a);
}

// Draws a calyx under a pale bell-shaped corolla. pappo returns early with a fan of bristles on a
// small body. gamosepalo is one outline with five teeth. Other variants draw five separate sepals,
// splayed for riflesso and with three extra bracts for epicalice.
void calice(QPainter &p, const QRectF &r, const QString &v, Ancore *a)
{
    const QPointF c(r.center().x(), r.center().y() + r.height() * 0.1);
    const double s = std::min(r.width(), r.height()) * 0.42;
    stelo(p, c + QPointF(0, s * 1.1), c + QPointF(0, s * 0.2), 3, Verde);
    const QColor pet(0xe8, 0x70, 0x90);
    if (v == u"pappo") {
        p.setPen(penna(1, QColor(0x9a, 0x80, 0x60)));
        p.setBrush(QColor(0xb0, 0x90, 0x60));
        p.drawEllipse(c + QPointF(0, s * 0.3), s * 0.1, s * 0.25);
        p.setPen(penna(1, QColor(0xc0, 0xb8, 0xa8)));
        for (int i = 0; i < 15; ++i) {
            const double ang = -1.2 + 2.4 * i / 14;
            p.drawLine(c + QPointF(0, s * 0.05), c + QPointF(std::sin(ang) * s * 0.8, s * 0.05 - std::cos(ang) * s * 0.8));
        }
        ancora(a, "calice", c + QPointF(s * 0.4, -s * 0.5));
        return;
    }
    // The corolla behind the calyx, pale so the calyx reads first.
    QJsonObject fi{{QStringLiteral("tipo"), QStringLiteral("campanula")}, {QStringLiteral("colore"), schiarisci(pet, 0.4).name()}};
    // Translating first makes the 180° turn pivot on the point above c rather than on the
    // painter's origin.
    p.save();
    p.translate(c + QPointF(0, -s * 0.2));
    p.rotate(180);
    fiore(p, QPointF(0, 0), s * 0.6, fi);
    p.restore();
    if (v == u"gamosepalo") {
        QPainterPath cal;
        cal.moveTo(c + QPointF(-s * 0.12, s * 0.2));
        cal.lineTo(c + QPointF(-s * 0.3, -s * 0.3));
        for (int i = 0; i < 5; ++i) {
            // Five teeth span 60% of s; each step rises to a tip in the middle of its fifth,
            // 0.15·s higher, then falls to that fifth's right end.
            const double x0 = -0.3 + 0.6 * i / 5, x1 = -0.3 + 0.6 * (i + 1) / 5;
            cal.lineTo(c + QPointF(s * (x0 + x1) / 2, -s * 0.45));
            cal.lineTo(c + QPointF(s * x1, -s * 0.3));
        }
        cal.lineTo(c + QPointF(s * 0.12, s * 0.2));
        cal.closeSubpath();
        p.setPen(penna(1.2, scurisci(Verde, 0.35)));
        p.setBrush(Verde);
        p.drawPath(cal);
        ancora(a, "calice", c + QPointF(s * 0.2, -s * 0.1));
    } else {
        for (int i = 0; i < 5; ++i) {
            const double ang = -1.0 + 0.5 * i;
            QJsonObject sep{{QStringLiteral("forma"), QStringLiteral("lanceolata")}, {QStringLiteral("colore"), Verde.name()}, {QStringLiteral("picciolo"), 0.0}};
            // Sepal angles run from −1.0 to +1.0 rad in steps of 0.5, about ±57°. riflesso
            // multiplies them by 2.6, giving about ±149°.
            foglia(p, c + QPointF(0, s * 0.2), s * 0.6, ang * 180 / Pi * (v == u"riflesso" ? 2.6 : 1.0), sep);
        }
        if (v == u"epicalice") {
            for (int i = 0; i < 3; ++i) {
                QJsonObject ep{{QStringLiteral("forma"), QStringLiteral("lineare")}, {QStringLiteral("colore"), QStringLiteral("#8ab060")}, {QStringLiteral("picciolo"), 0.0}};
                foglia(p, c + QPointF(0, s * 0.25), s * 0.45, -110 + 110 * i, ep);
            }
            ancora(a, "epicalice", c + QPointF(-s * 0.42, s * 0.3));
        }
        ancora(a, "calice", c + QPointF(s * 0.25, -s * 0.15));
    }
}

// Maps each corolla name to fiore options (type, colours, petal count or petal shape) and draws
// one flower sized at 40% of the shorter side. tubulosa and ligulata are drawn here directly and
// return. Names outside the list reach fiore with only the two default colours.
void corolla(QPainter &p, const QRectF &r, const QString &v, Ancore *a)
{
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height()) * 0.4;
    QJsonObject f;
    f[QStringLiteral("colore")] = QStringLiteral("#e8708a");
    f[QStringLiteral("centro")] = QStringLiteral("#f4d040");
    if (v == u"rosacea" || v == u"dialipetala" || v == u"regolare") {
        f[QStringLiteral("petali")] = 5;
    } else if (v == u"cruciforme") {
        f[QStringLiteral("tipo")] = QStringLiteral("crocifera");
        f[QStringLiteral("colore")] = QStringLiteral("#f0e050");
    } else if (v == u"cariofillacea") {
        f[QStringLiteral("forma_petalo")] = QStringLiteral("frangiato");
        f[QStringLiteral("colore")] = QStringLiteral("#e05088");
    } else if (v == u"liliacea") {
        f[QStringLiteral("tipo")] = QStringLiteral("stellato");
        f[QStringLiteral("colore")] = QStringLiteral("#f8f4f0");
    } else if (v == u"papilionacea") {
        f[QStringLiteral("tipo")] = QStringLiteral("papilionaceo");
        f[QStringLiteral("colore")] = QStringLiteral("#f0d040");
    } else if (v == u"orchidacea") {
        f[QStringLiteral("tipo")] = QStringLiteral("orchidea");
        f[QStringLiteral("colore")] = QStringLiteral("#c070c0");
    } else if (v == u"violacea" || v == u"speronata") {
        f[QStringLiteral("tipo")] = QStringLiteral("speronato");
        f[QStringLiteral("colore")] = QStringLiteral("#7050c0");
    } else if (v == u"campanulata") {
        f[QStringLiteral("tipo")] = QStringLiteral("campanula");
        f[QStringLiteral("colore")] = QStringLiteral("#7080e0");
    } else if (v == u"urceolata") {
        f[QStringLiteral("tipo")] = QStringLiteral("urceolato");
        f[QStringLiteral("colore")] = QStringLiteral("#f0c0d0");
    } else if (v == u"imbutiforme" || v == u"gamopetala") {
        f[QStringLiteral("tipo")] = QStringLiteral("imbuto");
        f[QStringLiteral("colore")] = QStringLiteral("#f4f4f8");
        f[QStringLiteral("gola")] = QStringLiteral("#f0e080");
    } else if (v == u"rotata") {
        f[QStringLiteral("tipo")] = QStringLiteral("rotato");
        f[QStringLiteral("colore")] = QStringLiteral("#6080e0");
        f[QStringLiteral("cuore")] = QStringLiteral("disco");
    } else if (v == u"ipocrateriforme") {
        f[QStringLiteral("tipo")] = QStringLiteral("tubuloso");
        f[QStringLiteral("colore")] = QStringLiteral("#8070d0");
    } else if (v == u"tubulosa") {
        // Side view of a narrow tube.
        p.setPen(penna(1.2, QColor(0x9a, 0x60, 0x20)));
        p.setBrush(QColor(0xf0, 0xb0, 0x40));
        p.drawRect(QRectF(c.x() - s * 0.12, c.y() - s * 0.8, s * 0.24, s * 1.4));
        for (int i = 0; i < 5; ++i) {
            QPainterPath l;
            const double x = c.x() - s * 0.12 + i * s * 0.06;
            l.moveTo(x, c.y() - s * 0.8);
            l.lineTo(x + s * 0.03, c.y() - s * 0.95);
            l.lineTo(x + s * 0.06, c.y() - s * 0.8);
            p.drawPath(l);
        }
        ancora(a, "corolla", c + QPointF(s * 0.12, 0));
        return;
    } else if (v == u"bilabiata" || v == u"labiata" || v == u"irregolare") {
        f[QStringLiteral("tipo")] = QStringLiteral("labiato");
        f[QStringLiteral("colore")] = QStringLiteral("#a070d0");
    } else if (v == u"personata") {
        f[QStringLiteral("tipo")] = QStringLiteral("personato");
        f[QStringLiteral("colore")] = QStringLiteral("#e06090");
    } else if (v == u"ligulata") {
        QJsonObject l{{QStringLiteral("forma"), QStringLiteral("oblunga")}, {QStringLiteral("apice"), QStringLiteral("troncato")},
                      {QStringLiteral("margine"), QStringLiteral("crenato")}, {QStringLiteral("colore"), QStringLiteral("#f4c830")},
                      {QStringLiteral("venatura"), QStringLiteral("parallelinervia")}, {QStringLiteral("picciolo"), 0.25}};
        // The strap is drawn as a leaf: oblong, with a truncate tip, crenate edge and parallel
        // veins, tilted 20 degrees from a base below the centre.
        foglia(p, c + QPointF(-s * 0.2, s * 0.9), s * 1.8, 20, l);
        ancora(a, "ligula", c + QPointF(s * 0.2, -s * 0.2));
        return;
    }
    fiore(p, c, s, f, 0, a);
    ancora(a, "corolla", c + QPointF(s * 0.55, -s * 0.35));
}

// Draws a floral diagram: an axis dot at the top and a bract at the bottom. Each part then gets a
// sepal sector, a petal sector and a two-lobed anther, and the ovary comes last with carpel walls
// and ovules. parti (default 5) sets the count in each whorl and carpelli (default 3) the carpel
// count.
void diagrammaFiorale(QPainter &p, const QRectF &r, const QJsonObject &d, Ancore *a)
{
    const QPointF c = r.center();
    const double R = std::min(r.width(), r.height()) * 0.44;
    const int n = int(numero(d, "parti", 5));
    // The axis above, the bract below, as the convention has it.
    p.setPen(penna(1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c + QPointF(0, -R * 1.02), R * 0.06, R * 0.06);
    ancora(a, "asse", c + QPointF(0, -R * 1.02));
    QPainterPath brattea;
    brattea.moveTo(c + QPointF(-R * 0.3, R * 0.96));
    brattea.quadTo(c + QPointF(0, R * 1.1), c + QPointF(R * 0.3, R * 0.96));
    brattea.quadTo(c + QPointF(0, R * 1.0), c + QPointF(-R * 0.3, R * 0.96));
    p.setBrush(QColor(0x9a, 0xb8, 0x70));
    p.drawPath(brattea);
    ancora(a, "brattea", c + QPointF(R * 0.2, R * 0.98));
    // Builds a ring sector between radius raggio and raggio−spessore. The angles here count
    // clockwise from 12 o'clock, while Qt arcs count counter-clockwise from 3 o'clock, hence 90
    // minus the degrees; subtracting half the width centres the sector on the angle. For n=5, part
    // 1 has angle 72°, width 57.6° and start 90−72−28.8 = −10.8°.
    auto arco = [&](double raggio, double ang, double ampiezza, const QColor &col, double spessore) {
        QPainterPath pa;
        const QRectF rr(c.x() - raggio, c.y() - raggio, raggio * 2, raggio * 2);
        const double a0 = 90 - ang * 180 / Pi - ampiezza / 2;
        pa.arcMoveTo(rr, a0);
        pa.arcTo(rr, a0, ampiezza);
        const QRectF ri(c.x() - raggio + spessore, c.y() - raggio + spessore, (raggio - spessore) * 2, (raggio - spessore) * 2);
        pa.arcTo(ri, a0 + ampiezza, -ampiezza);
        pa.closeSubpath();
        p.setPen(penna(1, scurisci(col, 0.4)));
        p.setBrush(col);
        p.drawPath(pa);
    };
    for (int i = 0; i < n; ++i) {
        const double ang = 2 * Pi * i / n;
        arco(R * 0.92, ang, 360.0 / n * 0.8, QColor(0x7a, 0xb0, 0x50), R * 0.1);
        // Petals are turned half a step (π/n) so they alternate with the sepals; the anthers lie
        // on the sepal angles at half the radius.
        arco(R * 0.76, ang + Pi / n, 360.0 / n * 0.85, QColor(0xf0, 0x90, 0xb0), R * 0.12);
        const QPointF st = c + QPointF(std::sin(ang), -std::cos(ang)) * R * 0.5;
        p.save();
        p.translate(st);
        p.rotate(ang * 180 / Pi);
        p.setPen(penna(1, QColor(0x9a, 0x6a, 0x10)));
        p.setBrush(QColor(0xf2, 0xc4, 0x30));
        for (int lato : {-1, 1})
            p.drawEllipse(QPointF(lato * R * 0.045, 0), R * 0.04, R * 0.06);
        p.restore();
    }
    // The ovary in section: carpels and ovules.
    const int carpelli = int(numero(d, "carpelli", 3));
    p.setPen(penna(1.2, QColor(0x5a, 0x7a, 0x30)));
    p.setBrush(QColor(0xd8, 0xe8, 0xb0));
    p.drawEllipse(c, R * 0.28, R * 0.28);
    // Carpel walls run from the centre at steps of 2π/carpelli, and each ovule sits on the
    // bisector between two walls.
    for (int i = 0; i < carpelli; ++i) {
        const double ang = 2 * Pi * i / carpelli;
        p.drawLine(c, c + QPointF(std::sin(ang), -std::cos(ang)) * R * 0.28);
        const double am = ang + Pi / carpelli;
        p.setBrush(QColor(0xf8, 0xf4, 0xe0));
        p.drawEllipse(c + QPointF(std::sin(am), -std::cos(am)) * R * 0.12, R * 0.04, R * 0.04);
    }
    // The anchors follow the geometry: the first sepal at angle 0, the first petal at π/n, and
    // part 1's anther at 2π/n.
    ancora(a, "calice", c + QPointF(std::sin(0.0), -std::cos(0.0)) * R * 0.87);
    ancora(a, "corolla", c + QPointF(std::sin(Pi / n), -std::cos(Pi / n)) * R * 0.7);
    ancora(a, "androceo", c + QPointF(std::sin(2 * Pi / n), -std::cos(2 * Pi / n)) * R * 0.5);
    ancora(a, "gineceo", c + QPointF(R * 0.1, R * 0.1));
}

// --- inflorescences (schematic) -----------------------------------------------------------------

void schemaInfiorescenza(QPainter &p, const QRectF &r, const QString &v, Ancore *a)
{
    // Draws inflorescence schemes on a main axis of 85% of the shorter side, rising from just
    // above the bottom. fiorellino draws a dot in one of three shades (0 darkest, 2 palest), and
    // linea draws a green stroke, width 2 by default.
    const double s = std::min(r.width(), r.height());
    const QPointF base(r.center().x(), r.bottom() - s * 0.05);
    const double H = s * 0.85;
    const QPointF cima = base + QPointF(0, -H);
    const double rf = s * 0.045;
    auto fiorellino = [&](QPointF q, double scala = 1.0, int ordine = 0) {
        const QColor c = ordine == 0 ? QColor(0xe8, 0x60, 0x80) : ordine == 1 ? QColor(0xf0, 0x90, 0xa8) : QColor(0xf8, 0xc0, 0xd0);
        p.setPen(penna(1, scurisci(c, 0.35)));
        p.setBrush(c);
        p.drawEllipse(q, rf * scala, rf * scala);
    };
    auto linea = [&](QPointF a0, QPointF b0, double w = 2.0) {
        p.setPen(penna(w, QColor(0x4a, 0x7a, 0x30)));
        p.drawLine(a0, b0);
    };
    // Seven flowers start from 20% of the axis and alternate sides. Only grappolo gives them
    // stalks, which shrink toward the top from 18% of s; the others sit at 4%. The top two flowers
    // use shade 2 and the next two shade 1.
    if (v == u"grappolo" || v == u"spiga" || v == u"amento" || v == u"spadice") {
        linea(base, cima);
        const int n = 7;
        for (int i = 0; i < n; ++i) {
            const double t = 0.2 + 0.75 * i / n;
            const QPointF q = base + (cima - base) * t;
            const int lato = i % 2 ? 1 : -1;
            const double braccio = v == u"grappolo" ? s * 0.18 * (1 - t * 0.5) : s * 0.04;
            const QPointF f = q + QPointF(lato * braccio, -s * 0.04);
            if (v == u"grappolo")
                linea(q, f, 1.2);
            fiorellino(f, 1.0, i >= n - 2 ? 2 : i >= n - 4 ? 1 : 0);
        }
        // The catkin's outline encloses the axis. The spadix adds a translucent spathe (alpha 120)
        // on the left, so the flowers show through it.
        if (v == u"amento") {
            p.setPen(penna(1, QColor(0x8a, 0x7a, 0x40)));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(cima.x() - s * 0.09, cima.y() + H * 0.15, s * 0.18, H * 0.8), s * 0.08, s * 0.08);
        }
        if (v == u"spadice") {
            QPainterPath spata;
            spata.moveTo(base + QPointF(0, -H * 0.1));
            spata.cubicTo(base + QPointF(-s * 0.35, -H * 0.4), base + QPointF(-s * 0.2, -H * 1.0), base + QPointF(0, -H * 1.05));
            p.setPen(penna(1.5, QColor(0x5a, 0x8a, 0x40)));
            p.setBrush(QColor(0x9a, 0xc8, 0x70, 120));
            p.drawPath(spata);
            ancora(a, "spata", base + QPointF(-s * 0.22, -H * 0.5));
        }
        ancora(a, "asse", base + (cima - base) * 0.12);
        ancora(a, "fiore", base + (cima - base) * 0.34 + QPointF(s * 0.1, 0));
    } else if (v == u"corimbo") {
        linea(base, cima + QPointF(0, H * 0.3));
        const int n = 6;
        for (int i = 0; i < n; ++i) {
            const double t = 0.2 + 0.6 * i / n;
            const QPointF q = base + (cima - base) * t;
            const int lato = i % 2 ? 1 : -1;
            // Stalks leave the axis at successive heights but all end on one level, the lower ones
            // reaching farther out (from 42% of s, 7% less per step), which flattens the top.
            const QPointF f(r.center().x() + lato * s * (0.42 - 0.07 * i), cima.y() + H * 0.12);
            linea(q, f, 1.2);
            fiorellino(f, 1.0, i >= 4 ? 2 : 0);
        }
        ancora(a, "fiore", QPointF(r.center().x() + s * 0.35, cima.y() + H * 0.12));
    } else if (v == u"ombrella") {
        const QPointF nodo = base + QPointF(0, -H * 0.45);
        linea(base, nodo);
        for (int i = 0; i < 7; ++i) {
            // Seven rays from one node spread from −1 to +1 rad, each 0.5·H long.
            const double ang = -1.0 + 2.0 * i / 6;
            const QPointF f = nodo + QPointF(std::sin(ang) * H * 0.5, -std::cos(ang) * H * 0.5);
            linea(nodo, f, 1.2);
            fiorellino(f);
        }
        ancora(a, "raggio", nodo + QPointF(H * 0.15, -H * 0.2));
        ancora(a, "fiore", nodo + QPointF(H * 0.42, -H * 0.28));
    } else if (v == u"capolino") {
        linea(base, cima + QPointF(0, H * 0.35));
        const QPointF c = cima + QPointF(0, H * 0.3);
        p.setPen(penna(1.2, QColor(0x4a, 0x7a, 0x30)));
        p.setBrush(QColor(0xa8, 0xcc, 0x80));
        // The receptacle is the upper half of an ellipse, a chord from 0 to 180 degrees given in
        // sixteenths as Qt expects.
        p.drawChord(QRectF(c.x() - s * 0.3, c.y() - s * 0.12, s * 0.6, s * 0.24), 0, 180 * 16);
        for (int i = 0; i < 9; ++i) {
            const double x = -0.26 + 0.52 * i / 8;
            // Nine florets on a dome: x runs from −0.26 to +0.26 of s, lifted by
            // 0.06·s·√(1−(x/0.3)²), the top of an ellipse of half-width 0.3. The middle three use
            // shade 2, the next two on each side shade 1, and the two ends shade 0.
            fiorellino(c + QPointF(x * s, -s * 0.06 * std::sqrt(1 - std::pow(x / 0.3, 2)) - rf), 0.8, std::abs(i - 4) < 2 ? 2 : std::abs(i - 4) < 4 ? 1 : 0);
        }
        ancora(a, "ricettacolo", c + QPointF(s * 0.2, 0));
        ancora(a, "fiore", c + QPointF(-s * 0.2, -s * 0.08));
    } else if (v == u"cima_unipara" || v == u"cima_elicoide" || v == u"cima_scorpioide") {
        QPointF o = base;
        double ang = 0;
        // Six segments of 0.17·H. Each new segment starts a quarter of the way back from the
        // previous tip (o = e + (o−e)·0.25), and its flower sits just past the tip. scorpioide
        // keeps turning 0.45 rad the same way, so it curls; the others alternate −0.7 and +0.7, so
        // the direction zigzags between −0.7 and 0.
        for (int i = 0; i < 6; ++i) {
            const QPointF e = o + QPointF(std::sin(ang) * H * 0.17, -std::cos(ang) * H * 0.17);
            linea(o, e);
            fiorellino(e + QPointF(std::sin(ang) * rf, -std::cos(ang) * rf), 1.0, i == 0 ? 0 : i < 3 ? 1 : 2);
            const bool scorpioide = v == u"cima_scorpioide";
            ang += scorpioide ? 0.45 : (i % 2 ? 0.7 : -0.7);
            o = e + (o - e) * 0.25;
        }
        ancora(a, "fiore", base + QPointF(rf * 1.5, -H * 0.17));
    } else if (v == u"cima_bipara" || v == u"dicasio" || v == u"pleiocasio") {
        const int rami = v == u"pleiocasio" ? 4 : 2;
        // Recursive: each branch ends in a flower and, above level 0, splits into rami
        // sub-branches 60% as long. Two branches spread at ±0.6 rad; four spread at −0.9, −0.3,
        // 0.3 and 0.9. Starting at level 2, a dichasium draws 1 + 2 + 4 = 7 segments and a
        // pleiochasium 1 + 4 + 16 = 21. The shade is 2 − level, so the first flower is darkest and
        // the outermost are palest.
        std::function<void(QPointF, double, double, int)> ramo = [&](QPointF o, double ang, double l, int liv) {
            const QPointF e = o + QPointF(std::sin(ang) * l, -std::cos(ang) * l);
            linea(o, e);
            fiorellino(e, 1.0, 2 - liv);
            if (liv == 0)
                return;
            for (int k = 0; k < rami; ++k) {
                const double da = rami == 2 ? (k ? 0.6 : -0.6) : -0.9 + 1.8 * k / (rami - 1);
                ramo(e + QPointF(std::sin(ang + da) * rf, -std::cos(ang + da) * rf), ang + da, l * 0.6, liv - 1);
            }
        };
        ramo(base, 0, H * 0.42, 2);
        ancora(a, "fiore", base + QPointF(0, -H * 0.42));
    } else if (v == u"pannocchia" || v == u"grappolo_composto") {
        linea(base, cima);
        // Five branches on each side, from 20% to 76% of the axis and shorter toward the top, each
        // carrying three flowers on short stalks.
        for (int i = 0; i < 5; ++i) {
            const double t = 0.2 + 0.7 * i / 5;
            const QPointF q = base + (cima - base) * t;
            for (int lato : {-1, 1}) {
                const double l = s * 0.3 * (1 - t * 0.7);
                const QPointF e = q + QPointF(lato * l, -s * 0.12);
                linea(q, e, 1.4);
                for (int k = 1; k <= 3; ++k) {
                    const QPointF f = q + (e - q) * (k / 3.0);
                    linea(f, f + QPointF(0, -s * 0.04), 1);
                    fiorellino(f + QPointF(0, -s * 0.04 - rf), 0.7);
                }
            }
        }
        fiorellino(cima + QPointF(0, -rf), 0.7, 2);
        ancora(a, "asse", base + (cima - base) * 0.1);
        ancora(a, "fiore", base + (cima - base) * 0.3 + QPointF(s * 0.25, -s * 0.16));
    } else if (v == u"ombrella_composta") {
        const QPointF nodo = base + QPointF(0, -H * 0.4);
        linea(base, nodo);
        // Five primary rays from −0.9 to +0.9 rad, each ending in five secondary rays: 25 small
        // flowers in all.
        for (int i = 0; i < 5; ++i) {
            const double ang = -0.9 + 1.8 * i / 4;
            const QPointF e = nodo + QPointF(std::sin(ang) * H * 0.35, -std::cos(ang) * H * 0.35);
            linea(nodo, e, 1.4);
            for (int k = 0; k < 5; ++k) {
                const double b = -0.8 + 1.6 * k / 4;
                const QPointF f = e + QPointF(std::sin(b) * H * 0.13, -std::cos(b) * H * 0.13);
                linea(e, f, 1);
                fiorellino(f, 0.6);
            }
        }
        ancora(a, "ombrella", nodo + QPointF(H * 0.2, -H * 0.25));
        ancora(a, "ombrelletta", nodo + QPointF(-H * 0.26, -H * 0.4));
    } else if (v == u"spiga_composta") {
        linea(base, cima);
        // Eight spikelets alternating sides, each made of three small flowers stepping outward and
        // slightly up.
        for (int i = 0; i < 8; ++i) {
            const double t = 0.15 + 0.8 * i / 8;
            const QPointF q = base + (cima - base) * t;
            const int lato = i % 2 ? 1 : -1;
            for (int k = 0; k < 3; ++k)
                fiorellino(q + QPointF(lato * (rf * 1.3 + k * rf * 1.4), -k * rf * 0.7), 0.65);
        }
        ancora(a, "spighetta", base + (cima - base) * 0.5 + QPointF(rf * 3, 0));
    } else if (v == u"corimbo_composto" || v == u"capolini_in_corimbo") {
        linea(base, cima + QPointF(0, H * 0.35));
        // Five stalks leave the axis between 30% and 70% of its height and end in heads spaced 18%
        // of s apart on one level.
        for (int i = 0; i < 5; ++i) {
            const QPointF q = base + (cima - base) * (0.3 + 0.1 * i);
            const QPointF e(r.center().x() + (i - 2) * s * 0.18, cima.y() + H * 0.15);
            linea(q, e, 1.2);
            p.setPen(penna(1, QColor(0x4a, 0x7a, 0x30)));
            p.setBrush(QColor(0xf4, 0xe0, 0x60));
            p.drawEllipse(e, rf * 1.6, rf * 1.1);
        }
        ancora(a, "capolino", QPointF(r.center().x() + s * 0.36, cima.y() + H * 0.15));
    }
}

// --- fruits, seeds ---------------------------------------------------------------------------

void drupaSezione(QPainter &p, const QRectF &r, Ancore *a)
{
    // Draws a drupe cut in half: skin, flesh, a pointed stone and the seed inside it, with anchors
    // for the three fruit wall layers, the whole pericarp and the seed.
    const QPointF c = r.center() + QPointF(0, r.height() * 0.05);
    const double s = std::min(r.width(), r.height()) * 0.42;
    stelo(p, c + QPointF(0, -s * 0.95), c + QPointF(s * 0.05, -s * 1.15), 3, Verde);
    p.setPen(penna(3, QColor(0xb0, 0x20, 0x30)));
    p.setBrush(QColor(0xf8, 0xd0, 0x90));
    p.drawEllipse(c, s * 0.9, s * 0.92);
    p.setPen(penna(1.5, QColor(0x8a, 0x5a, 0x30)));
    p.setBrush(QColor(0xc8, 0x98, 0x60));
    QPainterPath nocciolo;
    nocciolo.moveTo(c + QPointF(0, -s * 0.55));
    nocciolo.cubicTo(c + QPointF(s * 0.45, -s * 0.35), c + QPointF(s * 0.4, s * 0.4), c + QPointF(0, s * 0.55));
    nocciolo.cubicTo(c + QPointF(-s * 0.4, s * 0.4), c + QPointF(-s * 0.45, -s * 0.35), c + QPointF(0, -s * 0.55));
    p.drawPath(nocciolo);
    p.setBrush(QColor(0xf0, 0xe0, 0xb8));
    p.drawEllipse(c, s * 0.18, s * 0.32);
    ancora(a, "epicarpo", c + QPointF(s * 0.64, -s * 0.64));
    ancora(a, "mesocarpo", c + QPointF(s * 0.6, s * 0.2));
    ancora(a, "endocarpo", c + QPointF(-s * 0.3, -s * 0.2));
    ancora(a, "seme", c + QPointF(0, s * 0.1));
    ancora(a, "pericarpo", c + QPointF(-s * 0.75, s * 0.3));
}

void semeSezione(QPainter &p, const QRectF &r, Ancore *a)
{
    // A bean seed opened: the two cotyledons and the embryo axis between them.
    const QPointF c = r.center();
    // The outline is two humps meeting at a notch 0.3·s below c, where the hilum is drawn; the
    // line across at −0.05·s separates the two cotyledons.
    const double s = std::min(r.width(), r.height()) * 0.42;
    QPainterPath seme;
    seme.moveTo(c + QPointF(-s, 0));
    seme.cubicTo(c + QPointF(-s, -s * 0.75), c + QPointF(s, -s * 0.75), c + QPointF(s, 0));
    seme.cubicTo(c + QPointF(s, s * 0.65), c + QPointF(s * 0.2, s * 0.55), c + QPointF(0, s * 0.3));
    seme.cubicTo(c + QPointF(-s * 0.2, s * 0.55), c + QPointF(-s, s * 0.65), c + QPointF(-s, 0));
    p.setPen(penna(3, QColor(0x8a, 0x40, 0x30)));
    p.setBrush(QColor(0xf4, 0xec, 0xc8));
    p.drawPath(seme);
    p.setPen(penna(1.2, QColor(0xa0, 0x90, 0x60)));
    p.drawLine(c + QPointF(-s * 0.9, -s * 0.05), c + QPointF(s * 0.9, -s * 0.05));
    // Embryo.
    p.setPen(penna(1.2, QColor(0x6a, 0x8a, 0x30)));
    p.setBrush(QColor(0xd0, 0xe0, 0x90));
    QPainterPath emb;
    emb.moveTo(c + QPointF(-s * 0.05, s * 0.28));
    emb.cubicTo(c + QPointF(-s * 0.15, s * 0.0), c + QPointF(-s * 0.1, -s * 0.25), c + QPointF(s * 0.08, -s * 0.3));
    emb.lineTo(c + QPointF(s * 0.1, -s * 0.2));
    emb.cubicTo(c + QPointF(0, -s * 0.1), c + QPointF(0, s * 0.1), c + QPointF(s * 0.05, s * 0.28));
    emb.closeSubpath();
    p.drawPath(emb);
    p.setBrush(QColor(0x9a, 0xc0, 0x60));
    p.drawEllipse(c + QPointF(s * 0.12, -s * 0.32), s * 0.06, s * 0.04);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x3a, 0x30));
    p.drawEllipse(c + QPointF(0, s * 0.36), s * 0.12, s * 0.04);
    ancora(a, "tegumento", c + QPointF(s * 0.7, -s * 0.42));
    ancora(a, "cotiledoni", c + QPointF(-s * 0.55, -s * 0.25));
    ancora(a, "embrione", c + QPointF(-s * 0.08, 0));
    ancora(a, "radichetta", c + QPointF(0, s * 0.24));
    ancora(a, "piumetta", c + QPointF(s * 0.12, -s * 0.32));
    ancora(a, "ilo", c + QPointF(0, s * 0.37));
    ancora(a, "micropilo", c + QPointF(s * 0.1, s * 0.33));
}

// Draws a seedling over soil at half the height. The empty seed coat lies to the left, and a
// curved hypocotyl rises to 0.65·s. Two seed leaves spread at ±95, and two true leaves at ±25 are
// drawn over them. The root has one level of branching, four segments in all.
void germinazione(QPainter &p, const QRectF &r, Casuale &rng, Ancore *a)
{
    const double y0 = r.top() + r.height() * 0.5;
    suolo(p, r, y0);
    const QPointF c(r.center().x(), y0);
    const double s = r.height() * 0.45;
    p.setPen(penna(1, QColor(0x8a, 0x40, 0x30)));
    p.setBrush(QColor(0xb0, 0x70, 0x50));
    p.drawEllipse(c + QPointF(-s * 0.5, s * 0.25), s * 0.16, s * 0.1);
    ancora(a, "tegumento", c + QPointF(-s * 0.5, s * 0.25));
    QPainterPath ipo(c + QPointF(0, s * 0.1));
    ipo.cubicTo(c + QPointF(0, -s * 0.2), c + QPointF(s * 0.02, -s * 0.5), c + QPointF(0, -s * 0.65));
    p.setPen(penna(3, QColor(0x9a, 0xc0, 0x60)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ipo);
    ancora(a, "ipocotile", c + QPointF(0, -s * 0.25));
    QJsonObject cot{{QStringLiteral("forma"), QStringLiteral("ellittica")}, {QStringLiteral("colore"), QStringLiteral("#9ac060")}, {QStringLiteral("picciolo"), 0.0}};
    foglia(p, c + QPointF(0, -s * 0.55), s * 0.3, -95, cot);
    foglia(p, c + QPointF(0, -s * 0.55), s * 0.3, 95, cot);
    ancora(a, "cotiledoni", c + QPointF(s * 0.22, -s * 0.57));
    QJsonObject vera{{QStringLiteral("forma"), QStringLiteral("ovata")}, {QStringLiteral("margine"), QStringLiteral("seghettato")}, {QStringLiteral("colore"), Verde.name()}};
    foglia(p, c + QPointF(0, -s * 0.65), s * 0.3, -25, vera);
    foglia(p, c + QPointF(0, -s * 0.65), s * 0.3, 25, vera);
    ancora(a, "prime_foglie", c + QPointF(s * 0.1, -s * 0.85));
    radiceRamo(p, c + QPointF(0, s * 0.1), 0, s * 0.8, 1, 3, rng);
    ancora(a, "radichetta", c + QPointF(0, s * 0.6));
}

// Draws one stage from flower to fruit. fiore gives the open flower, allegagione a small ovary
// with five short stubs round its top, and any other variant a ripe pome that passes the anchors
// on.
void fruttificazione(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height()) * 0.45;
    if (v == u"fiore") {
        QJsonObject f{{QStringLiteral("colore"), QStringLiteral("#f8f0f4")}, {QStringLiteral("centro"), QStringLiteral("#f0c030")}};
        stelo(p, c + QPointF(0, s), c, 3, Verde);
        fiore(p, c, s * 0.7, f);
        ancora(a, "fiore", c + QPointF(s * 0.4, -s * 0.2));
    } else if (v == u"allegagione") {
        stelo(p, c + QPointF(0, s), c, 3, Verde);
        p.setPen(penna(1, QColor(0x5a, 0x8a, 0x3a)));
        p.setBrush(QColor(0x9a, 0xc0, 0x50));
        p.drawEllipse(c + QPointF(0, -s * 0.1), s * 0.2, s * 0.2);
        p.setPen(penna(1, QColor(0x8a, 0x60, 0x40)));
        for (int i = 0; i < 5; ++i) {
            const double ang = -0.8 + 0.4 * i;
            p.drawLine(c + QPointF(0, -s * 0.3), c + QPointF(std::sin(ang) * s * 0.2, -s * 0.3 - std::cos(ang) * s * 0.15));
        }
        ancora(a, "ovario", c + QPointF(s * 0.15, -s * 0.1));
    } else {
        QJsonObject fr{{QStringLiteral("tipo"), QStringLiteral("pomo")}, {QStringLiteral("colore"), QStringLiteral("#d84030")}};
        frutto(p, c, s * 0.9, fr, rng, a);
    }
}

// --- organisms --------------------------------------------------------------------------------

void organismo(QPainter &p, const QRectF &r, const QString &v, Casuale &rng, Ancore *a)
{
    // Draws a sample organism per variant. Bacteria, single cells, fungi, a butterfly, algae,
    // lichen, a cone scale and a plant cell are simple shapes drawn here. The plant groups are
    // whole plants from pianta, inset 4 px. The generator places the bacteria and the lichen
    // patches and is also handed to pianta.
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height()) * 0.42;
    if (v == u"batterio") {
        // Five rods at random places within ±60% of s and at random angles, each with a short
        // tail; every rod uses three random draws.
        for (int i = 0; i < 5; ++i) {
            const QPointF q = c + QPointF(rng.tra(-0.6, 0.6) * s, rng.tra(-0.6, 0.6) * s);
            p.save();
            p.translate(q);
            p.rotate(rng.tra(0, 180));
            p.setPen(penna(1.2, QColor(0x6a, 0x4a, 0x8a)));
            p.setBrush(QColor(0xc8, 0xb0, 0xe0));
            p.drawRoundedRect(QRectF(-s * 0.25, -s * 0.09, s * 0.5, s * 0.18), s * 0.09, s * 0.09);
            p.drawLine(QPointF(s * 0.25, 0), QPointF(s * 0.45, s * 0.05));
            p.restore();
        }
        ancora(a, "cellula", c);
    } else if (v == u"protista" || v == u"alga_unicellulare") {
        p.setPen(penna(1.4, QColor(0x3a, 0x6a, 0x40)));
        p.setBrush(QColor(0xb8, 0xe0, 0x98));
        p.drawEllipse(c, s * 0.45, s * 0.65);
        p.setBrush(QColor(0x3a, 0x9a, 0x40));
        p.drawEllipse(c + QPointF(0, s * 0.15), s * 0.3, s * 0.35);
        p.setBrush(QColor(0xd04030));
        p.drawEllipse(c + QPointF(s * 0.15, -s * 0.4), s * 0.06, s * 0.06);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - s * 0.5, c.y() - s * 1.2, s * 0.5, s * 0.6), 0, 180 * 16);
        p.drawArc(QRectF(c.x(), c.y() - s * 1.2, s * 0.5, s * 0.6), 0, 180 * 16);
        ancora(a, "cellula", c);
    } else if (v == u"fungo") {
        p.setPen(penna(1.4, QColor(0x8a, 0x6a, 0x4a)));
        p.setBrush(QColor(0xf0, 0xe8, 0xd8));
        p.drawRect(QRectF(c.x() - s * 0.12, c.y() - s * 0.1, s * 0.24, s * 0.9));
        QPainterPath cappello;
        cappello.moveTo(c + QPointF(-s * 0.75, 0));
        cappello.cubicTo(c + QPointF(-s * 0.7, -s * 0.8), c + QPointF(s * 0.7, -s * 0.8), c + QPointF(s * 0.75, 0));
        cappello.closeSubpath();
        p.setBrush(QColor(0xb0, 0x70, 0x40));
        p.drawPath(cappello);
        p.setPen(penna(1, QColor(0xe0, 0xd0, 0xb0)));
        for (int i = 0; i < 15; ++i) {
            const double x = -0.7 + 1.4 * i / 14;
            p.drawLine(c + QPointF(x * s, 0), c + QPointF(x * s * 0.3, s * 0.08));
        }
        ancora(a, "fungo", c + QPointF(0, -s * 0.4));
    } else if (v == u"pianta") {
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("erba")}, {QStringLiteral("fusti"), 1},
                        {QStringLiteral("fiore"), QJsonObject{{QStringLiteral("colore"), QStringLiteral("#e8c030")}}}};
        pianta(p, r.adjusted(4, 4, -4, -4), asp, rng);
        ancora(a, "pianta", c);
    } else if (v == u"animale") {
        // A butterfly.
        for (int lato : {-1, 1}) {
            p.save();
            p.translate(c);
            // Scaling x by lato mirrors the same wing pair for the left side, so both sides come
            // from one drawing.
            p.scale(lato, 1);
            p.setPen(penna(1.2, QColor(0x5a, 0x3a, 0x20)));
            p.setBrush(QColor(0xe8, 0x90, 0x30));
            p.drawEllipse(QPointF(s * 0.38, -s * 0.25), s * 0.38, s * 0.3);
            p.setBrush(QColor(0xd0, 0x70, 0x20));
            p.drawEllipse(QPointF(s * 0.28, s * 0.28), s * 0.25, s * 0.22);
            p.setBrush(QColor(0x2a, 0x20, 0x20));
            p.drawEllipse(QPointF(s * 0.5, -s * 0.3), s * 0.06, s * 0.06);
            p.drawLine(QPointF(0, -s * 0.5), QPointF(s * 0.15, -s * 0.85));
            p.restore();
        }
        p.setBrush(QColor(0x3a, 0x2a, 0x20));
        p.drawEllipse(c, s * 0.06, s * 0.45);
        ancora(a, "animale", c);
    } else if (v == u"alga") {
        for (int k = 0; k < 5; ++k) {
            // Five wavy filaments, each with its sine phase shifted by its index so they do not
            // sway in step.
            QPainterPath fil(c + QPointF((k - 2) * s * 0.15, s * 0.9));
            for (int i = 1; i <= 20; ++i) {
                const double t = i / 20.0;
                fil.lineTo(c + QPointF((k - 2) * s * 0.15 + std::sin(t * 6 + k) * s * 0.15, s * 0.9 - t * s * 1.7));
            }
            p.setPen(penna(3, QColor(0x3a, 0x8a, 0x50)));
            p.setBrush(Qt::NoBrush);
            p.drawPath(fil);
        }
        ancora(a, "tallo", c + QPointF(s * 0.2, 0));
    } else if (v == u"alga_laminare") {
        QPainterPath lam;
        lam.moveTo(c + QPointF(0, s * 0.9));
        // The blade's outline goes up the right side and back down the left. Its width is
        // 0.55·s·sin(πt), zero at both ends. A small ripple at a different frequency on each side
        // (30 and 27) keeps the edges from mirroring each other.
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            lam.lineTo(c + QPointF(s * 0.55 * std::sin(Pi * t) + std::sin(t * 30) * s * 0.03, s * 0.9 - t * s * 1.8));
        }
        for (int i = 40; i >= 0; --i) {
            const double t = i / 40.0;
            lam.lineTo(c + QPointF(-s * 0.55 * std::sin(Pi * t) + std::sin(t * 27) * s * 0.03, s * 0.9 - t * s * 1.8));
        }
        p.setPen(penna(1.4, QColor(0x2a, 0x7a, 0x3a)));
        p.setBrush(QColor(0x6a, 0xc0, 0x60));
        p.drawPath(lam);
        ancora(a, "tallo", c);
    } else if (v == u"lichene") {
        p.fillRect(r.adjusted(4, 4, -4, -4), QColor(0xa8, 0xa0, 0x98));
        for (int i = 0; i < 14; ++i) {
            const QPointF q = c + QPointF(rng.tra(-0.6, 0.6) * s, rng.tra(-0.6, 0.6) * s);
            p.setPen(penna(1, QColor(0x9a, 0x8a, 0x30)));
            p.setBrush(QColor(0xe0, 0xb0, 0x30));
            p.drawEllipse(q, s * rng.tra(0.15, 0.3), s * rng.tra(0.1, 0.2));
        }
        ancora(a, "tallo", c);
    } else if (v == u"muschio") {
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("muschio")}, {QStringLiteral("frutto"), QJsonObject{{QStringLiteral("tipo"), QStringLiteral("capsula_muschio")}, {QStringLiteral("colore"), QStringLiteral("#a06030")}}}};
        pianta(p, r.adjusted(4, 10, -4, -4), asp, rng);
        ancora(a, "pianta", c + QPointF(0, s * 0.5));
    } else if (v == u"felce") {
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("felce")}, {QStringLiteral("fronde"), 5}};
        pianta(p, r.adjusted(4, 4, -4, -4), asp, rng);
        ancora(a, "fronda", c);
    } else if (v == u"equiseto") {
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("equiseto")}, {QStringLiteral("fusti"), 3}, {QStringLiteral("strobilo"), QStringLiteral("si")}};
        pianta(p, r.adjusted(4, 4, -4, -4), asp, rng);
        ancora(a, "fusto", c);
    } else if (v == u"licopodio") {
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("licopodio")}};
        pianta(p, r.adjusted(4, 4, -4, -4), asp, rng);
        ancora(a, "strobilo", c);
    } else if (v == u"conifera") {
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("conifera")}, {QStringLiteral("foglia"), QStringLiteral("aghi")}};
        pianta(p, r.adjusted(4, 4, -4, -4), asp, rng);
        ancora(a, "pianta", c);
    } else if (v == u"latifoglia") {
        QJsonObject asp{{QStringLiteral("portamento"), QStringLiteral("albero")}};
        pianta(p, r.adjusted(4, 4, -4, -4), asp, rng);
        ancora(a, "pianta", c);
    } else if (v == u"squama_pigna") {
        // A cone scale carrying two naked ovules.
        QPainterPath sq;
        sq.moveTo(c + QPointF(0, s * 0.8));
        sq.cubicTo(c + QPointF(-s * 0.9, s * 0.3), c + QPointF(-s * 0.8, -s * 0.8), c + QPointF(0, -s * 0.85));
        sq.cubicTo(c + QPointF(s * 0.8, -s * 0.8), c + QPointF(s * 0.9, s * 0.3), c + QPointF(0, s * 0.8));
        p.setPen(penna(1.4, QColor(0x7a, 0x50, 0x30)));
        p.setBrush(QColor(0xc8, 0x98, 0x60));
        p.drawPath(sq);
        p.setBrush(QColor(0xf0, 0xe0, 0xb0));
        for (int lato : {-1, 1})
            p.drawEllipse(c + QPointF(lato * s * 0.28, s * 0.35), s * 0.16, s * 0.24);
        ancora(a, "squama", c + QPointF(0, -s * 0.4));
        ancora(a, "ovulo", c + QPointF(s * 0.28, s * 0.35));
    } else if (v == u"cellula_vegetale") {
        // The cell wall is a thick rounded rectangle 2.2·s by 1.7·s and the membrane a thin one 6
        // px inside it. A large vacuole fills the middle, and the nucleus sits to the upper right.
        const QRectF cr(c.x() - s * 1.1, c.y() - s * 0.85, s * 2.2, s * 1.7);
        p.setPen(penna(5, QColor(0x6a, 0x9a, 0x40)));
        p.setBrush(QColor(0xe8, 0xf4, 0xd8));
        p.drawRoundedRect(cr, s * 0.12, s * 0.12);
        p.setPen(penna(1.2, QColor(0x9a, 0xb0, 0x70)));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cr.adjusted(6, 6, -6, -6), s * 0.1, s * 0.1);
        p.setPen(penna(1.2, QColor(0x6a, 0x8a, 0xb0)));
        p.setBrush(QColor(0xd0, 0xe4, 0xf4));
        p.drawRoundedRect(QRectF(c.x() - s * 0.55, c.y() - s * 0.45, s * 1.1, s * 0.9), s * 0.35, s * 0.35);
        p.setPen(penna(1.2, QColor(0x7a, 0x50, 0x60)));
        p.setBrush(QColor(0xd8, 0xb0, 0xc8));
        const QPointF nucleo(c.x() + s * 0.78, c.y() - s * 0.45);
        p.drawEllipse(nucleo, s * 0.2, s * 0.18);
        p.setBrush(QColor(0x9a, 0x60, 0x80));
        p.drawEllipse(nucleo, s * 0.06, s * 0.06);
        // Nine chloroplasts on an ellipse round the vacuole, each turned to lie along the ellipse;
        // any within 0.3·s of the nucleus centre is skipped so it does not cover the nucleus.
        for (int i = 0; i < 9; ++i) {
            const double ang = 2 * Pi * i / 9;
            const QPointF q(c.x() + std::cos(ang) * s * 0.85, c.y() + std::sin(ang) * s * 0.62);
            if (std::hypot(q.x() - nucleo.x(), q.y() - nucleo.y()) < s * 0.3)
                continue;
            p.save();
            p.translate(q);
            p.rotate(ang * 180 / Pi + 90);
            p.setPen(penna(1, QColor(0x2a, 0x6a, 0x20)));
            p.setBrush(QColor(0x5a, 0xa8, 0x40));
            p.drawEllipse(QPointF(0, 0), s * 0.13, s * 0.07);
            p.restore();
        }
        ancora(a, "parete", QPointF(cr.left() + 2, cr.center().y() + s * 0.4));
        ancora(a, "membrana", QPointF(cr.left() + 8, cr.top() + s * 0.3));
        ancora(a, "vacuolo", c);
        ancora(a, "nucleo", nucleo);
        // Points at the chloroplast with index 2 (80°), below and right of the centre, far from
        // the nucleus, so it is not skipped.
        ancora(a, "cloroplasti", QPointF(c.x() + std::cos(2 * Pi * 2 / 9) * s * 0.85, c.y() + std::sin(2 * Pi * 2 / 9) * s * 0.62));
        ancora(a, "citoplasma", QPointF(c.x() - s * 0.8, c.y() + s * 0.55));
    }
}

} // namespace

// Draws one named drawing: tipo picks the routine and variante its variant. The painter state is
// saved on entry and restored at the end, so the pen, brush and antialiasing set inside are undone
// for the caller. An unknown tipo draws a red frame with the name inside it.
void schizzo(QPainter &p, const QRectF &r, const QJsonObject &d, Casuale &rng, Ancore *ancore)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QString tipo = campo(d, "tipo", "");
    const QString v = campo(d, "variante", "");
    if (tipo == u"foglia") {
        const QString forma = campo(d, "forma", "");
        const QString base = campo(d, "base", "");
        // Compound and broad shapes may use up to 1.1 times the width as leaf length, narrower
        // ones up to 1.8 times.
        const bool larga = campo(d, "composta", "") != u"" || forma == u"palmata" || forma == u"reniforme"
            || forma == u"flabellata" || forma == u"peltata" || forma == u"orbicolare" || forma == u"deltoide";
        // Lobes below the petiole's end need room under the base point.
        const double sotto = (forma == u"sagittata" || base == u"sagittata") ? 0.3
            : (forma == u"astata" || base == u"astata") ? 0.08
            : (forma == u"cuoriforme" || forma == u"reniforme" || base == u"cordata") ? 0.12 : 0.0;
        // L fits the leaf's full extent, L·(1+sotto), into 95% of the height. At height 200 an
        // ovate leaf gets L = 190, while a sagittate one gets 190/1.3 ≈ 146.
        double L = std::min(r.height() * 0.95 / (1 + sotto), r.width() * (larga ? 1.1 : 1.8));
        QJsonObject f = d;
        // A default petiole is added only when the description gives none; an explicit 0 is kept.
        if (!f.contains(QStringLiteral("picciolo")))
            f[QStringLiteral("picciolo")] = 0.12;
        // The base point is raised from the bottom by the margin left round the extent plus 88% of
        // the lobe depth. For the examples above, the ovate leaf's base is at bottom − 5 and the
        // sagittate one at bottom − 5 − 146·0.3·0.88 ≈ bottom − 43.6.
        const double y = r.bottom() - (r.height() - L * (1 + sotto)) / 2 - L * sotto * 0.88;
        foglia(p, QPointF(r.center().x(), y), L, 0, f, ancore);
    } else if (tipo == u"fiore") {
        // The radius is 45% of the shorter side times the optional scala; forma becomes fiore's
        // tipo, attinomorfo if absent.
        const double R = std::min(r.width(), r.height()) * 0.45 * numero(d, "scala", 1.0);
        const QString tf = campo(d, "forma", "attinomorfo");
        QJsonObject f = d;
        f[QStringLiteral("tipo")] = tf;
        QPointF c = r.center();
        // Bell and urn flowers are anchored 12% below the top instead of at the centre, and are
        // drawn 1.2 times larger.
        if (tf == u"campanula" || tf == u"urceolato")
            c = QPointF(r.center().x(), r.top() + r.height() * 0.12);
        fiore(p, c, (tf == u"campanula" || tf == u"urceolato") ? R * 1.2 : R, f, numero(d, "rotazione", 0), ancore);
    } else if (tipo == u"frutto") {
        QJsonObject f = d;
        f[QStringLiteral("tipo")] = campo(d, "forma", "bacca");
        // forma becomes the fruit's tipo, bacca by default.
        frutto(p, r.center(), std::min(r.width(), r.height()) * 0.45, f, rng, ancore);
    } else if (tipo == u"infiorescenza") {
        schemaInfiorescenza(p, r, v, ancore);
    } else if (tipo == u"pianta") {
        pianta(p, r.adjusted(4, 4, -4, -4), d, rng, ancore);
    } else if (tipo == u"radice") radice(p, r, v.isEmpty() ? QStringLiteral("fittonante") : v, rng, ancore);
    else if (tipo == u"fusto_schema") fustoSchema(p, r, ancore);
    else if (tipo == u"fusto_sezione") sezioneFusto(p, r, v, rng, ancore);
    else if (tipo == u"fusto_aspetto") fustoAspetto(p, r, v, rng, ancore);
    else if (tipo == u"fusto_tipo") fustoTipo(p, r, v, rng, ancore);
    else if (tipo == u"ipogeo") ipogeo(p, r, v, rng, ancore);
    else if (tipo == u"modificazione") modificazione(p, r, v, rng, ancore);
    else if (tipo == u"disposizione") disposizione(p, r, v, rng, ancore);
    else if (tipo == u"inserzione") inserzione(p, r, v, ancore);
    else if (tipo == u"portamento_foglia") portamentoFoglia(p, r, v, ancore);
    else if (tipo == u"sezione_foglia") sezioneFoglia(p, r, ancore);
    else if (tipo == u"tipo_foglia") tipoFoglia(p, r, v, rng, ancore);
    else if (tipo == u"foglia_particolare") particolare(p, r, v, rng, ancore);
    else if (tipo == u"fiore_sezione") fioreSezione(p, r, d, ancore);
    else if (tipo == u"stame") stame(p, r, ancore);
    else if (tipo == u"pistillo") pistillo(p, r, ancore);
    else if (tipo == u"androceo") androceo(p, r, v, ancore);
    else if (tipo == u"ovario") ovario(p, r, v, ancore);
    else if (tipo == u"calice") calice(p, r, v, ancore);
    else if (tipo == u"corolla") corolla(p, r, v, ancore);
    else if (tipo == u"diagramma_fiorale") diagrammaFiorale(p, r, d, ancore);
    else if (tipo == u"drupa_sezione") drupaSezione(p, r, ancore);
    else if (tipo == u"seme_sezione") semeSezione(p, r, ancore);
    else if (tipo == u"germinazione") germinazione(p, r, rng, ancore);
    else if (tipo == u"fruttificazione") fruttificazione(p, r, v, rng, ancore);
    else if (tipo == u"organismo") organismo(p, r, v, rng, ancore);
    else {
        // The fallback marks an unknown tipo in the picture itself instead of leaving the cell
        // blank.
        p.setPen(penna(1, QColor(0xc0, 0x40, 0x40)));
        p.drawRect(r.adjusted(2, 2, -2, -2));
        p.drawText(r, Qt::AlignCenter, tipo);
    }
    p.restore();
}

namespace {

// Draws one grid cell: a rounded card, the drawing, and under it the caption in bold, split into
// lines at each newline.
void cellaGriglia(QPainter &p, const QRectF &cella, const QJsonObject &el, Casuale &rng, double pixelFont)
{
    const QFont f = carattere(pixelFont, true);
    const QFontMetricsF fm(f);
    const QString testo = el.value(QStringLiteral("etichetta")).toString();
    const QStringList righe = testo.split(u'\n');
    // The caption's height comes from its line count, so the drawing area ends just above it.
    // Three lines at 15 px give 49 px, so the drawing stops 51 px above the cell's bottom (49 plus
    // 2).
    const double hTesto = fm.height() * righe.size() + 4;
    const QRectF area = cella.adjusted(6, 4, -6, -hTesto - 2);
    p.save();
    p.setPen(QPen(QColor(0xc8, 0xbc, 0xa0), 1));
    p.setBrush(QColor(0xff, 0xfc, 0xf2));
    p.drawRoundedRect(cella.adjusted(2, 1, -2, -1), 6, 6);
    p.restore();
    Ancore ancore;
    p.save();
    // The clip is only a few pixels larger than the drawing area, so a drawing that overflows
    // cannot paint over the caption or the neighbouring cells.
    p.setClipRect(area.adjusted(-3, -2, 3, 1));
    schizzo(p, area, el.value(QStringLiteral("disegno")).toObject(), rng, &ancore);
    p.restore();
    p.save();
    p.setFont(f);
    p.setPen(QColor(0x2a, 0x3a, 0x6a));
    p.drawText(QRectF(cella.left() + 2, cella.bottom() - hTesto - 1, cella.width() - 4, hTesto), Qt::AlignHCenter | Qt::AlignTop, testo);
    p.restore();
}

// Draws one labelled diagram. The drawing is inset on both sides by the label column width and its
// anchors are collected. Each label whose key matches an anchor is then set in the left or right
// margin with a leader to its point.
void schema(QPainter &p, const QRectF &r, const QJsonObject &fig, Casuale &rng, double pixelFont)
{
    const QJsonObject et = fig.value(QStringLiteral("etichette")).toObject();
    const QFont font = carattere(pixelFont);
    const QFontMetricsF fm(font);
    double larghezzaEtichetta = 0;
    for (auto it = et.begin(); it != et.end(); ++it)
        larghezzaEtichetta = std::max(larghezzaEtichetta, fm.horizontalAdvance(it.value().toString()));
    // The column is the widest label plus 12 px, capped at 28% of the width on each side, so the
    // drawing keeps at least 44% of the width.
    larghezzaEtichetta = std::min(larghezzaEtichetta + 12, r.width() * 0.28);
    const QRectF area = r.adjusted(larghezzaEtichetta, 4, -larghezzaEtichetta, -4);
    Ancore ancore;
    schizzo(p, area, fig.value(QStringLiteral("disegno")).toObject(), rng, &ancore);
    // Labels in two columns, each sorted by the height of its point, spaced to never overlap.
    struct Voce { QPointF punto; QString testo; };
    QVector<Voce> sinistra, destra;
    const QStringList chiavi = et.keys();
    for (const QString &k : chiavi) {
        // Labels with no matching anchor are dropped without notice.
        if (!ancore.contains(k))
            continue;
        const Voce v{ancore.value(k), et.value(k).toString()};
        const QString lato = fig.value(QStringLiteral("lati")).toObject().value(k).toString();
        // lati may force a side: "s" puts the label on the left and any other non-empty value on
        // the right. With no entry, the side follows whether the point lies left of the drawing's
        // centre.
        if (lato == u"s" || (lato.isEmpty() && v.punto.x() < area.center().x()))
            sinistra << v;
        else
            destra << v;
    }
    // Sorts one side's labels by the height of their points, then makes two passes. The forward
    // pass sets each label at its point's height, or one step below the previous label if that is
    // lower, and never above the top. The backward pass clamps the last ones to the bottom and
    // pulls earlier ones up to keep a step between them. With a 15 px font the step is 21: points
    // at 100, 105 and 300 give 100, 121 and 300.
    auto disponi = [&](QVector<Voce> &voci, bool aDestra) {
        std::sort(voci.begin(), voci.end(), [](const Voce &x, const Voce &y) { return x.punto.y() < y.punto.y(); });
        const double passo = fm.height() + 6;
        double ultimo = r.top() - passo;
        QVector<double> ys;
        for (const Voce &v : voci) {
            double y = std::max(v.punto.y(), ultimo + passo);
            ys << y;
            ultimo = y;
        }
        // Push back up if the last ones overflow the area.
        double limite = r.bottom() - fm.height() / 2;
        for (int i = ys.size() - 1; i >= 0; --i) {
            if (ys[i] > limite)
                ys[i] = limite;
            limite = ys[i] - passo;
        }
        for (int i = 0; i < voci.size(); ++i) {
            const double x = aDestra ? area.right() + 6 : area.left() - 6;
            // etichetta gets the anchor point and the label position; x lies 6 px outside the
            // drawing area.
            etichetta(p, voci[i].punto, QPointF(x, ys[i]), voci[i].testo, pixelFont);
        }
    };
    disponi(sinistra, false);
    disponi(destra, true);
}

// Draws a tree of boxes from nodi. Each node names its parent by index, and a missing or negative
// padre makes it a root.
void albero(QPainter &p, const QRectF &r, const QJsonObject &fig, double pixelFont)
{
    // Boxes joined by lines: each node names its parent by index.
    const QJsonArray nodi = fig.value(QStringLiteral("nodi")).toArray();
    QVector<int> livello(nodi.size()), padre(nodi.size());
    int maxLiv = 0;
    for (int i = 0; i < nodi.size(); ++i) {
        const QJsonObject n = nodi.at(i).toObject();
        padre[i] = n.value(QStringLiteral("padre")).toInt(-1);
        // A node's level is its parent's level plus one, read as the loop goes, so every parent
        // must come before its children in the array.
        livello[i] = padre[i] < 0 ? 0 : livello[padre[i]] + 1;
        maxLiv = std::max(maxLiv, livello[i]);
    }
    // Leaves get consecutive slots; a parent sits over the middle of its children.
    QVector<double> x(nodi.size(), -1);
    int foglie = 0;
    // Depth-first: leaves take slots 0, 1, 2… in visiting order, and each parent is centred
    // between its first and last child. Example: root 0 has children 1 and 2, and node 1 has
    // children 3 and 4. Then 3→0, 4→1, 2→2, 1→0.5 and 0→1.25.
    std::function<void(int)> posa = [&](int i) {
        QVector<int> figli;
        for (int j = 0; j < nodi.size(); ++j)
            if (padre[j] == i)
                figli << j;
        if (figli.isEmpty()) {
            x[i] = foglie++;
            return;
        }
        for (int f : figli)
            posa(f);
        x[i] = (x[figli.front()] + x[figli.back()]) / 2;
    };
    for (int i = 0; i < nodi.size(); ++i)
        if (padre[i] < 0)
            posa(i);
    // The columns come from the number of leaves and the rows from the deepest level; centro puts
    // node i in the middle of its slot.
    const double colW = r.width() / std::max(1, foglie);
    const double rigaH = r.height() / (maxLiv + 1);
    const QFont f = carattere(pixelFont, true);
    const QFont fp = carattere(pixelFont * 0.85, false, true);
    auto centro = [&](int i) { return QPointF(r.left() + colW * (x[i] + 0.5), r.top() + rigaH * (livello[i] + 0.5)); };
    p.setPen(penna(1.6, QColor(0x6a, 0x8a, 0x5a)));
    for (int i = 0; i < nodi.size(); ++i)
        if (padre[i] >= 0) {
            const QPointF a0 = centro(padre[i]), b0 = centro(i);
            const double ym = (a0.y() + b0.y()) / 2;
            // Each edge is an elbow: down from the parent to halfway between the rows, across,
            // then down to the child. Edges are drawn before the boxes, so the boxes cover the
            // line ends.
            p.drawLine(a0, QPointF(a0.x(), ym));
            p.drawLine(QPointF(a0.x(), ym), QPointF(b0.x(), ym));
            p.drawLine(QPointF(b0.x(), ym), b0);
        }
    for (int i = 0; i < nodi.size(); ++i) {
        const QJsonObject n = nodi.at(i).toObject();
        const QString t = n.value(QStringLiteral("testo")).toString();
        const QString sotto = n.value(QStringLiteral("nota")).toString();
        const QFontMetricsF fm(f);
        // A box is the wider of its title and its note plus 16 px, capped at 96% of a column
        // (twice that for roots); a box with a note is two lines tall.
        const double w = std::min(colW * 0.96 * (padre[i] < 0 ? 2.0 : 1.0), std::max(fm.horizontalAdvance(t), QFontMetricsF(fp).horizontalAdvance(sotto)) + 16);
        const double h = fm.height() * (sotto.isEmpty() ? 1.0 : 2.0) + 10;
        const QRectF box(centro(i).x() - w / 2, centro(i).y() - h / 2, w, h);
        // An explicit colore wins; otherwise roots are green and other levels pale cream.
        const QColor fondo = colore(n.value(QStringLiteral("colore")), livello[i] == 0 ? QColor(0xd8, 0xe8, 0xc8) : QColor(0xf4, 0xf0, 0xdc));
        p.setPen(penna(1.4, QColor(0x6a, 0x8a, 0x5a)));
        p.setBrush(fondo);
        p.drawRoundedRect(box, 7, 7);
        p.setFont(f);
        p.setPen(QColor(0x2a, 0x3a, 0x2a));
        p.drawText(QRectF(box.left(), box.top() + 4, box.width(), fm.height()), Qt::AlignCenter, t);
        if (!sotto.isEmpty()) {
            p.setFont(fp);
            p.setPen(QColor(0x5a, 0x5a, 0x4a));
            p.drawText(QRectF(box.left() + 2, box.top() + 4 + fm.height(), box.width() - 4, fm.height()), Qt::AlignCenter, sotto);
        }
    }
}

// Draws rows of equal height. Each row has a square drawing at the left (row height minus 8), the
// formula in a large serif face in the top 55% of the rest, and a wrapped italic note below it.
void formula(QPainter &p, const QRectF &r, const QJsonObject &fig, Casuale &rng, double pixelFont)
{
    const QJsonArray righe = fig.value(QStringLiteral("righe")).toArray();
    // Dividing by at least 1 keeps an empty list from dividing by zero; the loop then draws
    // nothing.
    const double hRiga = r.height() / std::max<qsizetype>(1, righe.size());
    for (int i = 0; i < righe.size(); ++i) {
        const QJsonObject riga = righe.at(i).toObject();
        const QRectF rr(r.left(), r.top() + i * hRiga, r.width(), hRiga);
        const QRectF dis(rr.left(), rr.top() + 4, rr.height() - 8, rr.height() - 8);
        p.save();
        p.setPen(QPen(QColor(0xc8, 0xbc, 0xa0), 1));
        p.setBrush(QColor(0xff, 0xfc, 0xf2));
        p.drawRoundedRect(rr.adjusted(2, 2, -2, -2), 6, 6);
        p.restore();
        // The rows carry no labels, so no anchors are collected.
        schizzo(p, dis, riga.value(QStringLiteral("disegno")).toObject(), rng, nullptr);
        const QRectF testo(dis.right() + 10, rr.top() + 6, rr.right() - dis.right() - 16, rr.height() - 12);
        const QFont grande = carattere(pixelFont * 1.6, true, false, QStringLiteral("DejaVu Serif"));
        p.setFont(grande);
        p.setPen(QColor(0x6a, 0x1a, 0x1a));
        p.drawText(QRectF(testo.left(), testo.top(), testo.width(), testo.height() * 0.55), Qt::AlignLeft | Qt::AlignVCenter,
                   riga.value(QStringLiteral("formula")).toString());
        paragrafo(p, QRectF(testo.left(), testo.top() + testo.height() * 0.55, testo.width(), testo.height() * 0.45),
                  riga.value(QStringLiteral("nota")).toString(), carattere(pixelFont * 0.95, false, true), QColor(0x3a, 0x3a, 0x3a));
    }
}

} // namespace

// The public entry for a page or glossary figure: tipo picks the layout (schema by default), and
// carattere gives the base font size in pixels (13 by default).
void figura(QPainter &p, const QRectF &r, const QJsonObject &fig, Casuale &rng)
{
    const QString tipo = campo(fig, "tipo", "schema");
    const double pixelFont = numero(fig, "carattere", 13);
    if (tipo == u"griglia" || tipo == u"sequenza") {
        const QJsonArray el = fig.value(QStringLiteral("elementi")).toArray();
        const int n = int(el.size());
        // sequenza puts every element in one row, while griglia uses colonne or, without it, the
        // ceiling of √n. Seven elements give 3 columns and 3 rows.
        const int colonne = tipo == u"sequenza" ? n : std::max(1, int(numero(fig, "colonne", std::ceil(std::sqrt(double(n))))));
        const int righe = (n + colonne - 1) / colonne;
        const double gap = tipo == u"sequenza" ? 26 : 4;
        const double w = (r.width() - gap * (colonne - 1)) / colonne;
        const double h = r.height() / righe;
        for (int i = 0; i < n; ++i) {
            const int rr = i / colonne, cc = i % colonne;
            // The last row is centred when it is short.
            const int nellaRiga = rr == righe - 1 ? n - rr * colonne : colonne;
            // The last row's cells shift right by half the width of its missing cells. With 7
            // elements in 3 columns, the lone last cell moves by one cell plus a gap and sits in
            // the middle.
            const double offset = (colonne - nellaRiga) * (w + gap) / 2;
            const QRectF cella(r.left() + offset + cc * (w + gap), r.top() + rr * h, w, h);
            cellaGriglia(p, cella, el.at(i).toObject(), rng, pixelFont);
            // In a sequence, an arrow with a two-stroke head fills the 26 px gap between cells, 3
            // px clear of each.
            if (tipo == u"sequenza" && i < n - 1) {
                const QPointF a0(cella.right() + 3, cella.center().y()), b0(cella.right() + gap - 3, cella.center().y());
                p.setPen(penna(2.5, QColor(0x8a, 0x5a, 0x3a)));
                p.drawLine(a0, b0);
                p.drawLine(b0, b0 + QPointF(-7, -6));
                p.drawLine(b0, b0 + QPointF(-7, 6));
            }
        }
    } else if (tipo == u"albero") {
        albero(p, r, fig, pixelFont);
    } else if (tipo == u"formula") {
        formula(p, r, fig, rng, pixelFont);
    } else if (tipo == u"doppio") {
        // Two figures side by side (a scheme next to a table, say).
        const QJsonArray parti = fig.value(QStringLiteral("parti")).toArray();
        const double split = numero(fig, "divisione", 0.5);
        // Anything other than exactly two parts draws nothing. divisione is the left part's share
        // of the width, and each part is laid out by a recursive call, so it may itself be any
        // figure type.
        if (parti.size() == 2) {
            figura(p, QRectF(r.left(), r.top(), r.width() * split, r.height()), parti.at(0).toObject(), rng);
            figura(p, QRectF(r.left() + r.width() * split, r.top(), r.width() * (1 - split), r.height()), parti.at(1).toObject(), rng);
        }
    } else {
        schema(p, r, fig, rng, pixelFont);
    }
}

} // namespace Illustrazioni
