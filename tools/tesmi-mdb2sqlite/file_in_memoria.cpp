#include "file_in_memoria.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdio>

namespace FileInMemoria {

bool applica(MdbHandle *mdb)
{
    FILE *file = mdb && mdb->f ? mdb->f->stream : nullptr;
    if (!file)
        return false;
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    // Read-only and private: nothing reaches the file through it. It lasts as long as the process.
    // A file cut short by another program meanwhile ends the reader with a signal, which the
    // program reports as it reports the library crashing on a damaged file.
    void *mappa = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fileno(file), 0);
    if (mappa == MAP_FAILED)
        return false;
    // A stream over memory: the library's seeks and reads on it are copies within the process.
    FILE *memoria = fmemopen(mappa, size_t(st.st_size), "r");
    if (!memoria) {
        munmap(mappa, size_t(st.st_size));
        return false;
    }
    fclose(file);
    mdb->f->stream = memoria;
    return true;
}

} // namespace FileInMemoria
