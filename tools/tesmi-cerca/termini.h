#pragma once

#include <QString>
#include <optional>

// The glossary's terms in a text, for authors of an archive: the text read from standard input, or
// a species' description, each term found written on a line of its own with the same module the
// windows mark them with.
namespace Termini {
// The exit status: 0 with a term found, 1 with none (or no such species), 2 when the folder's
// archive cannot be read.
int scrivi(const QString &cartellaBase, const std::optional<QString> &specie);
} // namespace Termini
