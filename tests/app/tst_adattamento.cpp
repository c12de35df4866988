// The fit of a window to the screen's available area: scaled down as a whole when it does not fit,
// otherwise where the centring put it, moved the least needed to lie inside.

#include "controls/adattamento.h"
#include "controls/etichetta.h"
#include "controls/finestra.h"
#include "app/menu.h"
#include "controls/pulsante.h"
#include "controls/twips.h"

#include <QtTest>

Q_DECLARE_METATYPE(QMargins)

namespace {
class FinestraProva : public FinestraBase
{
public:
    FinestraProva() : FinestraBase(QStringLiteral("Prova"), 15360, 10800)
    {
        etichetta = new Etichetta(this, QStringLiteral("Etichetta"), QStringLiteral("testo"));
        Twips::posiziona(etichetta, 13920, 9720, 1335, 975);
        etichetta->setFont(QFont(QStringLiteral("DejaVu Sans"), -1));
        QFont f = etichetta->font();
        f.setPixelSize(20);
        etichetta->setFont(f);
    }
    Etichetta *etichetta;

protected:
    void Form_Load() override { centra(); }
};

// Every control the window shows lies inside its client area.
bool tuttoDentro(QWidget *finestra, QString *fuori)
{
    for (QWidget *c : finestra->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(finestra) || c->parentWidget() != finestra)
            continue;
        if (!finestra->rect().contains(c->geometry())) {
            *fuori = c->objectName();
            return false;
        }
    }
    return true;
}
} // namespace

