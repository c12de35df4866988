#pragma once

#include <QByteArrayView>

// What a picture needs from a camera's EXIF block: the orientation to show it upright, the embedded
// thumbnail cameras write for quick browsing, and the marks that tell whether an editor has been
// at the file since (after which the thumbnail may show the scene as it was).
namespace Exif {

struct Dati
{
    int orientamento = 1;             // 1..8 as the TIFF tag gives it; 1 when absent or out of range
    QByteArrayView miniatura;         // the embedded JPEG thumbnail, inside the block; empty if none
    QByteArrayView programma;         // Software: the camera's firmware or the last program that saved it
    QByteArrayView dataModifica;      // DateTime, "YYYY:MM:DD HH:MM:SS": when the file was last changed
    QByteArrayView dataOriginale;     // DateTimeOriginal: when the picture was taken
    int larghezzaPixel = 0;           // PixelXDimension / PixelYDimension: the picture's size as the
    int altezzaPixel = 0;             // camera wrote it (0 when absent)
};

// `app1` is the APP1 segment's payload ("Exif\0\0" then a TIFF structure). Anything malformed
// reads as "no orientation, no thumbnail": EXIF is an aid, never a reason to refuse a picture.
Dati leggi(QByteArrayView app1);

} // namespace Exif
