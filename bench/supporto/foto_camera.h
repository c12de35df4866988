#pragma once

// Photographs as cameras write them, for the picture benchmarks: fine texture all over (about 1 MB
// at 1600 x 1200 and 6 MB at 4000 x 3000), optionally a 160 x 120 EXIF thumbnail; and the floor
// every picture figure is compared with: one scaled decode of the file with libjpeg-turbo alone.
#include "supporto/jpeg_prova.h"
#include "supporto/memoria.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

namespace FotoCamera {

// A gradient with per-pixel noise of amplitude `ampiezza`: the noise is what makes the file large
// and slow to decode, as a real photograph's detail does.
inline std::vector<unsigned char> pixel(QSize s, uint32_t seme, int ampiezza)
{
    std::vector<unsigned char> rgb(size_t(s.width()) * size_t(s.height()) * 3);
    uint32_t x = seme * 2654435761u + 1;
    for (int r = 0; r < s.height(); ++r) {
        unsigned char *p = rgb.data() + size_t(r) * size_t(s.width()) * 3;
        for (int c = 0; c < s.width(); ++c, p += 3) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            const int base[3] = {60 + 120 * c / s.width(), 80 + 100 * r / s.height(), int(seme * 37 % 160) + 40};
            for (int k = 0; k < 3; ++k) {
                const int v = base[k] + int((x >> (8 * k)) % uint32_t(2 * ampiezza + 1)) - ampiezza;
                p[k] = (unsigned char)std::clamp(v, 0, 255);
            }
        }
    }
    return rgb;
}

inline QByteArray comprimi(const std::vector<unsigned char> &rgb, QSize s, int qualita = 90)
{
    tjhandle h = tjInitCompress();
    unsigned char *buf = nullptr;
    unsigned long n = 0;
    QByteArray out;
    if (tjCompress2(h, rgb.data(), s.width(), 0, s.height(), TJPF_RGB, &buf, &n, TJSAMP_420, qualita, 0) == 0)
        out = QByteArray(reinterpret_cast<const char *>(buf), qsizetype(n));
    tjFree(buf);
    tjDestroy(h);
    return out;
}

// The noise amplitude that gives about `bytePerPixel`, found on a small sample.
inline int ampiezzaPer(double bytePerPixel)
{
    int basso = 1, alto = 96;
    while (basso < alto) {
        const int m = (basso + alto) / 2;
        const QSize c(400, 300);
        if (double(comprimi(pixel(c, 1, m), c).size()) / (c.width() * c.height()) < bytePerPixel)
            basso = m + 1;
        else
            alto = m;
    }
    return basso;
}

// A camera-like photograph of size `s` (about half a byte a pixel), with a 160 x 120 EXIF
// thumbnail when `conMiniatura`.
inline bool scrivi(const QString &file, QSize s, uint32_t seme, bool conMiniatura, int ampiezza)
{
    const auto rgb = pixel(s, seme, ampiezza);
    QByteArray jpeg = comprimi(rgb, s);
    if (conMiniatura) {
        const QImage intera(rgb.data(), s.width(), s.height(), s.width() * 3, QImage::Format_RGB888);
        const QImage piccola = intera.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB888);
        std::vector<unsigned char> p(size_t(160 * 120 * 3));
        for (int r = 0; r < 120; ++r)
            std::memcpy(p.data() + r * 160 * 3, piccola.constScanLine(r), 160 * 3);
        jpeg = JpegProva::conExif(jpeg, 1, comprimi(p, QSize(160, 120), 80));
    }
    return JpegProva::scrivi(file, jpeg);
}

// The floor: the file read and decoded by libjpeg-turbo at its smallest scale still at least as
// large as `disegnata`.
inline bool decodificaScalata(const QString &file, QSize disegnata)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dati = f.readAll();
    tjhandle h = tjInitDecompress();
    int w = 0, a = 0, sub = 0, spazio = 0;
    auto *buf = reinterpret_cast<unsigned char *>(const_cast<char *>(dati.constData()));
    bool ok = tjDecompressHeader3(h, buf, (unsigned long)dati.size(), &w, &a, &sub, &spazio) == 0;
    if (ok) {
        int n = 0;
        tjscalingfactor *fattori = tjGetScalingFactors(&n);
        tjscalingfactor scelto {1, 1};
        for (int i = 0; i < n; ++i) {
            const tjscalingfactor s = fattori[i];
            if (TJSCALED(w, s) >= disegnata.width() && TJSCALED(a, s) >= disegnata.height()
                && TJSCALED(w, s) < TJSCALED(w, scelto))
                scelto = s;
        }
        std::vector<unsigned char> out(size_t(TJSCALED(w, scelto)) * size_t(TJSCALED(a, scelto)) * 4);
        ok = tjDecompress2(h, buf, (unsigned long)dati.size(), out.data(), TJSCALED(w, scelto), 0, TJSCALED(a, scelto),
                           TJPF_BGRX, 0) == 0;
    }
    tjDestroy(h);
    return ok;
}


} // namespace FotoCamera
