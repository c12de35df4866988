/*
 * Fills the window runtime's registry: each name maps to a lambda that builds a new window on
 * every call, and Menu is registered separately as the main one.
 */
#include "sezioni.h"

#include "apertura_ricerca.h"
#include "menu.h"
#include "atlas/tesmi1.h"
#include "glossary/glossario.h"
#include "morphology/tesmi2.h"

void registraFinestre()
{
    Finestre::registraPrincipale(QStringLiteral("Menu"), [] { return new Menu; });
    Finestre::registra(QStringLiteral("Tesmi1"), [] { return new Tesmi1; });
    Finestre::registra(QStringLiteral("Tesmi2"), [] { return new Tesmi2; });
    Finestre::registra(QStringLiteral("Glossario"), [] { return new Glossario; });
    AperturaRicerca::registra();
}
