// What the picture module pays to show camera-like photographs, against the floor of decoding the
// same files one after the other with libjpeg-turbo alone at their drawn size: a new page of 18
// thumbnails (with and without the cameras' EXIF thumbnails), a page seen before, one fitted
// photograph, and the natural sizes. Medians; ratios against the floor measured in the same run.
#include "bench/supporto/foto_camera.h"
#include "bench/supporto/misure.h"
#include "pictures/immagini.h"
#include "pictures/pagina_miniature.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Misure::misura;

std::vector<PaginaMiniature::Richiesta> pagina(const std::vector<QString> &file, QSize disegnata)
{
    std::vector<PaginaMiniature::Richiesta> r;
    for (const QString &f : file)
        r.push_back({QFileInfo(f).path(), QFileInfo(f).fileName(), QString(), disegnata, QRect()});
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const int giri = 9;
    const QSize miniatura(113, 81), foto(567, 425);
    const int ampiezza = FotoCamera::ampiezzaPer(0.52);

    // Optional argument: only the photographs of this width ("1600" or "4000").
    const int solo = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 0;
    for (const QSize dimensione : {QSize(1600, 1200), QSize(4000, 3000)}) {
        if (solo && dimensione.width() != solo)
            continue;
        std::vector<QString> semplici, conExif;
        for (int i = 0; i < 18; ++i) {
            for (const bool exif : {false, true}) {
                const QString f = QStringLiteral("%1/%2_%3_%4.jpg").arg(dir.path()).arg(dimensione.width()).arg(exif).arg(i);
                FotoCamera::scrivi(f, dimensione, uint32_t(i + 1), exif, ampiezza);
                (exif ? conExif : semplici).push_back(f);
            }
        }
        const double mb = double(QFileInfo(semplici[0]).size()) / 1e6;

        const auto pavimentoDi = [&](const std::vector<QString> &file, QSize s) {
            return misura([&] { for (const auto &f : file) FotoCamera::decodificaScalata(f, s); }, giri);
        };
        const double pavimento = pavimentoDi(semplici, miniatura);
        const double pavimentoExif = pavimentoDi(conExif, miniatura);
        const auto svuota = [] { Immagini::svuotaCache(); };
        // Every thumbnail decoded in the call, slow ones too: the module's whole cost of a page.
        const auto tutte = Immagini::Lente::Decodificate;
        const double nuova = misura([&] { (void)PaginaMiniature::decodifica(pagina(semplici, miniatura), tutte); }, giri, svuota);
        const double nuovaExif = misura([&] { (void)PaginaMiniature::decodifica(pagina(conExif, miniatura), tutte); }, giri, svuota);
        (void)PaginaMiniature::decodifica(pagina(semplici, miniatura), tutte);
        const double vista = misura([&] { (void)PaginaMiniature::decodifica(pagina(semplici, miniatura), tutte); }, giri);

        // One thumbnail on one core, against one file's floor: the module's own cost, apart from
        // what running on both cores gains.
        const double unaPavimento = misura([&] { FotoCamera::decodificaScalata(semplici[1], miniatura); }, giri);
        const double unaModulo = misura([&] { (void)Immagini::miniatura(semplici[1], miniatura); }, giri, svuota);
        const double fotoPavimento = misura([&] { FotoCamera::decodificaScalata(semplici[0], foto); }, giri);
        const double fotoModulo = misura([&] { (void)Immagini::decodifica(semplici[0], foto); }, giri, svuota);
        const double intestazioni = misura([&] { for (const auto &f : semplici) (void)Immagini::naturale(f); }, giri, svuota);

        std::printf("%dx%d, %.2f MB a file, drawn at %dx%d (medians of %d)\n", dimensione.width(), dimensione.height(), mb,
                    miniatura.width(), miniatura.height(), giri);
        std::printf("  floor, 18 files decoded one after the other:  %7.1f ms\n", pavimento);
        std::printf("  new page of 18 thumbnails:                   %7.1f ms  ratio %.3f  (target <= 0.55)\n", nuova, nuova / pavimento);
        std::printf("  new page, EXIF thumbnails (floor %.1f ms):   %7.1f ms  ratio %.3f  (target <= 0.10)\n", pavimentoExif,
                    nuovaExif, nuovaExif / pavimentoExif);
        std::printf("  one thumbnail on one core: %.2f ms, floor %.2f ms, ratio %.2f\n", unaModulo, unaPavimento,
                    unaModulo / unaPavimento);
        std::printf("  page seen before:                            %7.2f ms  ratio %.4f (target <= 0.02)\n", vista, vista / pavimento);
        std::printf("  one photograph at %dx%d: %.1f ms, floor %.1f ms, ratio %.2f (target <= 1.25)\n", foto.width(),
                    foto.height(), fotoModulo, fotoPavimento, fotoModulo / fotoPavimento);
        std::printf("  natural size of 18 files: %.1f ms\n", intestazioni);
    }
    std::printf("peak resident memory: %.0f MB\n", piccoMB());
    return 0;
}
