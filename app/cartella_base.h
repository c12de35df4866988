#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The base folder the program starts in: the folder named on the command line, else the current
// directory when it holds an archive, else the last base folder that held one (remembered in the
// user's configuration, see CartellaRicordata). When it cannot be entered or holds no archive, the
// user is told which folder it is and may open the remembered folder, choose another one, open the
// demo folder, or go on without an archive. A base folder with an archive is remembered.
namespace CartellaBase {

enum class Scelta { CartellaRicordata, AltraCartella, CartellaDemo, Continua };

// The base folder at start: the command line's folder (`nominata`, none or one) is entered when
// given; without it the current directory stays unless it has no archive and a remembered folder
// has one. The result is entra()'s.
QString avvia(const QStringList &nominata);

// Enters the folder; the process's current directory is the base folder everything else reads.
// An empty result on success, otherwise why the folder could not be entered.
QString entra(const QString &cartella);

// The demo folder that came with the program: installed beside it (package tesmi-demo-data), or the
// one the build wrote. Empty when there is none.
QString cartellaDemo();

// The question asked when the base folder is unusable, after the reason it is; `ricordata` is the
// remembered folder offered, if any; the demo folder is offered when there is one (`conDemo`).
QString testoDomanda(const QString &problema, const QString &ricordata = QString(), bool conDemo = true);

// Asks as long as the base folder is unusable and the user picks a folder, then returns, having
// remembered the base folder if it holds an archive and started reading that archive
// (Archivio::prepara). `problema` is the reason from entra(), if
// entering the folder failed; empty otherwise.
void proponi(const QString &problema);

// Tests put their own answers in place of the dialog and of the folder picker (either may stay the
// real one), and their own demo folder. The dialog gets the whole text, whether the demo folder
// can be offered, and the remembered folder it offers first (empty: none).
using FunzioneDomanda = std::function<Scelta(const QString &testo, bool conDemo, const QString &ricordata)>;
using FunzioneScegliCartella = std::function<QString(const QString &partenza)>;
void sostituisci(FunzioneDomanda domanda, FunzioneScegliCartella scegli, const QString &demo = QString());
void ripristina();

} // namespace CartellaBase
