/*
 * Packs rows of a fixed number of text columns into one growing byte buffer: each row holds the
 * lengths of all its columns as variable-length numbers, then their bytes back to back. A second
 * array keeps each row's start offset. A view from testo stays valid only until the next aggiungi
 * or concludi, since either may move the buffer.
 */
#include "testi_indice.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void *rialloca(void *p, size_t byte)
{
    // A zero size asks for one byte, so realloc never gets zero, whose null result would read as a
    // failure.
    void *r = std::realloc(p, byte ? byte : 1);
    if (!r)
        throw std::bad_alloc();
    return r;
}

size_t scriviNumero(char *d, uint64_t n)
{
    size_t i = 0;
    // Seven bits at a time, lowest first, with the high bit set while more follow: 300 becomes
    // 0xAC then 0x02.
    for (; n >= 0x80; n >>= 7)
        d[i++] = char(uint8_t(n) | 0x80);
    d[i++] = char(n);
    return i;
}

uint64_t leggiNumero(const char *&p)
{
    uint64_t n = 0;
    for (int s = 0;; s += 7) {
        const uint8_t b = uint8_t(*p++);
        n |= uint64_t(b & 0x7F) << s;
        if (!(b & 0x80))
            return n;
    }
}

} // namespace

TestiIndice::~TestiIndice()
{
    std::free(m_dati);
    std::free(m_inizi);
}

void TestiIndice::cresci(size_t almeno)
{
    if (almeno <= m_capienza)
        return;
    // Starts at 64 KiB and doubles, so a need of 100000 bytes gets 131072.
    size_t c = m_capienza ? m_capienza : size_t(1) << 16;
    while (c < almeno)
        c *= 2;
    m_dati = static_cast<char *>(rialloca(m_dati, c));
    m_capienza = c;
}

void TestiIndice::aggiungi(const std::string_view *colonne)
{
    size_t serve = 0;
    // Ten bytes is the most a 64-bit length takes at seven bits a byte.
    for (int c = 0; c < m_colonne; ++c)
        serve += 10 + colonne[c].size();
    cresci(m_usati + serve);
    if (m_voci == m_capienzaInizi) {
        const size_t c = m_capienzaInizi ? 2 * m_capienzaInizi : 1024;
        m_inizi = static_cast<uint64_t *>(rialloca(m_inizi, c * sizeof(uint64_t)));
        m_capienzaInizi = c;
    }
    m_inizi[m_voci++] = m_usati;
    for (int c = 0; c < m_colonne; ++c)
        m_usati += scriviNumero(m_dati + m_usati, colonne[c].size());
    for (int c = 0; c < m_colonne; ++c) {
        if (!colonne[c].empty())
            std::memcpy(m_dati + m_usati, colonne[c].data(), colonne[c].size());
        m_usati += colonne[c].size();
    }
}

void TestiIndice::concludi()
{
    // Capacity becomes exactly what is used, and a later row grows it again.
    m_dati = static_cast<char *>(rialloca(m_dati, m_usati));
    m_capienza = m_usati;
    m_inizi = static_cast<uint64_t *>(rialloca(m_inizi, m_voci * sizeof(uint64_t)));
    m_capienzaInizi = m_voci;
}

std::string_view TestiIndice::testo(size_t voce, int colonna) const
{
    if (voce >= m_voci || colonna < 0 || colonna >= m_colonne)
        return {};
    // Every length first, then the bytes: the columns before this one tell where its bytes begin.
    const char *p = m_dati + m_inizi[voce];
    uint64_t prima = 0, lunghezza = 0;
    for (int c = 0; c < m_colonne; ++c) {
        const uint64_t n = leggiNumero(p);
        if (c < colonna)
            prima += n;
        else if (c == colonna)
            lunghezza = n;
    }
    return std::string_view(p + prima, size_t(lunghezza));
}
