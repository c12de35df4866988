// tesmi-mdb2sqlite: converts an Access archive (Jet 3, Jet 4) into a SQLite database, written to a
// file or, as a serialized image, to standard output. Read-only on the Access file.
//
//   tesmi-mdb2sqlite [--tabelle T1,T2,…] [--memoria BYTE] [--avanzamento] [--parte K/N] [--verbose] [--] archivio.mdb [uscita.sqlite | -]
//
// Text arrives as UTF-8, Memo columns whole, Null stays Null (never the empty text), numbers keep
// their types. The last line written on standard error is the reason of a failure, in Italian, with
// what to do about it (voce.h).
// Once the archive and the output are open the process is confined: see confino.h.

#include "confino.h"
#include "conversione.h"
#include "file_in_memoria.h"
#include "voce.h"
#include "archive/rimedi.h"
#include "archive/connessione.h"
#include "archive/lettore_access.h"
#include "cli/riga_comando.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace Conversione;

namespace {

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
    RigaComando riga(QStringLiteral("tesmi-mdb2sqlite"),
                     QStringLiteral("Il lettore degli archivi Access di Tesmi: copia un archivio Access (da Access 97 in poi)\n"
                                    "in un archivio nel formato che Tesmi legge direttamente (SQLite), che scrive nel\n"
                                    "file indicato o, senza file o con «-», sull'uscita standard. L'archivio Access non\n"
                                    "viene modificato. Di solito è Tesmi ad avviarlo, per ogni archivio Access che apre."),
                     QStringLiteral("[--] archivio.mdb [uscita.sqlite | -]"));
    const QCommandLineOption opzioneTabelle(QStringLiteral("tabelle"),
                                            QStringLiteral("Copia solo le tabelle elencate (separate da virgole)."),
                                            QStringLiteral("T1,T2,…"));
    const QCommandLineOption opzioneMemoria(QStringLiteral("memoria"),
                                            QStringLiteral("Memoria massima, in byte, per la copia."),
                                            QStringLiteral("BYTE"));
    const QCommandLineOption opzioneAvanzamento(
        QStringLiteral("avanzamento"),
        QStringLiteral("Scrive sull'errore standard il nome di ogni tabella quando ne inizia la lettura, su una riga\n"
                       "che comincia con il carattere di controllo 0x1E."));
    const QCommandLineOption opzioneParte(
        QStringLiteral("parte"),
        QStringLiteral("Copia solo la parte K di N delle tabelle (da 1): N lettori affiancati, con le stesse\n"
                       "opzioni e parti diverse, copiano insieme ogni tabella una volta."),
        QStringLiteral("K/N"));
    const QCommandLineOption opzioneVerbosa(QStringLiteral("verbose"),
                                            QStringLiteral("Scrive anche gli avvisi della libreria di lettura e i testi "
                                                           "originali degli errori (in inglese), per chi sviluppa."));
    riga.aggiungiOpzione(opzioneTabelle);
    riga.aggiungiOpzione(opzioneMemoria);
    riga.aggiungiOpzione(opzioneAvanzamento);
    riga.aggiungiOpzione(opzioneParte);
    riga.aggiungiOpzione(opzioneVerbosa);
    riga.aggiungiArgomento(QStringLiteral("archivio.mdb"), QStringLiteral("L'archivio Access da leggere."));
    riga.aggiungiArgomento(QStringLiteral("uscita.sqlite"), QStringLiteral("Il file da scrivere; «-» o niente: l'uscita standard."),
                           QStringLiteral("[uscita.sqlite | -]"));
    if (const auto fine = riga.esamina(argc, argv, 1, 2))
        return *fine;
    // The reading above went through Qt, which takes the locale from the environment: the
    // conversion runs in the C locale, as it always has, whatever language the caller speaks.
    std::setlocale(LC_ALL, "C");

