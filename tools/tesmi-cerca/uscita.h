#pragma once

#include "search/indice_ricerca.h"

#include <QString>

// The results as the tool writes them: lines for a reader, or one JSON object for a program.
namespace Uscita {
// The heading, then each kind with its count and its results: title, what opening it shows, and
// the excerpt with the matched words between square brackets.
QString testo(const Ricerca::Esito &e);
// {"intestazione", "cercato", "scritto", "corretto", "conteggi": {kind: n}, "risultati": [{"tipo",
// "titolo", "estratto", "evidenziate": [[start, length]], "apertura", "chiave", ...}]}
QString json(const Ricerca::Esito &e);
// A failure as the tool writes it on standard error: one line "tesmi-cerca: message.".
void errore(QString messaggio);
} // namespace Uscita
