// The archive read while the menu shows, as the program starts: the atlas and the glossary opened
// afterwards send no statement of their own start-up (their rows were read ahead), an archive that
// cannot be read is reported when a section opens and not before, a section opened before the
// read ends waits for it with the event loop running and a busy pointer, then, past half a
// second, "Lettura dell'archivio…" with "Annulla": Annulla or Esc ends the reader and leaves the
// menu as it was, ready for the next click. A folder chosen in the dialog is prepared in its turn
// and ends the preparation of the folder left. No folder is written to.

#include "app/cartella_base.h"
#include "app/menu.h"
#include "app/sezioni.h"
#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/lettura.h"
#include "archive/percorsi.h"
#include "controls/attesa_archivio.h"
#include "controls/immagine.h"
#include "supporto/impronta.h"
#include "supporto/registratori.h"
#include "supporto/ripristino.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

const QString NomeArchivio = QStringLiteral("ArchivioTesmi.mdb");

int selezioni(unsigned tipo, void *contatore, void *p, void *)
{
    if (tipo == SQLITE_TRACE_STMT && qstrnicmp(sqlite3_sql(static_cast<sqlite3_stmt *>(p)), "SELECT", 6) == 0)
        ++*static_cast<int *>(contatore);
    return 0;
}

QString archivioDellaBase()
{
    return Percorsi::archivio(Percorsi::cartellaBase());
}

// How long, in ms, this thread has waited so far for a processor while ready to run (what a loaded
// machine takes from it, not what the program does); 0 where the system does not say.
qint64 senzaProcessore()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(1).toLongLong() / 1000000 : 0;
}

bool attendiFine()
{
    for (int i = 0; i < 600 && Archivio::inCorso(archivioDellaBase()); ++i)
        QTest::qWait(50);
    return !Archivio::inCorso(archivioDellaBase());
}

void clicVoce(const char *voce)
{
    for (ImageBox *b : Finestre::istanza(QStringLiteral("Menu"))->findChildren<ImageBox *>(QString::fromLatin1(voce)))
        if (b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
            return;
        }
    QFAIL("voce di menu non visibile");
}

