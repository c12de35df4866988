#pragma once

// What the reader says on standard error: its own lines only, "tesmi-mdb2sqlite: reason.", in
// Italian. The Access library's own warnings (English, several per damaged row) are swallowed
// unless --verbose asks for them, and so are the originals of the libraries' messages.

#include <string>

namespace Voce {

inline constexpr const char *Prefisso = "tesmi-mdb2sqlite: ";

// From here on the library's stdio output goes nowhere (or, verbose, stays on standard error).
// Called before the confinement: the stream that swallows it makes no system call.
void prepara(bool verboso);

// One line: the prefix, the reason, a full stop, the remedy if any (a sentence of Rimedi); with
// --verbose the original of a library's message on a line after it.
void di(const std::string &motivo, const char *rimedio = nullptr, const std::string &originale = {});

// Run by hand the reader bounds itself: a processor-time limit (the caller's, when it set one, is
// kept) whose end is told in a line before the reader stops, and an address-space limit whose
// exhaustion inside the library is told the same way. `archivio` is named in those lines.
// A line for the caller as it is (the progress marks), straight to the descriptor of standard error.
void scriviGrezzo(const std::string &linea);

void limita(const std::string &archivio);

} // namespace Voce
