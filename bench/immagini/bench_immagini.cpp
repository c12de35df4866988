// How much the image box pays to show a picture, against the floor of decoding the same file
// straight with Qt's reader: a page of 18 thumbnails, a fitted photograph, and reading a natural
// size. Medians over several rounds; the shared cache is bypassed by using new sizes each round.
#include "controls/immagine.h"
#include "bench/supporto/foto.h"
#include "bench/supporto/misure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QString scriviJpeg(const QString &dir, int i, QSize s)
{
    const QString f = QStringLiteral("%1/foto_%2.jpg").arg(dir).arg(i);
    Misure::scriviFoto(f, i, s, 4000);
    return f;
}

using Misure::misura;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const int giri = 7;

    for (const QSize dimensione : {QSize(1600, 1200), QSize(4000, 3000)}) {
        std::vector<QString> file;
        for (int i = 0; i < 18; ++i)
            file.push_back(scriviJpeg(dir.path(), i + dimensione.width(), dimensione));

        // A page of 18 thumbnails of 1695 x 1215 twips (113 x 81 pixels).
        const double pavimento = misura([&](int g) {
            for (const auto &f : file) {
                QImageReader r(f);
                r.setScaledSize(QSize(113 + g, 81 + g));
                (void)r.read();
            }
        }, giri);
        const double pagina = misura([&](int g) {
            for (const auto &f : file)
                (void)ImageBox::decodifica(f, QSize(113 + g + giri, 81 + g + giri));
        }, giri);
        const double intera = misura([&](int) {
            for (const auto &f : file) {
                QImageReader r(f);
                (void)r.read();
            }
        }, 3);

        // Natural size from the header, against a full decode of the same file.
        const double intestazione = misura([&](int) {
            QSize s;
            for (const auto &f : file)
                ImageBox::leggiIntestazione(f, &s);
        }, giri);

        // The fitted photograph: 8500 x 6375 twips (567 x 425 pixels).
        const double foto = misura([&](int g) { (void)ImageBox::decodifica(file[0], QSize(567 + g, 425 + g)); }, giri);
        const double fotoPavimento = misura([&](int g) {
            QImageReader r(file[0]);
            r.setScaledSize(QSize(567 + g + giri, 425 + g + giri));
            (void)r.read();
        }, giri);

        std::printf("%dx%d JPEG\n", dimensione.width(), dimensione.height());
        std::printf("  page of 18 thumbnails: %.1f ms, floor (Qt reader, scaled) %.1f ms, ratio %.2f; full decode %.1f ms (%.1fx slower)\n",
                    pagina, pavimento, pagina / pavimento, intera, intera / pagina);
        std::printf("  natural size of 18 files from headers: %.2f ms (full decode %.1f ms)\n", intestazione, intera);
        std::printf("  fitted photograph: %.1f ms, floor %.1f ms, ratio %.2f\n", foto, fotoPavimento, foto / fotoPavimento);
    }
    return 0;
}
