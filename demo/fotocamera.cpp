#include "fotocamera.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <utility>

namespace Fotocamera {

namespace {

// A stateless hash of the pixel's place: the grain must not depend on the order threads draw in.
inline std::uint32_t rumore(std::uint32_t x, std::uint32_t y, std::uint32_t canale)
{
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ canale * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

QByteArray jpeg(const QImage &img, int qualita)
{
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.setQuality(qualita);
    if (!w.write(img))
        return {};
    return dati;
}

void metti16(QByteArray &a, quint16 v)
{
    a.append(char(v >> 8));
    a.append(char(v & 0xff));
}

void metti32(QByteArray &a, quint32 v)
{
    metti16(a, quint16(v >> 16));
    metti16(a, quint16(v & 0xffff));
}

// One IFD entry holding a single SHORT or LONG value (left-justified in the 4-byte field).
void voce(QByteArray &a, quint16 tag, quint16 tipo, quint32 valore)
{
    metti16(a, tag);
    metti16(a, tipo);
    metti32(a, 1);
    if (tipo == 3) {
        metti16(a, quint16(valore));
        metti16(a, 0);
    } else {
        metti32(a, valore);
    }
}

} // namespace

QImage grana(QImage img)
{
    img = std::move(img).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = riga[x];
            const std::uint32_t h = rumore(std::uint32_t(x), std::uint32_t(y), 0);
            const int luce = int(h & 0xff) - 128;             // shared by the three channels
            const int c1 = int((h >> 8) & 0x3f) - 32;         // a weaker colour noise
            const int c2 = int((h >> 14) & 0x3f) - 32;
            const int l = (qRed(p) * 3 + qGreen(p) * 6 + qBlue(p)) / 10;
            const int forza = 14 + (l * (255 - l)) / 1400;   // up to about 60 in the mid-tones
            auto canale = [&](int v, int c) { return std::clamp(v + (luce * forza) / 128 + (c * forza) / 96, 0, 255); };
            riga[x] = qRgb(canale(qRed(p), c1), canale(qGreen(p), -c1 - c2), canale(qBlue(p), c2));
        }
    }
    return img;
}

QByteArray segmentoExif(const QByteArray &miniatura)
{
    // TIFF data, big-endian: IFD0 with the orientation, IFD1 pointing to the thumbnail.
    QByteArray t("MM", 2);
    metti16(t, 42);
    metti32(t, 8);                    // IFD0
    metti16(t, 1);
    voce(t, 0x0112, 3, 1);            // Orientation: upright
    const quint32 ifd1 = 8 + 2 + 12 + 4;
    metti32(t, ifd1);
    metti16(t, 3);
    const quint32 inizioMiniatura = ifd1 + 2 + 3 * 12 + 4;
    voce(t, 0x0103, 3, 6);            // Compression: JPEG
    voce(t, 0x0201, 4, inizioMiniatura);
    voce(t, 0x0202, 4, quint32(miniatura.size()));
    metti32(t, 0);                    // no further IFD
    t += miniatura;

    QByteArray s;
    metti16(s, 0xFFE1);
    metti16(s, quint16(2 + 6 + t.size()));
    s.append("Exif\0\0", 6);
    s += t;
    return s;
}

QByteArray jpegConMiniatura(const QImage &img, int qualita)
{
    // 160 x 120 for a landscape photograph, 120 x 160 for an upright one: the photograph's proportions.
    const QSize lato = img.width() >= img.height() ? DimensioneMiniatura : DimensioneMiniatura.transposed();
    const QImage piccola = img.scaled(lato, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QByteArray miniatura = jpeg(piccola, 85);
    QByteArray corpo = jpeg(img, qualita);
    // An APP1 segment holds at most 64 KB; a 160 x 120 thumbnail is a few KB.
    if (corpo.size() < 4 || miniatura.isEmpty() || miniatura.size() > 60000)
        return {};
    // After SOI: drop Qt's JFIF APP0, which cameras do not write, and put the EXIF segment first.
    qsizetype resto = 2;
    if (quint8(corpo.at(2)) == 0xFF && quint8(corpo.at(3)) == 0xE0 && corpo.size() > 6)
        resto = 4 + ((quint8(corpo.at(4)) << 8) | quint8(corpo.at(5)));
    return corpo.left(2) + segmentoExif(miniatura) + corpo.mid(resto);
}

} // namespace Fotocamera
