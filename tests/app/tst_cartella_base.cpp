// The base folder chosen at start: entering the folder named on the command line, the remembered
// folder when started from one without an archive, the dialog shown when it has no archive or
// cannot be entered, and its ways out, driven from here. Nothing is ever written into the folders
// involved; the user's configuration holds the remembered folder and nothing else.

#include "archive/archivio.h"
#include "app/cartella_base.h"
#include "app/cartella_ricordata.h"
#include "archive/percorsi.h"
#include "supporto/stile_testi.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using CartellaBase::Scelta;

namespace {

// Every entry below the folder with its size and modification time: equal before and after means
// nothing was written, created or removed.
QStringList istantanea(const QString &cartella)
{
    QStringList r;
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        r << QStringLiteral("%1 %2 %3").arg(f.filePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    }
    r.sort();
    return r;
}

// The user's answers, in order, and what the dialog and the picker were shown.
struct Copione
{
    QList<Scelta> risposte;
    QStringList cartelleScelte;   // what the picker returns, in order ("" = cancelled)
    QStringList testi;
    QList<bool> demoOfferta;
    QStringList partenze;
    QStringList ricordateOfferte;

    explicit Copione(const QString &demo)
    {
        CartellaBase::sostituisci(
            [this](const QString &testo, bool conDemo, const QString &ricordata) {
                testi << testo;
                if (const QString d = StileTesti::difetto(testo); !d.isEmpty())
                    QTest::qFail(qPrintable(d + QStringLiteral(": ") + testo), __FILE__, __LINE__);
                demoOfferta << conDemo;
                ricordateOfferte << ricordata;
                return risposte.isEmpty() ? Scelta::Continua : risposte.takeFirst();
            },
            [this](const QString &partenza) {
                partenze << partenza;
                return cartelleScelte.isEmpty() ? QString() : cartelleScelte.takeFirst();
            },
            demo);
    }
    ~Copione() { CartellaBase::ripristina(); }
};

QString canonica(const QString &p) { return QFileInfo(p).canonicalFilePath(); }

// The files below the folder, relative to it.
QStringList fileDi(const QString &cartella)
{
    QStringList r;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(cartella).relativeFilePath(it.next());
    r.sort();
    return r;
}

// What the settings file remembers, as written ("" when there is no file).
QString ricordata()
{
    if (!QFileInfo::exists(CartellaRicordata::file()))
        return QString();
    return QSettings(CartellaRicordata::file(), QSettings::IniFormat).value(QStringLiteral("cartella")).toString();
}

} // namespace

class TestCartellaBase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_radice;
    QTemporaryDir m_config;    // the user's configuration folder
    QString m_conArchivio;     // holds the Access fixture as its archive
    QString m_senzaArchivio;   // pictures folders, no archive
    QString m_demo;            // stands in for the demo folder
    QString m_partenza;
    QStringList m_prima;

