// Hostile files in a picture's place, one row each: what the place shows (the picture or its
// folder's fallback), the window still usable, the folder unchanged, no message, and memory
// bounded. A row that would hang is ended by a watchdog instead of stalling the suite.
#include "supporto/controlli.h"
#include "supporto/file_ostili.h"
#include "supporto/jpeg_prova.h"
#include "supporto/memoria.h"
#include "supporto/plugin_jpeg.h"

#include "morphology/tesmi2.h"
#include "app/menu.h"
#include "archive/percorsi.h"
#include "controls/albero.h"
#include "controls/immagine.h"
#include "controls/twips.h"
#include "pictures/immagini.h"
#include "pictures/pagina_miniature.h"
#include "pictures/ripieghi.h"
#include "supporto/registratori.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace JpegProva;

namespace {

// Ends the process with a clear failure if a row takes longer than its limit.
class Guardiano
{
public:
    explicit Guardiano(const QString &riga, int secondi = 20)
        : m_filo([this, riga, secondi] {
              std::unique_lock l(m_m);
              if (!m_cv.wait_for(l, std::chrono::seconds(secondi), [this] { return m_fine; }))
                  qFatal("row «%s» still running after %d s: it hangs", qPrintable(riga), secondi);
          })
    {
    }
    ~Guardiano()
    {
        {
            std::lock_guard l(m_m);
            m_fine = true;
        }
        m_cv.notify_one();
        m_filo.join();
    }

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_fine = false;
    std::thread m_filo;
};

// Every entry of a folder with its kind, size and time: "unchanged" means this list is the same.
QStringList istantanea(const QString &cartella)
{
    QStringList voci;
    QDirIterator it(cartella, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        struct stat s {};
        ::lstat(QFile::encodeName(it.filePath()).constData(), &s);
        voci << QStringLiteral("%1 %2 %3 %4").arg(it.filePath()).arg(s.st_mode).arg(s.st_size).arg(s.st_mtim.tv_nsec);
    }
    voci.sort();
    return voci;
}

Albero *albero(QWidget *w) { return w->findChild<Albero *>(QStringLiteral("TreeView1")); }
ImageBox *box(QWidget *w, const char *nome) { return w->findChild<ImageBox *>(QString::fromUtf8(nome)); }


QString nome(const ImageBox *b) { return b->haImmagine() ? QFileInfo(b->fileImmagine()).fileName() : QString(); }

// What the box shows once a decode it sent to another thread has come back.
QImage vistaPronta(ImageBox *b, const QRect &r)
{
    b->grab(r);   // the first paint asks for the picture
    // Still waiting after a minute: a null picture, which every caller rejects.
    if (!QTest::qWaitFor([b] { return !b->inAttesa(); }, 60000))
        return QImage();
    return b->grab(r).toImage();
}

bool bianco(const QImage &vista, QPoint p)
{
    const QColor c = vista.pixelColor(p);
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

} // namespace

class TestImmaginiOstili : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Immagini::svuotaCache();
        Percorsi::dimenticaElenchi();
        Finestre::scaricaTutte();
        Finestre::registraPrincipale(QStringLiteral("Menu"), [] { return new Menu; });
        Finestre::registra(QStringLiteral("Tesmi2"), [] { return new Tesmi2; });
    }
    void cleanup() { Finestre::scaricaTutte(); }

    // "page": the lesson page D8 of the morphology window, drawn at its own size; "photo": a
    // species photograph fitted as the atlas fits it (6375 twips high, as wide as its proportions
    // make it) in a window of the atlas's size; "thumbnail": one of a page of thumbnails decoded
    // together. The fallbacks are mid grey, every good picture white.
    void immagineOstile_data()
    {
        QTest::addColumn<QString>("luogo");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("mostrata");
        QTest::newRow("page: FIFO") << "page" << "fifo" << false;
        QTest::newRow("page: device") << "page" << "device" << false;
        QTest::newRow("page: socket") << "page" << "socket" << false;
        QTest::newRow("page: cut body") << "page" << "cut body" << false;
        QTest::newRow("page: progressive bomb 14000x14000") << "page" << "progressive bomb" << false;
        QTest::newRow("page: baseline claiming 14000x14000") << "page" << "baseline claiming 14000x14000" << false;
        QTest::newRow("page: extraneous bytes before a marker") << "page" << "extraneous bytes" << true;
        QTest::newRow("page: large valid 7000x5000") << "page" << "large 7000x5000" << true;
        QTest::newRow("page: 150000 empty APP1 segments") << "page" << "150000 empty APP1 segments" << true;
        QTest::newRow("page: progressive of 60000 scans") << "page" << "60000 scans" << false;
        QTest::newRow("page: arithmetic 64x48 claiming 14000x14000") << "page" << "arithmetic bomb" << false;
        QTest::newRow("page: CMYK progressive claiming 4000x4000") << "page" << "CMYK progressive bomb" << false;
        QTest::newRow("page: CMYK cut in half") << "page" << "CMYK cut" << false;
        QTest::newRow("page: CMYK") << "page" << "CMYK" << true;
        QTest::newRow("page: a later scan naming no component") << "page" << "later scan naming no component" << false;
        QTest::newRow("page: 12 MB body") << "page" << "12 MB body" << true;
        QTest::newRow("page: 12 MB body, cut") << "page" << "12 MB body, cut" << false;
        QTest::newRow("photo: FIFO") << "photo" << "fifo" << false;
        QTest::newRow("photo: cut body") << "photo" << "cut body" << false;
        QTest::newRow("photo: progressive bomb 14000x14000") << "photo" << "progressive bomb" << false;
        QTest::newRow("photo: wide 1000x1") << "photo" << "wide 1000x1" << true;
        QTest::newRow("photo: wide 30000x1") << "photo" << "wide 30000x1" << true;
        QTest::newRow("photo: large valid 7000x5000") << "photo" << "large 7000x5000" << true;
        QTest::newRow("photo: large progressive 4000x3000") << "photo" << "large progressive 4000x3000" << true;
        QTest::newRow("photo: 150000 empty APP1 segments") << "photo" << "150000 empty APP1 segments" << true;
        QTest::newRow("photo: progressive of 60000 scans") << "photo" << "60000 scans" << false;
        QTest::newRow("photo: arithmetic 64x48 claiming 14000x14000") << "photo" << "arithmetic bomb" << false;
        QTest::newRow("photo: CMYK progressive claiming 4000x4000") << "photo" << "CMYK progressive bomb" << false;
        QTest::newRow("photo: CMYK cut in half") << "photo" << "CMYK cut" << false;
        QTest::newRow("photo: a later scan naming no component") << "photo" << "later scan naming no component" << false;
        QTest::newRow("photo: large progressive, a later scan naming no component")
            << "photo" << "large progressive, a later scan naming no component" << false;
        QTest::newRow("photo: 12 MB body") << "photo" << "12 MB body" << true;
        QTest::newRow("photo: 12 MB body, cut") << "photo" << "12 MB body, cut" << false;
        QTest::newRow("thumbnail: FIFO") << "thumbnail" << "fifo" << false;
        QTest::newRow("thumbnail: socket") << "thumbnail" << "socket" << false;
        QTest::newRow("thumbnail: cut body") << "thumbnail" << "cut body" << false;
        QTest::newRow("thumbnail: progressive bomb 14000x14000") << "thumbnail" << "progressive bomb" << false;
        QTest::newRow("thumbnail: large valid 7000x5000") << "thumbnail" << "large 7000x5000" << true;
        QTest::newRow("thumbnail: 150000 empty APP1 segments") << "thumbnail" << "150000 empty APP1 segments" << true;
        QTest::newRow("thumbnail: progressive of 60000 scans") << "thumbnail" << "60000 scans" << false;
        QTest::newRow("thumbnail: arithmetic 64x48 claiming 14000x14000") << "thumbnail" << "arithmetic bomb" << false;
        QTest::newRow("thumbnail: CMYK progressive claiming 4000x4000") << "thumbnail" << "CMYK progressive bomb" << false;
        QTest::newRow("thumbnail: CMYK cut in half") << "thumbnail" << "CMYK cut" << false;
        QTest::newRow("thumbnail: a later scan naming no component") << "thumbnail" << "later scan naming no component" << false;
        QTest::newRow("thumbnail: large progressive 4000x3000") << "thumbnail" << "large progressive 4000x3000" << true;
        QTest::newRow("thumbnail: large progressive, a later scan naming no component")
            << "thumbnail" << "large progressive, a later scan naming no component" << false;
        QTest::newRow("thumbnail: 12 MB body") << "thumbnail" << "12 MB body" << true;
        QTest::newRow("thumbnail: 12 MB body, cut") << "thumbnail" << "12 MB body, cut" << false;
    }
    void immagineOstile()
    {
        QFETCH(QString, luogo);
        QFETCH(QString, caso);
        QFETCH(bool, mostrata);
        QTemporaryDir dir;
        const bool pagina = luogo == QLatin1String("page");
        const QString cartella = dir.filePath(pagina ? QStringLiteral("Morfologia") : QStringLiteral("FotoTesmi"));
        QVERIFY(QDir().mkpath(cartella));
        const QString ripiego = pagina ? Ripieghi::PaginaMorfologia : Ripieghi::Foto;
        QVERIFY(scrivi(cartella + QLatin1Char('/') + ripiego, codifica(tinta(QSize(64, 48), Qt::gray))));
        const QString nomeFile = pagina ? QStringLiteral("D8.jpg") : QStringLiteral("Rosa_canina.jpg");
        if (pagina)
            for (const char *k : {"A", "D9"})
                QVERIFY(scrivi(cartella + QLatin1Char('/') + QLatin1String(k) + QStringLiteral(".jpg"),
                               codifica(tinta(QSize(40, 30), Qt::white))));
        QVERIFY2(FileOstili::crea(caso, cartella + QLatin1Char('/') + nomeFile), qPrintable(caso));
        // A file too large to read whole where it is asked for is judged by its head there, and
        // shown or given up once its decode, on another thread, has read it all.
        const bool grande = caso.contains(QLatin1String(" MB body"));
        QCOMPARE(grande, QFileInfo(cartella + QLatin1Char('/') + nomeFile).size() > Immagini::LetturaImmediata);
        Percorsi::dimenticaElenchi();
        const QStringList prima = istantanea(dir.path());

        Registratori r;
        QElapsedTimer tempo;
        azzeraPicco();
        const double base = piccoMB();
        {
            Guardiano g(QString::fromUtf8(QTest::currentDataTag()));
            tempo.start();
            if (pagina) {
                const QString corrente = QDir::currentPath();
                QDir::setCurrent(dir.path());
                auto *w = static_cast<Tesmi2 *>(Finestre::mostra(QStringLiteral("Tesmi2")));
                QDir::setCurrent(corrente);
                QVERIFY(w);
                cliccaNodo(albero(w), QStringLiteral("D8"));
                ImageBox *note = box(w, "NoteBmp");
                if (grande)
                    QCOMPARE(nome(note), nomeFile);
                // Grabbing a rectangle, as a window paints: the whole 7000x5000 box would be a 134 MB
                // pixmap. A file whose data fails only when decoded gives way to the fallback then.
                vistaPronta(note, QRect(0, 0, 50, 50));
                QTRY_COMPARE(nome(note), mostrata ? nomeFile : ripiego);
                const QImage vista = vistaPronta(note, QRect(0, 0, 50, 50));
                QVERIFY(!vista.isNull());
                QCOMPARE(bianco(vista, QPoint(10, 10)), mostrata);
                QVERIFY(mostrata || vista.pixelColor(10, 10).alpha() == 255);   // the fallback's grey, not an empty box
                // The window goes on: the next page shows.
                QTest::mouseClick(box(w, "FrecciaAvanti"), Qt::LeftButton);
                QCOMPARE(w->ChiaveCorrente, QStringLiteral("D9"));
                QCOMPARE(nome(note), QStringLiteral("D9.jpg"));
            } else if (luogo == QLatin1String("thumbnail")) {
                // Three thumbnails of a page filled as the atlas fills it, the hostile file in the middle.
                QWidget finestra;
                finestra.resize(400, 100);
                std::vector<ImageBox *> caselle;
                std::vector<PaginaMiniature::Richiesta> pagina;
                for (int k = 0; k < 3; ++k) {
                    caselle.push_back(new ImageBox(&finestra, QStringLiteral("Foto"), k));
                    caselle.back()->setStretch(true);
                    caselle.back()->setGeometry(k * 120, 0, 113, 81);
                    pagina.push_back({cartella, k == 1 ? nomeFile : ripiego, ripiego,
                                      caselle.back()->dimensioneDiDecodifica(), caselle.back()->ritaglioVisibile()});
                }
                const auto esiti = PaginaMiniature::decodifica(pagina);
                QCOMPARE(esiti.size(), size_t(3));
                for (int k = 0; k < 3; ++k)
                    caselle[size_t(k)]->impostaMiniatura(esiti[size_t(k)]);
                // The large pictures are the ones slow to decode: the page's fill leaves them to
                // another thread, whatever becomes of them there; the rest it fills itself.
                QCOMPARE(caselle[1]->inAttesa(), grande || caso.startsWith(QLatin1String("large")));
                QVERIFY(!caselle[0]->inAttesa() && !caselle[2]->inAttesa());
                vistaPronta(caselle[1], QRect(0, 0, 113, 81));
                QTRY_COMPARE(nome(caselle[1]), mostrata ? nomeFile : ripiego);
                const QImage vista = vistaPronta(caselle[1], QRect(0, 0, 113, 81));
                QVERIFY(!vista.isNull());
                QCOMPARE(bianco(vista, QPoint(56, 40)), mostrata);
                QVERIFY(mostrata || vista.pixelColor(56, 40).alpha() == 255);   // the fallback's grey, not an empty box
                // The page seen again is filled at once, the slow picture as its box decoded it.
                const auto ancora = PaginaMiniature::decodifica(pagina);
                QVERIFY(!ancora[1].rimandata);
                QCOMPARE(ancora[1].immagine.size(), QSize(113, 81));
                // Its neighbours on the page are untouched by it.
                QCOMPARE(nome(caselle[2]), ripiego);
                QCOMPARE(caselle[2]->grab(QRect(0, 0, 113, 81)).toImage().pixelColor(56, 40).alpha(), 255);
            } else {
                QWidget finestra;
                Twips::posiziona(&finestra, 0, 0, 15465, 11190);
                ImageBox *foto = new ImageBox(&finestra, QStringLiteral("FotoCorrente"));
                foto->setStretch(true);
                QVERIFY(foto->caricaScelta(cartella, nomeFile, Ripieghi::Foto));
                if (grande)
                    QCOMPARE(nome(foto), nomeFile);
                const QSize n = foto->dimensioneNaturale();
                Twips::posiziona(foto, 6480, 1080, 6375.0 * n.width() / n.height(), 6375);
                vistaPronta(foto, QRect(0, 0, 200, 200));
                QTRY_COMPARE(nome(foto), mostrata ? nomeFile : ripiego);
                const QImage vista = vistaPronta(foto, QRect(0, 0, 200, 200));
                QVERIFY(!vista.isNull());
                QCOMPARE(bianco(vista, QPoint(100, 100)), mostrata);
                // Drawn: the fallback's grey, not an empty box.
                QVERIFY(mostrata || vista.pixelColor(100, 100).alpha() == 255);
                // The box goes on: the fallback loads and draws.
                QVERIFY(foto->LoadPicture(cartella, ripiego));
                QVERIFY(!foto->grab(QRect(0, 0, 50, 50)).toImage().isNull());
            }
        }
        const double picco = piccoMB() - base;
        qInfo("%s: %.0f ms, peak memory +%.1f MB", QTest::currentDataTag(), double(tempo.elapsed()), picco);
        // A full decode of the 7000x5000 picture alone would take 134 MB; the bomb 560 MB. A
        // sanitized program keeps freed blocks in its quarantine for a while: a wider bound there,
        // still under the bomb's full decode.
#ifdef TESMI_SANITIZZATO
        constexpr double PiccoAmmesso = 128;
#else
        constexpr double PiccoAmmesso = 64;
#endif
        QVERIFY2(picco < PiccoAmmesso, qPrintable(QString::number(picco)));
        QVERIFY(r.messaggi.isEmpty());
        QCOMPARE(istantanea(dir.path()), prima);
    }

    // A picture slow to decode leaves the interface thread, and the newest request always wins:
    // the box ends with the last picture asked for, never with one asked for before it.
    void richiestaPiuRecente_data()
    {
        QTest::addColumn<bool>("primaLenta");
        QTest::addColumn<bool>("secondaLenta");
        QTest::newRow("slow, then quick") << true << false;
        QTest::newRow("slow, then slow") << true << true;
        QTest::newRow("quick, then slow") << false << true;
    }
    void richiestaPiuRecente()
    {
        QFETCH(bool, primaLenta);
        QFETCH(bool, secondaLenta);
        QTemporaryDir dir;
        // Flat pictures encode at once; a progressive 3000 x 2000 one still costs ten passes over
        // its 140,000 blocks to decode.
        auto file = [&](bool lenta, const QColor &c) {
            const QString nome = dir.filePath(QStringLiteral("%1_%2.jpg").arg(lenta).arg(c.name().mid(1)));
            const QSize s = lenta ? QSize(3000, 2000) : QSize(300, 200);
            return scrivi(nome, codifica(tinta(s, c), 90, lenta)) ? nome : QString();
        };
        const QString prima = file(primaLenta, Qt::red), seconda = file(secondaLenta, Qt::blue);
        QWidget finestra;
        finestra.resize(400, 300);
        auto *b = new ImageBox(&finestra, QStringLiteral("FotoCorrente"));
        b->setStretch(true);
        b->setGeometry(0, 0, 300, 200);
        QVERIFY(b->LoadPicture(prima));
        b->grab();
        QCOMPARE(b->inAttesa(), primaLenta);
        QVERIFY(b->LoadPicture(seconda));
        const QImage vista = vistaPronta(b, QRect(0, 0, 300, 200));
        QVERIFY(!vista.isNull());
        auto blu = [](const QColor &c) { return c.blue() > 200 && c.red() < 50 && c.green() < 50; };
        QVERIFY(blu(vista.pixelColor(150, 100)));
        // A late result for the first picture, had there been one, is dropped.
        QTest::qWait(primaLenta ? 2000 : 0);
        QVERIFY(blu(b->grab(QRect(0, 0, 300, 200)).toImage().pixelColor(150, 100)));
    }

    // A camera file too large to read in the page's fill still shows as its camera's thumbnail on
    // the page: its box decodes it on another thread as a thumbnail, not as the photograph.
    void miniaturaCameraDiFileLungo()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Rosa_canina.jpg"));
        QVERIFY(FileOstili::crea(QStringLiteral("12 MB body"), file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray foto = f.readAll();
        f.close();
        QVERIFY(scrivi(file, conExif(foto, 1, codifica(tinta(QSize(160, 120), Qt::magenta)))));
        QVERIFY(QFileInfo(file).size() > Immagini::LetturaImmediata);
        QWidget finestra;
        finestra.resize(200, 100);
        auto *b = new ImageBox(&finestra, QStringLiteral("Foto"), 0);
        b->setStretch(true);
        b->setGeometry(0, 0, 113, 81);
        const auto esiti = PaginaMiniature::decodifica(
            {{dir.path(), QStringLiteral("Rosa_canina.jpg"), QString(), b->dimensioneDiDecodifica(), b->ritaglioVisibile()}});
        QVERIFY(esiti[0].rimandata);
        b->impostaMiniatura(esiti[0]);
        QVERIFY(b->inAttesa());
        const QColor c = vistaPronta(b, QRect(0, 0, 113, 81)).pixelColor(56, 40);
        QVERIFY2(c.red() > 200 && c.green() < 60 && c.blue() > 200, qPrintable(c.name()));
    }

    // Every JPEG file went through the module's own reader: Qt's JPEG plugin, which knows none of
    // its bounds, never entered the process.
    void cleanupTestCase() { QVERIFY(!pluginJpegCaricato()); }
};

QTEST_MAIN(TestImmaginiOstili)
#include "tst_immagini_ostili.moc"
