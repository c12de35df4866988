// Closing a window from its title bar (the close button, Alt+F4: both reach the window as a close
// event) does what the window's own way out does: a section goes back to the menu (the atlas
// unloaded, the others only hidden), the menu ends the program as Exit does. Qt's own rule (the
// program ends with its last shown window) never gets the chance to run.

#include "app/menu.h"
#include "app/sezioni.h"
#include "supporto/registratori.h"
#include "supporto/ripristino.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

class TestChiusura : public QObject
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

    void sezione_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("scaricata");
        QTest::newRow("atlante") << "Tesmi1" << true;
        QTest::newRow("morfologia") << "Tesmi2" << false;
        QTest::newRow("glossario") << "Glossario" << false;
    }
    void sezione()
    {
        QFETCH(QString, nome);
        QFETCH(bool, scaricata);
        Registratori r;
        QSignalSpy ultima(qApp, &QGuiApplication::lastWindowClosed);
        FinestraBase *menu = Finestre::mostra(QStringLiteral("Menu"));
        menu->Hide();
        QPointer<FinestraBase> f = Finestre::mostra(nome);
        QVERIFY(f && f->isVisible());

        QVERIFY(!f->close());   // the event the title bar's button and Alt+F4 send
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(Finestre::istanza(QStringLiteral("Menu")), menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(f.isNull(), scaricata);
        QCOMPARE(Finestre::istanza(nome) == nullptr, scaricata);
        if (f)
            QVERIFY(f->isHidden());
        QCOMPARE(ultima.size(), 0);
        QCOMPARE(r.fini, 0);
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));

        // Opened again from the menu, as its button does: shown, loaded anew only if unloaded.
        FinestraBase *ancora = Finestre::mostra(nome);
        QVERIFY(ancora && ancora->isVisible());
        QCOMPARE(ancora == f.data(), !scaricata);
    }

    void menu()
    {
        Registratori r;
        FinestraBase *m = Finestre::mostra(QStringLiteral("Menu"));
        QVERIFY(!m->close());
        QCOMPARE(r.fini, 1);
        QVERIFY(r.messaggi.isEmpty());
    }
};

QTEST_MAIN(TestChiusura)
#include "tst_chiusura.moc"
