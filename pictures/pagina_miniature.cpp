#include "pagina_miniature.h"

#include "immagini.h"
#include "archive/percorsi.h"

#include <QtConcurrent/QtConcurrentMap>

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

std::vector<Esito> decodifica(const std::vector<Richiesta> &pagina)
{
    return QtConcurrent::blockingMapped<std::vector<Esito>>(pagina, una);
}

} // namespace PaginaMiniature
