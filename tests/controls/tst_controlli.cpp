#include "controls/etichetta.h"
#include "controls/finestra.h"
#include "controls/immagine.h"
#include "controls/twips.h"
#include "pictures/immagini.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

class TestControlli : public QObject
{
    Q_OBJECT
private slots:
    void centraAsse_data()
    {
        QTest::addColumn<double>("differenza");
        QTest::addColumn<int>("atteso");
        QTest::newRow("101") << 101.0 << 50;
        QTest::newRow("-101") << -101.0 << -50;
        QTest::newRow("odd half lost") << 3735.0 << 1867;
        QTest::newRow("half to even, down") << 2.5 << 1;
        QTest::newRow("half to even, up") << 3.5 << 2;
        QTest::newRow("negative half") << -2.5 << -1;
        QTest::newRow("window larger than screen") << -1000.0 << -500;
    }
    void centraAsse()
    {
        QFETCH(double, differenza);
        QFETCH(int, atteso);
        QCOMPARE(FinestraBase::centraAsse(differenza), atteso);
    }

    void centraUsaSchermoEFinestra()
    {
        // An atlas-like window 200 twips above the middle: 11520 - 11190 - 400 -> -35.
        FinestraBase::sostituisciSchermo([] { return QSizeF(19200, 11520); });
        FinestraBase f(QStringLiteral("Prova"), 15465, 11190);
        f.centra(200);
        QCOMPARE(f.leftTwips(), 1867.0);
        QCOMPARE(f.topTwips(), -35.0);
        FinestraBase::sostituisciSchermo(nullptr);
    }

    void twipsKeptExactly()
    {
        QWidget w;
        Twips::posiziona(&w, 120, 120, 4781.25, 6375);
        QCOMPARE(Twips::width(&w), 4781.25);
        QCOMPARE(w.width(), 319);
        QCOMPARE(w.x(), 8);
    }

    // Twips become pixels rounded half away from zero, and never past the largest widget size: a
    // width fitted to a picture header of 199,999,999 x 1 would overflow int.
    void twipsInPixel_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixel");
        QTest::newRow("ordinary") << 4781.25 << 319;
        QTest::newRow("half, negative") << -22.5 << -2;
        QTest::newRow("fit of a 199999999 x 1 header") << 6375.0 * 199'999'999 << QWIDGETSIZE_MAX;
        QTest::newRow("negative overflow") << -1e300 << -QWIDGETSIZE_MAX;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QWIDGETSIZE_MAX;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void twipsInPixel()
    {
        QFETCH(double, twips);
        QFETCH(int, pixel);
        QCOMPARE(Twips::inPixel(twips), pixel);
    }

    // A picture's natural size comes from its header; what cannot be read leaves the box as it was.
    void immagineDaFile()
    {
        QTemporaryDir dir;
        QImage img(160, 120, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(dir.filePath(QStringLiteral("Rosa_Canina.JPG")), "JPEG"));
        QFile vuoto(dir.filePath(QStringLiteral("vuoto.jpg")));
        QVERIFY(vuoto.open(QIODevice::WriteOnly));
        vuoto.close();
        QFile tronco(dir.filePath(QStringLiteral("tronco.jpg")));
        QFile intero(dir.filePath(QStringLiteral("Rosa_Canina.JPG")));
        QVERIFY(intero.open(QIODevice::ReadOnly) && tronco.open(QIODevice::WriteOnly));
        tronco.write(intero.read(40));
        tronco.close();

        QWidget finestra;
        ImageBox box(&finestra, QStringLiteral("FotoTmp"));
        Twips::posiziona(&box, 0, 0, 2295, 1575);
        const QString cartella = dir.path() + QStringLiteral("\\");
        // The name on disk differs in case, as archives made on Windows have it.
        QVERIFY(box.LoadPicture(cartella, QStringLiteral("rosa_canina.jpg")));
        QCOMPARE(box.dimensioneNaturale(), QSize(160, 120));
        QCOMPARE(Twips::width(&box), 2400.0);
        QCOMPARE(Twips::height(&box), 1800.0);

        for (const char *cattivo : {"manca.jpg", "vuoto.jpg", "tronco.jpg", "..\\Rosa_Canina.JPG"}) {
            QVERIFY2(!box.LoadPicture(cartella, QString::fromUtf8(cattivo)), cattivo);
            QCOMPARE(box.dimensioneNaturale(), QSize(160, 120));
        }

        box.setStretch(true);
        Twips::posiziona(&box, 0, 0, 1695, 1215);
        box.preparaDecodifica();
        // Decoded at the drawn size, not the file's.
        QCOMPARE(Immagini::decodifica(box.fileImmagine(), box.dimensioneDiDecodifica()).immagine.size(),
                 box.dimensioneDiDecodifica());
        // In device pixels: twice as many on a 2x screen.
        QCOMPARE(box.dimensioneDiDecodifica(), (QSizeF(113, 81) * box.devicePixelRatioF()).toSize());
    }

