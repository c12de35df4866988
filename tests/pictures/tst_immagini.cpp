// The picture module on its own: natural size, orientation, a cut-off or damaged body, the part of
// a picture decoded for what a box shows, the camera's embedded thumbnail, the cache.
#include "supporto/jpeg_prova.h"
#include "supporto/plugin_jpeg.h"
#include "pictures/immagini.h"
#include "pictures/pagina_miniature.h"
#include "pictures/ripieghi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace JpegProva;
Q_DECLARE_METATYPE(JpegProva::Segni)

namespace {

// The colour at the middle of a decoded picture, to tell which picture was drawn.
QColor centro(const QImage &img) { return img.pixelColor(img.width() / 2, img.height() / 2); }
bool vicino(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// Four quadrants of four colours: after any turn or mirror, each corner tells where it went.
QImage quadranti(QSize s)
{
    QImage img(s, QImage::Format_RGB32);
    QPainter p(&img);
    const int w = s.width() / 2, h = s.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, s.width() - w, h, Qt::green);
    p.fillRect(0, h, w, s.height() - h, Qt::blue);
    p.fillRect(w, h, s.width() - w, s.height() - h, Qt::yellow);
    return img;
}


// The real photographs copied into the project (README there).
QString fotoReale(const QString &nome) { return QStringLiteral(TESMI_TEST_DATI "/foto-reali/") + nome; }

// Mean difference per channel of two pictures of one size, of 255.
double differenza(const QImage &a, const QImage &b)
{
    double somma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            somma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return somma / (3.0 * a.width() * a.height());
}

// A Lanczos (a = 3) reduction of `img` to `s`, one direction at a time in floating point: the
// reference a careful independent reduction gives, computed here rather than by the code tested.
QImage lanczos(const QImage &img, QSize s)
{
    using Piano = std::vector<float>;   // rows of w pixels, three channels each
    auto peso = [](double x) {
        if (x == 0)
            return 1.0;
        if (std::abs(x) >= 3)
            return 0.0;
        const double px = M_PI * x;
        return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
    };
    // Reduces the `n` samples a stride `passo` apart, `righe` times (each a `salto` further), to `m`.
    auto riduci = [&](const Piano &in, int n, int m, int righe, qsizetype passo, qsizetype salto, qsizetype passoOut,
                      qsizetype saltoOut, Piano &out) {
        const double k = double(n) / m;
        for (int j = 0; j < m; ++j) {
            const double c = (j + 0.5) * k - 0.5;
            const int da = int(std::floor(c - 3 * k)), a = int(std::ceil(c + 3 * k));
            std::vector<std::pair<int, double>> pesi;
            double totale = 0;
            for (int i = da; i <= a; ++i) {
                const double w = peso((i - c) / k);
                pesi.emplace_back(std::clamp(i, 0, n - 1), w);
                totale += w;
            }
            for (int r = 0; r < righe; ++r)
                for (int ch = 0; ch < 3; ++ch) {
                    double v = 0;
                    for (const auto &[i, w] : pesi)
                        v += w * in[size_t(r * salto + i * passo + ch)];
                    out[size_t(r * saltoOut + j * passoOut + ch)] = float(v / totale);
                }
        }
    };
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    Piano a(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = reinterpret_cast<const QRgb *>(rgb.constScanLine(y))[x];
            float *q = &a[(size_t(y) * w + x) * 3];
            q[0] = qRed(p), q[1] = qGreen(p), q[2] = qBlue(p);
        }
    Piano b(size_t(s.width()) * h * 3);
    riduci(a, w, s.width(), h, 3, qsizetype(w) * 3, 3, qsizetype(s.width()) * 3, b);
    Piano c(size_t(s.width()) * s.height() * 3);
    riduci(b, h, s.height(), s.width(), qsizetype(s.width()) * 3, 3, qsizetype(s.width()) * 3, 3, c);
    QImage out(s, QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const float *q = &c[(size_t(y) * s.width() + x) * 3];
            auto v = [](float f) { return std::clamp(int(std::lround(f)), 0, 255); };
            out.setPixel(x, y, qRgb(v(q[0]), v(q[1]), v(q[2])));
        }
    return out;
}

} // namespace

