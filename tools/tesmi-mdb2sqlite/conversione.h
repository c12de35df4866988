#pragma once

// The Access reader's conversion, apart from its command line: the program's reader and the
// fuzz target link the same code.

#include <glib.h>
#include <mdbtools.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace Conversione {

// The reader's exit codes; the program shows the message that goes with them.
enum Uscita { Riuscito = 0, Uso = 1, NonLeggibile = 2, Memoria = 3, Danneggiato = 4, ConfinoMancato = 5, TempoScaduto = 6 };

// An Italian reason; `originale`, a library's own text, is shown only to whoever asks (--verbose).
struct Errore : std::runtime_error
{
    int codice;
    std::string originale;
    Errore(int c, const std::string &m, std::string o = {}) : std::runtime_error(m), codice(c), originale(std::move(o)) {}
};

std::string minuscolo(std::string s);

// Checks an opened archive's page size against the file's length and reads its list of tables.
void verificaApertura(MdbHandle *mdb, long long dimensioneFile);

// One of `di` readers side by side, each converting its share of the tables (`numero` from 0).
struct Parte
{
    int numero = 0;
    int di = 1;
};

// Copies the user tables of `mdb` (only those named in `volute`, lower-case, when it is not empty)
// into `db`, one transaction, in the archive's order; `inizio`, when given, hears each table's
// name as its copy begins. With a `parte` of several, only that part's tables: each reader splits
// the same tables the same way, by their pages, so the parts together are every table once.
// Throws Errore with an Italian reason, or std::bad_alloc.
void converti(MdbHandle *mdb, sqlite3 *db, const std::vector<std::string> &volute,
              const std::function<void(const char *)> &inizio = {}, Parte parte = {});

} // namespace Conversione
