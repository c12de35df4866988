// The thumbnail page of the atlas: how long a page fill takes (18 photographs decoded at their
// drawn size, on every core, handed to their boxes) against the floor of decoding the same 18
// files one after the other at that size with libjpeg-turbo alone, and how long paging back to a
// page just seen takes. Camera-like photographs; every other page carries the cameras' 160 x 120
// EXIF thumbnails. Medians over the pages of one genus; every page is new to the shared cache.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"
#include "bench/supporto/foto_camera.h"
#include "bench/supporto/misure.h"

#include "controls/griglia.h"
#include "controls/immagine.h"
#include "common/tesmi_mod.h"
#include "archive/percorsi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

using Misure::mediana;
using Misure::ms;

namespace {

void attendiMiniature(QWidget *f)
{
    for (;;) {
        const auto caselle = f->findChildren<ImageBox *>(QStringLiteral("Foto"));
        if (std::none_of(caselle.begin(), caselle.end(), [](const ImageBox *b) { return b->inAttesa(); }))
            return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pagine = 13;
    const QSize dimensione(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1600,
                           argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 1200);

    BaseProva b;
    const QString div = QStringLiteral("Alfa"), cla = QStringLiteral("Beta"), fam = QStringLiteral("Gamma"),
                  gen = QStringLiteral("Delta");
    b.genere(10, div, cla, fam, gen, {"1", "1", "1", "1"});
    for (int i = 1; i <= 18 * pagine; ++i) {
        const QString sp = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0'));
        b.specie(div, cla, fam, gen, sp, i);
        b.foto(div, cla, fam, gen, gen + QLatin1Char(' ') + sp, gen + QLatin1Char('_') + sp + QStringLiteral(".jpg"), 0);
    }
    if (!b.scrivi())
        return 1;
    // A pool of 18 photographs of each kind; every page's files are hard links to it, as the largest
    // demo folder makes them, so the files are many and the disk stays small.
    const int ampiezza = FotoCamera::ampiezzaPer(0.52);
    for (int k = 0; k < 36; ++k)
        FotoCamera::scrivi(b.cartellaFoto() + QStringLiteral("/pool%1.jpg").arg(k), dimensione, uint32_t(k + 1), k >= 18, ampiezza);
    for (int i = 1; i <= 18 * pagine; ++i) {
        const int pagina = (i - 1) / 18;
        const QString pool = b.cartellaFoto() + QStringLiteral("/pool%1.jpg").arg((pagina % 2) * 18 + (i - 1) % 18);
        const QString file = b.cartellaFoto() + QStringLiteral("/Delta_s%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        QFile::remove(file);   // the test archive writes a small picture of its own under each name
        if (::link(QFile::encodeName(pool).constData(), QFile::encodeName(file).constData()) != 0)
            return 1;
    }
    Percorsi::dimenticaElenchi();

    Registratori r;
    Tesmi1 *f = apriAtlante();
    if (!f)
        return 1;
    f->Sistematica_NodeClick(4);

    // Ratios are taken page by page (each against the floor measured just before it), then the
    // median: the machine's load moves both alike.
    std::vector<double> pavimento, riempimento, ritorno, rapportoNuova, rapportoExif, rapportoVista;
    const QSize disegnata = presente<ImageBox>(f, "Foto", 1)->dimensioneDiDecodifica();
    for (int p = 1; p < pagine; ++p) {
        // The floor: the next page's 18 files read one after the other at the drawn size.
        QElapsedTimer t;
        t.start();
        for (int k = 1; k <= 18; ++k) {
            const QString nome = presente<Griglia>(f, "mshListaFoto")->TextMatrix(p * 18 + k, 5);
            FotoCamera::decodificaScalata(*Percorsi::risolvi(TesmiMod::PercorsoFoto, nome), disegnata);
        }
        pavimento.push_back(ms(t));

        // Until every thumbnail is drawn: a photograph slow to decode comes back after the fill.
        t.start();
        f->Avanti_Click();
        attendiMiniature(f);
        riempimento.push_back(ms(t));

        t.start();
        f->Indietro_Click();
        ritorno.push_back(ms(t));
        f->Avanti_Click();
        // Page p (0-based) has EXIF thumbnails when p is odd.
        (p % 2 ? rapportoExif : rapportoNuova).push_back(riempimento.back() / pavimento.back());
        rapportoVista.push_back(ritorno.back() / pavimento.back());
    }
    const double pav = mediana(pavimento), rie = mediana(riempimento), rit = mediana(ritorno);
    std::printf("Pagina di 18 miniature da %dx%d, disegnate a %dx%d, %d pagine (mediane)\n", dimensione.width(),
                dimensione.height(), disegnata.width(), disegnata.height(), pagine - 1);
    std::printf("  floor (serial scaled decode): %8.2f ms\n", pav);
    std::printf("  RiempiPaginaFoto, new page:    %8.2f ms  ratio %.3f (target <= 0.55)\n", rie, mediana(rapportoNuova));
    std::printf("  new page with EXIF thumbnails:            ratio %.3f (target <= 0.10)\n", mediana(rapportoExif));
    std::printf("  page just seen (Indietro):     %8.2f ms  ratio %.4f (target <= 0.02)\n", rit, mediana(rapportoVista));
    std::printf("  peak resident memory: %.0f MB\n", piccoMB());
    chiudiTutto();
    return 0;
}
