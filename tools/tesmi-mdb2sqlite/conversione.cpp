// Conversion of an Access archive's tables into a SQLite database, row by row from each table's
// data pages and field by field from the rows as libmdb cracks them: Null stays Null, Memo columns
// whole, numbers keep their types and digits, dates and texts as Access shows them. Where libmdb
// itself is at fault the comment says which fault is worked around.

#include "conversione.h"
#include "struttura.h"
#include "valori.h"

#include "archive/connessione.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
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
    // libmdb follows a long value's pointer to whatever page it names: only a data page holds one.
    auto datiLunghi = [](const void *pagina) { return static_cast<const unsigned char *>(pagina)[0] == MDB_PAGE_DATA; };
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
        if (mdb_find_pg_row(mdb, int32(p + 4), &buf, &pos, &len) != 0 || !datiLunghi(buf))
            throw guasto();
        r.assign(static_cast<const char *>(buf) + pos, len);
    } else if ((intestazione & 0xc0000000u) == 0) {
        int32_t pagRiga = int32(p + 4);
        // A chain that loops or runs long is cut at the declared length.
        while (pagRiga != 0 && r.size() < lunghezza) {
            void *buf = nullptr;
            int pos = 0;
            size_t len = 0;
            if (mdb_find_pg_row(mdb, pagRiga, &buf, &pos, &len) != 0 || len < 4 || !datiLunghi(buf))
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

// Jet 3 texts are in the file's code page, which libmdb converts through iconv. Jet 4 texts are
// decoded here: libmdb converts them as UCS-2 (iconv's "UCS-2LE"), which has no surrogates, so
// every character outside the Basic Multilingual Plane came out as "??".
std::string testoUtf8(MdbHandle *mdb, const unsigned char *p, size_t n)
{
    if (n == 0)
        return {};
    if (!IS_JET3(mdb))
        return Valori::testoUnicode(p, n);
    std::vector<char> dest(n * 3 + 16);
    const int scritti = mdb_unicode2ascii(mdb, reinterpret_cast<const char *>(p), n, dest.data(), dest.size());
    return std::string(dest.data(), size_t(std::max(scritti, 0)));
}

// Access 2019's Date/Time Extended, which libmdb does not know.
constexpr int TipoDataEstesa = 0x14;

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
        return "REAL";
    case MDB_MONEY:
    case MDB_NUMERIC:
        // No declared type, so no affinity: a REAL where a double keeps every digit, as these
        // columns always held, and the exact decimal text where none can, which a REAL or NUMERIC
        // column would turn back into a rounded double.
        return "";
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
        throw Errore(NonLeggibile, "la copia delle tabelle in memoria non è riuscita", m);
    }
}

void legaTesto(sqlite3_stmt *st, int par, const std::string &t)
{
    sqlite3_bind_text(st, par, t.data(), int(t.size()), SQLITE_TRANSIENT);
}

// Currency and Decimal: the number where a double gives back every digit, as before, so that the
// windows show and sort them as they always have; the exact decimal text where no double can.
void legaDecimale(sqlite3_stmt *st, int par, const std::string &decimale)
{
    if (Valori::numeroEsatto(decimale))
        sqlite3_bind_double(st, par, std::strtod(decimale.c_str(), nullptr));
    else
        legaTesto(st, par, decimale);
}

