#include "tokenizzatore.h"

#include "database.h"
#include "parole_italiane.h"

#include <sqlite3.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace {

// The words' stemmer: the one given at registration, or one of its own.
struct Stato
{
    explicit Stato(ParoleItaliane *date) : parole(date ? *date : *(propria = std::make_unique<ParoleItaliane>())) {}
    std::unique_ptr<ParoleItaliane> propria;
    ParoleItaliane &parole;
};

int crea(void *date, const char **, int, Fts5Tokenizer **out)
{
    try {
        *out = reinterpret_cast<Fts5Tokenizer *>(new Stato(static_cast<ParoleItaliane *>(date)));
        return SQLITE_OK;
    } catch (...) {
        return SQLITE_NOMEM;
    }
}

void elimina(Fts5Tokenizer *t)
{
    delete reinterpret_cast<Stato *>(t);
}

int dividi(Fts5Tokenizer *t, void *ctx, int flags, const char *testo, int byte,
           int (*token)(void *, int, const char *, int, int, int))
{
    auto *s = reinterpret_cast<Stato *>(t);
    // A query's terms come stemmed already. Excerpts and highlights (FTS5_TOKENIZE_AUX) use only
    // where each word is and how many come before it, never the term: their words need no stem,
    // and the excerpts of a keystroke's results cost what folding alone costs.
    const bool soloPiegata = (flags & (FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_AUX)) != 0;
    int rc = SQLITE_OK;
    // No exception may cross into SQLite's C frames: a failure becomes its out-of-memory code.
    try {
        ParoleItaliane::perOgniParolaIn(testo, byte, [&](int inizio, int fine, std::string_view piegata) {
            const std::string_view termine = soloPiegata ? piegata : s->parole.radice(piegata);
            rc = token(ctx, 0, termine.data(), int(termine.size()), inizio, fine);
            return rc == SQLITE_OK;
        });
    } catch (...) {
        return SQLITE_NOMEM;
    }
    return rc;
}

} // namespace

void Tokenizzatore::registra(sqlite3 *db, ParoleItaliane *parole)
{
    fts5_api *api = apiFts5(db);
    static fts5_tokenizer tokenizzatore{crea, elimina, dividi};
    if (api->xCreateTokenizer(api, Nome, parole, &tokenizzatore, nullptr) != SQLITE_OK)
        throw std::runtime_error("FTS5");
}
