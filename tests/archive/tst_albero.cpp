// The systematic tree as the atlas builds it, on a genus table written by the test and read back
// with the atlas's own query: grouping by codes, new branches, skipped rows, the node-index table.

#include "supporto/archivio_prova.h"
#include "supporto/stile_testi.h"

#include "archive/albero_sistematico.h"
#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/query.h"
#include "archive/rimedi.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// One genus row: id ("N" = Null), the four names, the four codes.
struct Riga
{
    // Every field is text so that one marker, "N", can stand for Null in any column. The codes go
    // into the INSERT as quoted strings exactly as written, so spaces, leading zeros, letters and
    // decimals reach the table unchanged.
    QString id, div, cla, fam, gen, cDiv, cCla, cFam, cGen;
};

// Turns a field into an SQL literal. "N" becomes NULL, and anything else is single-quoted with
// each inner quote doubled, so dell'isola is written as 'dell''isola'. A name that is literally
// "N" therefore cannot be written.
QString valore(const QString &v)
{
    if (v == "N")
        return "NULL";
    return "'" + QString(v).replace("'", "''") + "'";
}

// Writes the schema plus one INSERT per row into a new file, opens it with Archivio::apri and runs
// the atlas's own genus query. The tree is built from the rows that query returns, in the order it
// returns them. The id is left unquoted so it is stored as a number, and "N" becomes NULL. The
// temporary directory is removed when the function returns, so every call starts from a fresh
// file.
AlberoSistematico costruisci(const QList<Riga> &righe)
{
    QTemporaryDir d;
    const QString file = d.filePath("ArchivioTesmi.mdb");
    QString script = schemaArchivio();
    for (const Riga &r : righe)
        script += QString("INSERT INTO Tesmi_Generi (IDSAGenere, Divisione, Classe, Famiglia, Genere, CodAlbDivisione,"
                          " CodAlbClasse, CodAlbFamiglia, CodAlbGenere) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9);")
                      .arg(r.id == "N" ? "NULL" : r.id, valore(r.div), valore(r.cla), valore(r.fam), valore(r.gen),
                           valore(r.cDiv), valore(r.cCla), valore(r.cFam), valore(r.cGen));
    // A failed write throws std::runtime_error rather than ErroreArchivio. The catch in
    // righeChiNonEntrano therefore cannot mistake a setup failure for the error under test.
    if (!scriviArchivioSQLite(file, script))
        throw std::runtime_error("archivio di prova non scritto");
    return costruisciAlbero(Archivio::apri(file)->esegui(Query::Generi.testo()));
}

// "indice:genitore:livello:testo" for every node, in order of adding.
QStringList descrivi(const AlberoSistematico &a)
{
    // Example: "4:3:4:Ga" is node 4, whose parent is node 3, at level 4, with the text Ga. Nodes
    // are numbered from 1, and a division has parent 0.
    QStringList r;
    for (const NodoAlbero &n : a.nodi)
        r << QString("%1:%2:%3:%4").arg(n.indice).arg(n.genitore).arg(n.livello).arg(n.testo);
    return r;
}

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry a QList<Riga> in the data table.
Q_DECLARE_METATYPE(QList<Riga>)

