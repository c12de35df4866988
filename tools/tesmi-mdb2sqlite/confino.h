#pragma once

// The reader's confinement: once the archive is open, a file crafted to take over the reader
// through a fault in the Access library reaches nothing but that file and the reader's output.

namespace Confino {

struct Applicato
{
    bool seccomp = false;
    bool landlock = false;
};

// From here on the process may read the descriptors it holds, write its result to `uscita` and
// its messages to standard error, and manage its memory, never executable: no file is opened or
// created, no socket, no new process, no limit set. A call outside that list ends the process.
// Where the kernel has neither mechanism the process runs as before (its limits remain).
Applicato applica(int uscita);

// Test-only: tries one forbidden act named by the variable TESMI_PROVA_CONFINO: "file", "crea",
// "rete", "processo", "limite-altrui:PID" (a limit of the process PID, the caller), "limite-proprio"
// (its own time limit raised), "mmap-eseguibile". Returns false when the act was attempted and not stopped.
bool provaAttoVietato(const char *cartellaArchivio);

} // namespace Confino
