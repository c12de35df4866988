#include "riga_pagina.h"

#include "controls/etichetta.h"
#include "controls/twips.h"

#include <algorithm>

namespace RigaPagina {

void imposta(Etichetta *riga, Etichetta *nome, const QString &testo)
{
    riga->setCaption(testo);
    const double serve = std::max(LarghezzaProgetto, riga->larghezzaPer(testo));
    const double sinistra = SinistraProgetto + LarghezzaProgetto - serve;
    Twips::setLeft(riga, sinistra);
    Twips::setWidth(riga, serve);
    // The name line ends a little before the page line.
    Twips::setWidth(nome, std::min(LarghezzaNomeProgetto, sinistra - 60 - Twips::left(nome)));
}

} // namespace RigaPagina