private slots:
    void initTestCase()
    {
        // The folder picker's own settings would land here too: the test checks they never do.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        m_partenza = QDir::currentPath();
        const QDir r(m_radice.path());
        for (const char *c : {"con archivio", "senza/FotoTesmi", "demo"})
            QVERIFY(r.mkpath(QString::fromUtf8(c)));
        m_conArchivio = r.filePath(QStringLiteral("con archivio"));
        m_senzaArchivio = r.filePath(QStringLiteral("senza"));
        m_demo = r.filePath(QStringLiteral("demo"));
        const QString fixture = QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb");
        QVERIFY(QFile::copy(fixture, QDir(m_conArchivio).filePath(QStringLiteral("ArchivioTesmi.mdb"))));
        // An archive made on Windows may differ in letter case: it still counts.
        QVERIFY(QFile::copy(fixture, QDir(m_demo).filePath(QStringLiteral("archiviotesmi.MDB"))));
        QFile leggimi(QDir(m_conArchivio).filePath(QStringLiteral("leggimi.txt")));
        QVERIFY(leggimi.open(QIODevice::WriteOnly));
        m_prima = istantanea(m_radice.path());
    }

    void init()
    {
        Percorsi::dimenticaElenchi();
        QFile::remove(CartellaRicordata::file());
    }

    void cleanup()
    {
        QDir::setCurrent(m_partenza);
        QCOMPARE(istantanea(m_radice.path()), m_prima);
    }

    // The folder named on the command line becomes the base folder; with its archive there nothing
    // is asked, and the archive opens from it.
    void cartellaConArchivio()
    {
        Copione c(m_demo);
        QCOMPARE(CartellaBase::entra(m_conArchivio), QString());
        CartellaBase::proponi(QString());
        QVERIFY(c.testi.isEmpty());
        QCOMPARE(canonica(QDir::currentPath()), canonica(m_conArchivio));
        const auto a = Archivio::apri(Percorsi::archivio(Percorsi::cartellaBase()));
        QCOMPARE(a->formato(), QStringLiteral("Access 2000-2003"));
        QCOMPARE(ricordata(), QDir::cleanPath(m_conArchivio));
        QCOMPARE(fileDi(m_config.path()), QStringList{QStringLiteral("tesmi/tesmi.conf")});
    }

    void senzaArchivio_data()
    {
        QTest::addColumn<QList<Scelta>>("risposte");
        QTest::addColumn<QStringList>("scelte");      // folders the picker returns; "" = cancelled
        QTest::addColumn<int>("domande");
        QTest::addColumn<QString>("finale");          // the base folder at the end

        QTest::newRow("continua") << QList<Scelta>{Scelta::Continua} << QStringList() << 1 << "senza";
        QTest::newRow("demo") << QList<Scelta>{Scelta::CartellaDemo} << QStringList() << 1 << "demo";
        QTest::newRow("altra con archivio") << QList<Scelta>{Scelta::AltraCartella} << QStringList{"con archivio"} << 1
                                            << "con archivio";
        QTest::newRow("altra annullata, poi continua")
            << QList<Scelta>{Scelta::AltraCartella, Scelta::Continua} << QStringList{""} << 2 << "senza";
        QTest::newRow("altra ancora senza archivio, poi demo")
            << QList<Scelta>{Scelta::AltraCartella, Scelta::CartellaDemo} << QStringList{"senza/FotoTesmi"} << 2 << "demo";
        QTest::newRow("altra inesistente, poi continua")
            << QList<Scelta>{Scelta::AltraCartella, Scelta::Continua} << QStringList{"manca"} << 2 << "senza";
    }

    // No archive: the menu's dialog names the folder and offers the three ways out, repeated until
    // the base folder has an archive or the user goes on.
    void senzaArchivio()
    {
        QFETCH(QList<Scelta>, risposte);
        QFETCH(QStringList, scelte);
        QFETCH(int, domande);
        QFETCH(QString, finale);

        Copione c(m_demo);
        c.risposte = risposte;
        for (const QString &s : scelte)
            c.cartelleScelte << (s.isEmpty() ? s : QDir(m_radice.path()).filePath(s));
        QCOMPARE(CartellaBase::entra(m_senzaArchivio), QString());
        CartellaBase::proponi(QString());

        QCOMPARE(c.testi.size(), domande);
        QVERIFY2(c.testi.first().contains(QDir::toNativeSeparators(canonica(m_senzaArchivio)) + QStringLiteral("»"))
                     && c.testi.first().contains(QStringLiteral("ArchivioTesmi.mdb")),
                 qPrintable(c.testi.first()));
        QCOMPARE(c.demoOfferta.first(), true);
        QVERIFY2(c.testi.first().contains(QStringLiteral("aprire la cartella dimostrativa")), qPrintable(c.testi.first()));
        QVERIFY(c.risposte.isEmpty());
        QVERIFY(c.cartelleScelte.isEmpty());
        for (const QString &p : c.partenze)
            QCOMPARE(canonica(p), canonica(m_senzaArchivio));
        QCOMPARE(canonica(QDir::currentPath()), canonica(QDir(m_radice.path()).filePath(finale)));
        if (scelte.contains(QStringLiteral("manca")))
            QVERIFY2(c.testi.last().contains(QStringLiteral("manca» non esiste")), qPrintable(c.testi.last()));
    }

    void nonSiEntra_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("inesistente") << "non-esiste" << "non esiste";
        QTest::newRow("un file") << "con archivio/leggimi.txt" << "è un file, non una cartella";
    }

    void avvio_data()
    {
        QTest::addColumn<QString>("ricordata");   // remembered before the start; "" none
        QTest::addColumn<QString>("corrente");    // the current folder at start
        QTest::addColumn<QString>("nominata");    // the command line's folder; "" none
        QTest::addColumn<Scelta>("risposta");     // to the dialog, if it is shown
        QTest::addColumn<QString>("offerta");     // the remembered folder it offered; "-" no dialog
        QTest::addColumn<QString>("finale");

        QTest::newRow("senza archivio: la ricordata")
            << "con archivio" << "senza" << "" << Scelta::Continua << "-" << "con archivio";
        QTest::newRow("la corrente con archivio vince")
            << "demo" << "con archivio" << "" << Scelta::Continua << "-" << "con archivio";
        QTest::newRow("la nominata vince") << "con archivio" << "senza" << "demo" << Scelta::Continua << "-" << "demo";
        QTest::newRow("nominata senza archivio: la ricordata offerta per prima")
            << "con archivio" << "demo" << "senza" << Scelta::CartellaRicordata << "con archivio" << "con archivio";
        QTest::newRow("nessuna ricordata") << "" << "senza" << "" << Scelta::Continua << "" << "senza";
    }

    // Which folder a start lands on, and what is remembered after it: the base folder, when it
    // has an archive (after Continua with none, what was remembered stays).
    void avvio()
    {
        QFETCH(QString, ricordata);
        QFETCH(QString, corrente);
        QFETCH(QString, nominata);
        QFETCH(Scelta, risposta);
        QFETCH(QString, offerta);
        QFETCH(QString, finale);
        const QDir r(m_radice.path());
        if (!ricordata.isEmpty())
            CartellaRicordata::ricorda(r.filePath(ricordata));
        QVERIFY(QDir::setCurrent(r.filePath(corrente)));

        Copione c(m_demo);
        c.risposte = {risposta};
        const QString problema = CartellaBase::avvia(nominata.isEmpty() ? QStringList() : QStringList{r.filePath(nominata)});
        QCOMPARE(problema, QString());
        CartellaBase::proponi(problema);

        QCOMPARE(canonica(QDir::currentPath()), canonica(r.filePath(finale)));
        if (offerta == QLatin1String("-")) {
            QVERIFY2(c.testi.isEmpty(), qPrintable(c.testi.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(c.ricordateOfferte.size(), 1);
            QCOMPARE(c.ricordateOfferte.first(), offerta.isEmpty() ? QString() : QDir::cleanPath(r.filePath(offerta)));
            if (!offerta.isEmpty())
                QVERIFY2(c.testi.first().contains(QDir::toNativeSeparators(QDir::cleanPath(r.filePath(offerta)))),
                         qPrintable(c.testi.first()));
        }
        const QString attesa = finale == QLatin1String("senza") ? ricordata : finale;
        QCOMPARE(::ricordata(), attesa.isEmpty() ? QString() : QDir::cleanPath(r.filePath(attesa)));
    }

    // A remembered folder that lost its archive is neither opened nor offered; a configuration
    // folder inside the base folder is not written to.
    void ricordataSenzaArchivioEConfigurazioneNellaBase()
    {
        QTemporaryDir altra;
        const QString archivio = QDir(altra.path()).filePath(QStringLiteral("ArchivioTesmi.mdb"));
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb"), archivio));
        CartellaRicordata::ricorda(altra.path());
        QCOMPARE(CartellaRicordata::leggi(), QDir::cleanPath(altra.path()));
        QVERIFY(QFile::remove(archivio));
        Percorsi::dimenticaElenchi();
        QCOMPARE(CartellaRicordata::leggi(), QString());

        QVERIFY(QDir::setCurrent(m_senzaArchivio));
        Copione c(m_demo);
        QCOMPARE(CartellaBase::avvia({}), QString());
        CartellaBase::proponi(QString());
        QCOMPARE(canonica(QDir::currentPath()), canonica(m_senzaArchivio));
        QCOMPARE(c.ricordateOfferte, QStringList{QString()});

        // The user's home as the base folder: ~/.config lies inside it.
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb"), archivio));
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QDir(altra.path()).filePath(QStringLiteral(".config")).toLocal8Bit());
        CartellaRicordata::ricorda(altra.path());
        const QStringList dentro = fileDi(altra.path());
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(dentro, QStringList{QStringLiteral("ArchivioTesmi.mdb")});
    }

    // The archive named instead of its folder, as the desktop entry may pass it, in either letter
    // case: its folder is entered.
    void archivioNominato_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cartella");
        QTest::newRow("ArchivioTesmi.mdb") << "con archivio/ArchivioTesmi.mdb" << "con archivio";
        QTest::newRow("lettere diverse") << "demo/archiviotesmi.MDB" << "demo";
    }
    void archivioNominato()
    {
        QFETCH(QString, nome);
        QFETCH(QString, cartella);
        const QDir r(m_radice.path());
        QCOMPARE(CartellaBase::avvia({r.filePath(nome)}), QString());
        QCOMPARE(canonica(QDir::currentPath()), canonica(r.filePath(cartella)));
    }

    // A folder that cannot be entered: the message says which and why, the base folder stays
    // where it was, and the same offer follows.
    void nonSiEntra()
    {
        QFETCH(QString, nome);
        QFETCH(QString, messaggio);
        const QString cartella = QDir(m_radice.path()).filePath(nome);
        const QString prima = QDir::currentPath();
        const QString problema = CartellaBase::entra(cartella);
        QVERIFY2(problema.contains(QDir::toNativeSeparators(cartella)) && problema.contains(messaggio), qPrintable(problema));
        QCOMPARE(QDir::currentPath(), prima);

        Copione c(m_demo);
        c.risposte = {Scelta::CartellaDemo};
        CartellaBase::proponi(problema);
        QCOMPARE(c.testi.size(), 1);
        QVERIFY(c.testi.first().startsWith(problema));
        QCOMPARE(canonica(QDir::currentPath()), canonica(m_demo));
    }

    // Without a demo folder (its package not installed) the offer leaves it out, the text too.
    void senzaDemo()
    {
        Copione c(QDir(m_radice.path()).filePath(QStringLiteral("senza")));
        QVERIFY(QDir::setCurrent(m_senzaArchivio));
        CartellaBase::proponi(QString());
        QCOMPARE(c.demoOfferta, QList<bool>{false});
        QVERIFY2(!c.testi.first().contains(QStringLiteral("dimostrativa"))
                     && c.testi.first().contains(QStringLiteral("scegliere un'altra cartella oppure continuare")),
                 qPrintable(c.testi.first()));
    }

    // The real folder picker, answered by the test: the choice takes effect and the picker keeps
    // nothing of it in the user's settings.
    void sceltaVeraSenzaImpostazioni()
    {
        Copione c(m_demo);
        CartellaBase::sostituisci(
            [&c](const QString &testo, bool, const QString &) {
                c.testi << testo;
                return c.testi.size() == 1 ? Scelta::AltraCartella : Scelta::Continua;
            },
            nullptr, m_demo);
        QVERIFY(QDir::setCurrent(m_senzaArchivio));
        bool visto = false;
        QTimer t;
        connect(&t, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                    // Typed as a user would: the dialog's own view fills in later.
                    auto *nome = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    QVERIFY(nome);
                    visto = true;
                    nome->setText(m_conArchivio);
                    QMetaObject::invokeMethod(d, "accept");
                }
        });
        t.start(50);
        CartellaBase::proponi(QString());
        QVERIFY(visto);
        QVERIFY2(c.testi.size() == 1, qPrintable(c.testi.join(QLatin1Char('\n'))));
        QCOMPARE(canonica(QDir::currentPath()), canonica(m_conArchivio));
        // The picker kept nothing; the choice itself is remembered.
        QCOMPARE(fileDi(m_config.path()), QStringList{QStringLiteral("tesmi/tesmi.conf")});
        QCOMPARE(ricordata(), QDir::cleanPath(m_conArchivio));
        QCOMPARE(istantanea(m_radice.path()), m_prima);
    }
};

QTEST_MAIN(TestCartellaBase)
#include "tst_cartella_base.moc"
