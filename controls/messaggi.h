#pragma once

#include <QString>
#include <functional>

// The modal message box and the one way the program ends. Both go through here so that tests can
// put recorders in their place.

// A modal box with the text, the title and an OK button.
void MsgBox(const QString &testo, const QString &titolo);

// Ends the program at once: no window is unloaded, nothing is asked or saved. It returns only when
// a test has replaced it, so a caller must return straight after it.
void FineProgramma();

namespace Messaggi {
using FunzioneMsgBox = std::function<void(const QString &testo, const QString &titolo)>;
using FunzioneFine = std::function<void()>;

void sostituisci(FunzioneMsgBox msgBox, FunzioneFine fine);
void ripristina();

// The title of every error message the program shows.
inline const char *const TitoloErrore = "Messaggio di Errore";

// The texts of errors no handler foresaw, caught at the event boundary.
// Each ends with what the user can do, as the archive's messages do (archive/rimedi.h).
inline const char *const ErroreImprevisto = "Si è verificato un errore imprevisto: l'operazione è stata interrotta. "
                                            "Riprovare; se l'errore si ripete, «tesmi-verifica» controlla l'archivio "
                                            "senza modificarlo.";
inline const char *const MemoriaInsufficiente = "Memoria insufficiente: l'operazione è stata interrotta. Chiudere altri "
                                                "programmi per liberare memoria, poi riprovare.";
} // namespace Messaggi
