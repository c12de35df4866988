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
    // The same with the callback inlined, for the tokenizer: it runs on every word of the archive.
    template <class F>
    static void perOgniParolaIn(const char *utf8, int byte, F &&parola);

    // The stem of a folded word (a word as perOgniParola gives it).
    std::string_view radice(std::string_view piegata);
    // The stems found so far forgotten: an index's build meets every word of the archive (tens of
    // thousands, megabytes of stems), its searches only the few the user types.
    void dimentica();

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
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> m_radici;
    static constexpr size_t RadiciMassime = 200000;
    // In front of it, a direct-mapped table of the words met last: a text's words are few and
    // repeat, and a slot compared is cheaper than the map's hash and its bucket's chain.
    struct Recente
    {
        std::string parola;
        std::string radice;
    };
    static constexpr size_t Recenti = 1 << 14;
    std::vector<Recente> m_recenti = std::vector<Recente>(Recenti);
};

namespace ParoleItalianeDettagli {
// What a code point is to a word: Separatore, Segno (a mark to drop inside a word), or the folded
// letter or digit.
inline constexpr char32_t Separatore = 0;
inline constexpr char32_t Segno = 1;
char32_t piega(char32_t c);
char32_t leggi(const unsigned char *s, int n, int &i);
void scrivi(std::string &s, char32_t c);
} // namespace ParoleItalianeDettagli

template <class F>
void ParoleItaliane::perOgniParolaIn(const char *utf8, int byte, F &&parola)
{
    using namespace ParoleItalianeDettagli;
    const auto *s = reinterpret_cast<const unsigned char *>(utf8);
    std::string piegata;
    int inizio = -1, fine = 0;
    int i = 0;
    while (i < byte) {
        const int qui = i;
        const unsigned char b = s[i];
        char32_t c;
        // Plain ASCII letters and digits, nearly every byte of an Italian text, without a call.
        if (b < 0x80) {
            ++i;
            c = (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ? b : (b >= 'A' && b <= 'Z') ? char32_t(b + 32) : Separatore;
        } else {
            c = piega(leggi(s, byte, i));
        }
        if (c == Separatore) {
            if (inizio >= 0) {
                if (!parola(inizio, fine, std::string_view(piegata)))
                    return;
                inizio = -1;
            }
            continue;
        }
        if (c == Segno) {
            // A mark after a letter belongs to it; one with no letter before it is nothing.
            if (inizio >= 0)
                fine = i;
            continue;
        }
        if (inizio < 0) {
            inizio = qui;
            piegata.clear();
        }
        fine = i;
        if (int(piegata.size()) < ParolaMassima - 3) {
            if (c < 0x80)
                piegata.push_back(char(c));
            else
                scrivi(piegata, c);
        }
    }
    if (inizio >= 0)
        parola(inizio, fine, std::string_view(piegata));
}
