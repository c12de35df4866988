#pragma once

#include <QString>
#include <QtGlobal>

class DatiAdo;
class ImageBox;

// Steps shared by the ways a species is opened (a species list, a thumbnail) and by the photo
// viewer's arrows.
namespace AperturaSpecie {

// The photographs folder's not-available pictures: the first for a photograph the folder lacks
// (and for a species without photographs chosen by species name), the second for a species
// without photographs chosen from the list by genus.
inline const QString NonDisponibile = QStringLiteral("_immagine_non_disponibile.jpg");
inline const QString NonDisponibileGenere = QStringLiteral("Immagine_non_disponibile.jpg");

// Loads the photograph `nome` of the photographs folder into `box`. When the folder lacks it or
// it cannot be read, the folder's not-available picture takes its place; when that is missing
// too the box is left empty, or, with `conservaSeManca`, keeps what it had (the measuring box,
// whose size the fit divides by). Returns whether the photograph itself was loaded.
bool caricaFoto(ImageBox *box, const QString &nome, bool conservaSeManca = false);

// Loads one of the not-available pictures; an empty box if the folder lacks it.
void caricaNonDisponibile(ImageBox *box, const QString &nome);

// The author caption for the photograph record a data view stands on: one blank when the
// author is Null or the photograph has no record.
QString autoreFoto(const DatiAdo *dati);

} // namespace AperturaSpecie
