// bench_attese_interfaccia [giri]
//
// How long the interface thread is kept, at the longest, by each hostile picture (the hostile
// picture suite's shapes), by two sound but heavy photographs and by long files on either side of
// the size read whole at once (Immagini::LetturaImmediata), in each place a photograph is
// shown: the fitted photograph (loaded, its natural size read, painted, its decode come back), the
// enlarged photograph zoomed eight wheel notches (the zoomed part decoded), "Copiare la fotografia",
// and a page of six thumbnails with it among them (filled, painted, any decode left to another
// thread come back).
// Every event the interface thread handles is timed, and every call the driver makes on it in
// place of a user's click, by the thread's own processor time and by the wall clock; a row's figure
// is the longest of them, the median over the rounds (the picture module's cache emptied before
// each). The target: nothing over 100 ms. Each row also gives how far the process's resident
// memory rose over its rounds above what it held when they began (as the hostile suite counts it).

#include "controls/immagine.h"
#include "controls/immagine_zoom.h"
#include "controls/twips.h"
#include "pictures/immagini.h"
#include "pictures/pagina_miniature.h"
#include "pictures/ripieghi.h"
#include "bench/supporto/misure.h"
#include "supporto/file_ostili.h"
#include "supporto/memoria.h"
#include "supporto/registratori.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWheelEvent>
#include <QtTest>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The interface thread's own processor time, ms: on a machine other programs keep busy, the wall
// clock also counts the time the thread waited for a core, which says nothing of the program.
double tempoFilo()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The longest stretch the interface thread spent on one thing: wall clock and its own time.
struct Massimi
{
    double parete = 0, filo = 0;
};

// Times every event the interface thread handles, outermost only (an event handled inside
// another's handler is part of that one's time).
class Applicazione : public QApplication
{
public:
    using QApplication::QApplication;
    Massimi massimi;
    void conta(const QElapsedTimer &t, double filo)
    {
        massimi.parete = std::max(massimi.parete, Misure::ms(t));
        massimi.filo = std::max(massimi.filo, tempoFilo() - filo);
    }
    bool notify(QObject *o, QEvent *e) override
    {
        if (m_profondita > 0 || QThread::currentThread() != thread())
            return QApplication::notify(o, e);
        ++m_profondita;
        QElapsedTimer t;
        t.start();
        const double filo = tempoFilo();
        const bool r = QApplication::notify(o, e);
        conta(t, filo);
        --m_profondita;
        return r;
    }

private:
    int m_profondita = 0;
};

Applicazione *app = nullptr;

// A call the driver makes on the interface thread, as a handler would, timed like an event.
template <typename F>
void sulFilo(F &&f)
{
    QElapsedTimer t;
    t.start();
    const double filo = tempoFilo();
    f();
    app->conta(t, filo);
}

// Lets the interface thread handle what comes (decodes coming back, a fallback loaded) until the
// thread pool is idle and nothing arrived for a while.
void finoAllaQuiete()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000) {
        QThreadPool::globalInstance()->waitForDone(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (QThreadPool::globalInstance()->activeThreadCount() == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (QThreadPool::globalInstance()->activeThreadCount() == 0)
                return;
        }
    }
}

void dipingi(QWidget *w)
{
    sulFilo([w] { (void)w->grab(QRect(0, 0, 200, 200)); });
}