// One stored value of type `tipo` from its bytes: a fixed-size one, or a calculated column's
// result (`calcolata`). Returns false when the bytes are too few for the type.
bool legaValore(MdbHandle *mdb, sqlite3_stmt *st, int par, int tipo, int scala, bool calcolata, const unsigned char *p, size_t n)
{
    auto basta = [&](size_t k) { return n >= k; };
    switch (tipo) {
    case MDB_BOOL:   // only a calculated one: a stored Yes/No lives in the null flags
        if (!basta(1))
            return false;
        sqlite3_bind_int(st, par, p[0] ? -1 : 0);
        return true;
    case MDB_BYTE:
        if (!basta(1))
            return false;
        sqlite3_bind_int(st, par, p[0]);
        return true;
    case MDB_INT:
        if (!basta(2))
            return false;
        sqlite3_bind_int(st, par, int16(p));
        return true;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        if (!basta(4))
            return false;
        sqlite3_bind_int(st, par, int32(p));
        return true;
    case MDB_FLOAT: {
        if (!basta(4))
            return false;
        float v;
        std::memcpy(&v, p, 4);
        sqlite3_bind_double(st, par, double(v));
        return true;
    }
    case MDB_DOUBLE: {
        if (!basta(8))
            return false;
        double v;
        std::memcpy(&v, p, 8);
        sqlite3_bind_double(st, par, v);
        return true;
    }
    case MDB_MONEY:
        if (!basta(8))
            return false;
        legaDecimale(st, par, Valori::decimaleValuta(int64(p)));
        return true;
    case MDB_NUMERIC:
        if (calcolata) {
            if (!basta(16))
                return false;
            legaDecimale(st, par, Valori::decimaleCalcolato(p));
            return true;
        }
        if (!basta(17))
            return false;
        legaDecimale(st, par, Valori::decimaleNumerico(p, scala));
        return true;
    case MDB_DATETIME: {
        // libmdb's mdb_date_to_tm gives "1900-01-00" for every day before 1899-12-30.
        if (!basta(8))
            return false;
        double v;
        std::memcpy(&v, p, 8);
        if (const auto t = Valori::dataOra(v))
            legaTesto(st, par, *t);
        else
            sqlite3_bind_double(st, par, v);   // outside Access's range: the stored number
        return true;
    }
    case MDB_REPID:
        // libmdb's default rendering groups the last eight bytes as one (8-4-4-16).
        if (!basta(16))
            return false;
        legaTesto(st, par, Valori::guid(p));
        return true;
    case TipoDataEstesa:
        if (const auto t = Valori::dataOraEstesa(p, n))
            legaTesto(st, par, *t);
        else
            sqlite3_bind_blob(st, par, p, int(n), SQLITE_TRANSIENT);
        return true;
    case MDB_TEXT:
    case MDB_MEMO:
        // A calculated text's result is stored inline.
        legaTesto(st, par, testoUtf8(mdb, p, n));
        return true;
    default:
        sqlite3_bind_blob(st, par, p, int(n), SQLITE_TRANSIENT);
        return true;
    }
}

