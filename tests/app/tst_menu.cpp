/*
 * Checks the menu window: where each control sits in twips, its tooltips as written, which of an
 * element's two images shows as the mouse moves, that either image opens its section, that
 * GestioneFoto and an unregistered item leave the menu as it was, that Exit asks once for the end,
 * and that a hidden menu keeps its highlight. Each element is a pair under one name, index 0 at
 * rest and index 1 highlighted; stato reads all four pairs into one string. Before each test init
 * resets everything and registers only the menu as the main window.
 */
#include "app/menu.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/pulsante.h"
#include "controls/twips.h"
#include "supporto/controlli.h"
#include "supporto/registratori.h"
#include "supporto/ripristino.h"

#include <QtTest>

namespace {
ImageBox *elemento(QWidget *w, const char *nome, int i)
{
    // Looks up the control of that name and index as an ImageBox; the two images of a pair share
    // the name and differ only by index.
    return controllo<ImageBox>(w, QString::fromUtf8(nome), i);
}

// "R" rest, "S" shown: element 1 visible and element 0 hidden.
QString stato(QWidget *w)
{
    QString s;
    for (const char *n : {"Image1", "Image2", "Image3", "GestioneFoto"}) {
        const bool e0 = elemento(w, n, 0)->isVisibleTo(w);
        const bool e1 = elemento(w, n, 1)->isVisibleTo(w);
        // A pair with both or neither image visible gives '?', which no expected string holds, so
        // such a state fails the comparison; Image2 highlighted alone gives "RSRR".
        s += (e1 && !e0) ? QLatin1Char('S') : (e0 && !e1) ? QLatin1Char('R') : QLatin1Char('?');
    }
    return s;
}

void muovi(QWidget *w)
{
    // The real move goes to the top middle of the window; the event at (3,3) then reaches the
    // window itself, a corner where no element lies (the nearest, Label1, starts at 10080,2760
    // twips), which is what the "sfondo" step needs.
    QTest::mouseMove(w, QPoint(w->width() / 2, 2));
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

class FinestraFinta : public FinestraBase
{
public:
    // A bare window named Tesmi2 of 15330 by 10725 twips, so a click on Image2 has something to
    // show without loading the section.
    FinestraFinta() : FinestraBase(QStringLiteral("Tesmi2"), 15330, 10725) {}
};

class TestMenu : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ripristinaTutto();
        Finestre::registraPrincipale(QStringLiteral("Menu"), [] { return new Menu; });
    }

