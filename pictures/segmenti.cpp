// Written by hand: libjpeg walks the same segments but keeps no count of scans, and hands the saved
// segments over only as a list that grows in square time; the walk is a few lines of marker rules.
#include "segmenti.h"

#include <cstring>

namespace Segmenti {

namespace {

uchar at(QByteArrayView d, qsizetype i) { return uchar(d[i]); }

// A marker that stands alone, with no length after it.
bool solo(uchar m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD7); }

// The next marker at or after `i`: fill bytes (FF FF ...) belong to the marker that follows them,
// and stray bytes before a marker are passed over as libjpeg passes them. -1: none.
qsizetype prossimoMarcatore(QByteArrayView d, qsizetype i)
{
    const auto *p = reinterpret_cast<const uchar *>(d.data());
    while (i + 1 < d.size()) {
        const void *ff = std::memchr(p + i, 0xFF, size_t(d.size() - i));
        if (!ff)
            return -1;
        i = static_cast<const uchar *>(ff) - p;
        if (i + 1 >= d.size())
            return -1;
        const uchar m = p[i + 1];
        if (m != 0xFF && m != 0x00)
            return i;
        ++i;
    }
    return -1;
}

// Past a scan's entropy-coded data: inside it every FF is followed by 00 (a stuffed byte) or a
// restart code, so the first other marker ends it.
qsizetype dopoDatiEntropici(QByteArrayView d, qsizetype i)
{
    for (;;) {
        i = prossimoMarcatore(d, i);
        if (i < 0 || !(at(d, i + 1) >= 0xD0 && at(d, i + 1) <= 0xD7))
            return i;
        i += 2;
    }
}

int lunghezza(QByteArrayView d, qsizetype i)
{
    return i + 4 <= d.size() ? (at(d, i + 2) << 8 | at(d, i + 3)) : -1;
}

} // namespace

std::optional<Testa> testa(QByteArrayView dati)
{
    if (dati.size() < 4 || at(dati, 0) != 0xFF || at(dati, 1) != 0xD8)
        return std::nullopt;
    Testa t;
    static constexpr char firma[] = {'E', 'x', 'i', 'f', 0, 0};
    for (qsizetype i = prossimoMarcatore(dati, 2); i >= 0 && i < TestaMassima;) {
        const uchar m = at(dati, i + 1);
        if (m == 0xDA) {
            t.inizioScansione = i;
            return t;
        }
        if (m == 0xD9 || m == 0xD8)
            return std::nullopt;
        if (solo(m)) {
            i = prossimoMarcatore(dati, i + 2);
            continue;
        }
        const int n = lunghezza(dati, i);
        if (n < 2 || i + 2 + n > dati.size())
            return std::nullopt;
        const QByteArrayView contenuto = dati.sliced(i + 4, n - 2);
        if (m == 0xE1 && t.exif.isEmpty() && contenuto.size() >= 6 && contenuto.first(6) == QByteArrayView(firma, 6))
            t.exif = contenuto;
        // An editor that saves a file records what it did in the XMP block's history; a camera
        // writes none. A segment is at most 64 KB, so the look stays linear in the file.
        else if (m == 0xE1 && contenuto.startsWith(QByteArrayView("http://ns.adobe.com/xap/1.0/"))
                 && (contenuto.indexOf(QByteArrayView("xmpMM:History")) >= 0
                     || contenuto.indexOf(QByteArrayView("photoshop:History")) >= 0))
            t.storiaXmp = true;
        i = prossimoMarcatore(dati, i + 2 + n);
    }
    return std::nullopt;
}

Corpo corpo(QByteArrayView dati, qsizetype inizioScansione)
{
    Corpo c;
    for (qsizetype i = inizioScansione; i >= 0;) {
        const uchar m = at(dati, i + 1);
        if (m == 0xD9) {
            c.fine = c.scansioni > 0;
            return c;
        }
        if (solo(m)) {
            i = prossimoMarcatore(dati, i + 2);
            continue;
        }
        const int n = lunghezza(dati, i);
        if (n < 2 || i + 2 + n > dati.size())
            return c;
        if (m != 0xDA) {
            i = prossimoMarcatore(dati, i + 2 + n);
            continue;
        }
        if (++c.scansioni > ScansioniMassime)
            return c;
        i = dopoDatiEntropici(dati, i + 2 + n);
    }
    return c;
}

} // namespace Segmenti
