#pragma once

#include "controls/messaggi.h"

#include <QString>
#include <QStringList>

// Puts recorders in place of the message box and the program end for the life of a test.
struct Registratori
{
    QStringList messaggi;   // "title|text"
    int fini = 0;

    Registratori()
    {
        Messaggi::sostituisci([this](const QString &t, const QString &titolo) { messaggi << titolo + QLatin1Char('|') + t; },
                              [this] { ++fini; });
    }
    ~Registratori() { Messaggi::ripristina(); }
    Registratori(const Registratori &) = delete;
    Registratori &operator=(const Registratori &) = delete;
};
