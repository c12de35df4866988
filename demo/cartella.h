#pragma once

#include <QString>
#include <QStringList>

// The output folder of the generator. The generator owns only what it wrote there: it keeps the
// list of those files in a marker file, cleans exactly those before writing again, and refuses a
// folder that holds anything else, so a mistyped path never costs the user a file.
namespace Cartella {

inline constexpr const char *NomeElenco = ".tesmi-demo";

// Makes `radice` ready for a new run: creates it when missing, accepts it when empty, and cleans
// an earlier run's files when the marker lists every file present. Returns an Italian message
// when the folder cannot be used, otherwise the empty text.
QString prepara(const QString &radice);

// Writes the marker with the relative paths the run is about to write; written before the files
// themselves, so an interrupted run still leaves a folder the next run may clean.
QString scriviElenco(const QString &radice, QStringList relativi);

} // namespace Cartella
