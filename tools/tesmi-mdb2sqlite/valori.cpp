// Written by hand: each rule is a few lines of Access's own storage format, for which no Debian
// library offers a decoder apart from libmdb, whose own renderings are the faults worked around here.

#include "valori.h"

#include <cmath>
#include <cstdio>

namespace Valori {

namespace {

// Decimal's 96-bit magnitude; a compiler extension both GCC and clang have.
__extension__ typedef unsigned __int128 Grande;

uint32_t int32(const unsigned char *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Writes `c` in UTF-8 at `o`; gives the byte after it.
char *scriviUtf8(char *o, uint32_t c)
{
    if (c < 0x80) {
        *o++ = char(c);
    } else if (c < 0x800) {
        *o++ = char(0xc0 | c >> 6);
        *o++ = char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        *o++ = char(0xe0 | c >> 12);
        *o++ = char(0x80 | (c >> 6 & 0x3f));
        *o++ = char(0x80 | (c & 0x3f));
    } else {
        *o++ = char(0xf0 | c >> 18);
        *o++ = char(0x80 | (c >> 12 & 0x3f));
        *o++ = char(0x80 | (c >> 6 & 0x3f));
        *o++ = char(0x80 | (c & 0x3f));
    }
    return o;
}

// Proleptic Gregorian date of a count of days since 1970-01-01 (H. Hinnant's civil_from_days).
void dataCivile(long long z, long long &anno, unsigned &mese, unsigned &giorno)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    giorno = doy - (153 * mp + 2) / 5 + 1;
    mese = mp < 10 ? mp + 3 : mp - 9;
    anno = (long long)yoe + era * 400 + (mese <= 2);
}

std::optional<std::string> testoData(long long giorniDal1970, long long secondi, const char *frazione)
{
    long long anno;
    unsigned mese, giorno;
    dataCivile(giorniDal1970, anno, mese, giorno);
    if (anno < 100 || anno > 9999)
        return std::nullopt;
    char t[48];
    std::snprintf(t, sizeof t, "%04lld-%02u-%02u %02lld:%02lld:%02lld%s", anno, mese, giorno, secondi / 3600, secondi / 60 % 60,
                  secondi % 60, frazione);
    return std::string(t);
}

std::string cifre(Grande v)
{
    std::string r;
    do {
        r.insert(r.begin(), char('0' + int(v % 10)));
        v /= 10;
    } while (v != 0);
    return r;
}

std::string conVirgola(bool negativo, Grande grandezza, int scala)
{
    std::string c = cifre(grandezza);
    if (scala > 0) {
        if (c.size() <= size_t(scala))
            c.insert(0, size_t(scala) + 1 - c.size(), '0');
        c.insert(c.size() - size_t(scala), 1, '.');
    }
    return (negativo && grandezza != 0 ? "-" : "") + c;
}

} // namespace

std::string testoUnicode(const unsigned char *p, size_t n)
{
    // Every text of an archive passes here: written into buffers sized beforehand rather than
    // appended a character at a time, which was a fifth of a large archive's conversion.
    // Compressed texts hold runs of one-byte characters (high byte 0) and of two-byte ones,
    // switched by a 0 byte: at most one unit per byte.
    std::u16string unita(n, u'\0');
    size_t u = 0;
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        bool compresso = true;
        for (size_t i = 2; i < n;) {
            if (p[i] == 0) {
                compresso = !compresso;
                ++i;
            } else if (compresso) {
                unita[u++] = char16_t(p[i++]);
            } else if (i + 1 < n) {
                unita[u++] = char16_t(p[i] | p[i + 1] << 8);
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (size_t i = 0; i + 1 < n; i += 2)
            unita[u++] = char16_t(p[i] | p[i + 1] << 8);
    }
    // Three bytes at most per unit (a pair of surrogates makes four from two).
    std::string r(u * 3, '\0');
    char *o = r.data();
    for (size_t i = 0; i < u; ++i) {
        const uint32_t c = unita[i];
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c >= 0xd800 && c < 0xdc00 && i + 1 < u && unita[i + 1] >= 0xdc00 && unita[i + 1] < 0xe000) {
            o = scriviUtf8(o, 0x10000 + ((c - 0xd800) << 10) + (unita[i + 1] - 0xdc00));
            ++i;
        } else if (c >= 0xd800 && c < 0xe000) {
            o = scriviUtf8(o, 0xfffd);
        } else {
            o = scriviUtf8(o, c);
        }
    }
    r.resize(size_t(o - r.data()));
    return r;
}

std::optional<std::string> dataOra(double giorni)
{
    // Access's range: 100-01-01 to 9999-12-31 23:59:59.
    if (!(giorni > -657435.0 && giorni < 2958466.0))
        return std::nullopt;
    const double intero = std::trunc(giorni);
    long long giorno = (long long)intero;
    long long secondi = std::llround(std::fabs(giorni - intero) * 86400.0);
    if (secondi >= 86400 && giorno < 2958465) {   // rounded up to the next midnight
        secondi -= 86400;
        ++giorno;
    } else if (secondi >= 86400) {
        secondi = 86399;   // the last second Access can show
    }
    return testoData(giorno - 25569, secondi, "");
}

std::optional<std::string> dataOraEstesa(const unsigned char *p, size_t n)
{
    auto numero = [&](size_t da, size_t quante, unsigned long long &v) {
        v = 0;
        for (size_t i = da; i < da + quante; ++i) {
            if (i >= n || p[i] < '0' || p[i] > '9')
                return false;
            v = v * 10 + (p[i] - '0');
        }
        return true;
    };
    unsigned long long giorni = 0, decimi = 0;
    if (n < 40 || !numero(0, 19, giorni) || p[19] != ':' || !numero(20, 19, decimi) || p[39] != ':')
        return std::nullopt;
    constexpr unsigned long long Giorno = 864000000000ull;   // in units of 100 ns
    if (decimi >= Giorno || giorni > 3652058)                  // past 9999-12-31
        return std::nullopt;
    char frazione[16];
    std::snprintf(frazione, sizeof frazione, ".%07llu", decimi % 10000000);
    // Day 0 is 0001-01-01, 719162 days before 1970-01-01.
    return testoData((long long)giorni - 719162, (long long)(decimi / 10000000), frazione);
}

std::string guid(const unsigned char *p)
{
    char t[40];
    std::snprintf(t, sizeof t, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(int32(p)), unsigned(p[4] | p[5] << 8),
                  unsigned(p[6] | p[7] << 8), p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
    return t;
}

std::string decimaleValuta(int64_t decimillesimi)
{
    const bool negativo = decimillesimi < 0;
    const uint64_t grandezza = negativo ? uint64_t(0) - uint64_t(decimillesimi) : uint64_t(decimillesimi);
    return conVirgola(negativo, grandezza, 4);
}

std::string decimaleNumerico(const unsigned char *p, int scala)
{
    Grande grandezza = 0;
    for (int w = 0; w < 4; ++w)
        grandezza = grandezza << 32 | int32(p + 1 + 4 * w);
    return conVirgola(p[0] & 0x80, grandezza, scala < 0 ? 0 : scala > 38 ? 38 : scala);
}

std::string decimaleCalcolato(const unsigned char *p)
{
    const Grande grandezza = Grande(int32(p + 4)) << 64 | Grande(int32(p + 12)) << 32 | int32(p + 8);
    return conVirgola(p[3] & 0x80, grandezza, p[2] > 28 ? 28 : p[2]);
}

bool numeroEsatto(const std::string &decimale)
{
    size_t primo = std::string::npos, ultimo = 0, significative = 0;
    for (size_t i = 0; i < decimale.size(); ++i) {
        if (decimale[i] >= '1' && decimale[i] <= '9') {
            if (primo == std::string::npos)
                primo = i;
            ultimo = i;
        }
    }
    if (primo == std::string::npos)
        return true;   // zero
    for (size_t i = primo; i <= ultimo; ++i)
        significative += decimale[i] != '.';
    return significative <= 15;
}

} // namespace Valori
