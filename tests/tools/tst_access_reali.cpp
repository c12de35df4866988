// Files written by Access 97 to 2019, converted by the Access reader and compared cell by cell with
// what an independent reader (not libmdb) reads in them (`dati/access-reali/atteso/`, README there):
// every table, column name and order, row and value, up to the forms that README counts as the same
// value. A difference is named by file, table, column and row.

#include "archive/archivio.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

// Root of the real Access files: the expected dumps sit in its `atteso` subfolder, and each dump's
// "file" field is a path relative to this folder.
const QString Cartella = QStringLiteral(TESMI_TEST_DATI "/access-reali");

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;
using Istruzione = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

// One cell as SQLite holds it.
struct Cella
{
    // Picks which of the fields below holds the value: `intero` for SQLITE_INTEGER, `reale` for
    // SQLITE_FLOAT, `byte` for text and blob, and none of them for NULL.
    int tipo = SQLITE_NULL;
    qint64 intero = 0;
    double reale = 0;
    QByteArray byte;   // text (UTF-8) or blob

    // Used only in difference messages, so text is cut to 80 characters and a blob is shown by its
    // size alone, keeping each message on one readable line.
    QString comeTesto() const
    {
        switch (tipo) {
        case SQLITE_NULL:
            return QStringLiteral("Null");
        case SQLITE_INTEGER:
            return QStringLiteral("intero %1").arg(intero);
        case SQLITE_FLOAT:
            // Seventeen significant digits tell any two distinct doubles apart, so a float that
            // differs from the expected value in its last bit still prints differently.
            return QStringLiteral("reale %1").arg(reale, 0, 'g', 17);
        case SQLITE_TEXT:
            return QStringLiteral("testo «%1»").arg(QString::fromUtf8(byte).left(80));
        default:
            return QStringLiteral("blob di %1 byte").arg(byte.size());
        }
    }
};

// A decimal text without a sign's redundancies: no leading zeros, no trailing fractional zeros.
QString decimaleNormale(QString t)
{
    // Worked example: "-007.500" loses its sign, then its trailing zeros ("007.5"), then its
    // leading zeros ("7.5"), and the sign is put back: "-7.5". "+3" becomes "3".
    bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // Trailing zeros are stripped only when there is a point, so "100" keeps its zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // The check on the second character keeps the one zero before a point, so "0.50" ends as "0.5"
    // and not ".5".
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')) && t.at(1) != QLatin1Char('.'))
        t.remove(0, 1);
    // Zero is returned without a sign, so "-0.000" and "0" compare equal.
    if (t.isEmpty() || t == QLatin1String("0"))
        return QStringLiteral("0");
    return negativo ? QLatin1Char('-') + t : t;
}

