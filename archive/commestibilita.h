#pragma once

// The edibility classes a species' "Com" column may hold, exactly as written (case and blanks
// included), the deadliest first; an empty text says nothing. The atlas shows a sign for each
// level of danger, 4 the worst (the printed card draws the same sign and prints the class's
// Italian name, the checklist its short mark); tesmi-verifica reports any other text.

namespace Commestibilita {

struct Classe
{
    const char *testo;
    int pericolo;       // 4 deadly ... 1 edible: the sign that stands for it
    const char *nome;   // as the printed card names it
    const char *sigla;  // the checklist's mark
};

inline constexpr Classe Classi[] = {
    {"MORTALE", 4, "Mortale", "M"},
    {"VELENOSO", 3, "Velenoso", "V"},
    {"TOSSICO", 3, "Tossico", "T"},
    {"NON COMMESTIBILE", 2, "Non commestibile", "NC"},
    {"SENZA VALORE", 2, "Senza valore", "SV"},
    {"COMMESTIBILE", 1, "Commestibile", "C"},
};

} // namespace Commestibilita
