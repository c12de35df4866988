/*
 * Draws the atlas's invented pictures: plates for taxonomic nodes, the opening plate, morphology
 * pages, glossary figures and the "not available" placeholders, and saves them as JPEG. Each
 * drawer paints on a fresh RGB32 image with antialiasing and seeds its Casuale from a string taken
 * from its subject: level plus name, page key, or term name. The same content therefore gives the
 * same pixels, whatever order the pictures are drawn in. carta lays the paper background and
 * coloreCapitolo picks a morphology chapter's colour. Plants, leaves, sketches and figures come
 * from the Disegno helpers, which take the same generator.
 */
#include "immagini.h"

#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

using namespace Disegno;

namespace Illustrazioni {

namespace {

QColor coloreCapitolo(const QString &chiave)
{
    // An empty key counts as chapter A. Letters after G, and any other character, share the last
    // colour.
    switch (chiave.isEmpty() ? u'A' : chiave.at(0).unicode()) {
    case u'A': return QColor(0x3a, 0x6e, 0x8a);
    case u'B': return QColor(0x8a, 0x5e, 0x34);
    case u'C': return QColor(0x6a, 0x74, 0x2a);
    case u'D': return QColor(0x3a, 0x7a, 0x3a);
    case u'E': return QColor(0xa0, 0x3a, 0x6a);
    case u'F': return QColor(0x6a, 0x4a, 0x9a);
    case u'G': return QColor(0xb0, 0x4a, 0x2a);
    default: return QColor(0x9a, 0x7a, 0x1a);
    }
}

void carta(QPainter &p, const QRectF &r, Casuale &rng)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0xfb, 0xf7, 0xea));
    g.setColorAt(1, QColor(0xf1, 0xea, 0xd6));
    p.fillRect(r, g);
    // A faint grain, so the page does not look flat.
    p.setPen(QColor(0xe4, 0xda, 0xc0, 90));
    // One dot per 400 px² of area, so an 800×600 page gets 1200 dots. These draws use the
    // generator before any other drawing, so every later random choice depends on the picture's
    // size.
    for (int i = 0; i < int(r.width() * r.height() / 400); ++i)
        p.drawPoint(QPointF(rng.tra(r.left(), r.right()), rng.tra(r.top(), r.bottom())));
}

} // namespace

bool salvaJpeg(const QImage &img, const QString &percorso, int qualita)
{
    // The format is given explicitly, so the file's suffix does not decide it. The result is false
    // when writing fails.
    QImageWriter w(percorso, "jpeg");
    w.setQuality(qualita);
    return w.write(img);
}

