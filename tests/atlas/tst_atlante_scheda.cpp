// The species card: the name line, the Null rules, the synonyms and the two description layouts,
// the scroll bar and its 800-character rule, the class picture.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"

#include "controls/albero.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/schede_tab.h"
#include "controls/twips.h"
#include "archive/dati_ado.h"
#include "archive/query.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QAccessible>
#include <QtTest>
#include <memory>

namespace {

const QString Div = QStringLiteral("Magnoliophyta"), Cla = QStringLiteral("Magnoliopsida"),
              Fam = QStringLiteral("Rosaceae"), Gen = QStringLiteral("Rosa");

// A description of n characters in which every position reads differently from its neighbours.
QString descrizione(int n)
{
    // The text is built in one pass into reserved room, so the tests can rebuild the exact
    // expected caption for any length and any scroll position with descrizione(n).mid(k).
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + (i * 7 + i / 26) % 26);
    return s;
}

// Files a species under the shared division, class, family and genus with the given id; extra
// overrides the species' default fields. The tests then find it as "Rosa " plus its name.
void specie(BaseProva &b, const QString &sp, int id, const QVariantMap &extra = {})
{
    b.specie(Div, Cla, Fam, Gen, sp, id, extra);
}

// A synonym is a row of SASpecie marked SIN whose IdValido holds the id of the species it belongs
// to; only rows naming that id are expected in the species' list.
void sinonimo(BaseProva &b, const QString &nome, const QString &idValido)
{
    b.riga(QStringLiteral("SASpecie"), {{QStringLiteral("ListaGeneri"), nome}, {QStringLiteral("Sin"), QStringLiteral("SIN")},
                                        {QStringLiteral("IdValido"), idValido}});
}

// Stands the species view on a species, as the lists and the thumbnails do, and fills the card.
void compila(Tesmi1 *w, const QString &chiave)
{
    // The order matters: the record source is set for the key, Refresh runs the query, MoveFirst
    // stands the record on its first row, and only then does CompilaScheda read the card from the
    // current record.
    presente<DatiAdo>(w, "adoRecordSpecieSelezionata")->setRecordSource(Query::SpeciePerListaGeneri, chiave);
    presente<DatiAdo>(w, "adoRecordSpecieSelezionata")->Refresh();
    presente<DatiAdo>(w, "adoRecordSpecieSelezionata")->recordset().MoveFirst();
    w->CompilaScheda();
}

// The widget as painted, so class pictures are compared pixel by pixel rather than by the file
// they came from.
QImage immagine(QWidget *w)
{
    return w->grab().toImage();
}

} // namespace

// One archive is written once for the whole run, and a fresh atlas window is opened for each test,
// so card state left by one test cannot reach the next.
class TestAtlanteScheda : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rigaDelNome_data();
    void rigaDelNome();
    void regolaDegli800_data();
    void regolaDegli800();
    void scorrimentoDaV();
    void nuovaSpecieLasciaIlCursore();
    void sinonimi();
    void classe_data();
    void classe();
    void classeVuotaTieneLImmagine_data();
    void classeVuotaTieneLImmagine();
    void riferimentiNonMostrati();
    void dopoLaDidascaliaTornaLaDescrizione();
    void clicNellAlberoDopoLaSpecie();
    void terminiDelGlossario();

private:
    // Collects the messages shown during a test; cleanup fails any test that produced one.
    Registratori m_registratori;
    // Built in initTestCase and held for the whole run, because every test opens its window over
    // the same written archive.
    std::unique_ptr<BaseProva> m_base;
    // The window init opens; cleanup drops it before closing every window.
    Tesmi1 *w = nullptr;
};

