#include "intestazione.h"

#include "exif.h"
#include "jpeg_errori.h"
#include "segmenti.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>

#include <cstring>

namespace Intestazioni {

namespace {

using JpegErrori::Decompressore;

// Programs that edit pictures, as they name themselves in the Software tag when they save a file
// (a camera writes its firmware's name or version there; transfer programs keep the picture as it
// was). Lower case; a name is found anywhere in the tag.
constexpr const char *Editori[] = {
    "photoshop", "lightroom", "gimp", "paint.net", "paintshop", "picasa", "acdsee", "capture one",
    "darktable", "rawtherapee", "digikam", "affinity", "pixelmator", "snapseed", "photoscape", "irfanview",
    "xnview", "faststone", "shotwell", "gthumb", "photos", "photo editor", "photo gallery", "aperture",
    "iphoto", "luminar", "dxo", "corel", "photoimpact", "photodirector", "fotor", "gwenview",
    "imagemagick", "graphicsmagick", "pillow", "showfoto", "krita",
};

// Whether the file bears an editor's marks: after an edit, a crop above all, the camera's
// thumbnail may still show the scene as the camera took it. Each mark is one an editor leaves and a
// camera does not: a Software tag naming an editor, a last change later than the taking, an XMP
// history of edits, the size the camera wrote differing from the frame's. A wrong "edited" costs a
// decode; a wrong "not edited" shows another picture, so any mark counts. (The frame's proportions
// against the thumbnail's are the last mark, looked at where the thumbnail is read.)
bool ritoccata(const Exif::Dati &e, const Segmenti::Testa &t, QSize frame)
{
    if (t.storiaXmp)
        return true;
    const QByteArray programma = e.programma.toByteArray().toLower();
    for (const char *editore : Editori)
        if (programma.contains(editore))
            return true;
    // "YYYY:MM:DD HH:MM:SS" sorts as it reads; a missing or blank date tells nothing.
    if (e.dataModifica.size() == 19 && e.dataOriginale.size() == 19 && e.dataModifica.compare(e.dataOriginale) > 0
        && e.dataOriginale.at(0) != ' ')
        return true;
    return e.larghezzaPixel > 0 && e.altezzaPixel > 0 && QSize(e.larghezzaPixel, e.altezzaPixel) != frame;
}

bool testata(Decompressore &d, const QByteArray &dati)
{
    if (setjmp(d.errori.salto))
        return false;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(dati.constData()), (unsigned long)dati.size());
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

std::optional<Intestazione> jpeg(const QByteArray &dati, bool intero)
{
    // The segments first, in one pass: it bounds what libjpeg's own walk of them costs next.
    const auto t = Segmenti::testa(dati);
    if (!t)
        return std::nullopt;
    Decompressore d;
    if (!testata(d, dati) || d.errori.fineAnticipata)
        return std::nullopt;
    const jpeg_decompress_struct &i = d.info;
    Intestazione h;
    h.jpeg = true;
    h.cmyk = i.jpeg_color_space == JCS_CMYK || i.jpeg_color_space == JCS_YCCK;
    h.inchiostroInvertito = h.cmyk && i.saw_Adobe_marker;
    h.memorizzata = QSize(int(i.image_width), int(i.image_height));
    h.progressiva = i.progressive_mode;
    // The whole picture's DCT blocks, two bytes a coefficient, as a multi-scan decode keeps them.
    for (int c = 0; c < i.num_components; ++c) {
        const jpeg_component_info &k = i.comp_info[c];
        const qint64 bw = (qint64(i.image_width) * k.h_samp_factor + 8LL * i.max_h_samp_factor - 1)
                          / (8LL * i.max_h_samp_factor);
        const qint64 bh = (qint64(i.image_height) * k.v_samp_factor + 8LL * i.max_v_samp_factor - 1)
                          / (8LL * i.max_v_samp_factor);
        h.coefficienti += bw * bh * 64 * 2;
    }
    if (!t->exif.isEmpty()) {
        const Exif::Dati e = Exif::leggi(t->exif);
        h.orientamento = e.orientamento;
        h.miniaturaExif = e.miniatura.toByteArray();
        h.ritoccata = ritoccata(e, *t, h.memorizzata);
    }
    if (intero) {
        // Huffman coding spends at least one bit on every block of a scan: a body shorter than
        // that cannot hold the picture its header claims, and would end early. Arithmetic coding
        // can spend less on a flat picture, but no camera or editor writes it: the same bound
        // keeps a small file from claiming a huge picture whatever its coding.
        const bool bastano = qint64(dati.size() - t->inizioScansione) * 8 >= h.coefficienti / 128;
        const Segmenti::Corpo c = Segmenti::corpo(dati, t->inizioScansione);
        h.scansioni = c.scansioni;
        h.completa = bastano && c.fine;
    }
    return h;
}

// The formats other than JPEG that still show (the program's pictures are JPEG files; a stray PNG,
// BMP or GIF still shows), told by their first bytes. Qt's reader is named the format and told not
// to guess: guessing loads every image plugin, JPEG's among them, whose decoder knows none of the
// bounds above.
QByteArray formatoAltro(const QByteArray &dati)
{
    if (dati.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (dati.startsWith("BM"))
        return "bmp";
    if (dati.startsWith("GIF87a") || dati.startsWith("GIF89a"))
        return "gif";
    return {};
}

std::optional<Intestazione> altro(const QByteArray &dati)
{
    const QByteArray formato = formatoAltro(dati);
    if (formato.isEmpty())
        return std::nullopt;
    QBuffer b;
    b.setData(dati);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b, formato);
    r.setAutoDetectImageFormat(false);
    r.setAutoTransform(true);
    if (!r.canRead())
        return std::nullopt;
    Intestazione h;
    h.formato = formato;
    h.memorizzata = r.size();
    // Qt's reader turns the picture itself; the orientation here only serves the natural size.
    if (r.transformation() & QImageIOHandler::TransformationRotate90)
        h.orientamento = 6;
    return h;
}

} // namespace

std::optional<Intestazione> leggi(const QByteArray &dati, bool intero)
{
    const bool eJpeg = dati.size() >= 3 && uchar(dati[0]) == 0xFF && uchar(dati[1]) == 0xD8 && uchar(dati[2]) == 0xFF;
    auto h = eJpeg ? jpeg(dati, intero) : altro(dati);
    if (!h || !h->memorizzata.isValid() || h->memorizzata.isEmpty())
        return std::nullopt;
    if (qint64(h->memorizzata.width()) * h->memorizzata.height() > PixelMassimi)
        return std::nullopt;
    return h;
}

} // namespace Intestazioni
