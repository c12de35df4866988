#pragma once

#include "controls/messaggi.h"
#include "stile_testi.h"

#include <QString>
#include <QStringList>

// Puts recorders in place of the message box and the program end for the life of a test. Every
// message recorded keeps the style of the texts: one that does not fails the test that showed it.
struct Registratori
{
    QStringList messaggi;   // "title|text"
    int fini = 0;

    Registratori()
    {
        Messaggi::sostituisci(
            [this](const QString &t, const QString &titolo) {
                messaggi << titolo + QLatin1Char('|') + t;
                if (const QString d = StileTesti::difetto(titolo + QLatin1Char('\n') + t); !d.isEmpty())
                    QTest::qFail(qPrintable(d + QStringLiteral(": ") + t), __FILE__, __LINE__);
            },
            [this] { ++fini; });
    }
    ~Registratori() { Messaggi::ripristina(); }
    Registratori(const Registratori &) = delete;
    Registratori &operator=(const Registratori &) = delete;
};
