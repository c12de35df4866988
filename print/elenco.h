#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Archivio;
class QPagedPaintDevice;
class QPainter;

// The checklist of a node of the systematic tree, or of the whole archive, laid out for A4: the
// valid species in the order of the list by genus under family and genus headings, each synonym
// indented under its valid species, the edibility class as a short mark; on every sheet the title,
// the headings the sheet continues, the legend of the marks and "pagina N di M". The sheets are
// drawn one at a time, so a list of tens of thousands of species never lies in memory as pages.
namespace Elenco {

struct Nodo
{
    int livello = 0;   // 0 the whole archive, 1 division, 2 class, 3 family, 4 genus
    QString nome;      // as the tree shows it; "Regno Plantae" for the whole archive
};

struct Voce
{
    enum Tipo { Famiglia, Genere, Specie, Sinonimo };
    Tipo tipo;
    QString nome;
    QString autore;    // a species' or synonym's author; a family's division and class
    QString sigla;     // a species' class mark, empty for none
};

struct Dati
{
    Nodo nodo;
    std::vector<Voce> voci;
    int specie = 0;    // valid species listed
};

// The whole archive.
Nodo tutto();
// The node named `nome` as in the tree, the highest level first (a division before a genus of
// the same name); a name differing only in letter case is found when no name is equal. Nothing
// when no node has that name. Throws ErroreArchivio when the archive cannot answer.
std::optional<Nodo> trovaNodo(const Archivio &archivio, const QString &nome);

// The entries of the node's checklist. Throws ErroreArchivio when the archive cannot answer.
Dati leggi(const Archivio &archivio, const Nodo &nodo);

// Draws the checklist on a device begun by `painter`; `avanzamento(pagina, pagine)` is told of
// every sheet drawn and returns false to stop (then so does this, with false).
bool disegna(QPagedPaintDevice &dispositivo, QPainter &painter, const Dati &dati, const QString &cartella,
             const std::function<bool(int, int)> &avanzamento = {});

// The file name the window proposes: "Elenco - Nodo.pdf".
QString nomeFile(const Nodo &nodo);

} // namespace Elenco
