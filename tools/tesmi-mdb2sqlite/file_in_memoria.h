#pragma once

// The archive's pages served from memory rather than by the system at each page.

#include <glib.h>
#include <mdbtools.h>

namespace FileInMemoria {

// From here on libmdb reads `mdb`'s pages from a read-only map of the file it opened. libmdb reads
// each page with a seek to the end, a seek and a read: three system calls (and a look-up of the file's
// size) per 4 KB page, a third of the conversion's time on a large archive once every call passes
// the confinement's filter. The map is taken before the confinement, which allows no new map of a
// file. The library sees the same bytes, the same length and the same end of file. False, with the
// library left reading the file as before, where the map cannot be had (a file of no length).
bool applica(MdbHandle *mdb);

} // namespace FileInMemoria
