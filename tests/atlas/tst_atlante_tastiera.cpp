// The atlas by keyboard, beside the mouse: the tree, the species lists and the search box, the
// thumbnail page and the photo viewer, each driven by key events. Controls are reached by name.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"

#include "controls/albero.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/schede_tab.h"
#include "archive/dati_ado.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

const QHash<QString, int> codiciTasti = {
    {QStringLiteral("Down"), Qt::Key_Down},       {QStringLiteral("Up"), Qt::Key_Up},
    {QStringLiteral("Left"), Qt::Key_Left},       {QStringLiteral("Right"), Qt::Key_Right},
    {QStringLiteral("Return"), Qt::Key_Return},   {QStringLiteral("Space"), Qt::Key_Space},
    {QStringLiteral("Escape"), Qt::Key_Escape},   {QStringLiteral("PageDown"), Qt::Key_PageDown},
    {QStringLiteral("PageUp"), Qt::Key_PageUp},   {QStringLiteral("Tab"), Qt::Key_Tab},
};

// "Foto#3": element 3 of the array Foto; "Trova": the one control of that name.
QWidget *controllo(QWidget *w, const QString &nome)
{
    const QString base = nome.section(QLatin1Char('#'), 0, 0);
    if (!nome.contains(QLatin1Char('#')))
        return w->findChild<QWidget *>(base);
    const int k = nome.section(QLatin1Char('#'), 1).toInt();
    for (auto *b : w->findChildren<ImageBox *>(base))
        if (b->indice() == k)
            return b;
    return nullptr;
}

QString nomeDi(const QWidget *c)
{
    if (!c)
        return QString();
    if (const auto *b = qobject_cast<const ImageBox *>(c); b && b->indice() >= 0)
        return c->objectName() + QLatin1Char('#') + QString::number(b->indice());
    return c->objectName();
}

} // namespace

class TestAtlanteTastiera : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_r = std::make_unique<Registratori>();
        m_base = std::make_unique<BaseProva>();
        riempiArchivioAtlante(*m_base);
        QVERIFY(m_base->scrivi());
        w = apriAtlante();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        chiudiTutto();
        m_base.reset();
        m_r.reset();
    }

    void tasti_data();
    void tasti();
    void tastiRipetutiApronoUnaSpecie();
    void nomiAccessibili();

private:
    // Runs one step of a row: a key, or a setting of the window before the keys.
    void passo(const QString &p);

    std::unique_ptr<Registratori> m_r;
    std::unique_ptr<BaseProva> m_base;
    Tesmi1 *w = nullptr;
};

void TestAtlanteTastiera::passo(const QString &p)
{
    const QString tipo = p.section(QLatin1Char(':'), 0, 0);
    const QString valore = p.section(QLatin1Char(':'), 1);
    if (tipo == QLatin1String("scheda")) {
        w->findChild<SchedeTab *>(QStringLiteral("SSTab1"))->setTab(valore.toInt());
    } else if (tipo == QLatin1String("fuoco")) {
        QWidget *c = controllo(w, valore);
        QVERIFY2(c, qPrintable(valore));
        c->setFocus(Qt::TabFocusReason);
    } else if (tipo == QLatin1String("nodo")) {
        // The tree's current node, as the arrows leave it (no click).
        auto *t = w->findChild<Albero *>(QStringLiteral("Sistematica"));
        t->setCurrentItem(t->nodo(valore.toInt()));
    } else if (tipo == QLatin1String("testo")) {
        QTest::keyClicks(w->focusWidget(), valore);
    } else if (tipo == QLatin1String("attendi")) {
        QCoreApplication::processEvents();
    } else {
        QVERIFY2(codiciTasti.contains(p), qPrintable(p));
        QWidget *a = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(a, Qt::Key(codiciTasti.value(p)));
    }
}

