#pragma once

#include "intestazione.h"

#include <QImage>
#include <QRect>
#include <QSize>

// Pixels from a picture's bytes, at the size they will be drawn and for the part that will be seen.
// The work is bounded whatever the caller asks: a picture that would exceed a bound is unreadable.
namespace Decodificatore {

// Pixels held at once: the part drawn, and the part decoded before the last scaling step (16 MP,
// 64 MB; a window on the largest screen shows far fewer).
inline constexpr qint64 PixelMassimi = 16'000'000;
// A progressive JPEG holds every DCT coefficient of the whole picture while it decodes, whatever
// the scale: a 33-megapixel camera file with the usual 4:2:0 sampling needs about 100 MB.
inline constexpr qint64 CoefficientiMassimi = 100LL * 1024 * 1024;

// Whether the picture can be decoded within the bounds at all (a cut-off body cannot).
bool decodificabile(const Intestazione &h);

// Work a decode may cost past which it is kept off the interface thread, in bytes of entropy-coded
// data: libjpeg reads every byte of the body and every block whatever the scale, about 8 ms a MB on
// a two-core machine of today, so 3 MB keeps a decode near 25 ms with room for a busy machine.
inline constexpr qint64 LavoroRapido = 3LL * 1024 * 1024;
// Whether decoding the file of `byte` bytes with header `h` may take longer than that.
bool lenta(const Intestazione &h, qint64 byte);

// The picture in `dati` drawn upright at `dimensione`, only the part `ritaglio` of it (an invalid
// rectangle: all of it); the result has the part's size. A null image: unreadable or out of bounds;
// `guasta`, when given, tells the first from the second: the file's data failed, not the request.
QImage decodifica(const QByteArray &dati, const Intestazione &h, const QSize &dimensione, const QRect &ritaglio,
                  bool *guasta = nullptr);

} // namespace Decodificatore
