#pragma once

class Etichetta;
class QString;

// The page line ("Foto 10009,10026 di 32767") beside the name line of the thumbnail page. Laid out
// 1695 twips wide, it holds the figures of an archive of up to a few thousand photographs; longer
// figures widen it to the left, keeping its right edge over the arrows, and the name line beside it
// gives up that much of its width (a long name then ends in an ellipsis, whole in its tooltip).
// Back to short figures, both are as laid out.
namespace RigaPagina {

inline constexpr double SinistraProgetto = 4200;
inline constexpr double LarghezzaProgetto = 1695;
inline constexpr double LarghezzaNomeProgetto = 3735;

void imposta(Etichetta *riga, Etichetta *nome, const QString &testo);

} // namespace RigaPagina