// Each row: the steps (settings, then keys, in order) and what must hold after them:
// "fuoco=" the control with the focus, "Nome=testo" a label's caption, "visibile=" / "nascosto="
// a control, "foto=i" the photograph shown among the species' ones.
void TestAtlanteTastiera::tasti_data()
{
    QTest::addColumn<QStringList>("passi");
    QTest::addColumn<QStringList>("atteso");

    // The tree: Enter acts as a click on the current node; the arrows only move.
    QTest::newRow("albero: Invio sul nodo") << QStringList{"fuoco:Sistematica", "nodo:1", "Return"}
                                           << QStringList{"LabelNome=Alfa", "LabelNomeNodo=Alfa", "fuoco=Sistematica"};
    QTest::newRow("albero: le frecce non scelgono") << QStringList{"fuoco:Sistematica", "nodo:1", "Down", "Down"}
                                                   << QStringList{"LabelNome=Regno Plantae"};
    QTest::newRow("albero: frecce poi Invio") << QStringList{"fuoco:Sistematica", "nodo:1", "Right", "Down", "Return"}
                                             << QStringList{"LabelNome=Beta"};

    // The search box: Enter searches and chooses nothing; Down hands the focus to the entry found.
    const QStringList cerca{"scheda:1", "fuoco:Trova", "testo:delta s05", "Return"};
    QTest::newRow("trova: Giù porta al trovato senza scegliere") << cerca + QStringList{"Down", "attendi"}
        << QStringList{"fuoco=ListaSpecie_ord_Genere", "LabelNome=Regno Plantae"};
    QTest::newRow("trova: Giù poi Invio sceglie il trovato") << cerca + QStringList{"Down", "Return"}
        << QStringList{"LabelNome=Delta s05 L."};
    QTest::newRow("trova: Giù due volte sceglie il seguente") << cerca + QStringList{"Down", "Down", "attendi"}
        << QStringList{"LabelNome=Delta s06 L."};
    QTest::newRow("lista: Su sceglie il precedente") << cerca + QStringList{"Down", "Up", "attendi"}
        << QStringList{"LabelNome=Delta s04 L."};

    // The thumbnails of Delta (40 main photographs): the arrows walk the 18 slots (column by column),
    // the name line follows, Page Up and Page Down turn pages, Enter opens the species.
    const QStringList delta{"fuoco:Sistematica", "nodo:4", "Return", "scheda:2", "fuoco:Foto#1"};
    // The tab switch hands the focus to slot 1: the program's move, which names nothing; Tab does.
    QTest::newRow("miniature: la scheda non nomina") << delta << QStringList{"fuoco=Foto#1", "LabelNomeFoto="};
    QTest::newRow("miniature: Tab nomina") << delta + QStringList{"Tab"} << QStringList{"fuoco=Foto#2", "LabelNomeFoto=2 = Delta s02"};
    QTest::newRow("miniature: Giù") << delta + QStringList{"Down"} << QStringList{"fuoco=Foto#2", "LabelNomeFoto=2 = Delta s02"};
    QTest::newRow("miniature: Destra, colonna seguente") << delta + QStringList{"Right"}
        << QStringList{"fuoco=Foto#7", "LabelNomeFoto=7 = Delta s07"};
    QTest::newRow("miniature: oltre l'ultima colonna") << delta + QStringList{"Right", "Right", "Right"}
        << QStringList{"fuoco=Foto#13"};
    QTest::newRow("miniature: Su dalla prima resta") << delta + QStringList{"Up", "Left"} << QStringList{"fuoco=Foto#1"};
    QTest::newRow("miniature: Pagina giù") << delta + QStringList{"PageDown"}
        << QStringList{"LabelTotFoto=Foto 19,36 di 40", "fuoco=Foto#1", "LabelNomeFoto=19 = Delta s19"};
    QTest::newRow("miniature: Pagina giù su una pagina corta") << delta + QStringList{"Right", "PageDown", "PageDown"}
        << QStringList{"LabelTotFoto=Foto 37,40 di 40", "fuoco=Foto#4", "LabelNomeFoto=40 = Delta s40", "nascosto=Avanti"};
    QTest::newRow("miniature: Pagina su sulla prima pagina") << delta + QStringList{"PageUp"}
        << QStringList{"LabelTotFoto=Foto 1,18 di 40", "fuoco=Foto#1"};
    QTest::newRow("miniature: Pagina giù e su") << delta + QStringList{"PageDown", "PageUp"}
        << QStringList{"LabelTotFoto=Foto 1,18 di 40", "LabelNomeFoto=1 = Delta s01"};
    QTest::newRow("miniature: Invio apre la specie") << delta + QStringList{"Down", "Down", "Return"}
        << QStringList{"LabelNome=Delta s03 L."};

    // The viewer, on Delta s01 (two photographs): Left and Right step while the arrows are shown,
    // Enter and Space enlarge, Esc shrinks, and the keyboard follows the photograph.
    const QStringList s01 = delta + QStringList{"Return", "fuoco:FotoCorrente"};
    QTest::newRow("visore: Destra") << s01 + QStringList{"Right"} << QStringList{"foto=1", "visibile=FotoSx", "visibile=FotoDx"};
    QTest::newRow("visore: Destra oltre l'ultima") << s01 + QStringList{"Right", "Right"} << QStringList{"foto=1", "nascosto=FotoDx"};
    QTest::newRow("visore: Destra poi Sinistra") << s01 + QStringList{"Right", "Left"} << QStringList{"foto=0", "nascosto=FotoSx"};
    QTest::newRow("visore: Sinistra sulla prima") << s01 + QStringList{"Left"} << QStringList{"foto=0", "visibile=FotoDx"};
    QTest::newRow("visore: Invio ingrandisce") << s01 + QStringList{"Return"}
        << QStringList{"visibile=FotoMax", "nascosto=FotoCorrente", "fuoco=FotoMax", "LabelNomeMax=Delta s01 L."};
    QTest::newRow("visore: Spazio ingrandisce") << s01 + QStringList{"Space"} << QStringList{"visibile=FotoMax"};
    QTest::newRow("visore: ingrandita, Destra non passa") << s01 + QStringList{"Return", "Right"}
        << QStringList{"visibile=FotoMax", "foto=0"};
    QTest::newRow("visore: Esc rimpicciolisce") << s01 + QStringList{"Return", "Escape"}
        << QStringList{"nascosto=FotoMax", "visibile=FotoCorrente", "fuoco=FotoCorrente", "visibile=SSTab1"};
    QTest::newRow("visore: Esc da Menu") << s01 + QStringList{"Return", "fuoco:ComMenu", "Escape"}
        << QStringList{"nascosto=FotoMax", "visibile=FotoCorrente"};
    QTest::newRow("visore: Esc nella vista normale") << s01 + QStringList{"Escape"}
        << QStringList{"visibile=FotoCorrente", "nascosto=FotoMax", "LabelNome=Delta s01 L."};
}

