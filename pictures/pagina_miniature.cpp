#include "pagina_miniature.h"

#include "immagini.h"
#include "archive/percorsi.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>


namespace PaginaMiniature {

namespace {

Esito una(const Richiesta &r, Immagini::Lente lente)
{
    const QString ripiego = r.ripiego.isEmpty() ? QString() : Percorsi::risolvi(r.cartella, r.ripiego).value_or(QString());
    for (const QString &nome : {r.nome, r.ripiego}) {
        const auto file = Percorsi::risolvi(r.cartella, nome);
        if (!file)
            continue;
        Immagini::Decodificata d = Immagini::miniatura(*file, r.dimensione, r.ritaglio, lente);
        if (d.rimandata)
            return Esito{*file, d.naturale, QImage(), ripiego, true};
        if (d.immagine.isNull())
            continue;
        return Esito{*file, d.naturale, std::move(d.immagine), ripiego};
    }
    return {};
}

} // namespace

// The calling thread decodes too, and every thread takes the next picture as it becomes free: a
// page is a handful of pictures of unequal cost, and handing them out in fixed shares, or leaving
// the calling thread to wait, kept a core idle for part of each page. A helper is only asked for
// when the pool has a thread free at once, so a busy pool never holds the page up.
Decodifica::Decodifica(std::vector<Richiesta> pagina, Immagini::Lente lente)
    : m_pagina(std::move(pagina)), m_esiti(m_pagina.size()), m_lente(lente)
{
    const int voluti = std::min(QThread::idealThreadCount() - 1, int(m_pagina.size()) - 1);
    for (int k = 0; k < voluti; ++k) {
        if (!QThreadPool::globalInstance()->tryStart([this] {
                lavora();
                m_finiti.release();
            }))
            break;
        ++m_aiutanti;
    }
}

Decodifica::~Decodifica()
{
    attendi();
}

void Decodifica::lavora()
{
    for (size_t i; (i = m_prossima.fetch_add(1)) < m_pagina.size();)
        m_esiti[i] = una(m_pagina[i], m_lente);
}

void Decodifica::attendi()
{
    if (m_atteso)
        return;
    m_atteso = true;
    lavora();
    m_finiti.acquire(m_aiutanti);
}

std::vector<Esito> Decodifica::esiti()
{
    attendi();
    return std::move(m_esiti);
}

std::vector<Esito> decodifica(const std::vector<Richiesta> &pagina, Immagini::Lente lente)
{
    return Decodifica(pagina, lente).esiti();
}

} // namespace PaginaMiniature
