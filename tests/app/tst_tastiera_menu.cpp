// The main menu by keyboard: the four items and Exit take the focus in their order, Enter and
// Space open an item, Enter and Space end the program on Exit; the mouse highlight keeps the focus.

#include "controls/finestra.h"
#include "controls/immagine.h"
#include "app/menu.h"
#include "controls/pulsante.h"
#include "supporto/registratori.h"

#include <QtTest>

namespace {
class FinestraFinta : public FinestraBase
{
public:
    explicit FinestraFinta(const QString &nome) : FinestraBase(nome, 15360, 10800) {}
};

const QHash<QString, int> tasti = {{QStringLiteral("Tab"), Qt::Key_Tab}, {QStringLiteral("Backtab"), Qt::Key_Backtab},
                                   {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Enter"), Qt::Key_Enter},
                                   {QStringLiteral("Space"), Qt::Key_Space}};

// The key goes where a real one would: to the widget with the focus, else to the window.
void premi(QWidget *finestra, const QString &tasto)
{
    QWidget *a = finestra->focusWidget() ? finestra->focusWidget() : finestra;
    const int k = tasti.value(tasto);
    QTest::keyClick(a, Qt::Key(k), k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
}

// The name of the control with the focus ("" for none).
QString fuoco(QWidget *finestra)
{
    const QWidget *f = finestra->focusWidget();
    return f ? f->objectName() : QString();
}
} // namespace

class TestTastieraMenu : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Finestre::scaricaTutte();
        Finestre::registra(QStringLiteral("Menu"), [] { return new Menu; });
        for (const char *n : {"Tesmi1", "Tesmi2", "Glossario"}) {
            const QString nome = QString::fromLatin1(n);
            Finestre::registra(nome, [nome] { return new FinestraFinta(nome); });
        }
    }
    void cleanup() { Finestre::scaricaTutte(); }

    // Keys pressed from the menu as shown (the focus on its first item); then the control with the focus, the window opened (""
    // for none) and the program ends recorded.
    void tasti_data()
    {
        QTest::addColumn<QStringList>("sequenza");
        QTest::addColumn<QString>("conFuoco");
        QTest::addColumn<QString>("aperta");
        QTest::addColumn<int>("fini");
        QTest::newRow("shown: the atlas item") << QStringList{} << "Image1" << "" << 0;
        QTest::newRow("Tab: the morphology item") << QStringList{"Tab"} << "Image2" << "" << 0;
        QTest::newRow("three Tabs: the pictures item") << QStringList{"Tab", "Tab", "Tab"} << "GestioneFoto" << "" << 0;
        QTest::newRow("four Tabs: Exit") << QStringList{"Tab", "Tab", "Tab", "Tab"} << "ComExit" << "" << 0;
        QTest::newRow("Shift+Tab goes back") << QStringList{"Tab", "Tab", "Backtab"} << "Image2" << "" << 0;
        QTest::newRow("Enter opens the atlas") << QStringList{"Return"} << "Image1" << "Tesmi1" << 0;
        QTest::newRow("keypad Enter opens the morphology") << QStringList{"Tab", "Enter"} << "Image2" << "Tesmi2" << 0;
        QTest::newRow("Space opens the glossary") << QStringList{"Tab", "Tab", "Space"} << "Image3" << "Glossario" << 0;
        QTest::newRow("the pictures item opens nothing") << QStringList{"Tab", "Tab", "Tab", "Return"} << "GestioneFoto" << "" << 0;
        QTest::newRow("Enter on Exit ends") << QStringList{"Tab", "Tab", "Tab", "Tab", "Return"} << "ComExit" << "" << 1;
        QTest::newRow("Space on Exit ends") << QStringList{"Tab", "Tab", "Tab", "Tab", "Space"} << "ComExit" << "" << 1;
    }
    void tasti()
    {
        QFETCH(QStringList, sequenza);
        QFETCH(QString, conFuoco);
        QFETCH(QString, aperta);
        QFETCH(int, fini);
        Registratori r;
        auto *m = Finestre::mostra(QStringLiteral("Menu"));
        QVERIFY(m);
        QVERIFY(QTest::qWaitForWindowActive(m));
        for (const QString &t : sequenza)
            premi(m, t);
        QCOMPARE(fuoco(m), conFuoco);
        QCOMPARE(r.fini, fini);
        for (const char *n : {"Tesmi1", "Tesmi2", "Glossario"}) {
            const QString nome = QString::fromLatin1(n);
            QCOMPARE(Finestre::istanza(nome) != nullptr, nome == aperta);
        }
        QCOMPARE(m->isVisible(), aperta.isEmpty());
    }

    // The mouse swaps an item's pictures; the focus stays on the item, and the next Tab goes on
    // from it. The highlight is the mouse's alone: the focus does not change it.
    void evidenziazioneTieneIlFuoco()
    {
        auto *m = static_cast<Menu *>(Finestre::mostra(QStringLiteral("Menu")));
        QVERIFY(QTest::qWaitForWindowActive(m));
        ImageBox *riposo = m->focusWidget() ? qobject_cast<ImageBox *>(m->focusWidget()) : nullptr;
        QVERIFY(riposo && riposo->indice() == 0);
        QCOMPARE(riposo->accessibleName(), QStringLiteral("Atlante fotografico"));
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), riposo->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(riposo, &e);
        auto *acceso = qobject_cast<ImageBox *>(m->focusWidget());
        QVERIFY(acceso);
        QCOMPARE(acceso->objectName(), QStringLiteral("Image1"));
        QCOMPARE(acceso->indice(), 1);
        QVERIFY(riposo->isHidden());
        premi(m, QStringLiteral("Tab"));
        QCOMPARE(fuoco(m), QStringLiteral("Image2"));
        // Image1 is still lit: only the mouse returns it to rest.
        QVERIFY(!acceso->isHidden());
    }

    // The focus mark shows on the item that has the focus when the menu opens (the start of the
    // keyboard's road), with Tab, and on an item that was pressed a key on; not after a click.
    void segnoDelFuoco()
    {
        auto *m = static_cast<Menu *>(Finestre::mostra(QStringLiteral("Menu")));
        QVERIFY(QTest::qWaitForWindowActive(m));
        auto *primo = qobject_cast<ImageBox *>(m->focusWidget());
        QVERIFY(primo);
        QVERIFY(primo->segnoFuoco());
        premi(m, QStringLiteral("Tab"));
        auto *secondo = qobject_cast<ImageBox *>(m->focusWidget());
        QVERIFY(secondo && secondo->segnoFuoco());
        // The mouse lights the item: its other picture takes the focus, and the mark with it.
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), secondo->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(secondo, &e);
        auto *acceso = qobject_cast<ImageBox *>(m->focusWidget());
        QVERIFY(acceso && acceso != secondo && acceso->segnoFuoco());
        // Back to it by a click: no mark.
        premi(m, QStringLiteral("Tab"));
        acceso->setFocus(Qt::MouseFocusReason);
        QCOMPARE(m->focusWidget(), acceso);
        QVERIFY(!acceso->segnoFuoco());
    }
};

QTEST_MAIN(TestTastieraMenu)
#include "tst_tastiera_menu.moc"
