#pragma once

#include <QString>
#include <optional>

// The base folder and the paths formed from it. The texts are formed exactly as the archive has
// always formed them (base folder + "\FotoTesmi\" ...): backslashes and all. Turning such a text
// into a file on this machine is the resolver's job, in one place.
namespace Percorsi {

// The process's current directory: no trailing separator, except at the root.
QString cartellaBase();

QString archivio(const QString &base);    // base + "\ArchivioTesmi.mdb"
QString foto(const QString &base);        // base + "\FotoTesmi\"
QString tavole(const QString &base);      // base + "\Tavole\"
QString morfologia(const QString &base);  // base + "\Morfologia\"
QString glossario(const QString &base);   // base + "\Glossario\"

// The file `nome` inside the folder text `cartella`, as it exists on disk; nullopt when the file is
// not there or when the name would leave its folder (a ".." step out of it, a drive letter).
// Backslashes are separators and doubled separators count as one, so a name that begins with a
// separator stays inside the folder. The exact name wins; otherwise a name differing only in letter
// case is found (archives made on Windows), from the folder's listing, read once and again only
// when the folder changes.
std::optional<QString> risolvi(const QString &cartella, const QString &nome);

// The same for a whole path text such as PercorsoArchivio: split at its last separator.
std::optional<QString> risolviPercorso(const QString &percorso);

// Drops the cached folder listings (tests that create files after a first look).
void dimenticaElenchi();

// How many folder listings have been read in this run (tests check that a page of pictures reads one).
int elenchiLettiFinora();

} // namespace Percorsi
