// The Access reader run as two processes side by side, each converting its share of the tables,
// gives what one reader gives: on every Access file of the tests (Jet 3 and Jet 4, the files written
// by Access 97 to 2019, the damaged and the looping ones), the same tables with the same
// definitions and the same rows, value by value and byte by byte, or the same message.

#include "archive/errore_archivio.h"
#include "archive/lettore_access.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cstring>

namespace {

// Every table of an image, by name: its definition, then each row in rowid order, each value as
// its type and its bytes.
QByteArray contenuto(const QByteArray &immagine)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    auto *copia = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(immagine.size())));
    std::memcpy(copia, immagine.constData(), size_t(immagine.size()));
    QByteArray r;
    if (sqlite3_deserialize(db, "main", copia, immagine.size(), immagine.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
        != SQLITE_OK) {
        sqlite3_close(db);
        return "immagine non valida";
    }
    QList<QByteArray> tabelle;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        tabelle << reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        r += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))) + '\n';
    }
    sqlite3_finalize(st);
    r += "user_version ";
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    sqlite3_step(st);
    r += QByteArray::number(sqlite3_column_int(st, 0)) + '\n';
    sqlite3_finalize(st);
    for (const QByteArray &t : tabelle) {
        QByteArray nome = t;
        nome.replace('"', "\"\"");
        sqlite3_prepare_v2(db, "SELECT * FROM \"" + nome + "\" ORDER BY rowid", -1, &st, nullptr);
        r += "tabella " + t + '\n';
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const int tipo = sqlite3_column_type(st, c);
                r += char('0' + tipo);
                if (tipo == SQLITE_INTEGER) {
                    r += QByteArray::number(sqlite3_column_int64(st, c));
                } else if (tipo == SQLITE_FLOAT) {
                    const double v = sqlite3_column_double(st, c);
                    r += QByteArray(reinterpret_cast<const char *>(&v), sizeof v).toHex();
                } else if (tipo != SQLITE_NULL) {
                    const void *b = tipo == SQLITE_BLOB ? sqlite3_column_blob(st, c) : sqlite3_column_text(st, c);
                    r += QByteArray(static_cast<const char *>(b), sqlite3_column_bytes(st, c)).toHex();
                }
                r += '|';
            }
            r += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

QByteArray lettura(const QString &file, int lettori)
{
    try {
        return contenuto(LettoreAccess::leggiTabelle(file, file, QFileInfo(file).size(), {}, lettori));
    } catch (const ErroreArchivio &e) {
        return "errore: " + e.messaggio().toUtf8();
    }
}

} // namespace

class TestLettoriAffiancati : public QObject
{
    Q_OBJECT

private slots:
    // The looping file reaches the reader's time limit: a short one.
    void initTestCase() { LettoreAccess::imposta(QStringLiteral(TESMI_LETTORE_DI_PROVA), 2000); }

    void comeUnoSolo_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator it(QStringLiteral(TESMI_TEST_DATI), {QStringLiteral("*.mdb"), QStringLiteral("*.accdb")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        QVERIFY(files.size() > 50);
        for (const QString &f : files)
            QTest::newRow(qPrintable(QFileInfo(f).fileName())) << f;
    }
    void comeUnoSolo()
    {
        QFETCH(QString, file);
        const QByteArray uno = lettura(file, 1);
        const QByteArray due = lettura(file, 2);
        QVERIFY(!uno.isEmpty());
        QCOMPARE(due, uno);
    }

    // The parts really split the work: each reader of two converts some of the archive's tables,
    // none converts a table the other does, and together they convert them all.
    void partiDivise()
    {
        const QString file = QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb");
        QTemporaryDir d;
        QSet<QByteArray> unite;
        qsizetype somma = 0;
        for (const char *parte : {"1/2", "2/2"}) {
            const QString uscita = d.filePath(QString::fromLatin1(parte).replace(QLatin1Char('/'), QLatin1Char('-')));
            QProcess p;
            p.start(QStringLiteral(TESMI_LETTORE_DI_PROVA),
                    {QStringLiteral("--parte"), QString::fromLatin1(parte), QStringLiteral("--"), file, uscita});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            QFile f(uscita);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray c = contenuto(f.readAll());
            QSet<QByteArray> tabelle;
            for (const QByteArray &riga : c.split('\n'))
                if (riga.startsWith("tabella "))
                    tabelle << riga;
            QVERIFY2(!tabelle.isEmpty(), parte);
            somma += tabelle.size();
            unite += tabelle;
        }
        QCOMPARE(somma, unite.size());
        QSet<QByteArray> tutte;
        for (const QByteArray &riga : lettura(file, 1).split('\n'))
            if (riga.startsWith("tabella "))
                tutte << riga;
        QVERIFY(tutte.size() >= 6);
        QCOMPARE(unite, tutte);
    }
};

QTEST_GUILESS_MAIN(TestLettoriAffiancati)
#include "tst_lettori_affiancati.moc"
