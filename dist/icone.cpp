// tesmi-icone <cartella>: writes the program's icon into an hicolor theme tree under the folder,
// at every size the desktop asks for, drawn by the same code as the window's icon. Run by the build.

#include "common/grafica.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {
// A build step speaks only when it fails.
void messaggi(QtMsgType tipo, const QMessageLogContext &, const QString &testo)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        std::fprintf(stderr, "tesmi-icone: %s\n", qPrintable(testo));
}
} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(messaggi);
    // Drawn off screen at build time: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Uso: tesmi-icone <cartella>\n");
        return 64;
    }
    const QDir radice(QString::fromLocal8Bit(argv[1]));
    for (int lato : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString cartella = QStringLiteral("hicolor/%1x%1/apps").arg(lato);
        const QString file = radice.filePath(cartella + QStringLiteral("/" TESMI_ID_APPLICAZIONE ".png"));
        if (!radice.mkpath(cartella) || !Grafica::iconaProgramma(lato).save(file, "PNG")) {
            std::fprintf(stderr, "tesmi-icone: non si scrive «%s»\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
