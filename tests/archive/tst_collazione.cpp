// The archive's Italian text order against ICU's own comparison: the quick comparison of plain
// ASCII names must give ICU's answer for every pair, and texts beyond ASCII must still reach ICU.

#include "archive/collazione.h"

#include <QtTest>
#include <random>
#include <sqlite3.h>
#include <unicode/ucol.h>

class TestCollazione : public QObject
{
    Q_OBJECT

    sqlite3 *m_db = nullptr;
    UCollator *m_icu = nullptr;
    sqlite3_stmt *m_st = nullptr;

    int sql(const QByteArray &a, const QByteArray &b)
    {
        sqlite3_reset(m_st);
        sqlite3_bind_text(m_st, 1, a.constData(), int(a.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 2, b.constData(), int(b.size()), SQLITE_STATIC);
        if (sqlite3_step(m_st) != SQLITE_ROW)
            return 99;
        return sqlite3_column_int(m_st, 0);
    }
    int icu(const QByteArray &a, const QByteArray &b)
    {
        UErrorCode e = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(m_icu, a.constData(), int(a.size()), b.constData(), int(b.size()), &e);
        return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        QVERIFY(registraCollazioneItaliana(m_db));
        // The sign of the comparison as the engine sees it, both ways round.
        QCOMPARE(sqlite3_prepare_v2(m_db,
                                    "SELECT CASE WHEN ?1 < ?2 COLLATE ITALIANO THEN -1 WHEN ?1 = ?2 COLLATE ITALIANO "
                                    "THEN 0 ELSE 1 END",
                                    -1, &m_st, nullptr),
                 SQLITE_OK);
        UErrorCode e = U_ZERO_ERROR;
        m_icu = ucol_open("it_IT", &e);
        QVERIFY(U_SUCCESS(e));
        ucol_setStrength(m_icu, UCOL_SECONDARY);
    }
    void cleanupTestCase()
    {
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
        ucol_close(m_icu);
    }

    void casiNoti_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("atteso");
        QTest::newRow("maiuscole uguali") << "Rosa canina" << "rosa CANINA" << 0;
        QTest::newRow("prefisso prima") << "Rosa" << "Rosa canina" << -1;
        QTest::newRow("spazio prima delle lettere") << "Rosa canina" << "Rosaceae" << -1;
        QTest::newRow("cifre prima delle lettere") << "A1" << "AA" << -1;
        QTest::newRow("trattino prima delle cifre") << "a-b" << "a0" << -1;
        QTest::newRow("non per byte") << "b" << "C" << -1;
        QTest::newRow("accento dopo senza") << "perche" << "perché" << -1;
        QTest::newRow("accento conta prima della lettera dopo") << "pèra" << "perb" << -1;
        QTest::newRow("accento in maiuscola") << "PERCHÉ" << "perché" << 0;
        QTest::newRow("controllo ignorato") << QStringLiteral("ab\u0001c") << "abc" << 0;
        // Bytes of a long name are checked eight at a time: a control character or a letter
        // beyond ASCII among the first eight still sends the pair to ICU.
        QTest::newRow("controllo ignorato in un nome lungo") << QStringLiteral("Abies\u0007alba rosea") << "Abiesalba rosea" << 0;
        QTest::newRow("\x7f ignorato in un nome lungo") << QStringLiteral("Abies\u007falba rosea") << "Abiesalba rosea" << 0;
        QTest::newRow("accento in un nome lungo") << "Abiès alba rosea" << "Abies blba rosea" << -1;
        QTest::newRow("vuoto prima") << "" << " " << -1;
        QTest::newRow("vuoti uguali") << "" << "" << 0;
    }
    void casiNoti()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, atteso);
        QCOMPARE(icu(a.toUtf8(), b.toUtf8()), atteso);   // the table says what ICU says
        QCOMPARE(sql(a.toUtf8(), b.toUtf8()), atteso);
        QCOMPARE(sql(b.toUtf8(), a.toUtf8()), -atteso);
    }

    void comeIcuSuTestiCasuali()
    {
        // Short texts over an alphabet that mixes case, digits, punctuation, a control character,
        // accented letters, a combining accent and the middle dot that makes "l·" one collation
        // element, so that equal prefixes and every kind of first difference occur.
        const QStringList alfabeto{"a", "A", "b", "B", "l", "L", "z", "Z", "0", "9", " ", "-", "'", ".", "_", "~", "^",
                                   "`", "(", "é", "È", "ì", "\u00b7", "\u0301", "\u0007"};
        // Half of them begin with one of a few long names, as the species of a genus do, so that
        // long equal stretches come before the first difference, at every distance from its start.
        const QStringList inizi{"Abies alba", "Abies alba var. ", "ABIES ALBA", "Rosa canina L. subsp. dumal"};
        std::mt19937 rng(7);
        QVector<QByteArray> testi;
        for (int i = 0; i < 400; ++i) {
            QString t = i % 2 ? inizi.at(int(rng() % inizi.size())).left(int(rng() % 28)) : QString();
            const int n = int(rng() % 6);
            for (int k = 0; k < n; ++k)
                t += alfabeto.at(int(rng() % alfabeto.size()));
            testi << t.toUtf8();
        }
        for (const QByteArray &a : testi)
            for (const QByteArray &b : testi)
                if (sql(a, b) != icu(a, b))
                    QFAIL(qPrintable(QStringLiteral("«%1» con «%2»: %3 invece di %4")
                                         .arg(QString::fromUtf8(a), QString::fromUtf8(b))
                                         .arg(sql(a, b))
                                         .arg(icu(a, b))));
    }
};

QTEST_GUILESS_MAIN(TestCollazione)
#include "tst_collazione.moc"
