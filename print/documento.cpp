/*
 * Writes a PDF through QSaveFile, so the target is replaced only when the whole document commits,
 * and turns QFileDevice errors into Italian messages that name the file or its folder. scriviPdf
 * sets up an A4 writer, lets the caller's callback draw the pages, then cancels or commits
 * according to what the callback returned. nellaCartella compares canonical folder paths, so links
 * do not disguise the target. nomeFile turns any title into a usable PDF file name.
 */
#include "documento.h"

#include "foglio.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Documento {

namespace {

QString perUtente(const QString &file)
{
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

// Qt's reason is English (the tools load no catalogue): the user reads the kind of failure in Italian.
QString motivo(QFileDevice::FileError e)
{
    switch (e) {
    case QFileDevice::OpenError:
        return QStringLiteral("la cartella non esiste o non si hanno i permessi per scriverci");
    case QFileDevice::PermissionsError:
        return QStringLiteral("non si hanno i permessi per scriverci");
    case QFileDevice::ResourceError:
    case QFileDevice::WriteError:
        return QStringLiteral("il disco è pieno o non accetta la scrittura");
    case QFileDevice::RenameError:
        return QStringLiteral("il file scritto non si è potuto mettere al suo posto");
    default:
        return QStringLiteral("la scrittura non è riuscita");
    }
}

} // namespace

Esito scriviPdf(const QString &file, const QString &titolo,
                const std::function<bool(QPagedPaintDevice &, QPainter &)> &disegna)
{
    Esito esito;
    // QSaveFile: the temporary file beside the target, the rename on commit, the removal of the
    // temporary file when it is not committed.
    QSaveFile uscita(file);
    // Tested before opening so that a folder chosen as the target gets its own message, not one of
    // motivo's reasons.
    if (QFileInfo(file).isDir()) {
        esito.errore = QStringLiteral("Non si può scrivere «%1»: è una cartella.").arg(perUtente(file));
        return esito;
    }
    if (!uscita.open(QIODevice::WriteOnly)) {
        esito.errore = QStringLiteral("Non si può scrivere nella cartella «%1»: %2. Scegliere un'altra cartella.")
                           .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()), motivo(uscita.error()));
        return esito;
    }
    // Declared outside the block because the writer and painter must be destroyed before the file
    // is committed or cancelled.
    bool completo = false;
    {
        // The writer lives only inside this block; by its end p.end() has sent everything to
        // `uscita`, and only then is the file committed.
        QPdfWriter pdf(&uscita);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(Foglio::DpiImmagini);
        pdf.setTitle(titolo);
        pdf.setCreator(QStringLiteral("Tesmi"));
        QPainter p;
        if (!p.begin(&pdf)) {
            // Cancelling means the temporary file is dropped and the target keeps its old content.
            uscita.cancelWriting();
            esito.errore = QStringLiteral("Non si può preparare il file «%1»: nulla è stato scritto. Chiudere altri programmi "
                                          "per liberare memoria, poi riprovare.").arg(perUtente(file));
            return esito;
        }
        completo = disegna(pdf, p);
        p.end();   // the last page and the document's tables go to the file here
    }
    // A false from `disegna` means the user cancelled: the state is Annullato with no error text,
    // and the partial temporary file is discarded.
    if (!completo) {
        uscita.cancelWriting();
        esito.stato = Esito::Annullato;
        return esito;
    }
    // commit() both flushes and renames, so a full disk or a refused rename shows up here and gets
    // the same Italian reasons.
    if (!uscita.commit()) {
        esito.errore = QStringLiteral("Il file «%1» non è stato scritto: %2. Liberare spazio sul disco o scegliere "
                                      "un'altra cartella.")
                           .arg(perUtente(file), motivo(uscita.error()));
        return esito;
    }
    esito.stato = Esito::Scritto;
    return esito;
}

bool nellaCartella(const QString &file, const QString &cartella)
{
    // canonicalFilePath resolves links and dot segments and is empty for a path that does not
    // exist, so a missing base folder or target folder counts as "not inside".
    const QString c = QFileInfo(cartella).canonicalFilePath();
    // The file itself may not exist yet, so it is its parent folder that gets resolved.
    const QString d = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    if (c.isEmpty() || d.isEmpty())
        return false;
    // The added separator keeps a sibling folder from matching: "/dati/base2" does not start with
    // "/dati/base/". A path that already ends in '/' is the root folder.
    return d == c || d.startsWith(c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/'));
}

QString nomeFile(const QString &testo)
{
    QString n;
    n.reserve(testo.size() + 4);
    for (const QChar c : testo) {
        // Codes below 32 are the ASCII controls; Other_Control also catches 127 and the C1 range.
        const bool vietato = c.unicode() < 32 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c == QLatin1Char('|') || c.category() == QChar::Other_Control;
        n += vietato ? QLatin1Char(' ') : c;
    }
    // simplified() turns the runs of blanks left by the replacements into single spaces and trims
    // both ends.
    n = n.simplified();
    // Not hidden, not "." or "..", not too long for a file system's 255 bytes.
    while (n.startsWith(QLatin1Char('.')) || n.startsWith(QLatin1Char(' ')))
        n.remove(0, 1);
    // The length is counted in UTF-8 bytes, where an accented letter counts as two. The limit of
    // 200 keeps the name, with ".pdf" added, well under 255.
    while (n.toUtf8().size() > 200)
        n.chop(1);
    // A title that loses everything, for example one made only of dots, falls back to a fixed
    // name.
    if (n.isEmpty())
        n = QStringLiteral("Tesmi");
    return n + QStringLiteral(".pdf");
}

} // namespace Documento
