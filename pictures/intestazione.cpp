#include "intestazione.h"

#include "exif.h"
#include "jpeg_errori.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>

#include <cstring>

namespace Intestazioni {

namespace {

using JpegErrori::Decompressore;

bool testata(Decompressore &d, const QByteArray &dati)
{
    if (setjmp(d.errori.salto))
        return false;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(dati.constData()), (unsigned long)dati.size());
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

// An end-of-image marker after the first scan began. Inside entropy-coded data every 0xFF is
// followed by 0x00 or a restart code, so FF D9 there is the real end, never a stray byte pair.
bool terminaDopo(const QByteArray &dati, qsizetype inizioScansione)
{
    const auto *p = reinterpret_cast<const unsigned char *>(dati.constData());
    for (qsizetype i = dati.size() - 2; i >= inizioScansione; --i) {
        if (p[i] == 0xFF && p[i + 1] == 0xD9)
            return true;
    }
    return false;
}

std::optional<Intestazione> jpeg(const QByteArray &dati, bool intero)
{
    Decompressore d;
    if (!testata(d, dati) || d.errori.fineAnticipata)
        return std::nullopt;
    const jpeg_decompress_struct &i = d.info;
    Intestazione h;
    h.jpeg = i.jpeg_color_space != JCS_CMYK && i.jpeg_color_space != JCS_YCCK;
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
    for (jpeg_saved_marker_ptr m = i.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        const Exif::Dati e = Exif::leggi(QByteArrayView(reinterpret_cast<const char *>(m->data), m->data_length));
        h.orientamento = e.orientamento;
        h.miniaturaExif = e.miniatura.toByteArray();
        break;
    }
    if (intero) {
        // Huffman coding spends at least one bit on every block of a scan: a body shorter than
        // that cannot hold the picture its header claims, and would end early.
        const qsizetype scansione = dati.size() - qsizetype(i.src->bytes_in_buffer);
        const bool bastano = i.arith_code || qint64(dati.size() - scansione) * 8 >= h.coefficienti / 128;
        h.completa = bastano && terminaDopo(dati, scansione);
    }
    return h;
}

// Other formats (the program's pictures are JPEG files; a stray PNG or BMP still shows).
std::optional<Intestazione> altro(const QByteArray &dati)
{
    QBuffer b;
    b.setData(dati);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    r.setAutoTransform(true);
    if (!r.canRead())
        return std::nullopt;
    Intestazione h;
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
