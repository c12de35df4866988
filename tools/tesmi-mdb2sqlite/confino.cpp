// Seccomp (through libseccomp) for every system call, Landlock for the file system where the
// kernel has it: the two are independent, so either alone still keeps the user's files out of reach.

#include "confino.h"

#include <seccomp.h>

#include <linux/landlock.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

bool seccomp()
{
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!ctx)
        return false;
    // What the conversion, glib, SQLite in memory and the C library's allocator and stdio need on
    // descriptors already open. fstat goes through newfstatat on an empty path: only that form.
    static const char *const permesse[] = {
        "read", "pread64", "readv", "write", "writev", "pwrite64", "lseek", "fstat", "close", "fcntl",
        "brk", "mmap", "munmap", "mremap", "madvise", "exit", "exit_group", "rt_sigreturn", "rt_sigprocmask",
        "futex", "clock_gettime", "clock_nanosleep", "nanosleep", "gettimeofday", "getpid", "gettid",
        "getrandom", "sigaltstack", "sched_yield", "sched_getaffinity", "getrlimit", "prlimit64",
    };
    bool ok = true;
    for (const char *nome : permesse) {
        const int n = seccomp_syscall_resolve_name(nome);
        if (n != __NR_SCMP_ERROR)
            ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, n, 0) == 0;
    }
#ifdef TESMI_SANITIZZATO
    // The sanitizers' runtime tests whether memory is readable through a pipe when the process
    // ends; a sanitized reader would otherwise be killed on every way out but success.
    static const char *const perISanitizer[] = {"pipe", "pipe2"};
    for (const char *nome : perISanitizer) {
        const int n = seccomp_syscall_resolve_name(nome);
        if (n != __NR_SCMP_ERROR)
            ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ALLOW, n, 0) == 0;
    }
#endif
    const scmp_arg_cmp soloDescrittore {3, SCMP_CMP_EQ, AT_EMPTY_PATH, 0};
    ok = ok && seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), 1, &soloDescrittore) == 0;
    // Memory may change its protection, never become executable.
    const scmp_arg_cmp senzaEsecuzione {2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0};
    ok = ok && seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, SCMP_SYS(mprotect), 1, &senzaEsecuzione) == 0;
    ok = ok && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

} // namespace

Applicato applica()
{
    Applicato a;
    // Required by both for an unprivileged process; also keeps a set-user-id program from gaining rights.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return a;
    a.landlock = landlock();
    a.seccomp = seccomp();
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
    } else {
        return true;
    }
    std::fprintf(stderr, "il confinamento del lettore non ha impedito l'atto «%s»\n", atto);
    return false;
}

} // namespace Confino
