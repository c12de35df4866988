#pragma once

#include "archive/connessione.h"

#include <sqlite3.h>

#include <string>

// The search's own SQLite handles: the in-memory database of the index and its prepared
// statements, owned by the archive's one owner of SQLite handles. Nothing here ever opens a file.
using Database = Connessione;

// A private in-memory database, without SQLite's own locking: one thread uses it at a time (built
// on one, handed whole to another).
Database apriInMemoria();

// A statement of the index, stepped with SQLite's failures thrown rather than returned: the index's
// own statements fail only when memory runs out or the index is broken.
class IstruzioneIndice
{
public:
    IstruzioneIndice(sqlite3 *db, const char *sql);   // throws std::runtime_error with SQLite's reason
    operator sqlite3_stmt *() const { return m_st; }
    bool passo();   // true on a row, false when done; throws on an error
    void azzera() { sqlite3_reset(m_st); sqlite3_clear_bindings(m_st); }
    void leghi(int i, const std::string &testo) { sqlite3_bind_text(m_st, i, testo.data(), int(testo.size()), SQLITE_TRANSIENT); }
    void leghi(int i, sqlite3_int64 n) { sqlite3_bind_int64(m_st, i, n); }
    // Bound without a copy: the bytes must outlive the step.
    void leghiSenzaCopia(int i, const char *byte, int n) { sqlite3_bind_text(m_st, i, byte, n, SQLITE_STATIC); }

private:
    Istruzione m_st;
};

void eseguiSql(sqlite3 *db, const char *sql);   // throws std::runtime_error

// FTS5's interface on the connection, through which its tokenizers and functions are registered;
// throws std::runtime_error when FTS5 is not there.
fts5_api *apiFts5(sqlite3 *db);
