#pragma once

// The Access reader: the helper process tesmi-mdb2sqlite, started with its limits, whose output is
// the archive converted into a SQLite image. Every way it can end badly (missing, crashed, out of
// time or memory, its own message) becomes an ErroreArchivio in Italian naming the file.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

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
// user table when empty), converted by `quanti` readers into one SQLite image: the same tables and
// the same rows, byte for byte, whatever their number, and the same message when it fails.
QByteArray leggiTabelle(const QString &file, const QString &mostrato, qint64 dimensione, const QStringList &tabelle,
                        int quanti, Avanzamento *avanzamento = nullptr);

// The Access file `file` (shown as `mostrato`, `dimensione` bytes) converted into a SQLite image.
// With `avanzamento`, the table being read is told there, and the reader is ended within a few
// hundredths of a second of the read being given up (LetturaAnnullata).
QByteArray leggi(const QString &file, const QString &mostrato, qint64 dimensione, Avanzamento *avanzamento = nullptr);

} // namespace LettoreAccess
