// The whole program by keys alone, on the demo folder: the focus seen from the first frame, every
// stop of the Tab order named, the search box choosing what it found, the enlarged photograph
// zoomed and panned, a context menu opened with Shift+F10 or the Menu key and closed with Esc, the
// card's texts read and selected, the glossary's letters chosen. Keys go where a real one would:
// to the control with the focus.

#include <QTabBar>   // before schede_tab.h, which uses it

#include "app/menu.h"
#include "app/sezioni.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/immagine_zoom.h"
#include "controls/casella_elenco.h"
#include "controls/lista_dati.h"
#include "controls/schede_tab.h"
#include "supporto/controlli.h"
#include "supporto/registratori.h"
#include "supporto/ripristino.h"

#include <QAccessible>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

namespace {

QWidget *conFuoco(QWidget *finestra)
{
    return finestra->focusWidget() ? finestra->focusWidget() : finestra;
}

void premi(QWidget *finestra, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(conFuoco(finestra), k, m);
}

QString nomeAccessibile(QWidget *w)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

// Every stop of one round of Tab from the control with the focus: "objectName" each, and any
// stop a screen reader could not name.
QStringList giroDiTab(QWidget *finestra, QStringList &senzaNome)
{
    QStringList giro;
    QWidget *primo = finestra->focusWidget();
    for (int i = 0; i < 200; ++i) {
        premi(finestra, Qt::Key_Tab);
        QWidget *w = finestra->focusWidget();
        if (!w)
            break;
        if (nomeAccessibile(w).trimmed().isEmpty())
            senzaNome << w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
        giro << w->objectName();
        if (w == primo)
            break;
    }
    return giro;
}

// Opens the context menu of the control with the focus with the key given, and closes it with Esc
// once it shows; returns the menu's entries ("" when no menu opened).
QStringList menuDaTastiera(QWidget *finestra, Qt::Key k, Qt::KeyboardModifiers m)
{
    QStringList voci;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    voci << a->text();
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    t.start(20);
    premi(finestra, k, m);
    return voci;
}

} // namespace

