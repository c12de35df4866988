// The search window on the demo folder, through the real windows: the menu's way in and Ctrl+F
// from every window (the atlas's own search box left as it is), results as they are typed, the
// keyboard, and each kind of result opened where the user would find it by hand; the folder left
// as it was.

#include "supporto/impronta.h"
#include "app/menu.h"
#include "app/sezioni.h"
#include "atlas/tesmi1.h"
#include "common/tesmi_mod.h"
#include "controls/albero.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/lista_dati.h"
#include "controls/pulsante.h"
#include "finder/disegno_risultato.h"
#include "finder/finestra_ricerca.h"
#include "morphology/tesmi2.h"
#include "supporto/controlli.h"
#include "supporto/registratori.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Looks up the window registered as "Ricerca"; the qobject_cast yields null when that instance is
// missing or is not a FinestraRicerca, so callers check it before use.
FinestraRicerca *ricerca()
{
    return qobject_cast<FinestraRicerca *>(Finestre::istanza(QStringLiteral("Ricerca")));
}


// Types the text into the search field as a user does, and waits for its results (`scritto`: the
// words the outcome reports, the text itself by default).
void scrivi(const QString &testo, const QString &scritto = QStringLiteral("="))
{
    // A failing QVERIFY here returns only from this helper; the calling test has already been
    // marked failed but keeps running until its own next check.
    FinestraRicerca *r = ricerca();
    QVERIFY(r && r->isVisible());
    auto *campo = presente<QLineEdit>(r, QStringLiteral("TestoRicerca"));
    // Select-all then Backspace clears the old query by keystrokes, so the field is emptied the
    // same way a user would empty it, not through setText.
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, testo);
    // The index may still be building on the first search, hence the two-minute wait before any
    // result is read.
    QTRY_VERIFY_WITH_TIMEOUT(r->indicePronto(), 120000);
    // The "=" default stands for the typed text with whitespace simplified, e.g. "  abete   bianco
    // " is expected back as "abete bianco"; an explicit empty string expects an outcome that
    // reports no words.
    QTRY_COMPARE(r->esito().scritto, scritto == QLatin1String("=") ? testo.simplified() : scritto);
}

} // namespace

class TestRicercaFinestra : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cartella;
    // Working directory before the tests, restored in cleanupTestCase.
    QString m_vecchia;
    // Fingerprint of the demo folder taken right after it is generated; cleanupTestCase compares
    // against it to prove the tests changed nothing there.
    QByteArray m_impronta;

