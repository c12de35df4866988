// The grid and list stand-ins, and the grid procedures that read a grid as a table: their edge
// cases as one table, the mended ending (a message naming the column and the grid first).

#include "supporto/archivio_prova.h"

#include "common/procedure_mfg.h"
#include "archive/dati_ado.h"
#include "archive/query.h"
#include "controls/casella_elenco.h"
#include "controls/griglia.h"
#include "controls/lista_dati.h"
#include "controls/messaggi.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

namespace {

// A recordset with the given column names and rows of texts ("<N>" is Null).
Recordset tabella(const QStringList &colonne, const QList<QStringList> &righe)
{
    // Every cell is kept as text, the empty string included; only "<N>" becomes a null QVariant.
    std::vector<std::vector<QVariant>> r;
    for (const QStringList &riga : righe) {
        std::vector<QVariant> v;
        for (const QString &t : riga)
            v.push_back(t == "<N>" ? QVariant() : QVariant(t));
        r.push_back(v);
    }
    return Recordset(colonne, r);
}

// All entries of the list box, in list order.
QStringList voci(const CasellaElenco &l)
{
    QStringList r;
    for (int i = 0; i < l.ListCount(); ++i)
        r << l.List(i);
    return r;
}

struct Registro
{
    // Each message as "title|text".
    QStringList messaggi;
    // How many times the end handler was called.
    int fini = 0;
};

} // namespace

class TestGriglia : public QObject
{
    Q_OBJECT

    Registro m_registro;

private slots:
    void init()
    {
        // Each test starts with an empty record.
        m_registro = Registro();
        // The first callback records each message. The second counts each call of the end handler,
        // so a test can check that the program would have ended.
        Messaggi::sostituisci([this](const QString &testo, const QString &titolo) { m_registro.messaggi << titolo + "|" + testo; },
                              [this]() { ++m_registro.fini; });
    }
    // Puts the handlers back after each test, so the replacements never outlive it.
    void cleanup() { Messaggi::ripristina(); }

    void grigliaConESenzaIntestazione()
    {
        const Recordset r = tabella({"Nome", "Autore"}, {{"Rosa", "<N>"}, {"Salvia", ""}});
        Griglia g(nullptr, "mshProva");
        QCOMPARE(g.objectName(), QStringLiteral("mshProva"));
        g.setRecordset(r);
        // With a header: 1 header row + 2 data rows = 3.
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Cols(), 2);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Autore"));
        g.setRow(2);
        g.setCol(0);
        QCOMPARE(g.Text(), QStringLiteral("Salvia"));
        QCOMPARE(g.TextMatrix(1, 1), QString());   // Null shows empty
        // Valid rows are 0 to 2 and valid columns 0 to 1; anything beyond them throws.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setRow(3));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setCol(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setRow(-1));
        QCOMPARE(g.Row(), 2);   // a failed move leaves the cursor where it was
        // The model also counts the header row, so its row 1 is the first data row.
        QCOMPARE(g.modello()->rowCount(), 3);
        QCOMPARE(g.modello()->data(g.modello()->index(1, 0)).toString(), QStringLiteral("Rosa"));

