// The program started where no display can be reached (a terminal without a graphical session):
// it says so in Italian and ends with status 2, where Qt alone would abort with its English text.

#include "supporto/stile_testi.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestSenzaSchermo : public QObject
{
    Q_OBJECT
private slots:
    void senzaSchermo_data()
    {
        QTest::addColumn<QString>("display");   // "" unset
        QTest::newRow("nessun DISPLAY") << "";
        QTest::newRow("DISPLAY irraggiungibile") << ":97";
    }
    void senzaSchermo()
    {
        QFETCH(QString, display);
        QTemporaryDir config;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(v));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(config.path());
        p.start(QStringLiteral(TESMI_PROGRAMMA), {});
        QVERIFY(p.waitForFinished(120000));
        const QString errore = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(errore.contains(QStringLiteral("non c'è uno schermo grafico raggiungibile")), qPrintable(errore));
        // One line in the tools' form, with what to do.
        QVERIFY2(errore.startsWith(QStringLiteral("tesmi: ")) && errore.endsWith(QStringLiteral(".\n"))
                     && errore.count(QLatin1Char('\n')) == 1 && errore.contains(QStringLiteral("Avviare il programma")),
                 qPrintable(errore));
        VERIFICA_STILE(errore);
        QVERIFY2(!errore.contains(QStringLiteral("Aborted")) && !errore.contains(QStringLiteral("platform plugin")),
                 qPrintable(errore));
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestSenzaSchermo)
#include "tst_senza_schermo.moc"