QImage nonDisponibile(QSize dim, const QString &scritta)
{
    QImage img(dim, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, dim.height());
    g.setColorAt(0, QColor(0xe6, 0xe4, 0xdc));
    g.setColorAt(1, QColor(0xc8, 0xc6, 0xbe));
    p.fillRect(img.rect(), g);
    // s is 28% of the shorter side: at 800×600, s = 168. The frame is then 336×235 around (400,
    // 252), and the font is 33.6 px, never below 12.
    const double s = std::min(dim.width(), dim.height()) * 0.28;
    const QPointF c(dim.width() / 2.0, dim.height() * 0.42);
    // A picture frame with a hill and a sun: the usual sign for a missing picture.
    p.setPen(QPen(QColor(0x8a, 0x88, 0x80), std::max(2.0, s * 0.05), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(c.x() - s, c.y() - s * 0.7, s * 2, s * 1.4), s * 0.1, s * 0.1);
    QPainterPath colle;
    colle.moveTo(c + QPointF(-s * 0.9, s * 0.6));
    colle.lineTo(c + QPointF(-s * 0.3, -s * 0.05));
    colle.lineTo(c + QPointF(s * 0.1, s * 0.3));
    colle.lineTo(c + QPointF(s * 0.4, s * 0.05));
    colle.lineTo(c + QPointF(s * 0.9, s * 0.6));
    p.drawPath(colle);
    p.drawEllipse(c + QPointF(s * 0.45, -s * 0.35), s * 0.14, s * 0.14);
    p.setFont(carattere(std::max(12.0, s * 0.2), true));
    p.setPen(QColor(0x6a, 0x68, 0x60));
    p.drawText(QRectF(0, c.y() + s * 0.85, dim.width(), s * 0.5), Qt::AlignCenter, scritta);
    p.end();
    return img;
}

QImage tavola(const QString &nome, const QString &livello, const Specie *tipo)
{
    const QSize dim = DimensioneTavola;
    QImage img(dim, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Seeding with level plus name keeps a division and a genus of the same name from drawing
    // alike.
    Casuale rng(livello + nome);
    carta(p, QRectF(img.rect()), rng);
    const double W = dim.width(), H = dim.height();
    p.setPen(QPen(QColor(0x8a, 0x7a, 0x5a), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, 8, W - 16, H - 16));
    p.setPen(QPen(QColor(0x8a, 0x7a, 0x5a), 0.8));
    p.drawRect(QRectF(13, 13, W - 26, H - 26));

    p.setFont(carattere(13, true));
    p.setPen(QColor(0x7a, 0x6a, 0x4a));
    p.drawText(QRectF(0, 22, W, 18), Qt::AlignCenter, livello.toUpper());
    p.setFont(carattere(30, true, true, QStringLiteral("DejaVu Serif")));
    p.setPen(QColor(0x4a, 0x2a, 0x1a));
    p.drawText(QRectF(0, 40, W, 40), Qt::AlignCenter, nome);

    // Without a type species, the plate keeps only its border and titles.
    if (tipo) {
        // The type species: the whole plant in an oval, a flower or fruit and a leaf beside it.
        const QRectF ovale(28, 92, W * 0.56, H - 150);
        // Drawn on its own layer and clipped once: clipping every stroke to the oval is slow.
        QImage strato(ovale.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter q(&strato);
            q.setRenderHint(QPainter::Antialiasing);
            QLinearGradient cielo(0, 0, 0, strato.height());
            cielo.setColorAt(0, QColor(0xd8, 0xe6, 0xee));
            cielo.setColorAt(0.7, QColor(0xe8, 0xee, 0xe0));
            cielo.setColorAt(1, QColor(0xb8, 0xc8, 0x98));
            q.fillRect(strato.rect(), cielo);
            const QRectF dentro(0, 0, strato.width(), strato.height());
            // The plant keeps 12% of the width free on each side, plus 14 px above and 16 px
            // below.
            pianta(q, dentro.adjusted(dentro.width() * 0.12, 14, -dentro.width() * 0.12, -16), tipo->aspetto, rng);
        }
        QPainterPath clip;
        clip.addEllipse(ovale);
        p.save();
        p.setClipPath(clip);
        p.drawImage(ovale.topLeft(), strato);
        p.restore();
        p.setPen(QPen(QColor(0x8a, 0x7a, 0x5a), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ovale);

        const QRectF destra(W * 0.62, 96, W * 0.34, (H - 160) / 2);
        // Beside the plant: its flower or, for plants without one to show, its fruit or cone.
        auto oggetto = [&](const char *chiave, const char *campoTipo) {
            const QJsonValue v = tipo->aspetto.value(QLatin1String(chiave));
            if (v.isObject())
                return v.toObject();
            return v.isString() ? QJsonObject{{QLatin1String(campoTipo), v.toString()}} : QJsonObject();
        };
        const QJsonObject fi = oggetto("fiore", "tipo");
        const QJsonObject fr = oggetto("frutto", "tipo");
        // A flower is shown unless its type is "nessuno". A fruit needs a non-empty type, and a
        // flower wins when both qualify.
        const bool conFiore = !fi.isEmpty() && fi.value(QStringLiteral("tipo")).toString() != u"nessuno";
        const bool conFrutto = !fr.isEmpty() && !fr.value(QStringLiteral("tipo")).toString().isEmpty();
        if (conFiore) {
            QJsonObject d = fi;
            d[QStringLiteral("tipo")] = QStringLiteral("fiore");
            // Reads from fi, not d, because d's tipo was just overwritten. A plant whose
            // inflorescence is "capolino" and whose flower form is the default actinomorphic one
            // is drawn as a flower head.
            d[QStringLiteral("forma")] = fi.value(QStringLiteral("tipo")).toString(QStringLiteral("attinomorfo"));
            if (tipo->aspetto.value(QStringLiteral("infiorescenza")).toString() == u"capolino" && d.value(QStringLiteral("forma")).toString() == u"attinomorfo")
                d[QStringLiteral("forma")] = QStringLiteral("capolino");
            schizzo(p, destra, d, rng, nullptr);
        } else if (conFrutto) {
            QJsonObject d = fr;
            d[QStringLiteral("tipo")] = QStringLiteral("frutto");
            d[QStringLiteral("forma")] = fr.value(QStringLiteral("tipo")).toString();
            schizzo(p, destra, d, rng, nullptr);
        }
        const QJsonValue fo = tipo->aspetto.value(QStringLiteral("foglia"));
        // The leaf may be an object or just its shape name, with "lanceolata" when neither is
        // given. It goes in a box of the same size 8 px below the flower or fruit.
        QJsonObject f = fo.isObject() ? fo.toObject() : QJsonObject{{QStringLiteral("forma"), fo.toString(QStringLiteral("lanceolata"))}};
        f[QStringLiteral("tipo")] = QStringLiteral("foglia");
        schizzo(p, destra.translated(0, destra.height() + 8), f, rng, nullptr);

        p.setFont(carattere(14, false, true, QStringLiteral("DejaVu Serif")));
        p.setPen(QColor(0x4a, 0x3a, 0x2a));
        const QString autore = tipo->autore.value_or(QString());
        // The author is appended only when present and non-empty.
        p.drawText(QRectF(20, H - 50, W - 40, 22), Qt::AlignCenter, tipo->chiave() + (autore.isEmpty() ? QString() : u' ' + autore));
        p.setFont(carattere(11, false, false));
        p.setPen(QColor(0x8a, 0x7a, 0x5a));
        p.drawText(QRectF(20, H - 32, W - 40, 16), Qt::AlignCenter, QStringLiteral("illustrazione della specie rappresentativa"));
    }
    p.end();
    return img;
}

QImage tavolaIniziale()
{
    const QSize dim = DimensioneTavola;
    QImage img(dim, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed seed: the opening plate is identical on every run.
    Casuale rng(QStringLiteral("Regno Plantae"));
    carta(p, QRectF(img.rect()), rng);
    const double W = dim.width(), H = dim.height();
    p.setPen(QPen(QColor(0x8a, 0x7a, 0x5a), 2));
    p.drawRect(QRectF(8, 8, W - 16, H - 16));
    // A sprig of foliage framing the title on both sides.
    for (int lato : {-1, 1}) {
        // lato mirrors each sprig about the centre.
        const QPointF base(W / 2 + lato * W * 0.3, H * 0.86);
        QPainterPath ramo(base);
        ramo.quadTo(base + QPointF(lato * 40, -H * 0.4), base + QPointF(-lato * 30, -H * 0.68));
        p.setPen(QPen(QColor(0x5a, 0x6a, 0x3a), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ramo);
        QJsonObject f{{QStringLiteral("forma"), QStringLiteral("ellittica")}, {QStringLiteral("colore"), QStringLiteral("#6a9a4a")}, {QStringLiteral("picciolo"), 0.1}};
        for (int i = 1; i < 9; ++i) {
            const double t = i / 9.0;
            const QPointF q = ramo.pointAtPercent(t);
            // Eight leaves at 1/9 … 8/9 along the curve shrink from about 44 to about 30 px. Their
            // angles alternate between 30° and −30°, mirrored on the left sprig.
            foglia(p, q, 46 * (1 - t * 0.4), lato * (i % 2 ? 50 : -10) - lato * 20, f);
        }
    }
    p.setFont(carattere(15, true));
    p.setPen(QColor(0x7a, 0x6a, 0x4a));
    p.drawText(QRectF(0, H * 0.28, W, 22), Qt::AlignCenter, QStringLiteral("ATLANTE DELLA FLORA"));
    p.setFont(carattere(40, true, true, QStringLiteral("DejaVu Serif")));
    p.setPen(QColor(0x4a, 0x2a, 0x1a));
    p.drawText(QRectF(0, H * 0.36, W, 56), Qt::AlignCenter, QStringLiteral("Regno Plantae"));
    p.setFont(carattere(14, false, true, QStringLiteral("DejaVu Serif")));
    p.setPen(QColor(0x5a, 0x4a, 0x3a));
    p.drawText(QRectF(W * 0.2, H * 0.52, W * 0.6, 60), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Scegliere una divisione, una classe, una famiglia o un genere nella Suddivisione"));
    p.end();
    return img;
}

QImage paginaMorfologia(const Pagina &pg, int indice)
{
    const QSize dim = DimensionePagina;
    QImage img(dim, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Casuale rng(pg.chiave);
    carta(p, QRectF(img.rect()), rng);
    const double W = dim.width(), H = dim.height();
    const QColor cap = coloreCapitolo(pg.chiave);

    QLinearGradient g(0, 0, W, 0);
    g.setColorAt(0, cap);
    g.setColorAt(1, schiarisci(cap, 0.35));
    p.fillRect(QRectF(0, 0, W, 56), g);
    p.setFont(carattere(11, true));
    p.setPen(QColor(255, 255, 255, 210));
    p.drawText(QRectF(16, 6, W - 32, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("MORFOLOGIA  ·  %1").arg(pg.chiave));
    p.drawText(QRectF(16, 6, W - 32, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 / 62").arg(indice));
    QFont ft = carattere(22, true);
    QString titolo = pg.titolo;
    // Shrinks the title 1 px at a time until it fits W − 32. It stops at 14 px even if the title
    // still does not fit.
    while (QFontMetricsF(ft).horizontalAdvance(titolo) > W - 32 && ft.pixelSize() > 14)
        ft.setPixelSize(ft.pixelSize() - 1);
    p.setFont(ft);
    p.setPen(Qt::white);
    p.drawText(QRectF(16, 20, W - 32, 34), Qt::AlignLeft | Qt::AlignVCenter, titolo);
    p.setPen(QPen(cap, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, W - 3, H - 3));

    // The text first, at the bottom: the figure takes the rest.
    const QFont testo = carattere(14);
    const QRectF misura(22, 0, W - 44, H);
    // The text is measured before anything is drawn, so it can sit at the bottom: with hTesto =
    // 120 it starts 134 px above the lower edge.
    const QRectF usato = QFontMetricsF(testo).boundingRect(misura, Qt::TextWordWrap | Qt::AlignJustify, pg.testo);
    const double hTesto = usato.height();
    const double yTesto = H - 14 - hTesto;
    p.setPen(QPen(schiarisci(cap, 0.5), 1));
    p.drawLine(QPointF(22, yTesto - 8), QPointF(W - 22, yTesto - 8));
    paragrafo(p, QRectF(22, yTesto, W - 44, hTesto + 4), pg.testo, testo, QColor(0x2a, 0x2a, 0x2a), Qt::AlignJustify);
    // The figure fills what is left between the header (66 px) and 16 px above the text, a height
    // of yTesto − 82.
    const QRectF areaFigura(14, 66, W - 28, yTesto - 16 - 66);
    figura(p, areaFigura, pg.figura, rng);
    p.end();
    return img;
}

QImage figuraGlossario(const Termine &t, int altezzaMassima)
{
    int w = t.figura.value(QStringLiteral("larghezza")).toInt(360);
    int h = t.figura.value(QStringLiteral("altezza")).toInt(240);
    // The size comes from the term's figure, 360×240 by default. The width is limited to 120–520,
    // and the height to at least 80 and at most the limit. A limit below 80 still gives 80, and a
    // height of 600 under a limit of 515 becomes 515.
    w = std::clamp(w, 120, 520);
    h = std::clamp(h, 80, std::max(80, altezzaMassima));
    QImage img(QSize(w, h), QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Casuale rng(t.nome);
    carta(p, QRectF(img.rect()), rng);
    const QRectF area(6, 6, w - 12, h - 12);
    // A figure with a type is drawn as a full figure; otherwise its "disegno" object is drawn as a
    // sketch.
    if (t.figura.contains(QStringLiteral("tipo")))
        figura(p, area, t.figura, rng);
    else
        schizzo(p, area, t.figura.value(QStringLiteral("disegno")).toObject(), rng, nullptr);
    p.end();
    return img;
}

} // namespace Illustrazioni
