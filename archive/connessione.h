#pragma once

// The one owner of SQLite's handles, for the program and its tools alike (plain C++, no Qt): a
// statement is finalized and a connection closed by a destructor, so nothing thrown between
// opening and the end leaves one behind.

#include <sqlite3.h>

#include <utility>

class Istruzione
{
public:
    Istruzione() = default;
    // Prepares sql (n bytes, or up to its terminating zero with -1) on db; preparata() tells the result.
    // `resto`, when given, receives where the first statement of sql ends.
    Istruzione(sqlite3 *db, const char *sql, int n = -1, const char **resto = nullptr)
    {
        m_codice = sqlite3_prepare_v2(db, sql, n, &m_st, resto);
    }
    ~Istruzione() { sqlite3_finalize(m_st); }
    Istruzione(Istruzione &&altra) noexcept
        : m_st(std::exchange(altra.m_st, nullptr)), m_codice(altra.m_codice) {}
    Istruzione &operator=(Istruzione &&altra) noexcept
    {
        std::swap(m_st, altra.m_st);
        std::swap(m_codice, altra.m_codice);
        return *this;
    }
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;

    bool preparata() const { return m_codice == SQLITE_OK && m_st; }
    int codice() const { return m_codice; }
    sqlite3_stmt *get() const { return m_st; }
    operator sqlite3_stmt *() const { return m_st; }

private:
    sqlite3_stmt *m_st = nullptr;
    int m_codice = SQLITE_MISUSE;
};

class Connessione
{
public:
    Connessione() = default;
    ~Connessione() { sqlite3_close_v2(m_db); }
    Connessione(Connessione &&altra) noexcept : m_db(std::exchange(altra.m_db, nullptr)) {}
    Connessione &operator=(Connessione &&altra) noexcept
    {
        std::swap(m_db, altra.m_db);
        return *this;
    }
    Connessione(const Connessione &) = delete;
    Connessione &operator=(const Connessione &) = delete;

    // Opens a database; on failure the handle SQLite still made is kept, for its error, and closed
    // with the rest.
    int apri(const char *nome, int modi)
    {
        chiudi();
        return sqlite3_open_v2(nome, &m_db, modi, nullptr);
    }
    // Closes now, with the result SQLite gives: a statement still open keeps it from closing
    // (SQLITE_BUSY), and the destructor then closes it once the statement goes.
    int chiudi()
    {
        const int rc = sqlite3_close(m_db);
        if (rc == SQLITE_OK)
            m_db = nullptr;
        return rc;
    }

    sqlite3 *get() const { return m_db; }
    operator sqlite3 *() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};
