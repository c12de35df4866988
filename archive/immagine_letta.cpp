/*
 * Owns a memory-only file holding a reader's SQLite image. nuovoFile makes the descriptor, the
 * constructor takes it and records its size, and the image is then copied out with pread or mapped
 * read-only. libera unmaps and closes it, and the destructor calls libera.
 */
#include "immagine_letta.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

int ImmagineLetta::nuovoFile()
{
    const int fd = memfd_create("tesmi-lettura", MFD_CLOEXEC);
    if (fd < 0)
        throw std::bad_alloc();
    return fd;
}

ImmagineLetta::ImmagineLetta(int fd)
    : m_fd(fd)
{
    // If fstat fails the size stays 0, so copiaIn reads nothing and mappa returns null.
    struct stat st {};
    if (fstat(fd, &st) == 0)
        m_dimensione = qint64(st.st_size);
}

ImmagineLetta::~ImmagineLetta()
{
    libera();
}

ImmagineLetta::ImmagineLetta(ImmagineLetta &&altra) noexcept
    : m_fd(std::exchange(altra.m_fd, -1)), m_dimensione(std::exchange(altra.m_dimensione, 0)),
      m_mappa(std::exchange(altra.m_mappa, nullptr))
{
}

ImmagineLetta &ImmagineLetta::operator=(ImmagineLetta &&altra) noexcept
{
    // Swapping hands this object's old descriptor and map to `altra`, whose destructor frees them.
    std::swap(m_fd, altra.m_fd);
    std::swap(m_dimensione, altra.m_dimensione);
    std::swap(m_mappa, altra.m_mappa);
    return *this;
}

namespace {

bool leggiTutto(int fd, unsigned char *dove, qint64 n)
{
    qint64 letti = 0;
    while (letti < n) {
        // Reads from offset `letti` until n bytes arrive; EINTR retries, and an error or early end
        // gives false.
        const ssize_t r = pread(fd, dove + letti, size_t(n - letti), off_t(letti));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        letti += r;
    }
    return true;
}

} // namespace

bool ImmagineLetta::iniziaCon(const char *inizio, qint64 n) const
{
    if (m_fd < 0 || m_dimensione < n)
        return false;
    unsigned char testa[64];
    // An n above 64 gives false without reading.
    return n <= qint64(sizeof testa) && leggiTutto(m_fd, testa, n) && std::memcmp(testa, inizio, size_t(n)) == 0;
}

bool ImmagineLetta::copiaIn(unsigned char *dove) const
{
    return m_fd >= 0 && leggiTutto(m_fd, dove, m_dimensione);
}

unsigned char *ImmagineLetta::mappa()
{
    // Maps once; later calls return the same map.
    if (!m_mappa && m_fd >= 0 && m_dimensione > 0) {
        void *m = mmap(nullptr, size_t(m_dimensione), PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
        if (m != MAP_FAILED)
            m_mappa = static_cast<unsigned char *>(m);
    }
    return m_mappa;
}

void ImmagineLetta::libera()
{
    if (m_mappa)
        munmap(m_mappa, size_t(m_dimensione));
    if (m_fd >= 0)
        close(m_fd);
    // Reset so a second call, such as the destructor's after an explicit libera, does nothing.
    m_mappa = nullptr;
    m_fd = -1;
    m_dimensione = 0;
}
