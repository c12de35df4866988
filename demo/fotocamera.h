#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Photographs as a camera writes them, for the benchmarks: a fine grain over the whole frame (a real
// photograph's detail, which makes its JPEG several times larger and slower to decode than a
// drawing's flat colours) and, on request, the small EXIF thumbnail cameras put in an APP1 segment.
namespace Fotocamera {

inline constexpr int QualitaFotografica = 92;
inline constexpr QSize DimensioneMiniatura(160, 120);

// The picture with a per-pixel grain, the same on every run: luminance and a little colour noise,
// strongest in the mid-tones as a sensor's is. Drawn over the picture itself where nothing else
// shares it (no copy of a whole photograph).
QImage grana(QImage img);

// The JPEG bytes of `img`, the APP0 header replaced by an EXIF APP1 segment holding a
// 160 x 120 (or the picture's proportions) JPEG thumbnail, as cameras lay the file out.
QByteArray jpegConMiniatura(const QImage &img, int qualita);

// The EXIF APP1 segment (marker included) carrying `miniatura` (JPEG bytes) as IFD1's thumbnail.
QByteArray segmentoExif(const QByteArray &miniatura);

} // namespace Fotocamera
