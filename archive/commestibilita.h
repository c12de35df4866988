#pragma once

// The edibility classes a species' "Com" column may hold, exactly as written (case and blanks
// included), the deadliest first; an empty text says nothing. The atlas shows a sign for each
// level of danger, 4 the worst; tesmi-verifica reports any other text.

namespace Commestibilita {

struct Classe
{
    const char *testo;
    int pericolo;   // 4 deadly ... 1 edible
};

inline constexpr Classe Classi[] = {
    {"MORTALE", 4},
    {"VELENOSO", 3},
    {"TOSSICO", 3},
    {"NON COMMESTIBILE", 2},
    {"SENZA VALORE", 2},
    {"COMMESTIBILE", 1},
};

} // namespace Commestibilita
