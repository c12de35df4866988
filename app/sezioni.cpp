#include "sezioni.h"

#include "menu.h"

#ifdef CON_TESMI_ATLAS
#include "atlas/tesmi1.h"
#endif
#ifdef CON_TESMI_MORFOLOGIA
#include "morphology/tesmi2.h"
#endif
#ifdef CON_TESMI_GLOSSARIO
#include "glossary/glossario.h"
#endif

void registraFinestre()
{
    Finestre::registra(QStringLiteral("Menu"), [] { return new Menu; });
#ifdef CON_TESMI_ATLAS
    Finestre::registra(QStringLiteral("Tesmi1"), [] { return new Tesmi1; });
#endif
#ifdef CON_TESMI_MORFOLOGIA
    Finestre::registra(QStringLiteral("Tesmi2"), [] { return new Tesmi2; });
#endif
#ifdef CON_TESMI_GLOSSARIO
    Finestre::registra(QStringLiteral("Glossario"), [] { return new Glossario; });
#endif
}
