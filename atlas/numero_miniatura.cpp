/*
 * Writes a thumbnail's number into its label. The label keeps its laid-out width when the text
 * fits; otherwise it takes the text's width and an opaque background.
 */
#include "numero_miniatura.h"

#include "controls/etichetta.h"
#include "controls/twips.h"

namespace NumeroMiniatura {

void imposta(Etichetta *l, int numero)
{
    const QString testo = QString::number(numero);
    l->setCaption(testo);
    const double serve = l->larghezzaPer(testo);
    const bool largo = serve > LarghezzaProgetto;
    Twips::setWidth(l, largo ? serve : LarghezzaProgetto);
    if (largo) {
        // The background is the parent's Window colour, or white when there is no parent, so that
        // widened digits read over the photograph.
        l->setSfondo(l->parentWidget() ? l->parentWidget()->palette().color(QPalette::Window) : QColor(Qt::white));
    } else {
        // Back to the transparent label of the layout.
        l->setAutoFillBackground(false);
        l->setAttribute(Qt::WA_TranslucentBackground, true);
    }
}

} // namespace NumeroMiniatura
