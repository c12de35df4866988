// The archive engine and the data views on SQLite archives written by the test: the semantics the
// windows rely on (orders, equality, Nulls, column order, counts), the errors, and read-only use.

#include "supporto/stile_testi.h"
#include "supporto/archivio_prova.h"

#include "archive/archivio.h"
#include "archive/dati_ado.h"
#include "archive/errore_archivio.h"
#include "archive/query.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Species rows stored out of every query order, with case and accent twins, Null and "" apart.
const char *const Dati =
    "INSERT INTO Tesmi_Specie (ListaGeneri, ListaSpecie, Divisione, Classe, Famiglia, Genere, Specie, Autore, Sin, Com, IDSpecie) VALUES"
    " ('zeta alba', 'alba zeta', 'Div', 'Cl', 'Fam', 'zeta', 'alba', 'L.', '', '', 7),"
    " ('Érica bella', 'bella Érica', 'Div', 'Cl', 'Fam', 'Érica', 'bella', NULL, '', 'COMMESTIBILE', 3),"
    " ('Erica carnea', 'carnea Erica', 'Div', 'Cl', 'Fam', 'Erica', 'carnea', '', '', '', 4),"
    " ('crataegus caninax', 'caninax crataegus', 'Div', 'Cl2', 'Fam2', 'crataegus', 'caninax', 'x', 'SIN', '', 5),"
    " ('Crataegus canina', 'canina Crataegus', 'Div', 'Cl2', 'Fam2', 'Crataegus', 'canina', 'y', '', '', 6),"
    " ('Genere dell''isola', 'isola Genere dell''', 'Altra', 'Cl3', 'Fam3', 'Genere dell''isola', 'x', 'z', '', '', 8),"
    " (NULL, NULL, 'Altra', 'Cl3', 'Fam3', 'Nullo', 'n', NULL, '', '', 9);"
    "INSERT INTO SASpecie (ListaGeneri, IDSpecie, IdValido) VALUES ('sinonimo b', 10, '6'), ('sinonimo a', 11, '6'), ('altro', 12, '60');"
    "INSERT INTO Tesmi_Foto (Divisione, Classe, ListaGeneri, ListaSpecie, Ord, NomeFoto, Famiglia, Genere, AutoreFoto, DescrizioneFoto) VALUES"
    " ('Div', 'Cl', 'zeta alba', '', 1, 'z1.jpg', 'Fam', 'zeta', NULL, NULL),"
    " ('Div', 'Cl', 'zeta alba', '', 0, 'z0.jpg', 'Fam', 'zeta', 'A', ''),"
    " ('Div', 'Cl', 'Erica carnea', '', 0, 'e0.jpg', 'Fam', 'Erica', 'B', 'd'),"
    " ('Altra', 'Cl3', 'Genere dell''isola', '', 0, 'isola d''oro.jpg', 'Fam3', 'Genere dell''isola', 'C', 'e');"
    "INSERT INTO Tesmi_Glossario VALUES ('foglia d''acqua', 's1', ''), ('Écotipo', 's2', 'eco.jpg'), ('Ala', 's3', NULL), ('ecotipo', 's4', '');";

// Computes the SHA-256 of the whole file, used to compare the file before and after use. A file
// that cannot be opened gives an empty array.
QByteArray impronta(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Reads column c of every row as text. A Null value, which is an invalid QVariant, becomes
// "<Null>", so that a Null and "" stay distinct in comparisons.
QStringList colonna(const Recordset &r, int c)
{
    QStringList l;
    for (int i = 0; i < r.RecordCount(); ++i) {
        const QVariant &v = r.valore(i, c);
        l << (v.isValid() ? v.toString() : QStringLiteral("<Null>"));
    }
    return l;
}

} // namespace

// The shared archive m_file is written once and is only read by the slots that use it. Slots that
// need other content, a trace hook or a broken file write their own archive in a fresh
// QTemporaryDir.
class TestArchivio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;   // a SQLite archive under a name of the old kind

    // Each call goes through Archivio::apri. unaSolaCopiaPerFile shows that the same path gives
    // back the same object.
    std::shared_ptr<Archivio> apri() { return Archivio::apri(m_file); }

