#pragma once

class Etichetta;

// The running number beside a thumbnail. Its label is laid out 255 twips wide, room for two
// digits; an archive may hold up to 32,767 photographs. A longer number widens the label to the
// right, over the thumbnail's left edge, with the page's colour behind the digits so that they
// read on the photograph; the font and the label's left edge stay as laid out.
namespace NumeroMiniatura {

inline constexpr double LarghezzaProgetto = 255;

void imposta(Etichetta *etichetta, int numero);

} // namespace NumeroMiniatura
