#pragma once

#include <functional>
#include <string_view>

struct sqlite3;

// The FTS5 function estratto(tabella, apri, chiudi, puntini, parole): the excerpt FTS5's own
// snippet(tabella, -1, apri, chiudi, puntini, parole) gives, the same text byte for byte (the same
// column and window chosen by the same scores, the same marks and ellipses), but reading each
// column only as far as its matches and the window reach. snippet() runs the tokenizer over every
// column of the row to its end, twice over the column it shows; a keystroke's results are mostly
// long descriptions matched near their beginning, and that reading was half of the search's time.
namespace Estratto {
inline constexpr const char *Nome = "estratto";
// Where a table that holds no texts of its own (contentless) has them: a row's column, by rowid
// and column, as the table was given it.
using Fonte = std::function<std::string_view(long long rowid, int colonna)>;
// Registers it on the connection, reading the texts from `fonte` when given (it must outlive the
// connection) and from the table otherwise; throws std::runtime_error when FTS5 is not there.
void registra(sqlite3 *db, const Fonte *fonte = nullptr);
} // namespace Estratto
