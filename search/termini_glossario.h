#pragma once

#include <QString>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Archivio;
class ParoleItaliane;

// The glossary's terms found where they are read: in a species description, a photograph's caption,
// a plate's description, another term's meaning. A word or a run of words is a term when its words
// meet the term's words one by one as the search's word analysis makes them meet (case, accents and
// inflections do not count, an elided article is a word of its own), longest term first.
// Built once per archive; used by one thread at a time (the word analysis keeps its state).
class TerminiGlossario
{
public:
    struct Termine
    {
        QString nome;          // as the glossary writes it
        QString significato;
        QString foto;          // the picture's file name in the glossary's folder, or empty
        int riga = -1;         // its row in the glossary's order, as the glossary window lists it
    };

    // One term found in a text: its range in UTF-16 units of the text, as written there.
    struct Occorrenza
    {
        int inizio = 0;
        int lunghezza = 0;
        int termine = -1;      // index into termini()
        bool operator==(const Occorrenza &) const = default;
    };

    explicit TerminiGlossario(std::vector<Termine> termini);
    ~TerminiGlossario();
    TerminiGlossario(const TerminiGlossario &) = delete;
    TerminiGlossario &operator=(const TerminiGlossario &) = delete;

    // The terms of the base folder's archive, read with the glossary window's own query (so the
    // archive hands back rows the window read, and the other way round), made once for each archive
    // opened: the same archive gives the same object. An archive without a glossary table, or one
    // that cannot be read, gives an empty set: a text then has no terms.
    static std::shared_ptr<TerminiGlossario> perCartella(const QString &cartellaBase);
    // The same from the archive's rows alone (the command line, tests).
    static std::vector<Termine> leggi(const Archivio &archivio);

    // Every term in `testo`, in order, none overlapping. `escluso`: a term never found in this
    // text (the text is its own meaning).
    std::vector<Occorrenza> trova(const QString &testo, int escluso = -1) const;

    const std::vector<Termine> &termini() const { return m_termini; }
    // How many terms can be found (those with a meaning and a word of two letters or more).
    size_t collegabili() const { return m_collegabili; }

    // A term's longest run of words matched: a longer name (a pasted sentence) is not a term.
    static constexpr int ParoleMassime = 12;

private:
    struct Candidato
    {
        std::vector<std::string> radici;   // the stems after the first
        std::vector<std::string> piegate;  // the folded words, all of them
        int termine;
    };

    std::vector<Termine> m_termini;
    // By the first word's stem, the terms that begin with it, longest first.
    std::unordered_map<std::string, std::vector<Candidato>> m_perRadice;
    size_t m_collegabili = 0;
    std::unique_ptr<ParoleItaliane> m_parole;
};
