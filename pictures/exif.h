#pragma once

#include <QByteArrayView>

// The two things a picture needs from a camera's EXIF block: the orientation to show it upright and
// the embedded thumbnail cameras write for quick browsing.
namespace Exif {

struct Dati
{
    int orientamento = 1;             // 1..8 as the TIFF tag gives it; 1 when absent or out of range
    QByteArrayView miniatura;         // the embedded JPEG thumbnail, inside the block; empty if none
};

// `app1` is the APP1 segment's payload ("Exif\0\0" then a TIFF structure). Anything malformed
// reads as "no orientation, no thumbnail": EXIF is an aid, never a reason to refuse a picture.
Dati leggi(QByteArrayView app1);

} // namespace Exif
