#pragma once

struct sqlite3;
class ParoleItaliane;

// The FTS5 tokenizer "tesmi_italiano": the words of ParoleItaliane, folded and stemmed, each at
// its byte range in the text (so snippets and highlights mark the words as written). Query texts
// are only folded, not stemmed again: the search builds them from stems it has already made, and
// a stem stemmed a second time need not stay the same. Nor are the words of an excerpt stemmed: it
// needs their places alone.
namespace Tokenizzatore {
inline constexpr const char *Nome = "tesmi_italiano";
// Registers it on the connection, its words stemmed by `parole` when given (which must outlive the
// connection, and be used by one thread at a time with it) and by a ParoleItaliane of its own
// otherwise; throws std::runtime_error when FTS5 is not there.
void registra(sqlite3 *db, ParoleItaliane *parole = nullptr);
} // namespace Tokenizzatore
