// Printing from the atlas: the card's and the photograph's menu entries, the tree's, Ctrl+P in
// the tree and elsewhere; the file dialog starting in the documents folder with the proposed
// name, a PDF written where the user says and nowhere else, the reasons told in Italian.

#include "supporto/impronta.h"
#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/pdf_prova.h"
#include "supporto/registratori.h"

#include "atlas/stampa_atlante.h"
#include "print/documento.h"
#include "archive/dati_ado.h"
#include "archive/query.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString Div = QStringLiteral("Magnoliophyta"), Cla = QStringLiteral("Magnoliopsida"), Fam = QStringLiteral("Rosaceae");

// Points the selected-species source at the species whose key is chiave, reloads it and moves to
// its first record, and only then fills the card, so the card is built from that species. Every
// test that needs a filled card calls this first.
void compila(Tesmi1 *w, const QString &chiave)
{
    presente<DatiAdo>(w, "adoRecordSpecieSelezionata")->setRecordSource(Query::SpeciePerListaGeneri, chiave);
    presente<DatiAdo>(w, "adoRecordSpecieSelezionata")->Refresh();
    presente<DatiAdo>(w, "adoRecordSpecieSelezionata")->recordset().MoveFirst();
    w->CompilaScheda();
}


// Looks up an action by object name. A missing one stops the whole run with qFatal instead of
// handing back a null pointer that the caller would dereference, so a renamed action fails loudly.
QAction *azione(QObject *w, const char *nome)
{
    auto *a = w->findChild<QAction *>(QString::fromLatin1(nome));
    if (!a)
        qFatal("no action %s", nome);
    return a;
}

} // namespace

class TestAtlanteStampa : public QObject
{
    Q_OBJECT

    Registratori m_registratori;
    // The base lives from initTestCase to cleanupTestCase and is shared by every test function,
    // while a fresh window is opened for each one.
    std::unique_ptr<BaseProva> m_base;
    QTemporaryDir m_uscita;
    // Footprint of the base folder, taken right after it is written. It is compared after each
    // save row and once more at the end, to prove that nothing is ever written into the base.
    QByteArray m_impronta;
    Tesmi1 *w = nullptr;
    // What the dialogs were asked and answer.
    QString m_proposta, m_risposta, m_stampato;
    // Counts the calls to the replaced print dialog. init resets it, and ctrlP expects 1 after the
    // first Ctrl+P and 2 after the second.
    int m_dialoghiStampa = 0;

private slots:
    void initTestCase()
    {
        m_base = std::make_unique<BaseProva>();
        BaseProva &b = *m_base;
        b.genere(10, Div, Cla, Fam, QStringLiteral("Rosa"), {"1", "1", "1", "1"});
        b.genere(11, Div, Cla, Fam, QStringLiteral("Genere dell'isola"), {"1", "1", "1", "2"});
        b.specie(Div, Cla, Fam, QStringLiteral("Rosa"), QStringLiteral("canina"), 1, {{QStringLiteral("Com"), QStringLiteral("COMMESTIBILE")}});
        b.foto(Div, Cla, Fam, QStringLiteral("Rosa"), QStringLiteral("Rosa canina"), QStringLiteral("canina.jpg"), 0);
        b.specie(Div, Cla, Fam, QStringLiteral("Genere dell'isola"), QStringLiteral("càmpora"), 2);
        QVERIFY(b.scrivi());
        m_impronta = impronta(b.base());
        // Both dialogs are replaced for the whole run. The save dialog records the proposed path
        // and returns m_risposta, where an empty answer acts as Cancel. The print dialog counts
        // itself, sends the printer to the PDF file m_stampato and reports acceptance.
        StampaAtlante::sostituisci(
            [this](QWidget *, const QString &, const QString &proposta) {
                m_proposta = proposta;
                return m_risposta;
            },
            [this](QWidget *, QPrinter &stampante) {
                ++m_dialoghiStampa;
                stampante.setOutputFormat(QPrinter::PdfFormat);
                stampante.setOutputFileName(m_stampato);
                return true;
            });
    }

    // Each test gets a new window with the answer, the messages and the counter cleared.
    // m_stampato is not reset, since only ctrlP sets and reads it.
    void init()
    {
        w = apriAtlante();
        QVERIFY(w);
        m_proposta.clear();
        m_risposta.clear();
        m_registratori.messaggi.clear();
        m_dialoghiStampa = 0;
    }

    void cleanup()
    {
        w = nullptr;
        chiudiTutto();
    }

