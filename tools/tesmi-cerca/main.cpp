// tesmi-cerca [--cartella DIR] [--tipo specie|foto|tavole|glossario|lezioni] [--limite N] [--json] TESTO...
// tesmi-cerca [--cartella DIR] --termini [--specie "Genere specie"]
//
// The program's search from the command line: the same index and the same results as the search
// window, each with its kind, title, excerpt and what opening it would show. Nothing is written to
// the folder. Exit status 0 when something is found, 1 when nothing, 2 when the folder cannot be
// read, 64 for a command line it does not understand. With --termini: the glossary's terms in the
// text on standard input, or in a species' description, as the windows mark them.

#include "cli/riga_comando.h"
#include "archive/rimedi.h"
#include "archive/errore_archivio.h"
#include "search/indice_ricerca.h"
#include "termini.h"
#include "uscita.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <new>

namespace {

using Uscita::errore;

// Results per kind when `--limite` is not given; the help text shows the same number.
constexpr int LimitePredefinito = 20;

void scrivi(FILE *f, const QString &testo)
{
    // Written as UTF-8 whatever the locale, followed by a newline.
    std::fprintf(f, "%s\n", testo.toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RigaComando riga(QStringLiteral("tesmi-cerca"),
                     QStringLiteral("Cerca nell'archivio di Tesmi (specie, sinonimi, descrizioni, fotografie, tavole,\n"
                                    "glossario e lezioni di morfologia) come la finestra di ricerca del programma.\n"
                                    "Con --termini scrive i termini del glossario presenti nel testo letto dall'ingresso\n"
                                    "standard (o nella descrizione di una specie con --specie): come scritti, inizio, lunghezza\n"
                                    "e termine del glossario, separati da tabulazioni, uno per riga.\n"
                                    "Esce con 0 se trova qualcosa, 1 se non trova nulla, 2 se la cartella non si legge."),
                     QStringLiteral("TESTO… | --termini [--specie \"Genere specie\"]"));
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
    riga.aggiungiOpzione(QCommandLineOption(QStringLiteral("termini"),
                                            QStringLiteral("I termini del glossario nel testo letto dall'ingresso standard.")));
    riga.aggiungiOpzione(QCommandLineOption(QStringLiteral("specie"),
                                            QStringLiteral("Con --termini: i termini nella descrizione della specie (genere e specie)."),
                                            QStringLiteral("nome")));
    riga.aggiungiArgomento(QStringLiteral("testo"), QStringLiteral("Le parole da cercare."), QStringLiteral("TESTO…"));
    // A value back from `esamina` means the run is already over (help, or a line it rejected) and
    // is the exit status to return.
    if (const auto fine = riga.esamina(argc, argv, 0, 1 << 20))
        return *fine;
    const QCommandLineParser &p = riga.parser();
    const bool termini = p.isSet(QStringLiteral("termini"));
    // Options that do not combine: words with `--termini`, search options with `--termini`,
    // `--specie` without it, and a search with no words. Each is refused before the folder is
    // touched.
    if (termini && !riga.argomenti().isEmpty())
        return riga.erroreUso(QStringLiteral("con --termini il testo si legge dall'ingresso standard, non dalla riga di comando"));
    if (termini && (p.isSet(QStringLiteral("tipo")) || p.isSet(QStringLiteral("limite")) || p.isSet(QStringLiteral("json"))))
        return riga.erroreUso(QStringLiteral("--tipo, --limite e --json non valgono con --termini"));
    if (!termini && p.isSet(QStringLiteral("specie")))
        return riga.erroreUso(QStringLiteral("--specie vale solo con --termini"));
    if (!termini && riga.argomenti().isEmpty())
        return riga.erroreUso(QStringLiteral("manca il testo da cercare (uso: «tesmi-cerca TESTO…»)"));

    // For values that are wrong only once read, such as an unknown kind or a bad limit: the same
    // form as a usage error, with a pointer to `--help`.
    const auto usoErrato = [](const QString &cosa) {
        RigaComando::scriviErrore(QStringLiteral("tesmi-cerca"), cosa + QStringLiteral(". Per l'aiuto: «tesmi-cerca --help»"));
        return RigaComando::ErroreUso;
    };
    Ricerca::Opzioni opzioni;
    opzioni.limite = LimitePredefinito;
    if (p.isSet(QStringLiteral("tipo"))) {
        const QString t = p.value(QStringLiteral("tipo"));
        // An unknown word gives an empty `tipo`, which is reported together with the list of valid
        // words.
        opzioni.tipo = Ricerca::tipoDaParola(t);
        if (!opzioni.tipo)
            return usoErrato(QStringLiteral("tipo sconosciuto «%1» (specie, foto, tavole, glossario, lezioni)").arg(t));
    }
    if (p.isSet(QStringLiteral("limite"))) {
        bool ok = false;
        opzioni.limite = p.value(QStringLiteral("limite")).toInt(&ok);
        // "dieci" fails to parse, while "0" and "-3" parse but are below 1; all three are refused.
        if (!ok || opzioni.limite < 1)
            return usoErrato(QStringLiteral("il limite dev'essere un numero intero da 1 in su"));
    }
    // Without `--cartella`, the current folder is used; a relative `--cartella` is resolved
    // against it.
    const QString base = QDir(p.isSet(QStringLiteral("cartella")) ? p.value(QStringLiteral("cartella")) : QDir::currentPath())
                             .absolutePath();
    if (!QFileInfo(base).isDir()) {
        // A file named in the folder's place is said to be one: "does not exist" would be false.
        errore((QFileInfo::exists(base) ? QStringLiteral("«%1» è un file, non una cartella")
                                        : QStringLiteral("la cartella «%1» non esiste"))
                   .arg(QDir::cleanPath(base))
               + QStringLiteral(": indicare con --cartella la cartella di Tesmi, quella che contiene ArchivioTesmi.mdb"));
        // The same status as an archive that cannot be read: a 2 means the folder is unusable, not
        // that nothing was found.
        return 2;
    }

    // The glossary mode returns before the search index is built, so it never pays for building
    // it.
    if (termini) {
        // With no `--specie`, `Termini::scrivi` reads the text from standard input.
        const std::optional<QString> specie =
            p.isSet(QStringLiteral("specie")) ? std::optional(p.value(QStringLiteral("specie"))) : std::nullopt;
        try {
            // `Termini::scrivi` returns its own exit status; only running out of memory is turned
            // into 2 here.
            return Termini::scrivi(base, specie);
        } catch (const std::bad_alloc &) {
            RigaComando::scriviErrore(QStringLiteral("tesmi-cerca"),
                                      QStringLiteral("memoria insufficiente per leggere il glossario. %1")
                                          .arg(QString::fromUtf8(Rimedi::LiberareMemoria)));
            return 2;
        }
    }

    try {
        const auto indice = Ricerca::Indice::costruisci(base);
        // All the words are joined with single spaces, e.g. `tesmi-cerca rosa canina` searches
        // "rosa canina".
        const Ricerca::Esito esito = indice->cerca(riga.argomenti().join(QLatin1Char(' ')), opzioni);
        scrivi(stdout, p.isSet(QStringLiteral("json")) ? Uscita::json(esito) : Uscita::testo(esito));
        // With `--tipo`, only that kind's count decides the status: `--tipo foto` with no photos
        // but three species found exits with 1.
        const int trovati = opzioni.tipo ? esito.conteggi[size_t(*opzioni.tipo)] : esito.totale();
        return trovati > 0 ? 0 : 1;
    } catch (const ErroreArchivio &e) {
        errore(e.messaggio());
        return 2;
    } catch (const std::bad_alloc &) {
        errore(QStringLiteral("la memoria non basta per cercare nella cartella. ") + QString::fromUtf8(Rimedi::LiberareMemoria));
        return 2;
    } catch (const std::exception &) {
        // Any other failure points to `tesmi-verifica`, which checks the archive without changing
        // it.
        errore(QStringLiteral("la ricerca si è interrotta per un motivo imprevisto. Riprovare; se l'errore si ripete, "
                              "«tesmi-verifica» controlla l'archivio senza modificarlo"));
        return 2;
    }
}