class TestAdattamento : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        Finestre::scaricaTutte();
        FinestraBase::sostituisciSchermo(nullptr);
    }

    void area_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("cornice");
        QTest::addColumn<QPoint>("centrata");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<double>("scala");
        QTest::addColumn<QRect>("esterno");   // where the frame's outer rectangle ends up
        const QSize finestra(1024, 720);
        const QMargins nessuna;
        const QMargins cornice(4, 30, 4, 4);
        QTest::newRow("fits: the centring stays") << finestra << nessuna << QPoint(128, 152) << QRect(0, 0, 1280, 1024)
                                                  << 1.0 << QRect(128, 152, 1024, 720);
        QTest::newRow("fits exactly") << finestra << nessuna << QPoint(0, 0) << QRect(0, 0, 1024, 720)
                                      << 1.0 << QRect(0, 0, 1024, 720);
        QTest::newRow("panel on top: moved down, no more") << finestra << cornice << QPoint(124, 7) << QRect(0, 32, 1280, 992)
                                                          << 1.0 << QRect(124, 32, 1032, 754);
        QTest::newRow("atlas above the middle: moved down to the area") << finestra << nessuna << QPoint(0, -2)
                                                                        << QRect(0, 0, 1024, 768) << 1.0 << QRect(0, 0, 1024, 720);
        QTest::newRow("beyond the right and bottom edges") << finestra << nessuna << QPoint(400, 300) << QRect(0, 0, 1280, 1024)
                                                          << 1.0 << QRect(256, 300, 1024, 720);
        QTest::newRow("1366 x 768 with a panel: scaled") << finestra << cornice << QPoint(171, 7) << QRect(0, 0, 1366, 740)
                                                        << (740.0 - 34) / 720 << QRect(-1, -1, -1, -1);
        QTest::newRow("scale 2 on 1280 x 1024") << finestra << nessuna << QPoint(-192, -104) << QRect(0, 0, 640, 512)
                                                << 0.625 << QRect(0, 31, 640, 450);
        QTest::newRow("1280 x 720: the frame does not fit") << finestra << cornice << QPoint(128, -17) << QRect(0, 0, 1280, 720)
                                                           << (720.0 - 34) / 720 << QRect(-1, -1, -1, -1);
    }
    void area()
    {
        QFETCH(QSize, client);
        QFETCH(QMargins, cornice);
        QFETCH(QPoint, centrata);
        QFETCH(QRect, area);
        QFETCH(double, scala);
        QFETCH(QRect, esterno);
        const Adattamento a = adattaAllArea(client, cornice, centrata, area);
        QCOMPARE(a.scala, scala);
        const QRect fuori(a.posizione, a.client.grownBy(cornice));
        // Scaled uniformly: the proportions stay, to the pixel.
        QVERIFY(qAbs(a.client.width() - client.width() * scala) < 1);
        QVERIFY(qAbs(a.client.height() - client.height() * scala) < 1);
        QVERIFY2(area.contains(fuori), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(fuori.x()).arg(fuori.y()).arg(fuori.width()).arg(fuori.height())));
        if (esterno.isValid())
            QCOMPARE(fuori, esterno);
        else   // a scaled window sits in the middle of the area
            QVERIFY(qAbs((fuori.left() - area.left()) - (area.right() - fuori.right())) <= 1);
    }

    // Under Wayland a window that does not fit opens maximized and takes the scale that fits the
    // client area the compositor gives, never above its design.
    void spazioDato_data()
    {
        QTest::addColumn<QSize>("dato");
        QTest::addColumn<double>("scala");
        QTest::newRow("1280 x 720 less a panel and a title bar") << QSize(1280, 658) << 658.0 / 720;
        QTest::newRow("wide and low: the height decides") << QSize(2000, 600) << 600.0 / 720;
        QTest::newRow("narrow and tall: the width decides") << QSize(800, 1000) << 800.0 / 1024;
        QTest::newRow("larger than the design: as designed") << QSize(1920, 1080) << 1.0;
        QTest::newRow("tiny: no smaller than a quarter") << QSize(100, 100) << 0.25;
        QTest::newRow("nothing given yet: as designed") << QSize(0, 0) << 1.0;
    }
    void spazioDato()
    {
        QFETCH(QSize, dato);
        QFETCH(double, scala);
        const QSize progetto(1024, 720);
        QCOMPARE(scalaNelloSpazio(progetto, dato), scala);
        if (scala > 0.25 && !dato.isEmpty()) {
            // The layout at that scale lies within the size given.
            QVERIFY(progetto.width() * scala <= dato.width() + 1e-9);
            QVERIFY(progetto.height() * scala <= dato.height() + 1e-9);
        }
    }

    // A window shown on a screen smaller than itself: the whole window shrinks (size, controls,
    // fonts), its controls keep their twips, and it lies inside the available area.
    void finestraTroppoGrande()
    {
        FinestraBase::sostituisciSchermo([] { return QSizeF(9600, 7680); },
                                         [] { return QRectF(0, 450, 9600, 7230); });
        Finestre::registra(QStringLiteral("Prova"), [] { return new FinestraProva; });
        auto *f = static_cast<FinestraProva *>(Finestre::mostra(QStringLiteral("Prova")));
        QVERIFY(f);
        // The centring is computed as ever, on the screen's whole size.
        QCOMPARE(f->leftTwips(), double(FinestraBase::centraAsse(9600 - 15360)));
        const double s = f->scala();
        QVERIFY(s < 1);
        const QRect area(0, 30, 640, 482);
        QVERIFY2(area.contains(f->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 scala %5").arg(f->frameGeometry().x()).arg(f->frameGeometry().y()).arg(f->frameGeometry().width()).arg(f->frameGeometry().height()).arg(s)));
        QVERIFY(qAbs(f->width() - 1024 * s) <= 1 && qAbs(f->height() - 720 * s) <= 1);
        QCOMPARE(Twips::left(f->etichetta), 13920.0);
        QCOMPARE(Twips::width(f->etichetta), 1335.0);
        QVERIFY(qAbs(f->etichetta->x() - 928 * s) <= 1);
        QVERIFY(qAbs(f->etichetta->width() - 89 * s) <= 1);
        QCOMPARE(f->etichetta->font().pixelSize(), int(std::lround(20 * s)));
    }

    void finestraCheEntra()
    {
        FinestraBase::sostituisciSchermo([] { return QSizeF(19200, 15360); });
        Finestre::registra(QStringLiteral("Prova"), [] { return new FinestraProva; });
        auto *f = static_cast<FinestraProva *>(Finestre::mostra(QStringLiteral("Prova")));
        QVERIFY(f);
        QCOMPARE(f->scala(), 1.0);
        QCOMPARE(f->size(), QSize(1024, 720));
        QCOMPARE(f->etichetta->geometry(), QRect(928, 648, 89, 65));
        QCOMPARE(f->etichetta->font().pixelSize(), 20);
        // Where the centring put it: (1280 - 1024) / 2, (1024 - 720) / 2.
        QCOMPARE(f->pos(), QPoint(128, 152));
    }

    // The menu at scale factor 2 on a 1280 x 1024 screen (640 x 512 to the program): every item
    // and the Exit button within reach.
    void menuSuSchermoPiccolo()
    {
        FinestraBase::sostituisciSchermo([] { return QSizeF(9600, 7680); });
        Finestre::registra(QStringLiteral("Menu"), [] { return new Menu; });
        auto *m = Finestre::mostra(QStringLiteral("Menu"));
        QVERIFY(m);
        QVERIFY(m->scala() < 1);
        QVERIFY(QRect(0, 0, 640, 512).contains(m->frameGeometry()));
        QString fuori;
        QVERIFY2(tuttoDentro(m, &fuori), qPrintable(fuori));
        auto *exit = m->findChild<PulsanteGrafico *>(QStringLiteral("ComExit"));
        QVERIFY(exit->iconSize().width() < 32);
    }
};

QTEST_MAIN(TestAdattamento)
#include "tst_adattamento.moc"
