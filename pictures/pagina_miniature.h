#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// A page of thumbnails decoded at once on every core, each its photograph or else its folder's
// fallback. The caller hands the results to its boxes before its handler returns.
namespace PaginaMiniature {

struct Richiesta
{
    QString cartella;
    QString nome;
    QString ripiego;      // the folder's fallback picture
    QSize dimensione;     // as the box draws it, device pixels
    QRect ritaglio;       // the part of the box its window shows; invalid: all of it
};

struct Esito
{
    QString usato;        // the file shown; empty when neither could be read
    QSize naturale;
    QImage immagine;
};

// One result per request, in the same order.
std::vector<Esito> decodifica(const std::vector<Richiesta> &pagina);

} // namespace PaginaMiniature
