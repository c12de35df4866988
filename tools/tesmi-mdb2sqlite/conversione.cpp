// Conversion of an Access archive's tables into a SQLite database, field by field from the
// library's row pages: Null stays Null, Memo columns whole, numbers keep their types.

#include "conversione.h"

#include "archive/connessione.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

namespace Conversione {

std::string minuscolo(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

namespace {

constexpr int OffsetMask = 0x1fff;

std::string virgolette(const std::string &nome)
{
    std::string r = "\"";
    for (char c : nome) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + '"';
}

int16_t int16(const unsigned char *p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
int32_t int32(const unsigned char *p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }
int64_t int64(const unsigned char *p) { return int64_t(uint64_t(uint32_t(int32(p))) | uint64_t(uint32_t(int32(p + 4))) << 32); }

// The whole content of a Memo or OLE field: inline, on one page, or chained over several pages.
std::string valoreLungo(MdbHandle *mdb, const MdbColumn *col, int inizio, int dimensione, const std::string &tabella)
{
    if (dimensione < MDB_MEMO_OVERHEAD)
        return {};
    const unsigned char *p = mdb->pg_buf + inizio;
    const uint32_t intestazione = uint32_t(int32(p));
    const size_t lunghezza = intestazione & 0x3fffffff;
    auto guasto = [&]() {
        return Errore(Danneggiato, "il testo lungo della colonna «" + std::string(col->name) + "» della tabella «" + tabella
                                       + "» è danneggiato");
    };
    std::string r;
    if (intestazione & 0x80000000u) {
        r.assign(reinterpret_cast<const char *>(p + MDB_MEMO_OVERHEAD), size_t(dimensione - MDB_MEMO_OVERHEAD));
    } else if (intestazione & 0x40000000u) {
        void *buf = nullptr;
        int pos = 0;
        size_t len = 0;
        if (mdb_find_pg_row(mdb, int32(p + 4), &buf, &pos, &len) != 0)
            throw guasto();
        r.assign(static_cast<const char *>(buf) + pos, len);
    } else if ((intestazione & 0xc0000000u) == 0) {
        int32_t pagRiga = int32(p + 4);
        // A chain that loops or runs long is cut at the declared length.
        while (pagRiga != 0 && r.size() < lunghezza) {
            void *buf = nullptr;
            int pos = 0;
            size_t len = 0;
            if (mdb_find_pg_row(mdb, pagRiga, &buf, &pos, &len) != 0 || len < 4)
                throw guasto();
            const unsigned char *q = static_cast<const unsigned char *>(buf) + pos;
            r.append(reinterpret_cast<const char *>(q + 4), len - 4);
            pagRiga = int32(q);
        }
    } else {
        throw guasto();
    }
    if (r.size() > lunghezza)
        r.resize(lunghezza);
    return r;
}

std::string testoUtf8(MdbHandle *mdb, const std::string &grezzo)
{
    if (grezzo.empty())
        return {};
    std::vector<char> dest(grezzo.size() * 3 + 16);
    const int n = mdb_unicode2ascii(mdb, grezzo.data(), grezzo.size(), dest.data(), dest.size());
    return std::string(dest.data(), size_t(std::max(n, 0)));
}

const char *tipoSql(int tipo)
{
    switch (tipo) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return "INTEGER";
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC:
        return "REAL";
    case MDB_OLE:
    case MDB_BINARY:
        return "BLOB";
    default:
        return "TEXT";
    }
}

void sql(sqlite3 *db, const std::string &testo)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, testo.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        const std::string m = msg ? msg : "";
        sqlite3_free(msg);
        if (m.find("out of memory") != std::string::npos)
            throw std::bad_alloc();
        throw Errore(NonLeggibile, "errore interno nella conversione: " + m);
    }
}

void convertiTabella(MdbHandle *mdb, MdbCatalogEntry *voce, sqlite3 *db)
{
    const std::string nome = voce->object_name;
    // Owned here so that every way out, a damaged row included, frees the table and its statement.
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef *)> proprieta(mdb_read_table(voce), mdb_free_tabledef);
    MdbTableDef *tabella = proprieta.get();
    if (!tabella)
        throw Errore(Danneggiato, "la tabella «" + nome + "» non si può leggere: file danneggiato");
    if (!mdb_read_columns(tabella))
        throw Errore(Danneggiato, "le colonne della tabella «" + nome + "» non si possono leggere: file danneggiato");
    const unsigned nColonne = tabella->num_cols;
    if (nColonne == 0 || nColonne > MDB_MAX_COLS)
        throw Errore(Danneggiato, "la definizione della tabella «" + nome + "» è danneggiata");
    std::string crea = "CREATE TABLE " + virgolette(nome) + " (";
    std::string inserisci = "INSERT INTO " + virgolette(nome) + " VALUES (";
    for (unsigned i = 0; i < nColonne; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabella->columns, i));
        crea += (i ? ", " : "") + virgolette(col->name) + " " + tipoSql(col->col_type);
        inserisci += i ? ", ?" : "?";
    }
    try {
        sql(db, crea + ")");
    } catch (const Errore &) {
        // Two columns with one name, an empty name: the table's definition is damaged.
        throw Errore(Danneggiato, "la definizione della tabella «" + nome + "» è danneggiata");
    }
    const Istruzione st(db, (inserisci + ")").c_str());
    if (!st.preparata())
        throw Errore(NonLeggibile, std::string("errore interno nella conversione: ") + sqlite3_errmsg(db));

    std::vector<MdbField> campi(std::max<unsigned>(nColonne, 1) + MDB_MAX_COLS);
    unsigned long righe = 0;
    mdb_rewind_table(tabella);
    while (mdb_fetch_row(tabella)) {
        // The row just read is cracked again to read each field's own null flag and bytes: the
        // library's bound text buffers alone would give "" for Null.
        int inizio = 0;
        size_t dimensione = 0;
        if (mdb_find_row(mdb, int(tabella->cur_row) - 1, &inizio, &dimensione) != 0)
            throw Errore(Danneggiato, "una riga della tabella «" + nome + "» non si può leggere: file danneggiato");
        inizio &= OffsetMask;
        const int nCampi = mdb_crack_row(tabella, inizio, dimensione, campi.data());
        if (nCampi < 0)
            throw Errore(Danneggiato, "una riga della tabella «" + nome + "» non si può leggere: file danneggiato");
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (unsigned i = 0; i < nColonne; ++i) {
            const MdbField &f = campi[i];
            if (f.colnum < 0 || unsigned(f.colnum) >= nColonne)
                continue;
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabella->columns, f.colnum));
            const int par = f.colnum + 1;
            if (col->col_type == MDB_BOOL) {
                // A yes/no column keeps its value in the null flag.
                sqlite3_bind_int(st, par, f.is_null ? 0 : -1);
                continue;
            }
            if (f.is_null)
                continue;   // left unbound: Null
            if (f.start < 0 || f.siz < 0 || f.start + f.siz > int(mdb->fmt->pg_size))
                throw Errore(Danneggiato, "un valore della colonna «" + std::string(col->name) + "» della tabella «" + nome
                                              + "» è fuori dalla sua pagina: file danneggiato");
            const unsigned char *p = mdb->pg_buf + f.start;
            switch (col->col_type) {
            case MDB_BYTE:
                sqlite3_bind_int(st, par, p[0]);
                break;
            case MDB_INT:
                sqlite3_bind_int(st, par, int16(p));
                break;
            case MDB_LONGINT:
            case MDB_COMPLEX:
                sqlite3_bind_int(st, par, int32(p));
                break;
            case MDB_FLOAT: {
                float v;
                std::memcpy(&v, p, 4);
                sqlite3_bind_double(st, par, double(v));
                break;
            }
            case MDB_DOUBLE: {
                double v;
                std::memcpy(&v, p, 8);
                sqlite3_bind_double(st, par, v);
                break;
            }
            case MDB_MONEY:
                sqlite3_bind_double(st, par, double(int64(p)) / 10000.0);
                break;
            case MDB_NUMERIC: {
                char *t = mdb_numeric_to_string(mdb, f.start, col->col_scale, col->col_prec);
                sqlite3_bind_double(st, par, t ? std::strtod(t, nullptr) : 0.0);
                g_free(t);
                break;
            }
            case MDB_DATETIME: {
                double v;
                std::memcpy(&v, p, 8);
                struct tm t {};
                mdb_date_to_tm(v, &t);
                char testo[64];
                std::snprintf(testo, sizeof testo, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                              t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
                sqlite3_bind_text(st, par, testo, -1, SQLITE_TRANSIENT);
                break;
            }
            case MDB_TEXT: {
                const std::string t = testoUtf8(mdb, std::string(reinterpret_cast<const char *>(p), size_t(f.siz)));
                sqlite3_bind_text(st, par, t.data(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case MDB_MEMO: {
                const std::string t = testoUtf8(mdb, valoreLungo(mdb, col, f.start, f.siz, nome));
                sqlite3_bind_text(st, par, t.data(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case MDB_OLE: {
                const std::string b = valoreLungo(mdb, col, f.start, f.siz, nome);
                sqlite3_bind_blob(st, par, b.data(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case MDB_REPID: {
                char *t = mdb_uuid_to_string(mdb->pg_buf, f.start);
                sqlite3_bind_text(st, par, t ? t : "", -1, SQLITE_TRANSIENT);
                g_free(t);
                break;
            }
            default:
                sqlite3_bind_blob(st, par, p, f.siz, SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_NOMEM)
            throw std::bad_alloc();
        if (rc != SQLITE_DONE)
            throw Errore(NonLeggibile, std::string("errore interno nella conversione: ") + sqlite3_errmsg(db));
        ++righe;
    }
    // A truncated or damaged file ends the scan early without a word: the table's own row count tells.
    if (righe != tabella->num_rows)
        throw Errore(Danneggiato, "la tabella «" + nome + "» dichiara " + std::to_string(tabella->num_rows)
                                      + " righe ma se ne leggono " + std::to_string(righe)
                                      + ": il file è danneggiato o incompleto");
}

} // namespace

void verificaApertura(MdbHandle *mdb, long long dimensioneFile)
{
    if (mdb->fmt->pg_size == 0 || dimensioneFile % mdb->fmt->pg_size != 0)
        throw Errore(Danneggiato, "il file è incompleto (troncato): la sua lunghezza non è un numero intero di pagine");
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        throw Errore(Danneggiato, "l'elenco delle tabelle non si può leggere: file danneggiato");
}

void converti(MdbHandle *mdb, sqlite3 *db, const std::vector<std::string> &volute)
{
    sql(db, "BEGIN");
    // The first page is written even when none of the wanted tables is there, so the image is
    // a valid (empty) database and the program names the missing table itself.
    sql(db, "PRAGMA user_version = 1");
    unsigned tabelleUtente = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *voce = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (voce->object_type != MDB_TABLE || !mdb_is_user_table(voce))
            continue;
        ++tabelleUtente;
        if (!volute.empty() && std::find(volute.begin(), volute.end(), minuscolo(voce->object_name)) == volute.end())
            continue;
        convertiTabella(mdb, voce, db);
    }
    sql(db, "COMMIT");
    if (tabelleUtente == 0)
        throw Errore(Danneggiato, "nell'archivio non si trova nessuna tabella: il file è danneggiato o incompleto");
}

} // namespace Conversione