        // The false argument means no header row: row 0 is the first data row.
        Griglia s(nullptr, "mshListaSinonimi", false);
        s.setRecordset(r);
        QCOMPARE(s.Rows(), 2);
        QCOMPARE(s.TextMatrix(0, 0), QStringLiteral("Rosa"));
        s.setRecordset(tabella({"ListaGeneri"}, {}));
        QCOMPARE(s.Rows(), 0);
        // On an empty grid without a header, even row 0 is out of range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.setRow(0));
    }

    void grigliaLegataAllaVista()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        // Two of the three synonyms share IdValido 7; the third has 8.
        QVERIFY(scriviArchivioSQLite(file, schemaArchivio()
                                               + "INSERT INTO SASpecie (ListaGeneri, IdValido) VALUES ('b sin', '7'), ('a sin', '7'), ('c', '8');"));
        DatiAdo ado;
        ado.setArchivio(file);
        Griglia g(nullptr, "mshListaSinonimi", false);
        g.setDataSource(&ado);
        // A bound grid stays empty until the data source is refreshed.
        QCOMPARE(g.Rows(), 0);
        ado.setRecordSource(Query::Sinonimi, "7");
        ado.Refresh();
        QCOMPARE(g.Rows(), 2);
        // "a sin" comes first although it was inserted second.
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("a sin"));
        ado.setRecordSource(Query::Sinonimi, "9");
        ado.Refresh();
        // With no matching rows, the refresh empties the grid.
        QCOMPARE(g.Rows(), 0);
    }

    // The data-bound list: its column found whatever the archive's letter case; the entry last
    // clicked stays its text even when a Ctrl+click has taken the highlight away.
    void listaLegataAllaVista()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        // The column is stored lowercase, while the list asks for "ListaGeneri".
        QVERIFY(scriviArchivioSQLite(file, "CREATE TABLE Tesmi_Specie (listageneri TEXT);"
                                           "INSERT INTO Tesmi_Specie VALUES ('Rosa canina'), ('Abies alba');"));
        DatiAdo ado;
        ado.setArchivio(file);
        ListaDati l(nullptr, "ListaSpecie_ord_Genere");
        l.setRowSource(&ado, "ListaGeneri");
        ado.setRecordSource(Query::ListaPerGenere.testo());
        ado.Refresh();
        QCOMPARE(l.ListCount(), 2);
        // "Abies alba" comes first although it was inserted second.
        QCOMPARE(l.List(0), QStringLiteral("Abies alba"));
        QSignalSpy clic(&l, &ListaDati::Click);
        l.clicca(1);
        // The Click signal carries the text of the entry clicked.
        QCOMPARE(clic.at(0).at(0).toString(), QStringLiteral("Rosa canina"));
        // Ctrl+click removing the highlight, done here directly on the selection model.
        l.selectionModel()->select(l.model()->index(1, 0), QItemSelectionModel::Deselect);
        QCOMPARE(l.Text(), QStringLiteral("Rosa canina"));
    }

    void casellaElenco()
    {
        CasellaElenco l(nullptr, "lstFotoSelezionate");
        QSignalSpy clic(&l, &CasellaElenco::Click);
        for (int i = 0; i < 30; ++i)
            l.AddItem(QString("foto%1.jpg").arg(i));
        QCOMPARE(l.ListCount(), 30);
        QCOMPARE(l.List(29), QStringLiteral("foto29.jpg"));
        // Reading past the end gives an empty text, whereas setting an index past the end throws.
        QCOMPARE(l.List(30), QString());
        QCOMPARE(l.ListIndex(), -1);
        l.setListIndex(3);
        QCOMPARE(l.ListIndex(), 3);
        // Setting the index in code also emits Click, with the index.
        QCOMPARE(clic.count(), 1);
        QCOMPARE(clic.at(0).at(0).toInt(), 3);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.setListIndex(30));
        l.setTopIndex(20);
        QCOMPARE(l.TopIndex(), 20);
        // Scrolled by hand, the first visible entry follows.
        l.resize(200, 100);
        l.show();
        l.verticalScrollBar()->setValue(7);
        QCOMPARE(l.TopIndex(), 7);
        // Moving the selection with the keyboard clicks the entry reached.
        l.setListIndex(5);
        clic.clear();
        QTest::keyClick(&l, Qt::Key_Down);
        QCOMPARE(clic.count(), 1);
        QCOMPARE(clic.at(0).at(0).toInt(), 6);
        // -1 clears the selection without throwing.
        l.setListIndex(-1);
        QCOMPARE(l.ListIndex(), -1);
        l.Clear();
        QCOMPARE(l.ListCount(), 0);
        // Clearing the list also resets the first visible entry to 0.
        QCOMPARE(l.TopIndex(), 0);
    }

    void procedure_data()
    {
        QTest::addColumn<QStringList>("colonne");
        QTest::addColumn<QString>("cerca");
        // Highest column index examined. The search covers columns 1 to ultima, so column 0 is
        // never looked at.
        QTest::addColumn<int>("ultima");
        QTest::addColumn<int>("attesa");   // -1: the program ends after its message
        QTest::newRow("colonna 1 trovata") << QStringList{"ListaGeneri", "NomeFoto", "Ord"} << "NomeFoto" << 2 << 1;
        QTest::newRow("colonna 0 mai esaminata") << QStringList{"ListaGeneri", "NomeFoto", "Ord"} << "ListaGeneri" << 2 << -1;
        // With ultima 0, the range 1 to 0 is empty and nothing is examined.
        QTest::newRow("ultima colonna 0") << QStringList{"A", "NomeFoto"} << "NomeFoto" << 0 << -1;
        // The X at column 1 wins over the one at column 3.
        QTest::newRow("doppioni: vince la prima") << QStringList{"A", "X", "B", "X"} << "X" << 3 << 1;
        QTest::newRow("maiuscole contano") << QStringList{"A", "nomefoto"} << "NomeFoto" << 1 << -1;
        // NomeFoto sits at column 2, past the last one examined.
        QTest::newRow("oltre l'ultima indicata") << QStringList{"A", "B", "NomeFoto"} << "NomeFoto" << 1 << -1;
    }
    void procedure()
    {
        QFETCH(QStringList, colonne);
        QFETCH(QString, cerca);
        QFETCH(int, ultima);
        QFETCH(int, attesa);
        Griglia g(nullptr, "mshListaFoto");
        g.setRecordset(tabella(colonne, {}));
        // The procedure's qint16 result is widened to int so it compares with the table's int.
        QCOMPARE(int(ProcedureMFG::TrovaColonna(cerca, g, qint16(ultima))), attesa);
        if (attesa < 0) {
            QCOMPARE(m_registro.fini, 1);
            QCOMPARE(m_registro.messaggi.size(), 1);
            const QString &m = m_registro.messaggi.first();
            // The message has the error title and names, in «», both the column searched for and
            // Tesmi_Foto.
            QVERIFY2(m.startsWith("Messaggio di Errore|") && m.contains("«" + cerca + "»") && m.contains("«Tesmi_Foto»"), qPrintable(m));
        } else {
            QCOMPARE(m_registro.fini, 0);
            QVERIFY(m_registro.messaggi.isEmpty());
        }
    }

    void contaColonne()
    {
        Griglia g(nullptr, "mshListaFoto");
        g.setRecordset(tabella({"ListaGeneri", "NomeFoto", "Ord"}, {{"a", "b", "c"}}));
        // Three columns give 2, the index of the last column.
        QCOMPARE(int(ProcedureMFG::ContaColonne(g)), 2);
        // Counting leaves the current row at 0.
        QCOMPARE(g.Row(), 0);
        Griglia una(nullptr, "mshUna");
        una.setRecordset(tabella({"Sola"}, {}));
        // A grid with one column makes the count throw out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ProcedureMFG::ContaColonne(una));
    }

    void elencaFoto_data()
    {
        QTest::addColumn<QString>("chiave");
        // The grid has a header row, so its rows run from 1 to 5. The procedure scans rows 1 to
        // righe. NomeFoto is column 5.
        QTest::addColumn<int>("righe");
        QTest::addColumn<QStringList>("attese");
        QTest::addColumn<bool>("fallisce");
        QTest::newRow("tutte le foto della specie, in ordine di griglia") << "Rosa canina" << 5 << QStringList{"r1.jpg", "r2.jpg", "r3.jpg"} << false;
        QTest::newRow("nessuna riga") << "Rosa canina" << 0 << QStringList{} << false;
        // The key is matched case-sensitively.
        QTest::newRow("maiuscole diverse") << "rosa canina" << 5 << QStringList{} << false;
        // Rows 1 to 3 hold r1, r2 and then Salvia, so r3 at row 4 is not reached.
        QTest::newRow("righe indicate meno di quelle della griglia") << "Rosa canina" << 3 << QStringList{"r1.jpg", "r2.jpg"} << false;
        // Row 6 does not exist. The throw comes after the three photographs were already listed.
        QTest::newRow("righe indicate più di quelle della griglia") << "Rosa canina" << 7 << QStringList{"r1.jpg", "r2.jpg", "r3.jpg"} << true;
        // The apostrophe in the key is matched as a plain character.
        QTest::newRow("apostrofo") << "Genere dell'isola" << 5 << QStringList{"i.jpg"} << false;
    }
    void elencaFoto()
    {
        QFETCH(QString, chiave);
        QFETCH(int, righe);
        QFETCH(QStringList, attese);
        QFETCH(bool, fallisce);
        Griglia g(nullptr, "mshListaFotoCpl");
        g.setRecordset(tabella({"Divisione", "Classe", "ListaGeneri", "Ord", "X", "NomeFoto"},
                               {{"d", "c", "Rosa canina", "0", "", "r1.jpg"},
                                {"d", "c", "Rosa canina", "1", "", "r2.jpg"},
                                {"d", "c", "Salvia alba", "0", "", "s1.jpg"},
                                {"d", "c", "Rosa canina", "2", "", "r3.jpg"},
                                {"d", "c", "Genere dell'isola", "0", "", "i.jpg"}}));
        CasellaElenco l(nullptr, "lstFotoSelezionate");
        // A stale entry: every expected list lacks it, so the procedure clears the list before
        // filling it.
        l.AddItem("vecchia.jpg");
        if (fallisce)
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, ProcedureMFG::ElencaFoto(chiave, "ListaGeneri", g, 5, qint16(righe), l));
        else
            ProcedureMFG::ElencaFoto(chiave, "ListaGeneri", g, 5, qint16(righe), l);
        QCOMPARE(voci(l), attese);
        // A well-formed grid never ends the program, even when the scan throws.
        QCOMPARE(m_registro.fini, 0);
    }

    void elencaFotoSenzaColonnaNomeFoto()
    {
        Griglia g(nullptr, "mshListaFotoCpl");
        // The grid has no NomeFoto column.
        g.setRecordset(tabella({"Divisione", "ListaGeneri", "Nome"}, {{"d", "Rosa canina", "r1.jpg"}}));
        CasellaElenco l(nullptr, "lstFotoSelezionate");
        l.AddItem("vecchia.jpg");
        // The missing column ends the program with a message, and the list keeps its old entry.
        ProcedureMFG::ElencaFoto("Rosa canina", "ListaGeneri", g, 2, 1, l);
        QCOMPARE(m_registro.fini, 1);
        QVERIFY(m_registro.messaggi.value(0).contains("«NomeFoto»"));
        QCOMPARE(voci(l), QStringList{"vecchia.jpg"});   // nothing ran after the end
    }
};

QTEST_MAIN(TestGriglia)
#include "tst_griglia.moc"