class TestStradaTastiera : public QObject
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

    void strada()
    {
        Registratori r;
        // The menu: its first item has the focus, and shows it, before any key.
        auto *menu = static_cast<Menu *>(Finestre::mostra(QStringLiteral("Menu")));
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QCOMPARE(menu->focusWidget(), menu->Image1[0]);
        QVERIFY(menu->Image1[0]->segnoFuoco());
        QStringList senzaNome;
        // The five items and, last, the search over everything.
        const QStringList giroMenu = giroDiTab(menu, senzaNome);
        QCOMPARE(giroMenu.size(), 6);
        QVERIFY(giroMenu.contains(QStringLiteral("ComCerca")));
        QCOMPARE(senzaNome, QStringList());

        // Enter on the atlas item opens the atlas; the focus shows there too.
        premi(menu, Qt::Key_Return);
        FinestraBase *atlante = Finestre::istanza(QStringLiteral("Tesmi1"));
        QVERIFY(atlante && atlante->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(atlante));
        QVERIFY(atlante->focusWidget());
        QVERIFY(atlante->testAttribute(Qt::WA_KeyboardFocusChange));

        // Every tab's stops are named.
        auto *schede = presente<SchedeTab>(atlante, QStringLiteral("SSTab1"));
        for (int t = 0; t < schede->count(); ++t) {
            schede->tabBar()->setFocus(Qt::TabFocusReason);
            while (schede->currentIndex() != t)
                premi(atlante, Qt::Key_Right);
            senzaNome.clear();
            giroDiTab(atlante, senzaNome);
            QVERIFY2(senzaNome.isEmpty(), qPrintable(schede->tabText(t) + QLatin1String(": ") + senzaNome.join(QLatin1String(", "))));
        }

        // The search: Enter finds and makes the entry found current; Tab lands on it; Enter again
        // in the box chooses it.
        schede->tabBar()->setFocus(Qt::TabFocusReason);
        while (schede->currentIndex() != 1)
            premi(atlante, Qt::Key_Left);
        auto *trova = presente<QLineEdit>(atlante, QStringLiteral("Trova"));
        auto *lista = presente<ListaDati>(atlante, QStringLiteral("ListaSpecie_ord_Genere"));
        QVERIFY(lista->ListCount() > 10);
        const QString voce = lista->List(lista->ListCount() - 3);
        trova->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(trova, voce.toLower());
        premi(atlante, Qt::Key_Return);
        QCOMPARE(lista->List(lista->currentIndex().row()), voce);
        premi(atlante, Qt::Key_Tab);
        QCOMPARE(atlante->focusWidget(), lista);
        QCOMPARE(lista->List(lista->currentIndex().row()), voce);
        trova->setFocus(Qt::BacktabFocusReason);
        premi(atlante, Qt::Key_Return);
        QCOMPARE(lista->Text(), voce);
        auto *nome = presente<Etichetta>(atlante, QStringLiteral("LabelNome"));
        QVERIFY2(nome->Caption().startsWith(voce), qPrintable(nome->Caption() + QLatin1String(" / ") + voce));

        // The card's texts: Tab stops while they say something, selected by Shift+arrows, their
        // menu by Shift+F10.
        auto *significato = presente<Etichetta>(atlante, QStringLiteral("LabelSignificato"));
        auto *descrizione = presente<Etichetta>(atlante, QStringLiteral("LabelDescrizione"));
        QVERIFY(!descrizione->Caption().trimmed().isEmpty());
        QVERIFY(descrizione->focusPolicy() & Qt::TabFocus);
        QCOMPARE(significato->focusPolicy() & Qt::TabFocus, significato->Caption().trimmed().isEmpty() ? 0 : int(Qt::TabFocus));
        descrizione->setFocus(Qt::TabFocusReason);
        QCOMPARE(atlante->focusWidget(), descrizione);
        premi(atlante, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i)
            premi(atlante, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(descrizione->selectedText(), descrizione->text().left(5));
        // Drawn without a text cursor: the label's text control has none to draw.
        for (QObject *c : descrizione->children())
            if (c->metaObject()->indexOfProperty("cursorWidth") >= 0)
                QCOMPARE(c->property("cursorWidth").toInt(), 0);
        const QStringList voci = menuDaTastiera(atlante, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY2(voci.contains(QStringLiteral("Copia")), qPrintable(voci.join(QLatin1Char('|'))));
        QCOMPARE(atlante->focusWidget(), descrizione);

        // The photograph: Enter enlarges; Ctrl++ zooms, the arrows pan, Ctrl+0 shows it whole, the
        // Menu key opens its menu and Esc closes it, Esc again shrinks it.
        auto *foto = presente<ImageBox>(atlante, QStringLiteral("FotoCorrente"));
        auto *grande = presente<ImmagineZoom>(atlante, QStringLiteral("FotoMax"));
        foto->setFocus(Qt::TabFocusReason);
        premi(atlante, Qt::Key_Return);
        QVERIFY(!grande->isHidden());
        grande->setFocus(Qt::TabFocusReason);
        premi(atlante, Qt::Key_Plus, Qt::ControlModifier);
        premi(atlante, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(grande->zoom() > 1.0);
        const QPointF origine = grande->origine();
        premi(atlante, Qt::Key_Right);
        premi(atlante, Qt::Key_Down);
        QVERIFY(grande->origine().x() > origine.x() && grande->origine().y() > origine.y());
        premi(atlante, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(grande->zoom() > 1.0);
        premi(atlante, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(grande->zoom(), 1.0);
        QCOMPARE(atlante->focusWidget(), grande);
        // The photograph's own entries, then the atlas's printing of the card.
        QCOMPARE(menuDaTastiera(atlante, Qt::Key_Menu, Qt::NoModifier),
                 (QStringList{QStringLiteral("Aprire con il visualizzatore di immagini"), QStringLiteral("Copiare la fotografia"),
                              QStringLiteral("Stampare la scheda…"), QStringLiteral("Salvare la scheda come PDF…")}));
        QCOMPARE(atlante->focusWidget(), grande);
        premi(atlante, Qt::Key_Escape);
        QVERIFY(grande->isHidden());

        // The glossary: its letters are in the Tab order and Space chooses one.
        Finestre::mostra(QStringLiteral("Glossario"));
        FinestraBase *glossario = Finestre::istanza(QStringLiteral("Glossario"));
        QVERIFY(glossario && glossario->isVisible());
        senzaNome.clear();
        const QStringList giro = giroDiTab(glossario, senzaNome);
        QCOMPARE(senzaNome, QStringList());
        QVERIFY2(giro.count(QStringLiteral("AlfaGlo")) >= 20, qPrintable(giro.join(QLatin1Char(' '))));
        auto *termini = presente<CasellaElenco>(glossario, QStringLiteral("Lista"));
        Etichetta *ultima = nullptr;
        for (Etichetta *e : glossario->findChildren<Etichetta *>(QStringLiteral("AlfaGlo")))
            if (!ultima || e->indice() > ultima->indice())
                ultima = e;
        ultima->setFocus(Qt::TabFocusReason);
        const int primaDellaLettera = termini->TopIndex();
        premi(glossario, Qt::Key_Space);
        QVERIFY(termini->TopIndex() != primaDellaLettera);

        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
        QCOMPARE(r.fini, 0);
    }
};

QTEST_MAIN(TestStradaTastiera)
#include "tst_strada_tastiera.moc"