void convertiTabella(MdbHandle *mdb, MdbCatalogEntry *voce, sqlite3 *db, uint32_t nPagine)
{
    const std::string nome = voce->object_name;
    // Owned here so that every way out, a damaged row included, frees the table and its statement.
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef *)> proprieta(mdb_read_table(voce), mdb_free_tabledef);
    MdbTableDef *tabella = proprieta.get();
    if (!tabella)
        throw Errore(Danneggiato, "la tabella «" + nome + "» non si può leggere (file danneggiato)");
    if (!mdb_read_columns(tabella))
        throw Errore(Danneggiato, "le colonne della tabella «" + nome + "» non si possono leggere (file danneggiato)");
    const unsigned nColonne = tabella->num_cols;
    if (nColonne == 0 || nColonne > MDB_MAX_COLS)
        throw Errore(Danneggiato, "la definizione della tabella «" + nome + "» è danneggiata");
    std::string crea = "CREATE TABLE " + virgolette(nome) + " (";
    std::string inserisci = "INSERT INTO " + virgolette(nome) + " VALUES (";
    const std::vector<int> calcolate = tipiCalcolati(mdb, tabella, nPagine);
    for (unsigned i = 0; i < nColonne; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabella->columns, i));
        crea += (i ? ", " : "") + virgolette(col->name) + " " + tipoSql(calcolate[i] ? calcolate[i] : col->col_type);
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
        throw Errore(NonLeggibile, "la copia della tabella «" + nome + "» in memoria non è riuscita", sqlite3_errmsg(db));

    const std::vector<uint32_t> pagine = pagineDati(mdb, tabella, "la tabella «" + nome + "»", nPagine);
    std::vector<MdbField> campi(std::max<unsigned>(nColonne, 1) + MDB_MAX_COLS);
    const uint32_t dimensione = mdb->fmt->pg_size;
    const int rco = mdb->fmt->row_count_offset;
    auto troncato = [&](const MdbColumn *col) {
        return Errore(Danneggiato, "un valore della colonna «" + std::string(col->name) + "» della tabella «" + nome
                                       + "» è troncato (file danneggiato)");
    };
    auto rigaGuasta = [&]() {
        return Errore(Danneggiato, "una riga della tabella «" + nome + "» non si può leggere (file danneggiato)");
    };
    // Every row of every data page, as Access reads them: the table's stored row count is not
    // checked, since Access leaves it stale at times and reads every row all the same.
    for (const uint32_t pagina : pagine) {
        leggiPaginaDati(mdb, pagina, uint32_t(voce->table_pg), "la tabella «" + nome + "»");
        const int nRighe = int16(mdb->pg_buf + rco);
        if (nRighe < 0 || rco + 2 + nRighe * 2 > int(dimensione))
            throw rigaGuasta();
        for (int r = 0; r < nRighe; ++r) {
            const int posizione = int16(mdb->pg_buf + rco + 2 + r * 2) & 0xffff;
            // Passed over as libmdb's scan passes over it: a deleted row, or the pointer left where a
            // row that grew was moved from (that row is read where it now lies: a table's rows keep
            // no order of their own).
            if (posizione & 0x4000)
                continue;
            int inizio = 0;
            size_t lunghezza = 0;
            if (mdb_find_row(mdb, r, &inizio, &lunghezza) != 0)
                throw danneggiato("una riga della tabella «" + nome + "» punta fuori dalla sua pagina");
            if (lunghezza == 0)
                continue;
            inizio &= OffsetMask;
            if (mdb_crack_row(tabella, inizio, lunghezza, campi.data()) < 0)
                throw rigaGuasta();
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            for (unsigned i = 0; i < nColonne; ++i) {
                const MdbField &f = campi[i];
                if (f.colnum < 0 || unsigned(f.colnum) >= nColonne)
                    continue;
                auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabella->columns, f.colnum));
                const int par = f.colnum + 1;
                const int tipoCalcolato = calcolate[size_t(f.colnum)];
                if (col->col_type == MDB_BOOL && !tipoCalcolato) {
                    // A yes/no column keeps its value in the null flag.
                    sqlite3_bind_int(st, par, f.is_null ? 0 : -1);
                    continue;
                }
                if (f.is_null)
                    continue;   // left unbound: Null
                if (f.start < 0 || f.siz < 0 || f.start + f.siz > int(dimensione))
                    throw Errore(Danneggiato, "un valore della colonna «" + std::string(col->name) + "» della tabella «" + nome
                                                  + "» è fuori dalla sua pagina (file danneggiato)");
                const unsigned char *p = mdb->pg_buf + f.start;
                size_t n = size_t(f.siz);
                if (tipoCalcolato) {
                    // The result, inline or (a Memo's) as a long value, follows a 16-byte header and
                    // its own 4-byte length; none: Null.
                    std::string lungo;
                    if (tipoCalcolato == MDB_MEMO) {
                        lungo = valoreLungo(mdb, col, f.start, f.siz, nome);
                        p = reinterpret_cast<const unsigned char *>(lungo.data());
                        n = lungo.size();
                    }
                    if (n < 20)
                        continue;
                    n = std::min<size_t>(uint32_t(int32(p + 16)), n - 20);
                    p += 20;
                    if (n == 0)
                        continue;
                    if (!legaValore(mdb, st, par, tipoCalcolato == MDB_MEMO ? MDB_TEXT : tipoCalcolato, 0, true, p, n))
                        throw troncato(col);
                } else if (col->col_type == MDB_MEMO) {
                    const std::string grezzo = valoreLungo(mdb, col, f.start, f.siz, nome);
                    legaTesto(st, par, testoUtf8(mdb, reinterpret_cast<const unsigned char *>(grezzo.data()), grezzo.size()));
                } else if (col->col_type == MDB_OLE) {
                    const std::string b = valoreLungo(mdb, col, f.start, f.siz, nome);
                    sqlite3_bind_blob(st, par, b.data(), int(b.size()), SQLITE_TRANSIENT);
                } else {
                    // libmdb reads a column's precision and scale each from the other's byte (the
                    // format puts the precision at 11, the scale at 12 of a Jet 4 column entry):
                    // col_prec holds the scale.
                    if (!legaValore(mdb, st, par, col->col_type, col->col_prec, false, p, n))
                        throw troncato(col);
                }
            }
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_NOMEM)
                throw std::bad_alloc();
            if (rc != SQLITE_DONE)
                throw Errore(NonLeggibile, "la copia della tabella «" + nome + "» in memoria non è riuscita", sqlite3_errmsg(db));
        }
    }
}

