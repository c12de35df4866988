// Errors no handler foresaw, at the event boundary: whatever a handler throws, from a control's
// signal or from a window's load, the user reads an Italian message and the program goes on.

#include "controls/applicazione.h"
#include "controls/finestra.h"
#include "controls/messaggi.h"
#include "supporto/registratori.h"
#include "archive/errore_archivio.h"

#include <QPushButton>
#include <QtTest>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

using Lancio = std::function<void()>;

// A window whose button runs `lancio` straight from its signal (not through gestore), and whose
// load may throw too.
class FinestraDiProva : public FinestraBase
{
public:
    FinestraDiProva(const QString &nome, Lancio alClic, Lancio alCaricamento)
        : FinestraBase(nome, 3000, 2000), m_caricamento(std::move(alCaricamento))
    {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Pulsante"));
        b->setGeometry(10, 10, 80, 30);
        connect(b, &QPushButton::clicked, this, [alClic] { alClic(); });
    }

protected:
    void Form_Load() override
    {
        if (m_caricamento)
            m_caricamento();
    }

private:
    Lancio m_caricamento;
};

} // namespace

Q_DECLARE_METATYPE(Lancio)

class TestEccezioni : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Finestre::scaricaTutte();
    }

    void errori_data()
    {
        QTest::addColumn<Lancio>("lancio");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("errore dell'archivio") << Lancio([] { throw ErroreArchivio(QStringLiteral("Manca la tabella «X».")); })
                                              << QStringLiteral("Manca la tabella «X».");
        QTest::newRow("memoria esaurita") << Lancio([] { throw std::bad_alloc(); })
                                          << QString::fromUtf8(Messaggi::MemoriaInsufficiente);
        QTest::newRow("errore della libreria standard") << Lancio([] { throw std::out_of_range("vector::at"); })
                                                        << QString::fromUtf8(Messaggi::ErroreImprevisto);
        QTest::newRow("valore qualsiasi") << Lancio([] { throw 42; }) << QString::fromUtf8(Messaggi::ErroreImprevisto);
    }

    // From a control's signal: the message, and the window stays shown and usable.
    void errori()
    {
        QFETCH(Lancio, lancio);
        QFETCH(QString, atteso);
        Registratori r;
        int clic = 0;
        Finestre::registra(QStringLiteral("Prova"), [&] {
            return new FinestraDiProva(QStringLiteral("Prova"), [&] { if (++clic == 1) lancio(); }, {});
        });
        FinestraBase *f = Finestre::mostra(QStringLiteral("Prova"));
        QVERIFY(f && f->isVisible());
        auto *b = f->findChild<QPushButton *>(QStringLiteral("Pulsante"));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(r.messaggi, QStringList{QString::fromUtf8(Messaggi::TitoloErrore) + QLatin1Char('|') + atteso});
        QVERIFY(f->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(clic, 2);
        QCOMPARE(r.messaggi.size(), 1);
    }

    // From a window's load: the message, the window unloaded and the menu shown in its place.
    void erroriAlCaricamento_data() { errori_data(); }
    void erroriAlCaricamento()
    {
        QFETCH(Lancio, lancio);
        QFETCH(QString, atteso);
        Registratori r;
        Finestre::registraPrincipale(QStringLiteral("Menu"), [] { return new FinestraDiProva(QStringLiteral("Menu"), {}, {}); });
        Finestre::registra(QStringLiteral("Prova"), [&] { return new FinestraDiProva(QStringLiteral("Prova"), {}, lancio); });
        Finestre::mostra(QStringLiteral("Prova"));
        QCOMPARE(r.messaggi, QStringList{QString::fromUtf8(Messaggi::TitoloErrore) + QLatin1Char('|') + atteso});
        QVERIFY(!Finestre::istanza(QStringLiteral("Prova")));
        QVERIFY(Finestre::istanza(QStringLiteral("Menu")) && Finestre::istanza(QStringLiteral("Menu"))->isVisible());
    }
};

int main(int argc, char **argv)
{
    Applicazione app(argc, argv);
    TestEccezioni t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_eccezioni.moc"