// Every species every test needs is filed here before the single write; a failed write stops the
// whole run.
void TestAtlanteScheda::initTestCase()
{
    m_base = std::make_unique<BaseProva>();
    BaseProva &b = *m_base;
    b.genere(10, Div, Cla, Fam, Gen, {"1", "1", "1", "1"});
    specie(b, QStringLiteral("canina"), 1, {{QStringLiteral("Autore"), QStringLiteral("L.")},
                                            {QStringLiteral("Com"), QStringLiteral("COMMESTIBILE")}});
    // Its synonyms, written out of order; another species' synonym must not join them.
    b.foto(Div, Cla, Fam, Gen, QStringLiteral("Rosa canina"), QStringLiteral("canina1.jpg"), 0);
    sinonimo(b, QStringLiteral("Rosa vulgaris"), QStringLiteral("1"));
    sinonimo(b, QStringLiteral("Rosa agrestis"), QStringLiteral("1"));
    sinonimo(b, QStringLiteral("Rosa montana"), QStringLiteral("1"));
    sinonimo(b, QStringLiteral("Rosa estranea"), QStringLiteral("2"));
    specie(b, QStringLiteral("gallica"), 3, {{QStringLiteral("Autore"), QVariant()},
                                             {QStringLiteral("Significato"), QVariant()},
                                             {QStringLiteral("DescrizioneSpecie"), QVariant()}});
    // Ids are 1000 + n, so d800 gets 1800 and d2000 gets 3000. Lengths 800 and 801 straddle the
    // scroll bar rule, and 1200, 1900 and 2000 serve the thumb tests.
    for (int n : {800, 801, 1200, 1900, 2000})
        specie(b, QStringLiteral("d%1").arg(n), 1000 + n, {{QStringLiteral("DescrizioneSpecie"), descrizione(n)}});
    // Six exact class texts, then four that differ only by case, a trailing blank or wording;
    // classe expects those four to hide the picture, so the match is exact.
    const char *classi[] = {"COMMESTIBILE", "NON COMMESTIBILE", "SENZA VALORE", "VELENOSO", "TOSSICO", "MORTALE",
                            "Mortale", "commestibile", "MORTALE ", "ALTRO"};
    // Counting from 1 makes c1 the first text with id 51, matching the keys in classe_data.
    int n = 0;
    for (const char *c : classi) {
        ++n;
        specie(b, QStringLiteral("c%1").arg(n), 50 + n, {{QStringLiteral("Com"), QString::fromLatin1(c)}});
    }
    // An empty class and a Null class, both expected to leave the picture of the species shown
    // before.
    specie(b, QStringLiteral("vuota"), 70, {{QStringLiteral("Com"), QString()}});
    specie(b, QStringLiteral("nulla"), 71, {{QStringLiteral("Com"), QVariant()}});
    // Three reference fields that the card must read but never show; the 900-character description
    // lets the test see that the fill still reached the scroll bar.
    specie(b, QStringLiteral("rif"), 72, {{QStringLiteral("Atlante"), QStringLiteral("RIF-ATL")},
                                          {QStringLiteral("Zubra"), QStringLiteral("RIF-ZUB")},
                                          {QStringLiteral("Mivol"), QStringLiteral("RIF-MIV")},
                                          {QStringLiteral("DescrizioneSpecie"), descrizione(900)}});
    // Everything the card shows at once: meaning, synonym, class, a long description, a photograph.
    specie(b, QStringLiteral("piena"), 80, {{QStringLiteral("Com"), QStringLiteral("VELENOSO")},
                                            {QStringLiteral("DescrizioneSpecie"), descrizione(1000)}});
    b.foto(Div, Cla, Fam, Gen, QStringLiteral("Rosa piena"), QStringLiteral("piena1.jpg"), 0);
    // Id 80 is Rosa piena, so this is its only synonym.
    sinonimo(b, QStringLiteral("Rosa plena"), QStringLiteral("80"));
    // Its description holds "stipole" and "brattee". The glossary below gives Stipola a meaning
    // but Brattea a Null one, and only "stipole" is expected as a link. The term "Descrizione" is
    // matched in the division's own description.
    specie(b, QStringLiteral("stipolata"), 90, {{QStringLiteral("DescrizioneSpecie"), QStringLiteral("Foglie con stipole e brattee.")}});
    b.foto(Div, Cla, Fam, Gen, QStringLiteral("Rosa stipolata"), QStringLiteral("stipolata1.jpg"), 0);
    b.riga(QStringLiteral("Tesmi_Glossario"), {{QStringLiteral("Nome"), QStringLiteral("Stipola")},
                                               {QStringLiteral("Significato"), QStringLiteral("Appendice alla base del picciolo.")}});
    b.riga(QStringLiteral("Tesmi_Glossario"), {{QStringLiteral("Nome"), QStringLiteral("Brattea")}, {QStringLiteral("Significato"), QVariant()}});
    b.riga(QStringLiteral("Tesmi_Glossario"), {{QStringLiteral("Nome"), QStringLiteral("Descrizione")},
                                               {QStringLiteral("Significato"), QStringLiteral("Ciò che la tavola dice.")}});
    QVERIFY(b.scrivi());
}

