// A seeded random walk of clicks and keys over every window on the demo folder, as a user with no
// plan would do. After each step: no error the program did not foresee reached the user, and
// exactly one of the four windows is shown. Controls are reached by their objectName and their
// place on screen only, as a user reaches them. The seed and the number of steps come from
// TESMI_PASSEGGIATA_SEME and TESMI_PASSEGGIATA_PASSI, so a failing walk can be run again.

#include "app/menu.h"
#include "controls/messaggi.h"
#include "supporto/registratori.h"
#include "app/sezioni.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

namespace {

const QStringList Finestre4 = {QStringLiteral("Menu"), QStringLiteral("Tesmi1"), QStringLiteral("Tesmi2"),
                               QStringLiteral("Glossario")};

QStringList finestreMostrate()
{
    QStringList r;
    for (const QString &n : Finestre4)
        if (FinestraBase *f = Finestre::istanza(n); f && f->isVisible())
            r << n;
    return r;
}

// The named controls the user can reach in the window: shown, enabled, with a size.
QList<QWidget *> controlli(QWidget *finestra)
{
    QList<QWidget *> r{finestra};
    for (QWidget *w : finestra->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && w->isVisible()
            && w->isEnabled() && w->width() > 0 && w->height() > 0)
            r << w;
    return r;
}

const Qt::Key Tasti[] = {Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Left,   Qt::Key_Right, Qt::Key_PageUp,
                         Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,   Qt::Key_Return, Qt::Key_Space,
                         Qt::Key_Tab,    Qt::Key_Escape, Qt::Key_A,     Qt::Key_E,     Qt::Key_Backspace};

} // namespace

class TestPasseggiata : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cartella;
    QString m_vecchia;

private slots:
    void initTestCase()
    {
        QVERIFY(m_cartella.isValid());
        QProcess p;
        p.start(QStringLiteral(TESMI_BIN_DIR "/demo/tesmi-demo"), {m_cartella.path()});
        QVERIFY(p.waitForFinished(600000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        m_vecchia = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_cartella.path()));
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(m_vecchia);
    }

    void passeggiata()
    {
        const quint32 seme = qEnvironmentVariableIsSet("TESMI_PASSEGGIATA_SEME")
            ? quint32(qEnvironmentVariableIntValue("TESMI_PASSEGGIATA_SEME")) : 20261213u;
        const int passi = qEnvironmentVariableIsSet("TESMI_PASSEGGIATA_PASSI")
            ? qEnvironmentVariableIntValue("TESMI_PASSEGGIATA_PASSI") : 2000;
        qInfo("seme %u, %d passi", seme, passi);
        QRandomGenerator caso(seme);
        Registratori r;
        registraFinestre();
        Finestre::mostra(QStringLiteral("Menu"));
        QStringList visitate;
        for (int passo = 0; passo < passi; ++passo) {
            const QStringList mostrate = finestreMostrate();
            QVERIFY2(mostrate.size() == 1, qPrintable(QStringLiteral("passo %1: finestre mostrate: %2")
                                                          .arg(passo).arg(mostrate.join(','))));
            if (!visitate.contains(mostrate.first()))
                visitate << mostrate.first();
            QWidget *finestra = Finestre::istanza(mostrate.first());
            const QList<QWidget *> lista = controlli(finestra);
            QWidget *w = lista.at(int(caso.bounded(lista.size())));
            const QPoint punto(int(caso.bounded(w->width())), int(caso.bounded(w->height())));
            const quint32 azione = caso.bounded(10);
            const QString descrizione = QStringLiteral("passo %1, %2, %3.%4 in (%5,%6)")
                                            .arg(passo).arg(azione).arg(mostrate.first(), w->objectName())
                                            .arg(punto.x()).arg(punto.y());
            const int messaggiPrima = r.messaggi.size();
            if (azione < 5) {
                QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, punto);
            } else if (azione == 5) {
                QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, punto);
            } else if (azione == 6) {
                QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, punto);
            } else if (azione == 7) {
                QTest::mouseMove(w, punto);
            } else if (azione == 8) {
                const QPointF p(punto);
                QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, caso.bounded(2) ? 120 : -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(w, &e);
            } else {
                QWidget *fuoco = QApplication::focusWidget();
                QTest::keyClick(fuoco && fuoco->window() == finestra ? fuoco : w,
                                Tasti[caso.bounded(int(std::size(Tasti)))]);
            }
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (int i = messaggiPrima; i < r.messaggi.size(); ++i) {
                const QString &m = r.messaggi.at(i);
                QVERIFY2(!m.contains(QString::fromUtf8(Messaggi::ErroreImprevisto))
                             && !m.contains(QString::fromUtf8(Messaggi::MemoriaInsufficiente)),
                         qPrintable(descrizione + QStringLiteral(": ") + m));
            }
        }
        qInfo("finestre visitate: %s; messaggi mostrati: %lld; fine del programma chiesta %d volte",
              qPrintable(visitate.join(',')), qlonglong(r.messaggi.size()), r.fini);
        QVERIFY2(visitate.size() == Finestre4.size(), qPrintable(visitate.join(',')));
        Finestre::scaricaTutte();
    }
};

QTEST_MAIN(TestPasseggiata)
#include "tst_passeggiata.moc"