QWidget *indicatore()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("LetturaArchivio") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TestAttesaArchivio : public QObject
{
    Q_OBJECT

    QString m_vecchia;
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // The folder remembered by proponi() goes to a configuration of the test's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        m_vecchia = QDir::currentPath();
        registraFinestre();
    }
    void cleanupTestCase() { QDir::setCurrent(m_vecchia); }
    void cleanup()
    {
        CartellaBase::ripristina();
        ripristinaTutto();
        registraFinestre();
        QDir::setCurrent(m_vecchia);
    }

    // The demo folder, prepared as the program starts on it: the atlas and the glossary open on
    // the copy read ahead and send none of their start-up statements.
    void sezioniSulleRigheLette()
    {
        QVERIFY(QDir::setCurrent(QStringLiteral(TESMI_CARTELLA_DEMO)));
        const QByteArray prima = impronta(QStringLiteral(TESMI_CARTELLA_DEMO));
        Registratori r;
        Finestre::mostra(QStringLiteral("Menu"));
        CartellaBase::proponi(QString());
        QVERIFY(Archivio::inCorso(archivioDellaBase()));
        QVERIFY(attendiFine());
        sqlite3 *db = Archivio::apri(archivioDellaBase())->db();
        int contate = 0;
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, selezioni, &contate);
        clicVoce("Image1");
        QVERIFY(Finestre::istanza(QStringLiteral("Tesmi1")) && Finestre::istanza(QStringLiteral("Tesmi1"))->isVisible());
        QCOMPARE(contate, 0);
        QTest::mouseClick(Finestre::istanza(QStringLiteral("Tesmi1"))->findChild<QWidget *>(QStringLiteral("ComMenu")),
                          Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clicVoce("Image3");
        QVERIFY(Finestre::istanza(QStringLiteral("Glossario"))->isVisible());
        QCOMPARE(contate, 0);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
        QCOMPARE(impronta(QStringLiteral(TESMI_CARTELLA_DEMO)), prima);
    }

    // A damaged archive: nothing said while it is read and the menu shows; the atlas's opening
    // says what an opening without preparation says, and the menu comes back.
    void erroreAllApertura()
    {
        QTemporaryDir d;
        QByteArray jet4(4096, '\xff');
        jet4.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
        jet4[0x14] = 1;
        QFile f(d.filePath(NomeArchivio));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(jet4);
        f.close();
        QVERIFY(QDir::setCurrent(d.path()));
        const QByteArray prima = impronta(d.path());
        QString atteso;
        try {
            Archivio::apri(archivioDellaBase());
        } catch (const ErroreArchivio &e) {
            atteso = e.messaggio();
        }
        QVERIFY(!atteso.isEmpty());
        Archivio::dimenticaCache();

        Registratori r;
        Finestre::mostra(QStringLiteral("Menu"));
        CartellaBase::proponi(QString());
        QVERIFY(attendiFine());
        QTest::qWait(50);
        QVERIFY(r.messaggi.isEmpty());
        clicVoce("Image1");
        QCOMPARE(r.messaggi.size(), 1);
        QVERIFY2(r.messaggi.first().endsWith(atteso), qPrintable(r.messaggi.first()));
        QVERIFY(!Finestre::istanza(QStringLiteral("Tesmi1")));
        QVERIFY(Finestre::istanza(QStringLiteral("Menu"))->isVisible());
        QCOMPARE(impronta(d.path()), prima);
    }

    // The file on which the Access library loops: the menu waits with the busy pointer, the
    // event loop running, the indicator naming the reading; Annulla, or Esc pressed anywhere,
    // ends the reader and the menu is as it was, the next section opening at once.
    void annullaOEsc_data()
    {
        QTest::addColumn<bool>("conEsc");
        QTest::newRow("Annulla") << false;
        QTest::newRow("Esc") << true;
    }
    void annullaOEsc()
    {
        QFETCH(bool, conEsc);
        QTemporaryDir d;
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/jet3/libmdb-catalogo-senza-fine.mdb"), d.filePath(NomeArchivio)));
        QVERIFY(QDir::setCurrent(d.path()));
        const QByteArray prima = impronta(d.path());
        Registratori r;
        FinestraBase *menu = Finestre::mostra(QStringLiteral("Menu"));
        CartellaBase::proponi(QString());
        const std::shared_ptr<Lettura> lettura = Archivio::inCorso(archivioDellaBase());
        QVERIFY(lettura);

        // When the test's own 20 ms timer ticked inside the wait (busy pointer on) before the
        // indicator showed, and when the indicator showed, from the click, less the time the
        // machine kept the thread waiting for a processor: a wait that blocked the event loop for
        // half its length leaves that half without any tick, however loaded the machine.
        QElapsedTimer dalClic;
        qint64 senzaProcessoreAlClic = 0;
        const auto adesso = [&] { return dalClic.elapsed() - (senzaProcessore() - senzaProcessoreAlClic); };
        std::vector<qint64> passiInAttesa;
        qint64 allIndicatore = -1;
        bool occupato = false, menuVisibile = false;
        QString testo;
        QTimer orologio;
        QObject::connect(&orologio, &QTimer::timeout, [&] {
            const bool occupatoOra = QGuiApplication::overrideCursor();
            occupato = occupato || occupatoOra;
            QWidget *i = indicatore();
            if (!i) {
                if (occupatoOra)
                    passiInAttesa.push_back(adesso());
                return;
            }
            allIndicatore = adesso();
            orologio.stop();
            menuVisibile = menu->isVisible();
            for (const QLabel *l : i->findChildren<QLabel *>())
                testo += l->text();
            if (conEsc)
                QTest::keyClick(menu, Qt::Key_Escape);
            else
                QTest::mouseClick(i->findChild<QPushButton *>(QStringLiteral("Annulla")), Qt::LeftButton);
        });
        orologio.start(20);
        dalClic.start();
        senzaProcessoreAlClic = senzaProcessore();
        clicVoce("Image1");   // returns when the wait ends

        QVERIFY(lettura->finita());
        QVERIFY(lettura->annullata());
        QVERIFY_THROWS_EXCEPTION(LetturaAnnullata, lettura->risultato());
        // The event loop ran all along the wait: in both its halves before the indicator.
        const auto primaMeta = [&](qint64 t) { return 2 * t < allIndicatore; };
        QVERIFY2(std::any_of(passiInAttesa.begin(), passiInAttesa.end(), primaMeta)
                     && !std::all_of(passiInAttesa.begin(), passiInAttesa.end(), primaMeta),
                 qPrintable(QStringLiteral("%1 passi nell'attesa, indicatore dopo %2 ms")
                                .arg(passiInAttesa.size()).arg(allIndicatore)));
        QVERIFY(occupato);
        QVERIFY(menuVisibile);
        QVERIFY2(testo.contains(QStringLiteral("Lettura dell'archivio…")), qPrintable(testo));
        QVERIFY(!indicatore());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(menu->isVisible());
        QVERIFY(!Finestre::istanza(QStringLiteral("Tesmi1")));
        QVERIFY(!Archivio::inCorso(archivioDellaBase()));
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));

        // The menu answers: the morphology lessons, which read no archive, open at once.
        clicVoce("Image2");
        QVERIFY(Finestre::istanza(QStringLiteral("Tesmi2")) && Finestre::istanza(QStringLiteral("Tesmi2"))->isVisible());
        QCOMPARE(impronta(d.path()), prima);
    }

    // A section opened another way than the menu (the search's results) while the read runs:
    // the opening itself waits, and given up, the section is not opened and the menu shows.
    void aperturaDiretta()
    {
        QTemporaryDir d;
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/jet3/libmdb-catalogo-senza-fine.mdb"), d.filePath(NomeArchivio)));
        QVERIFY(QDir::setCurrent(d.path()));
        Registratori r;
        FinestraBase *menu = Finestre::mostra(QStringLiteral("Menu"));
        menu->Hide();
        Archivio::prepara(archivioDellaBase());
        // Esc as soon as the indicator shows, looked for all along: on a loaded machine it may
        // show later than a single look would find it, and the read would then run to its limit.
        QTimer esc;
        QObject::connect(&esc, &QTimer::timeout, [] {
            if (QWidget *i = indicatore())
                QTest::keyClick(i, Qt::Key_Escape);
        });
        esc.start(20);
        QVERIFY(!Finestre::mostra(QStringLiteral("Glossario")));
        esc.stop();
        QVERIFY(menu->isVisible());
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
    }

    // While a folder's read runs, the dialog's choice of another folder ends it and prepares the
    // folder chosen.
    void cartellaScelta()
    {
        QTemporaryDir senzaFine, vuota, scelta;
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/jet3/libmdb-catalogo-senza-fine.mdb"),
                            senzaFine.filePath(NomeArchivio)));
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb"), scelta.filePath(NomeArchivio)));
        Archivio::prepara(senzaFine.filePath(NomeArchivio));
        const std::shared_ptr<Lettura> prima = Archivio::inCorso(senzaFine.filePath(NomeArchivio));
        QVERIFY(prima);
        QVERIFY(QDir::setCurrent(vuota.path()));
        CartellaBase::sostituisci([](const QString &, bool, const QString &) { return CartellaBase::Scelta::AltraCartella; },
                                  [&](const QString &) { return scelta.path(); });
        CartellaBase::proponi(QString());
        QCOMPARE(QDir::currentPath(), QDir(scelta.path()).canonicalPath());
        QVERIFY(prima->annullata());
        prima->attendi();
        QVERIFY(attendiFine());
        QVERIFY(Archivio::apri(archivioDellaBase()));
    }
};

QTEST_MAIN(TestAttesaArchivio)
#include "tst_attesa_archivio.moc"
