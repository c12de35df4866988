/*
 * Holds two replaceable callables for the save-as-PDF dialog and the print dialog, set to the Qt
 * dialogs at start. sostituisci swaps both at once and ripristina restores the Qt ones; the public
 * calls always go through whatever is installed at that moment.
 */
#include "stampa_atlante.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace StampaAtlante {

namespace {

QString sceltaDiQt(QWidget *padre, const QString &titolo, const QString &proposta)
{
    // The filter offers only PDF files; a cancelled dialog returns an empty string.
    return QFileDialog::getSaveFileName(padre, titolo, proposta, QStringLiteral("Documenti PDF (*.pdf)"));
}

bool stampaDiQt(QWidget *padre, QPrinter &stampante)
{
    QPrintDialog dialogo(&stampante, padre);
    dialogo.setWindowTitle(QStringLiteral("Stampa"));
    return dialogo.exec() == QDialog::Accepted;
}

SceltaFile scelta = sceltaDiQt;
DialogoStampa stampa = stampaDiQt;

} // namespace

QString scegliFile(QWidget *padre, const QString &titolo, const QString &proposta)
{
    return scelta(padre, titolo, proposta);
}

bool confermaStampa(QWidget *padre, QPrinter &stampante)
{
    return stampa(padre, stampante);
}

void sostituisci(SceltaFile s, DialogoStampa d)
{
    // Both are replaced together, so a caller cannot install one dialog without the other.
    scelta = std::move(s);
    stampa = std::move(d);
}

void ripristina()
{
    scelta = sceltaDiQt;
    stampa = stampaDiQt;
}

} // namespace StampaAtlante
