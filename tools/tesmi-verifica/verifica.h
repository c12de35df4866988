#pragma once

#include <QString>
#include <QStringList>

// The check of a base folder: what it found, as the lines printed and the problems listed.
struct EsitoVerifica
{
    bool cartellaLeggibile = true;
    QStringList righe;      // the report, line by line
    QStringList avvisi;     // notices: things that work but deserve a look
    QStringList problemi;   // everything that makes a window fail or show a fallback
};

// Reads the base folder `base` (archive and picture folders) without writing anything.
EsitoVerifica verificaCartella(const QString &base);
