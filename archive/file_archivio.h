#pragma once

// The archive's file before SQLite sees it: what the path names (a missing file, a folder, a
// FIFO, a loop of links, a file too large, each told in Italian), and its bytes read into the
// image SQLite takes over, straight from a SQLite file or through the Access reader.

#include <QString>
#include <QtGlobal>

class Avanzamento;

namespace FileArchivio {

// The largest archive read. An Access file cannot pass 2 GB (its format's own bound); a SQLite
// archive gets the same bound: it holds the same tables, which SQLite stores no larger, and the
// whole file is read into memory, so a bound well above any real archive (the largest known is
// tens of MB, an Access file never compacted hundreds) keeps a huge or sparse file from exhausting it.
inline constexpr qint64 DimensioneMassima = qint64(2) << 30;

// A path checked to name a regular file.
struct Controllato
{
    QString file;       // the resolved path
    QString mostrato;   // the path as messages show it
    qint64 dimensione = 0;
    QString chiave;     // path, size and modification time: the same file unchanged has the same key
};
// Throws ErroreArchivio when the path names no regular file. Opens nothing.
Controllato controlla(const QString &percorso);

// The archive's bytes in a buffer SQLite can take over, with room past them for the indexes built
// later (only the part written to costs memory): the image never moves nor grows past it.
class Immagine
{
public:
    Immagine() = default;
    ~Immagine();
    Immagine(Immagine &&altra) noexcept;
    Immagine &operator=(Immagine &&) = delete;
    Immagine(const Immagine &) = delete;

    unsigned char *dati() const { return m_dati; }
    qint64 usati() const { return m_usati; }
    qint64 capienza() const { return m_capienza; }
    // The buffer handed over to SQLite, which frees it from then on.
    unsigned char *cedi();
    // "SQLite", "Access 97", "Access 2000-2003", "Access 2007 o successivo"
    QString formato;

    // Room for `n` bytes and the indexes to come, `n` of them in use.
    void riserva(qint64 n, const QString &mostrato);
    // The bytes in use, once written (at most the room).
    void usa(qint64 n);

private:
    unsigned char *m_dati = nullptr;
    qint64 m_usati = 0;
    qint64 m_capienza = 0;
};
// Throws ErroreArchivio when the file is empty, too large, unreadable or of no known format. With
// `avanzamento`, a read given up ends soon after (LetturaAnnullata).
Immagine leggi(const Controllato &f, Avanzamento *avanzamento = nullptr);

// The path text as this machine's path (backslashes as separators, doubled ones as one), for messages.
QString percorsoLeggibile(const QString &percorso);

} // namespace FileArchivio
