#pragma once

struct sqlite3;

// Text order and equality inside the archive's SQL as the Access engine had them: Italian collation
// at secondary strength (case-insensitive, accent-sensitive). Registers the collation "ITALIANO"
// on a connection; returns false when ICU cannot provide it.
bool registraCollazioneItaliana(sqlite3 *db);

inline constexpr const char *NomeCollazione = "ITALIANO";
