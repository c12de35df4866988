// Every window on a real display, as the window system frames and places it: under X11 with a
// window manager that gives each window a title bar (the suite runs inside Xvfb with openbox, at
// several sizes and scales), the whole window, frame included, lies inside the screen's available
// area and no option's text is cut; under Wayland (a headless compositor), where a program cannot
// learn where the panels are, a window whose layout does not fit opens maximized and lays itself
// out in the size it was given.

#include "app/sezioni.h"
#include "controls/finestra.h"
#include "supporto/registratori.h"
#include "supporto/ripristino.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <cmath>

namespace {
QString testo(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool wayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The frame the window manager drew around the window, asked of the X server through xprop as a
// person would check it, in Qt's pixels; null until it is there.
QMargins corniceDisegnata(QWidget *f)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(f->winId()), QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!xprop.waitForFinished())
        return {};
    static const QRegularExpression forma(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const auto m = forma.match(QString::fromLatin1(xprop.readAllStandardOutput()));
    if (!m.hasMatch())
        return {};
    const qreal dpr = f->devicePixelRatio();
    const auto px = [&](int i) { return int(std::ceil(m.captured(i).toInt() / dpr)); };
    return QMargins(px(1), px(3), px(2), px(4));   // the property says left, right, top, bottom
}

// The options whose text does not fit their width at the window's scale.
QStringList opzioniTagliate(QWidget *finestra)
{
    QStringList r;
    for (QAbstractButton *b : finestra->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(finestra) || (!qobject_cast<QRadioButton *>(b) && !qobject_cast<QCheckBox *>(b)))
            continue;
        if (b->sizeHint().width() > b->width())
            r << QStringLiteral("%1 (%2 > %3)").arg(b->objectName()).arg(b->sizeHint().width()).arg(b->width());
    }
    return r;
}

// The controls drawn outside the window's client area.
QStringList fuoriDallaFinestra(QWidget *finestra)
{
    QStringList r;
    for (QWidget *c : finestra->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->isVisibleTo(finestra) && !c->isWindow() && !finestra->rect().contains(c->geometry()))
            r << c->objectName() + QLatin1Char(' ') + testo(c->geometry());
    }
    return r;
}
} // namespace

class TestSchermoReale : public QObject
{
    Q_OBJECT

    QString m_vecchia;

private slots:
    void initTestCase()
    {
        m_vecchia = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral(TESMI_CARTELLA_DEMO)));
        registraFinestre();
    }

    void cleanupTestCase() { QDir::setCurrent(m_vecchia); }

    void cleanup()
    {
        ripristinaTutto();
        registraFinestre();
    }

    void finestra_data()
    {
        QTest::addColumn<QString>("nome");
        // whether its design with a title bar is taller than 720 pixels (Weston's test screen)
        QTest::addColumn<bool>("alta");
        QTest::newRow("menu") << "Menu" << true;
        QTest::newRow("atlante") << "Tesmi1" << true;
        QTest::newRow("morfologia") << "Tesmi2" << true;
        QTest::newRow("glossario") << "Glossario" << true;
        QTest::newRow("ricerca") << "Ricerca" << false;
    }
    void finestra()
    {
        QFETCH(QString, nome);
        QFETCH(bool, alta);
        Registratori r;
        FinestraBase *f = Finestre::mostra(nome);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const QRect area = f->screen()->availableGeometry();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // The window manager frames every window: the test means nothing before it has.
            QTRY_VERIFY(!corniceDisegnata(f).isNull());
            QTRY_VERIFY2(area.contains(f->geometry().marginsAdded(corniceDisegnata(f))),
                         qPrintable(testo(f->geometry().marginsAdded(corniceDisegnata(f))) + QLatin1String(" in ") + testo(area)));
        } else if (wayland()) {
            QCOMPARE(area.size(), QSize(1280, 720));
            if (alta) {
                QTRY_VERIFY(f->isMaximized());
                QTRY_VERIFY(f->scala() < 1);
            } else {
                QVERIFY(!f->isMaximized());
                QCOMPARE(f->scala(), 1.0);
            }
            QVERIFY2(f->frameGeometry().width() <= area.width() && f->frameGeometry().height() <= area.height(),
                     qPrintable(testo(f->frameGeometry())));
        } else {
            QVERIFY(area.contains(f->frameGeometry()));
        }
        const QStringList fuori = fuoriDallaFinestra(f);
        QVERIFY2(fuori.isEmpty(), qPrintable(fuori.join(QLatin1String(", "))));
        const QStringList tagliate = opzioniTagliate(f);
        QVERIFY2(tagliate.isEmpty(), qPrintable(tagliate.join(QLatin1String(", "))));
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSchermoReale)
#include "tst_schermo_reale.moc"
