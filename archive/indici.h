#pragma once

// The indexes the windows' queries need, each built the first time a query filters or orders by
// its first column: opening reads the archive and no more, and the indexes a run never needs are
// never built.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;

class Indici
{
public:
    Indici();

    // Builds on db the indexes of `tabella` that begin with one of `primeColonne` (the query's
    // filter column and its first order column), unless built already. `schemi` tells where each
    // table lies (Dichiarazioni::confrontaInItaliano). A missing table or column is left to the
    // query that needs it, which names it; a table that cannot be read throws ErroreArchivio
    // naming `mostrato`, as at a copy.
    void prepara(sqlite3 *db, const QHash<QString, QString> &schemi, const QString &mostrato, const QString &tabella,
                 const QStringList &primeColonne);

    // Each index's table and columns, in the order of their names ("indice_1", ...).
    struct Voce
    {
        const char *tabella;
        const char *colonne;
    };
    static const std::vector<Voce> &voci();

private:
    std::vector<bool> m_costruiti;
};
