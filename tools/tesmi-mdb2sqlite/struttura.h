#pragma once

// The file's structure where libmdb leaves it unchecked or unread: the pages a table's rows lie
// on, each found where it should be and of the kind it should be, and the calculated columns of a
// table's definition.

#include "conversione.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Conversione {

// The reason for a damaged file: `cosa` (Italian) and that the file is damaged or incomplete.
Errore danneggiato(const std::string &cosa);

// The file's length in pages, as the library sees it.
uint32_t pagineNelFile(MdbHandle *mdb);

// The pages a table's usage map names; throws when one lies past the file's `nPagine` pages or
// the map is damaged. `chi` names the table for the message ("la tabella «X»").
std::vector<uint32_t> pagineDati(MdbHandle *mdb, MdbTableDef *tabella, const std::string &chi, uint32_t nPagine);

// Reads one of a table's data pages (its definition on page `definizione`) into the page
// buffer, or throws when it is past the file's end or not one.
void leggiPaginaDati(MdbHandle *mdb, uint32_t pagina, uint32_t definizione, const std::string &chi);

// For each column (in libmdb's order), 0, or the type of its result when it is a calculated one.
std::vector<int> tipiCalcolati(MdbHandle *mdb, MdbTableDef *tabella, uint32_t nPagine);

} // namespace Conversione