class TestAlbero : public QObject
{
    Q_OBJECT
private slots:
    void costruzione_data()
    {
        QTest::addColumn<QList<Riga>>("righe");
        QTest::addColumn<QStringList>("nodi");
        // Both rows have the same division, class and family codes, so nodes 1 to 3 are shared and
        // only Gb is added, under family node 3.
        QTest::newRow("codici uguali condividono i nodi")
            << QList<Riga>{{"1", "D", "C", "F", "Ga", "1", "1", "1", "1"}, {"2", "D", "C", "F", "Gb", "1", "1", "1", "2"}}
            << QStringList{"1:0:1:D", "2:1:2:C", "3:2:3:F", "4:3:4:Ga", "5:3:4:Gb"};
        // Only the class code changes, from 1 to 2. The division is reused as parent 1, while the
        // family and genus are created again under the new class even though their codes equal the
        // previous row's.
        QTest::newRow("nuova classe sotto la stessa divisione")
            << QList<Riga>{{"1", "D", "C1", "F", "Ga", "1", "1", "1", "1"}, {"2", "D", "C2", "F", "Gb", "1", "2", "1", "1"}}
            << QStringList{"1:0:1:D", "2:1:2:C1", "3:2:3:F", "4:3:4:Ga", "5:1:2:C2", "6:5:3:F", "7:6:4:Gb"};
        // At each level the two rows' codes differ only by spaces, a leading zero or a trailing
        // letter, and they are expected to count as equal. The second row therefore adds no node
        // at all, not even its genus Gb.
        QTest::newRow("codici con spazi e lettere")
            << QList<Riga>{{"1", "D", "C", "Fa", "Ga", "6", "06", " 6", "6a"}, {"2", "D", "C", "Fb", "Gb", " 6", "6a", "06", "6"}}
            << QStringList{"1:0:1:D", "2:1:2:C", "3:2:3:Fa", "4:3:4:Ga"};
        // The names are identical, but the division code goes from 1 to 2. A whole new branch,
        // nodes 5 to 8, therefore starts from root parent 0.
        QTest::newRow("i gruppi seguono i codici, non i nomi")
            << QList<Riga>{{"1", "D", "C", "F", "Ga", "1", "1", "1", "1"}, {"2", "D", "C", "F", "Gb", "2", "1", "1", "1"}}
            << QStringList{"1:0:1:D", "2:1:2:C", "3:2:3:F", "4:3:4:Ga", "5:0:1:D", "6:5:2:C", "7:6:3:F", "8:7:4:Gb"};
        // Rows with IDSAGenere 0 or Null produce no node, so the first division in the tree is C,
        // from the row with id 1.
        QTest::newRow("IDSAGenere 0 e Null saltati, 1 no")
            << QList<Riga>{{"0", "A", "C", "F", "G0", "1", "1", "1", "1"}, {"N", "B", "C", "F", "Gn", "2", "1", "1", "1"},
                           {"1", "C", "C", "F", "G1", "3", "1", "1", "1"}}
            << QStringList{"1:0:1:C", "2:1:2:C", "3:2:3:F", "4:3:4:G1"};
        // A row whose four codes are all 0 and that comes before any node is skipped, even though
        // its id is 5. Compare the error case below, where only the division code is 0.
        QTest::newRow("tutti i codici a 0 prima di ogni nodo")
            << QList<Riga>{{"5", "A", "C", "F", "G0", "0", "0", "0", "0"}, {"6", "B", "C", "F", "G1", "1", "1", "1", "1"}}
            << QStringList{"1:0:1:B", "2:1:2:C", "3:2:3:F", "4:3:4:G1"};
        // Expected outcome: Ga and Gc, both coded 2.5, each get a genus node, while Gb, coded 2,
        // gets none.
        QTest::newRow("codice di genere arrotondato al pari")
            << QList<Riga>{{"1", "D", "C", "F", "Ga", "1", "1", "1", "2.5"}, {"2", "D", "C", "F", "Gb", "1", "1", "1", "2"},
                           {"3", "D", "C", "F", "Gc", "1", "1", "1", "2.5"}}
            << QStringList{"1:0:1:D", "2:1:2:C", "3:2:3:F", "4:3:4:Ga", "5:3:4:Gc"};
        // An empty genus table gives no nodes and no exception.
        QTest::newRow("tabella vuota") << QList<Riga>{} << QStringList{};
    }
    void costruzione()
    {
        QFETCH(QList<Riga>, righe);
        QFETCH(QStringList, nodi);
        QCOMPARE(descrivi(costruisci(righe)), nodi);
    }

