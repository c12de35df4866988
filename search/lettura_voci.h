#pragma once

#include "voci.h"

#include <functional>
#include <vector>

class Archivio;

// The entries of everything a base folder holds, read through the queries the windows themselves
// send (so the archive hands back rows a window already read, and a window finds the rows read
// here), and the lesson index. A table that is missing or cannot be read leaves out its kind and
// nothing else; a Null text is an empty one.
namespace Ricerca {
std::vector<VoceLetta> leggiVoci(const Archivio &archivio);
// The same entries, in the same order, handed over one at a time as they are read: the index keeps
// only what each needs once indexed, and never holds every text at once.
void leggiVoci(const Archivio &archivio, const std::function<void(VoceLetta &&)> &voce);
std::vector<VoceLetta> vociLezioni();
} // namespace Ricerca
