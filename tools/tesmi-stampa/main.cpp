// tesmi-stampa [--cartella DIR] --scheda "Genere specie" [--scheda ...] -o FILE.pdf
// tesmi-stampa [--cartella DIR] --elenco [NODO] -o FILE.pdf
//
// Writes species cards (each from a new sheet) or the checklist of the whole archive or of one
// node of the systematic tree to a PDF file, with the pages the atlas prints. The file is written
// whole or not at all. Exit status 0 when written, 1 when a name is not in the archive (every one
// listed, no file written), 2 when the base folder or its archive cannot be read, 64 for a command
// line it does not understand, 73 when the file cannot be written.

#include "cli/riga_comando.h"
#include "archive/rimedi.h"
#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"
#include "print/documento.h"
#include "print/elenco.h"
#include "print/scheda.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

constexpr int NomeAssente = 1;
constexpr int CartellaIlleggibile = 2;
constexpr int FileNonScritto = 73;   // the conventional "cannot create the output file"

void errore(QString messaggio)
{
    // The tool is given its folder: choosing another one is done on its command line.
    messaggio.replace(QString::fromUtf8(Rimedi::AltraCartella), QString::fromUtf8(Rimedi::IndicareCartella));
    RigaComando::scriviErrore(QStringLiteral("tesmi-stampa"), messaggio);
}

// Qt's own warnings are English and for developers (a missing runtime folder, a font): only the
// tool's lines reach the terminal.
void avvisiQt(QtMsgType tipo, const QMessageLogContext &, const QString &testo)
{
    if (tipo == QtFatalMsg)
        std::fprintf(stderr, "tesmi-stampa: %s\n", qPrintable(testo));
}