    // indiceNodo has one entry per row read, including the skipped id-0 row, and each entry holds
    // four node indices, one per level. A level holds 0 where that row added no node. Row 3 reuses
    // division 1 and adds class 6, family 7 and genus 8. IndiceNodo(2, 4) therefore reads level 2
    // of the fourth row, counting rows from 1, and gives 6. nodi is indexed from 0, so nodi.at(7)
    // is node 8, which records that fourth row.
    void indiceNodoPerRiga()
    {
        const AlberoSistematico a = costruisci({{"0", "A", "C", "F", "G0", "9", "9", "9", "9"},
                                                {"1", "D", "C1", "F", "Ga", "1", "1", "1", "1"},
                                                {"2", "D", "C1", "F", "Gb", "1", "1", "1", "2"},
                                                {"3", "D", "C2", "F", "Gc", "1", "2", "1", "1"}});
        QCOMPARE(a.indiceNodo.size(), size_t(4));
        QCOMPARE(a.indiceNodo[0], (std::array<int, 4>{0, 0, 0, 0}));   // IDSAGenere 0: no node
        QCOMPARE(a.indiceNodo[1], (std::array<int, 4>{1, 2, 3, 4}));
        QCOMPARE(a.indiceNodo[2], (std::array<int, 4>{0, 0, 0, 5}));
        QCOMPARE(a.indiceNodo[3], (std::array<int, 4>{0, 6, 7, 8}));
        QCOMPARE(a.IndiceNodo(2, 4), 6);
        QCOMPARE(a.nodi.at(7).riga, 4);
    }

    void righeChiNonEntrano_data()
    {
        QTest::addColumn<QList<Riga>>("righe");
        QTest::addColumn<QStringList>("parole");
        // The message must name the Null column, the genus in «», and the row number counted from
        // 1.
        QTest::newRow("codice Null") << QList<Riga>{{"1", "D", "C", "F", "Ga", "1", "N", "1", "1"}}
                                     << QStringList{"CodAlbClasse", "«Ga»", "riga 1"};
        // A genus code of 40000 is rejected, and the message must quote both the column and the
        // value.
        QTest::newRow("codice di genere fuori intervallo") << QList<Riga>{{"1", "D", "C", "F", "Ga", "1", "1", "1", "40000"}}
                                                           << QStringList{"CodAlbGenere", "40000"};
        // A Null name is reported by its column, Classe, in «».
        QTest::newRow("nome Null") << QList<Riga>{{"1", "D", "N", "F", "Ga", "1", "1", "1", "1"}} << QStringList{"«Classe»"};
        // A division code of 0 under a class coded 1 is an error: the class has no division to
        // hang from. The message names the class and the division code column.
        QTest::newRow("classe senza divisione") << QList<Riga>{{"1", "D", "C", "F", "Ga", "0", "1", "1", "1"}}
                                                << QStringList{"«C»", "CodAlbDivisione"};
    }
    // Each case must throw ErroreArchivio. The message must contain every listed word, end with
    // the remedy text from Rimedi, and pass the VERIFICA_STILE check.
    void righeChiNonEntrano()
    {
        QFETCH(QList<Riga>, righe);
        QFETCH(QStringList, parole);
        try {
            costruisci(righe);
            // This line is reached only if costruisci returned without throwing.
            QFAIL("nessun errore");
        } catch (const ErroreArchivio &e) {
            for (const QString &p : parole)
                QVERIFY2(e.messaggio().contains(p), qPrintable(e.messaggio()));
            // What the archive's author can do about it closes the message.
            QVERIFY2(e.messaggio().endsWith(QString::fromUtf8(Rimedi::CorreggereConAccess)), qPrintable(e.messaggio()));
            VERIFICA_STILE(e.messaggio());
        }
    }

    // Builds 1500 genera under one division, class and family, with genus codes 1 to 1500 and
    // names zero-padded to four digits (G0000 to G1499), so the run goes past a thousand rows.
    void oltreMilleRighe()
    {
        QList<Riga> righe;
        for (int i = 0; i < 1500; ++i)
            righe.append({QString::number(i + 1), "D", "C", "F", QString("G%1").arg(i, 4, 10, QChar('0')), "1", "1", "1",
                          QString::number(i + 1)});
        const AlberoSistematico a = costruisci(righe);
        // The expected count is 3 shared nodes plus 1500 genera, which is 1503.
        QCOMPARE(a.nodi.size(), size_t(1503));
        // Level 4 of row 1500 is the last genus added, node 1503.
        QCOMPARE(a.IndiceNodo(4, 1500), 1503);
    }
};

// Runs without a QApplication. The .moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_APPLESS_MAIN(TestAlbero)
#include "tst_albero.moc"
