#include "estratto.h"

#include "database.h"

#include <sqlite3.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Written here rather than called from FTS5: snippet() cannot be told to stop reading, and an
// auxiliary function cannot call another. The choices below are snippet()'s own, step for step
// (SQLite's fts5_aux.c), so the excerpts do not change; tst_ricerca compares the two on every row.

namespace {

// What a reading returns to stop early: not one of the codes FTS5 or the tokenizer report.
constexpr int Basta = SQLITE_DONE;

struct Colpo
{
    int frase;
    int colonna;
    int posizione;
};

// Where sentences begin in a column, read up to the word at `fino`: its first word, and every word
// after "." or ":" and a blank.
struct Frasi
{
    const char *testo;
    int fino;
    int posizione = 0;
    std::vector<int> inizi;
};

int inizioDiFrase(void *p, int flags, const char *, int, int inizio, int)
{
    auto *f = static_cast<Frasi *>(p);
    if (flags & FTS5_TOKEN_COLOCATED)
        return SQLITE_OK;
    if (f->posizione > f->fino)
        return Basta;
    if (f->posizione == 0) {
        f->inizi.push_back(0);
    } else {
        int i = inizio - 1;
        char c = 0;
        for (; i >= 0; --i) {
            c = f->testo[i];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
        }
        if (i != inizio - 1 && (c == '.' || c == ':'))
            f->inizi.push_back(f->posizione);
    }
    ++f->posizione;
    return SQLITE_OK;
}

struct Righe
{
    std::vector<Colpo> colpi;         // in FTS5's order: by column, then by position
    std::vector<int> lunghezzaFrase;  // in words
};

// A window of `parole` words from `da` in column `colonna`: 1000 for each phrase met first, 1 for
// each met again; where the window would best begin to show them centred goes to *inizio.
int punteggio(const Righe &r, std::vector<char> &visto, int colonna, int da, int parole, int lunghezzaColonna,
              int *inizio)
{
    std::fill(visto.begin(), visto.end(), 0);
    int n = 0, primo = -1, ultimo = 0;
    const long long fine = static_cast<long long>(da) + parole;
    for (const Colpo &c : r.colpi) {
        if (c.colonna != colonna || c.posizione < da || c.posizione >= fine)
            continue;
        n += visto[size_t(c.frase)] ? 1 : 1000;
        visto[size_t(c.frase)] = 1;
        if (primo < 0)
            primo = c.posizione;
        ultimo = c.posizione + r.lunghezzaFrase[size_t(c.frase)];
    }
    if (inizio) {
        long long a = primo - (parole - (ultimo - primo)) / 2;
        if (a + parole > lunghezzaColonna)
            a = lunghezzaColonna - parole;
        *inizio = int(std::max(a, 0LL));
    }
    return n;
}

// The matches of one column one after another, those that overlap joined into one span.
struct Spanne
{
    const Righe *righe;
    int colonna;
    size_t prossimo = 0;
    int inizio = -1, fine = -1;

    void avanza()
    {
        inizio = fine = -1;
        for (; prossimo < righe->colpi.size(); ++prossimo) {
            const Colpo &c = righe->colpi[prossimo];
            if (c.colonna != colonna)
                continue;
            const int f = c.posizione - 1 + righe->lunghezzaFrase[size_t(c.frase)];
            if (inizio < 0) {
                inizio = c.posizione;
                fine = f;
            } else if (c.posizione <= fine) {
                fine = std::max(fine, f);
            } else {
                break;
            }
        }
    }
};

struct Evidenza
{
    const char *testo;
    const char *apri;
    const char *chiudi;
    Spanne spanne;
    int da, a;   // the window, in words
    int posizione = 0;
    int scritto = 0;   // bytes of the text already in the excerpt
    std::string uscita;

    void copia(int fino)
    {
        if (fino > scritto)
            uscita.append(testo + scritto, size_t(fino - scritto));
        scritto = std::max(scritto, fino);
    }
};

int evidenzia(void *p, int flags, const char *, int, int inizio, int fine)
{
    auto *e = static_cast<Evidenza *>(p);
    if (flags & FTS5_TOKEN_COLOCATED)
        return SQLITE_OK;
    const int qui = e->posizione++;
    if (qui < e->da)
        return SQLITE_OK;
    if (e->da && qui == e->da)
        e->scritto = inizio;
    if (qui == e->spanne.inizio) {
        e->copia(inizio);
        e->uscita += e->apri;
        e->scritto = inizio;
    }
    if (qui == e->spanne.fine) {
        if (e->spanne.inizio < e->da)
            e->uscita += e->apri;
        e->copia(fine);
        e->uscita += e->chiudi;
        e->spanne.avanza();
    }
    if (qui == e->a) {
        e->copia(fine);
        if (qui >= e->spanne.inizio && qui < e->spanne.fine)
            e->uscita += e->chiudi;
        return Basta;   // nothing after the window is shown
    }
    return SQLITE_OK;
}

// A column's text, from the table or from where the table says its texts are.
int testoColonna(const Fts5ExtensionApi *api, Fts5Context *fts, int colonna, const char **testo, int *byte)
{
    if (const auto *fonte = static_cast<const Estratto::Fonte *>(api->xUserData(fts))) {
        const std::string_view t = (*fonte)(api->xRowid(fts), colonna);
        *testo = t.data() ? t.data() : "";
        *byte = int(t.size());
        return SQLITE_OK;
    }
    return api->xColumnText(fts, colonna, testo, byte);
}

const char *testoDi(sqlite3_value *v)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? t : "";
}