    std::vector<std::string> tabelleVolute;
    for (const QString &t : riga.parser().values(opzioneTabelle))
        for (const QString &nome : t.split(QLatin1Char(','), Qt::SkipEmptyParts))
            tabelleVolute.push_back(minuscolo(nome.toStdString()));
    long long memoria = 0;
    if (riga.parser().isSet(opzioneMemoria)) {
        bool ok = false;
        memoria = riga.parser().value(opzioneMemoria).toLongLong(&ok);
        if (!ok || memoria <= 0) {
            Voce::di("--memoria vuole un numero di byte maggiore di zero");
            return RigaComando::ErroreUso;
        }
    }
    Parte parte;
    if (riga.parser().isSet(opzioneParte)) {
        const QStringList kn = riga.parser().value(opzioneParte).split(QLatin1Char('/'));
        bool ok = kn.size() == 2, okN = false;
        const int k = ok ? kn[0].toInt(&ok) : 0, n = kn.value(1).toInt(&okN);
        if (!ok || !okN || n < 1 || n > 64 || k < 1 || k > n) {
            Voce::di("--parte vuole K/N, con 1 ≤ K ≤ N ≤ 64");
            return RigaComando::ErroreUso;
        }
        parte = {k - 1, n};
    }
    std::vector<std::string> argomenti;
    for (const QString &a : riga.argomenti())
        argomenti.push_back(a.toLocal8Bit().toStdString());
    const std::string ingresso = argomenti[0];
    const std::string uscita = argomenti.size() == 2 ? argomenti[1] : "-";
    if (uscita == "-" && isatty(STDOUT_FILENO)) {
        Voce::di("la copia non si scrive su un terminale: indicare il file da scrivere");
        return RigaComando::ErroreUso;
    }
    // The image gets a descriptor of its own, and standard output becomes standard error: whatever
    // the Access library prints about a damaged file can no longer land inside the image.
    int immagineFd = -1;
    if (uscita == "-") {
        immagineFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        if (immagineFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
            Voce::di("l'uscita standard non si può preparare: indicare il file da scrivere");
            return RigaComando::ErroreUso;
        }
    }
    // UTF-8 whatever the caller's environment says, and an Access 97 file's texts in the code page
    // the file itself names, not one a variable of the user's environment would impose on it.
    setenv("MDBICONV", "UTF-8", 1);
    unsetenv("MDB_JET3_CHARSET");
    if (memoria > 0)
        sqlite3_hard_heap_limit64(memoria);
    Voce::prepara(riga.parser().isSet(opzioneVerbosa));
    Voce::limita(ingresso);

    MdbHandle *mdb = nullptr;
    Connessione db;
    auto chiudi = [&]() {
        db.chiudi();
        if (mdb)
            mdb_close(mdb);
        mdb = nullptr;
    };
    try {
        struct stat st {};
        if (stat(ingresso.c_str(), &st) != 0)
            throw Errore(NonLeggibile, errno == ENOENT || errno == ENOTDIR
                                           ? "il file «" + ingresso + "» non esiste: indicare l'archivio Access da leggere"
                                           : "il file «" + ingresso + "» non si può raggiungere: controllare i permessi "
                                             "delle cartelle che lo contengono");
        if (S_ISDIR(st.st_mode))
            throw Errore(NonLeggibile, "«" + ingresso + "» è una cartella, non un archivio");
        if (!S_ISREG(st.st_mode))
            throw Errore(NonLeggibile, "«" + ingresso + "» non è un file ordinario");
        mdb = mdb_open(ingresso.c_str(), MDB_NOFLAGS);
        if (!mdb)
            throw Errore(NonLeggibile, "il file «" + ingresso + "» non è un archivio Access leggibile: forse non è un file "
                                       "Access, o è danneggiato. " + Rimedi::RipararAccess);
        if (db.apri(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
            throw std::bad_alloc();
        if (uscita != "-") {
            struct stat su {};
            if (stat(uscita.c_str(), &su) == 0 && su.st_dev == st.st_dev && su.st_ino == st.st_ino)
                throw Errore(Uso, "il file di uscita è l'archivio stesso: indicarne un altro");
            immagineFd = open(uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (immagineFd < 0)
                throw Errore(Uso, "il file di uscita «" + uscita + "» non si può scrivere: controllare i permessi "
                                      "della sua cartella o indicarne un altro");
        }

        // Where it cannot be had the library reads the file as it always did.
        (void)FileInMemoria::applica(mdb);
        // SQLite seeds its generator from /dev/urandom on first use: seed it while files may still be opened.
        unsigned char seme;
        sqlite3_randomness(1, &seme);
        Confino::applica(immagineFd);
        if (!Confino::provaAttoVietato(cartellaDi(ingresso).c_str()))
            return ConfinoMancato;

        verificaApertura(mdb, st.st_size);
        // The caller shows the table being read while it waits; the mark keeps these lines apart
        // from the library's own warnings and from the reason of a failure.
        const bool avanzamento = riga.parser().isSet(opzioneAvanzamento);
        // Written to the descriptor itself: the C stream stderr is silenced for the library's warnings.
        converti(mdb, db, tabelleVolute, [avanzamento](const char *tabella) {
            if (avanzamento) {
                const std::string linea = std::string(1, LettoreAccess::MarcaAvanzamento) + tabella + "\n";
                Voce::scriviGrezzo(linea);
            }
        }, parte);

        sqlite3_int64 dimensione = 0;
        unsigned char *immagine = sqlite3_serialize(db, "main", &dimensione, 0);
        if (!immagine)
            throw std::bad_alloc();
        const bool scritto = scriviTutto(immagineFd, immagine, size_t(dimensione));
        sqlite3_free(immagine);
        if (!scritto)
            throw Errore(Uso, "la scrittura della copia non è riuscita: controllare lo spazio sul disco");
    } catch (const Errore &e) {
        // A damaged file can be repaired by Access.
        Voce::di(e.what(), e.codice == Danneggiato ? Rimedi::RipararAccess : nullptr, e.originale);
        chiudi();
        return e.codice;
    } catch (const std::bad_alloc &) {
        Voce::di("la memoria non basta per leggere «" + ingresso + "»", Rimedi::LiberareMemoria);
        return Memoria;
    }
    chiudi();
    return Riuscito;
}