void TestAtlanteScheda::init()
{
    // A new window per test; a test that fails here never runs.
    w = apriAtlante();
    QVERIFY(w);
}

void TestAtlanteScheda::cleanup()
{
    // The messages are checked before the windows close.
    QCOMPARE(m_registratori.messaggi, QStringList());
    w = nullptr;
    chiudiTutto();
}

void TestAtlanteScheda::rigaDelNome_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("significato");
    QTest::addColumn<QString>("descrizione");
    // The author fills the name line after one blank. For gallica the Null author leaves the name
    // followed by two blanks, and the Null meaning and description each show a single blank.
    QTest::newRow("con autore") << "Rosa canina" << "Rosa canina L." << "Significato di Rosa canina"
                                << "Descrizione di Rosa canina";
    // Null author, meaning and description each become one blank.
    QTest::newRow("senza autore") << "Rosa gallica" << "Rosa gallica  " << " " << " ";
}

void TestAtlanteScheda::rigaDelNome()
{
    QFETCH(QString, chiave);
    QFETCH(QString, nome);
    QFETCH(QString, significato);
    QFETCH(QString, descrizione);
    compila(w, chiave);
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), nome);
    QCOMPARE(presente<Etichetta>(w, "LabelSignificato")->Caption(), significato);
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption(), descrizione);
    QVERIFY(visibile(presente<Etichetta>(w, "LabelDescrizione")));
    // A filled card always shows the species description and hides the photograph caption.
    QVERIFY(!visibile(presente<Etichetta>(w, "LabelDescrizioneFoto")));
}

void TestAtlanteScheda::regolaDegli800_data()
{
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<bool>("barra");
    // The bar appears only past 800 characters; at exactly 800 it stays hidden.
    QTest::newRow("800") << 800 << false;
    QTest::newRow("801") << 801 << true;
}

void TestAtlanteScheda::regolaDegli800()
{
    QFETCH(int, lunghezza);
    QFETCH(bool, barra);
    compila(w, QStringLiteral("Rosa d%1").arg(lunghezza));
    QCOMPARE(visibile(presente<QScrollBar>(w, "VScroll1")), barra);
    if (barra)
        QCOMPARE(presente<QScrollBar>(w, "VScroll1")->maximum(), lunghezza);
    // With the bar at its start the description is shown whole, bar or not.
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption(), descrizione(lunghezza));
}

void TestAtlanteScheda::scorrimentoDaV()
{
    compila(w, QStringLiteral("Rosa d801"));
    // Bar value v shows the description from its v-th character: 250 gives mid(249), 801 - 249 =
    // 552 characters.
    presente<QScrollBar>(w, "VScroll1")->setValue(250);
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption(), descrizione(801).mid(249));
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption().size(), 801 - 249);
    // Value 1 is the top and gives the whole text back.
    presente<QScrollBar>(w, "VScroll1")->setValue(1);
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption(), descrizione(801));
}

void TestAtlanteScheda::nuovaSpecieLasciaIlCursore()
{
    compila(w, QStringLiteral("Rosa d2000"));
    presente<QScrollBar>(w, "VScroll1")->setValue(1500);
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption(), descrizione(2000).mid(1499));

    // Room for the thumb: it stays, the new description is shown whole.
    compila(w, QStringLiteral("Rosa d1900"));
    // d1900's maximum of 1900 still holds 1500, so the value stays, yet the new description is
    // shown from its start, not from 1500.
    QCOMPARE(presente<QScrollBar>(w, "VScroll1")->value(), 1500);
    QCOMPARE(presente<QScrollBar>(w, "VScroll1")->maximum(), 1900);
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption(), descrizione(1900));

    // The thumb beyond the new maximum: moved there, the description shown from there.
    compila(w, QStringLiteral("Rosa d1200"));
    // 1500 exceeds d1200's maximum, so the thumb is set to 1200 and the caption is mid(1199): only
    // the last character.
    QCOMPARE(presente<QScrollBar>(w, "VScroll1")->value(), 1200);
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizione")->Caption(), descrizione(1200).mid(1199));
}

