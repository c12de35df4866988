#pragma once

// The reader's confinement: once the archive is open, a file crafted to take over the reader
// through a fault in the Access library reaches nothing but that file and the reader's output.

namespace Confino {

struct Applicato
{
    bool seccomp = false;
    bool landlock = false;
};

// From here on the process may read and write the descriptors it holds and manage its memory:
// no file is opened or created, no socket, no new process. A call outside that list ends the
// process. Where the kernel has neither mechanism the process runs as before (its limits remain).
Applicato applica();

// Test-only: tries one forbidden act ("file", "crea", "rete", "processo") named by the variable
// TESMI_PROVA_CONFINO. Returns false when the act was attempted and not stopped.
bool provaAttoVietato(const char *cartellaArchivio);

} // namespace Confino
