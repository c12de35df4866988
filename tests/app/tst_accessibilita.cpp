// What a screen reader is told, read through Qt's own accessibility interfaces (the ones its AT-SPI
// bridge serves; tests/app/atspi_prova.py asks the real bridge the same from outside): in every
// window and on every tab of the atlas, no control that can take the focus and is shown is
// without a name; the windows are windows, the menu's items and the thumbnails push buttons named
// after what they open or show, the edibility picture named after its class.

#include <QTabBar>   // before schede_tab.h, which uses it

#include "app/menu.h"
#include "app/sezioni.h"
#include "atlas/tesmi1.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "finder/finestra_ricerca.h"
#include "controls/schede_tab.h"
#include "supporto/controlli.h"
#include "supporto/registratori.h"
#include "supporto/ripristino.h"

#include <QAccessible>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Every interface below `i` that is shown and can take the focus but has no name, as
// "role objectName" (with the path of its parents' names for the message).
void senzaNome(QAccessibleInterface *i, QStringList &trovati, const QString &percorso = QString())
{
    if (!i || i->state().invisible)
        return;
    const QString nome = i->text(QAccessible::Name);
    const QString qui = percorso + QLatin1Char('/') + (i->object() ? i->object()->objectName() : QString()) + QLatin1Char('[')
                        + QString::number(int(i->role()), 16) + QLatin1Char(']');
    if (i->state().focusable && nome.trimmed().isEmpty())
        trovati << qui;
    for (int c = 0; c < i->childCount(); ++c)
        senzaNome(i->child(c), trovati, qui);
}

QStringList senzaNome(QWidget *finestra)
{
    QStringList r;
    senzaNome(QAccessible::queryAccessibleInterface(finestra), r);
    return r;
}

QAccessibleInterface *interfaccia(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

// What a screen reader reads of a control now: its description (what the control now says, where
// its name stays what it is). Qt passes the change on to a screen reader only while a platform's
// accessibility is active, which Qt's headless platform never is: the text read is checked here.
QString descrizione(QObject *o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Description); }

} // namespace

class TestAccessibilita : public QObject
{
    Q_OBJECT