// Whether `cella` holds the value of the dump's `[tag, text]`, up to the README's forms.
bool stessoValore(const QJsonValue &atteso, const Cella &cella, const QString &tipoAccess, bool jet3)
{
    // A JSON null in the dump matches only an SQL NULL, and an SQL NULL matches nothing else.
    if (atteso.isNull())
        return cella.tipo == SQLITE_NULL;
    // Any other expected value is a two-element array, [tag, text]; the tag chooses which
    // comparison below applies.
    const QString tag = atteso.toArray().at(0).toString();
    const QString testo = atteso.toArray().at(1).toString();
    const QString letto = QString::fromUtf8(cella.byte);
    if (tag == QLatin1String("s")) {
        if (cella.tipo != SQLITE_TEXT)
            return false;
        // A Jet 3 byte that Windows-1252 leaves undefined: "?" here, U+FFFD there.
        return letto == testo || (jet3 && letto == QString(testo).replace(QChar(0xfffd), QLatin1Char('?')));
    }
    // Unlike "s", this tag gets no Jet 3 allowance: the text must match exactly.
    if (tag == QLatin1String("g"))
        return cella.tipo == SQLITE_TEXT && letto == testo;
    // The expected integer is -1 for "true" and 0 for any other text, and the cell must be stored
    // as an integer.
    if (tag == QLatin1String("b"))
        return cella.tipo == SQLITE_INTEGER && cella.intero == (testo == QLatin1String("true") ? -1 : 0);
    // Either storage class is accepted, provided a float holds exactly the integer's value.
    if (tag == QLatin1String("i") || tag == QLatin1String("c")) {
        qint64 v = testo.toLongLong();
        // Worked example: the text "-56" becomes 200 after the mask, which is what an unsigned
        // byte column holds.
        if (tipoAccess == QLatin1String("BYTE"))
            v &= 0xff;   // Java's signed byte
        return (cella.tipo == SQLITE_INTEGER && cella.intero == v) || (cella.tipo == SQLITE_FLOAT && cella.reale == double(v));
    }
    // Decimals are compared as normalised decimal text, whatever storage class the reader chose
    // for the cell.
    if (tag == QLatin1String("d")) {
        const QString esatto = decimaleNormale(testo);
        if (cella.tipo == SQLITE_TEXT)
            return decimaleNormale(letto) == esatto;
        if (cella.tipo == SQLITE_INTEGER)
            return QString::number(cella.intero) == esatto;
        if (cella.tipo != SQLITE_FLOAT)
            return false;
        // A number that converts back to every digit of the decimal.
        const int punto = testo.indexOf(QLatin1Char('.'));
        const int decimali = punto < 0 ? 0 : int(testo.size() - punto - 1);
        return decimaleNormale(QString::asprintf("%.*f", decimali, cella.reale)) == esatto;
    }
    // Parsed with strtod and compared for exact equality; an integer cell is widened to double
    // first.
    if (tag == QLatin1String("f"))
        return (cella.tipo == SQLITE_FLOAT || cella.tipo == SQLITE_INTEGER)
            && (cella.tipo == SQLITE_FLOAT ? cella.reale : double(cella.intero)) == std::strtod(testo.toLatin1().constData(), nullptr);
    // The text is parsed at float precision and then widened, so the cell must hold exactly the
    // single-precision value. For "0.1", that is not the double nearest 0.1.
    if (tag == QLatin1String("f4")) {
        const float v = std::strtof(testo.toLatin1().constData(), nullptr);
        return cella.tipo == SQLITE_FLOAT && cella.reale == double(v);
    }
    // The cell needs at least 19 characters with a space at position 10. Date and time are
    // compared separately, so the dump's 'T' separator is skipped. What follows the seconds must
    // be empty or a point and at most nine digits; both fractions are then padded to nine digits,
    // so ".5" equals ".500000000".
    if (tag == QLatin1String("t")) {
        // "YYYY-MM-DDTHH:MM:SS.nnnnnnnnn" against "YYYY-MM-DD HH:MM:SS[.fraction]".
        if (cella.tipo != SQLITE_TEXT || letto.size() < 19 || letto.at(10) != QLatin1Char(' '))
            return false;
        if (letto.left(10) != testo.left(10) || letto.mid(11, 8) != testo.mid(11, 8))
            return false;
        QString frazione = letto.mid(19);
        if (!frazione.isEmpty() && !frazione.startsWith(QLatin1Char('.')))
            return false;
        frazione = frazione.mid(1);
        if (frazione.size() > 9)
            return false;
        return frazione.leftJustified(9, QLatin1Char('0')) == testo.mid(20, 9).leftJustified(9, QLatin1Char('0'));
    }
    // The dump gives a blob as "size:sha256-hex". For example, a 3-byte blob matches "3:" followed
    // by the 64 lower-case hex digits of its SHA-256.
    if (tag == QLatin1String("x")) {
        const QByteArray hash = QCryptographicHash::hash(cella.byte, QCryptographicHash::Sha256).toHex();
        return cella.tipo == SQLITE_BLOB && testo == QString::number(cella.byte.size()) + QLatin1Char(':') + QString::fromLatin1(hash);
    }
    // An unknown tag never matches, so a dump with a new tag shows up as a difference instead of
    // passing.
    return false;
}

// Expected value for a message: the tag, a space and the text cut to 80 characters, or "Null".
QString descrizione(const QJsonValue &atteso)
{
    if (atteso.isNull())
        return QStringLiteral("Null");
    return atteso.toArray().at(0).toString() + QLatin1Char(' ') + atteso.toArray().at(1).toString().left(80);
}

// Accumulates across every table of one file: the difference messages and the number of expected
// cells.
struct Confronto
{
    QStringList differenze;
    // Counts expected cells (the sum of the expected rows' lengths), not cells read.
    int celle = 0;
};

