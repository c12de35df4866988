#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Archivio;
class QPagedPaintDevice;
class QPainter;

// The species card laid out for paper, A4 portrait: the classification path, the name line with
// its author, the meaning, the synonyms, the edibility class as its picture and its name, up to
// four photographs with photographer and caption, the description flowing over as many sheets as
// it needs, and on every sheet a footer with the base folder's name and the date.
struct SchedaSpecie
{
    struct Foto
    {
        QString file;         // on disk, readable
        QString autore;       // empty when Null
        QString didascalia;   // empty when Null
    };

    QString divisione, classe, famiglia, genere;
    QString nome;             // genus, blank, species
    QString autore, significato, descrizione, com;   // a Null column is the empty text
    QStringList sinonimi;     // in ascending order, as the card lists them
    std::vector<Foto> foto;   // at most MassimoFoto, the main one first

    static constexpr int MassimoFoto = 4;
};

namespace Scheda {

// The card of the species listed as `nome` (genus, blank, species) in the base folder `base` whose
// archive is `archivio`: from the species table, else from the complete species archive; for a
// synonym, the card of its valid species when that is there. Photographs that are missing or
// unreadable are left out. Nothing when the name is not there. Throws ErroreArchivio when the
// archive cannot answer.
std::optional<SchedaSpecie> leggi(const Archivio &archivio, const QString &base, const QString &nome);

// Draws the cards one after the other, each from a new sheet, on a device already begun by
// `painter`. `cartella` is the base folder's name for the footer.
void disegna(QPagedPaintDevice &dispositivo, QPainter &painter, const std::vector<SchedaSpecie> &schede,
             const QString &cartella);

// The file name the window proposes: "Genere specie.pdf".
QString nomeFile(const SchedaSpecie &s);

} // namespace Scheda
