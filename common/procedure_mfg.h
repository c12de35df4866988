#pragma once

#include <QString>
#include <QtGlobal>

class Griglia;
class CasellaElenco;

// Procedures that read a data grid as a table: columns are found by the caption in the grid's
// header row (row 0), so the windows do not depend on the column order of the archive tables.
// Column 0 is never examined. Failures of the grid or the list (a row or column that does not
// exist, std::out_of_range) reach the caller. Counters are ordinary ints: a grid of 40,000
// photographs is read like one of 40.
namespace ProcedureMFG {

// Index of the first column in 1 .. ultimaColonna whose header cell equals the caption exactly.
// Without one, a message box names the caption and the grid and the program ends; when the end has
// been replaced (tests) it returns -1.
int TrovaColonna(const QString &intestazione, Griglia &griglia, int ultimaColonna);

// Index of the grid's last column (the number of columns less one). The grid must have at least
// two columns: when column 1 cannot be set the failure reaches the caller.
int ContaColonne(Griglia &griglia);

// Clears the list and appends, in grid order, the "NomeFoto" cell of every row 1 .. numeroRighe
// whose key column holds exactly valoreChiave.
void ElencaFoto(const QString &valoreChiave, const QString &intestazioneChiave, Griglia &griglia, int ultimaColonna,
                int numeroRighe, CasellaElenco &lista);

} // namespace ProcedureMFG
