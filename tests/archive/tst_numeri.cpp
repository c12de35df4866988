// The leading-number rule for codes stored as text, and the 16-bit conversion of the genus code.

#include "archive/numeri.h"

#include <QtTest>

// Qt Test fixture: each slot named with _data fills the table of rows that the slot of the same
// name runs once per row.
class TestNumeri : public QObject
{
    Q_OBJECT
private slots:
    void regolaDelNumeroIniziale_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<double>("valore");
        QTest::newRow("12") << "12" << 12.0;
        QTest::newRow("spazio prima") << " 2" << 2.0;
        QTest::newRow("lettera dopo") << "3a" << 3.0;
        QTest::newRow("negativo") << "-4" << -4.0;
        QTest::newRow("decimale") << "1.5" << 1.5;
        QTest::newRow("vuoto") << "" << 0.0;
        QTest::newRow("solo lettere") << "abc" << 0.0;
        QTest::newRow("zero davanti") << "06" << 6.0;
        // The rows expect blanks inside the number to be skipped, so " 1 2a" reads as 12 and stops
        // at the letter.
        QTest::newRow("spazi dentro") << " 1 2a" << 12.0;
        QTest::newRow("virgola ferma") << "2,5" << 2.0;
        QTest::newRow("secondo punto ferma") << "1.2.3" << 1.2;
        QTest::newRow("segno da solo") << "-" << 0.0;
        QTest::newRow("due segni") << "--4" << 0.0;
        QTest::newRow("più") << "+7" << 7.0;
        QTest::newRow("esponente") << "1e3" << 1000.0;
        QTest::newRow("esponente incompleto") << "2e" << 2.0;
        QTest::newRow("punto iniziale") << ".5" << 0.5;
        QTest::newRow("tabulazione") << "\t9" << 9.0;
        // A value that underflows a double is expected to read as 0.
        QTest::newRow("quasi zero") << "1e-400" << 0.0;
    }
    void regolaDelNumeroIniziale()
    {
        QFETCH(QString, testo);
        QFETCH(double, valore);
        QCOMPARE(valoreNumerico(testo), valore);
        // The same text wrapped in a QVariant must give the same value as the plain string.
        QCOMPARE(valoreNumerico(QVariant(testo)), valore);
    }

    void valoriNonTesto()
    {
        // A null QVariant reads as 0, while numeric variants come back as their own value.
        QCOMPARE(valoreNumerico(QVariant()), 0.0);
        QCOMPARE(valoreNumerico(QVariant(12)), 12.0);
        QCOMPARE(valoreNumerico(QVariant(2.5)), 2.5);
    }

    void interoCortoArrotondaAlPari_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<bool>("entra");
        QTest::addColumn<int>("risultato");
        // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
        QTest::newRow("2.5 -> 2") << 2.5 << true << 2;
        QTest::newRow("3.5 -> 4") << 3.5 << true << 4;
        QTest::newRow("-2.5 -> -2") << -2.5 << true << -2;
        QTest::newRow("2.6 -> 3") << 2.6 << true << 3;
        QTest::newRow("limite alto") << 32767.4 << true << 32767;
        // 32767.5 rounds to the even 32768, one past the qint16 maximum, so it is refused.
        QTest::newRow("oltre") << 32767.5 << false << 0;
        QTest::newRow("limite basso") << -32768.0 << true << -32768;
        QTest::newRow("sotto") << -32769.0 << false << 0;
    }
    void interoCortoArrotondaAlPari()
    {
        QFETCH(double, valore);
        QFETCH(bool, entra);
        QFETCH(int, risultato);
        qint16 r = 0;
        QCOMPARE(interoCorto(valore, r), entra);
        // The result is checked only when the conversion reports that the value fits.
        if (entra)
            QCOMPARE(int(r), risultato);
    }
};

// The tests need no QApplication, so the appless main is enough.
QTEST_APPLESS_MAIN(TestNumeri)
#include "tst_numeri.moc"
