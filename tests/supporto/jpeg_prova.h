#pragma once

// Small JPEG files made in the test, with what cameras add: an EXIF block carrying an orientation
// and an embedded thumbnail, written by hand as cameras lay it out.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace JpegProva {

// Written with libjpeg, not Qt's writer: the programs never load Qt's JPEG plugin, and the tests
// that check so must not load it themselves. `aritmetica`: arithmetic coding. `spazio`: JCS_RGB, JCS_GRAYSCALE or JCS_CMYK (the
// picture's light written as ink, inverted as editors store it, with their Adobe segment).
inline QByteArray codifica(const QImage &img, int qualita = 90, bool progressiva = false, J_COLOR_SPACE spazio = JCS_RGB,
                           bool aritmetica = false)
{
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct c {};
    jpeg_error_mgr errori {};
    c.err = jpeg_std_error(&errori);
    jpeg_create_compress(&c);
    unsigned char *uscita = nullptr;
    unsigned long lunghezza = 0;
    jpeg_mem_dest(&c, &uscita, &lunghezza);
    c.image_width = JDIMENSION(rgb.width());
    c.image_height = JDIMENSION(rgb.height());
    c.input_components = spazio == JCS_GRAYSCALE ? 1 : spazio == JCS_CMYK ? 4 : 3;
    c.in_color_space = spazio;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, qualita, TRUE);
    if (progressiva)
        jpeg_simple_progression(&c);
    c.arith_code = aritmetica;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> riga(size_t(rgb.width()) * 4);
    while (c.next_scanline < c.image_height) {
        const uchar *p = rgb.constScanLine(int(c.next_scanline));
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
            if (spazio == JCS_GRAYSCALE)
                riga[size_t(x)] = uchar((r * 299 + g * 587 + b * 114) / 1000);
            else if (spazio == JCS_CMYK)
                riga[4 * size_t(x)] = r, riga[4 * size_t(x) + 1] = g, riga[4 * size_t(x) + 2] = b, riga[4 * size_t(x) + 3] = 255;
            else
                riga[3 * size_t(x)] = r, riga[3 * size_t(x) + 1] = g, riga[3 * size_t(x) + 2] = b;
        }
        JSAMPROW r = riga.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QByteArray dati(reinterpret_cast<const char *>(uscita), qsizetype(lunghezza));
    std::free(uscita);
    return dati;
}

inline QImage tinta(QSize s, const QColor &c)
{
    QImage img(s, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Fine random detail, so the body is large and decodes like a photograph.
inline QImage trama(QSize s, quint32 seme)
{
    QImage img(s, QImage::Format_RGB32);
    QRandomGenerator rng(seme);
    for (int y = 0; y < s.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < s.width(); ++x)
            riga[x] = qRgb(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)));
    }
    return img;
}

