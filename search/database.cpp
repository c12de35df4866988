#include "database.h"

#include <new>
#include <stdexcept>

Database apriInMemoria()
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                                                     | SQLITE_OPEN_MEMORY, nullptr);
    Database r(db);
    if (rc != SQLITE_OK)
        throw std::bad_alloc();
    return r;
}

Istruzione::Istruzione(sqlite3 *db, const char *sql)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

bool Istruzione::passo()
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
