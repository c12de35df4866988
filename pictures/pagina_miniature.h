#pragma once

#include "immagini.h"

#include <QImage>
#include <QSemaphore>
#include <QRect>
#include <QSize>
#include <QString>
#include <atomic>
#include <vector>

// A page of thumbnails decoded at once on every core, each its photograph or else its folder's
// fallback. The caller hands the results to its boxes before its handler returns. A photograph
// slow to decode is only judged and measured here, unless the caller asks for every picture
// decoded: the box that shows it decodes it on another thread, so that one slow picture never
// holds the page's handler.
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
    QImage immagine;      // null when `rimandata`
    QString ripiego;      // the fallback's file, should `usato` fail when it is decoded later
    bool rimandata = false;   // slow to decode: left for the box to decode on another thread
};

// One result per request, in the same order.
std::vector<Esito> decodifica(const std::vector<Richiesta> &pagina, Immagini::Lente lente = Immagini::Lente::Rimandate);

// The same, started at once on the other cores while the caller goes on with its own part of the
// page; esiti() then decodes alongside them what is left and waits for the rest. Destroyed
// without asking, it still waits: the helpers work on its own data.
class Decodifica
{
public:
    explicit Decodifica(std::vector<Richiesta> pagina, Immagini::Lente lente = Immagini::Lente::Rimandate);
    ~Decodifica();
    Decodifica(const Decodifica &) = delete;
    Decodifica &operator=(const Decodifica &) = delete;
    std::vector<Esito> esiti();

private:
    void lavora();
    void attendi();
    std::vector<Richiesta> m_pagina;
    std::vector<Esito> m_esiti;
    Immagini::Lente m_lente;
    std::atomic<size_t> m_prossima{0};
    QSemaphore m_finiti;
    int m_aiutanti = 0;
    bool m_atteso = false;
};

} // namespace PaginaMiniature
