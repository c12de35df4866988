// The thumbnail page of the atlas: how long a page fill takes (18 photographs decoded at their
// drawn size, on every core, handed to their boxes) against the floor of reading the same 18
// files one after the other at that size with Qt's reader, and how long paging back to a page just
// seen takes. Medians over the pages of one genus; every page is new to the shared cache.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"
#include "bench/supporto/foto.h"
#include "bench/supporto/misure.h"

#include "controls/griglia.h"
#include "controls/immagine.h"
#include "common/tesmi_mod.h"
#include "archive/percorsi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

using Misure::mediana;
using Misure::ms;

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
    for (int i = 1; i <= 18 * pagine; ++i)
        Misure::scriviFoto(b.cartellaFoto() + QStringLiteral("/Delta_s%1.jpg").arg(i, 3, 10, QLatin1Char('0')), i, dimensione, 3000);
    Percorsi::dimenticaElenchi();

    Registratori r;
    Tesmi1 *f = apriAtlante();
    if (!f)
        return 1;
    f->Sistematica_NodeClick(4);

    // Ratios are taken page by page (each against the floor measured just before it), then the
    // median: the machine's load moves both alike.
    std::vector<double> pavimento, riempimento, ritorno, rapportoNuova, rapportoVista;
    const QSize disegnata = f->Foto[1]->dimensioneDiDecodifica();
    for (int p = 1; p < pagine; ++p) {
        // The floor: the next page's 18 files read one after the other at the drawn size.
        QElapsedTimer t;
        t.start();
        for (int k = 1; k <= 18; ++k) {
            const QString nome = f->mshListaFoto->TextMatrix(p * 18 + k, 5);
            QImageReader lettore(*Percorsi::risolvi(TesmiMod::PercorsoFoto, nome));
            lettore.setScaledSize(disegnata);
            (void)lettore.read();
        }
        pavimento.push_back(ms(t));

        t.start();
        f->Avanti_Click();
        riempimento.push_back(ms(t));

        t.start();
        f->Indietro_Click();
        ritorno.push_back(ms(t));
        f->Avanti_Click();
        rapportoNuova.push_back(riempimento.back() / pavimento.back());
        rapportoVista.push_back(ritorno.back() / pavimento.back());
    }
    const double pav = mediana(pavimento), rie = mediana(riempimento), rit = mediana(ritorno);
    std::printf("Pagina di 18 miniature da %dx%d, disegnate a %dx%d, %d pagine (mediane)\n", dimensione.width(),
                dimensione.height(), disegnata.width(), disegnata.height(), pagine - 1);
    std::printf("  pavimento (lettura in serie):  %8.2f ms\n", pav);
    std::printf("  RiempiPaginaFoto, pagina nuova: %8.2f ms  rapporto %.2f\n", rie, mediana(rapportoNuova));
    std::printf("  pagina appena vista (Indietro): %8.2f ms  rapporto %.3f\n", rit, mediana(rapportoVista));
    chiudiTutto();
    return 0;
}
