#include "vocabolario.h"

#include <algorithm>
#include <array>
#include <cstdlib>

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
    for (const Termine &t : m_termini) {
        const int lunghezza = int(t.testo.size());
        if (std::abs(lunghezza - int(radice.size())) > massima)
            continue;
        const int d = distanza(radice, t.testo, std::min(massima, migliorDistanza));
        if (d < migliorDistanza || (d == migliorDistanza && migliore && d <= massima && t.voci > migliore->voci)) {
            migliore = &t;
            migliorDistanza = d;
        }
    }
    return migliore && migliorDistanza <= massima ? migliore->testo : std::string();
}
