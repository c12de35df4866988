/*
 * Guards and clears an output folder for the generator, using a list file written into it. prepara
 * accepts a missing folder, which it creates, or an empty one. A folder with contents is cleared
 * only if it holds the list with its header, no file outside the list and no folder other than the
 * four known subfolders. scriviElenco writes that list, sorted and after the header, so a later
 * prepara can recognise the files.
 */
#include "cartella.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace Cartella {

namespace {

const char *const Intestazione = "# tesmi-demo: file scritti dal generatore in questa cartella";
const QStringList SottoCartelle = {"FotoTesmi", "Tavole", "Morfologia", "Glossario"};

// A listed path must stay inside the folder: no absolute path, no step up, no backslash.
bool relativoSicuro(const QString &p)
{
    // A colon is refused as well, which rules out drive letters and similar prefixes; every
    // slash-separated part must be a plain name.
    if (p.isEmpty() || p.startsWith(u'/') || p.contains(u'\\') || p.contains(u':'))
        return false;
    const QStringList parti = p.split(u'/');
    for (const QString &parte : parti)
        if (parte.isEmpty() || parte == u"." || parte == u"..")
            return false;
    return true;
}

} // namespace

QString prepara(const QString &radice)
{
    const QFileInfo info(radice);
    if (info.exists() && !info.isDir())
        return QStringLiteral("«%1» esiste e non è una cartella: sceglierne un'altra.").arg(radice);
    if (!info.exists()) {
        if (!QDir().mkpath(radice))
            return QStringLiteral("La cartella «%1» non si può creare: controllare i permessi della cartella che la contiene.").arg(radice);
        return {};
    }

    // Every entry, hidden ones included; symbolic links are listed, never followed.
    QStringList file;
    QStringList cartelle;
    QDirIterator it(radice, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(radice);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        const QString rel = base.relativeFilePath(fi.filePath());
        // A symbolic link to a directory is listed with the files, so it is removed as a link and
        // its target is never entered.
        if (fi.isDir() && !fi.isSymLink())
            cartelle << rel;
        else
            file << rel;
    }
    if (file.isEmpty() && cartelle.isEmpty())
        return {};

    QFile elenco(base.filePath(QString::fromLatin1(NomeElenco)));
    if (!elenco.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("La cartella «%1» non è vuota e non è stata scritta da tesmi-demo: "
                              "non viene modificata. Indicare una cartella nuova o vuota.").arg(radice);
    QSet<QString> nostri;
    bool intestazioneVista = false;
    while (!elenco.atEnd()) {
        const QString riga = QString::fromUtf8(elenco.readLine()).trimmed();
        if (riga == QLatin1String(Intestazione)) {
            intestazioneVista = true;
            continue;
        }
        // Blank lines and comments are skipped. Listed paths that could leave the folder are
        // ignored, so those files count as foreign.
        if (riga.isEmpty() || riga.startsWith(u'#'))
            continue;
        if (relativoSicuro(riga))
            nostri.insert(riga);
    }
    elenco.close();
    if (!intestazioneVista)
        return QStringLiteral("Il file «%1» nella cartella «%2» non è l'elenco di tesmi-demo: "
                              "la cartella non viene modificata. Indicare un'altra cartella.").arg(QString::fromLatin1(NomeElenco), radice);

    QStringList estranei;
    // Apart from the list file itself, any file not on the list blocks the clearing.
    for (const QString &f : std::as_const(file))
        if (f != QLatin1String(NomeElenco) && !nostri.contains(f))
            estranei << f;
    for (const QString &c : std::as_const(cartelle))
        if (!SottoCartelle.contains(c))
            estranei << c + u'/';
    if (!estranei.isEmpty()) {
        estranei.sort();
        // At most three sorted names are shown, with an ellipsis when there are more.
        return QStringLiteral("La cartella «%1» contiene file che tesmi-demo non ha scritto (%2%3): "
                              "non viene modificata. Spostarli o indicare un'altra cartella.")
            .arg(radice, estranei.mid(0, 3).join(QStringLiteral(", ")),
                 estranei.size() > 3 ? QStringLiteral(", …") : QString());
    }

    // The list is removed last, so if a file cannot be deleted the folder keeps its list and a
    // later run still recognises it.
    for (const QString &f : std::as_const(file)) {
        if (f == QLatin1String(NomeElenco))
            continue;
        if (!QFile::remove(base.filePath(f)))
            return QStringLiteral("«%1» non si può cancellare: controllare i permessi della cartella.").arg(base.filePath(f));
    }
    for (const QString &c : SottoCartelle)
        base.rmdir(c); // only when empty
    QFile::remove(base.filePath(QString::fromLatin1(NomeElenco)));
    return {};
}

QString scriviElenco(const QString &radice, QStringList relativi)
{
    relativi.sort();
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
    // leaves any old list in place.
    QSaveFile f(QDir(radice).filePath(QString::fromLatin1(NomeElenco)));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return QStringLiteral("L'elenco dei file nella cartella «%1» non si può scrivere: controllare i permessi e lo spazio sul disco.").arg(radice);
    QByteArray testo = QByteArray(Intestazione) + '\n';
    for (const QString &r : std::as_const(relativi))
        testo += r.toUtf8() + '\n';
    f.write(testo);
    if (!f.commit())
        return QStringLiteral("L'elenco dei file nella cartella «%1» non si può scrivere: controllare i permessi e lo spazio sul disco.").arg(radice);
    return {};
}

} // namespace Cartella
