// tesmi-demo: writes the demo base folder (or, with --grande, the largest-scale folder used by the
// benchmarks) from the content files compiled into the program.

#include "cartella.h"
#include "contenuto.h"
#include "generatore.h"
#include "cli/riga_comando.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

namespace {

// Only real failures reach the terminal: the run prints one line on success and nothing else.
void messaggi(QtMsgType tipo, const QMessageLogContext &, const QString &testo)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        fprintf(stderr, "tesmi-demo: %s\n", qPrintable(testo));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(messaggi);
    // Pictures are drawn off screen; no display is needed or wanted.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    RigaComando riga(QStringLiteral("tesmi-demo"),
                     QStringLiteral("Scrive nella cartella la base dimostrativa (archivio e immagini); con --grande la base\n"
                                    "di prova in scala massima per i benchmark. La cartella dev'essere nuova, vuota o già\n"
                                    "scritta da tesmi-demo."),
                     QStringLiteral("<cartella>"));
    const QCommandLineOption opzioneGrande(QStringLiteral("grande"),
                                           QStringLiteral("Scrive la base in scala massima (20000 specie, 32767 foto)."));
    riga.aggiungiOpzione(opzioneGrande);
    const QCommandLineOption opzioneFotografiche(
        QStringLiteral("fotografiche"),
        QStringLiteral("Fotografie delle specie come le scrive una fotocamera: grana fine, una su due con la miniatura EXIF."));
    riga.aggiungiOpzione(opzioneFotografiche);
    riga.aggiungiArgomento(QStringLiteral("cartella"), QStringLiteral("La cartella da scrivere."), QStringLiteral("<cartella>"));
    if (const auto fine = riga.esamina(argc, argv, 1, 1))
        return *fine;
    const bool grande = riga.parser().isSet(opzioneGrande);
    const bool fotografiche = riga.parser().isSet(opzioneFotografiche);
    const QString cartella = riga.argomenti().first();

    QElapsedTimer tempo;
    tempo.start();
    Contenuto contenuto;
    try {
        contenuto = Contenuto::carica(QStringLiteral(":/dati"));
    } catch (const std::exception &e) {
        err << "tesmi-demo: contenuto non valido: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    if (const QString e = Cartella::prepara(cartella); !e.isEmpty()) {
        err << "tesmi-demo: " << e << '\n';
        return 1;
    }
    Uscita u = grande ? pianoGrande(contenuto) : pianoDemo(contenuto);
    if (fotografiche)
        rendiFotografiche(u);
    if (const QString e = scrivi(cartella, u); !e.isEmpty()) {
        err << "tesmi-demo: " << e << '\n';
        return 1;
    }
    QTextStream(stdout) << "tesmi-demo: " << cartella << ": " << u.riassunto
                        << QStringLiteral(" (%1 s)").arg(tempo.elapsed() / 1000.0, 0, 'f', 1) << '\n';
    return 0;
}
