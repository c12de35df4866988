// tesmi-verifica [cartella]
//
// Checks a base folder (the current directory, or the folder given) without writing anything: the
// archive's format, each table's row count, the systematic tree as the atlas builds it, and every
// problem found. Exit status 0 with no problem, 1 with problems, 2 when the folder cannot be read,
// 64 for a command line it does not understand.

#include "cli/riga_comando.h"
#include "verifica.h"
#include "archive/rimedi.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <new>

#include <stdexcept>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RigaComando riga(QStringLiteral("tesmi-verifica"),
                     QStringLiteral("Controlla, senza modificarla, la cartella di Tesmi (archivio e immagini).\n"
                                    "Esce con 0 se non trova problemi, 1 se ne trova, 2 se la cartella non si legge."),
                     QStringLiteral("[cartella]"));
    riga.aggiungiArgomento(QStringLiteral("cartella"), QStringLiteral("La cartella da controllare (di norma quella corrente)."),
                           QStringLiteral("[cartella]"));
    if (const auto fine = riga.esamina(argc, argv, 0, 1))
        return *fine;
    const QStringList argomenti = riga.argomenti();
    const QString base = argomenti.isEmpty() ? QDir::currentPath() : argomenti.first();
    EsitoVerifica e;
    try {
        e = verificaCartella(base);
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "tesmi-verifica: la memoria non basta per controllare la cartella. %s\n", Rimedi::LiberareMemoria);
        return 2;
    } catch (const std::exception &) {
        std::fprintf(stderr, "tesmi-verifica: il controllo della cartella si è interrotto per un motivo imprevisto. Riprovare; se "
                     "si ripete, sostituire l'archivio con una copia integra.\n");
        return 2;
    }
    auto scrivi = [](FILE *f, const QString &testo) { std::fprintf(f, "%s\n", testo.toUtf8().constData()); };
    if (!e.cartellaLeggibile) {
        // An error line: the program's name, then the message from its first word on.
        for (const QString &p : e.problemi)
            scrivi(stderr, QStringLiteral("tesmi-verifica: ") + p.left(1).toLower() + p.mid(1));
        return 2;
    }
    for (const QString &r : e.righe)
        scrivi(stdout, r);
    if (!e.avvisi.isEmpty()) {
        scrivi(stdout, QString());
        scrivi(stdout, QStringLiteral("Avvisi (%1):").arg(e.avvisi.size()));
        for (const QString &a : e.avvisi)
            scrivi(stdout, QStringLiteral("- ") + a);
    }
    scrivi(stdout, QString());
    if (e.problemi.isEmpty()) {
        scrivi(stdout, QStringLiteral("Nessun problema trovato."));
        return 0;
    }
    scrivi(stdout, QStringLiteral("Problemi (%1):").arg(e.problemi.size()));
    for (const QString &p : e.problemi)
        scrivi(stdout, QStringLiteral("- ") + p);
    return 1;
}
