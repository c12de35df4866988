/*
 * Gives each kind of entry its words: the group heading, the command-line word and its reverse
 * lookup, and the sentence telling what opening an entry shows.
 */
#include "voci.h"

namespace Ricerca {

QString nomeGruppo(Tipo t)
{
    switch (t) {
    case Tipo::Specie: return QStringLiteral("Specie");
    case Tipo::Foto: return QStringLiteral("Fotografie");
    case Tipo::Tavola: return QStringLiteral("Tavole");
    case Tipo::Glossario: return QStringLiteral("Glossario");
    case Tipo::Lezione: return QStringLiteral("Lezioni");
    }
    // Reached only for a value outside the enumerators, and then empty.
    return {};
}

QString parolaTipo(Tipo t)
{
    switch (t) {
    case Tipo::Specie: return QStringLiteral("specie");
    case Tipo::Foto: return QStringLiteral("foto");
    case Tipo::Tavola: return QStringLiteral("tavole");
    case Tipo::Glossario: return QStringLiteral("glossario");
    case Tipo::Lezione: return QStringLiteral("lezioni");
    }
    return {};
}

std::optional<Tipo> tipoDaParola(const QString &parola)
{
    // The match is exact and case-sensitive against parolaTipo's words, so "Foto" or "tavola"
    // gives nullopt.
    for (Tipo t : Tipi)
        if (parolaTipo(t) == parola)
            return t;
    return std::nullopt;
}

QString apertura(const Voce &v)
{
    switch (v.tipo) {
    case Tipo::Specie: return QStringLiteral("atlante, specie «%1»").arg(v.chiave);
    case Tipo::Foto: return QStringLiteral("atlante, specie «%1», fotografia «%2»").arg(v.chiave, v.foto);
    // The node is filled first as a number, then the key goes into %2: node 12 and key Rosaceae
    // give "nodo 12 «Rosaceae»".
    case Tipo::Tavola: return QStringLiteral("atlante, nodo %1 «%2» dell'albero sistematico").arg(v.nodo).arg(v.chiave);
    case Tipo::Glossario: return QStringLiteral("glossario, termine «%1»").arg(v.chiave);
    case Tipo::Lezione: return QStringLiteral("morfologia, pagina %1").arg(v.chiave);
    }
    return {};
}

} // namespace Ricerca
