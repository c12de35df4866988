// Access archives, read through the helper process: the fixture against the figures it was written
// from, Access 97 files against another reader's texts and against values written here, damaged and
// incomplete files, a reader that crashes or hangs, and the file left untouched.

#include "archive/archivio.h"
#include "archive/dati_ado.h"
#include "archive/errore_archivio.h"
#include "archive/query.h"

#include "supporto/stile_testi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// The fixture has the figures in archivio-small.expected.json beside it; the two Access 97 files
// are the Jet 3 cases, one checked for texts and row counts, the other for numbers, dates and
// Yes/No.
const QString Fixture = QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb");
const QString Jet3Codici = QStringLiteral(TESMI_TEST_DATI "/jet3/testIndexCodesV1997.mdb");
const QString Jet3Tipi = QStringLiteral(TESMI_TEST_DATI "/jet3/testV1997.mdb");
// The six tables the program itself reads: righePerTabella checks their counts or their
// missing-table message, and accessDanneggiato reads each of them so damage anywhere in them is
// reached.
const QStringList TabelleProgramma{"Tesmi_Generi", "Tesmi_Specie", "Tesmi_Foto", "SASpecie", "SAFotoTesmi", "Tesmi_Glossario"};

// Finds the column by name once, then gathers every row's value in that column as text, in the
// recordset's own row order, so a comparison with a list also checks the order.
QStringList colonna(const Recordset &r, const QString &nome)
{
    QStringList l;
    int c = r.colonne().indexOf(nome);
    for (int i = 0; i < r.RecordCount(); ++i)
        l << r.valore(i, c).toString();
    return l;
}

// Runs the call and returns the message of the ErroreArchivio it throws, or an empty string if it
// throws none; any other exception passes through. Because an empty message contains no word, a
// call that unexpectedly succeeds fails the caller's contains() checks.
QString messaggioDi(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroreArchivio &e) {
        return e.messaggio();
    }
    return {};
}

// A file that cannot be opened gives an empty array rather than an error, so a missing
// expected-data file shows up as an empty JSON object further on.
QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Invalid JSON, or JSON whose top level is not an object, also gives an empty object.
QJsonObject json(const QString &file)
{
    return QJsonDocument::fromJson(contenuto(file)).object();
}

// Every table of an Access file, not only the archive's own: the reader run without a list of
// tables, its database then opened as the program opens a SQLite archive.
std::shared_ptr<Archivio> tutteLeTabelle(const QString &mdb, const QTemporaryDir &d)
{
    // The converted database is named after the Access file's base name and lives in the caller's
    // temporary directory, so it is removed with it.
    const QString uscita = d.filePath(QFileInfo(mdb).completeBaseName() + ".sqlite");
    QProcess p;
    p.start(Archivio::lettoreAccess(), {"--", mdb, uscita});
    // A reader that times out after 60 seconds, crashes or exits non-zero only logs its standard
    // error here; the test goes on and relies on the table list and the counts that follow to
    // fail.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("lettore: %s", p.readAllStandardError().constData());
    return Archivio::apri(uscita);
}

// Lists the tables from SQLite's own catalogue, sorted by name, so it can be compared with a
// sorted list of expected names.
QStringList tabelle(const Archivio &a)
{
    QStringList t;
    const Recordset r = a.esegui("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (int i = 0; i < r.RecordCount(); ++i)
        t << r.valore(i, 0).toString();
    return t;
}

// A failed open records the failure through QVERIFY and returns from this helper only, not from
// the calling test. Permissions are changed only when some are given; the default empty set leaves
// the file as it was created.
void scrivi(const QString &file, const QByteArray &dati, QFile::Permissions permessi = {})
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
    f.close();
    if (permessi)
        f.setPermissions(permessi);
}

} // namespace

// The expected figures and the opened fixture are loaded once for the whole run and shared
// read-only by the tests that read the fixture.
class TestAccess : public QObject
{
    Q_OBJECT