    // A picture at its natural size fills its box on any screen: on a 2x screen (the suite runs
    // once more with QT_SCALE_FACTOR=2) it covers twice the device pixels, not a quarter of the box.
    void naturaleRiempieLaCasella()
    {
        QTemporaryDir dir;
        QImage img(100, 80, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(dir.filePath(QStringLiteral("rossa.jpg")), "JPEG", 95));
        QWidget finestra;
        finestra.resize(400, 300);
        ImageBox box(&finestra, QStringLiteral("FotoGlo"));
        QVERIFY(box.LoadPicture(dir.path(), QStringLiteral("rossa.jpg")));
        QCOMPARE(box.size(), QSize(100, 80));
        const QImage vista = box.grab().toImage();
        const QColor angolo = vista.pixelColor(vista.width() - 3, vista.height() - 3);
        QVERIFY2(angolo.red() > 200 && angolo.green() < 60, qPrintable(angolo.name()));
    }

    // The second press of a double-click is no second click: an arrow steps once.
    void doppioClicUnSoloClic()
    {
        QWidget finestra;
        ImageBox freccia(&finestra, QStringLiteral("FotoDx"));
        Twips::posiziona(&freccia, 0, 0, 480, 480);
        QSignalSpy clic(&freccia, &ImageBox::Click);
        // What a window system delivers for a double-click: press, release, press, double-click, release.
        const QPointF p(5, 5);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                               QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons tenuti = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(t, p, freccia.mapToGlobal(p), Qt::LeftButton, tenuti, Qt::NoModifier);
            QApplication::sendEvent(&freccia, &e);
        }
        QCOMPARE(clic.count(), 1);
    }

    // A label's menu: copying where the text can be selected, then the actions the window gave it;
    // a label with neither has no menu of its own.
    void menuDellEtichetta_data()
    {
        QTest::addColumn<bool>("selezionabile");
        QTest::addColumn<bool>("conAzioni");
        QTest::addColumn<QStringList>("voci");
        const QString stampa = QStringLiteral("Stampare la scheda…");
        QTest::newRow("selezionabile") << true << false << QStringList{QStringLiteral("Copia"), QStringLiteral("Seleziona tutto")};
        QTest::newRow("selezionabile, con azioni") << true << true
                                                   << QStringList{QStringLiteral("Copia"), QStringLiteral("Seleziona tutto"), QString(), stampa};
        QTest::newRow("solo azioni") << false << true << QStringList{stampa};
        QTest::newRow("nessun menu") << false << false << QStringList{};
    }

    void menuDellEtichetta()
    {
        QFETCH(bool, selezionabile);
        QFETCH(bool, conAzioni);
        QFETCH(QStringList, voci);
        QWidget finestra;
        Etichetta e(&finestra, QStringLiteral("LabelNome"), QStringLiteral("Rosa canina"));
        e.setSelezionabile(selezionabile);
        QAction stampa(QStringLiteral("Stampare la scheda…"));
        if (conAzioni)
            e.addAction(&stampa);
        finestra.show();
        QStringList viste;
        QTimer::singleShot(0, [&viste] {
            if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (const QAction *a : m->actions())
                    viste << a->text();
                m->close();
            }
        });
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), e.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&e, &ev);
        QCoreApplication::processEvents();
        QCOMPARE(viste, voci);
    }
};

QTEST_MAIN(TestControlli)
#include "tst_controlli.moc"
