/*
 * Builds the lesson index from a constant table of eight chapters and their sub-topic captions.
 * `tabella` lists all chapters first, then each chapter's sub-topics, with keys made of the
 * chapter letter plus a position counted from 1. `capitoli` works out, for each chapter, the node
 * indexes of the chapter and of its first and last sub-topic. Those indexes are positions in
 * `tabella` counted from 1, so the two functions must go through `indice` in the same order. Each
 * list is built on its first call and kept in a function-local static.
 */
#include "argomenti.h"

namespace Argomenti {

namespace {

struct DatiCapitolo
{
    // The chapter's key, made into a one-character string.
    char lettera;
    const char *testo;
    std::vector<const char *> sottoargomenti;   // keyed by position: the first is letter + "1"
};

// The captions are the lessons' own, as written on the pages, irregularities included.
const DatiCapitolo indice[] = {
    {'A', "Introduzione",
     {"Gli organismi viventi", "Gli organismi vegetali", "Sistematica: le Tallofite",
      "Cormofite - Pteridofite", "Cormofite - Spermatofite", "Suddivisione delle Spermatofite"}},
    {'B', "La Radice",
     {"Composizione della radice", "Tipi di radice", "Varie forme di radice (pag.1)",
      "Varie forme di radice (pag.2)"}},
    {'C', "Il Fusto",
     {"Struttura del fusto", "Tipo di fusto: erbaceo", "Tipo di fusto: legnoso", "Aspetto del fusto",
      "Fusti epigei", "Fusti ipogei", "Modificazioni del fusto"}},
    {'D', "Le Foglia",
     {"Tipi di Foglia", "Struttura dei tessuti della Foglia", "Inserzione delle foglie",
      "Foglie particolari.", "Forme e denominazione delle foglie", "Disposizione delle foglie",
      "La forma del lembo", "La forma del lembo (Tavola)", "La foglia rispetto al margine",
      "La foglia rispetto al margine (Tavola)", "La sommità del lembo", "Rispetto alla base del lembo",
      "Rispetto alla disposizione nella pianta", "Rispetto all'ordine di inserimento sul caule",
      "Rispetto al portamento portamento", "Rispetto alle venature"}},
    {'E', "Il Fiore",
     {"Antofilli sterili.", "Il Calice.", "La Corolla", "La Corolla(2)", "La Corolla(3)", "La Corolla(4)",
      "La Corolla(5)", "La Corona o Paracorolla", "Antofilli fertili: l'androceo",
      "Antofilli fertili: l'androceo(2)", "Antofilli fertili: Il gineceo",
      "Antofilli fertili: Tipi di ovario", "Formula Fiorale", "Diagramma Fiorale"}},
    {'F', "Le Infiorescenze",
     {"Infiorescenze ramose semplici", "Infiorescenze cimose semplici", "Infiorescenze composte"}},
    {'G', "Il Frutto",
     {"La fruttificazione", "Composizione e struttura del frutto", "Classificazione del frutto"}},
    {'H', "Il Seme", {"Caratteri morfologici"}},
};

} // namespace

// The first loop puts the eight chapters at positions 1 to 8 with an empty `capitolo`. The second
// loop adds the sub-topics, so "A1" through "A6" come at positions 9 to 14, each with `capitolo`
// "A".
const std::vector<Argomento> &tabella()
{
    static const std::vector<Argomento> t = [] {
        std::vector<Argomento> v;
        for (const auto &c : indice)
            v.push_back({QString(QLatin1Char(c.lettera)), QString(), QString::fromUtf8(c.testo)});
        for (const auto &c : indice) {
            const QString capitolo(QLatin1Char(c.lettera));
            int posizione = 0;
            for (const char *testo : c.sottoargomenti)
                v.push_back({capitolo + QString::number(++posizione), capitolo, QString::fromUtf8(testo)});
        }
        return v;
    }();
    return t;
}

const std::vector<Capitolo> &capitoli()
{
    static const std::vector<Capitolo> c = [] {
        std::vector<Capitolo> v;
        // Sub-topic indexes begin right after the last chapter: 8 chapters, so the first is 9.
        int prossimo = int(std::size(indice)) + 1;   // the sub-topics follow the chapters
        for (int i = 0; i < int(std::size(indice)); ++i) {
            const int quanti = int(indice[i].sottoargomenti.size());
            // Worked through: A has 6 sub-topics, giving {1, 9, 14}; B has 4, giving {2, 15, 18};
            // C starts at 19. A chapter with no sub-topics would have `ultimo` one less than
            // `primo`.
            v.push_back({i + 1, prossimo, prossimo + quanti - 1});
            prossimo += quanti;
        }
        return v;
    }();
    return c;
}

} // namespace Argomenti