void TestAtlanteScheda::sinonimi()
{
    compila(w, QStringLiteral("Rosa canina"));
    QStringList voci;
    for (int i = 0; i < presente<QComboBox>(w, "ListaSinonimi")->count(); ++i)
        voci << presente<QComboBox>(w, "ListaSinonimi")->itemText(i);
    // The synonyms come back sorted, the one that names id 2 is left out, and the first one is
    // selected.
    QCOMPARE(voci, QStringList({"Rosa agrestis", "Rosa montana", "Rosa vulgaris"}));
    QCOMPARE(presente<QComboBox>(w, "ListaSinonimi")->currentText(), QStringLiteral("Rosa agrestis"));
    QVERIFY(visibile(presente<QComboBox>(w, "ListaSinonimi")));
    QVERIFY(visibile(presente<Etichetta>(w, "LabelSinonimi")));
    // With the synonym band, the description runs from 7680 for 2655 twips. Without it, it runs
    // from 7320 for 3015. Both end at 10335, so the description takes the band's 360 twips.
    QCOMPARE(Twips::top(presente<Etichetta>(w, "LabelDescrizione")), 7680.0);
    QCOMPARE(Twips::height(presente<Etichetta>(w, "LabelDescrizione")), 2655.0);

    // A species without synonyms: the band goes, the description starts at its top.
    compila(w, QStringLiteral("Rosa gallica"));
    QCOMPARE(presente<QComboBox>(w, "ListaSinonimi")->count(), 0);
    QVERIFY(!visibile(presente<QComboBox>(w, "ListaSinonimi")));
    QVERIFY(!visibile(presente<Etichetta>(w, "LabelSinonimi")));
    QCOMPARE(Twips::top(presente<Etichetta>(w, "LabelDescrizione")), 7320.0);
    QCOMPARE(Twips::height(presente<Etichetta>(w, "LabelDescrizione")), 3015.0);
}

void TestAtlanteScheda::classe_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("immagine");   // the holder copied into Smile(0); 0 = Smile(0) hidden
    QTest::addColumn<QString>("detto");  // its tooltip and accessible name
    QTest::newRow("COMMESTIBILE") << "Rosa c1" << 1 << "Commestibile";
    QTest::newRow("NON COMMESTIBILE") << "Rosa c2" << 2 << "Non commestibile";
    QTest::newRow("SENZA VALORE") << "Rosa c3" << 2 << "Senza valore";
    QTest::newRow("VELENOSO") << "Rosa c4" << 3 << "Velenoso";
    QTest::newRow("TOSSICO") << "Rosa c5" << 3 << "Tossico";
    QTest::newRow("MORTALE") << "Rosa c6" << 4 << "Mortale";
    QTest::newRow("Mortale") << "Rosa c7" << 0 << "";
    QTest::newRow("commestibile") << "Rosa c8" << 0 << "";
    QTest::newRow("MORTALE and a blank") << "Rosa c9" << 0 << "";
    QTest::newRow("another text") << "Rosa c10" << 0 << "";
}

void TestAtlanteScheda::classe()
{
    QFETCH(QString, chiave);
    QFETCH(int, immagine);
    QFETCH(QString, detto);
    // Start from a picture that differs from every expected one.
    compila(w, immagine == 1 ? QStringLiteral("Rosa c6") : QStringLiteral("Rosa c1"));
    compila(w, chiave);
    ImageBox *smile = presente<ImageBox>(w, "Smile", 0);
    QCOMPARE(visibile(smile), immagine != 0);
    if (immagine) {
        // The global qualifier reaches the grab helper, which the local int of the same name
        // hides.
        QCOMPARE(::immagine(smile), ::immagine(presente<ImageBox>(w, "Smile", immagine)));
        // The shown picture has a width of 480 twips.
        QCOMPARE(Twips::width(smile), 480.0);
        // Said, not only drawn: to the pointer and to a screen reader.
        QCOMPARE(smile->toolTip(), detto);
        // The class is also exposed as a graphic whose accessible name is the same word as the
        // tooltip.
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(smile);
        QCOMPARE(i->role(), QAccessible::Graphic);
        QCOMPARE(i->text(QAccessible::Name), detto);
    }
    // The holders are never shown.
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!visibile(presente<ImageBox>(w, "Smile", i)));
}

void TestAtlanteScheda::classeVuotaTieneLImmagine_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::newRow("empty class") << "Rosa vuota";
    QTest::newRow("Null class") << "Rosa nulla";
}