int esegui(const QCommandLineParser &parser, const QString &cartella, const QString &uscita, bool elenco,
           const QStringList &argomenti)
{
    const QString base = QDir(cartella).absolutePath();
    if (!QFileInfo(base).isDir()) {
        // A file named in the folder's place is said to be one: "does not exist" would be false.
        errore((QFileInfo::exists(base) ? QStringLiteral("«%1» è un file, non una cartella")
                                        : QStringLiteral("la cartella «%1» non esiste"))
                   .arg(QDir::cleanPath(base))
               + QStringLiteral(": indicare con --cartella la cartella di Tesmi, quella che contiene ArchivioTesmi.mdb"));
        return CartellaIlleggibile;
    }
    if (Documento::nellaCartella(uscita, base)) {
        errore(QStringLiteral("il file «%1» starebbe nella cartella di Tesmi, che non viene mai modificata: "
                              "sceglierne un altro").arg(QDir::cleanPath(uscita)));
        return FileNonScritto;
    }
    std::shared_ptr<Archivio> archivio;
    try {
        archivio = Archivio::apri(Percorsi::archivio(base));
    } catch (const ErroreArchivio &e) {
        errore(e.messaggio());
        return CartellaIlleggibile;
    }
    const QString nomeCartella = QDir(base).dirName();

    Documento::Esito esito;
    if (elenco) {
        Elenco::Nodo nodo = Elenco::tutto();
        if (!argomenti.isEmpty()) {
            const auto trovato = Elenco::trovaNodo(*archivio, argomenti.first());
            if (!trovato) {
                errore(QStringLiteral("nessun nodo dell'albero si chiama «%1»: scriverlo come nell'albero dell'atlante "
                                      "(divisione, classe, famiglia o genere)").arg(argomenti.first()));
                return NomeAssente;
            }
            nodo = *trovato;
        }
        const Elenco::Dati dati = Elenco::leggi(*archivio, nodo);
        esito = Documento::scriviPdf(uscita, QStringLiteral("Elenco - ") + nodo.nome,
                                     [&](QPagedPaintDevice &d, QPainter &p) { return Elenco::disegna(d, p, dati, nomeCartella); });
    } else {
        std::vector<SchedaSpecie> schede;
        QStringList assenti;
        for (const QString &nome : parser.values(QStringLiteral("scheda"))) {
            if (auto s = Scheda::leggi(*archivio, base, nome.simplified()))
                schede.push_back(std::move(*s));
            else
                assenti << nome;
        }
        if (!assenti.isEmpty()) {
            errore(QStringLiteral("%1 nell'archivio: %2; nessun file è stato scritto. Scrivere genere e specie come "
                                  "nella lista per genere dell'atlante")
                       .arg(assenti.size() == 1 ? QStringLiteral("specie non trovata") : QStringLiteral("specie non trovate"),
                            QStringLiteral("«") + assenti.join(QStringLiteral("», «")) + QStringLiteral("»")));
            return NomeAssente;
        }
        esito = Documento::scriviPdf(uscita, schede.size() == 1 ? schede.front().nome : QStringLiteral("Schede delle specie"),
                                     [&](QPagedPaintDevice &d, QPainter &p) {
                                         Scheda::disegna(d, p, schede, nomeCartella);
                                         return true;
                                     });
    }
    if (!esito.riuscito()) {
        errore(esito.errore);
        return FileNonScritto;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(avvisiQt);
    RigaComando riga(QStringLiteral("tesmi-stampa"),
                     QStringLiteral("Scrive in un file PDF le schede di alcune specie, o l'elenco delle specie di tutto "
                                    "l'archivio o di un nodo dell'albero (divisione, classe, famiglia o genere).\n"
                                    "Esce con 0 se il file è scritto, 1 se un nome non è nell'archivio, 2 se la cartella "
                                    "non si legge, 73 se il file non si può scrivere."),
                     QStringLiteral("(--scheda \"Genere specie\" … | --elenco [nodo]) -o file.pdf"));
    riga.aggiungiOpzione({{QStringLiteral("c"), QStringLiteral("cartella")},
                          QStringLiteral("La cartella di Tesmi da leggere (di norma quella corrente)."),
                          QStringLiteral("cartella")});
    riga.aggiungiOpzione({{QStringLiteral("s"), QStringLiteral("scheda")},
                          QStringLiteral("La scheda della specie indicata (genere e specie); si può ripetere."),
                          QStringLiteral("specie")});
    riga.aggiungiOpzione({{QStringLiteral("e"), QStringLiteral("elenco")},
                          QStringLiteral("L'elenco delle specie di tutto l'archivio o del nodo indicato.")});
    riga.aggiungiOpzione({{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Il file PDF da scrivere."),
                          QStringLiteral("file")});
    riga.aggiungiArgomento(QStringLiteral("nodo"), QStringLiteral("Con --elenco: il nodo dell'albero, come vi è scritto."),
                           QStringLiteral("[nodo]"));
    if (const auto fine = riga.esamina(argc, argv, 0, 1))
        return *fine;
    const QCommandLineParser &p = riga.parser();
    const bool schede = p.isSet(QStringLiteral("scheda"));
    const bool elenco = p.isSet(QStringLiteral("elenco"));
    // The command line is checked whole before anything is read.
    if (schede == elenco)
        return riga.erroreUso(QStringLiteral("indicare --scheda oppure --elenco"));
    if (p.value(QStringLiteral("output")).isEmpty())
        return riga.erroreUso(QStringLiteral("manca il file da scrivere (-o file.pdf)"));
    if (schede && !riga.argomenti().isEmpty())
        return riga.erroreUso(QStringLiteral("un nodo si indica solo con --elenco"));
    const QString cartella = p.isSet(QStringLiteral("cartella")) ? p.value(QStringLiteral("cartella")) : QDir::currentPath();

    // The pages need fonts and a painter, not a display: a tool for batches runs on a server too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        return esegui(p, cartella, p.value(QStringLiteral("output")), elenco, riga.argomenti());
    } catch (const ErroreArchivio &e) {
        errore(e.messaggio());
        return CartellaIlleggibile;
    } catch (const std::bad_alloc &) {
        errore(QStringLiteral("la memoria non basta, nessun file scritto. ") + QString::fromUtf8(Rimedi::LiberareMemoria));
        return FileNonScritto;
    }
}
