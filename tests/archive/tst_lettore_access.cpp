// The Access reader's process as the archive starts it: limits that stop at what the machine can
// give whatever the file's size, a reader that floods its standard error, of which only the tail
// is kept, and one that writes an image without end, stopped at the size its memory allows.

#include "archive/errore_archivio.h"
#include "archive/lettore_access.h"

#include "supporto/memoria.h"
#include "supporto/stile_testi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

qint64 memoriaDellaMacchina()
{
    return qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

} // namespace

class TestLettoreAccess : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LettoreAccess::imposta(QStringLiteral(TESMI_LETTORE_DI_PROVA)); }

    // A real archive keeps the limits it always had; a huge or sparse file, or limits asked above
    // them, get no more than the ceilings.
    void limitiConSoffitto_data()
    {
        QTest::addColumn<qint64>("dimensione");
        QTest::addColumn<int>("tempoImpostato");
        QTest::addColumn<qint64>("memoriaImpostata");
        QTest::addColumn<qint64>("memoriaAttesa");   // 0: the ceiling
        QTest::addColumn<int>("tempoAtteso");        // 0: the ceiling
        const qint64 mb = qint64(1) << 20;
        QTest::newRow("archivio di 18 MB") << 18 * mb << 0 << qint64(0) << (qint64(1) << 30) + 16 * 18 * mb << 24000;
        QTest::newRow("file rado di 1,5 GB") << 1536 * mb << 0 << qint64(0) << qint64(0) << 0;
        QTest::newRow("file di 2 GB") << 2048 * mb << 0 << qint64(0) << qint64(0) << 0;
        QTest::newRow("limiti chiesti oltre il soffitto") << mb << 10'000'000 << (qint64(1) << 50) << qint64(0) << 0;
        QTest::newRow("limiti chiesti sotto") << 2048 * mb << 1500 << 8 * mb << 8 * mb << 1500;
    }
    void limitiConSoffitto()
    {
        QFETCH(qint64, dimensione);
        QFETCH(int, tempoImpostato);
        QFETCH(qint64, memoriaImpostata);
        QFETCH(qint64, memoriaAttesa);
        QFETCH(int, tempoAtteso);
        LettoreAccess::imposta(QStringLiteral(TESMI_LETTORE_DI_PROVA), tempoImpostato, memoriaImpostata);
        const LettoreAccess::Limiti l = LettoreAccess::limiti(dimensione);
        const qint64 soffittoMemoria = std::min(qint64(4) << 30, memoriaDellaMacchina());
        QCOMPARE(l.memoria, memoriaAttesa ? std::min(memoriaAttesa, soffittoMemoria) : soffittoMemoria);
        QCOMPARE(l.millisecondi, tempoAtteso ? tempoAtteso : 60000);
    }

    // A reader that loops printing a warning, then fails with its own message: the message still
    // reaches the user, and the caller's memory does not follow the stream.
    void codaDegliErrori()
    {
        QTemporaryDir d;
        const QString lettore = d.filePath("lettore.sh");
        QFile s(lettore);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // About 250 MB of warnings, then the reason.
        s.write("#!/bin/sh\nyes 'avviso della libreria: pagina non valida' | head -n 6000000 >&2\n"
                "echo 'tesmi-mdb2sqlite: la tabella «Tesmi_Foto» è danneggiata.' >&2\nexit 4\n");
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        LettoreAccess::imposta(lettore, 120000);
        const double prima = piccoMB();
        QString m;
        try {
            LettoreAccess::leggi(d.filePath("ArchivioTesmi.mdb"), QStringLiteral("ArchivioTesmi.mdb"), 1 << 20);
        } catch (const ErroreArchivio &e) {
            m = e.messaggio();
        }
        QCOMPARE(m, QStringLiteral("L'archivio Access «ArchivioTesmi.mdb» non si può leggere: la tabella «Tesmi_Foto» è "
                                   "danneggiata."));
        VERIFICA_STILE(m);
#ifndef TESMI_SANITIZZATO
        // AddressSanitizer holds freed blocks in its quarantine (256 MB), so the stream's chunks would
        // count as kept there: the bound is checked in the normal build.
        QVERIFY2(piccoMB() - prima < 64, qPrintable(QString::number(piccoMB() - prima)));
#endif
    }

    // The image goes to a file in memory, not to the caller: a reader that writes more of it than
    // its memory allows is ended by its file-size limit, and the user gets the reader's abnormal
    // end. Without the limit its 200 MB would pass as an image that is not one.
    void immagineSenzaFine()
    {
        QTemporaryDir d;
        const QString lettore = d.filePath("lettore.sh");
        QFile s(lettore);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\nprintf 'SQLite format 3'\nexec head -c 200000000 /dev/zero\n");
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        LettoreAccess::imposta(lettore, 120000, qint64(64) << 20);
        QString m;
        try {
            LettoreAccess::leggi(d.filePath("ArchivioTesmi.mdb"), QStringLiteral("ArchivioTesmi.mdb"), 1 << 20);
        } catch (const ErroreArchivio &e) {
            m = e.messaggio();
        }
        QVERIFY2(m.startsWith(QStringLiteral("La lettura dell'archivio Access «ArchivioTesmi.mdb» si è interrotta: il "
                                             "lettore degli archivi Access è terminato in modo anomalo")),
                 qPrintable(m));
        VERIFICA_STILE(m);
    }
};

QTEST_APPLESS_MAIN(TestLettoreAccess)
#include "tst_lettore_access.moc"
