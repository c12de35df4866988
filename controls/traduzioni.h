#pragma once

#include <QLocale>
#include <QString>

// Qt's own texts (the folder picker, the menus of text fields and scroll bars, the buttons of
// message boxes) in the user's language: Qt's catalogue for the system's language, and Italian,
// the program's own language, where there is none. English counts as none: Qt's texts are English
// already, and English controls around an Italian program read as a fault, not as a translation.
namespace Traduzioni {

// Installs the catalogue in the running application; returns the file loaded, empty when not even
// the Italian one is installed (Debian's qt6-translations-l10n), in which case Qt speaks English.
QString caricaQt(const QLocale &locale = QLocale::system());

} // namespace Traduzioni
