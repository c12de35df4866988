// Fuzz target: the bytes as an Access archive, through the same opening checks and conversion as
// the reader. The library opens files by name only, so the bytes go to an unnamed in-memory file
// named through /proc.

#include "conversione.h"

#include "archive/connessione.h"

#include <sqlite3.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("MDBICONV", "UTF-8", 1);
    unsetenv("MDBOPTS");
    // The library reports damaged pages on both outputs at every other input: the runs pass
    // -close_fd_mask=3 to keep them quiet.
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    static const int fd = memfd_create("archivio", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, dati, n, 0) != ssize_t(n))
        std::abort();
    const std::string nome = "/proc/self/fd/" + std::to_string(fd);
    MdbHandle *mdb = mdb_open(nome.c_str(), MDB_NOFLAGS);
    if (!mdb)
        return 0;
    Connessione db;
    if (db.apri(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
        std::abort();
    try {
        Conversione::verificaApertura(mdb, static_cast<long long>(n));
        Conversione::converti(mdb, db, {});
    } catch (const Conversione::Errore &) {
    } catch (const std::bad_alloc &) {
    }
    // Every statement finalized on every way out: closing fails otherwise.
    if (db.chiudi() != SQLITE_OK)
        std::abort();
    mdb_close(mdb);
    return 0;
}