// Reads the whole table in rowid order, then checks the column names and their order, the row
// count and the rows themselves. Each failure is added to `esito` with the table's name in front.
void confrontaTabella(sqlite3 *db, const QJsonObject &tabella, bool jet3, Confronto &esito)
{
    const QString nome = tabella.value("name").toString();
    auto differenza = [&](const QString &testo) { esito.differenze << QStringLiteral("tabella «%1»: %2").arg(nome, testo); };
    const QJsonArray colonne = tabella.value("columns").toArray();
    QStringList nomi, tipi;
    for (const QJsonValue &c : colonne) {
        nomi << c.toObject().value("name").toString();
        tipi << c.toObject().value("type").toString();
    }
    sqlite3_stmt *st = nullptr;
    // Doubling any '"' in the name keeps a name with quotes or spaces a single identifier. ORDER
    // BY rowid gives the order that the row matching below treats as the scan order.
    const QByteArray sql = "SELECT * FROM \"" + QString(nome).replace('"', "\"\"").toUtf8() + "\" ORDER BY rowid";
    // A failed prepare is reported as the table being absent, with SQLite's message, and the table
    // is skipped.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        differenza(QStringLiteral("non c'è (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        return;
    }
    // Owns the statement from here on, so it is finalized on every return below.
    const Istruzione istruzione(st, sqlite3_finalize);
    QStringList lette;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        lette << QString::fromUtf8(sqlite3_column_name(st, c));
    // Cells can be paired with expected values only by position, so any difference in column names
    // or order ends the comparison of this table.
    if (lette != nomi) {
        differenza(QStringLiteral("colonne %1, attese %2").arg(lette.join(','), nomi.join(',')));
        return;
    }
    QList<QList<Cella>> righe;
    // A step that fails ends the loop like the end of the rows; the shortfall then shows up in the
    // row count check.
    while (sqlite3_step(st) == SQLITE_ROW) {
        QList<Cella> riga;
        for (int c = 0; c < nomi.size(); ++c) {
            Cella v;
            v.tipo = sqlite3_column_type(st, c);
            // Only the field matching the storage class is filled. Text and blob both keep their
            // raw bytes, with text in UTF-8.
            if (v.tipo == SQLITE_INTEGER)
                v.intero = sqlite3_column_int64(st, c);
            else if (v.tipo == SQLITE_FLOAT)
                v.reale = sqlite3_column_double(st, c);
            else if (v.tipo == SQLITE_TEXT || v.tipo == SQLITE_BLOB)
                v.byte = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
            riga << v;
        }
        righe << riga;
    }
    const QJsonArray attese = tabella.value("rows").toArray();
    // A count mismatch is reported but the comparison goes on, so the missing or differing rows
    // are still named.
    if (righe.size() != attese.size())
        differenza(QStringLiteral("%1 righe, attese %2").arg(righe.size()).arg(attese.size()));
    // True only if every column of the read row matches the expected row.
    auto uguali = [&](const QJsonArray &atteso, const QList<Cella> &riga) {
        for (int c = 0; c < nomi.size(); ++c)
            if (!stessoValore(atteso.at(c), riga.at(c), tipi.at(c), jet3))
                return false;
        return true;
    };
    // Rows in the scan order; a row found elsewhere in the table (an overflow row, which the
    // table's pages hold in no order of their own) counts as the same row.
    QList<bool> usata(righe.size(), false);
    // Indexes of the expected rows that matched no read row still unused.
    QList<int> spaiate;
    for (int r = 0; r < attese.size(); ++r) {
        const QJsonArray atteso = attese.at(r).toArray();
        esito.celle += atteso.size();
        // The read row at the same position is tried first, then the first unused row anywhere.
        // Each read row is taken at most once. For example, with A, C, B read and A, B, C
        // expected, B is found at position 2 and C at position 1.
        int trovata = r < righe.size() && !usata.at(r) && uguali(atteso, righe.at(r)) ? r : -1;
        for (int i = 0; trovata < 0 && i < righe.size(); ++i)
            if (!usata.at(i) && uguali(atteso, righe.at(i)))
                trovata = i;
        if (trovata >= 0)
            usata[trovata] = true;
        else
            spaiate << r;
    }
    // The rows that match none, compared with the rows left in order, cell by cell.
    int libera = 0;
    // Each unmatched expected row is paired with the next unused read row, in order, and every
    // differing cell is named with 1-based row numbers. Once the read rows run out, the expected
    // row is reported missing. Read rows left over are reported only through the count mismatch.
    for (int r : spaiate) {
        while (libera < righe.size() && usata.at(libera))
            ++libera;
        const QJsonArray atteso = attese.at(r).toArray();
        if (libera >= righe.size()) {
            differenza(QStringLiteral("riga %1 mancante").arg(r + 1));
            continue;
        }
        // Marking the row used keeps the next unmatched expected row from being paired with it
        // again.
        usata[libera] = true;
        for (int c = 0; c < nomi.size(); ++c)
            if (!stessoValore(atteso.at(c), righe.at(libera).at(c), tipi.at(c), jet3))
                differenza(QStringLiteral("colonna «%1» (%2), riga %3: atteso %4, letto %5")
                               .arg(nomi.at(c), tipi.at(c))
                               .arg(r + 1)
                               .arg(descrizione(atteso.at(c)), righe.at(libera).at(c).comeTesto()));
    }
}