void TestAtlanteScheda::classeVuotaTieneLImmagine()
{
    QFETCH(QString, chiave);
    // c6 shows the MORTALE picture first, which an empty or Null class must not replace or hide.
    compila(w, QStringLiteral("Rosa c6"));
    const QImage teschio = immagine(presente<ImageBox>(w, "Smile", 0));
    compila(w, chiave);
    QVERIFY(visibile(presente<ImageBox>(w, "Smile", 0)));
    QCOMPARE(immagine(presente<ImageBox>(w, "Smile", 0)), teschio);
    QCOMPARE(w->Com.toString(), QString());
    // The name line still gets its default author, so the fill went on past the empty class.
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), chiave + QStringLiteral(" L."));
}

void TestAtlanteScheda::riferimentiNonMostrati()
{
    compila(w, QStringLiteral("Rosa rif"));
    // Atlante and Zubra are read as variants, Mivol as a string; no label or list item anywhere
    // may show their text.
    QCOMPARE(w->Atlante.toString(), QStringLiteral("RIF-ATL"));
    QCOMPARE(w->Zubra.toString(), QStringLiteral("RIF-ZUB"));
    QCOMPARE(w->Mivol, QStringLiteral("RIF-MIV"));
    for (const Etichetta *e : w->findChildren<Etichetta *>())
        QVERIFY2(!e->Caption().contains(QStringLiteral("RIF-")), qPrintable(e->objectName()));
    for (const QComboBox *c : w->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            QVERIFY(!c->itemText(i).contains(QStringLiteral("RIF-")));
    // The fill ran to its end: the scroll bar of the 900 characters.
    QVERIFY(visibile(presente<QScrollBar>(w, "VScroll1")));
    QCOMPARE(presente<QScrollBar>(w, "VScroll1")->maximum(), 900);
}

// The glossary's terms in the species description, the plate's description and the caption; a
// click shows the term over the atlas, which stays as it was.
void TestAtlanteScheda::terminiDelGlossario()
{
    auto *testo = presente<Etichetta>(w, "LabelDescrizione");
    auto *nome = presente<Etichetta>(w, "LabelNome");
    // Turns each link, a start and a length in the caption, into the words it covers.
    const auto scritti = [](const Etichetta *e) {
        QStringList r;
        for (const auto &[inizio, lunghezza] : e->collegamenti())
            r << e->Caption().mid(inizio, lunghezza);
        return r;
    };
    compila(w, QStringLiteral("Rosa stipolata"));
    QCOMPARE(scritti(testo), QStringList{QStringLiteral("stipole")});
    // The window is painted once before the link's rectangles are asked for.
    w->grab();
    const QString nomePrima = nome->Caption();
    // A click on the centre of link 0's first rectangle opens the term's card.
    QTest::mouseClick(testo, Qt::LeftButton, {}, testo->rettangoliCollegamento(0).value(0).center().toPoint());
    QWidget *scheda = nullptr;
    // The term's card is looked for among top-level widgets by name; it must be visible after the
    // click.
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("SchedaTermine") && t->isVisible())
            scheda = t;
    QVERIFY(scheda);
    // Escape goes to the focused widget, or to the card when nothing has focus, and must close the
    // card.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : scheda, Qt::Key_Escape);
    QTRY_VERIFY(!scheda->isVisible());
    QCOMPARE(nome->Caption(), nomePrima);
    // The name line and the description stay as they were before the term was opened.
    QCOMPARE(testo->Caption(), QStringLiteral("Foglie con stipole e brattee."));

    auto *albero = w->findChild<Albero *>(QStringLiteral("Sistematica"));
    // Tab 0 shows the tree, and processing events lays it out before the node's rectangle is
    // measured.
    presente<SchedeTab>(w, "SSTab1")->setTab(0);
    QApplication::processEvents();
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(albero->nodo(1)).center());
    // The division's description "Descrizione di Magnoliophyta" links its glossary term.
    QCOMPARE(scritti(testo), QStringList{QStringLiteral("Descrizione")});

    auto *didascalia = presente<Etichetta>(w, "LabelDescrizioneFoto");
    // Setting a caption is enough to link it, and the match ignores case: STIPOLE links like
    // stipole.
    didascalia->setCaption(QStringLiteral("Le STIPOLE viste da vicino."));
    QCOMPARE(scritti(didascalia), QStringList{QStringLiteral("STIPOLE")});
}

