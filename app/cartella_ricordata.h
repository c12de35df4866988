#pragma once

#include <QString>

// The one thing the program remembers between runs: the last base folder that held an archive, so
// that a start from the applications menu (in the home folder) finds it again. It lives in the
// user's configuration folder (tesmi/tesmi.conf below $XDG_CONFIG_HOME, ~/.config by default),
// never in a base folder.
namespace CartellaRicordata {

// The remembered folder, if it still holds an archive; empty otherwise.
QString leggi();

// Remembers `cartella` (absolute, as entered) when it differs from what is remembered. Nothing is
// written when the settings file would lie inside that folder: a base folder is never written to.
void ricorda(const QString &cartella);

// Where the settings file is.
QString file();

} // namespace CartellaRicordata
