// tesmi-cerca [--cartella DIR] [--tipo specie|foto|tavole|glossario|lezioni] [--limite N] [--json] TESTO...
//
// The program's search from the command line: the same index and the same results as the search
// window, each with its kind, title, excerpt and what opening it would show. Nothing is written to
// the folder. Exit status 0 when something is found, 1 when nothing, 2 when the folder cannot be
// read, 64 for a command line it does not understand.

#include "cli/riga_comando.h"
#include "archive/rimedi.h"
#include "archive/errore_archivio.h"
#include "search/indice_ricerca.h"
#include "uscita.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <new>

namespace {

constexpr int LimitePredefinito = 20;

void errore(QString messaggio)
{
    // The tool is given its folder: choosing another one is done on its command line.
    messaggio.replace(QString::fromUtf8(Rimedi::AltraCartella), QString::fromUtf8(Rimedi::IndicareCartella));
    RigaComando::scriviErrore(QStringLiteral("tesmi-cerca"), messaggio);
}

void scrivi(FILE *f, const QString &testo)
{
    std::fprintf(f, "%s\n", testo.toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RigaComando riga(QStringLiteral("tesmi-cerca"),
                     QStringLiteral("Cerca nell'archivio di Tesmi (specie, sinonimi, descrizioni, fotografie, tavole,\n"
                                    "glossario e lezioni di morfologia) come la finestra di ricerca del programma.\n"
                                    "Esce con 0 se trova qualcosa, 1 se non trova nulla, 2 se la cartella non si legge."),
                     QStringLiteral("TESTO…"));
    riga.aggiungiOpzione(QCommandLineOption(QStringLiteral("cartella"),
                                            QStringLiteral("La cartella di Tesmi (di norma quella corrente)."),
                                            QStringLiteral("cartella")));
    riga.aggiungiOpzione(QCommandLineOption(QStringLiteral("tipo"),
                                            QStringLiteral("Solo i risultati di un tipo: specie, foto, tavole, glossario, lezioni."),
                                            QStringLiteral("tipo")));
    riga.aggiungiOpzione(QCommandLineOption(QStringLiteral("limite"),
                                            QStringLiteral("Quanti risultati al massimo per tipo (di norma %1).").arg(LimitePredefinito),
                                            QStringLiteral("N")));
    riga.aggiungiOpzione(QCommandLineOption(QStringLiteral("json"), QStringLiteral("Scrive i risultati in JSON.")));
    riga.aggiungiArgomento(QStringLiteral("testo"), QStringLiteral("Le parole da cercare."), QStringLiteral("TESTO…"));
    if (const auto fine = riga.esamina(argc, argv, 1, 1 << 20))
        return *fine;
    const QCommandLineParser &p = riga.parser();

    const auto usoErrato = [](const QString &cosa) {
        RigaComando::scriviErrore(QStringLiteral("tesmi-cerca"), cosa + QStringLiteral(". Per l'aiuto: «tesmi-cerca --help»"));
        return RigaComando::ErroreUso;
    };
    Ricerca::Opzioni opzioni;
    opzioni.limite = LimitePredefinito;
    if (p.isSet(QStringLiteral("tipo"))) {
        const QString t = p.value(QStringLiteral("tipo"));
        opzioni.tipo = Ricerca::tipoDaParola(t);
        if (!opzioni.tipo)
            return usoErrato(QStringLiteral("tipo sconosciuto «%1» (specie, foto, tavole, glossario, lezioni)").arg(t));
    }
    if (p.isSet(QStringLiteral("limite"))) {
        bool ok = false;
        opzioni.limite = p.value(QStringLiteral("limite")).toInt(&ok);
        if (!ok || opzioni.limite < 1)
            return usoErrato(QStringLiteral("il limite dev'essere un numero intero da 1 in su"));
    }
    const QString base = QDir(p.isSet(QStringLiteral("cartella")) ? p.value(QStringLiteral("cartella")) : QDir::currentPath())
                             .absolutePath();
    if (!QFileInfo(base).isDir()) {
        errore(QStringLiteral("la cartella «%1» non esiste o non è una cartella: indicare con --cartella la cartella di "
                              "Tesmi, quella che contiene ArchivioTesmi.mdb").arg(QDir::cleanPath(base)));
        return 2;
    }

    try {
        const auto indice = Ricerca::Indice::costruisci(base);
        const Ricerca::Esito esito = indice->cerca(riga.argomenti().join(QLatin1Char(' ')), opzioni);
        scrivi(stdout, p.isSet(QStringLiteral("json")) ? Uscita::json(esito) : Uscita::testo(esito));
        const int trovati = opzioni.tipo ? esito.conteggi[size_t(*opzioni.tipo)] : esito.totale();
        return trovati > 0 ? 0 : 1;
    } catch (const ErroreArchivio &e) {
        errore(e.messaggio());
        return 2;
    } catch (const std::bad_alloc &) {
        errore(QStringLiteral("la memoria non basta per cercare nella cartella. ") + QString::fromUtf8(Rimedi::LiberareMemoria));
        return 2;
    } catch (const std::exception &) {
        errore(QStringLiteral("la ricerca si è interrotta per un motivo imprevisto"));
        return 2;
    }
}
