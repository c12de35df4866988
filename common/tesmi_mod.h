#pragma once

#include <QString>

// The program-wide paths and counters, shared by the windows. A module of variables only.
// The counters are ordinary ints: the old 16-bit limits (32,767 photographs, a count that wrapped
// to 0) are not carried over, since they only ever gave wrong results.
namespace TesmiMod {

inline QString PercorsoArchivio;     // base folder + "\ArchivioTesmi.mdb"
inline QString PercorsoFoto;         // base folder + "\FotoTesmi\"
inline QString PercorsoTavole;       // base folder + "\Tavole\"
inline QString PercorsoMorfologia;   // base folder + "\Morfologia\"
inline QString PercorsoGlossario;    // base folder + "\Glossario\"

inline int num_Specie = 0;
inline int numero_foto = 0;
inline int num_col_ListaFoto = 0;
inline int num_FotoSelezionate = 0;
inline int indice_FotoSelezionata = 0;

} // namespace TesmiMod