int estrai(const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_value **argomenti, std::string &uscita)
{
    const char *apri = testoDi(argomenti[0]);
    const char *chiudi = testoDi(argomenti[1]);
    const char *puntini = testoDi(argomenti[2]);
    const int parole = sqlite3_value_int(argomenti[3]);

    Righe r;
    int n = 0;
    int rc = api->xInstCount(fts, &n);
    for (int i = 0; rc == SQLITE_OK && i < n; ++i) {
        Colpo c{};
        rc = api->xInst(fts, i, &c.frase, &c.colonna, &c.posizione);
        r.colpi.push_back(c);
    }
    if (rc != SQLITE_OK)
        return rc;
    r.lunghezzaFrase.resize(size_t(std::max(api->xPhraseCount(fts), 0)));
    for (size_t f = 0; f < r.lunghezzaFrase.size(); ++f)
        r.lunghezzaFrase[f] = api->xPhraseSize(fts, int(f));
    std::vector<char> visto(r.lunghezzaFrase.size());

    // The column and the window: the best score over a window from each match, and over one from
    // the beginning of the sentence it is in (with a bonus). A column without matches has nothing
    // to score, so it is not read at all.
    int migliore = 0, colonna = 0, inizio = 0, lunghezzaColonna = 0;
    const int colonne = api->xColumnCount(fts);
    for (int i = 0; rc == SQLITE_OK && i < colonne; ++i) {
        int ultimo = -1;
        for (const Colpo &c : r.colpi)
            if (c.colonna == i)
                ultimo = std::max(ultimo, c.posizione);
        if (ultimo < 0)
            continue;
        const char *testo = nullptr;
        int byte = 0;
        rc = testoColonna(api, fts, i, &testo, &byte);
        if (rc != SQLITE_OK)
            break;
        Frasi frasi{testo, ultimo, 0, {}};
        rc = api->xTokenize(fts, testo, byte, &frasi, inizioDiFrase);
        if (rc == Basta)
            rc = SQLITE_OK;
        int lunghezza = 0;
        if (rc == SQLITE_OK)
            rc = api->xColumnSize(fts, i, &lunghezza);
        for (const Colpo &c : r.colpi) {
            if (rc != SQLITE_OK)
                break;
            if (c.colonna != i)
                continue;
            if (c.posizione > lunghezza) {
                rc = SQLITE_CORRUPT_VTAB;
                break;
            }
            int da = 0;
            const int s = punteggio(r, visto, i, c.posizione, parole, lunghezza, &da);
            if (s > migliore) {
                migliore = s;
                colonna = i;
                inizio = da;
                lunghezzaColonna = lunghezza;
            }
            if (!frasi.inizi.empty() && lunghezza > parole) {
                size_t j = 0;
                while (j + 1 < frasi.inizi.size() && frasi.inizi[j + 1] <= c.posizione)
                    ++j;
                if (frasi.inizi[j] < c.posizione) {
                    const int f = punteggio(r, visto, i, frasi.inizi[j], parole, lunghezza, nullptr)
                        + (frasi.inizi[j] == 0 ? 120 : 100);
                    if (f > migliore) {
                        migliore = f;
                        colonna = i;
                        inizio = frasi.inizi[j];
                        lunghezzaColonna = lunghezza;
                    }
                }
            }
        }
    }
    if (rc != SQLITE_OK)
        return rc;

    const char *testo = nullptr;
    int byte = 0;
    rc = testoColonna(api, fts, colonna, &testo, &byte);
    if (rc == SQLITE_OK && lunghezzaColonna == 0)
        rc = api->xColumnSize(fts, colonna, &lunghezzaColonna);
    if (rc != SQLITE_OK || !testo)
        return rc;
    Evidenza e{testo, apri, chiudi, Spanne{&r, colonna}, inizio, inizio + parole - 1, 0, 0, {}};
    e.spanne.avanza();
    if (inizio > 0)
        e.uscita += puntini;
    while (e.spanne.inizio >= 0 && e.spanne.inizio < inizio)
        e.spanne.avanza();
    rc = api->xTokenize(fts, testo, byte, &e, evidenzia);
    if (rc == Basta)
        rc = SQLITE_OK;
    if (e.a >= lunghezzaColonna - 1)
        e.copia(byte);
    else
        e.uscita += puntini;
    uscita = std::move(e.uscita);
    return rc;
}

void estratto(const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_context *ctx, int n, sqlite3_value **argomenti)
{
    if (n != 4) {
        sqlite3_result_error(ctx, "estratto(): apri, chiudi, puntini, parole", -1);
        return;
    }
    // No exception may cross into SQLite's C frames.
    try {
        std::string uscita;
        const int rc = estrai(api, fts, argomenti, uscita);
        if (rc == SQLITE_OK)
            sqlite3_result_text(ctx, uscita.data(), int(uscita.size()), SQLITE_TRANSIENT);
        else
            sqlite3_result_error_code(ctx, rc);
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

} // namespace

void Estratto::registra(sqlite3 *db, const Fonte *fonte)
{
    fts5_api *api = apiFts5(db);
    if (api->xCreateFunction(api, Nome, const_cast<Fonte *>(fonte), estratto, nullptr) != SQLITE_OK)
        throw std::runtime_error("FTS5");
}