private slots:
    void initTestCase()
    {
        QVERIFY(m_cartella.isValid());
        QProcess p;
        // Generates the demo folder into the temporary directory with the built demo tool; the
        // wait allows up to ten minutes and a nonzero exit stops the whole case.
        p.start(QStringLiteral(TESMI_BIN_DIR "/demo/tesmi-demo"), {m_cartella.path()});
        QVERIFY(p.waitForFinished(600000));
        QCOMPARE(p.exitCode(), 0);
        // The fingerprint is taken before the working directory changes and before any window is
        // registered or shown.
        m_impronta = impronta(m_cartella.path());
        m_vecchia = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_cartella.path()));
        registraFinestre();
    }

    void cleanupTestCase()
    {
        // Every window is unloaded before the fingerprint is compared, so anything written up to
        // their closing is covered by the check.
        Finestre::scaricaTutte();
        QDir::setCurrent(m_vecchia);
        QCOMPARE(impronta(m_cartella.path()), m_impronta);
    }

    void init()
    {
        // Each test starts with no window loaded but the menu, so windows left by the previous
        // test cannot affect it.
        Finestre::scaricaTutte();
        Finestre::mostra(QStringLiteral("Menu"));
    }

    void dalMenu()
    {
        // A button on the menu, reached with Tab, named for assistive technology, on no artwork
        // and on no item of the menu.
        Menu *menu = qobject_cast<Menu *>(Finestre::istanza(QStringLiteral("Menu")));
        auto *cerca = presente<PulsanteGrafico>(menu, QStringLiteral("ComCerca"));
        QVERIFY(cerca->isVisible());
        QVERIFY(cerca->focusPolicy() & Qt::TabFocus);
        QVERIFY(!cerca->accessibleName().isEmpty());
        // Each visible direct child of the menu other than the button must not overlap it; the
        // failure message names the overlapping widget.
        for (QWidget *w : menu->findChildren<QWidget *>())
            if (w != cerca && w->isVisible() && w->parentWidget() == menu)
                QVERIFY2(!w->geometry().intersects(cerca->geometry()), qPrintable(w->objectName()));
        // The whole button must lie inside the menu's own rectangle, not just partly.
        QVERIFY(menu->rect().contains(cerca->geometry()));
        QTest::mouseClick(cerca, Qt::LeftButton);
        QVERIFY(ricerca() && ricerca()->isVisible());
        // Esc closes it; the menu is still there.
        QTest::keyClick(ricerca(), Qt::Key_Escape);
        // Esc hides only the search window; the menu stays visible.
        QVERIFY(!ricerca()->isVisible());
        QVERIFY(menu->isVisible());
    }

    void ctrlF_data()
    {
        // Rows cover the menu, the atlas, the morphology window and the glossary.
        QTest::addColumn<QString>("finestra");
        QTest::newRow("menu") << "Menu";
        QTest::newRow("atlante") << "Tesmi1";
        QTest::newRow("morfologia") << "Tesmi2";
        QTest::newRow("glossario") << "Glossario";
    }

    void ctrlF()
    {
        QFETCH(QString, finestra);
        // Collects messages raised during the test; it must stay empty.
        Registratori r;
        FinestraBase *f = Finestre::mostra(finestra);
        QVERIFY(f);
        // The key goes to the window itself, except in the atlas, where it goes to its own search
        // box.
        QWidget *bersaglio = f;
        QLineEdit *trova = nullptr;
        if (finestra == QLatin1String("Tesmi1")) {
            // In the atlas, from its own search box: the box keeps its text.
            trova = presente<QLineEdit>(f, QStringLiteral("Trova"));
            // Text set before Ctrl+F and checked afterwards, so the shortcut must not clear or
            // replace it.
            trova->setText(QStringLiteral("Ros"));
            bersaglio = trova;
        }
        QTest::keyClick(bersaglio, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(ricerca() && ricerca()->isVisible());
        // The search window must open with the focus already in its text field.
        QCOMPARE(ricerca()->focusWidget(), presente<QWidget>(ricerca(), QStringLiteral("TestoRicerca")));
        if (trova)
            QCOMPARE(trova->text(), QStringLiteral("Ros"));
        QVERIFY(r.messaggi.isEmpty());
    }

    void mentreScrivi()
    {
        Finestre::mostra(QStringLiteral("Ricerca"));
        scrivi(QStringLiteral("abete"));
        auto *lista = presente<QTreeWidget>(ricerca(), QStringLiteral("Risultati"));
        QVERIFY(lista->topLevelItemCount() >= 1);
        // Group headers start with the group's name followed by its count in brackets.
        QVERIFY(lista->topLevelItem(0)->text(0).startsWith(QStringLiteral("Specie (")));
        QVERIFY(presente<Etichetta>(ricerca(), QStringLiteral("LabelEsito"))->Caption().startsWith(QStringLiteral("Risultati per «abete»")));
        // Punctuation alone yields an outcome reporting no words: the list is emptied, the state
        // is Vuota and the label shows the outcome's own heading.
        scrivi(QStringLiteral("?!"), QString());
        QCOMPARE(lista->topLevelItemCount(), 0);
        QCOMPARE(presente<Etichetta>(ricerca(), QStringLiteral("LabelEsito"))->Caption(), ricerca()->esito().intestazione());
        QCOMPARE(ricerca()->esito().stato, Ricerca::Esito::Vuota);
    }

    void elencoDopoElenco_data()
    {
        // Each row is named for how the second outcome relates to the first one.
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("dopo");
        QTest::newRow("meno risultati") << "foglie" << "abete bianco";
        QTest::newRow("più risultati") << "abete bianco" << "foglie";
        QTest::newRow("altri gruppi") << "achenio" << "androceo";
        QTest::newRow("gli stessi") << "corbezol" << "corbezolo";
        QTest::newRow("due elenchi lunghi") << "foglie" << "fiori";
    }

    void elencoDopoElenco()
    {
        // The list after a search that followed another, with a result chosen and the list scrolled:
        // exactly the new outcome (groups, counts, titles, excerpts, in order, nothing left over),
        // nothing chosen, the top in view.
        QFETCH(QString, prima);
        QFETCH(QString, dopo);
        Finestre::mostra(QStringLiteral("Ricerca"));
        auto *campo = presente<QLineEdit>(ricerca(), QStringLiteral("TestoRicerca"));
        auto *lista = presente<QTreeWidget>(ricerca(), QStringLiteral("Risultati"));
        scrivi(prima);
        // Three Down presses from the field move through the list, so a current item exists before
        // the second search.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(campo, Qt::Key_Down);
        QVERIFY(lista->currentItem());
        lista->scrollToBottom();
        // Only the "foglie" list is checked to be long enough to scroll, which makes the later
        // check of scroll value 0 meaningful for that row.
        if (prima == QLatin1String("foglie"))
            QVERIFY(lista->verticalScrollBar()->value() > 0);
        scrivi(dopo);
        const Ricerca::Esito &e = ricerca()->esito();
        QCOMPARE(e.stato, Ricerca::Esito::Trovato);
        // The expected rows are rebuilt from the outcome: for each kind in Ricerca::Tipi order
        // with a nonzero count, a header then "title: excerpt" per result, e.g. two Specie and one
        // Glossario give "Specie (2", two entries, "Glossario (1", one entry.
        QStringList attesi, mostrati;
        size_t i = 0;
        for (Ricerca::Tipo tipo : Ricerca::Tipi) {
            if (e.conteggi[size_t(tipo)] == 0)
                continue;
            attesi << QStringLiteral("%1 (%2").arg(Ricerca::nomeGruppo(tipo)).arg(e.conteggi[size_t(tipo)]);
            // The index i carries over between kinds, so this relies on the results being grouped
            // by kind in the order of Ricerca::Tipi.
            for (; i < e.risultati.size() && e.risultati[i].voce->tipo == tipo; ++i)
                attesi << e.risultati[i].voce->titolo + QStringLiteral(": ") + e.risultati[i].estratto;
        }
        for (int g = 0; g < lista->topLevelItemCount(); ++g) {
            const QString t = lista->topLevelItem(g)->text(0);
            // Headers are cut at their first comma, or lose their last character when there is
            // none, e.g. "Specie (3)" becomes "Specie (3", matching the expected form.
            mostrati << t.left(t.indexOf(QLatin1Char(',')) >= 0 ? t.indexOf(QLatin1Char(',')) : t.size() - 1);
            QVERIFY(lista->topLevelItem(g)->isExpanded());
            for (int c = 0; c < lista->topLevelItem(g)->childCount(); ++c)
                mostrati << lista->topLevelItem(g)->child(c)->text(0);
        }
        QCOMPARE(mostrati, attesi);
        // After the second search nothing is current or selected and the list is back at its top.
        QCOMPARE(lista->currentItem(), nullptr);
        QVERIFY(lista->selectedItems().isEmpty());
        QCOMPARE(lista->verticalScrollBar()->value(), 0);
        // Down chooses the best result again, as in a list made afresh.
        QTest::keyClick(campo, Qt::Key_Down);
        // The first Down lands on the first child of the first group, skipping its header.
        QCOMPARE(lista->currentItem(), lista->topLevelItem(0)->child(0));
    }

    void disegnoComeTesto_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("estratto");
        QTest::addColumn<QVariantList>("evidenze");
        // Each point is (start, length) in the excerpt: (12, 10) marks "corbezzolo" and (35, 6)
        // marks "lucide", counting the leading ellipsis as position 0.
        QTest::newRow("parole evidenziate") << "Arbutus unedo" << "…foglie del corbezzolo, coriacee e lucide, con margine seghettato…"
                                            << QVariantList{QPoint(12, 10), QPoint(35, 6)};
        QTest::newRow("un pezzo uguale al titolo") << "foglie" << "foglie opposte" << QVariantList{QPoint(0, 6)};
        QTest::newRow("senza evidenze, spazio in fondo") << "Abies alba" << "abete bianco " << QVariantList{};
        // Twenty repeats of a 15-character phrase give 300 characters, far wider than the
        // 420-pixel row; the highlight at 150 starts the eleventh repeat.
        QTest::newRow("oltre la larghezza") << "Gentiana lutea" << QString(QStringLiteral("foglie opposte ")).repeated(20)
                                            << QVariantList{QPoint(0, 6), QPoint(150, 6)};
    }

    void disegnoComeTesto()
    {
        // A result's pieces, laid out once and drawn again, are what the painter's drawText draws
        // piece by piece at the same places: at the first paint, from the pieces kept, and selected.
        QFETCH(QString, titolo);
        QFETCH(QString, estratto);
        QFETCH(QVariantList, evidenze);
        QStandardItemModel modello;
        auto *item = new QStandardItem;
        item->setData(titolo, DisegnoRisultato::RuoloTitolo);
        item->setData(estratto, DisegnoRisultato::RuoloEstratto);
        item->setData(evidenze, DisegnoRisultato::RuoloEvidenze);
        modello.appendRow(item);
        // One delegate serves all three passes, so the third unselected paint reuses whatever it
        // kept from the first.
        DisegnoRisultato disegno;
        for (const bool scelto : {false, true, false}) {
            QStyleOptionViewItem o;
            o.rect = QRect(0, 0, 420, 40);
            o.font = QFont(QStringLiteral("Arial"), 10);
            o.palette = QApplication::palette();
            o.state = QStyle::State_Enabled | (scelto ? QStyle::State_Selected : QStyle::State_None);
            // Both images share size and format and start white, so any pixel difference comes
            // from the drawing alone.
            QImage ottenuta(o.rect.size(), QImage::Format_ARGB32_Premultiplied), attesa = ottenuta;
            ottenuta.fill(Qt::white);
            attesa.fill(Qt::white);
            {
                QPainter p(&ottenuta);
                disegno.paint(&p, o, modello.index(0, 0));
            }
            QPainter p(&attesa);
            // The expected image starts from the style's standard item background for the same
            // option, then adds the text by hand.
            QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, &p, nullptr);
            p.setClipRect(o.rect);
            p.setPen(o.palette.color(scelto ? QPalette::HighlightedText : QPalette::Text));
            QFont evidente = o.font, marcato = o.font;
            evidente.setBold(true);
            marcato.setBold(true);
            marcato.setUnderline(true);
            // Text sits 2 pixels inside the row: the 0,0 420x40 rect gives left 2, top 2, right
            // 417.
            const QRect r = o.rect.adjusted(2, 2, -2, -2);
            p.setFont(evidente);
            p.drawText(QPoint(r.left(), r.top() + QFontMetrics(evidente).ascent()), titolo);
            // The excerpt's baseline lies one bold line below the top, plus the plain font's
            // ascent.
            const int y = r.top() + QFontMetrics(evidente).lineSpacing() + QFontMetrics(o.font).ascent();
            int x = r.left(), fatto = 0;
            // Draws one piece at x and advances x by its width in that font; empty pieces and
            // pieces starting past the right edge are skipped, and the clip rect trims the last
            // one.
            const auto pezzo = [&](int da, int a, const QFont &f) {
                if (a <= da || x > r.right())
                    return;
                p.setFont(f);
                p.drawText(QPoint(x, y), estratto.mid(da, a - da));
                x += QFontMetrics(f).horizontalAdvance(estratto.mid(da, a - da));
            };
            // Highlights are taken as sorted and not overlapping; for (12, 10) it draws 0–12
            // plain, 12–22 bold underlined, then carries on from 22.
            for (const QVariant &v : evidenze) {
                const QPoint e = v.toPoint();
                pezzo(fatto, e.x(), o.font);
                pezzo(e.x(), e.x() + e.y(), marcato);
                fatto = e.x() + e.y();
            }
            // Whatever follows the last highlight is plain; with no highlights the whole excerpt
            // is drawn in one piece.
            pezzo(fatto, int(estratto.size()), o.font);
            p.end();
            // Exact pixel equality: any shift of a single piece fails the row.
            QVERIFY(ottenuta == attesa);
        }
    }

    void apertura_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("giu");   // Down pressed this many times before Enter (0: Enter alone)
        QTest::addColumn<bool>("doppioClic");
        // The two "abete bianco" rows open the same result, once by keyboard and once by double
        // click.
        QTest::newRow("specie, Invio") << "abete bianco" << 0 << false;
        QTest::newRow("specie, doppio clic") << "abete bianco" << 0 << true;
        QTest::newRow("sinonimo") << "pectinata" << 1 << false;
        QTest::newRow("fotografia") << "sete rossastre" << 0 << false;
        QTest::newRow("tavola") << "Rosaceae" << 0 << false;
        QTest::newRow("glossario") << "achenio" << 0 << false;
        QTest::newRow("lezione") << "androceo" << 1 << false;
    }

    void apertura()
    {
        QFETCH(QString, testo);
        QFETCH(int, giu);
        QFETCH(bool, doppioClic);
        Registratori reg;
        Finestre::mostra(QStringLiteral("Ricerca"));
        scrivi(testo);
        const Ricerca::Esito esito = ricerca()->esito();
        QVERIFY(!esito.risultati.empty());
        // The kind this row opens: the first group's, as the list shows them.
        const Ricerca::Tipo tipo = testo == QLatin1String("sete rossastre") ? Ricerca::Tipo::Foto
            : testo == QLatin1String("Rosaceae")                           ? Ricerca::Tipo::Tavola
            : testo == QLatin1String("achenio")                            ? Ricerca::Tipo::Glossario
            : testo == QLatin1String("androceo")                           ? Ricerca::Tipo::Lezione
                                                                           : Ricerca::Tipo::Specie;
        const Ricerca::Voce *voce = nullptr;
        int posizione = 0;
        // Finds the first result of that kind; posizione is its index among all results.
        for (size_t i = 0; i < esito.risultati.size() && !voce; ++i)
            if (esito.risultati[i].voce->tipo == tipo)
                voce = esito.risultati[i].voce, posizione = int(i);
        QVERIFY(voce);
        // The entry is copied, so the checks after the windows change rely only on values taken
        // before opening.
        const Ricerca::Voce scelta = *voce;
        auto *campo = presente<QLineEdit>(ricerca(), QStringLiteral("TestoRicerca"));
        auto *lista = presente<QTreeWidget>(ricerca(), QStringLiteral("Risultati"));
        // Atlas instance before opening, so a species or photo can be shown to open in a different
        // instance.
        FinestraBase *atlantePrima = Finestre::istanza(QStringLiteral("Tesmi1"));
        if (doppioClic) {
            // Double click always uses the first child of the first group, which only the species
            // rows rely on.
            QTreeWidgetItem *item = lista->topLevelItem(0)->child(0);
            lista->scrollToItem(item);
            // Waits until the item, once scrolled to, has a real rectangle to click.
            QTRY_VERIFY(lista->visualItemRect(item).isValid());
            const QPoint centro = lista->visualItemRect(item).center();
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
        } else {
            // Presses Down max(giu, posizione + 1) times, e.g. a result at index 2 with giu 1 gets
            // three presses.
            for (int i = 0; i < std::max(giu, posizione + 1); ++i)
                QTest::keyClick(campo, Qt::Key_Down);
            QTest::keyClick(campo, Qt::Key_Return);
        }
        // Opening a result hides both the search window and the menu.
        QVERIFY(!ricerca()->isVisible());
        QVERIFY(!Finestre::istanza(QStringLiteral("Menu"))->isVisible());

        switch (scelta.tipo) {
        case Ricerca::Tipo::Specie:
        case Ricerca::Tipo::Foto: {
            auto *atlante = qobject_cast<Tesmi1 *>(Finestre::istanza(QStringLiteral("Tesmi1")));
            QVERIFY(atlante && atlante->isVisible() && atlante != atlantePrima);
            // As a click in the list ordered by genus: that entry chosen, the card filled.
            QCOMPARE(presente<ListaDati>(atlante, QStringLiteral("ListaSpecie_ord_Genere"))->Text(), scelta.chiave);
            QVERIFY(presente<Etichetta>(atlante, QStringLiteral("LabelNome"))->Caption().startsWith(scelta.chiave));
            // The "pectinata" and "abete" rows resolve to Abies alba, whose synonym list must
            // contain Abies pectinata.
            if (testo == QLatin1String("pectinata") || testo.startsWith(QLatin1String("abete"))) {
                QCOMPARE(scelta.chiave, QStringLiteral("Abies alba"));
                auto *sinonimi = presente<QComboBox>(atlante, QStringLiteral("ListaSinonimi"));
                QVERIFY(sinonimi->findText(QStringLiteral("Abies pectinata")) >= 0);
            }
            if (scelta.tipo == Ricerca::Tipo::Foto) {
                auto *foto = presente<CasellaElenco>(atlante, QStringLiteral("lstFotoSelezionate"));
                // The photo list's entry at the selected index is the result's photo, and that
                // index is past the first.
                QCOMPARE(foto->List(TesmiMod::indice_FotoSelezionata), scelta.foto);
                QVERIFY(TesmiMod::indice_FotoSelezionata > 0);
                QCOMPARE(presente<Etichetta>(atlante, QStringLiteral("LabelDescrizioneFoto"))->Caption(),
                         QStringLiteral("Capsule sulle lunghe sete rossastre."));
            }
            break;
        }
        case Ricerca::Tipo::Tavola: {
            auto *atlante = Finestre::istanza(QStringLiteral("Tesmi1"));
            QVERIFY(atlante && atlante->isVisible());
            auto *albero = presente<Albero>(atlante, QStringLiteral("Sistematica"));
            // The systematic tree's selected node is the one the result names.
            QCOMPARE(albero->selezionato(), scelta.nodo);
            QCOMPARE(presente<Etichetta>(atlante, QStringLiteral("LabelNome"))->Caption(), QStringLiteral("Rosaceae"));
            QCOMPARE(presente<Etichetta>(atlante, QStringLiteral("LabelNomeNodo"))->Caption(), QStringLiteral("Rosaceae"));
            break;
        }
        case Ricerca::Tipo::Glossario: {
            auto *g = Finestre::istanza(QStringLiteral("Glossario"));
            QVERIFY(g && g->isVisible());
            QCOMPARE(presente<Etichetta>(g, QStringLiteral("TitoloGlo"))->Caption(), QStringLiteral("Achenio"));
            auto *lista = presente<CasellaElenco>(g, QStringLiteral("Lista"));
            QCOMPARE(lista->List(lista->ListIndex()), QStringLiteral("Achenio"));
            break;
        }
        case Ricerca::Tipo::Lezione: {
            auto *m = qobject_cast<Tesmi2 *>(Finestre::istanza(QStringLiteral("Tesmi2")));
            QVERIFY(m && m->isVisible());
            QCOMPARE(m->ChiaveCorrente, scelta.chiave);
            // The lesson reached must be E9 or E10, and the tree's selection matches the index for
            // that key.
            QVERIFY(scelta.chiave == QLatin1String("E9") || scelta.chiave == QLatin1String("E10"));
            QCOMPARE(presente<Albero>(m, QStringLiteral("TreeView1"))->selezionato(),
                     presente<Albero>(m, QStringLiteral("TreeView1"))->indicePerChiave(scelta.chiave));
            break;
        }
        }
        // No message may be recorded during the whole opening; any that were are listed in the
        // failure text.
        QVERIFY2(reg.messaggi.isEmpty(), qPrintable(reg.messaggi.join('\n')));
    }
};

QTEST_MAIN(TestRicercaFinestra)
#include "tst_ricerca_finestra.moc"
