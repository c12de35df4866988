#pragma once

namespace Ricerca {
struct Voce;
}

// Where the search window leads: it says which entry was chosen, and this, which knows the
// sections, opens it as the user would reach it by hand (a click in the atlas's list ordered by
// genus, a node of the systematic tree, a glossary term, a lesson's node). Ctrl+F in any window
// calls the search window.
namespace AperturaRicerca {
// Registers the search window and Ctrl+F (on the running application).
void registra();
// Opens the entry: the windows on show give way to the section that shows it; the atlas is loaded
// afresh, as every visit loads it.
void apri(const Ricerca::Voce &voce);
} // namespace AperturaRicerca
