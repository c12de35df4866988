#include "decodificatore.h"

#include "jpeg_errori.h"
#include "segmenti.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Decodificatore {

namespace {

using JpegErrori::Decompressore;

// EXIF orientation as steps applied to the stored picture: mirror, then a quarter turn clockwise.
struct Passi
{
    bool orizzontale = false, verticale = false, quarto = false;
};

Passi passi(int orientamento)
{
    switch (orientamento) {
    case 2: return {true, false, false};
    case 3: return {true, true, false};
    case 4: return {false, true, false};
    case 5: return {false, true, true};
    case 6: return {false, false, true};
    case 7: return {true, false, true};
    case 8: return {true, true, true};
    default: return {};
    }
}

// A rectangle of the upright picture (size `dritta`) in the stored one's coordinates.
QRectF versoMemorizzata(const QRectF &r, const QSizeF &dritta, const Passi &p)
{
    const QSizeF memorizzata = p.quarto ? dritta.transposed() : dritta;
    auto punto = [&](QPointF u) {
        QPointF s = p.quarto ? QPointF(u.y(), memorizzata.height() - u.x()) : u;
        if (p.orizzontale) s.setX(memorizzata.width() - s.x());
        if (p.verticale) s.setY(memorizzata.height() - s.y());
        return s;
    };
    return QRectF(punto(r.topLeft()), punto(r.bottomRight())).normalized();
}

// The inverse: a rectangle of the stored picture (size `memorizzata`) in upright coordinates.
QRectF versoDritta(const QRectF &r, const QSizeF &memorizzata, const Passi &p)
{
    auto punto = [&](QPointF s) {
        if (p.orizzontale) s.setX(memorizzata.width() - s.x());
        if (p.verticale) s.setY(memorizzata.height() - s.y());
        return p.quarto ? QPointF(memorizzata.height() - s.y(), s.x()) : s;
    };
    return QRectF(punto(r.topLeft()), punto(r.bottomRight())).normalized();
}

QImage raddrizza(QImage img, const Passi &p)
{
    if (p.orizzontale || p.verticale)
        img = img.mirrored(p.orizzontale, p.verticale);
    if (p.quarto)
        img = img.transformed(QTransform().rotate(90));
    return img;
}

// The last step: `regione` is the part `doveRegione` of the upright picture decoded at `intera`;
// the result is the part `ritaglio` of the picture drawn at `dimensione`.
QImage componi(const QImage &regione, const QRectF &doveRegione, const QSizeF &intera, const QSize &dimensione,
               const QRect &ritaglio)
{
    const double kx = dimensione.width() / intera.width();
    const double ky = dimensione.height() / intera.height();
    const QRectF sorgente(ritaglio.x() / kx - doveRegione.x(), ritaglio.y() / ky - doveRegione.y(),
                          ritaglio.width() / kx, ritaglio.height() / ky);
    if (sorgente == QRectF(regione.rect()) && regione.size() == ritaglio.size())
        return regione.format() == QImage::Format_RGB32 ? regione : regione.convertToFormat(QImage::Format_RGB32);
    if (kx < 0.95 && ky < 0.95) {
        // Reduced by more than libjpeg's scales reach: the painter's smooth scaling samples four
        // pixels for each it draws, which past a halving drops the rest and shows moiré on fine
        // detail. Qt's smooth scaling of an image averages every pixel's area; the painter then
        // only moves the result by the part of a pixel the crop asks for.
        const QSize ridotta(std::max(1, int(std::lround(regione.width() * kx))),
                            std::max(1, int(std::lround(regione.height() * ky))));
        const QImage media = regione.scaled(ridotta, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double rx = double(ridotta.width()) / regione.width(), ry = double(ridotta.height()) / regione.height();
        return componi(media,
                       QRectF(doveRegione.x() * rx, doveRegione.y() * ry, doveRegione.width() * rx, doveRegione.height() * ry),
                       QSizeF(intera.width() * rx, intera.height() * ry), dimensione, ritaglio);
    }
    const bool alfa = regione.hasAlphaChannel();
    QImage fuori(ritaglio.size(), alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (fuori.isNull())
        return fuori;
    fuori.fill(Qt::transparent);
    QPainter p(&fuori);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(fuori.rect()), regione, sorgente);
    return fuori;
}

// --- libjpeg steps: each returns false when the library gave up -----------------------------

bool testata(Decompressore &d, const QByteArray &dati, int scala, bool cmyk)
{
    if (setjmp(d.errori.salto))
        return false;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(dati.constData()), (unsigned long)dati.size());
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return false;
    d.info.scale_num = unsigned(scala);
    d.info.scale_denom = 8;
    // Qt's RGB32 on a little-endian machine; libjpeg turns ink into light for no one, so four
    // channels of ink come out as they are, four bytes a pixel like the rest, and are turned here.
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

bool avvia(Decompressore &d, JDIMENSION *x, JDIMENSION *larghezza)
{
    if (setjmp(d.errori.salto))
        return false;
    if (!jpeg_start_decompress(&d.info))
        return false;
    if (*larghezza < d.info.output_width)
        jpeg_crop_scanline(&d.info, x, larghezza);
    else
        *x = 0, *larghezza = d.info.output_width;
    return true;
}

// Ink to light, in place, as Qt's own reader does it: stored inverted (the usual CMYK file, from an
// editor that writes an Adobe segment), each channel is the light left by its ink times the light
// left by black; stored plain, the same of the complements.
void daInchiostro(uchar *riga, JDIMENSION larghezza, bool invertito)
{
    for (JDIMENSION x = 0; x < larghezza; ++x, riga += 4) {
        int c = riga[0], m = riga[1], y = riga[2], k = riga[3];
        if (!invertito)
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        riga[0] = uchar(y * k / 255);
        riga[1] = uchar(m * k / 255);
        riga[2] = uchar(c * k / 255);
        riga[3] = 0xFF;
    }
}

bool righe(Decompressore &d, uchar *inizio, qsizetype passo, JDIMENSION prima, JDIMENSION quante, const Intestazione &h)
{
    if (setjmp(d.errori.salto))
        return false;
    if (prima > 0 && jpeg_skip_scanlines(&d.info, prima) != prima)
        return false;
    JDIMENSION lette = 0;
    while (lette < quante && d.info.output_scanline < d.info.output_height) {
        JSAMPROW riga = inizio + qsizetype(lette) * passo;
        if (jpeg_read_scanlines(&d.info, &riga, 1) != 1)
            return false;
        if (h.cmyk)
            daInchiostro(riga, d.info.output_width, h.inchiostroInvertito);
        ++lette;
    }
    return lette == quante;
}

QImage daQt(const QByteArray &dati, const Intestazione &h, const QSize &dimensione, const QRect &ritaglio)
{
    QBuffer b;
    b.setData(dati);
    b.open(QIODevice::ReadOnly);
    // The format the header named, never guessed: guessing loads every image plugin.
    QImageReader r(&b, h.formato);
    r.setAutoDetectImageFormat(false);
    r.setAutoTransform(true);
    const QImage img = r.read();
    if (img.isNull())
        return img;
    return componi(img, QRectF(img.rect()), QSizeF(img.size()), dimensione, ritaglio);
}

QImage daJpeg(const QByteArray &dati, const Intestazione &h, const QSize &dimensione, const QRect &ritaglio,
              bool &guasta)
{
    const Passi p = passi(h.orientamento);
    const QSize s = h.memorizzata;
    const QSizeF disegnata = p.quarto ? QSizeF(dimensione).transposed() : QSizeF(dimensione);
    // The smallest of libjpeg's fast scales (1/8, 1/4, 1/2, 1) that is still at least as large as
    // the drawing: the rest of the way is one smooth scaling of the part that is seen.
    int scala = 8;
    for (int k : {1, 2, 4}) {
        if (std::ceil(s.width() * k / 8.0) >= disegnata.width() && std::ceil(s.height() * k / 8.0) >= disegnata.height()) {
            scala = k;
            break;
        }
    }
    const QRectF voluta = versoMemorizzata(QRectF(ritaglio), QSizeF(dimensione), p);

    // Cutting the rows to the part seen is an optimisation libjpeg may refuse; then whole rows.
    for (const bool taglia : {true, false}) {
        Decompressore d;
        guasta = true;
        if (!testata(d, dati, scala, h.cmyk))
            return QImage();
        const QSize scalata(int(d.info.output_width), int(d.info.output_height));
        const double fx = scalata.width() / disegnata.width(), fy = scalata.height() / disegnata.height();
        // One pixel more on each side, so the smooth scaling has its neighbours at the edges.
        const QRect parte = QRect(QPoint(int(std::floor(voluta.left() * fx)) - 1, int(std::floor(voluta.top() * fy)) - 1),
                                  QPoint(int(std::ceil(voluta.right() * fx)), int(std::ceil(voluta.bottom() * fy))))
                                .intersected(QRect(QPoint(), scalata));
        guasta = false;
        if (parte.isEmpty())
            return QImage();
        JDIMENSION x = JDIMENSION(parte.x());
        JDIMENSION larghezza = taglia ? JDIMENSION(parte.width()) : d.info.output_width;
        if (!avvia(d, &x, &larghezza)) {
            if (taglia)
                continue;
            guasta = true;
            return QImage();
        }
        if (qint64(larghezza) * parte.height() > PixelMassimi)
            return QImage();
        QImage regione(int(larghezza), parte.height(), QImage::Format_RGB32);
        if (regione.isNull())
            return regione;
        if (!righe(d, regione.bits(), regione.bytesPerLine(), JDIMENSION(parte.y()), JDIMENSION(parte.height()), h)
            || d.errori.fineAnticipata) {
            guasta = true;
            return QImage();
        }
        if (int(x) != parte.x() || int(larghezza) != parte.width())
            regione = regione.copy(parte.x() - int(x), 0, parte.width(), parte.height());
        const QSizeF interaDritta = p.quarto ? QSizeF(scalata).transposed() : QSizeF(scalata);
        return componi(raddrizza(regione, p), versoDritta(QRectF(parte), QSizeF(scalata), p), interaDritta,
                       dimensione, ritaglio);
    }
    return QImage();
}

} // namespace

bool decodificabile(const Intestazione &h)
{
    if (!h.jpeg)
        return qint64(h.memorizzata.width()) * h.memorizzata.height() <= PixelMassimi;
    return h.completa && h.scansioni <= Segmenti::ScansioniMassime
           && (!h.progressiva || h.coefficienti <= CoefficientiMassimi);
}

bool lenta(const Intestazione &h, qint64 byte)
{
    // A block costs about as much as eight bytes of data; a progressive file goes over all of its
    // blocks once a scan.
    const qint64 blocchi = h.jpeg ? h.coefficienti / 128 : qint64(h.memorizzata.width()) * h.memorizzata.height() / 64;
    const qint64 passate = h.progressiva ? std::max(1, h.scansioni) : 1;
    return byte + blocchi * 8 * passate > LavoroRapido;
}

QImage decodifica(const QByteArray &dati, const Intestazione &h, const QSize &dimensione, const QRect &ritaglio,
                  bool *guasta)
{
    bool ignorato = false;
    bool &g = guasta ? *guasta : ignorato;
    g = false;
    if (dimensione.isEmpty() || !decodificabile(h))
        return QImage();
    const QRect tutta(QPoint(), dimensione);
    const QRect parte = ritaglio.isValid() ? ritaglio.intersected(tutta) : tutta;
    if (parte.isEmpty() || qint64(parte.width()) * parte.height() > PixelMassimi)
        return QImage();
    QImage img = h.jpeg ? daJpeg(dati, h, dimensione, parte, g) : daQt(dati, h, dimensione, parte);
    if (!h.jpeg && img.isNull())
        g = true;
    return img;
}

} // namespace Decodificatore