inline void metti16(QByteArray &b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
inline void metti32(QByteArray &b, quint32 v) { metti16(b, int(v & 0xFFFF)); metti16(b, int(v >> 16)); }
inline void voce(QByteArray &b, int tag, int tipo, quint32 valore)
{
    metti16(b, tag);
    metti16(b, tipo);
    metti32(b, 1);
    if (tipo == 3) {
        metti16(b, int(valore));
        metti16(b, 0);
    } else {
        metti32(b, valore);
    }
}

// An editor's marks, as conExif() writes them: empty fields are left out.
struct Segni
{
    QByteArray programma;       // Software
    QByteArray dataModifica;    // DateTime, "YYYY:MM:DD HH:MM:SS"
    QByteArray dataOriginale;   // DateTimeOriginal
    QSize pixel;                // PixelXDimension / PixelYDimension
    bool storiaXmp = false;     // an XMP block with an editing history before the EXIF block
};

// An APP segment `m` holding `contenuto`.
inline QByteArray segmentoApp(uchar m, const QByteArray &contenuto)
{
    QByteArray s("\xFF", 1);
    s.append(char(m)).append(char(((contenuto.size() + 2) >> 8) & 0xFF)).append(char((contenuto.size() + 2) & 0xFF));
    return s + contenuto;
}

// `jpeg` with an APP1 EXIF segment right after its start marker: IFD0 with the orientation (and the
// marks' Software and DateTime), an EXIF directory with the marks' DateTimeOriginal and pixel
// size, IFD1 pointing at `miniatura` (a JPEG of its own; empty: no thumbnail directory).
// `tipo`: the orientation's TIFF type, 3 (SHORT) as the standard has it or 4 (LONG) as some write it.
inline QByteArray conExif(const QByteArray &jpeg, int orientamento, const QByteArray &miniatura = QByteArray(),
                          int tipo = 3, const Segni &segni = {})
{
    // Texts are stored past the directories, each with its closing zero.
    auto lungo = [](const QByteArray &t) { return t.isEmpty() ? 0 : quint32(t.size() + 1); };
    const int n0 = 1 + !segni.programma.isEmpty() + !segni.dataModifica.isEmpty() + 1;
    const int nExif = !segni.dataOriginale.isEmpty() + (segni.pixel.isValid() ? 2 : 0);
    const quint32 ifdExif = 8 + 2 + quint32(n0) * 12 + 4;
    const quint32 testi = ifdExif + 2 + quint32(nExif) * 12 + 4;
    const quint32 ifd1 = testi + lungo(segni.programma) + lungo(segni.dataModifica) + lungo(segni.dataOriginale);
    auto testo = [](QByteArray &b, int tag, const QByteArray &t, quint32 dove) {
        metti16(b, tag);
        metti16(b, 2);
        metti32(b, quint32(t.size() + 1));
        metti32(b, dove);
    };

    QByteArray tiff("II*\0", 4);
    metti32(tiff, 8);
    metti16(tiff, n0);
    voce(tiff, 0x0112, tipo, quint32(orientamento));
    quint32 dove = testi;
    if (!segni.programma.isEmpty())
        testo(tiff, 0x0131, segni.programma, dove), dove += lungo(segni.programma);
    if (!segni.dataModifica.isEmpty())
        testo(tiff, 0x0132, segni.dataModifica, dove), dove += lungo(segni.dataModifica);
    voce(tiff, 0x8769, 4, ifdExif);
    metti32(tiff, miniatura.isEmpty() ? 0 : ifd1);
    metti16(tiff, nExif);
    if (!segni.dataOriginale.isEmpty())
        testo(tiff, 0x9003, segni.dataOriginale, dove), dove += lungo(segni.dataOriginale);
    if (segni.pixel.isValid()) {
        voce(tiff, 0xA002, 4, quint32(segni.pixel.width()));
        voce(tiff, 0xA003, 4, quint32(segni.pixel.height()));
    }
    metti32(tiff, 0);
    for (const QByteArray *t : {&segni.programma, &segni.dataModifica, &segni.dataOriginale})
        if (!t->isEmpty())
            tiff += *t + QByteArray(1, '\0');
    if (!miniatura.isEmpty()) {
        metti16(tiff, 3);
        voce(tiff, 0x0103, 3, 6);   // compression: JPEG
        voce(tiff, 0x0201, 4, ifd1 + 2 + 3 * 12 + 4);
        voce(tiff, 0x0202, 4, quint32(miniatura.size()));
        metti32(tiff, 0);
        tiff += miniatura;
    }
    QByteArray prima;
    if (segni.storiaXmp)
        prima = segmentoApp(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29)
                                      + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description><xmpMM:History><rdf:Seq>"
                                        "<rdf:li stEvt:action=\"saved\"/></rdf:Seq></xmpMM:History></rdf:Description>"
                                        "</rdf:RDF></x:xmpmeta>");
    return jpeg.left(2) + prima + segmentoApp(0xE1, QByteArray("Exif\0\0", 6) + tiff) + jpeg.mid(2);
}

// The position of the first marker `m` (FF m) after the start of image.
inline qsizetype marcatore(const QByteArray &jpeg, uchar m)
{
    return jpeg.indexOf(QByteArray("\xFF", 1) + char(m), 2);
}

// The frame header's size fields rewritten: a small file claiming a huge picture.
inline QByteArray conDimensioni(QByteArray jpeg, QSize s)
{
    qsizetype sof = -1;
    for (uchar m : {0xC0, 0xC1, 0xC2, 0xC9, 0xCA})   // Huffman or arithmetic, sequential or progressive
        if (sof < 0)
            sof = marcatore(jpeg, m);
    jpeg[sof + 5] = char(s.height() >> 8);
    jpeg[sof + 6] = char(s.height() & 0xFF);
    jpeg[sof + 7] = char(s.width() >> 8);
    jpeg[sof + 8] = char(s.width() & 0xFF);
    return jpeg;
}

inline bool scrivi(const QString &file, const QByteArray &dati)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

} // namespace JpegProva
