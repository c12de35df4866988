// tesmi-demo: writes the demo base folder (or, with --grande, the largest-scale folder used by the
// benchmarks) from the content files compiled into the program.

#include "cartella.h"
#include "contenuto.h"
#include "generatore.h"
#include "cli/riga_comando.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

namespace {

// Only real failures reach the terminal: the run prints one line on success and nothing else.
void messaggi(QtMsgType tipo, const QMessageLogContext &, const QString &testo)
{
    // Critical and fatal messages are printed with the program's prefix; debug, info and warning
    // messages are dropped.
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        fprintf(stderr, "tesmi-demo: %s\n", qPrintable(testo));
}

} // namespace

int main(int argc, char **argv)
{
    // Installed first, so messages raised while the application object starts up are filtered too.
    qInstallMessageHandler(messaggi);
    // Pictures are drawn off screen; no display is needed or wanted.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before this constructor, which chooses the platform
    // plugin; a value the user has already set is kept.
    QGuiApplication app(argc, argv);

    RigaComando riga(QStringLiteral("tesmi-demo"),
                     QStringLiteral("Scrive nella cartella indicata una cartella dimostrativa di Tesmi (archivio e immagini);\n"
                                    "con --grande la cartella di prova in scala massima per le misure di velocità. La cartella\n"
                                    "dev'essere nuova, vuota o già scritta da tesmi-demo."),
                     QStringLiteral("<cartella>"));
    const QCommandLineOption opzioneGrande(QStringLiteral("grande"),
                                           QStringLiteral("Scrive la cartella in scala massima (20.000 specie, 32.767 fotografie)."));
    riga.aggiungiOpzione(opzioneGrande);
    const QCommandLineOption opzioneFotografiche(
        QStringLiteral("fotografiche"),
        QStringLiteral("Fotografie delle specie come le scrive una fotocamera: grana fine, una su due con la miniatura EXIF."));
    riga.aggiungiOpzione(opzioneFotografiche);
    riga.aggiungiArgomento(QStringLiteral("cartella"), QStringLiteral("La cartella da scrivere."), QStringLiteral("<cartella>"));
    // A value here means parsing has ended the run, and it gives the exit status.
    if (const auto fine = riga.esamina(argc, argv, 1, 1))
        return *fine;
    const bool grande = riga.parser().isSet(opzioneGrande);
    const bool fotografiche = riga.parser().isSet(opzioneFotografiche);
    const QString cartella = riga.argomenti().first();

    // Started before loading, so the reported time covers loading, preparing the folder, planning
    // and writing.
    QElapsedTimer tempo;
    tempo.start();
    Contenuto contenuto;
    try {
        // The content comes from resources built into the program; any exception while reading it
        // ends the run with status 1.
        contenuto = Contenuto::carica(QStringLiteral(":/dati"));
    } catch (const std::exception &e) {
        RigaComando::scriviErrore(QStringLiteral("tesmi-demo"),
                                  QStringLiteral("il contenuto dimostrativo incluso nel programma non si legge (%1). "
                                                 "Reinstallare Tesmi.")
                                      .arg(QString::fromUtf8(e.what())));
        return 1;
    }
    // The folder is made ready before any planning work; a non-empty string is the error to print.
    if (const QString e = Cartella::prepara(cartella); !e.isEmpty()) {
        RigaComando::scriviErrore(QStringLiteral("tesmi-demo"), e);
        return 1;
    }
    Uscita u = grande ? pianoGrande(contenuto) : pianoDemo(contenuto);
    // The photographic treatment changes the plan after it is built and before anything is
    // written.
    if (fotografiche)
        rendiFotografiche(u);
    if (const QString e = scrivi(cartella, u); !e.isEmpty()) {
        RigaComando::scriviErrore(QStringLiteral("tesmi-demo"), e);
        return 1;
    }
    // Elapsed milliseconds become seconds with one decimal in Italian form, so 12345 ms prints as
    // "12,3 s".
    QTextStream(stdout) << "tesmi-demo: " << cartella << ": " << u.riassunto
                        << QStringLiteral(" (%1 s)").arg(QLocale(QLocale::Italian).toString(tempo.elapsed() / 1000.0, 'f', 1))
                        << '\n';
    return 0;
}
