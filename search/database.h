#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

// The search's own SQLite handles, each owned by one object: the in-memory database of the index
// and its prepared statements. Nothing here ever opens a file.
struct ChiudiDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, ChiudiDatabase>;

// A private in-memory database, without SQLite's own locking: one thread uses it at a time (built
// on one, handed whole to another).
Database apriInMemoria();

class Istruzione
{
public:
    Istruzione(sqlite3 *db, const char *sql);   // throws std::runtime_error with SQLite's reason
    ~Istruzione() { sqlite3_finalize(m_st); }
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;
    operator sqlite3_stmt *() const { return m_st; }
    bool passo();   // true on a row, false when done; throws on an error
    void azzera() { sqlite3_reset(m_st); sqlite3_clear_bindings(m_st); }
    void leghi(int i, const std::string &testo) { sqlite3_bind_text(m_st, i, testo.data(), int(testo.size()), SQLITE_TRANSIENT); }
    void leghi(int i, sqlite3_int64 n) { sqlite3_bind_int64(m_st, i, n); }
    // Bound without a copy: the bytes must outlive the step.
    void leghiSenzaCopia(int i, const char *byte, int n) { sqlite3_bind_text(m_st, i, byte, n, SQLITE_STATIC); }

private:
    sqlite3_stmt *m_st = nullptr;
};

void eseguiSql(sqlite3 *db, const char *sql);   // throws std::runtime_error
