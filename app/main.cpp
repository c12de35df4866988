#include "menu.h"
#include "sezioni.h"

#include "applicazione.h"

int main(int argc, char *argv[])
{
    Applicazione app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesmi"));

    registraFinestre();
    Finestre::mostra(QStringLiteral("Menu"));
    return app.exec();
}