void TestAtlanteScheda::dopoLaDidascaliaTornaLaDescrizione()
{
    // The card starts with the caption shown and filled and the description hidden; filling a
    // species must reverse all three.
    presente<Etichetta>(w, "LabelDescrizioneFoto")->setCaption(QStringLiteral("didascalia"));
    presente<Etichetta>(w, "LabelDescrizioneFoto")->show();
    presente<Etichetta>(w, "LabelDescrizione")->hide();
    compila(w, QStringLiteral("Rosa canina"));
    QVERIFY(visibile(presente<Etichetta>(w, "LabelDescrizione")));
    QVERIFY(!visibile(presente<Etichetta>(w, "LabelDescrizioneFoto")));
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizioneFoto")->Caption(), QString());
}

// A tree click after a species choice replaces the name line and the description only: the
// meaning, the synonyms, the class picture and the next arrow stay, and the scroll bar still
// scrolls the species' description.
void TestAtlanteScheda::clicNellAlberoDopoLaSpecie()
{
    auto *lista = w->findChild<ListaDati *>(QStringLiteral("ListaSpecie_ord_Genere"));
    auto *albero = w->findChild<Albero *>(QStringLiteral("Sistematica"));
    auto *significato = w->findChild<Etichetta *>(QStringLiteral("LabelSignificato"));
    auto *nome = w->findChild<Etichetta *>(QStringLiteral("LabelNome"));
    auto *testo = w->findChild<Etichetta *>(QStringLiteral("LabelDescrizione"));
    auto *sinonimi = w->findChild<QComboBox *>(QStringLiteral("ListaSinonimi"));
    auto *barra = w->findChild<QScrollBar *>(QStringLiteral("VScroll1"));
    auto *schede = w->findChild<SchedeTab *>(QStringLiteral("SSTab1"));
    QWidget *freccia = w->findChild<QWidget *>(QStringLiteral("FotoDx"));
    // The four holders share the name Smile, so the shown class picture is the one with index 0.
    QWidget *classe = nullptr;
    for (ImageBox *i : w->findChildren<ImageBox *>(QStringLiteral("Smile")))
        if (i->indice() == 0)
            classe = i;
    QVERIFY(lista && albero && significato && nome && testo && sinonimi && barra && schede && freccia && classe);

    // The list position of Rosa piena, or -1 when the list lacks it.
    const int voce = [&] {
        for (int i = 0; i < lista->ListCount(); ++i)
            if (lista->List(i) == QStringLiteral("Rosa piena"))
                return i;
        return -1;
    }();
    QVERIFY(voce >= 0);
    // Rosa piena has a photograph, a synonym, 1000 characters and the VELENOSO class, so the
    // arrow, the synonyms, the bar and the picture must all show.
    lista->clicca(voce);
    QCOMPARE(nome->Caption(), QStringLiteral("Rosa piena L."));
    QVERIFY(visibile(freccia) && visibile(sinonimi) && visibile(barra) && visibile(classe));
    const QImage velenoso = immagine(classe);

    schede->setTab(0);
    QApplication::processEvents();
    QTreeWidgetItem *divisione = albero->nodo(1);
    QVERIFY(divisione);
    // A click on the division node replaces the name line and the description with the division's
    // own.
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(divisione).center());
    QCOMPARE(nome->Caption(), Div);
    QCOMPARE(testo->Caption(), QStringLiteral("Descrizione di ") + Div);

    // The meaning, the synonym, the class picture, the arrow and the bar are still those of Rosa
    // piena.
    QCOMPARE(significato->Caption(), QStringLiteral("Significato di Rosa piena"));
    QCOMPARE(sinonimi->count(), 1);
    QCOMPARE(sinonimi->itemText(0), QStringLiteral("Rosa plena"));
    QVERIFY(visibile(sinonimi));
    QVERIFY(visibile(classe));
    QCOMPARE(immagine(classe), velenoso);
    QVERIFY(visibile(freccia));
    QVERIFY(visibile(barra));

    // The bar still works on the species' 1000 characters: value 5 shows mid(4), though the
    // division's description was shown.
    barra->setValue(5);
    QCOMPARE(testo->Caption(), descrizione(1000).mid(4));
}

QTEST_MAIN(TestAtlanteScheda)
#include "tst_atlante_scheda.moc"
