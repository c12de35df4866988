// Qt's own texts in the user's language: the catalogue of the system's language where Qt has one,
// Italian where it has none or the language is English (Qt's texts are English already).

#include "controls/traduzioni.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>
#include <QtTest>

class TestTraduzioni : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly))
            delete t;   // removed from the application on its destruction
    }

    void catalogo_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("nome");   // the folder picker's "Name" column, translated
        QTest::newRow("italiano") << "it_IT" << "qtbase_it.qm" << "Nome";
        QTest::newRow("svizzera italiana") << "it_CH" << "qtbase_it.qm" << "Nome";
        QTest::newRow("francese") << "fr_FR" << "qtbase_fr.qm" << "Nom";
        QTest::newRow("tedesco") << "de_DE" << "qtbase_de.qm" << "Name";
        QTest::newRow("inglese: italiano") << "en_US" << "qtbase_it.qm" << "Nome";
        QTest::newRow("C: italiano") << "C" << "qtbase_it.qm" << "Nome";
        QTest::newRow("senza catalogo Qt: italiano") << "sw_KE" << "qtbase_it.qm" << "Nome";
    }
    void catalogo()
    {
        QFETCH(QString, locale);
        QFETCH(QString, file);
        QFETCH(QString, nome);
        QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("Name"));
        const QString caricato = Traduzioni::caricaQt(QLocale(locale));
        QCOMPARE(QFileInfo(caricato).fileName(), file);
        QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Name"), nome);
    }

    // The strings the issue found English: the text fields' menu and the scroll bars'.
    void menuDeiCampi()
    {
        QVERIFY(!Traduzioni::caricaQt(QLocale(QLocale::English)).isEmpty());
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Seleziona tutto"));
        QCOMPARE(QCoreApplication::translate("QScrollBar", "Scroll here"), QStringLiteral("Scorri qui"));
    }
};

QTEST_MAIN(TestTraduzioni)
#include "tst_traduzioni.moc"
