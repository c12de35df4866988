/*
 * Linear scans over a ListaDati, each applying the same case-blind prefix test.
 */
#include "ricerca_lista.h"

#include "controls/lista_dati.h"

namespace RicercaLista {

namespace {
bool iniziaCon(const QString &voce, const QString &testo)
{
    // When the text is longer than the entry, left() returns the whole entry, so such an entry
    // never matches. An empty text matches every entry, which gives index 0 and the full count.
    return voce.left(testo.size()).toUpper() == testo.toUpper();
}
} // namespace

int primaCheIniziaCon(const ListaDati &lista, const QString &testo)
{
    for (int i = 0; i < lista.ListCount(); ++i)
        if (iniziaCon(lista.List(i), testo))
            return i;
    return -1;
}

int quanteInizianoCon(const ListaDati &lista, const QString &testo)
{
    int n = 0;
    for (int i = 0; i < lista.ListCount(); ++i)
        n += iniziaCon(lista.List(i), testo) ? 1 : 0;
    return n;
}

} // namespace RicercaLista
