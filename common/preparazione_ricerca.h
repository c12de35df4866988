#pragma once

// The glossary's term index built while the menu shows, right after the archive's preparation, on
// a thread of its own, and the search index built by the first search that asks: one of each per
// archive (path, size and modification time) whoever asks. A card or a search that asks before a
// build ends waits for that same build; preparing another folder or quitting gives the builds up.
// An archive that cannot be read is not reported here: the opening that asks reads it as it
// always did and reports it with the same message.

#include <QString>
#include <memory>

class TerminiGlossario;
namespace Ricerca { class Indice; }

namespace PreparazioneRicerca {

// Starts the build for the base folder's archive as it is now; nothing when it runs or ran
// already. A build for another archive still running is given up. Returns at once.
void avvia(const QString &cartellaBase);

// The glossary's terms of the folder's archive. On the interface thread a build still running is
// waited for with the archive's own wait (the event loop running); an empty set when the user
// gives the wait up or the glossary cannot be read.
std::shared_ptr<TerminiGlossario> termini(const QString &cartellaBase);

// The search index of the folder's archive, built on the calling thread by the first that asks
// (the search window asks from a thread of its own), the others waiting for it. Throws
// ErroreArchivio, with the message the search always gave, when the archive cannot be read, and
// LetturaAnnullata when the build is given up.
std::shared_ptr<Ricerca::Indice> indice(const QString &cartellaBase);

// Gives up the build running and waits for its thread (the program's end, the tests).
void annulla();

// How many builds started so far, and how many of them built a search index (the tests count them).
int costruzioni();
int indici();

} // namespace PreparazioneRicerca