private slots:
    // Runs before any test or data function. archivioGuasto_data reads the first bytes of the file
    // written here.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("ArchivioTesmi.mdb"));
        QVERIFY(scriviArchivioSQLite(m_file, schemaArchivio() + QString::fromUtf8(Dati)));
    }

    void formatoDalContenuto()
    {
        auto a = apri();
        // The format is taken from the bytes, not from the name: a file named .mdb is still
        // reported as SQLite.
        QCOMPARE(a->formato(), QStringLiteral("SQLite"));
        QVERIFY(a->file().endsWith(QStringLiteral("/ArchivioTesmi.mdb")));
    }

    void ordineItalianoNullPrimi()
    {
        // "Érica bella" comes before "Erica carnea" because, ignoring case and accents, "erica b"
        // sorts before "erica c". The accent plays no part there.
        const Recordset r = apri()->esegui(Query::ListaPerGenere.testo());
        // Case-insensitive; an accent decides only between texts otherwise equal ("ecotipo", "Écotipo").
        QCOMPARE(colonna(r, 0), (QStringList{QStringLiteral("<Null>"), QStringLiteral("Crataegus canina"),
                                             QStringLiteral("crataegus caninax"), QStringLiteral("Érica bella"),
                                             QStringLiteral("Erica carnea"), QStringLiteral("Genere dell'isola"),
                                             QStringLiteral("zeta alba")}));
        const Recordset g = apri()->esegui(Query::Glossario.testo());
        // "ecotipo" and "Écotipo" are equal apart from the accent, so the unaccented one comes
        // first.
        QCOMPARE(colonna(g, 0), (QStringList{QStringLiteral("Ala"), QStringLiteral("ecotipo"),
                                             QStringLiteral("Écotipo"), QStringLiteral("foglia d'acqua")}));
    }

    // However the archive declared a table, its text compares in Italian and its values read as
    // stored: a plain table is declared again over its own rows (its own indexes, ordered another
    // way, dropped), any other kind copied.
    void dichiarazioniDellArchivio_data()
    {
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("dopo");   // run after the rows are written
        // This is the text that ends Tesmi_Specie's declaration in schemaArchivio(). Each row
        // swaps a piece of that declaration for another version.
        const QString fine = QStringLiteral("Mivol TEXT, IDSpecie INTEGER);");
        QTest::newRow("colonne semplici") << fine << fine << QString();
        // The archive gets its own index on Specie, in binary order.
        QTest::newRow("con un indice suo, in ordine binario")
            << fine << fine + "CREATE INDEX suo ON Tesmi_Specie (Specie);" << QString();
        QTest::newRow("collazione dichiarata") << " Specie TEXT," << " Specie TEXT COLLATE BINARY," << QString();
        // IDSpecie becomes an alias of the rowid.
        QTest::newRow("chiave intera, alias della riga") << fine << "Mivol TEXT, IDSpecie INTEGER PRIMARY KEY);" << QString();
        QTest::newRow("vincolo UNIQUE") << " Specie TEXT," << " Specie TEXT UNIQUE," << QString();
        // The same key, but on a table with no rowid.
        QTest::newRow("senza rowid") << fine << "Mivol TEXT, IDSpecie INTEGER PRIMARY KEY) WITHOUT ROWID;" << QString();
        // Rows inserted before the ALTER store no value for Nota, so reading them must still give
        // the default 'nessuna'.
        QTest::newRow("colonna aggiunta con un valore predefinito")
            << fine << fine << "ALTER TABLE Tesmi_Specie ADD COLUMN Nota TEXT DEFAULT 'nessuna'";
    }
    void dichiarazioniDellArchivio()
    {
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QString, dopo);
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QString schema = schemaArchivio();
        // Guards the replacement: if the schema text changed, the case would otherwise quietly
        // test the plain declaration.
        QVERIFY(schema.contains(da));
        schema.replace(da, a);
        // Two species names in capitals: an order or a search by the archive's own byte order differs.
        QVERIFY(scriviArchivioSQLite(file, schema + QString::fromUtf8(Dati)
                                               + ";UPDATE Tesmi_Specie SET Specie = upper(Specie) WHERE Specie IN ('bella', 'x');"
                                               + dopo));
        // The fingerprint is taken before opening, so the final comparison proves that no
        // declaration change reached the file's bytes.
        const QByteArray prima = impronta(file);
        auto archivio = Archivio::apri(file);
        QCOMPARE(colonna(archivio->esegui(Query::ListaPerGenere.testo()), 0),
                 (QStringList{QStringLiteral("<Null>"), QStringLiteral("Crataegus canina"), QStringLiteral("crataegus caninax"),
                              QStringLiteral("Érica bella"), QStringLiteral("Erica carnea"), QStringLiteral("Genere dell'isola"),
                              QStringLiteral("zeta alba")}));
        // The uppercase value finds both spellings of the genus, whichever collation the archive
        // declared.
        QCOMPARE(colonna(archivio->esegui(Query::ListaPerGenereGenere.testo(), QStringLiteral("CRATAEGUS")), 0),
                 (QStringList{QStringLiteral("Crataegus canina"), QStringLiteral("crataegus caninax")}));
        // A column the program builds no index for: only the archive's own could serve it.
        QCOMPARE(colonna(archivio->esegui(QStringLiteral("SELECT Specie FROM Tesmi_Specie ORDER BY Specie")), 0),
                 (QStringList{"alba", "BELLA", "canina", "caninax", "carnea", "n", "X"}));
        // '=' against "Bella" must find the row stored as "BELLA", even where the archive declared
        // binary collation or built a binary index.
        QCOMPARE(colonna(archivio->esegui(QStringLiteral("SELECT ListaGeneri FROM Tesmi_Specie WHERE Specie = ?"),
                                          QStringLiteral("Bella")), 0),
                 QStringList{QStringLiteral("Érica bella")});
        // The key, IDSpecie 7, and the text "L." must read as stored, whether IDSpecie is a plain
        // column, a rowid alias or the key of a table without rowid.
        const Recordset specie = archivio->esegui(Query::SpeciePerListaGeneri.testo(), QStringLiteral("ZETA ALBA"));
        QCOMPARE(specie.RecordCount(), 1);
        QCOMPARE(specie.valore(0, specie.colonne().indexOf("IDSpecie")).toInt(), 7);
        QCOMPARE(specie.valore(0, specie.colonne().indexOf("Autore")).toString(), QStringLiteral("L."));
        // Only the ALTER case fills dopo, so only that case has a Nota column to check.
        if (!dopo.isEmpty())
            QCOMPARE(specie.valore(0, specie.colonne().indexOf("Nota")).toString(), QStringLiteral("nessuna"));
        QCOMPARE(impronta(file), prima);
    }

    void uguaglianzaSenzaMaiuscole_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("stesso testo") << "Crataegus" << QStringList{"Crataegus canina", "crataegus caninax"};
        QTest::newRow("maiuscole diverse") << "CRATAEGUS" << QStringList{"Crataegus canina", "crataegus caninax"};
        // Case is ignored but accents are not: "Erica" does not find "Érica bella".
        QTest::newRow("accento conta") << "Erica" << QStringList{"Erica carnea"};
        QTest::newRow("accento conta 2") << "érica" << QStringList{"Érica bella"};
        QTest::newRow("apostrofo") << "Genere dell'isola" << QStringList{"Genere dell'isola"};
        QTest::newRow("nessuna riga") << "Rosa" << QStringList{};
        // An empty value matches no row, not even one whose column is Null.
        QTest::newRow("vuoto non trova Null") << "" << QStringList{};
    }
    void uguaglianzaSenzaMaiuscole()
    {
        QFETCH(QString, valore);
        QFETCH(QStringList, attesi);
        // The same search made through the data view: setArchivio, then setRecordSource with the
        // query and its value, then Refresh, which runs the query and fills recordset().
        DatiAdo ado;
        ado.setArchivio(m_file);
        ado.setRecordSource(Query::ListaPerGenereGenere, valore);
        ado.Refresh();
        QCOMPARE(colonna(ado.recordset(), 0), attesi);
        QCOMPARE(ado.recordset().RecordCount(), attesi.size());
    }

    void fotoOrdinateEFiltrate()
    {
        auto a = apri();
        // Lowercase "div" finds all three photos of "Div". The expectation puts e0 (Erica carnea)
        // before the zeta alba pair, and z0 (Ord 0) before z1 (Ord 1) although z1 was inserted
        // first.
        const Recordset tutte = a->esegui(Query::FotoDivisione.testo(),
                                          QStringLiteral("div"));
        QCOMPARE(colonna(tutte, 5), (QStringList{"e0.jpg", "z0.jpg", "z1.jpg"}));
        // SELECT * gives the columns in table order: the key third, the file name sixth.
        QCOMPARE(tutte.colonne().at(2), QStringLiteral("ListaGeneri"));
        QCOMPARE(tutte.colonne().at(5), QStringLiteral("NomeFoto"));
        const Recordset principali = a->esegui(Query::FotoPrincipaliDivisione.testo(), QStringLiteral("Div"));
        // Only the two Ord 0 photos are expected. The Ord 1 photo of zeta alba drops out.
        QCOMPARE(colonna(principali, 5), (QStringList{"e0.jpg", "z0.jpg"}));
        // A file name with an apostrophe must match as written.
        const Recordset nome = a->esegui(Query::FotoPerNome.testo(), QStringLiteral("isola d'oro.jpg"));
        QCOMPARE(nome.RecordCount(), 1);
    }

    void nullDistintoDalVuoto()
    {
        DatiAdo ado;
        ado.setArchivio(m_file);
        ado.setRecordSource(Query::Specie.testo());
        ado.Refresh();
        Recordset &r = ado.recordset();
        r.MoveFirst();
        // The row at MoveFirst is the one with the Null ListaGeneri.
        QVERIFY(!r.campo(QStringLiteral("ListaGeneri")).isValid());   // the Null key sorts first
        QVERIFY(!r.campo(QStringLiteral("autore")).isValid());        // column names ignore case
        int righe = 0;
        QVariant autoreErica, autoreErica2;
        // Walks the rows with fineRighe and MoveNext, counting them and picking the Autore of the
        // two Erica genera. One is stored as "", the other as NULL.
        for (; !r.fineRighe(); r.MoveNext(), ++righe) {
            if (r.campo(QStringLiteral("Genere")).toString() == QStringLiteral("Erica"))
                autoreErica = r.campo(QStringLiteral("Autore"));
            if (r.campo(QStringLiteral("Genere")).toString() == QStringLiteral("Érica"))
                autoreErica2 = r.campo(QStringLiteral("Autore"));
        }
        QCOMPARE(righe, 7);
        QVERIFY(autoreErica.isValid());
        // "" is a valid value whose text is empty. testoOBlank leaves it as "" but turns a Null
        // into a single space.
        QCOMPARE(autoreErica.toString(), QString());
        QCOMPARE(testoOBlank(autoreErica), QString());
        QVERIFY(!autoreErica2.isValid());
        QCOMPARE(testoOBlank(autoreErica2), QStringLiteral(" "));
        // Moving past the last row throws instead of staying at the end.
        QVERIFY_THROWS_EXCEPTION(ErroreArchivio, r.MoveNext());
        r.MoveLast();
        // Positions count from 0, so the last of 7 rows is position 6.
        QCOMPARE(r.posizione(), 6);
        // Asking for an unknown column throws.
        QVERIFY_THROWS_EXCEPTION(ErroreArchivio, r.campo(QStringLiteral("NonEsiste")));
    }

    void valoreNumericoLegatoComeTesto()
    {
        // The synonyms of species 6: its IDSpecie is a number, matched as text against IdValido.
        auto a = apri();
        DatiAdo ado;
        ado.setArchivio(m_file);
        ado.setRecordSource(Query::Sinonimi, QString::number(6));
        ado.Refresh();
        // 'altro' has IdValido '60' and is left out: the match is exact, not a prefix. The two
        // synonyms come back in ListaGeneri order.
        QCOMPARE(colonna(ado.recordset(), 0), (QStringList{"sinonimo a", "sinonimo b"}));
        // RecordSource reports the query text with the value already in place, quoted.
        QCOMPARE(ado.RecordSource(), QStringLiteral("SELECT ListaGeneri From SASpecie where IdValido = '6' Order by ListaGeneri"));
    }

    void stringaConnessioneERecordSource()
    {
        // The connection string embeds the path exactly as given, backslashes included.
        QCOMPARE(DatiAdo::stringaConnessione(QStringLiteral("C:\\Tesmi\\ArchivioTesmi.mdb")),
                 QStringLiteral("Provider = Microsoft.Jet.OLEDB.4.0;Data Source = C:\\Tesmi\\ArchivioTesmi.mdb;Persist Security Info=False"));
        DatiAdo ado;
        ado.setRecordSource(Query::SpeciePerListaGeneri, QStringLiteral("Genere dell'isola"));
        QCOMPARE(ado.RecordSource(), QStringLiteral("SELECT * From Tesmi_Specie WHERE ListaGeneri = 'Genere dell'isola'"));
    }

    void percorsoConBarreRovesciate()
    {
        // The windows form the path with backslashes, doubled after a root folder.
        DatiAdo ado;
        // Gives a path such as C:\dir\\ArchivioTesmi.mdb, with the separator before the file name
        // doubled.
        ado.setArchivio(m_dir.path().replace('/', '\\') + "\\\\ArchivioTesmi.mdb");
        ado.setRecordSource(Query::ListaPerSpecie.testo());
        // Refresh must emit aggiornato exactly once, and the path must resolve to the 7 species
        // rows.
        QSignalSpy spia(&ado, &DatiAdo::aggiornato);
        ado.Refresh();
        QCOMPARE(spia.count(), 1);
        QCOMPARE(ado.recordset().RecordCount(), 7);
    }

    void unaSolaCopiaPerFile()
    {
        auto a = apri();
        // A backslash path names the same file as the forward-slash one, and it must give the very
        // same Archivio.
        auto b = Archivio::apri(m_dir.path() + "\\ArchivioTesmi.mdb");
        QCOMPARE(a.get(), b.get());
    }

    // Two views asking the same query share its rows, each with its own current row; another value
    // is another query; rows no view holds any more are let go of by the snapshots.
    void stessaRicercaStesseRighe()
    {
        auto a = apri();
        Recordset primo = a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Div"));
        Recordset secondo = a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Div"));
        // righe() gives a weak pointer, so the test can compare the shared row set and later watch
        // it expire.
        QVERIFY(primo.righe().lock() == secondo.righe().lock());
        secondo.MoveLast();
        // Moving the second view leaves the first at row 0.
        QCOMPARE(primo.posizione(), 0);
        QCOMPARE(secondo.campo("NomeFoto").toString(), QStringLiteral("z1.jpg"));
        const Recordset altro = a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Altra"));
        QVERIFY(altro.righe().lock() != primo.righe().lock());
        QCOMPARE(altro.RecordCount(), 1);
        const auto vecchie = primo.righe();
        primo = Recordset();
        secondo = Recordset();
        // Once neither Recordset holds the rows, the weak pointer has expired. The same query can
        // still be asked again and gives 3 rows.
        QVERIFY(vecchie.expired());
        QCOMPARE(a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Div")).RecordCount(), 3);

        // A view asked again for the query it holds keeps its rows rather than reading them anew.
        DatiAdo ado;
        ado.setArchivio(m_file);
        ado.setRecordSource(Query::FotoDivisione, QStringLiteral("Div"));
        ado.Refresh();
        const auto tenute = ado.recordset().righe();
        ado.Refresh();
        // A second Refresh with the same query and value keeps the very same rows.
        QVERIFY(ado.recordset().righe().lock() == tenute.lock());
        ado.setRecordSource(Query::FotoDivisione, QStringLiteral("Altra"));
        ado.Refresh();
        // Changing the value makes Refresh release the rows the view held.
        QVERIFY(tenute.expired());
        QCOMPARE(ado.recordset().RecordCount(), 1);
    }

    // A window closed and opened again asks its queries again: rows no view holds any more are
    // handed back without reading them, until the archive is asked something it has no rows for.
    void righeLasciateRestituite()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(scriviArchivioSQLite(file, schemaArchivio() + QString::fromUtf8(Dati)));
        auto a = Archivio::apri(file);
        int ricerche = 0;
        // Counts each statement whose text begins with SELECT, ignoring case. For
        // SQLITE_TRACE_STMT the fourth callback argument is the statement text, and n is the
        // &ricerche pointer passed below.
        sqlite3_trace_v2(a->db(), SQLITE_TRACE_STMT,
                         [](unsigned, void *n, void *, void *x) {
                             if (qstrnicmp(static_cast<const char *>(x), "SELECT", 6) == 0)
                                 ++*static_cast<int *>(n);
                             return 0;
                         },
                         &ricerche);
        // Column 5 of Tesmi_Foto is NomeFoto.
        const auto nomi = [](const Recordset &r) { return colonna(r, 5); };
        {
            // A window's views, then the window closed.
            const Recordset div = a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Div"));
            const Recordset altra = a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Altra"));
            // One SELECT is run for each value. Both Recordsets are destroyed at the closing
            // brace, so no view holds those rows afterwards.
            QCOMPARE(ricerche, 2);
        }
        // Asked again, both come back as they were, without a statement.
        QCOMPARE(nomi(a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Div"))), (QStringList{"e0.jpg", "z0.jpg", "z1.jpg"}));
        QCOMPARE(nomi(a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Altra"))), QStringList{"isola d'oro.jpg"});
        // Still 2: both answers came back without running a statement.
        QCOMPARE(ricerche, 2);
        // A query it has no rows for lets the kept ones go: they are read again afterwards.
        QCOMPARE(a->esegui(Query::FotoPrincipaliDivisione.testo(), QStringLiteral("Div")).RecordCount(), 2);
        // A query with no rows kept runs its own SELECT, which is the third, and releases the kept
        // rows.
        QCOMPARE(ricerche, 3);
        QCOMPARE(nomi(a->esegui(Query::FotoDivisione.testo(), QStringLiteral("Div"))), (QStringList{"e0.jpg", "z0.jpg", "z1.jpg"}));
        // So Div is read again, which is the fourth SELECT.
        QCOMPARE(ricerche, 4);
        // The trace is removed before ricerche, which the callback writes through, goes out of
        // scope.
        sqlite3_trace_v2(a->db(), 0, nullptr, nullptr);
    }

    // An archive whose indexed columns are most of its bytes: the image read into memory has no
    // room for every index the queries would build. Those that do not fit are left out and the
    // queries still give every row in order.
    void indiciSenzaSpazio()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        // 10,000 photographs whose every indexed column is 300 characters long: about 20 MB of rows,
        // stored against the order of their keys.
        const QString righe = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO Tesmi_Foto (Divisione, Classe, ListaGeneri, Famiglia, Genere, NomeFoto, ListaSpecie, Ord) "
            "SELECT 'D' || printf('%.299c', 'd'), 'C' || printf('%.299c', 'c'), printf('%0300d', 10000 - i), "
            "'F' || printf('%.299c', 'f'), 'G' || printf('%.299c', 'g'), printf('%0300d', i), '', i % 3 FROM n;");
        // For row i, ListaGeneri is 10000 - i padded to 300 digits, and NomeFoto is i padded the
        // same way. Rows are therefore stored in the reverse of their ListaGeneri order.
        QVERIFY(scriviArchivioSQLite(file, schemaArchivio() + righe));
        const QByteArray prima = impronta(file);
        auto a = Archivio::apri(file);
        // These values match every row, so each filtered query has to return all 10,000 rows.
        const QString divisione = 'D' + QString(299, 'd'), classe = 'C' + QString(299, 'c'), famiglia = 'F' + QString(299, 'f');
        const QueryConValore filtrate[] = {Query::FotoDivisione, Query::FotoClasse, Query::FotoFamiglia, Query::FotoGenere};
        const QString valori[] = {divisione, classe, famiglia, 'G' + QString(299, 'g')};
        for (int q = 0; q < 4; ++q) {
            const Recordset r = a->esegui(filtrate[q].testo(), valori[q]);
            QCOMPARE(r.RecordCount(), 10000);
            // Despite the reversed storage, the first row returned has ListaGeneri 0 and the last
            // has 9999.
            QCOMPARE(r.valore(0, 2).toString(), QString::number(0).rightJustified(300, '0'));
            QCOMPARE(r.valore(9999, 2).toString(), QString::number(9999).rightJustified(300, '0'));
        }
        // NomeFoto 17 is row i = 17, whose ListaGeneri is 10000 - 17 = 9983.
        QCOMPARE(a->esegui(Query::FotoPerNome.testo(), QString::number(17).rightJustified(300, '0')).valore(0, 2).toString(),
                 QString::number(9983).rightJustified(300, '0'));
        sqlite3_stmt *st = nullptr;
        // Counts the indexes on Tesmi_Foto in the database that the Archivio has open, which is
        // not the file on disk.
        QCOMPARE(sqlite3_prepare_v2(a->db(), "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Tesmi_Foto'",
                                    -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        const int costruiti = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        QVERIFY2(costruiti < 6, qPrintable(QString::number(costruiti)));   // not every index found room
        // None of the indexes reached the file on disk.
        QCOMPARE(impronta(file), prima);
    }

    void nessunaScansioneCompleta()
    {
        // Each filtered query reads its own rows through an index: no table is scanned whole (a sort,
        // when there is one, covers only the rows found).
        const QueryConValore filtrate[] = {
            Query::ListaPerGenereDivisione, Query::ListaPerGenereClasse, Query::ListaPerGenereFamiglia,
            Query::ListaPerGenereGenere, Query::ListaPerSpecieDivisione, Query::ListaPerSpecieClasse,
            Query::ListaPerSpecieFamiglia, Query::ListaPerSpecieGenere, Query::FotoDivisione, Query::FotoClasse,
            Query::FotoFamiglia, Query::FotoGenere, Query::FotoPrincipaliDivisione, Query::FotoPrincipaliClasse,
            Query::FotoPrincipaliFamiglia, Query::FotoPrincipaliGenere, Query::SpeciePerListaGeneri,
            Query::SpeciePerListaSpecie, Query::FotoPerNome, Query::Sinonimi, Query::SpecieDellaFoto,
            Query::FotoArchivioPerNome};
        auto a = apri();
        for (const QueryConValore &q : filtrate) {
            const QString sql = q.testo();
            // Runs the query once with "x", so that any index it needs exists before the plan is
            // read.
            a->esegui(sql, QStringLiteral("x"));   // the query itself builds the indexes it needs
            const Recordset piano = a->esegui("EXPLAIN QUERY PLAN " + sql, QStringLiteral("x"));
            // Column 3 of EXPLAIN QUERY PLAN is the detail text. Joining the details with " | "
            // gives one line to check.
            const QString testo = colonna(piano, 3).join(" | ");
            QVERIFY2(testo.startsWith("SEARCH ") && testo.contains(" USING "), qPrintable(sql + " -> " + testo));
            // The plan is rejected if it contains "SCAN <name>" standing alone, either at the end
            // or just before a " | " separator.
            QVERIFY2(!testo.contains(QRegularExpression("SCAN \\w+$")) && !testo.contains(QRegularExpression("SCAN \\w+ \\|")),
                     qPrintable(sql + " -> " + testo));
        }
    }

    void archivioGuasto_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("parola");
        // An empty file must be called "vuoto", and random bytes "non è un archivio".
        QTest::newRow("vuoto") << QByteArray() << "vuoto";
        QTest::newRow("byte a caso") << QByteArray("\x13\x37 non sono un archivio, solo parole a caso", 44) << "non è un archivio";
        QByteArray sqliteTroncato;
        {
            QFile f(m_file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The first 1500 bytes of the good SQLite archive, which make a valid header on an
            // incomplete file.
            sqliteTroncato = f.read(1500);
        }
        QTest::newRow("SQLite troncato") << sqliteTroncato << "ArchivioTesmi.mdb";
        QByteArray jetTroncato(300, '\0');
        // 300 bytes that carry the Access signature text but nothing else.
        jetTroncato.replace(4, 15, "Standard Jet DB");
        jetTroncato[0x14] = 1;
        QTest::newRow("Access troncato") << jetTroncato << "ArchivioTesmi.mdb";
    }
    void archivioGuasto()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, parola);
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        f.close();
        DatiAdo ado;
        // Opens the broken file through a backslash path, the way the windows form it.
        ado.setArchivio(d.path() + "\\ArchivioTesmi.mdb");
        ado.setRecordSource(Query::Generi.testo());
        try {
            ado.Refresh();
            QFAIL("nessun errore");
        } catch (const ErroreArchivio &e) {
            QVERIFY2(e.messaggio().contains(parola), qPrintable(e.messaggio()));
            VERIFICA_STILE(e.messaggio());
            QVERIFY2(e.messaggio().contains("ArchivioTesmi.mdb"), qPrintable(e.messaggio()));
            VERIFICA_STILE(e.messaggio());
        }
        // After the failed Refresh, the view holds an empty recordset.
        QCOMPARE(ado.recordset().RecordCount(), 0);
    }

    void fileMancanteOCartella()
    {
        QTemporaryDir d;
        try {
            Archivio::apri(d.path() + "\\ArchivioTesmi.mdb");
            QFAIL("nessun errore");
        } catch (const ErroreArchivio &e) {
            QVERIFY2(e.messaggio().contains("non esiste") && e.messaggio().contains("ArchivioTesmi.mdb"), qPrintable(e.messaggio()));
            VERIFICA_STILE(e.messaggio());
        }
        // A folder with the archive's name must be reported as a folder, not as a missing file.
        QVERIFY(QDir(d.path()).mkdir("ArchivioTesmi.mdb"));
        try {
            Archivio::apri(d.path() + "\\ArchivioTesmi.mdb");
            QFAIL("nessun errore");
        } catch (const ErroreArchivio &e) {
            QVERIFY2(e.messaggio().contains("cartella"), qPrintable(e.messaggio()));
            VERIFICA_STILE(e.messaggio());
        }
    }

    void tabellaOColonnaMancante_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("nomi");
        // The Foto query reads a table that the archive does not have at all.
        QTest::newRow("tabella") << "CREATE TABLE Tesmi_Specie (ListaGeneri TEXT);" << Query::Foto.testo()
                                 << QStringList{"Tesmi_Foto", "manca la tabella"};
        // Tesmi_Generi exists, but it lacks the Genere column.
        QTest::newRow("colonna") << "CREATE TABLE Tesmi_Generi (IDSAGenere, Divisione, Classe, Famiglia);"
                                 << Query::Generi.testo() << QStringList{"Tesmi_Generi", "Genere", "colonna"};
        // The missing column is the one the query filters on, and it must be named in «».
        QTest::newRow("colonna filtro") << "CREATE TABLE Tesmi_Foto (ListaGeneri, NomeFoto);"
                                        << Query::FotoGenere.testo()
                                        << QStringList{"Tesmi_Foto", "«Genere»"};
    }
    void tabellaOColonnaMancante()
    {
        QFETCH(QString, script);
        QFETCH(QString, sql);
        QFETCH(QStringList, nomi);
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(scriviArchivioSQLite(file, script));
        auto a = Archivio::apri(file);
        try {
            // A value is bound only when the SQL has a '?'. Queries without a placeholder get
            // std::nullopt.
            a->esegui(sql, sql.contains('?') ? std::optional<QString>(QStringLiteral("x")) : std::nullopt);
            QFAIL("nessun errore");
        } catch (const ErroreArchivio &e) {
            for (const QString &n : nomi)
                QVERIFY2(e.messaggio().contains(n), qPrintable(e.messaggio()));
            QVERIFY2(e.messaggio().contains("ArchivioTesmi.mdb"), qPrintable(e.messaggio()));
            VERIFICA_STILE(e.messaggio());
        }
    }

    // A column's declared type is the archive author's text: copied as it stands it could carry
    // further statements (here, attaching a new file). The archive must open and write nothing.
    void tipoDichiaratoNonEseguito()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        const QString scritto = d.filePath("scritto.db");
        QVERIFY(scriviArchivioSQLite(file, schemaArchivio() + QString::fromUtf8(Dati)
                + QStringLiteral(";CREATE TABLE Extra (Nome 'x); COMMIT; ATTACH ''%1'' AS e; CREATE TABLE e.t(y', Altro TEXT)")
                      .arg(scritto)));
        auto a = Archivio::apri(file);
        // Opening the archive must not create the attached file.
        QVERIFY(!QFileInfo::exists(scritto));
        QVERIFY(a->esegui(Query::Specie.testo()).RecordCount() > 0);
        // Extra reads back with its two real columns, Nome and Altro.
        QCOMPARE(a->esegui(QStringLiteral("SELECT * FROM Extra")).colonne(), (QStringList{"Nome", "Altro"}));
    }

    // A file last written in WAL mode, with no log beside it, is an ordinary archive to read.
    void archivioInModalitaWal()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(scriviArchivioSQLite(file, schemaArchivio() + QString::fromUtf8(Dati)));
        {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
            // Closing this last connection afterwards folds the log back into the file and removes
            // it, which is why no -wal file is expected next to it.
            QCOMPARE(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Byte 18 of the SQLite header reads 2 once the file has been switched to WAL mode.
        QCOMPARE(int(f.read(20).at(18)), 2);
        f.close();
        QVERIFY(!QFileInfo::exists(file + "-wal"));
        auto a = Archivio::apri(file);
        QVERIFY(a->esegui(Query::Specie.testo()).RecordCount() > 0);
    }

    void fileIntattoDopoLUso()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(scriviArchivioSQLite(file, schemaArchivio() + QString::fromUtf8(Dati)));
        // The owner can write the file, so an unchanged file below is not just the effect of
        // missing permission.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        // A modification time three days old makes any rewrite show up as a newer time.
        const QDateTime vecchia = QDateTime::currentDateTime().addDays(-3);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(vecchia, QFileDevice::FileModificationTime));
        }
        const QByteArray prima = impronta(file);
        const QDateTime mtime = QFileInfo(file).lastModified();
        DatiAdo ado;
        ado.setArchivio(file);
        // Every whole-table query, then a filtered one, is run through the same view.
        for (const QuerySenzaValore &q : {Query::Generi, Query::Specie, Query::Foto, Query::Glossario}) {
            ado.setRecordSource(q);
            ado.Refresh();
        }
        ado.setRecordSource(Query::SpeciePerListaGeneri, QStringLiteral("Erica carnea"));
        ado.Refresh();
        QCOMPARE(ado.recordset().RecordCount(), 1);
        // The working copy refuses writes too.
        QVERIFY_THROWS_EXCEPTION(ErroreArchivio, Archivio::apri(file)->esegui("DELETE FROM Tesmi_Specie"));
        QCOMPARE(impronta(file), prima);
        QCOMPARE(QFileInfo(file).lastModified(), mtime);
        // No journal, log or other file may appear next to the archive.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"ArchivioTesmi.mdb"});
    }
};

// This is another Q_OBJECT class declared in a .cpp file, so it needs its own .moc include.
QTEST_APPLESS_MAIN(TestArchivio)
#include "tst_archivio.moc"
