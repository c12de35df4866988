#include "cartella_base.h"
#include "menu.h"
#include "cli/riga_comando.h"
#include "sezioni.h"

#include "controls/applicazione.h"
#include "archive/archivio.h"
#include "common/preparazione_ricerca.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    RigaComando riga(QStringLiteral("tesmi"),
                     QStringLiteral("Tesmi: atlante delle piante, lezioni di morfologia e glossario botanico.\n"
                                    "Legge l'archivio e le immagini della cartella indicata (di norma quella corrente)\n"
                                    "e non vi scrive nulla."),
                     QStringLiteral("[cartella]"));
    riga.aggiungiArgomento(QStringLiteral("cartella"),
                           QStringLiteral("La cartella con ArchivioTesmi.mdb e le cartelle delle immagini."),
                           QStringLiteral("[cartella]"));
    if (const auto fine = riga.esamina(argc, argv, 0, 1))
        return *fine;
    // Entered before anything else runs, so every path the program forms starts from it.
    const QString problema = CartellaBase::avvia(riga.argomenti());

    Applicazione app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesmi"));
    QApplication::setApplicationVersion(RigaComando::versione());
    QGuiApplication::setDesktopFileName(QStringLiteral(TESMI_ID_APPLICAZIONE));

    // A read or an index build still running when the program ends is given up, its reader ended.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        PreparazioneRicerca::annulla();
        Archivio::annullaPreparazioni();
    });
    registraFinestre();
    Finestre::mostra(QStringLiteral("Menu"));
    QTimer::singleShot(0, &app, [problema] { CartellaBase::proponi(problema); });
    return app.exec();
}
