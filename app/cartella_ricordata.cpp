#include "cartella_ricordata.h"

#include "archive/percorsi.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace CartellaRicordata {

namespace {
constexpr auto Chiave = "cartella";

bool conArchivio(const QString &cartella)
{
    return !cartella.isEmpty() && QFileInfo(cartella).isDir()
           && Percorsi::risolvi(cartella, QStringLiteral("ArchivioTesmi.mdb")).has_value();
}

bool dentro(const QString &percorso, const QString &cartella)
{
    const QString c = QDir::cleanPath(cartella);
    return percorso == c || percorso.startsWith(c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/'));
}
} // namespace

QString file()
{
    // Named in full: QSettings' own user-scope paths are pointed away while the folder picker is
    // open (its history must not land anywhere), and this file must not follow them.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/tesmi/tesmi.conf"));
}

QString leggi()
{
    const QString cartella = QSettings(file(), QSettings::IniFormat).value(QLatin1String(Chiave)).toString();
    return conArchivio(cartella) ? cartella : QString();
}

void ricorda(const QString &cartella)
{
    const QString assoluta = QDir::cleanPath(QDir(cartella).absolutePath());
    const QString canonica = QFileInfo(assoluta).canonicalFilePath();
    const QString f = file();
    // Compared through links on both sides: ~/.config may be reached through the base folder.
    const QString fileCanonico = QFileInfo(QFileInfo(f).absolutePath()).canonicalFilePath();
    if (dentro(f, assoluta) || (!canonica.isEmpty() && !fileCanonico.isEmpty() && dentro(fileCanonico, canonica)))
        return;
    QSettings impostazioni(f, QSettings::IniFormat);
    if (impostazioni.value(QLatin1String(Chiave)).toString() == assoluta)
        return;
    impostazioni.setValue(QLatin1String(Chiave), assoluta);
}

} // namespace CartellaRicordata