    void vociDeiMenu()
    {
        // The card's labels, the photograph and the class picture offer both entries.
        for (const char *nome : {"LabelNome", "LabelSignificato", "LabelDescrizione", "FotoCorrente"}) {
            const QList<QAction *> a = presente<QWidget>(w, nome)->actions();
            QStringList testi;
            for (const QAction *x : a)
                testi << x->text();
            QCOMPARE(testi, (QStringList{QStringLiteral("Stampare la scheda…"), QStringLiteral("Salvare la scheda come PDF…")}));
        }
        QCOMPARE(presente<QWidget>(w, "FotoCorrente")->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(azione(w, "SalvaElencoPdf")->text(), QStringLiteral("Salvare l'elenco come PDF…"));
        QCOMPARE(azione(w, "StampaCtrlP")->shortcut(), QKeySequence(QKeySequence::Print));
    }

    void salvaSchedaComePdf_data()
    {
        QTest::addColumn<QString>("risposta");   // relative to the output folder; "@base/..." in the base folder
        QTest::addColumn<bool>("scritto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("nel file scelto") << QStringLiteral("scheda.pdf") << true << QString();
        QTest::newRow("senza estensione") << QStringLiteral("scheda") << true << QString();
        QTest::newRow("annullato") << QString() << false << QString();
        QTest::newRow("nella cartella di base") << QStringLiteral("@base/FotoTesmi/scheda.pdf") << false
                                                << QStringLiteral("Nella cartella di Tesmi non si scrive nulla");
        QTest::newRow("cartella che non c'è") << QStringLiteral("manca/scheda.pdf") << false << QStringLiteral("Non si può scrivere");
    }

    void salvaSchedaComePdf()
    {
        QFETCH(QString, risposta);
        QFETCH(bool, scritto);
        QFETCH(QString, messaggio);
        compila(w, QStringLiteral("Genere dell'isola càmpora"));
        // For "@base/FotoTesmi/scheda.pdf", mid(5) keeps "/FotoTesmi/scheda.pdf", slash included,
        // and appends it to the base folder. An empty answer leaves m_risposta cleared by init, so
        // the dialog is cancelled.
        if (risposta.startsWith(QLatin1String("@base/")))
            m_risposta = m_base->base() + risposta.mid(5);
        else if (!risposta.isEmpty())
            m_risposta = m_uscita.filePath(risposta);
        azione(w, "SalvaSchedaPdf")->trigger();

        // The dialog starts in the documents folder with the species' name, apostrophe and accent kept.
        QCOMPARE(QFileInfo(m_proposta).fileName(), QStringLiteral("Genere dell'isola càmpora.pdf"));
        QVERIFY(!QFileInfo(m_proposta).absolutePath().startsWith(m_base->base()));
        // A name without an extension is expected to gain one: "scheda" is checked as
        // "scheda.pdf". In the cancelled row the name is just ".pdf", which must not exist.
        const QString file = m_risposta.endsWith(QLatin1String(".pdf")) ? m_risposta : m_risposta + QStringLiteral(".pdf");
        QCOMPARE(QFileInfo::exists(file), scritto);
        if (scritto)
            QVERIFY(PdfProva::testo(file).contains(QStringLiteral("Genere dell'isola càmpora")));
        if (messaggio.isEmpty())
            QCOMPARE(m_registratori.messaggi, QStringList());
        else
            QVERIFY2(m_registratori.messaggi.size() == 1 && m_registratori.messaggi.first().contains(messaggio),
                     qPrintable(m_registratori.messaggi.join(QLatin1Char('\n'))));
        // Removing the file keeps the next row's existence check from seeing an earlier row's
        // output.
        QFile::remove(file);
        QCOMPARE(impronta(m_base->base()), m_impronta);
    }

    void propostaMaiNellaCartellaDiBase()
    {
        // Started with the base folder as home (and so as the documents' parent): the dialog
        // starts elsewhere all the same.
        const QByteArray casa = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        // Records whether the variable was set at all, because restoring an unset variable as
        // empty is not the same as unsetting it.
        const bool conConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        QTemporaryDir vuota;
        qputenv("HOME", m_base->base().toUtf8());
        // An empty config folder has no user-dirs file, so Qt's documents location falls back to
        // HOME/Documents, which here lies inside the base folder.
        qputenv("XDG_CONFIG_HOME", vuota.path().toUtf8());
        compila(w, QStringLiteral("Rosa canina"));
        azione(w, "SalvaSchedaPdf")->trigger();
        // The environment is restored before any assertion, so a failing check cannot leave HOME
        // changed for the tests that follow.
        qputenv("HOME", casa);
        if (conConfig)
            qputenv("XDG_CONFIG_HOME", config);
        else
            qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(QFileInfo(m_proposta).fileName(), QStringLiteral("Rosa canina.pdf"));
        QVERIFY2(!Documento::nellaCartella(m_proposta, m_base->base()), qPrintable(m_proposta));
    }

    // No compila here: a fresh window has no species on its card. One message and no file are
    // expected.
    void senzaSpecieNessunaScheda()
    {
        m_risposta = m_uscita.filePath(QStringLiteral("vuota.pdf"));
        azione(w, "SalvaSchedaPdf")->trigger();
        QVERIFY(!QFileInfo::exists(m_risposta));
        QCOMPARE(m_registratori.messaggi.size(), 1);
        QVERIFY(m_registratori.messaggi.first().contains(QStringLiteral("Nessuna specie")));
    }

    void elencoDelNodo()
    {
        auto *albero = presente<Albero>(w, "Sistematica");
        // The family node: the third one added (division, class, family).
        albero->setCurrentItem(albero->nodo(3));
        QCOMPARE(albero->testo(3), Fam);
        m_risposta = m_uscita.filePath(QStringLiteral("elenco.pdf"));
        azione(w, "SalvaElencoPdf")->trigger();
        // The proposed name is "Elenco - " followed by the node's text.
        QCOMPARE(QFileInfo(m_proposta).fileName(), QStringLiteral("Elenco - Rosaceae.pdf"));
        const QString t = PdfProva::testo(m_risposta).simplified();
        // fuoriOrdine returns an empty string when every string appears in the given order: the
        // title, the species sorted by name ("Genere…" before "Rosa…"), then the page footer.
        QCOMPARE(PdfProva::fuoriOrdine(t, {QStringLiteral("Elenco delle specie: Famiglia Rosaceae"), QStringLiteral("Genere dell'isola càmpora"),
                                           QStringLiteral("Rosa canina"), QStringLiteral("pagina 1 di 1")}),
                 QString());
        QCOMPARE(m_registratori.messaggi, QStringList());
    }

    void menuDellAlbero_data()
    {
        QTest::addColumn<bool>("daTastiera");
        QTest::addColumn<QString>("proposta");
        // The mouse on the division's row, the current node the family.
        QTest::newRow("mouse: il nodo sotto") << false << QStringLiteral("Elenco - Magnoliophyta.pdf");
        QTest::newRow("tastiera: il nodo corrente") << true << QStringLiteral("Elenco - Rosaceae.pdf");
    }

    void menuDellAlbero()
    {
        QFETCH(bool, daTastiera);
        QFETCH(QString, proposta);
        auto *albero = presente<Albero>(w, "Sistematica");
        albero->setCurrentItem(albero->nodo(3));
        m_risposta.clear();   // the dialog is cancelled: only what it proposes counts
        QStringList voci;
        // Queued before the event is sent, so it runs once the popup is up. It records the
        // entries, closes the menu and triggers entry 1, the PDF one. The dialog is then
        // cancelled, and only the proposal is checked.
        QTimer::singleShot(0, [&voci] {
            if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (const QAction *a : m->actions())
                    voci << a->text();
                m->close();
                m->actions().at(1)->trigger();
            }
        });
        // The point lies on the division's row while the current node is the family. A mouse menu
        // must use the row under the point, a keyboard menu the current node.
        const QPoint p = albero->visualItemRect(albero->nodo(1)).center();
        QContextMenuEvent e(daTastiera ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, p, albero->viewport()->mapToGlobal(p));
        // Keyboard context events go to the tree itself, mouse ones to its viewport, where an item
        // view receives mouse events.
        QApplication::sendEvent(daTastiera ? static_cast<QWidget *>(albero) : albero->viewport(), &e);
        // Lets the queued timer run in case the menu did not open its own event loop.
        QCoreApplication::processEvents();
        QCOMPARE(voci, (QStringList{QStringLiteral("Stampare l'elenco…"), QStringLiteral("Salvare l'elenco come PDF…")}));
        QCOMPARE(QFileInfo(m_proposta).fileName(), proposta);
    }

    void ctrlP()
    {
        // The Print shortcut only fires in the active window, so activation is awaited first.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        compila(w, QStringLiteral("Rosa canina"));
        auto *albero = presente<Albero>(w, "Sistematica");

        // In the tree: the checklist of its current node, through the print dialog.
        m_stampato = m_uscita.filePath(QStringLiteral("stampa-elenco.pdf"));
        presente<SchedeTab>(w, "SSTab1")->setCurrentIndex(0);
        albero->setCurrentItem(albero->nodo(1));
        albero->setFocus();
        QTest::keyClick(albero, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(m_dialoghiStampa, 1);
        QVERIFY(PdfProva::testo(m_stampato).contains(QStringLiteral("Elenco delle specie: Divisione Magnoliophyta")));

        // Anywhere else: the card.
        m_stampato = m_uscita.filePath(QStringLiteral("stampa-scheda.pdf"));
        presente<QWidget>(w, "FotoCorrente")->setFocus();
        // The key goes to whatever holds the focus, or to the window when nothing does, as a real
        // key press would.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(m_dialoghiStampa, 2);
        const QString t = PdfProva::testo(m_stampato);
        // The card's PDF must not carry the list's title, showing that Ctrl+P outside the tree
        // prints the card and not the list.
        QVERIFY2(t.contains(QStringLiteral("Rosa canina")) && !t.contains(QStringLiteral("Elenco delle specie")), qPrintable(t));
        QCOMPARE(m_registratori.messaggi, QStringList());
    }

    void cleanupTestCase()
    {
        // The real dialogs are put back, then the base folder is checked once more against its
        // first footprint.
        StampaAtlante::ripristina();
        QCOMPARE(impronta(m_base->base()), m_impronta);
    }
};

QTEST_MAIN(TestAtlanteStampa)
#include "tst_atlante_stampa.moc"
