#include "voce.h"

#include "conversione.h"
#include "archive/limiti_lettore.h"
#include "archive/rimedi.h"

#include <glib.h>

#include <sys/resource.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Voce {

namespace {

bool verbosa = false;
// The end of time is told from a signal handler: the line is written whole beforehand.
char lineaTempo[1024];
size_t lungaTempo = 0;
char lineaMemoria[1024];
size_t lungaMemoria = 0;

ssize_t scarta(void *, const char *, size_t n)
{
    return ssize_t(n);
}

void scriviLinea(const char *linea, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(STDERR_FILENO, linea, n);
        if (w <= 0)
            return;
        linea += w;
        n -= size_t(w);
    }
}

void tempoScaduto(int)
{
    scriviLinea(lineaTempo, lungaTempo);
    _exit(Conversione::TempoScaduto);
}

// glib ends the process when it cannot allocate: the user reads why, in Italian.
void fermaGlib(const gchar *, GLogLevelFlags livello, const gchar *messaggio, gpointer)
{
    if (livello & (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL)) {
        scriviLinea(lineaMemoria, lungaMemoria);
        if (verbosa && messaggio)
            std::fprintf(stderr, "%s\n", messaggio);
        _exit(Conversione::Memoria);
    }
    if (verbosa && messaggio)
        std::fprintf(stderr, "%s\n", messaggio);
}

size_t componi(char *destinazione, size_t spazio, const std::string &testo)
{
    const std::string linea = Prefisso + testo + "\n";
    const size_t n = std::min(linea.size(), spazio);
    std::memcpy(destinazione, linea.data(), n);
    return n;
}

} // namespace

void prepara(bool verboso)
{
    verbosa = verboso;
    if (verboso)
        return;
    static const cookie_io_functions_t nulla{nullptr, scarta, nullptr, nullptr};
    if (FILE *f = fopencookie(nullptr, "w", nulla)) {
        // The library writes through these two streams; the reader's own lines go to the
        // descriptor underneath, which stays standard error.
        stderr = f;
        stdout = f;
    }
    g_log_set_default_handler(fermaGlib, nullptr);
}

void di(const std::string &motivo, const char *rimedio, const std::string &originale)
{
    std::string linea = Prefisso + motivo + (motivo.empty() || motivo.back() != '.' ? "." : "")
        + (rimedio ? std::string(" ") + rimedio : std::string()) + "\n";
    if (verbosa && !originale.empty())
        linea += std::string(Prefisso) + "(" + originale + ")\n";
    scriviLinea(linea.data(), linea.size());
}

void scriviGrezzo(const std::string &linea)
{
    scriviLinea(linea.data(), linea.size());
}

void limita(const std::string &archivio)
{
    struct rlimit r {};
    if (getrlimit(RLIMIT_CPU, &r) == 0) {
        // The caller's limit a second early, so that the line is written before the kernel ends
        // the process; without one, the ceiling.
        rlim_t tempo = rlim_t(LimitiLettore::TempoMassimo / 1000);
        if (r.rlim_cur != RLIM_INFINITY)
            tempo = std::min(tempo, r.rlim_cur);
        if (r.rlim_max != RLIM_INFINITY)
            tempo = std::min(tempo, r.rlim_max > 1 ? r.rlim_max - 1 : r.rlim_max);
        r.rlim_cur = tempo;
        if (setrlimit(RLIMIT_CPU, &r) == 0) {
            lungaTempo = componi(lineaTempo, sizeof lineaTempo,
                                 "la lettura di «" + archivio + "» ha superato il tempo massimo di "
                                     + std::to_string(tempo) + " secondi ed è stata interrotta: il file è forse "
                                     "danneggiato. " + Rimedi::RipararAccess);
            struct sigaction a {};
            a.sa_handler = tempoScaduto;
            sigaction(SIGXCPU, &a, nullptr);
        }
    }
#ifndef TESMI_SANITIZZATO
    if (getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur == RLIM_INFINITY) {
        r.rlim_cur = rlim_t(LimitiLettore::MemoriaMassima);
        setrlimit(RLIMIT_AS, &r);
    }
#endif
    // A sanitized reader keeps terabytes of address space for its shadow memory: an address-space
    // limit would end it at start, so there the sanitizer's own allocation bound stands in.
    lungaMemoria = componi(lineaMemoria, sizeof lineaMemoria,
                           "la memoria non basta per leggere «" + archivio + "». " + Rimedi::LiberareMemoria);
}

} // namespace Voce
