#pragma once

// The wait for an archive still being read, on the interface thread. The event loop keeps running
// (the windows repaint), the pointer shows the program at work, and past half a second a small
// window says "Lettura dell'archivio…", names the table being read and offers "Annulla"; Annulla
// or Esc ends the read. Meanwhile the user's clicks and keys reach no other window, so nothing
// opens or closes behind the wait.

#include <QString>

class Lettura;

namespace AttesaArchivio {

// How long a wait stays silent but for the pointer, in milliseconds.
inline constexpr int RitardoIndicatore = 500;

// Makes this the wait of every opening of an archive on the interface thread (the archive's own
// openings, inside a window's load); once is enough, again is harmless.
void installa();

// Waits for the read of `lettura` to end. False when the user gave it up; true when it ended,
// well or with an error (which the opening that follows reports).
bool attendi(Lettura &lettura);
// The same for the read running for the archive at `percorso`, if one runs.
bool attendi(const QString &percorso);

} // namespace AttesaArchivio
