#pragma once

// A reader's result: the SQLite image it wrote into a file that lives only in memory, handed over
// without passing through a pipe. The reader writes it once; the program copies it once, straight
// into the archive's image (the first part), or reads it where it lies (a part joined from its
// map). A pipe cost three copies of the whole in the program (the pipe, QProcess's buffer, the
// gathered array), a fifth of a large archive's opening.

#include <QtGlobal>

class ImmagineLetta
{
public:
    // A new, empty file in memory, closed on exec; throws std::bad_alloc when none can be made.
    static int nuovoFile();

    ImmagineLetta() = default;
    // Takes the file `fd` as the reader left it; closes it when freed.
    explicit ImmagineLetta(int fd);
    ~ImmagineLetta();
    ImmagineLetta(ImmagineLetta &&altra) noexcept;
    ImmagineLetta &operator=(ImmagineLetta &&altra) noexcept;
    ImmagineLetta(const ImmagineLetta &) = delete;
    ImmagineLetta &operator=(const ImmagineLetta &) = delete;

    qint64 size() const { return m_dimensione; }
    bool iniziaCon(const char *inizio, qint64 n) const;
    // The whole image into `dove` (size() bytes): false when the file gives less.
    bool copiaIn(unsigned char *dove) const;
    // The image mapped read-only, its pages loaded at once (one fault per page would cost more
    // than reading them): null when it cannot be mapped. Never written through.
    unsigned char *mappa();
    void libera();

private:
    int m_fd = -1;
    qint64 m_dimensione = 0;
    unsigned char *m_mappa = nullptr;
};
