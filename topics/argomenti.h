#pragma once

#include <QString>
#include <vector>

// The lesson index: eight chapters and their sub-topics. Every topic is a page, and the page's
// picture is named after the topic's key.
namespace Argomenti {

struct Argomento
{
    QString chiave;     // "A" for a chapter; "D16" for the 16th sub-topic of chapter D
    QString capitolo;   // the chapter's key for a sub-topic; empty for a chapter
    QString testo;      // the caption in the tree
};

// All topics in the order the tree is filled: the chapters first, then the sub-topics chapter by
// chapter. A topic's index (its node index in the tree) is its position here counted from 1.
const std::vector<Argomento> &tabella();

// Node indexes of a chapter and of its first and last sub-topic: where the arrows cross from
// one chapter into the next.
struct Capitolo
{
    int indice;
    int primo;
    int ultimo;
};
const std::vector<Capitolo> &capitoli();

} // namespace Argomenti
