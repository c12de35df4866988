#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

// What the search finds: one entry per species, photograph, plate, glossary term and lesson, with
// the texts it is found by and what opening it shows.
namespace Ricerca {

// In the order the results are grouped.
enum class Tipo { Specie, Foto, Tavola, Glossario, Lezione };
inline constexpr int NumeroTipi = 5;
inline constexpr std::array<Tipo, NumeroTipi> Tipi{Tipo::Specie, Tipo::Foto, Tipo::Tavola, Tipo::Glossario, Tipo::Lezione};

QString nomeGruppo(Tipo t);                     // "Specie", "Fotografie", "Tavole", "Glossario", "Lezioni"
QString parolaTipo(Tipo t);                     // on the command line: specie, foto, tavole, glossario, lezioni
std::optional<Tipo> tipoDaParola(const QString &parola);

// The texts an entry is found by, one per indexed column; a name weighs more than a synonym, a
// synonym more than the meaning of the name, that more than an author, an author more than a
// description (see Pesi).
enum Colonna { Nome, Sinonimi, Significato, Autore, Testo, NumeroColonne };
inline constexpr double Pesi[NumeroColonne] = {10.0, 5.0, 3.0, 2.0, 1.0};

struct Voce
{
    Tipo tipo = Tipo::Specie;
    QString titolo;
    // What opening it takes:
    //   a species: the entry of the list ordered by genus that a click chooses (a synonym whose
    //   valid species the list lacks is its own entry);
    //   a photograph: that list entry, and `foto` the photograph's file name;
    //   a plate: the node's text, `nodo` its index in the systematic tree;
    //   a glossary term: the term, `riga` its row in the glossary's order;
    //   a lesson: the topic's key.
    QString chiave;
    QString foto;
    int nodo = 0;
    int riga = -1;
};

// An entry as read, with the texts it is found by: the index takes them over, and keeps the entry
// alone (tens of thousands of entries on the largest folder).
struct VoceLetta : Voce
{
    std::array<QString, NumeroColonne> testi;
};

// What opening the entry shows, in words, for the command line: "atlante, specie «Bellis perennis»".
QString apertura(const Voce &v);

} // namespace Ricerca
