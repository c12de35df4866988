#include "pagina_miniature.h"

#include "immagini.h"
#include "archive/percorsi.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace PaginaMiniature {

namespace {

Esito una(const Richiesta &r)
{
    for (const QString &nome : {r.nome, r.ripiego}) {
        const auto file = Percorsi::risolvi(r.cartella, nome);
        if (!file)
            continue;
        Immagini::Decodificata d = Immagini::miniatura(*file, r.dimensione, r.ritaglio);
        if (d.immagine.isNull())
            continue;
        return Esito{*file, d.naturale, std::move(d.immagine)};
    }
    return {};
}

} // namespace

// The calling thread decodes too, and every thread takes the next picture as it becomes free: a
// page is a handful of pictures of unequal cost, and handing them out in fixed shares, or leaving
// the calling thread to wait, kept a core idle for part of each page. A helper is only asked for
// when the pool has a thread free at once, so a busy pool never holds the page up.
std::vector<Esito> decodifica(const std::vector<Richiesta> &pagina)
{
    std::vector<Esito> esiti(pagina.size());
    std::atomic<size_t> prossima{0};
    const auto lavora = [&] {
        for (size_t i; (i = prossima.fetch_add(1)) < pagina.size();)
            esiti[i] = una(pagina[i]);
    };
    QSemaphore finiti;
    int aiutanti = 0;
    const int voluti = std::min(QThread::idealThreadCount() - 1, int(pagina.size()) - 1);
    for (int k = 0; k < voluti; ++k) {
        if (!QThreadPool::globalInstance()->tryStart([&] {
                lavora();
                finiti.release();
            }))
            break;
        ++aiutanti;
    }
    lavora();
    finiti.acquire(aiutanti);
    return esiti;
}

} // namespace PaginaMiniature
