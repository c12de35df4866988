// The atlas on screens smaller than itself: shown whole, scaled down, every control within reach,
// in the normal and in the enlarged view.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"

#include "controls/twips.h"

#include <QtTest>

namespace {
// The visible controls lying on the window itself, outside its client area.
QStringList fuori(QWidget *w)
{
    QStringList nomi;
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->parentWidget() == w && c->isVisibleTo(w) && !w->rect().contains(c->geometry()))
            nomi << c->objectName();
    return nomi;
}
} // namespace

class TestAtlanteSchermo : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        chiudiTutto();
        FinestraBase::sostituisciSchermo({});
    }

    // Screens in twips: scale factor 2 on 1280 x 1024, a 1366 x 768 laptop with a 28-pixel panel,
    // 1280 x 720.
    void schermi_data()
    {
        QTest::addColumn<QSizeF>("schermo");
        QTest::addColumn<QRectF>("disponibile");
        QTest::newRow("2x su 1280 x 1024") << QSizeF(9600, 7680) << QRectF(0, 0, 9600, 7680);
        QTest::newRow("1366 x 768 con pannello") << QSizeF(20490, 11520) << QRectF(0, 420, 20490, 11100);
        QTest::newRow("1280 x 720") << QSizeF(19200, 10800) << QRectF(0, 0, 19200, 10800);
    }
    void schermi()
    {
        QFETCH(QSizeF, schermo);
        QFETCH(QRectF, disponibile);
        Registratori r;
        BaseProva b;
        riempiArchivioAtlante(b);
        QVERIFY(b.scrivi());
        FinestraBase::sostituisciSchermo([schermo] { return schermo; }, [disponibile] { return disponibile; });
        Tesmi1 *w = apriAtlante();
        QVERIFY(w);
        const QRect area(Twips::inPixel(disponibile.x()), Twips::inPixel(disponibile.y()), Twips::inPixel(disponibile.width()),
                         Twips::inPixel(disponibile.height()));
        QVERIFY(area.contains(w->frameGeometry()));
        QVERIFY(w->scala() <= 1);
        QCOMPARE(fuori(w), QStringList());
        // The enlarged view moves "Menu": it stays within reach too.
        QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("FotoCorrente")), Qt::LeftButton);
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("FotoMax"))->isHidden());
        QCOMPARE(fuori(w), QStringList());
        QVERIFY(r.messaggi.isEmpty());
    }
};

QTEST_MAIN(TestAtlanteSchermo)
#include "tst_atlante_schermo.moc"
