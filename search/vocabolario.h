#pragma once

#include <string>
#include <string_view>
#include <vector>

// The index's own terms (read from fts5vocab once the index is built), sorted, with the number of
// entries holding each: what a word typed is checked against, and where a word that matches
// nothing finds its nearest term.
class Vocabolario
{
public:
    struct Termine
    {
        std::string testo;
        int voci;
    };
    explicit Vocabolario(std::vector<Termine> termini);

    bool contiene(std::string_view termine) const;
    bool haPrefisso(std::string_view prefisso) const;   // some term begins with it

    // How far a typed word may be from a term: none for one or two letters (too many terms lie
    // that close), one edit up to five letters, two beyond.
    static int distanzaAmmessa(int lettere);

    // The term nearest to `radice` within `massima` edits (insertion, deletion, substitution, or
    // two neighbours swapped); among equals the one most entries hold. Empty when none.
    std::string piuVicino(std::string_view radice, int massima) const;

    size_t size() const { return m_termini.size(); }

private:
    std::vector<Termine> m_termini;
};

// Edits between two UTF-8 texts (optimal string alignment), or massima + 1 once it is sure to
// exceed massima. Counted on bytes: a folded word is nearly always ASCII, and a letter beyond it
// (ß, ø) counts as two.
int distanza(std::string_view a, std::string_view b, int massima);