// Names of every table in the output, sorted, to compare with the dump's sorted list; an extra
// table is a difference too. If the prepare fails, `st` stays null and the list is empty.
QStringList tabelleDi(sqlite3 *db)
{
    QStringList t;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
    const Istruzione istruzione(st, sqlite3_finalize);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        t << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    return t;
}

} // namespace

// One data row per dump; the running totals across all files are printed when the test case ends.
class TestAccessReali : public QObject
{
    Q_OBJECT

    int m_celle = 0;
    // This count and `m_celle` sum every file's results for the summary in cleanupTestCase.
    int m_differenze = 0;

private slots:
    // Each .json file becomes a row named after it without the ".json" (the five chopped
    // characters). Requiring at least 78 makes a missing or emptied folder fail instead of passing
    // with no rows.
    void fileReali_data()
    {
        QTest::addColumn<QString>("dump");
        const QStringList dump = QDir(Cartella + "/atteso").entryList({"*.json"}, QDir::Files, QDir::Name);
        QVERIFY(dump.size() >= 78);
        for (const QString &d : dump)
            QTest::newRow(qPrintable(d.chopped(5))) << Cartella + "/atteso/" + d;
    }
    void fileReali()
    {
        QFETCH(QString, dump);
        QFile f(dump);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject atteso = QJsonDocument::fromJson(f.readAll()).object();
        const QString file = Cartella + '/' + atteso.value("file").toString();
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // Only a dump whose charset is windows-1252 gets the "?" allowance for undefined bytes.
        const bool jet3 = atteso.value("charset").toString() == QLatin1String("windows-1252");

        QTemporaryDir d;
        const QString uscita = d.filePath("uscita.sqlite");
        QProcess p;
        // The reader runs as a separate process and writes into a temporary folder that is removed
        // when the row ends.
        p.start(Archivio::lettoreAccess(), {"--", file, uscita});
        // waitForFinished returns false after two minutes, which fails the row instead of hanging
        // the suite.
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());

        sqlite3 *aperto = nullptr;
        // The handle is given to `db` before `rc` is checked, because SQLite can return a handle
        // that still needs closing even when the open fails.
        const int rc = sqlite3_open_v2(QFile::encodeName(uscita).constData(), &aperto, SQLITE_OPEN_READONLY, nullptr);
        const Database db(aperto, sqlite3_close);
        QCOMPARE(rc, SQLITE_OK);

        Confronto esito;
        QStringList attese;
        // Tables are compared in the dump's order, and their names are collected for the check of
        // which tables exist.
        for (const QJsonValue &t : atteso.value("tables").toArray()) {
            attese << t.toObject().value("name").toString();
            confrontaTabella(db.get(), t.toObject(), jet3, esito);
        }
        attese.sort();
        const QStringList lette = tabelleDi(db.get());
        // Prepended so that a wrong set of tables is the first line printed.
        if (lette != attese)
            esito.differenze.prepend(QStringLiteral("tabelle %1, attese %2").arg(lette.join(','), attese.join(',')));
        m_celle += esito.celle;
        m_differenze += int(esito.differenze.size());
        const QString nome = QFileInfo(file).fileName();
        // Every difference is printed, because QVERIFY2 below reports only their number.
        for (const QString &diff : esito.differenze)
            qInfo("%s: %s", qPrintable(nome), qPrintable(diff));
        QVERIFY2(esito.differenze.isEmpty(), qPrintable(QStringLiteral("%1: %2 differenze").arg(nome).arg(esito.differenze.size())));
    }

    void cleanupTestCase()
    {
        // Totals across all files, printed once the last row has run.
        qInfo("%d celle confrontate, %d differenze", m_celle, m_differenze);
    }
};

QTEST_APPLESS_MAIN(TestAccessReali)
#include "tst_access_reali.moc"