void TestAtlanteTastiera::tasti()
{
    QFETCH(QStringList, passi);
    QFETCH(QStringList, atteso);
    for (const QString &p : passi) {
        passo(p);
        if (QTest::currentTestFailed())
            return;
    }
    for (const QString &a : atteso) {
        const QString chi = a.section(QLatin1Char('='), 0, 0);
        const QString cosa = a.section(QLatin1Char('='), 1);
        if (chi == QLatin1String("fuoco")) {
            QCOMPARE(nomeDi(w->focusWidget()), cosa);
        } else if (chi == QLatin1String("foto")) {
            QCOMPARE(w->findChild<CasellaElenco *>(QStringLiteral("lstFotoSelezionate"))->ListIndex(), cosa.toInt());
        } else if (chi == QLatin1String("visibile") || chi == QLatin1String("nascosto")) {
            QWidget *c = w->findChild<QWidget *>(cosa.section(QLatin1Char('#'), 0, 0));
            QVERIFY2(c, qPrintable(cosa));
            QVERIFY2(c->isHidden() == (chi == QLatin1String("nascosto")), qPrintable(a));
        } else {
            auto *e = w->findChild<Etichetta *>(chi);
            QVERIFY2(e, qPrintable(chi));
            QCOMPARE(e->Caption(), cosa);
        }
    }
}

// Keys that come faster than a species opens: the list moves through every entry, and only the
// one where the keys stop is opened.
void TestAtlanteTastiera::tastiRipetutiApronoUnaSpecie()
{
    for (const QString &p : {QStringLiteral("scheda:1"), QStringLiteral("fuoco:Trova"), QStringLiteral("testo:delta s05"),
                             QStringLiteral("Return"), QStringLiteral("Down")})
        passo(p);
    auto *scelta = w->findChild<DatiAdo *>(QStringLiteral("adoRecordSpecieSelezionata"));
    QSignalSpy aperture(scelta, &DatiAdo::aggiornato);
    auto *lista = w->findChild<ListaDati *>(QStringLiteral("ListaSpecie_ord_Genere"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(lista, Qt::Key_Down);
    QCOMPARE(aperture.count(), 0);
    QCOMPARE(lista->List(lista->currentIndex().row()), QStringLiteral("Delta s10"));
    QTRY_COMPARE(aperture.count(), 1);
    QCOMPARE(w->findChild<Etichetta *>(QStringLiteral("LabelNome"))->Caption(), QStringLiteral("Delta s10 L."));
    QCOMPARE(lista->Text(), QStringLiteral("Delta s10"));
}

// Every picture that acts as a button says in Italian what it is; a thumbnail says it once a page
// shows it (named after its species and number), and an empty one is not shown.
void TestAtlanteTastiera::nomiAccessibili()
{
    for (const char *nome : {"FotoCorrente", "FotoMax", "FotoSx", "FotoDx", "Avanti", "Indietro"}) {
        QWidget *c = controllo(w, QString::fromLatin1(nome));
        QVERIFY2(c, nome);
        QVERIFY2(!c->accessibleName().isEmpty(), nome);
    }
    for (const QString &p : {QStringLiteral("fuoco:Sistematica"), QStringLiteral("nodo:4"), QStringLiteral("Return")})
        passo(p);
    QCOMPARE(controllo(w, QStringLiteral("Foto#7"))->accessibleName(), QStringLiteral("Delta s07, fotografia 7 di 40"));
    for (int k = 1; k <= 18; ++k) {
        QWidget *f = controllo(w, QStringLiteral("Foto#%1").arg(k));
        QVERIFY2(f->isHidden() || !f->accessibleName().isEmpty(), qPrintable(QString::number(k)));
    }
}

QTEST_MAIN(TestAtlanteTastiera)
#include "tst_atlante_tastiera.moc"