    QJsonObject m_atteso;
    // Opened on the fixture in initTestCase; the tests that build their own files open their own
    // Archivio instead.
    std::shared_ptr<Archivio> m_archivio;

private slots:
    // An empty expected object means the JSON is missing or unreadable, and the whole run stops
    // there instead of every test comparing against nothing.
    void initTestCase()
    {
        m_atteso = QJsonDocument::fromJson(contenuto(QStringLiteral(TESMI_TEST_DATI "/archivio-small.expected.json"))).object();
        QVERIFY(!m_atteso.isEmpty());
        m_archivio = Archivio::apri(Fixture);
        QCOMPARE(m_archivio->formato(), QStringLiteral("Access 2000-2003"));
    }

    // Runs before every test function and puts the test reader back, because
    // lettoreCheSiBloccaOCrolla, memoriaEsaurita and lettoreMancante each install a different
    // reader or limits.
    void init()
    {
        Archivio::impostaLettoreAccess(QStringLiteral(TESMI_LETTORE_DI_PROVA));
    }

    // Every table of each file with its row count. The program's own reading of the file converts
    // only the archive's tables: those hold the same counts, and a file without them says which
    // one is missing.
    void righePerTabella_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QVariantMap>("righe");
        // The Jet 4 counts are the "counts" object of the expected JSON, table name to row count.
        QTest::newRow("archivio-small (Jet 4)") << Fixture << "Access 2000-2003" << m_atteso.value("counts").toObject().toVariantMap();
        // The Access 97 counts as another reader (mdb-export) gave them.
        QVariantMap codici;
        const QJsonObject testi = json(QStringLiteral(TESMI_TEST_DATI "/jet3/testIndexCodesV1997.testi.json"));
        // Each table entry of the texts JSON carries its row count under "righe"; only that number
        // is taken here.
        for (auto it = testi.begin(); it != testi.end(); ++it)
            codici.insert(it.key(), it.value().toObject().value("righe").toInt());
        QTest::newRow("testIndexCodesV1997 (Jet 3)") << Jet3Codici << "Access 97" << codici;
        QTest::newRow("testV1997 (Jet 3)") << Jet3Tipi << "Access 97"
                                           << QVariantMap{{"Table1", 2}, {"Table2", 0}, {"Table3", 0}, {"Table4", 0}};
    }
    void righePerTabella()
    {
        QFETCH(QString, file);
        QFETCH(QString, formato);
        QFETCH(QVariantMap, righe);
        // Guards against an empty map, which would make every loop below pass without checking
        // anything.
        QVERIFY(!righe.isEmpty());
        // Archivio::apri converts only the program's tables, while tutteLeTabelle converts
        // everything, so the same file is read both ways.
        const auto programma = Archivio::apri(file);
        QCOMPARE(programma->formato(), formato);
        QTemporaryDir d;
        const auto tutte = tutteLeTabelle(file, d);
        QStringList attese = righe.keys();
        attese.sort();
        // The full conversion must hold exactly the expected tables: one extra or missing table
        // fails here before any count is compared.
        QCOMPARE(tabelle(*tutte), attese);
        for (auto it = righe.begin(); it != righe.end(); ++it)
            QCOMPARE(tutte->esegui("SELECT * From \"" + it.key() + '"').RecordCount(), it.value().toInt());
        for (const QString &t : TabelleProgramma) {
            if (righe.contains(t)) {
                QCOMPARE(programma->esegui("SELECT * From " + t).RecordCount(), righe.value(t).toInt());
            } else {
                // A table the file lacks must raise an error naming both the table, in «», and the
                // file name, not return an empty recordset.
                const QString m = messaggioDi([&] { programma->esegui("SELECT * From " + t); });
                QVERIFY2(m.contains("manca la tabella «" + t + "»") && m.contains(QFileInfo(file).fileName()), qPrintable(m));
                VERIFICA_STILE(m);
            }
        }
    }

    // The whole Windows-1252 repertoire of an Access 97 file ("€", "™", "Œ", curly quotes, control
    // characters, line breaks) as the same UTF-8 another reader gives, row by row; a Null stays
    // Null and a text, empty or not, stays a text.
    // The file names its own code page: a variable of the user's environment that would impose
    // another one on libmdb changes nothing.
    void testiJet3_data()
    {
        QTest::addColumn<QByteArray>("codificaImposta");
        // Two rows: one with the variable unset and one with it set to another code page, which
        // must give the very same texts.
        QTest::newRow("ambiente pulito") << QByteArray();
        QTest::newRow("MDB_JET3_CHARSET nell'ambiente") << QByteArray("CP1251");
    }
    void testiJet3()
    {
        QFETCH(QByteArray, codificaImposta);
        const QJsonObject attese = json(QStringLiteral(TESMI_TEST_DATI "/jet3/testIndexCodesV1997.testi.json"));
        // 29 is the number of tables in the texts JSON; a different size means the wrong or an
        // incomplete expected file.
        QCOMPARE(attese.size(), 29);
        QTemporaryDir d;
        if (!codificaImposta.isEmpty())
            qputenv("MDB_JET3_CHARSET", codificaImposta);
        const auto a = tutteLeTabelle(Jet3Codici, d);
        // The variable is removed right after the conversion, before any check can fail, so it
        // never reaches later rows or tests.
        qunsetenv("MDB_JET3_CHARSET");
        // Counts the Null cells met, so the final check proves the Null branch was exercised at
        // least once.
        int nulli = 0;
        for (auto it = attese.begin(); it != attese.end(); ++it) {
            const QJsonObject t = it.value().toObject();
            QStringList colonne;
            for (const QJsonValue &c : t.value("colonne").toArray())
                colonne << '"' + c.toString() + '"';
            QVERIFY2(!colonne.isEmpty(), qPrintable(it.key()));
            // Rows are read in rowid order, which the comparison by index against the JSON rows
            // relies on.
            const Recordset r = a->esegui("SELECT " + colonne.join(',') + " FROM \"" + it.key() + "\" ORDER BY rowid");
            const QJsonArray valori = t.value("valori").toArray();
            QCOMPARE(r.RecordCount(), valori.size());
            for (int i = 0; i < valori.size(); ++i) {
                const QJsonArray riga = valori.at(i).toArray();
                for (int c = 0; c < colonne.size(); ++c) {
                    const QVariant v = r.valore(i, c);
                    const QString dove = QStringLiteral("%1 riga %2 %3").arg(it.key()).arg(i).arg(colonne.at(c));
                    // A JSON null must come back as an invalid QVariant (Null), never as an empty
                    // text.
                    if (riga.at(c).isNull()) {
                        ++nulli;
                        QVERIFY2(!v.isValid(), qPrintable(dove + ": " + v.toString()));
                    } else {
                        // Every non-null cell must be a QString, so an empty text stays "" and is
                        // not turned into Null or another type.
                        QVERIFY2(v.typeId() == QMetaType::QString, qPrintable(dove));
                        QCOMPARE(v.toString(), riga.at(c).toString());
                    }
                }
            }
        }
        // Without at least one Null the Null rule above would be untested.
        QVERIFY(nulli > 0);
    }

    // Numbers, dates and Yes/No of an Access 97 table, with their types: Byte, Integer and Long as
    // whole numbers, Double and Currency as reals, a date as its ISO text, Yes/No as Access's own
    // -1 and 0.
    void numeriDateSiNoJet3()
    {
        QTemporaryDir d;
        const auto a = tutteLeTabelle(Jet3Tipi, d);
        // The nine columns are named in the same order as the values of each expected row.
        const Recordset r = a->esegui("SELECT A, B, C, D, E, F, G, H, I FROM Table1 ORDER BY rowid");
        // QVariant built from int literals holds Int, from 0.0 or 3.5 Double, and from string
        // literals QString; so the second row's -1 is an Int and its 444.555 a Double.
        const QList<QVariantList> attese{
            {"a", "b", 0, 0, 0, 0.0, "1981-12-12 00:00:00", 0.0, 0},
            {"abcdefg", "hijklmnop", 2, 222, 333333333, 444.555, "1974-09-21 00:00:00", 3.5, -1},
        };
        QCOMPARE(r.RecordCount(), attese.size());
        for (int i = 0; i < attese.size(); ++i) {
            for (int c = 0; c < attese.at(i).size(); ++c) {
                const QVariant v = r.valore(i, c);
                const QVariant atteso = attese.at(i).at(c);
                const QString dove = QStringLiteral("riga %1 %2").arg(i).arg(r.colonne().at(c));
                // The type is checked on its own before the value, so a whole number read as a
                // real fails here with its type name in the message.
                QVERIFY2(v.typeId() == atteso.typeId(), qPrintable(dove + ": " + QString::fromLatin1(v.typeName())));
                QCOMPARE(v, atteso);
            }
        }
    }

    void generiInOrdineDiQuery()
    {
        // Rows are compared by position, so the query's row order is checked along with the
        // values.
        const Recordset r = m_archivio->esegui(Query::Generi.testo());
        const QJsonArray attese = m_atteso.value("genus_rows_in_query_order").toArray();
        QCOMPARE(r.RecordCount(), attese.size());
        const QStringList nomi{"IDSAGenere", "Divisione", "Classe", "Famiglia", "Genere",
                               "CodAlbDivisione", "CodAlbClasse", "CodAlbFamiglia", "CodAlbGenere"};
        for (int i = 0; i < attese.size(); ++i) {
            const QJsonArray riga = attese.at(i).toArray();
            for (int c = 0; c < nomi.size(); ++c) {
                // Columns are looked up by name, so the check does not depend on the order in
                // which the query returns its columns.
                const QVariant v = r.valore(i, r.colonne().indexOf(nomi.at(c)));
                const QJsonValue a = riga.at(c);
                // JSON null must be Null; a JSON number is compared as an int; everything else is
                // compared as text.
                if (a.isNull())
                    QVERIFY2(!v.isValid(), qPrintable(QString("riga %1 %2").arg(i).arg(nomi.at(c))));
                else if (a.isDouble())
                    QCOMPARE(v.toInt(), a.toInt());
                else
                    QCOMPARE(v.toString(), a.toString());
            }
        }
    }

    void listaGeneriOrdinata()
    {
        QStringList attese;
        for (const QJsonValue &v : m_atteso.value("ListaGeneri_in_order").toArray())
            attese << v.toString();
        // The same list read through DatiAdo: archive and record source are set first, and the
        // recordset is read only after Refresh.
        DatiAdo ado;
        ado.setArchivio(Fixture);
        ado.setRecordSource(Query::ListaPerGenere.testo());
        ado.Refresh();
        QCOMPARE(colonna(ado.recordset(), "ListaGeneri"), attese);
    }

    void specieEFotoPerGenere()
    {
        const QJsonObject generi = m_atteso.value("genera").toObject();
        QVERIFY(!generi.isEmpty());
        // Each genus key of the JSON is run through two parameterised queries, its species and its
        // photos, each compared as an ordered list.
        for (auto it = generi.begin(); it != generi.end(); ++it) {
            QStringList specie, foto;
            for (const QJsonValue &v : it.value().toObject().value("species").toArray())
                specie << v.toString();
            for (const QJsonValue &v : it.value().toObject().value("photos_by_ListaGeneri_Ord").toArray())
                foto << v.toString();
            QCOMPARE(colonna(m_archivio->esegui(Query::ListaPerGenereGenere.testo(), it.key()), "ListaGeneri"), specie);
            const Recordset f = m_archivio->esegui(Query::FotoGenere.testo(), it.key());
            // Pins two column positions of the photo query, not only their names.
            QCOMPARE(f.colonne().at(2), QStringLiteral("ListaGeneri"));
            QCOMPARE(f.colonne().at(5), QStringLiteral("NomeFoto"));
            QCOMPARE(colonna(f, "NomeFoto"), foto);
        }
    }

    void testiLunghiAccentiENull()
    {
        const QJsonObject casi = m_atteso.value("edge_cases").toObject();
        // Each lookup moves to the first row, so campo() reads that row's fields.
        auto specie = [&](const QString &chiave) {
            Recordset r = m_archivio->esegui(Query::SpeciePerListaGeneri.testo(), chiave);
            r.MoveFirst();
            return r;
        };
        // A description of exactly 800 characters must come back at exactly 800, neither cut nor
        // padded.
        QCOMPARE(specie(casi.value("description_800").toString()).campo("DescrizioneSpecie").toString().size(), 800);
        const QString lunga = specie(casi.value("description_long_accents").toString()).campo("DescrizioneSpecie").toString();
        // A longer description with accented letters must pass 800 characters and keep "è" and
        // "città" intact.
        QVERIFY2(lunga.size() > 800, qPrintable(QString::number(lunga.size())));
        QVERIFY(lunga.contains(QStringLiteral("è")) && lunga.contains(QStringLiteral("città")));
        const Recordset nulli = specie(casi.value("null_author_meaning_description").toString());
        for (const char *c : {"Autore", "Significato", "DescrizioneSpecie"})
            QVERIFY2(!nulli.campo(c).isValid(), c);
        // Com holds an empty text there, which must stay a value while the three fields above stay
        // Null.
        QVERIFY(nulli.campo("Com").isValid());   // "" for none: a value, not Null

        // Inside the archive's SQL a key matches whatever its letter case; its twin stays apart.
        const QJsonArray gemelli = casi.value("case_twin").toArray();
        // The upper-cased key still finds exactly one row, and that row keeps its stored spelling.
        const Recordset gemello = specie(gemelli.at(0).toString().toUpper());
        QCOMPARE(gemello.RecordCount(), 1);
        QCOMPARE(gemello.campo("ListaGeneri").toString(), gemelli.at(0).toString());
        QCOMPARE(specie(gemelli.at(1).toString()).campo("ListaGeneri").toString(), gemelli.at(1).toString());

        const Recordset glossario = m_archivio->esegui(Query::Glossario.testo());
        const QStringList termini = colonna(glossario, "Nome");
        // Glossary terms with an apostrophe or an accented capital must come through unchanged.
        for (const QString &t : {QStringLiteral("foglia d'acqua"), QStringLiteral("Écotipo"), QStringLiteral("Dell'ovario parete")})
            QVERIFY2(termini.contains(t), qPrintable(t));

        const Recordset foto = m_archivio->esegui(Query::Foto.testo());
        int autoriNull = 0, autoriVuoti = 0;
        for (int i = 0; i < foto.RecordCount(); ++i) {
            const QVariant a = foto.valore(i, foto.colonne().indexOf("AutoreFoto"));
            // Each AutoreFoto is counted as Null or as empty text; the photos must have some Nulls
            // and no empty texts, so Null is never read as "".
            autoriNull += !a.isValid();
            autoriVuoti += a.isValid() && a.toString().isEmpty();
        }
        QVERIFY(autoriNull > 0);
        QCOMPARE(autoriVuoti, 0);
    }

    void sinonimiEApostrofo()
    {
        const QJsonArray primo = m_atteso.value("edge_cases").toObject().value("first_synonym").toArray();
        // The second element of first_synonym is a valid species key; its IDSpecie is then used to
        // look up the synonyms.
        Recordset valida = m_archivio->esegui(Query::SpeciePerListaGeneri.testo(), primo.at(1).toString());
        valida.MoveFirst();
        const QVariant id = valida.campo("IDSpecie");
        QCOMPARE(id.typeId(), int(QMetaType::Int));   // numbers keep their type
        DatiAdo ado;
        ado.setArchivio(Fixture);
        // The Int id is passed as text, e.g. 12 as "12".
        ado.setRecordSource(Query::Sinonimi, QString::number(id.toInt()));
        ado.Refresh();
        // The synonym list must include the first element of first_synonym.
        QVERIFY(colonna(ado.recordset(), "ListaGeneri").contains(primo.at(0).toString()));

        // The value with an apostrophe goes in as a bound parameter, and the upper-case spelling
        // must match exactly one row.
        Recordset apostrofo = m_archivio->esegui("SELECT * From Tesmi_Glossario WHERE Nome = ?", QStringLiteral("FOGLIA D'ACQUA"));
        QCOMPARE(apostrofo.RecordCount(), 1);
    }

    void archivioIntatto()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(QFile::copy(Fixture, file));
        // The copy is left writable by its owner, so an unchanged file shows the reader did not
        // write even when it could.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The modification time is set ten days back, so any write, even one that leaves the
            // bytes equal, would move it to now.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-10), QFileDevice::FileModificationTime));
        }
        // The hash and the time taken before opening are compared after the queries have run.
        const QByteArray prima = QCryptographicHash::hash(contenuto(file), QCryptographicHash::Sha256);
        const QDateTime mtime = QFileInfo(file).lastModified();
        auto a = Archivio::apri(d.path() + "\\ArchivioTesmi.mdb");
        for (const QuerySenzaValore &q : {Query::Generi, Query::Specie, Query::Foto, Query::Glossario})
            a->esegui(q.testo());
        // A parameterised query is run too, besides the four plain ones.
        a->esegui(Query::FotoPrincipaliDivisione.testo(), "Bryophyta");
        QCOMPARE(QCryptographicHash::hash(contenuto(file), QCryptographicHash::Sha256), prima);
        QCOMPARE(QFileInfo(file).lastModified(), mtime);
        // No lock file, copy or converted database may be left beside the archive.
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ArchivioTesmi.mdb"});
    }

    void accessTroncato_data()
    {
        QTest::addColumn<int>("byte");
        // 200000 bytes is 48 pages of 4096 plus 3392 bytes, so the cut falls inside a page.
        QTest::newRow("a metà pagina") << 200000;
        // 50 * 4096 = 204800 bytes ends exactly on a page boundary: the file looks whole page by
        // page, but rows are lost.
        QTest::newRow("a fine pagina, righe perse") << 50 * 4096;
        QTest::newRow("solo l'inizio") << 10 * 4096;
    }
    void accessTroncato()
    {
        QFETCH(int, byte);
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        scrivi(file, contenuto(Fixture).left(byte));
        const QString m = messaggioDi([&] { Archivio::apri(file); });
        // Either wording is accepted, as long as the file is named.
        QVERIFY2(m.contains("ArchivioTesmi.mdb") && (m.contains("danneggiato") || m.contains("incompleto")), qPrintable(m));
        VERIFICA_STILE(m);
    }

    // Damage found where it lies, each kind by its own sign, in the fixture with the bytes of one
    // page changed: the file is refused, never read as a shorter table.
    void accessDanneggiato_data()
    {
        QTest::addColumn<std::function<void(QByteArray &)>>("guasta");
        QTest::addColumn<QString>("segno");
        constexpr int Pagina = 4096;
        // The first data page (type 1) of the table with the most of them, or the first page of
        // long values (marked "LVAL" where a table's page names its table's definition), by its
        // offset in the file.
        auto paginaDati = [](const QByteArray &d, bool lunghi) {
            // Counts data pages per owning table, keyed by the four little-endian bytes at offset
            // 4; the scan starts at the second page and only looks at whole pages.
            QMap<quint32, int> pagine;
            for (qsizetype o = Pagina; o + Pagina <= d.size(); o += Pagina) {
                const bool lval = d.mid(o + 4, 4) == "LVAL";
                // With lunghi set, the first data page marked LVAL is returned straight away.
                if (d.at(o) == 1 && lval && lunghi)
                    return o;
                if (d.at(o) == 1 && !lval)
                    ++pagine[qFromLittleEndian<quint32>(d.constData() + o + 4)];
            }
            // Stays 0 when lunghi is set or when no data page was counted, and 0 skips the last
            // loop so -1 is returned.
            quint32 tabella = 0;
            // Keeps the owner with the most pages; on a tie the lower key wins, since only a
            // strictly larger count replaces it.
            for (auto it = pagine.begin(); it != pagine.end(); ++it)
                if (!lunghi && it.value() > pagine.value(tabella))
                    tabella = it.key();
            // Returns the first page of that owner, in file order.
            for (qsizetype o = Pagina; tabella && o + Pagina <= d.size(); o += Pagina)
                if (d.at(o) == 1 && qFromLittleEndian<quint32>(d.constData() + o + 4) == tabella)
                    return o;
            return qsizetype(-1);
        };
        QTest::newRow("pagina oltre la fine del file")
            << std::function<void(QByteArray &)>([](QByteArray &d) { d.truncate(50 * Pagina); }) << "oltre la fine del file";
        QTest::newRow("pagina di un'altra tabella") << std::function<void(QByteArray &)>([=](QByteArray &d) {
            const qsizetype o = paginaDati(d, false);
            // -1 (nothing found) fails here; QVERIFY inside the lambda returns from the lambda
            // only, and the failure is still recorded.
            QVERIFY(o > 0);
            // Adds 1 to the page's owner, so the page now names a table other than the one that
            // lists it.
            qToLittleEndian<quint32>(qFromLittleEndian<quint32>(d.constData() + o + 4) + 1, d.data() + o + 4);
        }) << "elenca una pagina che non è sua";
        QTest::newRow("riga che punta fuori dalla pagina") << std::function<void(QByteArray &)>([=](QByteArray &d) {
            const qsizetype o = paginaDati(d, false);
            QVERIFY(o > 0);
            // 0x1ff0 is 8176, beyond the 4096 bytes of a page.
            qToLittleEndian<quint16>(0x1ff0, d.data() + o + 14);   // the first row's offset
        }) << "punta fuori dalla sua pagina";
        QTest::newRow("testo lungo che rimanda a pagine d'altro tipo") << std::function<void(QByteArray &)>([=](QByteArray &d) {
            int cambiate = 0;
            // From the first LVAL page on, every data page marked LVAL gets type 4, so long values
            // point to pages of another type.
            for (qsizetype o = paginaDati(d, true); o > 0 && o + Pagina <= d.size(); o += Pagina) {
                if (d.at(o) == 1 && d.mid(o + 4, 4) == "LVAL") {
                    d[o] = 4;
                    ++cambiate;
                }
            }
            // If no LVAL page was found, the loop never runs and this check fails rather than
            // letting the row test the undamaged file.
            QVERIFY(cambiate > 0);
        }) << "il testo lungo della colonna";
    }
    void accessDanneggiato()
    {
        QFETCH(std::function<void(QByteArray &)>, guasta);
        QFETCH(QString, segno);
        QByteArray dati = contenuto(Fixture);
        guasta(dati);
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        scrivi(file, dati);
        // Both opening and reading each program table happen inside the call, so damage found at
        // either step gives the message checked below.
        const QString m = messaggioDi([&] {
            auto a = Archivio::apri(file);
            for (const QString &t : TabelleProgramma)
                a->esegui("SELECT * From " + t);
        });
        // The message must carry the row's own sign, so each kind of damage is told apart rather
        // than only reported.
        QVERIFY2(m.contains(segno) && m.contains("danneggiato") && m.contains("ArchivioTesmi.mdb"), qPrintable(m));
        VERIFICA_STILE(m);
    }

    // A database as Access writes a new one, without a table of its own: it opens, and the first
    // table the program reads is named as missing.
    void accessVuoto()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/access-reali/empty2003.mdb"), file));
        const auto a = Archivio::apri(file);
        QCOMPARE(a->formato(), QStringLiteral("Access 2000-2003"));
        const QString m = messaggioDi([&] { a->esegui(Query::Generi.testo()); });
        // The first program query names Tesmi_Generi, the table it reads, as missing.
        QVERIFY2(m.contains("manca la tabella «Tesmi_Generi»") && m.contains("ArchivioTesmi.mdb"), qPrintable(m));
        VERIFICA_STILE(m);
    }

    void accessSenzaTabellaOColonna()
    {
        // The fixture with one table and one column renamed in its definitions.
        QByteArray dati = contenuto(Fixture);
        // The replacement names have the same length as the old ones, so every offset in the file
        // stays as it was.
        for (auto [da, a] : {std::pair{"Tesmi_Glossario", "Tesmi_Glossarix"}, std::pair{"IdValido", "IdValidX"}}) {
            // The names are matched as UTF-16 code units in the machine's byte order, two bytes
            // per Latin-1 character.
            const QByteArray vecchio(reinterpret_cast<const char *>(QString::fromLatin1(da).utf16()), qsizetype(strlen(da)) * 2);
            const QByteArray nuovo(reinterpret_cast<const char *>(QString::fromLatin1(a).utf16()), qsizetype(strlen(a)) * 2);
            // Each old name must occur exactly once, so a single replace changes just that
            // definition.
            QCOMPARE(dati.count(vecchio), 1);
            dati.replace(vecchio, nuovo);
        }
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        scrivi(file, dati);
        auto a = Archivio::apri(file);
        // The species query still reads all 81 rows: only the renamed table and column are
        // affected.
        QCOMPARE(a->esegui(Query::Specie.testo()).RecordCount(), 81);
        const QString tabella = messaggioDi([&] { a->esegui(Query::Glossario.testo()); });
        QVERIFY2(tabella.contains("manca la tabella «Tesmi_Glossario»") && tabella.contains("ArchivioTesmi.mdb"), qPrintable(tabella));
        const QString col = messaggioDi([&] { a->esegui(Query::Sinonimi.testo(), "1"); });
        // A missing column is reported with both its table and its name in «».
        QVERIFY2(col.contains("«SASpecie»") && col.contains("«IdValido»"), qPrintable(col));
    }

    void lettoreCheSiBloccaOCrolla_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("parola");
        // The script kills itself with SIGSEGV; a busy loop and a long sleep must both be stopped
        // for taking too long.
        QTest::newRow("crollo") << "kill -SEGV $$" << "anomalo";
        QTest::newRow("ciclo senza fine") << "while :; do :; done" << "tempo massimo";
        QTest::newRow("attesa senza fine") << "exec sleep 600" << "tempo massimo";
        QTest::newRow("errore con messaggio")
            << "echo 'avviso della libreria' >&2; echo 'tesmi-mdb2sqlite: la tabella «X» è danneggiata.' >&2; exit 4"
            << "non si può leggere: la tabella «X» è danneggiata.";
        // A line not the reader's own (the system's loader, in English) is never shown.
        QTest::newRow("errore d'altri") << "echo 'error while loading shared libraries: libQt6Core.so.6' >&2; exit 127"
                                        << "senza dirne il motivo (codice 127)";
        // Exit 0 with no database written must still fail, with a message about the readable copy.
        QTest::newRow("uscita non valida") << "echo non sono un database; exit 0" << "copia leggibile";
    }
    void lettoreCheSiBloccaOCrolla()
    {
        QFETCH(QString, script);
        QFETCH(QString, parola);
        QTemporaryDir d;
        const QString lettore = d.filePath("lettore.sh");
        // The script gets read and execute rights for its owner only, and runs through /bin/sh.
        scrivi(lettore, "#!/bin/sh\n" + script.toUtf8() + "\n", QFile::ReadOwner | QFile::ExeOwner);
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(QFile::copy(Fixture, file));
        // The script takes the place of the reader for this test only; init puts the test reader
        // back for the next one.
        Archivio::impostaLettoreAccess(lettore, 1500);
        QElapsedTimer t;
        t.start();
        const QString m = messaggioDi([&] { Archivio::apri(file); });
        QVERIFY2(m.contains(parola) && m.contains("ArchivioTesmi.mdb"), qPrintable(m));
        VERIFICA_STILE(m);
        // A reader that hangs must be stopped well within 20 seconds instead of being waited out.
        QVERIFY2(t.elapsed() < 20000, "il lettore bloccato non è stato fermato");
    }

    void memoriaEsaurita()
    {
#ifdef TESMI_SANITIZZATO
        QSKIP("nella build con i sanitizer il lettore non ha un limite di memoria complessivo, solo per allocazione");
#endif
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(QFile::copy(Fixture, file));
        // The test reader is run again with 8 * 1024 * 1024 = 8388608 as the third argument.
        Archivio::impostaLettoreAccess(QStringLiteral(TESMI_LETTORE_DI_PROVA), 0, 8 * 1024 * 1024);
        const QString m = messaggioDi([&] { Archivio::apri(file); });
        // Adding the two bools accepts either word: the sum is non-zero if one of them is found.
        QVERIFY2(m.contains("ArchivioTesmi.mdb") && m.contains("non si può leggere") + m.contains("anomalo"), qPrintable(m));
        VERIFICA_STILE(m);
    }

    void lettoreMancante()
    {
        QTemporaryDir d;
        const QString file = d.filePath("ArchivioTesmi.mdb");
        QVERIFY(QFile::copy(Fixture, file));
        // The reader's path points to a file that does not exist in the temporary directory.
        Archivio::impostaLettoreAccess(d.filePath("non-esiste"));
        const QString m = messaggioDi([&] { Archivio::apri(file); });
        // The message must name the reader program and the file, and say to reinstall.
        QVERIFY2(m.contains("tesmi-mdb2sqlite") && m.contains("ArchivioTesmi.mdb") && m.contains("Reinstallare"), qPrintable(m));
        VERIFICA_STILE(m);
    }
};

// No QApplication is created: the tests need no widgets, and the readers are waited for with
// QProcess's blocking waits.
QTEST_APPLESS_MAIN(TestAccess)
#include "tst_access.moc"
