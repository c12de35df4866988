// The Access reader's decoding of stored values, on the cases real files rarely hold: the ends of
// Access's date range, a time of day rounded into the next day, lone surrogates, malformed
// extended dates, Currency's extremes and the digits a double cannot keep.

#include "valori.h"

#include <QtTest>

#include <cstring>
#include <optional>

namespace {

// A missing value becomes "(nessuno)", the same text the rows expect for a rejection, so one
// QCOMPARE covers values and rejections alike.
QString testo(const std::optional<std::string> &t)
{
    return t ? QString::fromStdString(*t) : QStringLiteral("(nessuno)");
}

} // namespace

class TestValori : public QObject
{
    Q_OBJECT

private slots:
    // The rows give days counted from day zero. A negative value counts whole days back but its
    // fraction forward: -1.1 is the day before day zero at 0.1 of a day, which is 02:24.
    void dataOra_data()
    {
        QTest::addColumn<double>("giorni");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("il giorno zero") << 0.0 << "1899-12-30 00:00:00";
        QTest::newRow("mezzogiorno del giorno zero, scritto negativo") << -0.5 << "1899-12-30 12:00:00";
        QTest::newRow("il giorno prima, l'ora avanti dalla mezzanotte") << -1.1 << "1899-12-29 02:24:00";
        QTest::newRow("1492") << -149008.0 << "1492-01-10 00:00:00";
        QTest::newRow("il primo giorno di Access") << -657434.0 << "0100-01-01 00:00:00";
        QTest::newRow("l'ultimo secondo di Access") << 2958465.99999 << "9999-12-31 23:59:59";
        // The fraction is short of a whole day by far less than a second, so it rounds to the next
        // midnight: day 1 plus one day is 1900-01-01.
        QTest::newRow("arrotondato alla mezzanotte dopo") << 1.9999999999 << "1900-01-01 00:00:00";
        // Before day zero the fraction still counts forward from 1899-12-29, so rounding carries
        // it into 1899-12-30.
        QTest::newRow("arrotondato alla mezzanotte dopo, prima del 1899") << -1.9999999999 << "1899-12-30 00:00:00";
        // One day before the first accepted day, and below it the day after the last, are both
        // rejected, as is NaN.
        QTest::newRow("prima dell'anno 100") << -657435.0 << "(nessuno)";
        QTest::newRow("dopo l'anno 9999") << 2958466.0 << "(nessuno)";
        QTest::newRow("non un numero") << std::nan("") << "(nessuno)";
    }
    void dataOra()
    {
        QFETCH(double, giorni);
        QFETCH(QString, atteso);
        QCOMPARE(testo(Valori::dataOra(giorni)), atteso);
    }

    // The extended form is three colon-separated fields. Any letter among the digits, a truncated
    // text, a day past the last accepted one, or a time value past the last of a day gives no
    // value.
    void dataOraEstesa_data()
    {
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("con sette decimali") << QByteArray("0000000000000737954:0000000819123456789:7") << "2021-06-14 22:45:12.3456789";
        QTest::newRow("anno 1") << QByteArray("0000000000000000000:0000000000000000000:7") << "(nessuno)";
        QTest::newRow("anno 100") << QByteArray("0000000000000036323:0000000459001234567:7") << "0100-06-14 12:45:00.1234567";
        QTest::newRow("9999-12-31") << QByteArray("0000000000003652058:0000000863999999999:7") << "9999-12-31 23:59:59.9999999";
        QTest::newRow("un giorno di troppo") << QByteArray("0000000000003652059:0000000000000000000:7") << "(nessuno)";
        QTest::newRow("più di un giorno di ore") << QByteArray("0000000000000737954:0000000864000000000:7") << "(nessuno)";
        QTest::newRow("una lettera fra le cifre") << QByteArray("00000000000007379x4:0000000000000000000:7") << "(nessuno)";
        QTest::newRow("troncato") << QByteArray("0000000000000737954:00000") << "(nessuno)";
    }
    void dataOraEstesa()
    {
        QFETCH(QByteArray, byte);
        QFETCH(QString, atteso);
        QCOMPARE(testo(Valori::dataOraEstesa(reinterpret_cast<const unsigned char *>(byte.constData()), size_t(byte.size()))),
                 atteso);
    }

