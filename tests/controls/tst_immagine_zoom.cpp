// The enlarged photograph for study: wheel zoom around the pointer decoding only the part in view,
// panning by drag, a click without drag still a click, and the menu that opens the original file
// in the desktop's viewer or copies the picture.

#include "controls/immagine_zoom.h"
#include "controls/twips.h"
#include "supporto/jpeg_prova.h"
#include "supporto/registratori.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Four quadrants of four colours, so that what is in view tells where the zoom went.
const QColor quadranti[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// `lenta`: a progressive 3200 x 2400 file, ten passes over 180,000 blocks to decode, which every
// box decodes on another thread.
QString scriviQuadranti(const QTemporaryDir &dir, bool lenta = false)
{
    const QSize s = lenta ? QSize(3200, 2400) : QSize(800, 600);
    QImage img(s, QImage::Format_RGB32);
    QPainter p(&img);
    const int w = s.width() / 2, h = s.height() / 2;
    p.fillRect(0, 0, w, h, quadranti[0]);
    p.fillRect(w, 0, w, h, quadranti[1]);
    p.fillRect(0, h, w, h, quadranti[2]);
    p.fillRect(w, h, w, h, quadranti[3]);
    p.end();
    const QString file = dir.filePath(lenta ? QStringLiteral("lenta.jpg") : QStringLiteral("quadranti.jpg"));
    return JpegProva::scrivi(file, JpegProva::codifica(img, 95, lenta)) ? file : QString();
}

bool vicino(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

void rotella(QWidget *w, QPointF punto, int scatti)
{
    QWheelEvent e(punto, w->mapToGlobal(punto), QPoint(), QPoint(0, 120 * scatti), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void mouse(QWidget *w, QEvent::Type tipo, QPointF punto, Qt::MouseButtons tenuti)
{
    QMouseEvent e(tipo, punto, w->mapToGlobal(punto), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, tenuti,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Records what the desktop would be asked to open.
class Visualizzatore : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> aperti;
public slots:
    void apri(const QUrl &u) { aperti << u; }
};
} // namespace

class TestImmagineZoom : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = scriviQuadranti(m_dir);
        QVERIFY(!m_file.isEmpty());
        m_finestra = std::make_unique<QWidget>();
        m_finestra->resize(500, 400);
        m_box = new ImmagineZoom(m_finestra.get(), QStringLiteral("FotoMax"));
        m_box->setStretch(true);
        Twips::posiziona(m_box, 0, 0, 6000, 4500);   // 400 x 300: the whole picture at half size
        QVERIFY(m_box->LoadPicture(m_file));
        m_finestra->show();
    }
    void cleanup() { m_finestra.reset(); }

    // The wheel zooms in around the pointer: the picture's point under it stays under it, and
    // only the part in view is decoded, at the zoomed scale.
    void rotellaIntornoAlPuntatore()
    {
        const QPointF puntatore(100, 75);   // the middle of the red quadrant
        rotella(m_box, puntatore, 8);
        const double z = m_box->zoom();
        QVERIFY(z > 5);
        // The point under the pointer: (origin + pointer) / zoom is still (100, 75).
        const QPointF sotto = (m_box->origine() + puntatore) / z;
        QVERIFY(qAbs(sotto.x() - 100) < 0.5 && qAbs(sotto.y() - 75) < 0.5);
        // Decoded: the visible part only, never beyond the file's size.
        const QRect parte = m_box->ritaglioZoom();
        const QSize intera = m_box->dimensioneZoom();
        QVERIFY(intera.width() <= 800 && intera.height() <= 600);
        QVERIFY2(parte.width() < intera.width() * 0.6 && parte.height() < intera.height() * 0.6,
                 qPrintable(QStringLiteral("%1x%2 of %3x%4").arg(parte.width()).arg(parte.height()).arg(intera.width()).arg(intera.height())));
        // What is in view is the red quadrant, corner to corner.
        const QImage vista = m_box->grab().toImage();
        for (QPoint p : {QPoint(5, 5), QPoint(vista.width() - 5, vista.height() - 5), QPoint(vista.width() / 2, vista.height() / 2)})
            QVERIFY2(vicino(vista.pixelColor(p), quadranti[0]), qPrintable(vista.pixelColor(p).name()));
        // Back out: the whole picture again, never smaller.
        rotella(m_box, puntatore, -20);
        QCOMPARE(m_box->zoom(), 1.0);
        QCOMPARE(m_box->origine(), QPointF());
    }

    // Dragging pans the zoomed picture and is no click; a click without a drag is one.
    void trascinareNonEUnClic()
    {
        QSignalSpy clic(m_box, &ImageBox::Click);
        rotella(m_box, QPointF(100, 75), 4);
        const QPointF prima = m_box->origine();
        mouse(m_box, QEvent::MouseButtonPress, QPointF(200, 150), Qt::LeftButton);
        mouse(m_box, QEvent::MouseMove, QPointF(150, 120), Qt::LeftButton);
        mouse(m_box, QEvent::MouseButtonRelease, QPointF(150, 120), Qt::NoButton);
        QCOMPARE(clic.count(), 0);
        QCOMPARE(m_box->origine(), prima + QPointF(50, 30));
        mouse(m_box, QEvent::MouseButtonPress, QPointF(200, 150), Qt::LeftButton);
        mouse(m_box, QEvent::MouseButtonRelease, QPointF(200, 150), Qt::NoButton);
        QCOMPARE(clic.count(), 1);
        // The pan stops at the picture's edges.
        mouse(m_box, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
        mouse(m_box, QEvent::MouseMove, QPointF(390, 290), Qt::LeftButton);
        mouse(m_box, QEvent::MouseButtonRelease, QPointF(390, 290), Qt::NoButton);
        QCOMPARE(m_box->origine(), QPointF(0, 0));
        QCOMPARE(clic.count(), 1);
    }

    // A new size (the next enlargement) or hiding returns to the whole picture.
    void nuovaDimensioneAzzera()
    {
        rotella(m_box, QPointF(100, 75), 3);
        QVERIFY(m_box->zoom() > 1);
        Twips::setWidth(m_box, 5000);
        QCOMPARE(m_box->zoom(), 1.0);
        rotella(m_box, QPointF(100, 75), 3);
        m_box->hide();
        QCOMPARE(m_box->zoom(), 1.0);
    }

    void menuApriECopia()
    {
        std::unique_ptr<QMenu> menu(m_box->creaMenu(nullptr));
        const QList<QAction *> voci = menu->actions();
        QCOMPARE(voci.size(), 2);
        QCOMPARE(voci[0]->text(), QStringLiteral("Aprire con il visualizzatore di immagini"));
        QCOMPARE(voci[1]->text(), QStringLiteral("Copiare la fotografia"));
        // The window's own actions given to the box follow.
        QAction stampa(QStringLiteral("Stampare la scheda…"));
        m_box->addAction(&stampa);
        std::unique_ptr<QMenu> conStampa(m_box->creaMenu(nullptr));
        m_box->removeAction(&stampa);
        QCOMPARE(conStampa->actions().size(), 4);
        QVERIFY(conStampa->actions()[2]->isSeparator());
        QCOMPARE(conStampa->actions()[3], &stampa);

        Visualizzatore v;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &v, "apri");
        voci[0]->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(v.aperti, QList<QUrl>{QUrl::fromLocalFile(m_file)});

        QApplication::clipboard()->clear();
        voci[1]->trigger();
        // The original picture, whole, not the box's view of it.
        QTRY_COMPARE(QApplication::clipboard()->image().size(), QSize(800, 600));
        const QImage copiata = QApplication::clipboard()->image();
        QVERIFY(vicino(copiata.pixelColor(700, 500), quadranti[3]));
    }

    // The viewer cannot be started (no program for the file, here: the headless platform opens
    // nothing), or the file went away since it was shown: the user reads why, in Italian.
    void apriCheNonRiesceLoDice()
    {
        Registratori r;
        std::unique_ptr<QMenu> menu(m_box->creaMenu(nullptr));
        menu->actions()[0]->trigger();
        QCOMPARE(r.messaggi.size(), 1);
        QVERIFY2(r.messaggi[0].contains(QStringLiteral("visualizzatore di immagini"))
                     && r.messaggi[0].contains(QDir::toNativeSeparators(m_file))
                     && r.messaggi[0].contains(QStringLiteral("Installare un visualizzatore")),
                 qPrintable(r.messaggi[0]));

        const QString spostato = m_file + QStringLiteral(".via");
        QVERIFY(QFile::rename(m_file, spostato));
        menu->actions()[0]->trigger();
        QVERIFY(QFile::rename(spostato, m_file));
        QCOMPARE(r.messaggi.size(), 2);
        QVERIFY2(r.messaggi[1].contains(QStringLiteral("non si trova")) && r.messaggi[1].contains(QStringLiteral("«tesmi-verifica»")),
                 qPrintable(r.messaggi[1]));

        // A viewer that opens it: nothing to say.
        Visualizzatore v;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &v, "apri");
        menu->actions()[0]->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(r.messaggi.size(), 2);
    }

    // A photograph slow to decode: the zoomed part and the copy are decoded on another thread, the
    // box drawing nothing of another place meanwhile; the part asked for last is the one shown,
    // and a box destroyed while its part is decoded is no harm.
    void lentaAltrove()
    {
        const QString lenta = scriviQuadranti(m_dir, true);
        QVERIFY(!lenta.isEmpty());
        QVERIFY(m_box->LoadPicture(lenta));
        m_box->grab();
        QTRY_VERIFY_WITH_TIMEOUT(!m_box->inAttesa(), 60000);

        rotella(m_box, QPointF(100, 75), 8);   // into the red quadrant
        m_box->grab();
        QVERIFY(m_box->parteInAttesa());
        // Before that part comes, a zoom into the yellow one asks for another: the red one is dropped.
        rotella(m_box, QPointF(100, 75), -20);
        rotella(m_box, QPointF(300, 225), 8);
        m_box->grab();
        QTRY_VERIFY_WITH_TIMEOUT(!m_box->parteInAttesa(), 60000);
        QTest::qWait(500);   // a late red part, had it not been dropped, would be drawn by now
        const QImage vista = m_box->grab().toImage();
        const QPoint centro(vista.width() / 2, vista.height() / 2);
        for (QPoint p : {QPoint(5, 5), centro, QPoint(vista.width() - 5, vista.height() - 5)})
            QVERIFY2(vicino(vista.pixelColor(p), quadranti[3]), qPrintable(vista.pixelColor(p).name()));

        // Copied whole once decoded.
        QApplication::clipboard()->clear();
        std::unique_ptr<QMenu> menu(m_box->creaMenu(nullptr));
        menu->actions()[1]->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->image().size(), QSize(3200, 2400), 60000);

        // Zoomed elsewhere, then gone before its part comes.
        rotella(m_box, QPointF(300, 200), -20);
        rotella(m_box, QPointF(300, 50), 6);
        m_box->grab();
        QVERIFY(m_box->parteInAttesa());
        m_finestra.reset();
        QTest::qWait(3000);
    }

    // Without a file there is nothing to open; an empty box has nothing to copy either.
    void senzaFile()
    {
        ImmagineZoom vuota(m_finestra.get(), QStringLiteral("FotoMax"));
        std::unique_ptr<QMenu> menu(vuota.creaMenu(nullptr));
        QVERIFY(!menu->actions()[0]->isEnabled());
        QVERIFY(!menu->actions()[1]->isEnabled());
        rotella(&vuota, QPointF(5, 5), 3);
        QCOMPARE(vuota.zoom(), 1.0);
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<QWidget> m_finestra;
    ImmagineZoom *m_box = nullptr;
};

QTEST_MAIN(TestImmagineZoom)
#include "tst_immagine_zoom.moc"
