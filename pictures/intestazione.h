#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>

// What a picture file says about itself before any pixel is decoded.
struct Intestazione
{
    QSize memorizzata;         // as stored in the file
    int orientamento = 1;      // EXIF 1..8: mirrored and/or turned
    bool jpeg = false;         // false: a PNG, BMP or GIF file, read whole by Qt's own reader
    QByteArray formato;        // that reader's format name ("png", "bmp", "gif")
    bool progressiva = false;
    bool cmyk = false;         // four channels of ink (CMYK or YCCK), not light
    bool inchiostroInvertito = false;   // the ink stored inverted, as editors with an Adobe segment write it
    qint64 coefficienti = 0;   // bytes a progressive decode holds for the whole picture at once
    int scansioni = 1;         // counted up to Segmenti::ScansioniMassime + 1 (only when the whole file was read)
    bool completa = true;      // the body reaches its end marker (only known when the whole file was read)
    QByteArray miniaturaExif;  // the camera's embedded thumbnail, a JPEG of its own; empty if none
    bool ritoccata = false;    // an editor's marks: its thumbnail may show the scene before the edit

    bool ruotata() const { return orientamento >= 5; }
    // Upright, as it is shown.
    QSize naturale() const { return ruotata() ? memorizzata.transposed() : memorizzata; }
};

namespace Intestazioni {

// Largest picture accepted, in pixels: a header claiming more is taken as unreadable.
inline constexpr qint64 PixelMassimi = 200'000'000;

// The header of the picture in `dati`. `intero`: the bytes are the whole file, so a missing end
// marker means a cut-off body. nullopt: not a picture, or a size of zero or past PixelMassimi.
std::optional<Intestazione> leggi(const QByteArray &dati, bool intero);

} // namespace Intestazioni
