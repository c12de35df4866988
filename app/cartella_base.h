#pragma once

#include <QString>
#include <functional>

// The base folder the program starts in: the folder named on the command line or the current
// directory. When it cannot be entered or holds no archive, the user is told which folder it is
// and may choose another one for this run, open the demo folder, or go on without an archive.
// Nothing is remembered: the next run starts from its own command line again.
namespace CartellaBase {

enum class Scelta { AltraCartella, CartellaDemo, Continua };

// Enters the folder; the process's current directory is the base folder everything else reads.
// An empty result on success, otherwise why the folder could not be entered.
QString entra(const QString &cartella);

// The demo folder that came with the program: installed beside it, or the one the build wrote.
// Empty when there is none.
QString cartellaDemo();

// The question asked when the base folder is unusable, after the reason it is.
QString testoDomanda(const QString &problema);

// Asks as long as the base folder is unusable and the user picks a folder, then returns. `problema`
// is the reason from entra(), if entering the folder failed; empty otherwise.
void proponi(const QString &problema);

// Tests put their own answers in place of the dialog and of the folder picker (either may stay the
// real one), and their own demo folder. The dialog gets the whole text and whether the demo folder
// can be offered.
using FunzioneDomanda = std::function<Scelta(const QString &testo, bool conDemo)>;
using FunzioneScegliCartella = std::function<QString(const QString &partenza)>;
void sostituisci(FunzioneDomanda domanda, FunzioneScegliCartella scegli, const QString &demo = QString());
void ripristina();

} // namespace CartellaBase