    void layout_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QRectF>("twips");
        QTest::newRow("Image1 0") << "Image1" << 0 << QRectF(240, 4920, 2250, 1695);
        QTest::newRow("Image1 1") << "Image1" << 1 << QRectF(240, 4920, 2250, 1695);
        QTest::newRow("Image2 0") << "Image2" << 0 << QRectF(240, 6840, 2250, 1695);
        QTest::newRow("Image2 1") << "Image2" << 1 << QRectF(240, 6840, 2250, 1695);
        QTest::newRow("Image3 0") << "Image3" << 0 << QRectF(240, 8760, 2250, 1695);
        QTest::newRow("Image3 1") << "Image3" << 1 << QRectF(240, 8760, 2250, 1695);
        QTest::newRow("GestioneFoto 0") << "GestioneFoto" << 0 << QRectF(12360, 9720, 1320, 990);
        QTest::newRow("GestioneFoto 1") << "GestioneFoto" << 1 << QRectF(12360, 9720, 1320, 990);
        QTest::newRow("ComExit") << "ComExit" << -1 << QRectF(13920, 9720, 1335, 975);
        QTest::newRow("Label1") << "Label1" << -1 << QRectF(10080, 2760, 3855, 255);
    }
    void layout()
    {
        QFETCH(QString, nome);
        QFETCH(int, indice);
        QFETCH(QRectF, twips);
        Menu m;
        QWidget *w = indice >= 0 ? elemento(&m, nome.toUtf8().constData(), indice) : m.findChild<QWidget *>(nome);
        QVERIFY(w);
        // Both images of a pair are expected on the same rectangle, so the highlighted one covers
        // the resting one exactly.
        QCOMPARE(QRectF(Twips::left(w), Twips::top(w), Twips::width(w), Twips::height(w)), twips);
        QCOMPARE(m.size(), QSize(1024, 720));
        QCOMPARE(m.windowTitle(), QStringLiteral("Tesmi al PC"));
    }

    void tooltipsVerbatim()
    {
        Menu m;
        // Compared character for character, so the two images of one pair may carry different
        // text.
        QCOMPARE(elemento(&m, "Image1", 0)->toolTip(), QStringLiteral("Apre le schedeTesmi"));
        QCOMPARE(elemento(&m, "Image1", 1)->toolTip(), QStringLiteral("Apre le schede Tesmi"));
        QCOMPARE(elemento(&m, "Image3", 1)->toolTip(), QStringLiteral("Apreil Glossario"));
        QCOMPARE(elemento(&m, "GestioneFoto", 0)->toolTip(), QStringLiteral("Consente personalizzazione immagini"));
        QCOMPARE(elemento(&m, "GestioneFoto", 1)->toolTip(), QStringLiteral("Consente personalizzazioni immagini"));
        QCOMPARE(m.ComExit->toolTip(), QStringLiteral("Chiude il programma"));
    }

    // Each step moves the mouse over one place; the string is the state after it (Image1, Image2,
    // Image3, GestioneFoto; R rest, S shown).
    void evidenziazione_data()
    {
        QTest::addColumn<QStringList>("passi");
        QTest::addColumn<QStringList>("stati");
        QTest::newRow("start") << QStringList{} << QStringList{};
        QTest::newRow("Image1 straight onto Image2") << QStringList{"Image1", "Image2"} << QStringList{"SRRR", "RSRR"};
        QTest::newRow("Image3 then background") << QStringList{"Image3", "sfondo"} << QStringList{"RRSR", "RRRR"};
        // ComExit and Label1 lie outside the four elements, yet GestioneFoto stays lit over them:
        // only another element or the background ends a highlight.
        QTest::newRow("GestioneFoto then ComExit") << QStringList{"GestioneFoto", "ComExit", "Label1"} << QStringList{"RRRS", "RRRS", "RRRS"};
        // Two elements can be lit at once, and one move over the background clears both.
        QTest::newRow("Image2 while GestioneFoto lit") << QStringList{"GestioneFoto", "Image2", "sfondo"} << QStringList{"RRRS", "RSRS", "RRRR"};
        // The move lands on the highlighted image itself, index 1, and must not switch the pair
        // back to rest.
        QTest::newRow("highlighted element moved over") << QStringList{"Image1", "Image1#1"} << QStringList{"SRRR", "SRRR"};
    }
    void evidenziazione()
    {
        QFETCH(QStringList, passi);
        QFETCH(QStringList, stati);
        Menu m;
        m.show();
        QCOMPARE(stato(&m), QStringLiteral("RRRR"));
        for (int i = 0; i < passi.size(); ++i) {
            const QString p = passi[i];
            if (p == QLatin1String("sfondo")) {
                muovi(&m);
            } else if (p == QLatin1String("ComExit") || p == QLatin1String("Label1")) {
                QWidget *w = m.findChild<QWidget *>(p);
                QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(w, &e);
            } else {
                // "Image1#1" names index 1; a name with no suffix means index 0, and section keeps
                // the part before '#'.
                const int el = p.endsWith(QLatin1String("#1")) ? 1 : 0;
                const QString nome = p.section(QLatin1Char('#'), 0, 0);
                ImageBox *b = elemento(&m, nome.toUtf8().constData(), el);
                QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                // Sent straight to the image rather than through a screen position, so it reaches
                // the chosen image of the pair whatever lies on top.
                QApplication::sendEvent(b, &e);
            }
            QCOMPARE(stato(&m), stati[i]);
        }
    }

    void entrambiGliElementiApronoLaSezione_data()
    {
        QTest::addColumn<int>("elementoCliccato");
        QTest::newRow("resting") << 0;
        QTest::newRow("highlighted") << 1;
    }
    void entrambiGliElementiApronoLaSezione()
    {
        QFETCH(int, elementoCliccato);
        Finestre::registra(QStringLiteral("Tesmi2"), [] { return new FinestraFinta; });
        auto *m = static_cast<Menu *>(Finestre::mostra(QStringLiteral("Menu")));
        QVERIFY(m && m->isVisible());
        ImageBox *b = elemento(m, "Image2", elementoCliccato);
        // The highlighted image is hidden at rest, so it is made visible first; the click must
        // then hide the menu and show Tesmi2.
        b->setVisible(true);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!m->isVisible());
        QVERIFY(Finestre::istanza(QStringLiteral("Tesmi2")));
        QVERIFY(Finestre::istanza(QStringLiteral("Tesmi2"))->isVisible());
        // Registering nullptr removes the factory given at the start of this test.
        Finestre::registra(QStringLiteral("Tesmi2"), nullptr);
    }

    void gestioneFotoENonRegistrateNonFannoNulla()
    {
        auto *m = static_cast<Menu *>(Finestre::mostra(QStringLiteral("Menu")));
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Lighting GestioneFoto first makes its index 1 image visible, so the click below reaches
        // the highlighted one; neither click may change the state.
        QApplication::sendEvent(m->GestioneFoto[0], &e);
        const QString prima = stato(m);
        QTest::mouseClick(m->GestioneFoto[1], Qt::LeftButton);
        QTest::mouseClick(m->Image3[0], Qt::LeftButton);   // the glossary is not registered here
        QVERIFY(m->isVisible());
        QCOMPARE(stato(m), prima);
    }

    void exitChiamaLaFine()
    {
        Registratori r;
        Menu m;
        // Registratori counts requests to end the program in fini; Exit must make exactly one and
        // show no message.
        QTest::mouseClick(m.ComExit, Qt::LeftButton);
        QCOMPARE(r.fini, 1);
        QVERIFY(r.messaggi.isEmpty());
    }

    void nascostoERimostratoTieneLEvidenziazione()
    {
        auto *m = static_cast<Menu *>(Finestre::mostra(QStringLiteral("Menu")));
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Image1 is lit before hiding, so "SRRR" after showing again proves the highlight survived
        // the hide.
        QApplication::sendEvent(m->Image1[0], &e);
        m->Hide();
        QCOMPARE(Finestre::mostra(QStringLiteral("Menu")), m);   // shown again, not loaded anew
        QCOMPARE(stato(m), QStringLiteral("SRRR"));
    }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
