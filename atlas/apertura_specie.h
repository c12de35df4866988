#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class DatiAdo;
class ImageBox;
class Tesmi1;

// Steps shared by the ways a species is opened (a species list, a thumbnail) and by the photo
// viewer's arrows.
namespace AperturaSpecie {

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

// A species key, or a synonym's valid name, that the archive does not hold: the card says so,
// the not-available picture is shown without arrows or author, and the rest of the window (the
// tree, the lists, the pages) stays as it was.
void mostraSpecieAssente(Tesmi1 &w, const QString &chiave);

// Gathers the species' photographs from the complete photo grid into lstFotoSelezionate and shows
// the first: loaded into the measuring box and the current photograph, the next arrow shown. With
// none, the not-available picture `nonDisponibile`, no arrows and a blank author. The previous
// arrow is hidden either way. Returns the first photograph's file name; nothing when there is none.
std::optional<QString> mostraPrimaFoto(Tesmi1 &w, const QString &chiave, const QString &nonDisponibile);

} // namespace AperturaSpecie