void rotella(QWidget *w, QPointF punto, int scatti)
{
    QWheelEvent e(punto, w->mapToGlobal(punto), QPoint(), QPoint(0, 120 * scatti), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

struct Esito
{
    Massimi foto, zoom, copia, pagina;
};

// One round of one row: each place's longest wait.
Esito giro(const QString &cartella, const QString &nome)
{
    Esito e;
    // A page of thumbnails with the picture among them, filled as the atlas fills it: decoded in
    // the page's handler and handed to its boxes, a picture slow to decode coming back later.
    Immagini::svuotaCache();
    {
        QWidget finestra;
        finestra.resize(800, 120);
        std::vector<ImageBox *> caselle;
        for (int i = 0; i < 6; ++i) {
            caselle.push_back(new ImageBox(&finestra, QStringLiteral("Foto"), i + 1));
            caselle.back()->setStretch(true);
            caselle.back()->setGeometry(i * 120, 0, 113, 81);
        }
        finestra.show();
        app->massimi = {};
        sulFilo([&] {
            std::vector<PaginaMiniature::Richiesta> pagina;
            for (int i = 0; i < 6; ++i)
                pagina.push_back({cartella, i == 0 ? nome : Ripieghi::Foto, Ripieghi::Foto,
                                  caselle[size_t(i)]->dimensioneDiDecodifica(), caselle[size_t(i)]->ritaglioVisibile()});
            const auto esiti = PaginaMiniature::decodifica(pagina);
            for (size_t i = 0; i < esiti.size(); ++i)
                caselle[i]->impostaMiniatura(esiti[i]);
        });
        dipingi(&finestra);
        finoAllaQuiete();
        dipingi(&finestra);
        e.pagina = app->massimi;
    }
    Immagini::svuotaCache();
    QWidget finestra;
    Twips::posiziona(&finestra, 0, 0, 15465, 11190);
    auto *foto = new ImageBox(&finestra, QStringLiteral("FotoCorrente"));
    foto->setStretch(true);
    auto *grande = new ImmagineZoom(&finestra, QStringLiteral("FotoMax"));
    grande->hide();
    finestra.show();

    app->massimi = {};
    sulFilo([&] {
        // The fitted photograph, as the atlas sizes it: 6375 twips high, as wide as its proportions.
        if (const auto f = Ripieghi::scegli(cartella, nome, Ripieghi::Foto); f && foto->LoadPicture(*f)) {
            const QSize n = foto->dimensioneNaturale();
            Twips::posiziona(foto, 6480, 1080, std::min(15000.0, 6375.0 * n.width() / n.height()), 6375);
        }
    });
    dipingi(foto);
    finoAllaQuiete();
    dipingi(foto);
    e.foto = app->massimi;

    app->massimi = {};
    sulFilo([&] {
        foto->hide();
        static_cast<ImageBox *>(grande)->copiaImmagine(*foto);
        grande->setStretch(true);
        const QSize n = grande->dimensioneNaturale();
        if (!n.isEmpty())
            Twips::posiziona(grande, 120, 120, std::min(15000.0, 10335.0 * n.width() / n.height()), 10335);
        grande->show();
    });
    dipingi(grande);
    finoAllaQuiete();
    rotella(grande, QPointF(100, 75), 8);
    dipingi(grande);
    finoAllaQuiete();
    dipingi(grande);
    e.zoom = app->massimi;

    app->massimi = {};
    std::unique_ptr<QMenu> menu(grande->creaMenu(nullptr));
    sulFilo([&] { menu->actions()[1]->trigger(); });
    finoAllaQuiete();
    e.copia = app->massimi;
    QApplication::clipboard()->clear();
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Applicazione a(argc, argv);
    // A message ("non si è potuta leggere") would wait for a click: recorded instead.
    const Registratori messaggi;
    app = &a;
    const int giri = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString cartella = dir.path();
    if (!JpegProva::scrivi(cartella + QLatin1Char('/') + Ripieghi::Foto,
                           JpegProva::codifica(JpegProva::tinta(QSize(64, 48), Qt::gray))))
        return 1;
    const QStringList casi = {
        QStringLiteral("cut body"), QStringLiteral("progressive bomb"), QStringLiteral("baseline claiming 14000x14000"),
        QStringLiteral("large 7000x5000"), QStringLiteral("extraneous bytes"), QStringLiteral("150000 empty APP1 segments"),
        QStringLiteral("60000 scans"), QStringLiteral("arithmetic bomb"), QStringLiteral("CMYK progressive bomb"),
        QStringLiteral("CMYK cut"), QStringLiteral("CMYK"), QStringLiteral("large progressive 4000x3000"),
        QStringLiteral("wide 30000x1"), QStringLiteral("later scan naming no component"), QStringLiteral("fifo"),
        QStringLiteral("7 MB body"), QStringLiteral("12 MB body, cut"), QStringLiteral("100 MB body"),
    };
    std::printf("longest wait of the interface thread, ms: its own processor time (wall clock in brackets),\n"
                "medians of %d rounds; target <= 100\n", giri);
    std::printf("%-32s %18s %18s %18s %18s %9s\n", "picture", "photo", "zoomed", "copied", "thumbnail page", "peak +MB");
    double peggiore = 0, peggioreParete = 0;
    for (const QString &caso : casi) {
        const QString nome = QStringLiteral("%1.jpg").arg(QString(caso).remove(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('_')));
        if (!FileOstili::crea(caso, cartella + QLatin1Char('/') + nome)) {
            std::printf("%-32s not written\n", qPrintable(caso));
            continue;
        }
        std::vector<double> f[4], p[4];
        azzeraPicco();
        const double base = piccoMB();
        for (int g = 0; g < giri; ++g) {
            const Esito e = giro(cartella, nome);
            int k = 0;
            for (const Massimi &m : {e.foto, e.zoom, e.copia, e.pagina})
                f[k].push_back(m.filo), p[k++].push_back(m.parete);
        }
        std::printf("%-32s", qPrintable(caso));
        for (int k = 0; k < 4; ++k) {
            const double mf = Misure::mediana(f[k]), mp = Misure::mediana(p[k]);
            peggiore = std::max(peggiore, mf);
            peggioreParete = std::max(peggioreParete, mp);
            std::printf(" %8.1f (%7.1f)", mf, mp);
        }
        std::printf(" %9.0f\n", piccoMB() - base);
    }
    std::printf("longest of all: %.1f ms (wall clock %.1f ms); peak resident memory %.0f MB\n", peggiore, peggioreParete,
                piccoMB());
    return 0;
}
