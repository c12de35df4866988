#pragma once

// The Access reader: the helper process tesmi-mdb2sqlite, started with its limits, whose output is
// the archive converted into a SQLite image. Every way it can end badly (missing, crashed, out of
// time or memory, its own message) becomes an ErroreArchivio in Italian naming the file.

#include "immagine_letta.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

class Avanzamento;

namespace LettoreAccess {

struct Limiti
{
    qint64 memoria;     // bytes of address space
    int millisecondi;   // wall time; the CPU limit follows it
};
// The limits for a file of `dimensione` bytes: they grow with it up to ceilings the machine can
// give, whatever the size (a sparse file of gigabytes gets no more than the machine's memory).
// Values set by imposta() win below the same ceilings.
Limiti limiti(qint64 dimensione);

// The stderr kept of a reader, at most: its last line is the reason of a failure, and a reader
// that loops printing a warning must not grow the caller's memory.
inline constexpr qsizetype CodaErrori = 8 * 1024;

// The reader and its limits: by default the executable next to the running program (or where an
// installation puts it), limits by limiti(); 0 keeps a default. Tests point it to a stand-in.
void imposta(const QString &eseguibile, int millisecondi = 0, qint64 byteMemoria = 0);
QString eseguibile();

// The mark that begins a line of the reader's standard error naming the table it starts to read
// (its option --avanzamento): never part of a message.
inline constexpr char MarcaAvanzamento = '\x1e';

// Readers side by side, each converting its share of the tables (by their pages) in a process of
// its own with the same confinement and limits; the program joins their images. Two: the work
// splits well in two (the archive's two large tables), and a third process would find no core.
inline constexpr int LettoriMassimi = 2;
// How many readers convert one archive: by default one per core, at most LettoriMassimi; the
// benchmark sets one to time the single reader against the program's.
void impostaLettori(int lettori);
int lettori();

// The Access file `file` (shown as `mostrato`, `dimensione` bytes), its tables `tabelle` (every
// user table when empty), converted by `quanti` readers: their images, one per part, in order, to be
// joined by unisci(); a single image when one reader converted the file (or read it again after a
// part failed). The same tables and the same rows, byte for byte, whatever their number, and the
// same message when it fails. With `avanzamento`, the table being read is told there, and the
// readers are ended within a few hundredths of a second of the read being given up (LetturaAnnullata).
std::vector<ImmagineLetta> leggiParti(const QString &file, const QString &mostrato, qint64 dimensione,
                                      const QStringList &tabelle, int quanti, Avanzamento *avanzamento = nullptr);

// The parts joined in place: `immagine` holds the first part's image in its first `usati` bytes and
// has room for `capienza`; every table of the other parts is copied into it (definition, then rows
// in their order), each part freed as soon as it is in. Returns the joined image's size. Only the
// parts' single CREATE TABLE statements are run, with an untrusted schema: they come from the
// confined reader. Throws ErroreArchivio when a part is not a valid image or the room runs out.
qint64 unisci(std::vector<ImmagineLetta> &parti, unsigned char *immagine, qint64 usati, qint64 capienza,
              const QString &mostrato);

// The same conversion as one image, for whoever wants it whole (the tests).
QByteArray leggiTabelle(const QString &file, const QString &mostrato, qint64 dimensione, const QStringList &tabelle,
                        int quanti, Avanzamento *avanzamento = nullptr);

// The windows' tables of the Access file, by lettori() readers: the parts, as leggiParti() gives them.
std::vector<ImmagineLetta> leggi(const QString &file, const QString &mostrato, qint64 dimensione,
                                 Avanzamento *avanzamento = nullptr);

} // namespace LettoreAccess
