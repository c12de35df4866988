#pragma once

// Every table's text compared with the Italian collation, on the archive's fresh in-memory copy.

#include <QHash>
#include <QSet>
#include <QString>

struct sqlite3;

namespace Dichiarazioni {

// A plain table is declared again with each column's affinity and the collation, its rows
// untouched and its own indexes (ordered the archive's way) dropped; any other table is copied
// into a temporary one of the same name, which the queries find first. Either way the declared
// types are SQLite's affinity keywords, never the archive's own text, which could make further
// statements. Gives the schema of each copied table ("temp"), by name in lower case; the others
// stay in "main". Throws ErroreArchivio naming `mostrato` (and the table that cannot be read).
// Afterwards no statement can edit the schema.
QHash<QString, QString> confrontaInItaliano(sqlite3 *db, const QString &mostrato);

// The tables the windows read that the archive holds as views, by name in lower case: never run.
QSet<QString> vistePerTabelle(sqlite3 *db, const QString &mostrato);

} // namespace Dichiarazioni
