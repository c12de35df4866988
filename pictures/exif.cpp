// Written by hand: neither libjpeg nor Qt gives access to the thumbnail directory (IFD1), and the
// few tags needed are a bounded walk of three directories. Every offset is checked against the block.
#include "exif.h"

#include <algorithm>
#include <cstdint>

namespace Exif {

namespace {

class Tiff
{
public:
    explicit Tiff(QByteArrayView t) : m_t(t) {}

    bool intestazione()
    {
        if (m_t.size() < 8)
            return false;
        if (m_t[0] == 'I' && m_t[1] == 'I')
            m_little = true;
        else if (m_t[0] == 'M' && m_t[1] == 'M')
            m_little = false;
        else
            return false;
        return u16(2) == 42;
    }

    bool dentro(qint64 inizio, qint64 n) const { return inizio >= 0 && n >= 0 && inizio + n <= m_t.size(); }

    uint32_t u16(qint64 o) const
    {
        if (!dentro(o, 2))
            return 0;
        const auto a = uint8_t(m_t[o]), b = uint8_t(m_t[o + 1]);
        return m_little ? uint32_t(a | b << 8) : uint32_t(a << 8 | b);
    }

    uint32_t u32(qint64 o) const
    {
        if (!dentro(o, 4))
            return 0;
        const uint32_t a = u16(o), b = u16(o + 2);
        return m_little ? (a | b << 16) : (a << 16 | b);
    }

    QByteArrayView parte(qint64 o, qint64 n) const { return dentro(o, n) ? m_t.sliced(o, n) : QByteArrayView(); }

    // An ASCII value of the entry at `v`: in place up to four bytes, else at its offset; without
    // its closing zero and trailing blanks.
    QByteArrayView testo(qint64 v) const
    {
        if (u16(v + 2) != 2)
            return {};
        const qint64 n = u32(v + 4);
        QByteArrayView t = n <= 4 ? parte(v + 8, n) : parte(u32(v + 8), n);
        while (!t.isEmpty() && (t.back() == '\0' || t.back() == ' '))
            t.chop(1);
        return t;
    }
    // A SHORT or LONG value of the entry at `v`.
    uint32_t numero(qint64 v) const { return u16(v + 2) == 3 ? u16(v + 8) : u16(v + 2) == 4 ? u32(v + 8) : 0; }

private:
    QByteArrayView m_t;
    bool m_little = true;
};

} // namespace

Dati leggi(QByteArrayView app1)
{
    Dati d;
    static constexpr char firma[] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < 6 || QByteArrayView(app1.data(), 6) != QByteArrayView(firma, 6))
        return d;
    Tiff t(app1.sliced(6));
    if (!t.intestazione())
        return d;

    // IFD0: the orientation. Its "next" link leads to IFD1, the thumbnail's directory.
    const qint64 ifd0 = t.u32(4);
    const uint32_t voci0 = t.u16(ifd0);
    if (!t.dentro(ifd0 + 2, qint64(voci0) * 12 + 4))
        return d;
    qint64 ifdExif = 0;
    for (uint32_t i = 0; i < voci0; ++i) {
        const qint64 v = ifd0 + 2 + qint64(i) * 12;
        switch (t.u16(v)) {
        case 0x0112: {
            // SHORT as the standard has it; some writers store a LONG.
            const uint32_t o = t.numero(v);
            if (o >= 1 && o <= 8)
                d.orientamento = int(o);
            break;
        }
        case 0x0131: d.programma = t.testo(v); break;
        case 0x0132: d.dataModifica = t.testo(v); break;
        case 0x8769: ifdExif = t.u32(v + 8); break;
        default: break;
        }
    }
    if (ifdExif > 0 && ifdExif != ifd0) {
        const uint32_t voci = t.u16(ifdExif);
        if (t.dentro(ifdExif + 2, qint64(voci) * 12)) {
            for (uint32_t i = 0; i < voci; ++i) {
                const qint64 v = ifdExif + 2 + qint64(i) * 12;
                switch (t.u16(v)) {
                case 0x9003: d.dataOriginale = t.testo(v); break;
                case 0xA002: d.larghezzaPixel = int(std::min<uint32_t>(t.numero(v), 1u << 30)); break;
                case 0xA003: d.altezzaPixel = int(std::min<uint32_t>(t.numero(v), 1u << 30)); break;
                default: break;
                }
            }
        }
    }
    const qint64 ifd1 = t.u32(ifd0 + 2 + qint64(voci0) * 12);
    if (ifd1 <= 0 || ifd1 == ifd0)
        return d;
    const uint32_t voci1 = t.u16(ifd1);
    if (!t.dentro(ifd1 + 2, qint64(voci1) * 12))
        return d;
    qint64 inizio = -1, lunghezza = -1;
    for (uint32_t i = 0; i < voci1; ++i) {
        const qint64 v = ifd1 + 2 + qint64(i) * 12;
        const uint32_t tag = t.u16(v);
        const uint32_t valore = t.u16(v + 2) == 3 ? t.u16(v + 8) : t.u32(v + 8);
        if (tag == 0x0201)
            inizio = valore;
        else if (tag == 0x0202)
            lunghezza = valore;
    }
    if (inizio > 0 && lunghezza > 0)
        d.miniatura = t.parte(inizio, lunghezza);
    return d;
}

} // namespace Exif
