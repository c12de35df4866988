#pragma once

#include <QByteArrayView>
#include <optional>

// The JPEG file's layout, walked once from start to end: the segments before the first scan (where
// the camera's EXIF block may stand among any number of others, in any order) and the scans after
// it. Each byte is looked at once, so the walk costs as much as reading the file, however many
// segments a file strings together; libjpeg's own list of saved segments is appended to from its
// head, which made a file of many small segments cost the square of their count.
namespace Segmenti {

// Bytes before the first scan: camera files carry their EXIF block (at most 64 KB), colour profiles
// and editors' notes there, a few hundred KB at most. Past this the file is not taken for a picture.
inline constexpr qsizetype TestaMassima = 2 * 1024 * 1024;
// Scans in the body: libjpeg's progressive files have 10, editors' a few more. Each scan goes over
// the whole picture's coefficients again, so a file of thousands of tiny scans costs minutes.
inline constexpr int ScansioniMassime = 100;

struct Testa
{
    qsizetype inizioScansione = -1;   // the first scan's marker
    QByteArrayView exif;              // the first APP1 segment holding an EXIF block; empty if none
    bool storiaXmp = false;           // an XMP block records editing steps (an editor saved the file)
};

// The segments from the start marker to the first scan. nullopt: not a JPEG layout, or no scan
// within TestaMassima (or within `dati`, which may be the file's head only).
std::optional<Testa> testa(QByteArrayView dati);

struct Corpo
{
    int scansioni = 0;   // counted up to ScansioniMassime + 1
    bool fine = false;   // the end-of-image marker closes the scans
};

// The scans from the first one (`inizioScansione`, as testa() found it) to the end marker.
Corpo corpo(QByteArrayView dati, qsizetype inizioScansione);

} // namespace Segmenti
