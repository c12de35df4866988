#include "menu.h"
#include "sezioni.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesmi"));

    registraFinestre();
    Finestre::mostra(QStringLiteral("Menu"));
    return app.exec();
}