    // Paired surrogates join into one character, and a lone one, high or low, anywhere in the text
    // becomes the replacement character. The "compresso" row mixes one-byte and two-byte
    // stretches.
    void testoUnicode_data()
    {
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("coppia di surrogati") << QByteArray("a\0\x3d\xd8\x00\xde" "a\0", 8) << QString::fromUtf8("a\xf0\x9f\x98\x80" "a");
        QTest::newRow("surrogato alto da solo") << QByteArray("\x3d\xd8" "a\0", 4) << QString::fromUtf8("\xef\xbf\xbd" "a");
        QTest::newRow("surrogato basso da solo") << QByteArray("a\0\x00\xde", 4) << QString::fromUtf8("a\xef\xbf\xbd");
        QTest::newRow("due alti di seguito") << QByteArray("\x3d\xd8\x3d\xd8\x00\xde", 6) << QString::fromUtf8("\xef\xbf\xbd\xf0\x9f\x98\x80");
        QTest::newRow("alto in fondo") << QByteArray("a\0\x3d\xd8", 4) << QString::fromUtf8("a\xef\xbf\xbd");
        QTest::newRow("compresso, con un tratto a due byte") << QByteArray("\xff\xfe" "ab\0\xac\x20\0c", 9) << QString::fromUtf8("ab\xe2\x82\xac" "c");
        // A trailing odd byte is dropped, not decoded.
        QTest::newRow("numero dispari di byte") << QByteArray("a\0b", 3) << "a";
    }
    void testoUnicode()
    {
        QFETCH(QByteArray, byte);
        QFETCH(QString, atteso);
        const std::string t = Valori::testoUnicode(reinterpret_cast<const unsigned char *>(byte.constData()), size_t(byte.size()));
        QCOMPARE(QString::fromStdString(t), atteso);
    }

    void decimali()
    {
        // The integer is read with four implied decimals, for example -833 as "-0.0833". The INT64
        // extremes show that the full range prints without overflow.
        QCOMPARE(Valori::decimaleValuta(0), std::string("0.0000"));
        QCOMPARE(Valori::decimaleValuta(-833), std::string("-0.0833"));
        QCOMPARE(Valori::decimaleValuta(INT64_MAX), std::string("922337203685477.5807"));
        QCOMPARE(Valori::decimaleValuta(INT64_MIN), std::string("-922337203685477.5808"));
        // Decimal: sign byte, then the 96-bit magnitude in words, most significant first.
        unsigned char numerico[17] = {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0xe6, 0xff, 0x02};
        // The same bytes at scale 6 and 10: only the point moves, and zeros fill in before it.
        QCOMPARE(Valori::decimaleNumerico(numerico, 6), std::string("-50.325000"));
        QCOMPARE(Valori::decimaleNumerico(numerico, 10), std::string("-0.0050325000"));
        // Every byte after the sign is set, the largest magnitude this layout can hold, which must
        // print in full with no rounding.
        std::memset(numerico + 1, 0xff, 16);
        QCOMPARE(Valori::decimaleNumerico(numerico, 0), std::string("-340282366920938463463374607431768211455"));
        // A calculated Decimal as .NET lays it out: flags, high, low, middle words.
        const unsigned char calcolato[16] = {0x0e, 0, 0x12, 0, 0x58, 0xe9, 0x93, 0xb6, 0x74, 0x4d, 0xea, 0xc8, 0xf7, 0xaa, 0x52, 0x18};
        QCOMPARE(Valori::decimaleCalcolato(calcolato), std::string("56505085819.424791296572280180"));

        // The rows require that only significant digits count, so leading and trailing zeros are
        // ignored: up to fifteen digits pass and sixteen fail.
        QVERIFY(Valori::numeroEsatto("0.0000"));
        QVERIFY(Valori::numeroEsatto("-83333.3333"));
        QVERIFY(Valori::numeroEsatto("100000000000000000000000000000"));   // one digit
        QVERIFY(Valori::numeroEsatto("123456789012.345"));                 // fifteen
        QVERIFY(!Valori::numeroEsatto("1234567890123.456"));               // sixteen
        QVERIFY(!Valori::numeroEsatto("922337203685477.5807"));
        QVERIFY(!Valori::numeroEsatto("0.0000002787019289824216980830"));
    }

    void guid()
    {
        const unsigned char b[16] = {0x6a, 0x27, 0x39, 0x8e, 0xa8, 0xbc, 0xc4, 0x4a, 0x89, 0x1e, 0x49, 0x91, 0x1d, 0x84, 0x38, 0xdd};
        // The first three groups are printed with their stored bytes reversed, the last two in
        // stored order, in upper-case hex inside braces.
        QCOMPARE(Valori::guid(b), std::string("{8E39276A-BCA8-4AC4-891E-49911D8438DD}"));
    }
};

QTEST_APPLESS_MAIN(TestValori)
#include "tst_valori.moc"
