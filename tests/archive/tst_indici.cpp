// The lazy indexes: a query's filter or first order column builds the indexes of its table that
// begin with it, once, and no other; a column the table lacks leaves the index out for the query
// to report; a table copied into the temporary schema gets its index there.

#include "archive/collazione.h"
#include "archive/connessione.h"
#include "archive/indici.h"

#include <QtTest>

namespace {

// Each index on the connection as "schema:table(columns)".
QStringList indici(sqlite3 *db)
{
    QStringList r;
    for (const char *schema : {"main", "temp"}) {
        const QByteArray sql = QByteArray("SELECT i.tbl_name, group_concat(c.name, ',') FROM ") + schema
            + ".sqlite_master AS i, pragma_index_info(i.name, '" + schema + "') AS c WHERE i.type = 'index' GROUP BY i.name "
              "ORDER BY i.name";
        Istruzione st(db, sql.constData());
        while (st.preparata() && sqlite3_step(st) == SQLITE_ROW)
            r << QStringLiteral("%1:%2(%3)").arg(QLatin1String(schema),
                                                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                                                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
    }
    r.sort();
    return r;
}

} // namespace

class TestIndici : public QObject
{
    Q_OBJECT

private slots:
    void soloQuelliChiesti_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QStringList>("primeColonne");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("filtro") << "Tesmi_Specie" << QStringList{"Genere"} << QStringList{"main:Tesmi_Specie(Genere)"};
        QTest::newRow("filtro e ordine")
            << "Tesmi_Specie" << QStringList{"Famiglia", "ListaGeneri"}
            << QStringList{"main:Tesmi_Specie(Famiglia)", "main:Tesmi_Specie(ListaGeneri)"};
        QTest::newRow("nome in minuscolo") << "tesmi_specie" << QStringList{"listaspecie"}
                                           << QStringList{"main:Tesmi_Specie(ListaSpecie)"};
        QTest::newRow("colonna che la tabella non ha") << "Tesmi_Foto" << QStringList{"ListaGeneri"} << QStringList{};
        QTest::newRow("tabella copiata in temp") << "Tesmi_Glossario" << QStringList{"Nome"}
                                                 << QStringList{"temp:Tesmi_Glossario(Nome)"};
        QTest::newRow("colonna senza indice") << "Tesmi_Specie" << QStringList{"Autore"} << QStringList{};
        QTest::newRow("tabella sconosciuta") << "Altra" << QStringList{"Genere"} << QStringList{};
        QTest::newRow("nessuna tabella") << "" << QStringList{"Genere"} << QStringList{};
    }
    void soloQuelliChiesti()
    {
        QFETCH(QString, tabella);
        QFETCH(QStringList, primeColonne);
        QFETCH(QStringList, attesi);
        Connessione db;
        QCOMPARE(db.apri(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
        QVERIFY(registraCollazioneItaliana(db));
        QCOMPARE(sqlite3_exec(db,
                              "CREATE TABLE Tesmi_Specie (ListaGeneri TEXT, ListaSpecie TEXT, Divisione TEXT, Classe TEXT,"
                              " Famiglia TEXT, Genere TEXT, Autore TEXT);"
                              "CREATE TABLE Tesmi_Foto (ListaGeneri TEXT, NomeFoto TEXT);"   // no Ord
                              "CREATE TEMP TABLE Tesmi_Glossario (Nome TEXT, Significato TEXT);"
                              "CREATE TABLE Altra (Genere TEXT);",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const QHash<QString, QString> schemi{{QStringLiteral("tesmi_glossario"), QStringLiteral("temp")}};
        Indici i;
        i.prepara(db, schemi, QStringLiteral("prova"), tabella, primeColonne);
        QCOMPARE(indici(db), attesi);
        // Asked again, nothing is built twice (a second CREATE INDEX of the same name would throw).
        i.prepara(db, schemi, QStringLiteral("prova"), tabella, primeColonne);
        QCOMPARE(indici(db), attesi);
    }
};

QTEST_APPLESS_MAIN(TestIndici)
#include "tst_indici.moc"
