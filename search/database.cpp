/*
 * Opens the search index's private in-memory SQLite database and turns SQLite's error codes into
 * C++ exceptions. Running out of memory throws std::bad_alloc; any other failure throws
 * std::runtime_error with SQLite's message. apiFts5 uses the statement wrapper to reach FTS5's
 * registration interface.
 */
#include "database.h"

#include <new>
#include <stdexcept>

Database apriInMemoria()
{
    Database r;
    const int rc = r.apri(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_MEMORY);
    // Any failure to open the in-memory database is reported as running out of memory.
    if (rc != SQLITE_OK)
        throw std::bad_alloc();
    return r;
}

IstruzioneIndice::IstruzioneIndice(sqlite3 *db, const char *sql) : m_st(db, sql)
{
    if (!m_st.preparata())
        throw std::runtime_error(sqlite3_errmsg(db));
}

bool IstruzioneIndice::passo()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    if (rc == SQLITE_NOMEM)
        throw std::bad_alloc();
    throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_st)));
}

void eseguiSql(sqlite3 *db, const char *sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const std::string m = msg ? msg : "sqlite";
        sqlite3_free(msg);
        throw std::runtime_error(m);
    }
}

fts5_api *apiFts5(sqlite3 *db)
{
    fts5_api *api = nullptr;
    {
        IstruzioneIndice st(db, "SELECT fts5(?1)");
        // fts5() writes its interface through the pointer bound under the type name fts5_api_ptr;
        // an older interface below version 2 is refused.
        sqlite3_bind_pointer(st, 1, &api, "fts5_api_ptr", nullptr);
        st.passo();
    }
    if (!api || api->iVersion < 2)
        throw std::runtime_error("FTS5");
    return api;
}
