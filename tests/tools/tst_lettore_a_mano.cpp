// The Access reader run by hand, as a developer or a curious user runs it: whatever goes wrong, one
// line on standard error in the tools' form ("tesmi-mdb2sqlite: reason. Remedy"), in Italian, with
// no warning of the Access library; a file that makes the library loop ends on a limit with a line
// that says so, never killed in silence.

#include "supporto/stile_testi.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

namespace {

const QString Lettore = QStringLiteral(TESMI_BIN_DIR "/app/tesmi-mdb2sqlite");
const QString Piccolo = QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb");
const QString Ciclo = QStringLiteral(TESMI_TEST_DATI "/jet3/libmdb-catalogo-senza-fine.mdb");

struct Esito
{
    int stato = -1;
    bool normale = false;
    QString errori;
};

// `secondi` of processor time and `mega` of address space, 0 for none, as a shell's ulimit gives.
Esito leggi(const QStringList &argomenti, int secondi = 0, int mega = 0)
{
    QProcess p;
    p.setProgram(Lettore);
    p.setArguments(argomenti);
    p.setChildProcessModifier([secondi, mega] {
        struct rlimit r;
        if (secondi > 0) {
            r.rlim_cur = r.rlim_max = rlim_t(secondi);
            setrlimit(RLIMIT_CPU, &r);
        }
        if (mega > 0) {
            r.rlim_cur = r.rlim_max = rlim_t(mega) << 20;
            setrlimit(RLIMIT_AS, &r);
        }
    });
    p.start();
    p.waitForFinished(-1);
    return {p.exitCode(), p.exitStatus() == QProcess::NormalExit, QString::fromUtf8(p.readAllStandardError())};
}

bool scrivi(const QString &file, const QByteArray &dati)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestLettoreAMano : public QObject
{
    Q_OBJECT

private slots:
    void unaRigaItaliana_data()
    {
        QTest::addColumn<QStringList>("argomenti");   // "@" stands for the folder of the test
        QTest::addColumn<int>("secondi");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QStringList>("attese");

        QTest::newRow("archivio che non c'è") << QStringList{"@/manca.mdb", "@/uscita.sqlite"} << 0 << 2
                                              << QStringList{"«@/manca.mdb»", "non esiste"};
        QTest::newRow("una cartella") << QStringList{"@", "@/uscita.sqlite"} << 0 << 2 << QStringList{"è una cartella"};
        QTest::newRow("non un file Access") << QStringList{"@/testo.mdb", "@/uscita.sqlite"} << 0 << 2
                                            << QStringList{"non è un archivio Access leggibile", "Access"};
        QTest::newRow("troncato") << QStringList{"@/troncato.mdb", "@/uscita.sqlite"} << 0 << 4
                                  << QStringList{"incompleto", "copia integra"};
        QTest::newRow("pagine cancellate") << QStringList{"@/azzerato.mdb", "@/uscita.sqlite"} << 0 << 4
                                           << QStringList{"danneggiat", "Access"};
        // The looping file, with a shell's processor-time limit: the reader stops itself a second
        // early and says why.
        QTest::newRow("ciclo senza fine") << QStringList{Ciclo, "@/uscita.sqlite"} << 3 << 6
                                          << QStringList{"tempo massimo di 2 secondi", "libmdb-catalogo-senza-fine.mdb"};
        QTest::newRow("opzione sconosciuta") << QStringList{"--colore", Piccolo} << 0 << 64 << QStringList{"«--colore»"};
        QTest::newRow("memoria non valida") << QStringList{"--memoria", "0", Piccolo} << 0 << 64 << QStringList{"--memoria"};
    }
    void unaRigaItaliana()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, secondi);
        QFETCH(int, stato);
        QFETCH(QStringList, attese);
        QTemporaryDir d;
        QVERIFY(scrivi(d.filePath("testo.mdb"), QByteArray(8192, 'x')));
        const QByteArray intero = contenuto(Piccolo);
        QVERIFY(scrivi(d.filePath("troncato.mdb"), intero.chopped(100)));
        // Every page after the header's two wiped: the catalogue and the tables are gone.
        QByteArray azzerato = intero;
        azzerato.replace(8192, azzerato.size() - 8192, QByteArray(azzerato.size() - 8192, '\xff'));
        QVERIFY(scrivi(d.filePath("azzerato.mdb"), azzerato));
        for (QString &a : argomenti)
            a.replace(QLatin1Char('@'), d.path());

        const Esito e = leggi(argomenti, secondi);
        QVERIFY2(e.normale && e.stato == stato, qPrintable(QStringLiteral("%1: %2").arg(e.stato).arg(e.errori)));
        const QString riga = e.errori.trimmed();
        QVERIFY2(!riga.contains(QLatin1Char('\n')) && riga.startsWith(QStringLiteral("tesmi-mdb2sqlite: "))
                     && riga.endsWith(QLatin1Char('.')) && !riga.contains(QStringLiteral(": :")),
                 qPrintable(e.errori));
        for (QString a : attese)
            QVERIFY2(riga.contains(a.replace(QLatin1Char('@'), d.path())), qPrintable(riga));
        VERIFICA_STILE(riga);
        QVERIFY(!QFile::exists(d.filePath("uscita.sqlite")) || stato == 4 || stato == 6);
    }

    // The library's own warnings are for whoever asks: the catalogue's rows moved off their starts
    // make it warn once per row; with --verbose the warnings are written before the reader's line,
    // without it never, and the line is the same.
    void avvisiDellaLibreria()
    {
        QTemporaryDir d;
        QByteArray dati = contenuto(Piccolo);
        constexpr int Pagina = 4096;
        QVERIFY(dati.size() > 3 * Pagina);
        const auto numero = [&](qsizetype i, int byte) {
            quint32 v = 0;
            for (int k = byte - 1; k >= 0; --k)
                v = v << 8 | quint8(dati.at(i + k));
            return v;
        };
        // A data page (type 1) of the table whose definition is page 2, the catalogue.
        for (qsizetype p = 3 * Pagina; p + Pagina <= dati.size(); p += Pagina) {
            if (dati.at(p) != 1 || numero(p + 4, 4) != 2)
                continue;
            const quint32 righe = numero(p + 12, 2);
            for (quint32 r = 0; r < righe; ++r) {
                const qsizetype i = p + 14 + 2 * r;
                const quint32 v = numero(i, 2);
                const quint32 spostato = (v & 0xe000) | (((v & 0x1fff) + 5) % Pagina);
                dati[i] = char(spostato & 0xff);
                dati[i + 1] = char(spostato >> 8);
            }
        }
        const QString file = d.filePath("catalogo.mdb");
        QVERIFY(scrivi(file, dati));

        const Esito verboso = leggi({QStringLiteral("--verbose"), file, d.filePath("a.sqlite")});
        const QStringList righeVerbose = verboso.errori.trimmed().split(QLatin1Char('\n'));
        QVERIFY2(verboso.stato == 4 && righeVerbose.size() > 1 && verboso.errori.contains(QStringLiteral("warning")),
                 qPrintable(verboso.errori));
        const Esito quieto = leggi({file, d.filePath("b.sqlite")});
        QCOMPARE(quieto.stato, 4);
        QCOMPARE(quieto.errori.trimmed(), righeVerbose.last());
        VERIFICA_STILE(quieto.errori.trimmed());
    }
};

QTEST_APPLESS_MAIN(TestLettoreAMano)
#include "tst_lettore_a_mano.moc"
