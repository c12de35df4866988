#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

// A PDF file written whole or not at all: the pages go to a temporary file beside the target,
// renamed onto it only when every page is written and flushed. A failure (a folder that cannot
// be written, a full disk) or a cancel leaves no file, and the target as it was.
namespace Documento {

struct Esito
{
    enum Stato { Scritto, Annullato, Errore };
    Stato stato = Errore;
    QString errore;    // Italian, for the user: which file and why
    bool riuscito() const { return stato == Scritto; }
};

// Draws the document with `disegna` on a PDF writer set to A4 portrait, no margins of its own,
// at Foglio::DpiImmagini, its painter already begun; `disegna` returns false to cancel.
Esito scriviPdf(const QString &file, const QString &titolo,
                const std::function<bool(QPagedPaintDevice &, QPainter &)> &disegna);

// Whether `file` would land in `cartella` or in a folder below it (links followed): nothing is
// ever written to the base folder, a document the user asks for included.
bool nellaCartella(const QString &file, const QString &cartella);

// A file name made of `testo` and ".pdf": the characters no file system takes (separators,
// control characters, the ones Windows refuses) become blanks, apostrophes and accents stay.
QString nomeFile(const QString &testo);

} // namespace Documento
