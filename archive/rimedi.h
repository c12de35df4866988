#pragma once

// What the user can do about a failure, the last sentence of a message: one text per remedy, so
// every message that needs one says it the same way.
namespace Rimedi {

inline constexpr const char *Reinstallare = "Reinstallare Tesmi per rimettere al suo posto ciò che manca.";
inline constexpr const char *LiberareMemoria = "Chiudere altri programmi per liberare memoria, poi riprovare.";
inline constexpr const char *RipararAccess =
    "Aprire l'archivio con Access e compattarlo e ripristinarlo, oppure sostituirlo con una copia integra; "
    "«tesmi-verifica» lo controlla senza modificarlo.";
inline constexpr const char *SostituireArchivio =
    "Sostituire l'archivio con una copia integra; «tesmi-verifica» lo controlla senza modificarlo.";
inline constexpr const char *AltraCartella =
    "Per leggere un'altra cartella di Tesmi, riavviare il programma e sceglierla quando lo propone, "
    "oppure avviarlo da un terminale con «tesmi CARTELLA».";
// The same, said by a tool, which is given its folder on the command line.
inline constexpr const char *IndicareCartella =
    "Indicare la cartella di Tesmi, quella che contiene ArchivioTesmi.mdb.";
inline constexpr const char *ControllareArchivio = "«tesmi-verifica» controlla l'archivio senza modificarlo.";
// A row or a column the archive's author has to put right.
inline constexpr const char *CorreggereConAccess =
    "Correggere la tabella con Access, oppure sostituire l'archivio con una copia integra.";

} // namespace Rimedi
