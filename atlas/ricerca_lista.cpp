#include "ricerca_lista.h"

#include "controls/lista_dati.h"

namespace RicercaLista {

int primaCheIniziaCon(const ListaDati &lista, const QString &testo)
{
    const QString s = testo.toUpper();
    const qsizetype n = testo.size();
    for (int i = 0; i < lista.ListCount(); ++i)
        if (lista.List(i).left(n).toUpper() == s)
            return i;
    return -1;
}

} // namespace RicercaLista
