#pragma once

#include <QString>
#include <optional>

// The not-available pictures, each in the folder it stands in for, and the one rule for choosing
// between a picture and its folder's fallback. The folder texts may end in a separator or not:
// the resolver joins them either way.
namespace Ripieghi {

// Photo folder: a species or photograph with no picture to show, and the thumbnails.
inline const QString Foto = QStringLiteral("_immagine_non_disponibile.jpg");
// Photo folder: a species chosen in the list ordered by genus that has no photograph.
inline const QString FotoGenere = QStringLiteral("Immagine_non_disponibile.jpg");
// Plate folder: the initial plate, and a node whose plate is missing.
inline const QString Tavola = QStringLiteral("Tavola_non_disponibile.jpg");
// Morphology folder: a lesson page whose picture is missing.
inline const QString PaginaMorfologia = QStringLiteral("Immagine_non_disponibile.jpg");

// The file of the picture `nome` in `cartella` when it exists and is readable (complete, within
// the bounds); nullopt otherwise.
std::optional<QString> leggibile(const QString &cartella, const QString &nome);

// The picture to show for `nome`: that picture when readable, else the folder's `ripiego` when
// readable, else nullopt (the place stays empty or keeps what it had, as its window says).
std::optional<QString> scegli(const QString &cartella, const QString &nome, const QString &ripiego);

} // namespace Ripieghi
