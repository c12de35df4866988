// Written by hand over libmdb's page buffer: the checks are a few lines each of Access's own page
// layout, which libmdb reads but does not check.

#include "struttura.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Conversione {

namespace {

uint32_t int32(const unsigned char *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

} // namespace

Errore danneggiato(const std::string &cosa)
{
    return Errore(Danneggiato, cosa + ": il file è danneggiato o incompleto");
}

uint32_t pagineNelFile(MdbHandle *mdb)
{
    // Measured as the library measures it before each page: the stream may be the file or its map.
    FILE *f = mdb->f->stream;
    if (mdb->fmt->pg_size == 0 || fseeko(f, 0, SEEK_END) != 0)
        return 0;
    const off_t fine = ftello(f);
    return fine > 0 ? uint32_t(std::min<long long>(fine / mdb->fmt->pg_size, UINT32_MAX)) : 0;
}

// The pages a table's usage map names, none past the end of the file (leggiPaginaDati checks each
// one's kind as it is read). libmdb's own scan (mdb_fetch_row) passes over a missing page and a
// page of another kind without a word and ends early or goes on, so that a truncated or damaged
// file read as a shorter table.
std::vector<uint32_t> pagineDati(MdbHandle *mdb, MdbTableDef *tabella, const std::string &chi, uint32_t nPagine)
{
    const uint32_t dimensione = mdb->fmt->pg_size;
    const std::string di = "del" + chi.substr(1);   // "la tabella" -> "della tabella", "l'elenco" -> "dell'elenco"
    const unsigned char *mappa = tabella->usage_map;
    const size_t lunghezza = tabella->map_sz;
    std::vector<uint32_t> pagine;
    if (!mappa || lunghezza < 1)
        throw danneggiato("la mappa delle pagine " + di + " manca");
    auto aggiungi = [&](const unsigned char *bitmap, size_t byte, uint64_t prima) {
        for (size_t i = 0; i < byte; ++i) {
            if (!bitmap[i])
                continue;
            for (int b = 0; b < 8; ++b) {
                if (!(bitmap[i] & (1 << b)))
                    continue;
                const uint64_t pagina = prima + i * 8 + uint64_t(b);
                if (pagina >= nPagine)
                    throw danneggiato(chi + " ha una pagina oltre la fine del file");
                pagine.push_back(uint32_t(pagina));
            }
        }
    };
    if (mappa[0] == 0 && lunghezza >= 5) {
        aggiungi(mappa + 5, lunghezza - 5, uint32_t(mappa[1] | mappa[2] << 8 | mappa[3] << 16 | uint32_t(mappa[4]) << 24));
    } else if (mappa[0] == 1) {
        // Each entry names a page of bitmap (type 5) covering the next (page size - 4) * 8 pages.
        const uint64_t perPagina = uint64_t(dimensione - 4) * 8;
        std::vector<unsigned char> bitmap(dimensione);
        for (size_t e = 0; 1 + e * 4 + 4 <= lunghezza; ++e) {
            const unsigned char *q = mappa + 1 + e * 4;
            const uint32_t pagina = uint32_t(q[0] | q[1] << 8 | q[2] << 16 | uint32_t(q[3]) << 24);
            if (pagina == 0)
                continue;
            if (pagina >= nPagine || mdb_read_pg(mdb, pagina) != ssize_t(dimensione) || mdb->pg_buf[0] != MDB_PAGE_MAP)
                throw danneggiato("la mappa delle pagine " + di + " è danneggiata");
            std::memcpy(bitmap.data(), mdb->pg_buf, dimensione);
            aggiungi(bitmap.data() + 4, dimensione - 4, e * perPagina);
        }
    } else {
        throw danneggiato("la mappa delle pagine " + di + " è danneggiata");
    }
    return pagine;
}

void leggiPaginaDati(MdbHandle *mdb, uint32_t pagina, uint32_t definizione, const std::string &chi)
{
    if (mdb_read_pg(mdb, pagina) != ssize_t(mdb->fmt->pg_size))
        throw danneggiato(chi + " ha una pagina oltre la fine del file");
    if (mdb->pg_buf[0] != MDB_PAGE_DATA || int32(mdb->pg_buf + 4) != definizione)
        throw danneggiato(chi + " elenca una pagina che non è sua");
}

// Calculated columns exist from Access 2010 on. libmdb does not read a column's extended flags,
// so it reads a calculated column's stored result, which has a header of its own, as a plain
// value, and takes the definition's type byte for its type, while the result is stored as the
// column's "ResultType" property says (a currency result under a Double type byte, a Yes/No one
// under an Integer).
std::vector<int> tipiCalcolati(MdbHandle *mdb, MdbTableDef *tabella, uint32_t nPagine)
{
    std::vector<int> calcolate(tabella->num_cols, 0);
    if (mdb->f->jet_version < MDB_VER_ACCDB_2010)
        return calcolate;
    // The definition's pages, chained from the first; each further page adds its bytes past its
    // 8-byte header.
    const uint32_t dimensione = mdb->fmt->pg_size;
    const size_t inizio = mdb->fmt->tab_cols_start_offset + size_t(tabella->num_real_idxs) * mdb->fmt->tab_ridx_entry_size;
    const size_t voce = mdb->fmt->tab_col_entry_size;
    const size_t fine = inizio + size_t(tabella->num_cols) * voce;
    std::vector<unsigned char> definizione;
    uint32_t pagina = uint32_t(tabella->entry->table_pg);
    for (int giri = 0; definizione.size() < fine && pagina != 0 && giri < 64; ++giri) {
        if (pagina >= nPagine || mdb_read_pg(mdb, pagina) != ssize_t(dimensione) || mdb->pg_buf[0] != MDB_PAGE_TABLE)
            return calcolate;
        definizione.insert(definizione.end(), mdb->pg_buf + (definizione.empty() ? 0 : 8), mdb->pg_buf + dimensione);
        pagina = uint32_t(mdb->pg_buf[4] | mdb->pg_buf[5] << 8 | mdb->pg_buf[6] << 16 | uint32_t(mdb->pg_buf[7]) << 24);
    }
    if (definizione.size() < fine)
        return calcolate;
    for (unsigned i = 0; i < tabella->num_cols; ++i) {
        const unsigned char *c = definizione.data() + inizio + i * voce;
        const int numero = c[mdb->fmt->col_num_offset];
        if (!(c[16] & 0xc0))
            continue;
        for (unsigned k = 0; k < tabella->num_cols; ++k) {
            const auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabella->columns, k));
            if (col->col_num != numero)
                continue;
            const char *risultato = mdb_col_get_prop(col, "ResultType");
            const int tipo = risultato ? std::atoi(risultato) : 0;
            calcolate[k] = tipo > 0 ? tipo : col->col_type;
        }
    }
    return calcolate;
}

} // namespace Conversione