// A table's weight for splitting the tables among readers, in pages: its data pages plus the
// long values its rows point to outside them. Those live on long-value pages that name no owner,
// and a table of long texts can hold twice the bytes of one with as many data pages, so they are
// estimated from the rows of a few data pages spread over the table, at most PagineCampione of
// them: cheap next to the conversion, and read from the file alone, so every reader computes the
// same. Only the headers of the long values are read, never their chains; a damaged sample stops
// the estimate where it is.
constexpr size_t PagineCampione = 16;

size_t peso(MdbHandle *mdb, MdbCatalogEntry *voce, uint32_t nPagine)
{
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef *)> proprieta(mdb_read_table(voce), mdb_free_tabledef);
    MdbTableDef *tabella = proprieta.get();
    if (!tabella)
        return 0;
    // Straight after the definition: libmdb reads the columns from the page buffer it left.
    const bool colonne = mdb_read_columns(tabella) && tabella->num_cols > 0 && tabella->num_cols <= MDB_MAX_COLS;
    std::vector<uint32_t> pagine;
    try {
        pagine = pagineDati(mdb, tabella, "la tabella «" + std::string(voce->object_name) + "»", nPagine);
    } catch (const Errore &) {
        return 0;
    }
    if (pagine.empty() || !colonne)
        return pagine.size();
    bool lunghe = false;
    for (unsigned i = 0; i < tabella->num_cols; ++i) {
        const int tipo = static_cast<MdbColumn *>(g_ptr_array_index(tabella->columns, i))->col_type;
        lunghe = lunghe || tipo == MDB_MEMO || tipo == MDB_OLE;
    }
    if (!lunghe)
        return pagine.size();
    const uint32_t dimensione = mdb->fmt->pg_size;
    const int rco = mdb->fmt->row_count_offset;
    std::vector<MdbField> campi(size_t(tabella->num_cols) + MDB_MAX_COLS);
    const size_t campione = std::min(pagine.size(), PagineCampione);
    uint64_t fuori = 0;
    bool guasto = false;
    for (size_t k = 0; k < campione && !guasto; ++k) {
        const uint32_t pagina = pagine[k * pagine.size() / campione];
        try {
            leggiPaginaDati(mdb, pagina, uint32_t(voce->table_pg), "la tabella");
        } catch (const Errore &) {
            break;
        }
        const int nRighe = int16(mdb->pg_buf + rco);
        if (nRighe < 0 || rco + 2 + nRighe * 2 > int(dimensione))
            break;
        for (int r = 0; r < nRighe && !guasto; ++r) {
            if (int16(mdb->pg_buf + rco + 2 + r * 2) & 0x4000)
                continue;
            int inizio = 0;
            size_t lunghezza = 0;
            // A row the conversion would stop at stops the estimate too: no row past it is cracked.
            guasto = mdb_find_row(mdb, r, &inizio, &lunghezza) != 0
                     || (lunghezza != 0 && mdb_crack_row(tabella, inizio & OffsetMask, lunghezza, campi.data()) < 0);
            if (guasto || lunghezza == 0)
                continue;
            for (unsigned i = 0; i < tabella->num_cols; ++i) {
                const MdbField &f = campi[i];
                if (f.colnum < 0 || unsigned(f.colnum) >= tabella->num_cols || f.is_null || f.siz < MDB_MEMO_OVERHEAD
                    || f.start < 0 || f.start + f.siz > int(dimensione))
                    continue;
                const int tipo = static_cast<MdbColumn *>(g_ptr_array_index(tabella->columns, f.colnum))->col_type;
                if (tipo != MDB_MEMO && tipo != MDB_OLE)
                    continue;
                const uint32_t intestazione = uint32_t(int32(mdb->pg_buf + f.start));
                if (!(intestazione & 0x80000000u))   // inline values are already in the data page
                    fuori += intestazione & 0x3fffffff;
            }
        }
    }
    // Scaled from the pages sampled to the table's data pages; each page of long values holds
    // about a page of bytes.
    const uint64_t stima = fuori * pagine.size() / campione / dimensione;
    return pagine.size() + size_t(std::min<uint64_t>(stima, uint64_t(nPagine)));
}

} // namespace

