#include "vocabolario.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

unsigned insiemeDiByte(std::string_view s)
{
    unsigned r = 0;
    for (char c : s)
        r |= 1u << (static_cast<unsigned char>(c) & 31);
    return r;
}

// Written here rather than taken from a library: the bound that stops a comparison early and the
// byte strings of the index's vocabulary are all it needs, and no Debian library offers a bounded
// edit distance for C++.
int distanza(std::string_view a, std::string_view b, int massima)
{
    const int n = int(a.size()), m = int(b.size());
    if (std::abs(n - m) > massima)
        return massima + 1;
    // Three rows of the table (two back for the swap of neighbours), on the stack: this runs for
    // every term of the vocabulary at each typo. Words are cut at ParolaMassima bytes, so a longer
    // text is nothing the index holds.
    constexpr int Massimo = 72;
    if (n >= Massimo || m >= Massimo)
        return massima + 1;
    std::array<int, Massimo> riga0{}, riga1{}, riga2{};
    int *pp = riga0.data(), *p = riga1.data(), *c = riga2.data();
    for (int j = 0; j <= m; ++j)
        p[size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        c[0] = i;
        int minimoRiga = c[0];
        for (int j = 1; j <= m; ++j) {
            const int costo = a[size_t(i - 1)] == b[size_t(j - 1)] ? 0 : 1;
            int v = std::min({p[size_t(j)] + 1, c[size_t(j - 1)] + 1, p[size_t(j - 1)] + costo});
            if (i > 1 && j > 1 && a[size_t(i - 1)] == b[size_t(j - 2)] && a[size_t(i - 2)] == b[size_t(j - 1)])
                v = std::min(v, pp[size_t(j - 2)] + 1);
            c[size_t(j)] = v;
            minimoRiga = std::min(minimoRiga, v);
        }
        if (minimoRiga > massima)
            return massima + 1;
        int *vecchia = pp;
        pp = p;
        p = c;
        c = vecchia;
    }
    return std::min(p[size_t(m)], massima + 1);
}

Vocabolario::Vocabolario(std::vector<Termine> termini)
    : m_termini(std::move(termini))
{
    std::sort(m_termini.begin(), m_termini.end(), [](const Termine &x, const Termine &y) { return x.testo < y.testo; });
    size_t lunghissimo = 0;
    for (const Termine &t : m_termini)
        lunghissimo = std::max(lunghissimo, t.testo.size());
    // A count of the terms per length, then its running sum: where each length begins.
    m_perLunghezza.assign(lunghissimo + 2, 0);
    for (const Termine &t : m_termini)
        ++m_perLunghezza[t.testo.size() + 1];
    for (size_t n = 1; n < m_perLunghezza.size(); ++n)
        m_perLunghezza[n] += m_perLunghezza[n - 1];
    m_vicini.resize(m_termini.size());
    std::vector<size_t> libero(m_perLunghezza.begin(), m_perLunghezza.end() - 1);
    for (size_t i = 0; i < m_termini.size(); ++i)
        m_vicini[libero[m_termini[i].testo.size()]++] = {insiemeDiByte(m_termini[i].testo), int(i)};
}

bool Vocabolario::contiene(std::string_view termine) const
{
    const auto it = std::lower_bound(m_termini.begin(), m_termini.end(), termine,
                                     [](const Termine &t, std::string_view v) { return t.testo < v; });
    return it != m_termini.end() && it->testo == termine;
}

bool Vocabolario::haPrefisso(std::string_view prefisso) const
{
    const auto it = std::lower_bound(m_termini.begin(), m_termini.end(), prefisso,
                                     [](const Termine &t, std::string_view v) { return t.testo < v; });
    return it != m_termini.end() && std::string_view(it->testo).substr(0, prefisso.size()) == prefisso;
}

int Vocabolario::distanzaAmmessa(int lettere)
{
    if (lettere <= 2)
        return 0;
    return lettere <= 5 ? 1 : 2;
}

std::string Vocabolario::piuVicino(std::string_view radice, int massima) const
{
    if (massima <= 0)
        return {};
    const Termine *migliore = nullptr;
    int migliorDistanza = massima + 1;
    const unsigned insieme = insiemeDiByte(radice);
    const size_t n = radice.size();
    const size_t da = n > size_t(massima) ? n - size_t(massima) : 0;
    const size_t a = std::min(n + size_t(massima) + 1, m_perLunghezza.size() - 1);
    for (size_t k = m_perLunghezza[std::min(da, a)]; k < m_perLunghezza[a]; ++k) {
        const Vicino &v = m_vicini[k];
        if (std::popcount(v.insieme ^ insieme) > 2 * std::min(massima, migliorDistanza))
            continue;
        const Termine &t = m_termini[size_t(v.termine)];
        const int d = distanza(radice, t.testo, std::min(massima, migliorDistanza));
        // Among equals, the term most entries hold, then the first in order: the same whatever
        // order the lengths are visited in.
        if (d < migliorDistanza
            || (d == migliorDistanza && migliore && d <= massima
                && (t.voci > migliore->voci || (t.voci == migliore->voci && &t < migliore)))) {
            migliore = &t;
            migliorDistanza = d;
        }
    }
    return migliore && migliorDistanza <= massima ? migliore->testo : std::string();
}