    QString m_vecchia;

private slots:
    void initTestCase()
    {
        m_vecchia = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral(TESMI_CARTELLA_DEMO)));
        registraFinestre();
    }

    void cleanupTestCase() { QDir::setCurrent(m_vecchia); }

    void cleanup()
    {
        ripristinaTutto();
        registraFinestre();
    }

    void menu()
    {
        auto *m = static_cast<Menu *>(Finestre::mostra(QStringLiteral("Menu")));
        QAccessibleInterface *finestra = interfaccia(m);
        QCOMPARE(finestra->role(), QAccessible::Window);
        QCOMPARE(finestra->text(QAccessible::Name), QStringLiteral("Tesmi al PC"));
        const std::pair<ImageBox *, const char *> voci[] = {{m->Image1[0], "Atlante fotografico"},
                                                             {m->Image2[0], "Morfologia"},
                                                             {m->Image3[0], "Glossario"},
                                                             {m->GestioneFoto[0], "Personalizzazione immagini"}};
        for (const auto &[box, nome] : voci) {
            QAccessibleInterface *i = interfaccia(box);
            QCOMPARE(i->role(), QAccessible::Button);
            QCOMPARE(i->text(QAccessible::Name), QString::fromUtf8(nome));
        }
        // Pressing it as a screen reader does opens the section, as a click does.
        Registratori r;
        QAccessibleInterface *atlante = interfaccia(m->Image1[0]);
        QVERIFY(atlante->actionInterface());
        QVERIFY(atlante->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        atlante->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(Finestre::istanza(QStringLiteral("Tesmi1")) && Finestre::istanza(QStringLiteral("Tesmi1"))->isVisible());
        QVERIFY(m->isHidden());
        QCOMPARE(senzaNome(m), QStringList());
    }

    void atlante()
    {
        Registratori r;
        FinestraBase *a = Finestre::mostra(QStringLiteral("Tesmi1"));
        QVERIFY(a);
        auto *schede = presente<SchedeTab>(a, QStringLiteral("SSTab1"));
        for (int t = 0; t < schede->count(); ++t) {
            schede->setTab(t);
            QVERIFY2(senzaNome(a).isEmpty(), qPrintable(schede->tabText(t) + QLatin1String(": ") + senzaNome(a).join(QLatin1Char(' '))));
        }
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
    }

    // The thumbnails say which species and which photograph (the class picture: tst_atlante_scheda).
    void miniature()
    {
        Registratori r;
        auto *a = static_cast<Tesmi1 *>(Finestre::mostra(QStringLiteral("Tesmi1")));
        presente<SchedeTab>(a, QStringLiteral("SSTab1"))->setTab(2);
        a->Sistematica_NodeClick(2);
        ImageBox *prima = presente<ImageBox>(a, QStringLiteral("Foto"), 1);
        QVERIFY(!prima->isHidden());
        QAccessibleInterface *i = interfaccia(prima);
        QCOMPARE(i->role(), QAccessible::Button);
        const QRegularExpression forma(QStringLiteral("^[A-Z][a-z]+ [a-z-]+, fotografia 1 di (\\d+)$"));
        const auto m = forma.match(i->text(QAccessible::Name));
        QVERIFY2(m.hasMatch(), qPrintable(i->text(QAccessible::Name)));
        QVERIFY(m.captured(1).toInt() >= 1);
    }

    void altreSezioni_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("morfologia") << "Tesmi2";
        QTest::newRow("glossario") << "Glossario";
    }
    void altreSezioni()
    {
        QFETCH(QString, nome);
        Registratori r;
        FinestraBase *f = Finestre::mostra(nome);
        QVERIFY(f);
        QCOMPARE(interfaccia(f)->role(), QAccessible::Window);
        QVERIFY(!interfaccia(f)->text(QAccessible::Name).isEmpty());
        QCOMPARE(senzaNome(f), QStringList());
    }

    // A new page of thumbnails is told by its page line and by the arrows that turned it.
    void paginaMiniature()
    {
        Registratori r;
        auto *a = static_cast<Tesmi1 *>(Finestre::mostra(QStringLiteral("Tesmi1")));
        presente<SchedeTab>(a, QStringLiteral("SSTab1"))->setTab(2);
        a->Sistematica_NodeClick(2);
        auto *avanti = presente<ImageBox>(a, QStringLiteral("Avanti"));
        auto *indietro = presente<ImageBox>(a, QStringLiteral("Indietro"));
        auto *riga = presente<Etichetta>(a, QStringLiteral("LabelTotFoto"));
        QVERIFY(riga->Caption().startsWith(QStringLiteral("Foto 1,")));
        QCOMPARE(descrizione(avanti), riga->Caption());
        if (!avanti->isHidden()) {
            a->Avanti_Click();
            QVERIFY(riga->Caption().startsWith(QStringLiteral("Foto 19,")));
        }
        QCOMPARE(interfaccia(riga)->text(QAccessible::Name), riga->Caption());
        QCOMPARE(descrizione(avanti), riga->Caption());
        QCOMPARE(descrizione(indietro), riga->Caption());
        QCOMPARE(interfaccia(avanti)->text(QAccessible::Name), QStringLiteral("Pagina successiva delle miniature"));
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
    }

    // Enter in Trova tells what it found and how many species start so, or that none does;
    // typing brings the hint back.
    void trova()
    {
        Registratori r;
        auto *a = static_cast<Tesmi1 *>(Finestre::mostra(QStringLiteral("Tesmi1")));
        presente<SchedeTab>(a, QStringLiteral("SSTab1"))->setTab(1);
        auto *trova = presente<QLineEdit>(a, QStringLiteral("Trova"));
        trova->setFocus();
        const QString suggerimento = descrizione(trova);
        QVERIFY(!suggerimento.isEmpty());
        QTest::keyClicks(trova, QStringLiteral("ros"));
        QCOMPARE(descrizione(trova), suggerimento);
        QTest::keyClick(trova, Qt::Key_Return);
        const QRegularExpression trovata(QStringLiteral("^Ros[a-z]* [a-z-]+: (la prima di (\\d+) specie che iniziano così|l'unica specie che inizia così)$"));
        const auto m = trovata.match(descrizione(trova));
        QVERIFY2(m.hasMatch(), qPrintable(descrizione(trova)));
        QVERIFY(m.captured(2).isEmpty() || m.captured(2).toInt() > 1);

        QTest::keyClicks(trova, QStringLiteral("zzz"));
        QCOMPARE(descrizione(trova), suggerimento);
        QTest::keyClick(trova, Qt::Key_Return);
        QCOMPARE(descrizione(trova), QStringLiteral("Nessuna specie inizia così"));
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
    }

    // A step through the lessons is told by the arrows: the topic and where it stands.
    void paginaMorfologia()
    {
        Registratori r;
        FinestraBase *m = Finestre::mostra(QStringLiteral("Tesmi2"));
        auto *avanti = presente<ImageBox>(m, QStringLiteral("FrecciaAvanti"));
        auto *albero = presente<Albero>(m, QStringLiteral("TreeView1"));
        avanti->setFocus();
        QTest::keyClick(avanti, Qt::Key_Return);
        const int pagina = albero->selezionato();
        QVERIFY(pagina > 1);
        const QString atteso = QStringLiteral("%1, pagina %2 di 62").arg(albero->testo(pagina)).arg(pagina);
        QCOMPARE(descrizione(avanti), atteso);
        QCOMPARE(descrizione(presente<ImageBox>(m, QStringLiteral("FrecciaIndietro"))), atteso);
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
    }

    // The search window tells its counts where the user types and on its heading line.
    void conteggiRicerca()
    {
        Registratori r;
        FinestraBase *f = Finestre::mostra(QStringLiteral("Ricerca"));
        auto *ricerca = qobject_cast<FinestraRicerca *>(f);
        QVERIFY(ricerca);
        QTRY_VERIFY_WITH_TIMEOUT(ricerca->indicePronto(), 120000);
        auto *campo = presente<QLineEdit>(f, QStringLiteral("TestoRicerca"));
        auto *riga = presente<Etichetta>(f, QStringLiteral("LabelEsito"));
        QTest::keyClicks(campo, QStringLiteral("abete"));
        QTRY_COMPARE(ricerca->esito().scritto, QStringLiteral("abete"));
        const QString intestazione = ricerca->esito().intestazione();
        QVERIFY(intestazione.startsWith(QStringLiteral("Risultati per «abete»")));
        QTRY_COMPARE(descrizione(campo), intestazione);
        QCOMPARE(descrizione(riga), intestazione);
        QCOMPARE(interfaccia(riga)->text(QAccessible::Name), QStringLiteral("Esito della ricerca"));
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestAccessibilita)
#include "tst_accessibilita.moc"
