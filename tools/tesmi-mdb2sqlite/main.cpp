// tesmi-mdb2sqlite: converts an Access archive (Jet 3, Jet 4) into a SQLite database, written to a
// file or, as a serialized image, to standard output. Read-only on the Access file.
//
//   tesmi-mdb2sqlite [--tabelle T1,T2,...] [--memoria BYTE] [--] archivio.mdb [uscita.sqlite | -]
//
// Text arrives as UTF-8, Memo columns whole, Null stays Null (never the empty text), numbers keep
// their types. The last line written on standard error is the reason of a failure, in Italian.
// Once the archive and the output are open the process is confined: see confino.h.

#include "confino.h"
#include "conversione.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace Conversione;

namespace {

int uso()
{
    std::fprintf(stderr,
                 "Uso: tesmi-mdb2sqlite [--tabelle T1,T2,...] [--memoria BYTE] [--] archivio.mdb [uscita.sqlite | -]\n"
                 "Converte un archivio Access (Jet 3, Jet 4) in un database SQLite; senza uscita o con \"-\"\n"
                 "scrive l'immagine del database sullo standard output. L'archivio non viene modificato.\n");
    return Uso;
}

bool scriviTutto(int fd, const unsigned char *dati, size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, dati, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        dati += w;
        n -= size_t(w);
    }
    return true;
}

std::string cartellaDi(const std::string &file)
{
    const size_t i = file.rfind('/');
    return i == std::string::npos ? std::string(".") : i == 0 ? std::string("/") : file.substr(0, i);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> tabelleVolute;
    std::vector<std::string> argomenti;
    long long memoria = 0;
    bool opzioni = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (opzioni && a == "--") {
            opzioni = false;
        } else if (opzioni && a == "--tabelle" && i + 1 < argc) {
            std::string lista = argv[++i];
            size_t da = 0;
            while (da <= lista.size()) {
                const size_t a2 = std::min(lista.find(',', da), lista.size());
                if (a2 > da)
                    tabelleVolute.push_back(minuscolo(lista.substr(da, a2 - da)));
                da = a2 + 1;
            }
        } else if (opzioni && a == "--memoria" && i + 1 < argc) {
            char *fine = nullptr;
            memoria = std::strtoll(argv[++i], &fine, 10);
            if (!fine || *fine || memoria <= 0)
                return uso();
        } else if (opzioni && (a == "-h" || a == "--help" || a == "--aiuto")) {
            return uso();
        } else if (opzioni && a.size() > 1 && a[0] == '-') {
            return uso();
        } else {
            argomenti.push_back(a);
        }
    }
    if (argomenti.empty() || argomenti.size() > 2)
        return uso();
    const std::string ingresso = argomenti[0];
    const std::string uscita = argomenti.size() == 2 ? argomenti[1] : "-";
    if (uscita == "-" && isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "l'immagine del database non si scrive su un terminale: indicare un file di uscita\n");
        return Uso;
    }
    // The image gets a descriptor of its own, and standard output becomes standard error: whatever
    // the Access library prints about a damaged file can no longer land inside the image.
    int immagineFd = -1;
    if (uscita == "-") {
        immagineFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        if (immagineFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
            std::fprintf(stderr, "lo standard output non si può preparare\n");
            return Uso;
        }
    }
    // UTF-8 whatever the caller's environment says.
    setenv("MDBICONV", "UTF-8", 1);
    if (memoria > 0)
        sqlite3_hard_heap_limit64(memoria);

    MdbHandle *mdb = nullptr;
    sqlite3 *db = nullptr;
    auto chiudi = [&]() {
        if (db)
            sqlite3_close(db);
        if (mdb)
            mdb_close(mdb);
        db = nullptr;
        mdb = nullptr;
    };
    try {
        struct stat st {};
        if (stat(ingresso.c_str(), &st) != 0)
            throw Errore(NonLeggibile, "il file «" + ingresso + "» non esiste");
        if (S_ISDIR(st.st_mode))
            throw Errore(NonLeggibile, "«" + ingresso + "» è una cartella, non un archivio");
        if (!S_ISREG(st.st_mode))
            throw Errore(NonLeggibile, "«" + ingresso + "» non è un file ordinario");
        mdb = mdb_open(ingresso.c_str(), MDB_NOFLAGS);
        if (!mdb)
            throw Errore(NonLeggibile, "il file «" + ingresso + "» non è un archivio Access leggibile");
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            throw std::bad_alloc();
        if (uscita != "-") {
            struct stat su {};
            if (stat(uscita.c_str(), &su) == 0 && su.st_dev == st.st_dev && su.st_ino == st.st_ino)
                throw Errore(Uso, "il file di uscita è l'archivio stesso");
            immagineFd = open(uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (immagineFd < 0)
                throw Errore(Uso, "il file di uscita «" + uscita + "» non si può scrivere");
        }

        // SQLite seeds its generator from /dev/urandom on first use: seed it while files may still be opened.
        unsigned char seme;
        sqlite3_randomness(1, &seme);
        Confino::applica();
        if (!Confino::provaAttoVietato(cartellaDi(ingresso).c_str()))
            return ConfinoMancato;

        verificaApertura(mdb, st.st_size);
        converti(mdb, db, tabelleVolute);

        sqlite3_int64 dimensione = 0;
        unsigned char *immagine = sqlite3_serialize(db, "main", &dimensione, 0);
        if (!immagine)
            throw std::bad_alloc();
        const bool scritto = scriviTutto(immagineFd, immagine, size_t(dimensione));
        sqlite3_free(immagine);
        if (!scritto)
            throw Errore(Uso, "la scrittura del risultato non è riuscita");
    } catch (const Errore &e) {
        std::fprintf(stderr, "%s\n", e.what());
        chiudi();
        return e.codice;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "memoria insufficiente per leggere l'archivio\n");
        return Memoria;
    }
    chiudi();
    return Riuscito;
}
