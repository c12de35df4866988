/*
 * Resolves the picture's file with Percorsi::risolvi and accepts it only when Immagini::naturale
 * succeeds on it. scegli tries the named picture first, then the folder's fallback.
 */
#include "ripieghi.h"

#include "immagini.h"
#include "archive/percorsi.h"

namespace Ripieghi {

std::optional<QString> leggibile(const QString &cartella, const QString &nome)
{
    const auto file = Percorsi::risolvi(cartella, nome);
    if (!file || !Immagini::naturale(*file))
        return std::nullopt;
    return file;
}

std::optional<QString> scegli(const QString &cartella, const QString &nome, const QString &ripiego)
{
    if (auto f = leggibile(cartella, nome))
        return f;
    return leggibile(cartella, ripiego);
}

} // namespace Ripieghi