void verificaApertura(MdbHandle *mdb, long long dimensioneFile)
{
    if (mdb->fmt->pg_size == 0 || dimensioneFile % mdb->fmt->pg_size != 0)
        throw Errore(Danneggiato, "il file è incompleto: ne manca la parte finale (la copia si è forse interrotta)");
    // The list of objects (MSysObjects, whose definition is page 2) checked page by page first:
    // libmdb reads it with the same scan that ends without a word at a missing page.
    MdbCatalogEntry oggetti {};
    oggetti.mdb = mdb;
    oggetti.object_type = MDB_TABLE;
    oggetti.table_pg = 2;
    std::strcpy(oggetti.object_name, "MSysObjects");
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef *)> elenco(mdb_read_table(&oggetti), mdb_free_tabledef);
    if (!elenco)
        throw Errore(Danneggiato, "l'elenco delle tabelle non si può leggere (file danneggiato)");
    for (const uint32_t pagina : pagineDati(mdb, elenco.get(), "l'elenco delle tabelle", pagineNelFile(mdb)))
        leggiPaginaDati(mdb, pagina, 2, "l'elenco delle tabelle");
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        throw Errore(Danneggiato, "l'elenco delle tabelle non si può leggere (file danneggiato)");
    // Even an empty database lists its system tables.
    if (mdb->num_catalog == 0)
        throw Errore(Danneggiato, "nell'archivio non si trova nessuna tabella: il file è danneggiato o incompleto");
}

void converti(MdbHandle *mdb, sqlite3 *db, const std::vector<std::string> &volute,
              const std::function<void(const char *)> &inizio, Parte parte)
{
    sql(db, "BEGIN");
    // The first page is written even when none of the wanted tables is there, so the image is
    // a valid (empty) database and the program names the missing table itself. A database with
    // no table of its own, as Access writes a new one, converts to an empty database too.
    sql(db, "PRAGMA user_version = 1");
    const uint32_t nPagine = pagineNelFile(mdb);
    std::vector<MdbCatalogEntry *> tabelle;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *voce = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (voce->object_type != MDB_TABLE || !mdb_is_user_table(voce))
            continue;
        if (!volute.empty() && std::find(volute.begin(), volute.end(), minuscolo(voce->object_name)) == volute.end())
            continue;
        tabelle.push_back(voce);
    }
    if (parte.di > 1) {
        // The heaviest table first to the part with the least weight so far, ties to the lower
        // part: the same split in every reader. A table that cannot be weighed weighs nothing
        // here; its part reports it.
        std::vector<size_t> pesi(tabelle.size(), 0);
        for (size_t t = 0; t < tabelle.size(); ++t)
            pesi[t] = peso(mdb, tabelle[t], nPagine);
        std::vector<size_t> ordine(tabelle.size());
        for (size_t t = 0; t < ordine.size(); ++t)
            ordine[t] = t;
        std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) { return pesi[a] > pesi[b]; });
        std::vector<size_t> carico(size_t(parte.di), 0);
        std::vector<bool> mia(tabelle.size(), false);
        for (const size_t t : ordine) {
            const size_t p = size_t(std::min_element(carico.begin(), carico.end()) - carico.begin());
            carico[p] += pesi[t] + 1;
            mia[t] = int(p) == parte.numero;
        }
        std::vector<MdbCatalogEntry *> proprie;
        for (size_t t = 0; t < tabelle.size(); ++t)
            if (mia[t])
                proprie.push_back(tabelle[t]);
        tabelle.swap(proprie);
    }
    for (MdbCatalogEntry *voce : tabelle) {
        if (inizio)
            inizio(voce->object_name);
        convertiTabella(mdb, voce, db, nPagine);
    }
    sql(db, "COMMIT");
}

} // namespace Conversione
