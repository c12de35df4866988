/*
 * Draws leaves and annotation elements with QPainter from JSON descriptions. A simple blade is
 * first built in a unit space, with the petiole at (0,0) and the tip near (0,-1): profilo picks a
 * width curve from the shape name, larghezza evaluates it, margine adds teeth or lobes, and
 * lemboCalcolato joins two mirrored sides into a closed path that lembo caches per thread. foglia
 * places that blade with a QTransform (translate, rotate in degrees, scale by length) and fills it
 * in lamina, where nervature draws veins by measuring the blade. Compound, lobed, fan, frond and
 * needle leaves are drawn as several blades or as foglia's own outlines. When asked, foglia
 * records named points in Ancore for labels, which etichetta draws.
 */
#include "campi_json.h"
#include "disegno.h"

#include <QFontMetricsF>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTextLayout>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <functional>

namespace Disegno {

namespace {

using CampiJson::Pi;
using CampiJson::campo;
using CampiJson::numero;

// Smoothstep: 0 below a, 1 above b, and 3t²−2t³ of the clamped fraction in between, e.g. liscio(0,
// 0.45, 0.225) = 0.5. Equal bounds give a hard step instead of dividing by zero.
double liscio(double a, double b, double x)
{
    if (a == b)
        return x < a ? 0 : 1;
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// W is the widest half-width of a blade of length 1, picco the fraction of the length where it is
// reached, and pieno the exponent on the sine curve (smaller is fuller). lineareProfilo switches
// to straight sides; apice and base are the defaults used when the JSON gives none.
struct Profilo
{
    double W = 0.15, picco = 0.32, pieno = 0.8;
    bool lineareProfilo = false;
    QString apice = QStringLiteral("acuto");
    QString base = QStringLiteral("cuneata");
};

// An unknown shape name keeps the member defaults, a slender blade widest near a third of its
// length.
Profilo profilo(const QString &forma)
{
    Profilo p;
    auto imposta = [&](double W, double picco, double pieno, const char *apice = "acuto", const char *base = "cuneata") {
        p.W = W;
        p.picco = picco;
        p.pieno = pieno;
        p.apice = QString::fromLatin1(apice);
        p.base = QString::fromLatin1(base);
    };
    if (forma == u"lineare") imposta(0.055, 0.4, 0.3);
    else if (forma == u"aghiforme" || forma == u"aghi") imposta(0.022, 0.3, 0.2);
    else if (forma == u"ensiforme") imposta(0.075, 0.3, 0.25);
    else if (forma == u"lanceolata") imposta(0.15, 0.33, 0.8);
    else if (forma == u"oblanceolata") imposta(0.15, 0.66, 0.8);
    else if (forma == u"ellittica") imposta(0.26, 0.5, 0.75);
    else if (forma == u"oblunga") imposta(0.2, 0.5, 0.6, "ottuso", "arrotondata");
    else if (forma == u"ovata") imposta(0.33, 0.36, 0.7);
    else if (forma == u"obovata") imposta(0.3, 0.66, 0.7, "arrotondato");
    else if (forma == u"orbicolare") imposta(0.47, 0.5, 0.5, "acuto", "cuneata"); // already round: no blunting
    else if (forma == u"spatolata") imposta(0.22, 0.8, 0.55, "arrotondato", "attenuata");
    else if (forma == u"cuoriforme" || forma == u"cordata") imposta(0.36, 0.32, 0.6, "acuto", "cordata");
    else if (forma == u"reniforme") imposta(0.62, 0.45, 0.45, "arrotondato", "cordata");
    else if (forma == u"sagittata") imposta(0.2, 0.2, 0.9, "acuto", "sagittata");
    else if (forma == u"astata") imposta(0.16, 0.2, 0.9, "acuto", "astata");
    else if (forma == u"deltoide" || forma == u"triangolare") { imposta(0.42, 0.04, 1, "acuto", "troncata"); p.lineareProfilo = true; }
    else if (forma == u"romboidale") { imposta(0.3, 0.45, 1, "acuto", "cuneata"); p.lineareProfilo = true; }
    else if (forma == u"squama") imposta(0.32, 0.4, 0.6, "ottuso", "troncata");
    return p;
}

// Half-width at fraction t from base (0) to tip (1). The curved profile remaps t by the power esp,
// chosen so that t = picco lands on s = 0.5, where sin(πs) peaks: for picco 0.32, esp ≈ 0.608 and
// 0.32^0.608 = 0.5. Rounded apex or base names cut pieno to 40% on that half, keeping the blade
// wide closer to that end. t ≤ 0 is nudged to 1e-4 so the width starts just above zero, and t ≥ 1
// returns 0 at the tip.
double larghezza(const Profilo &pr, const QString &apice, const QString &base, double t)
{
    if (t <= 0)
        t = 1e-4;
    if (t >= 1)
        return 0;
    double w;
    if (pr.lineareProfilo) {
        // Straight sides: the width rises from 0 at the base to W at picco, then falls to 0 at the
        // tip.
        w = t < pr.picco ? t / pr.picco : (1 - t) / (1 - pr.picco);
        w *= pr.W;
    } else {
        const double esp = std::log(0.5) / std::log(pr.picco);
        const double s = std::pow(t, esp);
        double pieno = pr.pieno;
        const bool tondoApice = apice == u"ottuso" || apice == u"arrotondato" || apice == u"retuso"
            || apice == u"emarginato" || apice == u"mucronato" || apice == u"cuspidato" || apice == u"troncato";
        const bool tondaBase = base == u"arrotondata" || base == u"cordata" || base == u"troncata"
            || base == u"auricolata";
        if (s > 0.5 && tondoApice)
            pieno *= 0.4;
        if (s <= 0.5 && tondaBase)
            pieno *= 0.4;
        w = pr.W * std::pow(std::sin(Pi * s), pieno);
    }
    // Acuminate tips narrow over the last 38%, down to 18% of the width as t nears 1.
    if (apice == u"acuminato" && t > 0.62)
        w *= 1 - 0.82 * std::pow((t - 0.62) / 0.38, 0.6);
    // Attenuate bases start at 15% of the width and reach full width by t = 0.45.
    if (base == u"attenuata")
        w *= 0.15 + 0.85 * liscio(0, 0.45, t);
    return w;
}

// Turns half-width w into the margin's half-width at t. u runs from 0 to 1 within each of `denti`
// teeth. svanisce fades the teeth in over the first 12% and out over the last 10%, and amp caps
// their height at 0.03 or 35% of w, whichever is smaller. Unknown margin names leave w as it is.
double margine(const QString &m, double t, double w, int denti)
{
    const double u = t * denti - std::floor(t * denti);
    const double svanisce = liscio(0.0, 0.12, t) * (1 - liscio(0.9, 1.0, t));
    const double amp = std::min(0.03, 0.35 * w) * svanisce;
    // Tooth shapes: seghettato is a sawtooth, dentato a symmetric triangle and crenato round
    // bumps; doppiamente seghettato adds a saw three times finer on top.
    if (m == u"seghettato")
        return w + amp * u;
    if (m == u"doppiamente seghettato") {
        const double u3 = t * denti * 3 - std::floor(t * denti * 3);
        return w + amp * (0.7 * u + 0.4 * u3 * (u > 0.2 ? 1 : 0.3));
    }
    if (m == u"dentato")
        return w + amp * 1.2 * (1 - std::abs(2 * u - 1));
    if (m == u"crenato")
        return w + amp * std::sin(Pi * u);
    if (m == u"ondulato" || m == u"sinuato")
        return w + amp * 1.6 * 0.5 * (1 + std::sin(2 * Pi * u));
    // Spines use their own larger cap, and the fourth power narrows them to points at the middle
    // of each tooth.
    if (m == u"spinoso")
        return w + std::min(0.09, 0.6 * w) * svanisce * std::pow(1 - std::abs(2 * u - 1), 4);
    double d = -1;
    if (m == u"lobato") d = 0.38;
    else if (m == u"inciso" || m == u"fesso" || m == u"pennatifido") d = 0.58;
    else if (m == u"partito" || m == u"pennatopartito") d = 0.8;
    else if (m == u"setto" || m == u"pennatosetto") d = 0.93;
    else if (m == u"runcinato") d = 0.6;
    // Lobed margins cut in instead of adding. d is the fraction removed in the sinuses, where g is
    // 0, while lobe centres keep g = 1. For lobato (d = 0.38), a sinus past t = 0.15 keeps 62% of
    // w; the liscio factor leaves the first 2% of the length uncut.
    if (d > 0) {
        double g = std::pow(std::abs(std::sin(Pi * t * denti)), 0.6);
        if (m == u"runcinato") // teeth turned back toward the base, as in the dandelion
            g = std::pow(1 - u, 1.6);
        return w * (1 - d * (1 - g) * liscio(0.02, 0.15, t));
    }
    return w;
}

// Tooth or lobe count used when the JSON gives no "denti"; margins not listed here, intero
// included, get 18.
int dentiPredefiniti(const QString &m)
{
    if (m == u"crenato") return 16;
    if (m == u"ondulato" || m == u"sinuato") return 5;
    if (m == u"spinoso") return 5;
    if (m == u"lobato" || m == u"inciso" || m == u"fesso" || m == u"partito" || m == u"setto"
        || m == u"pennatifido" || m == u"pennatopartito" || m == u"pennatosetto")
        return 4;
    if (m == u"runcinato") return 5;
    return 18;
}

} // namespace

// Declared here because lembo calls it before its definition.
QPainterPath lemboCalcolato(const QJsonObject &f, int N);

// Only a string that QColor::fromString accepts is used; an unknown name, a number or a missing
// value gives the default.
QColor colore(const QJsonValue &v, const QColor &predefinito)
{
    if (v.isString()) {
        QColor c = QColor::fromString(v.toString());
        if (c.isValid())
            return c;
    }
    return predefinito;
}

// Moves each channel toward black by fraction q and keeps alpha; q = 0.5 turns a red of 0.8 into
// 0.4.
QColor scurisci(const QColor &c, double q)
{
    return QColor::fromRgbF(c.redF() * (1 - q), c.greenF() * (1 - q), c.blueF() * (1 - q), c.alphaF());
}

// Moves each channel toward white by fraction q; q = 0.5 turns 0.8 into 0.9.
QColor schiarisci(const QColor &c, double q)
{
    return QColor::fromRgbF(c.redF() + (1 - c.redF()) * q, c.greenF() + (1 - c.greenF()) * q,
                            c.blueF() + (1 - c.blueF()) * q, c.alphaF());
}

// An empty family falls back to Liberation Sans. The pixel size is rounded and kept at least 1, so
// a size of 0.3 still gives a 1-pixel font.
QFont carattere(double pixel, bool grassetto, bool corsivo, const QString &famiglia)
{
    QFont f(famiglia.isEmpty() ? QStringLiteral("Liberation Sans") : famiglia);
    f.setPixelSize(std::max(1, int(std::lround(pixel))));
    f.setBold(grassetto);
    f.setItalic(corsivo);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Default resolution: 260 samples per blade side.
QPainterPath lembo(const QJsonObject &f)
{
    return lembo(f, 260);
}

QPainterPath lembo(const QJsonObject &f, int N)
{
    // The same few shapes recur thousands of times in a bush: compute each once per thread.
    thread_local QHash<QByteArray, QPainterPath> cache;
    // The key is the compact JSON text followed by N, so the same description at two resolutions
    // is stored twice.
    const QByteArray chiave = QJsonDocument(f).toJson(QJsonDocument::Compact) + QByteArray::number(N);
    if (const auto it = cache.constFind(chiave); it != cache.constEnd())
        return *it;
    const QPainterPath path = lemboCalcolato(f, N);
    // Past 4000 entries the cache is emptied whole rather than trimmed; being thread_local, it
    // needs no locking.
    if (cache.size() > 4000)
        cache.clear();
    cache.insert(chiave, path);
    return path;
}

// Builds the closed unit outline. Non-empty JSON apice and base override the profile's, and
// "larghezza" scales the width only. Each side is sampled at N+1 heights from its start to the
// tip.
QPainterPath lemboCalcolato(const QJsonObject &f, int N)
{
    const QString forma = campo(f, "forma", "lanceolata");
    const Profilo pr = profilo(forma);
    const QString apice = campo(f, "apice", "").isEmpty() ? pr.apice : campo(f, "apice", "");
    const QString base = campo(f, "base", "").isEmpty() ? pr.base : campo(f, "base", "");
    const QString marg = campo(f, "margine", "intero");
    const int denti = int(numero(f, "denti", dentiPredefiniti(marg)));
    const double W = numero(f, "larghezza", 1.0);

    // Builds one side: segno is +1 for the right and −1 for the left, and `inizio` is the starting
    // fraction. y = −t puts the tip up the page, so positive y offsets push base lobes below the
    // petiole.
    auto lato = [&](double segno, double inizio) {
        QVector<QPointF> punti;
        // Widths sampled once and held near the base, so truncated and cordate bases do not narrow
        // to a point.
        const double wBase = larghezza(pr, apice, base, 0.12);
        const double wCuore = larghezza(pr, apice, base, 0.26);
        for (int i = 0; i <= N; ++i) {
            const double t = inizio + (1 - inizio) * double(i) / N;
            double w = larghezza(pr, apice, base, t);
            double y = -t;
            if (base == u"troncata" && t < 0.12)
                w = std::max(w, wBase);
            // Cordate and auricolate bases keep at least 62% of the width found at t = 0.26,
            // rising to full width there. They also pull the start of the side down by up to 0.16
            // (0.07 for auricolata), forming lobes below the petiole.
            if ((base == u"cordata" || base == u"auricolata") && t < 0.26) {
                const double lobo = base == u"cordata" ? 0.16 : 0.07;
                w = std::max(w, wCuore * (0.62 + 0.38 * t / 0.26));
                y += lobo * std::pow(1 - t / 0.26, 1.6);
            }
            // Arrow-shaped base: up to 25% wider than at t = 0.2, and 0.3 below the petiole at t =
            // 0.
            if (base == u"sagittata" && t < 0.2) {
                w = std::max(w, larghezza(pr, apice, base, 0.2) * (1 + 0.25 * (1 - t / 0.2)));
                y += 0.3 * (1 - t / 0.2);
            }
            // Halberd base: the width is replaced and flares outward by up to 1.3 W at t = 0, so
            // the lobes point sideways.
            if (base == u"astata" && t < 0.16) {
                w = larghezza(pr, apice, base, 0.16) + pr.W * 1.3 * std::pow(1 - t / 0.16, 1.2);
                y += 0.05 * (1 - t / 0.16);
            }
            // A truncated tip keeps its width through the last tenth: at t = 1 it is still 80% of
            // the width at 0.9, instead of the 0 that larghezza returns there.
            if (apice == u"troncato" && t > 0.9)
                w = std::max(w, larghezza(pr, apice, base, 0.9) * (1 - (t - 0.9) * 2));
            // Teeth are added after the base and tip adjustments, then the whole half-width is
            // scaled by W.
            double x = margine(marg, t, w, denti) * W;
            // Notched tips pull the points near the midrib down by up to 0.09 (emarginato) or
            // 0.045. The pull fades to nothing at half the profile's scaled widest half-width; the
            // 1e-6 keeps the division defined when W is 0.
            if ((apice == u"retuso" || apice == u"emarginato") && t > 0.8) {
                const double prof = apice == u"emarginato" ? 0.09 : 0.045;
                y += prof * liscio(0.8, 1.0, t) * std::max(0.0, 1 - x / (0.5 * pr.W * W + 1e-6));
            }
            punti << QPointF(segno * x, y);
        }
        // A point: the last sample is pinched to the midrib, and one more point is added 0.05
        // (mucronato) or 0.11 higher.
        if (apice == u"mucronato" || apice == u"cuspidato") {
            const double spina = apice == u"mucronato" ? 0.05 : 0.11;
            punti.back() = QPointF(segno * 0.01, punti.back().y());
            punti << QPointF(0, punti.back().y() - spina);
        }
        // The extra point, at 35% of the first sample's x and 20% of its y, sets the inner edge of
        // the sinus.
        if (base == u"cordata" || base == u"sagittata" || base == u"astata" || base == u"auricolata") {
            // The sinus: from the petiole up to the lobes.
            const QPointF primo = punti.front();
            punti.prepend(QPointF(primo.x() * 0.35, primo.y() * 0.2));
        }
        // Every side begins at the petiole, so both halves meet at (0,0).
        punti.prepend(QPointF(0, 0));
        return punti;
    };

    // An oblique base starts the left side at t = 0.12 and moves its petiole point to (0, −0.12),
    // so the left half joins the midrib higher than the right.
    const bool obliqua = base == u"obliqua" || base == u"asimmetrica";
    QVector<QPointF> destro = lato(1, 0);
    QVector<QPointF> sinistro = lato(-1, obliqua ? 0.12 : 0);
    if (obliqua)
        sinistro.front() = QPointF(0, -0.12);
    // The path runs up the right side from petiole to tip, then down the left side in reverse, and
    // closes back at the petiole.
    QPainterPath path(destro.front());
    for (int i = 1; i < destro.size(); ++i)
        path.lineTo(destro[i]);
    for (int i = sinistro.size() - 1; i >= 0; --i)
        path.lineTo(sinistro[i]);
    path.closeSubpath();
    return path;
}

namespace {

// Half-widths of a blade polygon at height y: the leftmost and rightmost crossing.
std::pair<double, double> larghezzaA(const QPolygonF &poli, double y)
{
    // Both ends start at 0, so the result always spans the midline, and a height no edge crosses
    // gives (0, 0).
    double sx = 0, dx = 0;
    for (int i = 0, n = int(poli.size()); i < n; ++i) {
        const QPointF a = poli[i], b = poli[(i + 1) % n];
        // Edges wholly above or below y are skipped, and so are horizontal edges; the rest are
        // interpolated to their x at height y.
        if ((a.y() - y) * (b.y() - y) > 0 || a.y() == b.y())
            continue;
        const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
        sx = std::min(sx, x);
        dx = std::max(dx, x);
    }
    return {sx, dx};
}

// Veins are drawn inside the blade by measuring it, not by clipping: clipping every leaf to its
// own outline made a bush cost seconds.
void nervature(QPainter &p, const QTransform &T, const QPainterPath &blade, const QString &tipo,
               const QColor &c, double scala, double W)
{
    p.save();
    // The blade is measured in its unit space, and T maps each vein point to the page only when it
    // is drawn. cima, the top of the bounds, is negative because the tip points to −y; vein
    // heights are fractions of it.
    const QPolygonF poli = blade.toFillPolygon();
    QPen pen(c, std::max(0.6, scala * 0.012), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF br = blade.boundingRect();
    const double cima = br.top();
    auto dentro = [&](QPointF q) { return poli.containsPoint(q, Qt::OddEvenFill); };
    // Steps 24 times along direction ang (0 up the midrib, positive to the right) and draws only
    // to the last step still inside, so a ray ends before it crosses the outline.
    auto raggio = [&](QPointF da, double ang, double lung) {
        // Follow a ray from inside the blade until it leaves it.
        QPointF ultimo = da;
        for (int k = 1; k <= 24; ++k) {
            const QPointF q = da + QPointF(std::sin(ang), -std::cos(ang)) * (lung * k / 24.0);
            if (!dentro(q))
                break;
            ultimo = q;
        }
        p.drawLine(T.map(da), T.map(ultimo));
    };
    if (tipo == u"nessuna") {
        // too small to show veins
    } else if (tipo == u"parallelinervia" || tipo == u"curvinervia") {
        // Parallel veins: 9 lines, or 7 for curvinervia, each following a fixed fraction k of the
        // local half-width at 30 heights. With 9 lines k reaches ±4/4.5 ≈ ±0.89, and the middle
        // line is drawn thicker.
        const int n = tipo == u"curvinervia" ? 7 : 9;
        for (int i = -n / 2; i <= n / 2; ++i) {
            const double k = double(i) / (n / 2 + 0.5);
            QPolygonF linea;
            for (int s = 1; s <= 30; ++s) {
                const double y = cima * (s / 31.0);
                const auto [sx, dx] = larghezzaA(poli, y);
                linea << T.map(QPointF(k >= 0 ? k * dx * 0.9 : -k * sx * 0.9, y));
            }
            pen.setWidthF(std::max(0.5, scala * (i == 0 ? 0.014 : 0.007)));
            p.setPen(pen);
            p.drawPolyline(linea);
        }
    } else if (tipo == u"palminervia") {
        // Five straight rays, 0.75 rad apart, fan out from just above the petiole.
        for (int i = -2; i <= 2; ++i)
            raggio(QPointF(0, -0.01), i * 0.75, 1.2);
    } else if (tipo == u"dicotoma") {
        // Each branch forks by ±0.22 rad at 80% of its length, four levels deep from three
        // starting branches. A branch whose end would fall outside the blade is dropped, and so is
        // everything above it.
        std::function<void(QPointF, double, double, int)> ramo = [&](QPointF a, double ang, double l, int liv) {
            const QPointF b = a + QPointF(std::sin(ang) * l, -std::cos(ang) * l);
            if (!dentro(b))
                return;
            p.drawLine(T.map(a), T.map(b));
            if (liv > 0) {
                ramo(b, ang - 0.22, l * 0.8, liv - 1);
                ramo(b, ang + 0.22, l * 0.8, liv - 1);
            }
        };
        for (int i = -1; i <= 1; ++i)
            ramo(QPointF(0, -0.01), i * 0.5, 0.22, 4);
    } else {
        // Pinnate default: a midrib almost to the top. Except for uninervia, 7 pairs of curved
        // secondary veins follow, each leaving the midrib at y and ending at 82% of the half-width
        // measured 0.14 of the height further up. A side narrower than 0.01 there gets no vein.
        pen.setWidthF(std::max(0.8, scala * 0.018));
        p.setPen(pen);
        p.drawLine(T.map(QPointF(0, 0.0)), T.map(QPointF(0, cima * 0.97)));
        if (tipo != u"uninervia") {
            pen.setWidthF(std::max(0.5, scala * 0.008));
            p.setPen(pen);
            const int n = 7;
            for (int i = 1; i <= n; ++i) {
                const double y = cima * (double(i) / (n + 1.3));
                const double y2 = y + cima * 0.14;
                const auto [sx, dx] = larghezzaA(poli, y2);
                for (int s : {-1, 1}) {
                    const double xe = (s > 0 ? dx : sx) * 0.82;
                    if (std::abs(xe) < 0.01)
                        continue;
                    QPainterPath v;
                    v.moveTo(0, y);
                    v.quadTo(xe * 0.4, y + (y2 - y) * 0.6, xe, y2);
                    p.drawPath(T.map(v));
                }
            }
        }
    }
    (void)W;
    p.restore();
}

// Fills the blade, mapped to page coordinates, with a diagonal gradient that is lighter at the top
// left and darker at the bottom right. It then outlines it darker and draws lighter veins; pen
// widths follow scala with a floor of 0.6.
void lamina(QPainter &p, const QTransform &T, const QPainterPath &blade, const QColor &c,
            const QString &venatura, double scala, double W)
{
    const QPainterPath mp = T.map(blade);
    const QRectF r = mp.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, schiarisci(c, 0.18));
    g.setColorAt(1, scurisci(c, 0.12));
    p.setPen(QPen(scurisci(c, 0.35), std::max(0.6, scala * 0.008)));
    p.setBrush(g);
    p.drawPath(mp);
    nervature(p, T, blade, venatura, schiarisci(c, 0.35), scala, W);
}

// Vein pattern used when the JSON gives none.
QString venaturaPredefinita(const QString &forma)
{
    if (forma == u"lineare" || forma == u"ensiforme")
        return QStringLiteral("parallelinervia");
    if (forma == u"aghiforme" || forma == u"aghi" || forma == u"squama")
        return QStringLiteral("uninervia");
    return QStringLiteral("penninervia");
}

} // namespace

// angolo is in degrees clockwise from straight up: dir = (sin, −cos), so 0 points up the page and
// 90 to the right. The petiole takes the "picciolo" fraction of L (by default 0.15 for simple and
// 0.25 for compound leaves), and the blade gets the rest, Lb. Each special form below draws and
// returns; anything else falls through to a single blade.
void foglia(QPainter &p, QPointF base, double L, double angolo, const QJsonObject &f, Ancore *ancore)
{
    const QColor c = colore(f.value(QStringLiteral("colore")), QColor(0x4f, 0x8a, 0x3a));
    const QString forma = campo(f, "forma", "lanceolata");
    const QString composta = campo(f, "composta", "");
    const double picciolo = numero(f, "picciolo", composta.isEmpty() ? 0.15 : 0.25);
    const double rad = angolo * Pi / 180;
    const QPointF dir(std::sin(rad), -std::cos(rad));
    const QPointF fine = base + dir * (L * picciolo);
    const QColor cPicciolo = scurisci(c, 0.15);

    if (ancore) {
        (*ancore)[QStringLiteral("base")] = base;
        (*ancore)[QStringLiteral("picciolo")] = base + dir * (L * picciolo * 0.5);
    }
    // A zero petiole draws no stem, and fine then equals base.
    if (picciolo > 0)
        stelo(p, base, fine, std::max(1.2, L * 0.018), cPicciolo);

    // Draws one blade of length lung at b, turned by ang; the transform scales the unit blade to
    // lung pixels. Sampling drops to 90 or 30 points per side under 150 or 40 pixels, and veins
    // are left out below 12 pixels. Only the blade called with conAncore records blade anchors, so
    // a compound leaf labels a single leaflet.
    auto semplice = [&](QPointF b, double lung, double ang, const QJsonObject &ff, bool conAncore) {
        QTransform T;
        T.translate(b.x(), b.y());
        T.rotate(ang);
        T.scale(lung, lung);
        const QString fo = campo(ff, "forma", "lanceolata");
        const QString ven = campo(ff, "venatura", "").isEmpty() ? venaturaPredefinita(fo) : campo(ff, "venatura", "");
        const Profilo pr = profilo(fo);
        const int punti = lung > 150 ? 260 : lung > 40 ? 90 : 30;
        const QPainterPath blade = lembo(ff, punti);
        lamina(p, T, blade, colore(ff.value(QStringLiteral("colore")), c), lung < 12 ? QStringLiteral("nessuna") : ven, lung, pr.W);
        // Hairs: 57 short strokes per side, slanting outward and up. They start at the profile's
        // own width, with its default apex and base, and do not follow the margin or the JSON
        // overrides.
        if (campo(ff, "margine", "") == u"ciliato") {
            p.setPen(QPen(schiarisci(c, 0.5), std::max(0.5, lung * 0.004)));
            for (int i = 3; i < 60; ++i) {
                const double t = i / 62.0;
                const double w = larghezza(pr, pr.apice, pr.base, t);
                for (int s : {-1, 1})
                    p.drawLine(T.map(QPointF(s * w, -t)), T.map(QPointF(s * (w + 0.03), -t - 0.01)));
            }
        }
        if (conAncore && ancore) {
            // Anchor points are chosen in unit space from the blade's bounds, then mapped to the
            // page.
            const QRectF br = blade.boundingRect();
            (*ancore)[QStringLiteral("lamina")] = T.map(QPointF(br.right() * 0.45, -0.45));
            (*ancore)[QStringLiteral("apice")] = T.map(QPointF(0, br.top()));
            (*ancore)[QStringLiteral("base_lamina")] = T.map(QPointF(br.right() * 0.25, 0.0));
            (*ancore)[QStringLiteral("margine")] = T.map(QPointF(larghezza(pr, pr.apice, pr.base, 0.62), -0.62));
            (*ancore)[QStringLiteral("nervatura")] = T.map(QPointF(0, -0.3));
            (*ancore)[QStringLiteral("nervature")] = T.map(QPointF(-br.right() * 0.45, -0.52));
        }
    };

    const double Lb = L * (1 - picciolo);
    // Pinnate: "foglioline" counts leaflets and gives n/2 pairs, so 7 gives 3 pairs plus a
    // terminal leaflet. Leaflets reuse the leaf's fields without "composta" and default to
    // ellittica. With 3 pennata pairs, k = 0.5, 1.5 and 2.5 over 3.6 puts them at 14%, 42% and 69%
    // of the rachis. They sit at ±62° and get up to 25% shorter toward the tip. Bipennata draws
    // each pinna as a smaller pennate leaf of 7 leaflets.
    if (composta == u"pennata" || composta == u"paripennata" || composta == u"bipennata") {
        const int n = int(numero(f, "foglioline", 7));
        const int coppie = n / 2;
        QJsonObject ff = f;
        ff.remove(QStringLiteral("composta"));
        if (!f.contains(QStringLiteral("forma")))
            ff[QStringLiteral("forma")] = QStringLiteral("ellittica");
        const QPointF punta = fine + dir * Lb * (composta == u"paripennata" ? 0.85 : 0.75);
        stelo(p, fine, punta, std::max(1.0, L * 0.012), cPicciolo);
        const double lf = Lb * (composta == u"bipennata" ? 0.34 : 0.3);
        for (int i = 0; i < coppie; ++i) {
            const double k = (i + 0.5) / (coppie + (composta == u"paripennata" ? 0.2 : 0.6));
            const QPointF b = fine + (punta - fine) * k;
            for (int s : {-1, 1}) {
                const double ang = angolo + s * 62;
                const double lung = lf * (1.0 - 0.25 * k);
                if (composta == u"bipennata") {
                    QJsonObject sub = ff;
                    sub[QStringLiteral("composta")] = QStringLiteral("pennata");
                    sub[QStringLiteral("foglioline")] = 7;
                    sub[QStringLiteral("picciolo")] = 0.05;
                    foglia(p, b, lung * 1.5, ang, sub);
                } else {
                    semplice(b, lung, ang, ff, i == coppie / 2 && s == 1);
                }
            }
        }
        // The terminal leaflet carries the anchors only when there are no pairs.
        if (composta != u"paripennata")
            semplice(punta, lf * 1.05, angolo, ff, coppie == 0);
        if (ancore) {
            (*ancore)[QStringLiteral("rachide")] = fine + (punta - fine) * 0.5;
            (*ancore)[QStringLiteral("fogliolina")] = punta + dir * lf * 0.6;
        }
        return;
    }
    // Palmate compound: leaflets spread evenly from the petiole end over 110° (3 leaflets for
    // trifogliata) or 200°. With 3 leaflets the angles are angolo −36.7°, 0 and +36.7°. The middle
    // one is 0.605 Lb long, the outer ones about 0.54 Lb, and the middle one carries the anchors.
    if (composta == u"palmata" || composta == u"trifogliata") {
        const int n = composta == u"trifogliata" ? 3 : int(numero(f, "foglioline", 5));
        QJsonObject ff = f;
        ff.remove(QStringLiteral("composta"));
        if (!f.contains(QStringLiteral("forma")))
            ff[QStringLiteral("forma")] = composta == u"trifogliata" ? QStringLiteral("obovata") : QStringLiteral("oblanceolata");
        const double apertura = composta == u"trifogliata" ? 110 : 200;
        for (int i = 0; i < n; ++i) {
            const double a = angolo - apertura / 2 + apertura * (i + 0.5) / n;
            const double centr = 1 - std::abs((i + 0.5) / n - 0.5);
            semplice(fine, Lb * 0.55 * (0.75 + 0.35 * centr), a, ff, i == n / 2);
        }
        if (ancore)
            (*ancore)[QStringLiteral("fogliolina")] = fine + dir * Lb * 0.3;
        return;
    }
    // Palmately lobed: one polar outline around centro. |cos(lobi·φ/2)| makes lobi lobes, with
    // sinuses at radius 1 − prof (0.78 is forced for palmatopartita). Veins run from the petiole
    // end to each lobe, clipped to the outline; with 5 lobes, lobes and veins sit at 0°, ±72° and
    // ±144° from the leaf axis.
    if (forma == u"palmata" || forma == u"palmatolobata" || forma == u"palmatopartita") {
        const int lobi = int(numero(f, "lobi", 5));
        const double prof = forma == u"palmatopartita" ? 0.78 : numero(f, "profondita", 0.5);
        const QString marg = campo(f, "margine", "intero");
        const double R = Lb * 0.52;
        const QPointF centro = fine + dir * R * 0.95;
        stelo(p, fine, centro, std::max(1.2, L * 0.018), cPicciolo);
        QPainterPath path;
        const int N = 720;
        for (int i = 0; i <= N; ++i) {
            const double phi = -Pi + 2 * Pi * i / N; // 0 = along the leaf
            const double fase = std::abs(std::cos(lobi * phi / 2));
            double r = (1 - prof) + prof * std::pow(fase, 1.4);
            r *= 1 - 0.5 * liscio(0.75 * Pi, Pi, std::abs(phi)); // the notch at the petiole
            if (marg != u"intero") {
                // Non-entire margins add small triangular teeth, 9·lobi of them over each half
                // turn. Scaling by fase makes them strongest at the lobe tips.
                const double u = std::fmod(std::abs(phi) * 9 * lobi / Pi, 1.0);
                r += 0.04 * (1 - std::abs(2 * u - 1)) * fase;
            }
            const double a = rad + phi;
            const QPointF q = centro + QPointF(std::sin(a), -std::cos(a)) * (R * r);
            i == 0 ? path.moveTo(q) : path.lineTo(q);
        }
        path.closeSubpath();
        QLinearGradient g(path.boundingRect().topLeft(), path.boundingRect().bottomRight());
        g.setColorAt(0, schiarisci(c, 0.15));
        g.setColorAt(1, scurisci(c, 0.12));
        p.setPen(QPen(scurisci(c, 0.35), std::max(0.6, L * 0.006)));
        p.setBrush(g);
        p.drawPath(path);
        p.save();
        p.setClipPath(path);
        p.setPen(QPen(schiarisci(c, 0.35), std::max(0.6, L * 0.01)));
        for (int k = 0; k < lobi; ++k) {
            const double phi = (k - (lobi - 1) / 2.0) * 2 * Pi / lobi;
            const double a = rad + phi;
            p.drawLine(fine, centro + QPointF(std::sin(a), -std::cos(a)) * R);
        }
        p.restore();
        if (ancore) {
            (*ancore)[QStringLiteral("lamina")] = centro + QPointF(R * 0.3, 0);
            (*ancore)[QStringLiteral("apice")] = centro + dir * R;
            (*ancore)[QStringLiteral("lobo")] = centro + QPointF(std::sin(rad + 2 * Pi / lobi), -std::cos(rad + 2 * Pi / lobi)) * R * 0.85;
            (*ancore)[QStringLiteral("nervature")] = centro + QPointF(-R * 0.3, R * 0.1);
            (*ancore)[QStringLiteral("margine")] = centro + QPointF(std::sin(rad + Pi / lobi), -std::cos(rad + Pi / lobi)) * R * (1 - prof * 0.9);
        }
        return;
    }
    // Peltate: an ellipse 0.45 Lb in radius and 0.8 times as tall as it is wide, centred a little
    // beyond the petiole end, with nine radial veins.
    if (forma == u"peltata") {
        const double R = Lb * 0.45;
        const QPointF centro = fine + dir * (R * 0.3);
        QRadialGradient g(centro, R);
        g.setColorAt(0, schiarisci(c, 0.2));
        g.setColorAt(1, scurisci(c, 0.1));
        p.setPen(QPen(scurisci(c, 0.35), 1));
        p.setBrush(g);
        p.drawEllipse(centro, R, R * 0.8);
        p.setPen(QPen(schiarisci(c, 0.4), std::max(0.6, L * 0.008)));
        for (int k = 0; k < 9; ++k) {
            const double a = 2 * Pi * k / 9;
            p.drawLine(centro, centro + QPointF(std::cos(a) * R * 0.95, std::sin(a) * R * 0.76));
        }
        if (ancore)
            (*ancore)[QStringLiteral("lamina")] = centro + QPointF(R * 0.5, -R * 0.3);
        return;
    }
    // Fan: a wedge from the petiole end spanning 1.7 rad around the leaf direction. Its rim
    // ripples by up to 7% over three waves and is cut back 10% at the five middle samples. 25 fan
    // veins are drawn, clipped to the wedge.
    if (forma == u"flabellata") {
        const double R = Lb * 0.85;
        QPainterPath path;
        path.moveTo(fine);
        const int N = 80;
        for (int i = 0; i <= N; ++i) {
            const double a = rad - 0.85 + 1.7 * i / N;
            double r = R * (0.93 + 0.07 * std::abs(std::sin(i * Pi * 3 / N)));
            if (std::abs(i - N / 2) < 3)
                r *= 0.9;
            path.lineTo(fine + QPointF(std::sin(a), -std::cos(a)) * r);
        }
        path.closeSubpath();
        p.setPen(QPen(scurisci(c, 0.35), 1));
        p.setBrush(c);
        p.drawPath(path);
        p.save();
        p.setClipPath(path);
        p.setPen(QPen(schiarisci(c, 0.35), std::max(0.5, L * 0.004)));
        for (int i = 0; i <= 24; ++i) {
            const double a = rad - 0.85 + 1.7 * i / 24.0;
            p.drawLine(fine, fine + QPointF(std::sin(a), -std::cos(a)) * R);
        }
        p.restore();
        if (ancore)
            (*ancore)[QStringLiteral("lamina")] = fine + dir * R * 0.6;
        return;
    }
    if (forma == u"fronda") {
        // A fern frond: a rachis with pinnae, each pinnatifid, shrinking toward the tip.
        const QPointF punta = fine + dir * Lb;
        // normale is dir turned a quarter turn; the rachis bends along it by Lb·curva·t², more
        // strongly toward the tip.
        const QPointF normale(-dir.y(), dir.x());
        const double curva = numero(f, "curva", 0.12);
        auto lungo = [&](double t) { return fine + (punta - fine) * t + normale * (Lb * curva * t * t); };
        QPainterPath rachide;
        rachide.moveTo(fine);
        for (int i = 1; i <= 30; ++i)
            rachide.lineTo(lungo(i / 30.0));
        p.setPen(QPen(scurisci(c, 0.3), std::max(1.0, L * 0.01), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rachide);
        // Each pinna is a new blade description: its shape comes from "pinna", its margin defaults
        // to pennatopartito, and it has 9 lobes, the leaf's colour and a single vein.
        QJsonObject pinna;
        pinna[QStringLiteral("forma")] = campo(f, "pinna", "lanceolata");
        pinna[QStringLiteral("margine")] = campo(f, "margine", "pennatopartito");
        pinna[QStringLiteral("denti")] = 9;
        pinna[QStringLiteral("colore")] = c.name();
        pinna[QStringLiteral("venatura")] = QStringLiteral("uninervia");
        const int n = int(numero(f, "pinne", 14));
        // Pinnae start at t = 0.08, spaced 0.86/n apart, at ±70° to the rachis' local direction,
        // which uses the same sin/−cos convention as angolo. As a share of the 0.3 Lb maximum, a
        // pinna's length is about 0.28 at t = 0.08, near 1.0 around t = 0.7 and about 0.86 at t =
        // 0.94. It never drops below 2 pixels.
        for (int i = 0; i < n; ++i) {
            const double t = 0.08 + 0.86 * i / double(n);
            const QPointF b = lungo(t);
            const QPointF b2 = lungo(std::min(1.0, t + 0.01));
            const double angAsse = std::atan2(b2.x() - b.x(), -(b2.y() - b.y())) * 180 / Pi;
            const double lung = Lb * 0.3 * std::sin(Pi * (0.25 + 0.75 * (1 - t)) * 0.9 + 0.2);
            for (int s : {-1, 1})
                semplice(b, std::max(2.0, lung), angAsse + s * 70, pinna, i == n / 3 && s == 1);
        }
        if (ancore) {
            (*ancore)[QStringLiteral("rachide")] = lungo(0.55);
            (*ancore)[QStringLiteral("pinna")] = lungo(0.3) + normale * Lb * 0.18;
        }
        return;
    }
    if (forma == u"aghi") {
        // A short shoot of needles (two for pines unless told otherwise), with its sheath.
        const int n = int(numero(f, "numero", 2));
        // Needles fan out 9° apart around angolo, so two sit at ±4.5°; each is an aghiforme blade
        // of length Lb. The sheath is a disc of radius 0.02 L at the petiole end.
        for (int i = 0; i < n; ++i) {
            const double a = angolo + (i - (n - 1) / 2.0) * 9;
            QJsonObject ago;
            ago[QStringLiteral("forma")] = QStringLiteral("aghiforme");
            ago[QStringLiteral("colore")] = c.name();
            semplice(fine, Lb, a, ago, i == 0);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8a, 0x6a, 0x4a));
        p.drawEllipse(fine, L * 0.02, L * 0.02);
        return;
    }
    // Plain simple leaf. With "stipole" set to "si", two small ovate stipules 0.12 L long are
    // added at the base, at ±45°.
    semplice(fine, Lb, angolo, f, true);
    if (campo(f, "stipole", "") == u"si" && ancore) {
        for (int s : {-1, 1}) {
            QJsonObject st;
            st[QStringLiteral("forma")] = QStringLiteral("ovata");
            st[QStringLiteral("colore")] = schiarisci(c, 0.1).name();
            semplice(base, L * 0.12, angolo + s * 45, st, false);
        }
        (*ancore)[QStringLiteral("stipole")] = base + QPointF(L * 0.07, -L * 0.03);
    }
}

// Quadratic curve whose control point is the midpoint pushed sideways, along the perpendicular, by
// curva times the stem's length. Curva 0.1 on a 100-pixel stem moves the control point 10 pixels;
// 0 gives a straight line.
void stelo(QPainter &p, QPointF a, QPointF b, double spessore, const QColor &c, double curva)
{
    QPainterPath path(a);
    const QPointF m = (a + b) / 2;
    const QPointF d = b - a;
    const QPointF n(-d.y(), d.x());
    path.quadTo(m + n * curva, b);
    p.setPen(QPen(c, spessore, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Draws a leader from punto, marked with a dot of radius 2.2, to 4 pixels short of testo. The text
// starts at testo when testo is not left of punto, otherwise it ends there. It is centred
// vertically on testo, over a translucent rounded background 2 pixels wider on each side.
void etichetta(QPainter &p, QPointF punto, QPointF testo, const QString &scritta, double pixelFont)
{
    p.save();
    const QFont f = carattere(pixelFont);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const double w = fm.horizontalAdvance(scritta);
    const bool aDestra = testo.x() >= punto.x();
    const QPointF attacco = testo + QPointF(aDestra ? -4 : 4, 0);
    p.setPen(QPen(QColor(40, 40, 40), 1.1));
    p.drawLine(punto, attacco);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(punto, 2.2, 2.2);
    QRectF r(aDestra ? testo.x() : testo.x() - w, testo.y() - fm.height() / 2, w, fm.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 253, 240, 210));
    p.drawRoundedRect(r.adjusted(-2, 0, 2, 0), 3, 3);
    p.setPen(QColor(25, 25, 90));
    p.drawText(r, Qt::AlignVCenter | (aDestra ? Qt::AlignLeft : Qt::AlignRight), scritta);
    p.restore();
}

// Draws word-wrapped text inside r and returns the height the text actually took, so callers can
// stack paragraphs one below the other.
double paragrafo(QPainter &p, const QRectF &r, const QString &testo, const QFont &font, const QColor &c,
                 Qt::Alignment allinea)
{
    p.save();
    p.setFont(font);
    p.setPen(c);
    QRectF usato;
    p.drawText(r, int(allinea) | Qt::TextWordWrap, testo, &usato);
    p.restore();
    return usato.height();
}

} // namespace Disegno
