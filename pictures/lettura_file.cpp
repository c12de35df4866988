#include "lettura_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LetturaFile {

namespace {

Identita daStat(const struct stat &s)
{
    return Identita{qint64(s.st_size), qint64(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec};
}

// Closes the descriptor on every way out.
struct Descrittore
{
    int fd = -1;
    ~Descrittore()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<Identita> identita(const QString &percorso)
{
    struct stat s {};
    if (::stat(QFile::encodeName(percorso).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return std::nullopt;
    return daStat(s);
}

std::optional<QByteArray> leggi(const QString &percorso, Identita *identitaLetta, qint64 primi)
{
    const QByteArray nome = QFile::encodeName(percorso);
    // stat() first: open() of a FIFO waits for a writer. O_NONBLOCK covers the name being swapped
    // for a FIFO between the two calls, and fstat() then judges what was really opened.
    struct stat s {};
    if (::stat(nome.constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return std::nullopt;
    Descrittore d;
    d.fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (d.fd < 0 || ::fstat(d.fd, &s) != 0 || !S_ISREG(s.st_mode))
        return std::nullopt;
    if (s.st_size <= 0 || s.st_size > ByteMassimi)
        return std::nullopt;
    QByteArray dati(qsizetype(primi >= 0 ? std::min<qint64>(primi, s.st_size) : s.st_size), Qt::Uninitialized);
    qsizetype letti = 0;
    while (letti < dati.size()) {
        const ssize_t n = ::read(d.fd, dati.data() + letti, size_t(dati.size() - letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;   // shortened meanwhile: what was read is judged as it is
        letti += n;
    }
    if (letti <= 0)
        return std::nullopt;
    dati.truncate(letti);
    if (identitaLetta)
        *identitaLetta = daStat(s);
    return dati;
}

} // namespace LetturaFile
