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
    std::vector<Termine> m_termini;   // in order, for the lookups by beginning
    // For the nearest term, a typo's every keystroke: the terms by length (m_perLunghezza[n] is
    // where the terms of n bytes begin in m_vicini), each with the set of bytes it holds. An edit
    // changes that set by two bytes at most, so a term whose set differs from the word's by more
    // than twice the distance allowed is passed over without its table of edits.
    struct Vicino
    {
        unsigned insieme;   // bit (byte & 31) for every byte of the term
        int termine;        // index in m_termini
    };
    std::vector<Vicino> m_vicini;
    std::vector<size_t> m_perLunghezza;
};

// The set of a text's bytes, folded into 32 bits (bit byte & 31): two texts one edit apart differ
// in two bits at most.
unsigned insiemeDiByte(std::string_view s);

// Edits between two UTF-8 texts (optimal string alignment), or massima + 1 once it is sure to
// exceed massima. Counted on bytes: a folded word is nearly always ASCII, and a letter beyond it
// (ß, ø) counts as two.
int distanza(std::string_view a, std::string_view b, int massima);