class TestImmagini : public QObject
{
    Q_OBJECT
private slots:
    void init() { Immagini::svuotaCache(); }

    // Every EXIF orientation, whole and in part, stored as SHORT (the standard) or LONG (as some
    // writers store it): the natural size is upright and each corner of the upright picture holds
    // the stored quadrant the orientation brings there. Stored: red, green above blue, yellow.
    void orientamentoEParte_data()
    {
        QTest::addColumn<int>("orientamento");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("angoli");   // top left, top right, bottom left, bottom right
        const char *angoli[] = {"", "RGBY", "GRYB", "YBGR", "BYRG", "RBGY", "BRYG", "YGBR", "GYRB"};
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("orientation %d", o) << o << 3 << QString::fromLatin1(angoli[o]);
        QTest::addRow("orientation 6 as a LONG") << 6 << 4 << QStringLiteral("BRYG");
        QTest::addRow("orientation 8 as a LONG") << 8 << 4 << QStringLiteral("GYRB");
    }
    void orientamentoEParte()
    {
        QFETCH(int, orientamento);
        QFETCH(int, tipo);
        QFETCH(QString, angoli);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("q.jpg"));
        QVERIFY(scrivi(file, conExif(codifica(quadranti(QSize(320, 240)), 95), orientamento, QByteArray(), tipo)));
        const QSize naturale = orientamento >= 5 ? QSize(240, 320) : QSize(320, 240);
        QCOMPARE(Immagini::naturale(file), std::optional<QSize>(naturale));

        const QHash<QChar, QColor> colore{{u'R', Qt::red}, {u'G', Qt::green}, {u'B', Qt::blue}, {u'Y', Qt::yellow}};
        const QSize disegnata = naturale / 2;
        const QImage intera = Immagini::decodifica(file, disegnata).immagine;
        QCOMPARE(intera.size(), disegnata);
        const QPoint punti[] = {QPoint(10, 10), QPoint(disegnata.width() - 10, 10), QPoint(10, disegnata.height() - 10),
                                QPoint(disegnata.width() - 10, disegnata.height() - 10)};
        for (int k = 0; k < 4; ++k)
            QVERIFY2(vicino(intera.pixelColor(punti[k]), colore[angoli[k]]), qPrintable(QString::number(k)));

