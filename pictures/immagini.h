#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// The one way the program reads a picture file: its natural size, and its pixels at the size they
// are drawn. A file that is missing, not a regular file, empty, cut off, corrupt or past the
// bounds is unreadable, which every caller treats as a missing picture.
namespace Immagini {

struct Decodificata
{
    QSize naturale;    // upright, from the header
    QImage immagine;   // null: unreadable
    bool miniaturaCamera = false;   // drawn from the camera's embedded thumbnail
    bool rimandata = false;         // left undecoded, as slow to decode (Lente::Rimandate)
};

// What becomes of a thumbnail slow to decode (see lenta): decoded at once, or, for a page of
// thumbnails filled at once that must not wait for one slow picture, judged and measured but left
// undecoded, for the box that shows it to decode on another thread.
enum class Lente { Decodificate, Rimandate };

// Files up to this size are read and judged whole wherever they are asked for: reading and walking
// one costs about 0.2 ms a MB on a quiet two-core machine, and several times that on a busy one. A
// larger file is judged at first by its head alone (a header within the bounds, its natural size),
// and read whole only by its decode, which for a file this large never runs on the interface
// thread (see Decodificatore::LavoroRapido): a body cut off or past the bounds shows there.
inline constexpr qint64 LetturaImmediata = 8LL * 1024 * 1024;

// The picture's natural size, upright; nullopt when it is unreadable. A file past LetturaImmediata
// not yet decoded is judged by its head.
std::optional<QSize> naturale(const QString &file);

// The picture drawn at `dimensione` (device pixels), only the part `ritaglio` of it (an invalid
// rectangle: all of it).
Decodificata decodifica(const QString &file, const QSize &dimensione, const QRect &ritaglio = QRect());

// The same for a thumbnail box: the camera's embedded thumbnail serves when it is at least as large
// as the drawing and of the photograph's proportions; otherwise the photograph is decoded, or, if
// that would be slow and `lente` says so, left undecoded (`rimandata`, with its natural size); so
// is a file past LetturaImmediata, judged by its head, its thumbnail being chosen where it is decoded.
Decodificata miniatura(const QString &file, const QSize &dimensione, const QRect &ritaglio = QRect(),
                       Lente lente = Lente::Decodificate);

// Whether drawing the picture so would keep the caller waiting: neither in the cache nor quick
// to decode (see Decodificatore::LavoroRapido). A box decodes such a picture on another thread.
bool lenta(const QString &file, const QSize &dimensione, const QRect &ritaglio = QRect());

// Forgets every decoded picture and header (tests start from nothing).
void svuotaCache();

} // namespace Immagini
