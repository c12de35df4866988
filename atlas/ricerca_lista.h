#pragma once

#include <QString>

class ListaDati;

// The search box's one rule, shared by the search and by the keyboard that goes on from it: the
// first entry of the list that starts with the text, letter case aside; -1 when none does.
namespace RicercaLista {

int primaCheIniziaCon(const ListaDati &lista, const QString &testo);
// How many entries start with the text, by the same rule.
int quanteInizianoCon(const ListaDati &lista, const QString &testo);

} // namespace RicercaLista