        // The lower right quarter alone is the same part of the whole.
        const QRect parte(disegnata.width() / 2 + 5, disegnata.height() / 2 + 5, disegnata.width() / 2 - 5,
                          disegnata.height() / 2 - 5);
        const QImage quarto = Immagini::decodifica(file, disegnata, parte).immagine;
        QCOMPARE(quarto.size(), parte.size());
        QVERIFY(vicino(centro(quarto), colore[angoli[3]]));
        QVERIFY(vicino(quarto.pixelColor(2, 2), intera.pixelColor(parte.topLeft() + QPoint(2, 2))));
    }

    // A body cut off is an unreadable picture, never half a picture; a data error libjpeg recovers
    // from (a stretch lost from the middle, the extraneous bytes before a marker that camera files
    // often carry) shows what the data holds, as any decoder shows it. Every colour model and both
    // codings go through the same checks, and a file that would cost minutes of work is refused.
    void corpo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("leggibile");
        QTest::addColumn<QColor>("colore");   // at the middle, when readable
        const QColor grigio(128, 128, 128), arancio(240, 140, 30);
        QTest::newRow("whole") << "whole" << true << arancio;
        QTest::newRow("extraneous bytes before a marker") << "extraneous" << true << arancio;
        QTest::newRow("a stretch cut from the middle, end marker kept") << "hole" << true << QColor();
        QTest::newRow("body cut at 60%") << "cut" << false << QColor();
        QTest::newRow("cut just before the end marker") << "noend" << false << QColor();
        QTest::newRow("progressive, cut") << "progressive cut" << false << QColor();
        QTest::newRow("header only") << "header" << false << QColor();
        QTest::newRow("not a picture") << "text" << false << QColor();
        QTest::newRow("greyscale") << "grey" << true << grigio;
        QTest::newRow("CMYK") << "cmyk" << true << arancio;
        QTest::newRow("CMYK progressive") << "cmyk progressive" << true << arancio;
        QTest::newRow("CMYK, cut") << "cmyk cut" << false << QColor();
        QTest::newRow("CMYK progressive claiming 4000x4000") << "cmyk bomb" << false << QColor();
        QTest::newRow("arithmetic coding") << "arithmetic" << true << arancio;
        QTest::newRow("arithmetic 64x48 claiming 14000x14000") << "arithmetic bomb" << false << QColor();
        QTest::newRow("progressive, 100 scans") << "scans 100" << true << arancio;
        QTest::newRow("progressive, 60000 scans") << "scans 60000" << false << QColor();
        QTest::newRow("150000 empty APP1 segments before the frame") << "app1 150000" << true << arancio;
        QTest::newRow("segments past 2 MB before the frame") << "app1 600000" << false << QColor();
    }
    void corpo()
    {
        QFETCH(QString, caso);
        QFETCH(bool, leggibile);
        QFETCH(QColor, colore);
        QTemporaryDir dir;
        const QSize s(320, 240);
        // An orange picture with fine grain, so the body is as large as a photograph's.
        QImage img = trama(s, 7);
        QPainter(&img).fillRect(QRect(QPoint(), s), QColor(240, 140, 30, 230));
        const bool progressiva = caso.startsWith(QLatin1String("progressive")) || caso.startsWith(QLatin1String("scans"))
                                 || caso.startsWith(QLatin1String("cmyk p")) || caso == QLatin1String("cmyk bomb");
        const bool cmyk = caso.startsWith(QLatin1String("cmyk"));
        const QByteArray intero = codifica(caso == QLatin1String("grey") ? tinta(s, QColor(128, 128, 128)) : img, 90,
                                           progressiva, cmyk ? JCS_CMYK : JCS_RGB, caso.startsWith(QLatin1String("arith")));
        QByteArray dati = intero;
        if (caso == QLatin1String("extraneous"))
            dati.insert(marcatore(intero, 0xDA), QByteArray("\0\0\0", 3));
        else if (caso.endsWith(QLatin1String("cut")))
            dati = intero.left(intero.size() * 6 / 10);
        else if (caso == QLatin1String("hole"))
            dati = intero.left(intero.size() * 4 / 10) + intero.mid(intero.size() * 7 / 10);
        else if (caso == QLatin1String("noend"))
            dati = intero.left(intero.size() - 2);
        else if (caso == QLatin1String("header"))
            dati = intero.left(marcatore(intero, 0xDA) + 20);
        else if (caso == QLatin1String("text"))
            dati = "questo non e' un JPEG";
        else if (caso == QLatin1String("cmyk bomb"))
            dati = conDimensioni(intero, QSize(4000, 4000));
        else if (caso == QLatin1String("arithmetic bomb"))
            dati = conDimensioni(codifica(trama(QSize(64, 48), 3), 90, false, JCS_RGB, true), QSize(14000, 14000));
        else if (caso.startsWith(QLatin1String("scans "))) {
            // The last scan, a refinement of the brightness's detail, repeated up to the count.
            const qsizetype ultima = intero.lastIndexOf(QByteArray("\xFF\xDA", 2));
            const QByteArray scansione = intero.mid(ultima, intero.size() - 2 - ultima);
            const int gia = int(intero.count(QByteArray("\xFF\xDA", 2)));
            dati = intero.left(intero.size() - 2) + scansione.repeated(caso.mid(6).toInt() - gia) + intero.right(2);
        } else if (caso.startsWith(QLatin1String("app1 ")))
            dati = intero.left(2) + QByteArray("\xFF\xE1\x00\x02", 4).repeated(caso.mid(5).toInt()) + intero.mid(2);
        const QString file = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(scrivi(file, dati));
        QCOMPARE(Immagini::naturale(file).has_value(), leggibile);
        const QImage decodificata = Immagini::decodifica(file, QSize(113, 81)).immagine;
        QCOMPARE(!decodificata.isNull(), leggibile);
        QCOMPARE(!Immagini::miniatura(file, QSize(113, 81)).immagine.isNull(), leggibile);
        if (leggibile && colore.isValid())
            QVERIFY2(vicino(centro(decodificata), colore), qPrintable(centro(decodificata).name()));
    }

    // A thumbnail box draws the camera's own thumbnail when it is at least as large as the box, of
    // the photograph's exact proportions and the file bears no editor's marks; otherwise the
    // photograph itself. Each mark is tried on a thumbnail of another picture (magenta), which
    // must then never be drawn.
    void miniaturaExif_data()
    {
        QTest::addColumn<QSize>("foto");
        QTest::addColumn<QSize>("miniatura");
        QTest::addColumn<QColor>("coloreMiniatura");
        QTest::addColumn<int>("orientamento");
        QTest::addColumn<QSize>("disegnata");
        QTest::addColumn<Segni>("segni");
        QTest::addColumn<bool>("daMiniatura");
        const QColor stesso(Qt::cyan), altro(Qt::magenta);
        const QSize foto(1600, 1200), mini(160, 120), box(113, 81);
        const QByteArray presa("2020:05:01 09:00:00");
        const Segni camera{"Version 1.0", presa, presa, foto, false};
        QTest::newRow("thumbnail box") << foto << mini << stesso << 1 << box << Segni() << true;
        QTest::newRow("as large as the box") << foto << mini << stesso << 1 << QSize(160, 120) << Segni() << true;
        QTest::newRow("box larger than the thumbnail") << foto << mini << stesso << 1 << QSize(200, 150) << Segni() << false;
        QTest::newRow("thumbnail of other proportions") << foto << QSize(160, 90) << stesso << 1 << box << Segni() << false;
        QTest::newRow("turned photograph, turned thumbnail") << foto << mini << stesso << 6 << QSize(81, 113) << Segni() << true;
        QTest::newRow("no thumbnail") << foto << QSize() << stesso << 1 << box << Segni() << false;
        QTest::newRow("a camera's own marks") << foto << mini << stesso << 1 << box << camera << true;
        QTest::newRow("cropped a fraction of a pixel off the thumbnail's proportions")
            << QSize(1600, 1199) << mini << altro << 1 << box << Segni() << false;
        Segni s = camera;
        s.programma = "Adobe Photoshop CC 2019 (Windows)";
        QTest::newRow("Software names an editor") << foto << mini << altro << 1 << box << s << false;
        s = camera;
        s.dataModifica = "2020:05:03 18:30:00";
        QTest::newRow("changed after it was taken") << foto << mini << altro << 1 << box << s << false;
        s = camera;
        s.pixel = QSize(3200, 2400);
        QTest::newRow("the camera's size not the frame's") << foto << mini << altro << 1 << box << s << false;
        s = camera;
        s.storiaXmp = true;
        QTest::newRow("an XMP history of edits") << foto << mini << altro << 1 << box << s << false;
    }
    void miniaturaExif()
    {
        QFETCH(QSize, foto);
        QFETCH(QSize, miniatura);
        QFETCH(QColor, coloreMiniatura);
        QFETCH(int, orientamento);
        QFETCH(QSize, disegnata);
        QFETCH(Segni, segni);
        QFETCH(bool, daMiniatura);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("camera.jpg"));
        const QByteArray mini = miniatura.isValid() ? codifica(tinta(miniatura, coloreMiniatura)) : QByteArray();
        QVERIFY(scrivi(file, conExif(codifica(tinta(foto, Qt::cyan)), orientamento, mini, 3, segni)));

        for (int volta = 0; volta < 2; ++volta) {   // decoded, then from the cache
            const Immagini::Decodificata d = Immagini::miniatura(file, disegnata);
            QCOMPARE(d.immagine.size(), disegnata);
            QCOMPARE(d.naturale, orientamento >= 5 ? foto.transposed() : foto);
            QCOMPARE(d.miniaturaCamera, daMiniatura);
            QVERIFY2(vicino(centro(d.immagine), Qt::cyan), qPrintable(centro(d.immagine).name()));
        }
        // The photograph's own box never takes the thumbnail.
        const Immagini::Decodificata f = Immagini::decodifica(file, disegnata);
        QVERIFY(!f.miniaturaCamera);
        QVERIFY(vicino(centro(f.immagine), Qt::cyan));
    }

    // Real photographs as cameras, phones and editors wrote them: the natural size with the EXIF
    // orientation applied (found after an XMP block too), whether the camera's thumbnail stands for
    // the photograph, one verdict on every path (a recoverable data error shows as far as it
    // decodes), and every thumbnail and fitted photograph within a mean difference of 6 of a Lanczos
    // reduction of the whole picture (a reduction that drops pixels shows moiré, 8 and more).
    void fotoReali_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("naturale");
        QTest::addColumn<bool>("daMiniatura");
        for (int o = 0; o <= 8; ++o)
            QTest::addRow("Landscape_%d", o) << QStringLiteral("Landscape_%1.jpg").arg(o) << QSize(1800, 1200) << false;
        for (int o : {0, 6, 8})
            QTest::addRow("Portrait_%d", o) << QStringLiteral("Portrait_%1.jpg").arg(o) << QSize(1200, 1800) << false;
        QTest::newRow("Exif after XMP") << "xmp_no_exif.jpg" << QSize(322, 466) << false;
        QTest::newRow("cropped, stale camera thumbnail") << "tests_35-empty.jpg" << QSize(2164, 1626) << false;
        // Camera files with no editor's marks: their own thumbnails serve. The GPS file was last
        // changed by the camera maker's transfer program, after it was taken: a mark.
        QTest::newRow("bad restart markers, premature end of a segment") << "corrupted.jpg" << QSize(3648, 2736) << true;
        QTest::newRow("phone, fine detail") << "hdr_iphone_hdr_YES.jpg" << QSize(3264, 2448) << true;
        QTest::newRow("camera with GPS, XMP after the frame") << "gps_DSCN0010.jpg" << QSize(640, 480) << false;
        QTest::newRow("camera with maker block") << "exif-org_canon-ixus.jpg" << QSize(640, 480) << true;
    }
    void fotoReali()
    {
        QFETCH(QString, file);
        QFETCH(QSize, naturale);
        QFETCH(bool, daMiniatura);
        const QString percorso = fotoReale(file);
        QCOMPARE(Immagini::naturale(percorso), std::optional<QSize>(naturale));
        const QImage intera = Immagini::decodifica(percorso, naturale).immagine;
        QCOMPARE(intera.size(), naturale);

        // The thumbnail page's box (stretched as the page stretches it) and the viewer's fitted
        // photograph (6375 twips high: 425 pixels).
        const QSize miniatura(113, 81);
        const QSize adattata(int(std::lround(425.0 * naturale.width() / naturale.height())), 425);
        const Immagini::Decodificata m = Immagini::miniatura(percorso, miniatura);
        QCOMPARE(m.miniaturaCamera, daMiniatura);
        // The module's own reduction, which a thumbnail box makes when the camera's thumbnail does
        // not serve; the camera's thumbnail, sharpened and toned its own way (and whole where the
        // photograph's data has a shifted strip), is the same picture further off: 6.8 to 23.6 on
        // these files, where a stale one showing another framing of the scene is 50 and more.
        const QImage reference = lanczos(intera, miniatura);
        const double dm = differenza(Immagini::decodifica(percorso, miniatura).immagine, reference);
        const double dc = differenza(m.immagine, reference);
        const double df = differenza(Immagini::decodifica(percorso, adattata).immagine, lanczos(intera, adattata));
        qInfo("%s: thumbnail %.2f (as shown %.2f), fitted photograph %.2f", qPrintable(file), dm, dc, df);
        QVERIFY2(dm <= 6, qPrintable(QString::number(dm)));
        QVERIFY2(dc <= (daMiniatura ? 30 : 6), qPrintable(QString::number(dc)));
        QVERIFY2(df <= 6, qPrintable(QString::number(df)));

        // Every orientation shows the picture the way the file without one does.
        if (file.startsWith(QLatin1String("Landscape")) || file.startsWith(QLatin1String("Portrait"))) {
            const QString dritta = fotoReale(file.left(file.indexOf(QLatin1Char('_'))) + QStringLiteral("_0.jpg"));
            const double d = differenza(Immagini::decodifica(percorso, adattata).immagine,
                                        Immagini::decodifica(dritta, adattata).immagine);
            QVERIFY2(d <= 6, qPrintable(QString::number(d)));
        }
    }

    // One verdict per file: the natural size (which every box and every fallback choice asks),
    // the photograph, the thumbnail box and a page of thumbnails either all show a file or all
    // give it up for the folder's fallback.
    void unVerdetto_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("tolti");   // bytes cut from its end; -1: half of it
        QTest::addColumn<bool>("mostrata");
        QTest::newRow("camera file with a recoverable data error") << "corrupted.jpg" << 0 << true;
        QTest::newRow("camera file cut in half, its camera thumbnail whole") << "hdr_iphone_hdr_YES.jpg" << -1 << false;
        QTest::newRow("cropped camera file") << "tests_35-empty.jpg" << 0 << true;
        QTest::newRow("camera file, body cut just before its end") << "gps_DSCN0010.jpg" << 2 << false;
    }
    void unVerdetto()
    {
        QFETCH(QString, file);
        QFETCH(int, tolti);
        QFETCH(bool, mostrata);
        QTemporaryDir dir;
        QFile f(fotoReale(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray dati = f.readAll();
        dati.chop(tolti < 0 ? dati.size() / 2 : tolti);
        QVERIFY(scrivi(dir.filePath(QStringLiteral("foto.jpg")), dati));
        QVERIFY(scrivi(dir.filePath(Ripieghi::Foto), codifica(tinta(QSize(64, 48), Qt::gray))));
        const QString copia = dir.filePath(QStringLiteral("foto.jpg"));

        QCOMPARE(Immagini::naturale(copia).has_value(), mostrata);
        QCOMPARE(Ripieghi::scegli(dir.path(), QStringLiteral("foto.jpg"), Ripieghi::Foto),
                 std::optional<QString>(mostrata ? copia : dir.filePath(Ripieghi::Foto)));
        QCOMPARE(!Immagini::decodifica(copia, QSize(567, 425)).immagine.isNull(), mostrata);
        QCOMPARE(!Immagini::miniatura(copia, QSize(113, 81)).immagine.isNull(), mostrata);
        Immagini::svuotaCache();   // the page judges the file afresh, not from the calls above
        const auto pagina = PaginaMiniature::decodifica({{dir.path(), QStringLiteral("foto.jpg"), Ripieghi::Foto, QSize(113, 81), QRect()}});
        QCOMPARE(QFileInfo(pagina[0].usato).fileName(), mostrata ? QStringLiteral("foto.jpg") : Ripieghi::Foto);
    }

    // No path of the module goes round its own reader: Qt's JPEG plugin, which knows none of its
    // bounds, never enters the process.
    void cleanupTestCase() { QVERIFY(!pluginJpegCaricato()); }

    // A file replaced under the same name is read anew, not served from the cache.
    void fileSostituito()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("f.jpg"));
        QVERIFY(scrivi(file, codifica(tinta(QSize(40, 30), Qt::red))));
        QVERIFY(vicino(centro(Immagini::decodifica(file, QSize(20, 15)).immagine), Qt::red));
        QVERIFY(scrivi(file, codifica(tinta(QSize(80, 30), Qt::blue))));
        QCOMPARE(Immagini::naturale(file), std::optional<QSize>(QSize(80, 30)));
        QVERIFY(vicino(centro(Immagini::decodifica(file, QSize(20, 15)).immagine), Qt::blue));
    }

    // Whatever a caller asks for, the pixels held at once stay bounded: a drawing of a billion
    // pixels is refused, while its visible part decodes.
    void limiti()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("larga.jpg"));
        QVERIFY(scrivi(file, codifica(tinta(QSize(3000, 1), Qt::green))));
        const QSize enorme(3000 * 425, 425);
        QVERIFY(Immagini::decodifica(file, enorme).immagine.isNull());
        const QImage parte = Immagini::decodifica(file, enorme, QRect(1000, 0, 800, 425)).immagine;
        QCOMPARE(parte.size(), QSize(800, 425));
        QVERIFY(vicino(centro(parte), Qt::green));
    }
};

QTEST_MAIN(TestImmagini)
#include "tst_immagini.moc"
