// The picture module on its own: natural size, orientation, a cut-off or damaged body, the part of
// a picture decoded for what a box shows, the camera's embedded thumbnail, the cache.
#include "supporto/jpeg_prova.h"
#include "pictures/immagini.h"

#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace JpegProva;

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

} // namespace

class TestImmagini : public QObject
{
    Q_OBJECT
private slots:
    void init() { Immagini::svuotaCache(); }

    // A portrait taken with the camera turned: stored 160 x 120 with an EXIF orientation. Its
    // natural size (from the header) and its decoded picture must both be upright, or the fit
    // would size the box for a landscape and stretch the portrait into it.
    void orientamentoExif()
    {
        QTemporaryDir dir;
        QImage img(160, 120, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString file = dir.filePath(QStringLiteral("ruotata.jpg"));
        QImageWriter w(file, "jpeg");
        w.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(w.write(img));

        QCOMPARE(Immagini::naturale(file), std::optional<QSize>(QSize(120, 160)));
        QCOMPARE(Immagini::decodifica(file, QSize(60, 80)).immagine.size(), QSize(60, 80));
    }

    // Every EXIF orientation, whole and in part: the corners of the upright picture are where
    // Qt's own reader puts them, and a part is the same part of the whole.
    void orientamentoEParte_data()
    {
        QTest::addColumn<int>("orientamento");
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("orientation %d", o) << o;
    }
    void orientamentoEParte()
    {
        QFETCH(int, orientamento);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("q.jpg"));
        QVERIFY(scrivi(file, conExif(codifica(quadranti(QSize(320, 240)), 95), orientamento)));
        QImageReader lettore(file);   // Qt's reader turns it as the camera meant
        lettore.setAutoTransform(true);
        const QImage atteso = lettore.read();
        QVERIFY(!atteso.isNull());
        const QSize naturale = atteso.size();
        QCOMPARE(Immagini::naturale(file), std::optional<QSize>(naturale));

        const QSize disegnata = naturale / 2;
        const QImage intera = Immagini::decodifica(file, disegnata).immagine;
        QCOMPARE(intera.size(), disegnata);
        const QImage attesoRidotto = atteso.scaled(disegnata);
        for (QPoint p : {QPoint(10, 10), QPoint(disegnata.width() - 10, 10), QPoint(10, disegnata.height() - 10),
                         QPoint(disegnata.width() - 10, disegnata.height() - 10)})
            QVERIFY2(vicino(intera.pixelColor(p), attesoRidotto.pixelColor(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));

        // The lower right quarter alone.
        const QRect parte(disegnata.width() / 2 + 5, disegnata.height() / 2 + 5, disegnata.width() / 2 - 5,
                          disegnata.height() / 2 - 5);
        const QImage quarto = Immagini::decodifica(file, disegnata, parte).immagine;
        QCOMPARE(quarto.size(), parte.size());
        QVERIFY(vicino(centro(quarto), attesoRidotto.pixelColor(parte.center())));
        QVERIFY(vicino(quarto.pixelColor(2, 2), attesoRidotto.pixelColor(parte.topLeft() + QPoint(2, 2))));
    }

    // A body cut off, or damaged past reading, is an unreadable picture, never half a picture; the
    // extraneous bytes before a marker that camera files often carry are harmless.
    void corpo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("leggibile");
        // A stretch lost from the middle leaves a sound header and end marker: only decoding tells.
        QTest::addColumn<bool>("intestazioneSana");
        QTest::newRow("whole") << "whole" << true << true;
        QTest::newRow("extraneous bytes before a marker") << "extraneous" << true << true;
        QTest::newRow("body cut at 60%") << "cut" << false << false;
        QTest::newRow("cut just before the end marker") << "noend" << false << false;
        QTest::newRow("a stretch cut from the middle, end marker kept") << "hole" << false << true;
        QTest::newRow("progressive, cut") << "progressive cut" << false << false;
        QTest::newRow("header only") << "header" << false << false;
        QTest::newRow("not a picture") << "text" << false << false;
    }
    void corpo()
    {
        QFETCH(QString, caso);
        QFETCH(bool, leggibile);
        QFETCH(bool, intestazioneSana);
        QTemporaryDir dir;
        const QByteArray intero = codifica(trama(QSize(320, 240), 7), 90, caso.startsWith(QLatin1String("progressive")));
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
        const QString file = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(scrivi(file, dati));
        QCOMPARE(Immagini::naturale(file).has_value(), intestazioneSana);
        QCOMPARE(!Immagini::decodifica(file, QSize(113, 81)).immagine.isNull(), leggibile);
        QCOMPARE(!Immagini::miniatura(file, QSize(113, 81)).immagine.isNull(), leggibile);
    }

    // A thumbnail box draws the camera's own thumbnail when it is at least as large as the box and
    // of the photograph's proportions; otherwise the photograph itself. The two differ in colour.
    void miniaturaExif_data()
    {
        QTest::addColumn<QSize>("foto");
        QTest::addColumn<QSize>("miniatura");
        QTest::addColumn<int>("orientamento");
        QTest::addColumn<QSize>("disegnata");
        QTest::addColumn<bool>("daMiniatura");
        QTest::newRow("thumbnail box") << QSize(1600, 1200) << QSize(160, 120) << 1 << QSize(113, 81) << true;
        QTest::newRow("as large as the box") << QSize(1600, 1200) << QSize(160, 120) << 1 << QSize(160, 120) << true;
        QTest::newRow("box larger than the thumbnail") << QSize(1600, 1200) << QSize(160, 120) << 1 << QSize(200, 150) << false;
        QTest::newRow("thumbnail of other proportions") << QSize(1600, 1200) << QSize(160, 90) << 1 << QSize(113, 81) << false;
        QTest::newRow("turned photograph, turned thumbnail") << QSize(1600, 1200) << QSize(160, 120) << 6 << QSize(81, 113) << true;
        QTest::newRow("no thumbnail") << QSize(1600, 1200) << QSize() << 1 << QSize(113, 81) << false;
    }
    void miniaturaExif()
    {
        QFETCH(QSize, foto);
        QFETCH(QSize, miniatura);
        QFETCH(int, orientamento);
        QFETCH(QSize, disegnata);
        QFETCH(bool, daMiniatura);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("camera.jpg"));
        const QByteArray mini = miniatura.isValid() ? codifica(tinta(miniatura, Qt::magenta)) : QByteArray();
        QVERIFY(scrivi(file, conExif(codifica(tinta(foto, Qt::cyan)), orientamento, mini)));

        const Immagini::Decodificata d = Immagini::miniatura(file, disegnata);
        QCOMPARE(d.immagine.size(), disegnata);
        QCOMPARE(d.naturale, orientamento >= 5 ? foto.transposed() : foto);
        QVERIFY(vicino(centro(d.immagine), daMiniatura ? QColor(Qt::magenta) : QColor(Qt::cyan)));
        // The photograph's own box never takes the thumbnail.
        QVERIFY(vicino(centro(Immagini::decodifica(file, disegnata).immagine), Qt::cyan));
    }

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
