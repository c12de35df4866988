#pragma once

#include "database.h"
#include "estratto.h"
#include "testi_indice.h"
#include "voci.h"

#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ParoleItaliane;
class Vocabolario;

// One search over everything a base folder holds, built in memory from the archive's texts and
// the lesson index (nothing is written anywhere) and asked in Italian words: case and accents do
// not count, every word is also the beginning of a longer one, words meet by their stem, and a word
// that matches nothing is tried against the index's own terms at a small distance. The user's text
// is only ever words: nothing in it is read as the index's query syntax.
// Built on any thread and then used by one thread at a time.
namespace Ricerca {

struct Opzioni
{
    std::optional<Tipo> tipo;   // only this kind's results (the counts still cover every kind)
    int limite = 50;            // results kept per kind, best first
};

struct Risultato
{
    const Voce *voce = nullptr;   // owned by the index
    QString estratto;             // a short excerpt of the text that matched
    QList<QPair<int, int>> evidenziate;   // the matched words in it: start and length in characters
};

struct Esito
{
    enum Stato { Vuota, Trovato, Nessuno };
    Stato stato = Vuota;
    QString cercato;     // the words as searched, a corrected word written as the index knows it
    QString scritto;     // the words as typed
    bool corretto = false;
    std::array<int, NumeroTipi> conteggi{};
    std::vector<Risultato> risultati;   // grouped by kind in the order of Tipi, best first in each

    // "Risultati per «potentilla» (al posto di «potentila»)", "Nessun risultato per «…»", or the
    // request for a word when there was none.
    QString intestazione() const;
    int totale() const;
};

class Indice
{
public:
    // Reads the base folder's archive (through Archivio: shared with the windows) and indexes it.
    // Throws ErroreArchivio when the archive cannot be read at all; a missing table only leaves
    // its kind out. `annullata`, asked at every entry, ends a build given up with LetturaAnnullata.
    static std::shared_ptr<Indice> costruisci(const QString &cartellaBase, const std::function<bool()> &annullata = {});
    // The same over entries given (tests, the benchmark).
    explicit Indice(std::vector<VoceLetta> voci);
    ~Indice();
    Indice(const Indice &) = delete;
    Indice &operator=(const Indice &) = delete;

    Esito cerca(const QString &testo, const Opzioni &opzioni = {}) const;
    // The FTS5 query a text becomes (every word quoted, as a beginning, a corrected word beside its
    // correction), for the benchmark's floor; empty for a text without words.
    std::string espressione(const QString &testo) const;

    // The entries, in the order of their rowids; their texts are the index's alone (see testi()).
    const std::vector<Voce> &voci() const { return m_voci; }
    // An entry's texts as the index holds them.
    std::array<QString, NumeroColonne> testi(const Voce &voce) const;
    QString cartella() const { return m_cartella; }
    size_t termini() const;

    // The longest text a search reads, and the most words it takes from it: a pasted page is cut
    // there, so no input makes a query of unbounded size.
    static constexpr int TestoMassimo = 1000;
    static constexpr int ParoleMassime = 12;

private:
    Indice();   // its table made, the insertion of entries begun
    void aggiungi(VoceLetta &&v);
    void concludi();   // the insertion ended, the rank and the vocabulary set

    struct Analisi;
    Analisi analizza(const QString &testo) const;

    QString m_cartella;
    std::vector<Voce> m_voci;
    // The texts, which the index's table does not hold, and how its excerpts read them. Before
    // m_db, so they outlive it.
    TestiIndice m_testiVoci{NumeroColonne};
    Estratto::Fonte m_fonte;
    // The stemmer of the searches and of the index's tokenizer alike.
    std::unique_ptr<ParoleItaliane> m_parole;
    Database m_db;
    std::unique_ptr<Vocabolario> m_vocabolario;
    // The search's statement, prepared at the first search and reset at each: parsing it again
    // at every keystroke was a tenth of a short search. After m_db, so it goes first.
    mutable std::unique_ptr<IstruzioneIndice> m_ricerca;
    std::unique_ptr<IstruzioneIndice> m_inserimento;   // while it is built
};

} // namespace Ricerca
