// Seccomp (through libseccomp) for every system call, Landlock for the file system where the
// kernel has it: the two are independent, so either alone still keeps the user's files out of reach.

#include "confino.h"

#include <seccomp.h>

#include <linux/landlock.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace Confino {

namespace {

bool landlock()
{
#ifdef SYS_landlock_create_ruleset
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    landlock_ruleset_attr attr {};
    // Every file-system right of the first version; no rule grants any back.
    attr.handled_access_fs = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE
        | LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE
        | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG
        | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK
        | LANDLOCK_ACCESS_FS_MAKE_SYM;
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0)
        return false;
    const bool ok = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return ok;
#else
    return false;
#endif
}

// One condition on a call's argument: `a` compared with `valore` (for MASKED_EQ, `a` is the mask).
scmp_arg_cmp se(unsigned argomento, scmp_compare confronto, scmp_datum_t a, scmp_datum_t valore = 0)
{
    scmp_arg_cmp c {};
    c.arg = argomento;
    c.op = confronto;
    c.datum_a = a;
    c.datum_b = valore;
    return c;
}

bool seccomp(int uscita)
{
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!ctx)
        return false;
    bool ok = true;
    auto permetti = [&](int chiamata, std::initializer_list<scmp_arg_cmp> condizioni = {}) {
        ok = ok && seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, chiamata, unsigned(condizioni.size()), condizioni.begin()) == 0;
    };
    // What the conversion, glib, SQLite in memory and the C library's allocator and stdio need on
    // descriptors already open, as traced on every Access file of the tests: reading the archive
    // (read, lseek, fstat), the allocator (brk, mmap, munmap), the result and the messages (write),
    // closing, ending. The others are the rare ways of the same libraries: a large block grown
    // (mremap), an allocator arena grown or trimmed (mprotect, madvise), a lock between threads, the
    // clock, a signal mask, reading a limit of its own.
    static const char *const libere[] = {
        "read", "pread64", "readv", "lseek", "fstat", "close", "brk", "munmap", "mremap", "exit", "exit_group",
        "rt_sigreturn", "rt_sigprocmask", "futex", "clock_gettime", "clock_nanosleep", "nanosleep", "gettimeofday",
        "getpid", "gettid", "getrandom", "sigaltstack", "sched_yield", "sched_getaffinity", "getrlimit",
    };
    for (const char *nome : libere) {
        const int n = seccomp_syscall_resolve_name(nome);
        if (n != __NR_SCMP_ERROR)
            permetti(n);
    }
#ifdef TESMI_SANITIZZATO
    // The sanitizers' runtime tests whether memory is readable through a pipe when the process
    // ends, writing to the pipe's own descriptor; a sanitized reader would otherwise be killed on
    // every way out but success.
    for (const char *nome : {"pipe", "pipe2", "write", "writev"}) {
        const int n = seccomp_syscall_resolve_name(nome);
        if (n != __NR_SCMP_ERROR)
            permetti(n);
    }
    (void)uscita;
#else
    // Writing only to the result and to standard error (standard output is a copy of it).
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO, uscita})
        if (fd >= 0) {
            permetti(SCMP_SYS(write), {se(0, SCMP_CMP_EQ, scmp_datum_t(fd))});
            permetti(SCMP_SYS(writev), {se(0, SCMP_CMP_EQ, scmp_datum_t(fd))});
        }
#endif
    // fstat goes through newfstatat on an empty path: only that form.
    permetti(SCMP_SYS(newfstatat), {se(3, SCMP_CMP_EQ, AT_EMPTY_PATH)});
    // A descriptor's flags may be read, never changed.
    permetti(SCMP_SYS(fcntl), {se(1, SCMP_CMP_EQ, F_GETFD)});
    permetti(SCMP_SYS(fcntl), {se(1, SCMP_CMP_EQ, F_GETFL)});
    // Memory is only ever anonymous, and never executable: a process taken over cannot make code.
    permetti(SCMP_SYS(mmap), {se(2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0), se(3, SCMP_CMP_MASKED_EQ, MAP_ANONYMOUS, MAP_ANONYMOUS)});
    permetti(SCMP_SYS(mprotect), {se(2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)});
    // Advice the allocators give: giving pages back, huge pages or not, core dumps. Nothing else:
    // a reader run by root could otherwise mark pages as failed memory.
    for (const int consiglio : {MADV_NORMAL, MADV_RANDOM, MADV_SEQUENTIAL, MADV_WILLNEED, MADV_DONTNEED, MADV_FREE,
                                MADV_HUGEPAGE, MADV_NOHUGEPAGE, MADV_DONTDUMP, MADV_DODUMP})
        permetti(SCMP_SYS(madvise), {se(2, SCMP_CMP_EQ, scmp_datum_t(consiglio))});
    // Limits are read, of this process only (getrlimit is prlimit64 on pid 0 with no new limit):
    // never set, its own (the caller's time and memory bounds) or another's (the program's own
    // process, which a lowered time limit would kill).
    permetti(SCMP_SYS(prlimit64), {se(0, SCMP_CMP_EQ, 0), se(2, SCMP_CMP_EQ, 0)});
    ok = ok && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

} // namespace

Applicato applica(int uscita)
{
    Applicato a;
    // Required by both for an unprivileged process; also keeps a set-user-id program from gaining rights.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return a;
    a.landlock = landlock();
    a.seccomp = seccomp(uscita);
    return a;
}

bool provaAttoVietato(const char *cartellaArchivio)
{
    const char *atto = std::getenv("TESMI_PROVA_CONFINO");
    if (!atto || !*atto)
        return true;
    if (std::strcmp(atto, "file") == 0) {
        const int fd = open(cartellaArchivio, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
    } else if (std::strcmp(atto, "crea") == 0) {
        // An unnamed file in the archive's folder: nothing is left behind even if it is allowed.
        const int fd = open(cartellaArchivio, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
    } else if (std::strcmp(atto, "rete") == 0) {
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s >= 0)
            close(s);
    } else if (std::strcmp(atto, "processo") == 0) {
        const pid_t p = fork();
        if (p == 0)
            _exit(0);
        if (p > 0)
            waitpid(p, nullptr, 0);
    } else if (std::strncmp(atto, "limite-altrui:", 14) == 0) {
        // The process named (the caller's own: asking the system for the parent would be a call of
        // its own), on a limit it does not depend on, so that a filter letting the call through
        // fails the test's row rather than the test itself; lowered to 0, as an attack would.
        const struct rlimit nessuno {0, 0};
        prlimit(pid_t(std::strtol(atto + 14, nullptr, 10)), RLIMIT_MSGQUEUE, &nessuno, nullptr);
    } else if (std::strcmp(atto, "limite-proprio") == 0) {
        const struct rlimit senzaFine {RLIM_INFINITY, RLIM_INFINITY};
        prlimit(0, RLIMIT_CPU, &senzaFine, nullptr);
    } else if (std::strcmp(atto, "mmap-eseguibile") == 0) {
        void *p = mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED)
            munmap(p, 4096);
    } else {
        return true;
    }
    std::fprintf(stderr, "il confinamento del lettore non ha impedito l'atto «%s»\n", atto);
    return false;
}

} // namespace Confino
