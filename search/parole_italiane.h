#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sb_stemmer;

// The Italian word analysis every search and every term recognition shares: a text cut into words
// (letters and digits; an apostrophe, any punctuation, a control character or an invalid byte ends
// a word, so "dell'isola" is "dell" and "isola"), each word folded (lower case, accents and other
// marks taken off, so "Perché" and "perche" are one word) and reduced to its stem by Snowball's
// Italian stemmer (so "foglia" and "foglie", "lanceolato" and "lanceolate" meet).
// Folding comes before stemming: the stem is then a function of the folded word alone, and a word
// typed without its accent gets the very stem of the accented one.
// One object per thread: the stemmer keeps its state between calls.
class ParoleItaliane
{
public:
    ParoleItaliane();
    ~ParoleItaliane();
    ParoleItaliane(const ParoleItaliane &) = delete;
    ParoleItaliane &operator=(const ParoleItaliane &) = delete;

    // The longest word kept, in bytes of its folded form: a longer run of letters is cut there
    // (at a character's boundary), so no input makes a term of unbounded length.
    static constexpr int ParolaMassima = 64;

    // Calls `parola(inizio, fine, piegata)` for every word of the UTF-8 text, with its byte range in
    // the text and its folded form. Returns false as soon as the callback does.
    using Visitatore = std::function<bool(int inizio, int fine, std::string_view piegata)>;
    static void perOgniParola(const char *utf8, int byte, const Visitatore &parola);

    // The stem of a folded word (a word as perOgniParola gives it).
    std::string_view radice(std::string_view piegata);

    // The same on a QString: each word's range in characters, as typed, folded and stemmed.
    struct Parola
    {
        int inizio;   // in UTF-16 units of the text
        int lunghezza;
        QString scritta;
        std::string piegata;
        std::string radice;
    };
    std::vector<Parola> parole(const QString &testo);

private:
    sb_stemmer *m_stemmer = nullptr;
    // Descriptions repeat their words: a stem once found is looked up, not worked out again. Bounded,
    // so a text of endless different words cannot grow it without limit.
    std::unordered_map<std::string, std::string> m_radici;
    static constexpr size_t RadiciMassime = 200000;
};
