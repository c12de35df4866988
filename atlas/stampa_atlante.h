#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The two dialogs the atlas's printing opens: the file dialog of "Salva come PDF…" and the
// system's print dialog of "Stampa…". Both go through here so that tests can answer them.
namespace StampaAtlante {

// The file chosen, starting from `proposta` (folder and name); the empty text when cancelled.
using SceltaFile = std::function<QString(QWidget *padre, const QString &titolo, const QString &proposta)>;
// Whether the user confirmed printing on `stampante`, which the dialog may have set up.
using DialogoStampa = std::function<bool(QWidget *padre, QPrinter &stampante)>;

QString scegliFile(QWidget *padre, const QString &titolo, const QString &proposta);
bool confermaStampa(QWidget *padre, QPrinter &stampante);

void sostituisci(SceltaFile scelta, DialogoStampa stampa);
void ripristina();

} // namespace StampaAtlante
