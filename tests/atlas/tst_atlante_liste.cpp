// The species lists: choosing a species in either order (synonyms, photographs or none), the
// options, the search box, and what a failing step or a missing species leaves on screen.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"

#include "common/tesmi_mod.h"
#include "controls/albero.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/schede_tab.h"
#include "controls/twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Every genus, species and photograph in these tests uses this one division and class.
const QString Div = QStringLiteral("Magnoliophyta"), Cla = QStringLiteral("Magnoliopsida");

// Writes a synonym to both tables. Tesmi_Specie gets a row marked SIN with its valid genus and
// species. SASpecie gets the list entry with IdValido set to the valid species' id.
void sinonimoInLista(BaseProva &b, const QString &gen, const QString &sp, const QString &genValido,
                     const QString &spValida, const QString &idValido)
{
    // The species id is 900 plus the length of the species name: "sempervirens" gives 912,
    // "fantasma" 908 and "dell'altra" 910. The synonyms used here have names of different lengths.
    b.riga(QStringLiteral("Tesmi_Specie"),
           {{QStringLiteral("ListaGeneri"), gen + QLatin1Char(' ') + sp}, {QStringLiteral("ListaSpecie"), sp + QLatin1Char(' ') + gen},
            {QStringLiteral("Divisione"), Div}, {QStringLiteral("Classe"), Cla}, {QStringLiteral("Famiglia"), QStringLiteral("Rosaceae")},
            {QStringLiteral("Genere"), gen}, {QStringLiteral("Specie"), sp}, {QStringLiteral("Sin"), QStringLiteral("SIN")},
            {QStringLiteral("GenereValido"), genValido}, {QStringLiteral("SpecieValida"), spValida},
            {QStringLiteral("Com"), QString()}, {QStringLiteral("IDSpecie"), 900 + sp.size()}});
    b.riga(QStringLiteral("SASpecie"), {{QStringLiteral("ListaGeneri"), gen + QLatin1Char(' ') + sp},
                                        {QStringLiteral("Sin"), QStringLiteral("SIN")}, {QStringLiteral("IdValido"), idValido}});
}

// The small archive of these tests. Lists, by genus: Achillea millefolium, Bellis perennis,
// Bellis rosea, Rosa canina, Rosa doppia, Rosa fantasma, Rosa nuda, Rosa sempervirens, Rosa una.
void riempi(BaseProva &b)
{
    const QString ros = QStringLiteral("Rosaceae"), ast = QStringLiteral("Asteraceae");
    // Genera 10, 11 and 12, each with its four tree codes.
    b.genere(10, Div, Cla, ast, QStringLiteral("Achillea"), {"1", "1", "1", "1"});
    b.genere(11, Div, Cla, ast, QStringLiteral("Bellis"), {"1", "1", "1", "2"});
    b.genere(12, Div, Cla, ros, QStringLiteral("Rosa"), {"1", "1", "2", "3"});
    auto specie = [&](const QString &fam, const QString &gen, const char *sp, int id) {
        b.specie(Div, Cla, fam, gen, QString::fromLatin1(sp), id);
    };
    // A photograph is stored under the full name "Genus species". ord gives its order, and a null
    // autore leaves the author empty.
    auto foto = [&](const QString &fam, const QString &gen, const char *sp, const char *nome, int ord, const QVariant &autore) {
        b.foto(Div, Cla, fam, gen, gen + QLatin1Char(' ') + QString::fromLatin1(sp), QString::fromLatin1(nome), ord, false, autore);
    };
    specie(ast, QStringLiteral("Achillea"), "millefolium", 1);
    foto(ast, QStringLiteral("Achillea"), "millefolium", "a1.jpg", 0, QStringLiteral("Ada"));
    specie(ast, QStringLiteral("Bellis"), "perennis", 2);
    specie(ast, QStringLiteral("Bellis"), "rosea", 3);
    specie(ros, QStringLiteral("Rosa"), "canina", 4);
    foto(ros, QStringLiteral("Rosa"), "canina", "c1.jpg", 0, QStringLiteral("Anna"));
    // c2.jpg has no author.
    foto(ros, QStringLiteral("Rosa"), "canina", "c2.jpg", 1, QVariant());
    specie(ros, QStringLiteral("Rosa"), "doppia", 5);
    foto(ros, QStringLiteral("Rosa"), "doppia", "d1.jpg", 0, QStringLiteral("Dora"));
    foto(ros, QStringLiteral("Rosa"), "doppia", "d2.jpg", 1, QStringLiteral("Dora"));
    // d1.jpg is listed twice for doppia, with ord 0 and 2, so the selection must keep duplicates.
    foto(ros, QStringLiteral("Rosa"), "doppia", "d1.jpg", 2, QStringLiteral("Dora"));
    // nuda has no photograph.
    specie(ros, QStringLiteral("Rosa"), "nuda", 6);
    // una has a single photograph with no author.
    specie(ros, QStringLiteral("Rosa"), "una", 7);
    foto(ros, QStringLiteral("Rosa"), "una", "u1.jpg", 0, QVariant());
    sinonimoInLista(b, QStringLiteral("Rosa"), QStringLiteral("sempervirens"), QStringLiteral("Rosa"), QStringLiteral("canina"),
                    QStringLiteral("4"));
    // fantasma points to "Rosa assente", id 99, which is in neither table.
    sinonimoInLista(b, QStringLiteral("Rosa"), QStringLiteral("fantasma"), QStringLiteral("Rosa"), QStringLiteral("assente"),
                    QStringLiteral("99"));
    // These two synonyms exist only in SASpecie. Together with sempervirens they give canina three
    // synonyms.
    for (const char *s : {"Rosa montana", "Rosa agrestis"})
        b.riga(QStringLiteral("SASpecie"), {{QStringLiteral("ListaGeneri"), QString::fromLatin1(s)},
                                            {QStringLiteral("Sin"), QStringLiteral("SIN")}, {QStringLiteral("IdValido"), QStringLiteral("4")}});
}

// The photographs' proportions: canina's first is a portrait, the others and the fallbacks landscape.
bool scriviFoto(const BaseProva &b)
{
    // Only the proportions matter. c1.jpg is 30×40, the one portrait, while the others are wider
    // than tall.
    const struct { const char *nome; QSize s; } file[] = {
        {"a1.jpg", {40, 30}}, {"c1.jpg", {30, 40}}, {"c2.jpg", {40, 30}}, {"d1.jpg", {40, 30}},
        {"d2.jpg", {40, 30}}, {"u1.jpg", {48, 32}}};
    // Stops at the first file that cannot be written.
    for (const auto &f : file)
        if (!BaseProva::jpeg(b.cartellaFoto() + QLatin1Char('/') + QString::fromLatin1(f.nome), f.s))
            return false;
    return true;
}

ListaDati *lista(Tesmi1 *w, bool perSpecie)
{
    return perSpecie ? presente<ListaDati>(w, "ListaSpecie_ord_Specie")
                     : presente<ListaDati>(w, "ListaSpecie_ord_Genere");
}

// Clicks the first entry whose text matches exactly. If none matches, the test fails with the
// missing text.
void scegli(ListaDati *l, const QString &voce)
{
    for (int i = 0; i < l->ListCount(); ++i) {
        if (l->List(i) == voce) {
            l->clicca(i);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no entry %1").arg(voce)));
}

// Entry texts in list order.
QStringList voci(const CasellaElenco *l)
{
    QStringList v;
    for (int i = 0; i < l->ListCount(); ++i)
        v << l->List(i);
    return v;
}

QStringList voci(const QComboBox *c)
{
    QStringList v;
    for (int i = 0; i < c->count(); ++i)
        v << c->itemText(i);
    return v;
}

// Only the file name is compared, so the folder the atlas loads from does not matter.
QString fileMostrato(const ImageBox *b)
{
    return QFileInfo(b->fileImmagine()).fileName();
}

} // namespace

class TestAtlanteListe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sinonimo_data();
    void sinonimo();
    void senzaFoto_data();
    void senzaFoto();
    void unaFoto_data();
    void unaFoto();
    void doppioniInOrdineDiGriglia();
    void opzioniNonToccanoLaScheda();
    void trova_data();
    void trova();
    void trovaConIlTastoInvio();
    void specieAssente_data();
    void specieAssente();
    void passoCheFallisce();
    void chiaveConApostrofo_data();
    void chiaveConApostrofo();

private:
    // The recorders live for the whole test case. cleanup requires them to be empty after every
    // test.
    Registratori m_registratori;
    // One archive, written once in initTestCase, serves every test that does not build its own.
    std::unique_ptr<BaseProva> m_base;
    // The atlas opened in init. The tests that reopen it assign it again.
    Tesmi1 *w = nullptr;
};

// Both the archive and its photograph files must exist before any atlas opens.
void TestAtlanteListe::initTestCase()
{
    m_base = std::make_unique<BaseProva>();
    riempi(*m_base);
    QVERIFY(m_base->scrivi());
    QVERIFY(scriviFoto(*m_base));
}

// Each test gets a freshly opened atlas, so no choice carries over from an earlier test.
void TestAtlanteListe::init()
{
    w = apriAtlante();
    QVERIFY(w);
}

void TestAtlanteListe::cleanup()
{
    // Any message a test leaves fails it here. passoCheFallisce clears its own messages first.
    QCOMPARE(m_registratori.messaggi, QStringList());
    w = nullptr;
    chiudiTutto();
}

void TestAtlanteListe::sinonimo_data()
{
    QTest::addColumn<bool>("perSpecie");
    QTest::addColumn<QString>("voce");
    QTest::newRow("by genus") << false << "Rosa sempervirens";
    QTest::newRow("by species") << true << "sempervirens Rosa";
}

void TestAtlanteListe::sinonimo()
{
    QFETCH(bool, perSpecie);
    QFETCH(QString, voce);
    // The option is clicked first, so the by-species list is the one shown when the entry is
    // clicked.
    if (perSpecie)
        presente<QRadioButton>(w, "Option2")->click();
    ListaDati *l = lista(w, perSpecie);
    scegli(l, voce);
    // The valid species, with its synonyms and photographs; the clicked entry stays selected.
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Rosa canina L."));
    QCOMPARE(voci(presente<QComboBox>(w, "ListaSinonimi")),
             QStringList({"Rosa agrestis", "Rosa montana", "Rosa sempervirens"}));
    QCOMPARE(voci(presente<CasellaElenco>(w, "lstFotoSelezionate")), QStringList({"c1.jpg", "c2.jpg"}));
    QCOMPARE(TesmiMod::num_FotoSelezionate, 2);
    QCOMPARE(presente<CasellaElenco>(w, "lstFotoSelezionate")->ListIndex(), 0);
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), QStringLiteral("c1.jpg"));
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoTmp")), QStringLiteral("c1.jpg"));
    // The criterion holds the current file name in single quotes.
    QCOMPARE(w->CriterioFoto, QStringLiteral("'c1.jpg'"));
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral("Anna"));
    QCOMPARE(l->Text(), voce);
    // 4781.25 twips is exactly half the 9562.5 that the landscape u1.jpg gets in unaFoto, because
    // c1.jpg is a portrait.
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), 4781.25);
}

void TestAtlanteListe::senzaFoto_data()
{
    QTest::addColumn<bool>("perSpecie");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("riserva");
    QTest::newRow("by genus") << false << "Rosa nuda" << "Immagine_non_disponibile.jpg";
    // Each list order expects its own fallback file name.
    QTest::newRow("by species") << true << "nuda Rosa" << "_immagine_non_disponibile.jpg";
}

void TestAtlanteListe::senzaFoto()
{
    QFETCH(bool, perSpecie);
    QFETCH(QString, voce);
    QFETCH(QString, riserva);
    // Choosing canina and stepping to its second photograph shows FotoSx, so the test can see that
    // choosing nuda hides it.
    scegli(presente<ListaDati>(w, "ListaSpecie_ord_Genere"), QStringLiteral("Rosa canina"));
    w->FotoDx_Click();
    QVERIFY(visibile(presente<ImageBox>(w, "FotoSx")));
    if (perSpecie)
        presente<QRadioButton>(w, "Option2")->click();

    scegli(lista(w, perSpecie), voce);
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), riserva);
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoDx")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoSx")));
    // With no photograph, the author is a single space, not an empty string.
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral(" "));
    QCOMPARE(TesmiMod::num_FotoSelezionate, 0);
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Rosa nuda L."));
    // The measuring box keeps canina's portrait, so the fit keeps its proportions.
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoTmp")), QStringLiteral("c1.jpg"));
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), 4781.25);
}

void TestAtlanteListe::unaFoto_data()
{
    QTest::addColumn<bool>("perSpecie");
    QTest::newRow("by genus") << false;
    QTest::newRow("by species") << true;
}

void TestAtlanteListe::unaFoto()
{
    QFETCH(bool, perSpecie);
    // Stepping to canina's second photograph first shows that choosing una resets the index to 0.
    scegli(presente<ListaDati>(w, "ListaSpecie_ord_Genere"), QStringLiteral("Rosa canina"));
    w->FotoDx_Click();
    if (perSpecie)
        presente<QRadioButton>(w, "Option2")->click();
    scegli(lista(w, perSpecie), perSpecie ? QStringLiteral("una Rosa") : QStringLiteral("Rosa una"));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoDx")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoSx")));
    QCOMPARE(TesmiMod::indice_FotoSelezionata, 0);
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral(" "));
    // u1.jpg is landscape and gets the full 9562.5-twip width.
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), 9562.5);
}

void TestAtlanteListe::doppioniInOrdineDiGriglia()
{
    scegli(presente<ListaDati>(w, "ListaSpecie_ord_Genere"), QStringLiteral("Rosa doppia"));
    QStringList attese;
    // The expectation is built from the complete photo grid. Row 0 is the heading, column 2 the
    // full name and column 5 the file name, so the selection must follow the grid order,
    // duplicates included.
    Griglia *g = presente<Griglia>(w, "mshListaFotoCpl");
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == QLatin1String("Rosa doppia"))
            attese << g->TextMatrix(r, 5);
    QCOMPARE(attese.size(), 3);
    QCOMPARE(attese.count(QStringLiteral("d1.jpg")), 2);
    QCOMPARE(voci(presente<CasellaElenco>(w, "lstFotoSelezionate")), attese);
    QCOMPARE(TesmiMod::num_FotoSelezionate, 3);
}

void TestAtlanteListe::opzioniNonToccanoLaScheda()
{
    QVERIFY(!presente<QRadioButton>(w, "Option1")->isChecked());
    QVERIFY(!presente<QRadioButton>(w, "Option2")->isChecked());
    scegli(presente<ListaDati>(w, "ListaSpecie_ord_Genere"), QStringLiteral("Rosa canina"));
    w->FotoDx_Click();
    // The visible state is captured as strings, so a single comparison covers the card, the
    // photograph, the selection, the index and the synonyms.
    const auto stato = [this] {
        return QStringList{presente<Etichetta>(w, "LabelNome")->Caption(),
                           presente<Etichetta>(w, "LabelDescrizione")->Caption(),
                           presente<Etichetta>(w, "LabelAutoreFoto")->Caption(),
                           fileMostrato(presente<ImageBox>(w, "FotoCorrente")),
                           voci(presente<CasellaElenco>(w, "lstFotoSelezionate")).join(QLatin1Char(',')),
                           QString::number(TesmiMod::indice_FotoSelezionata),
                           voci(presente<QComboBox>(w, "ListaSinonimi")).join(QLatin1Char(','))};
    };
    const QStringList prima = stato();

    // Switching the order only swaps which list is shown. Neither option changes the chosen
    // species or photograph.
    presente<QRadioButton>(w, "Option2")->click();
    QVERIFY(visibile(presente<ListaDati>(w, "ListaSpecie_ord_Specie")));
    QVERIFY(!visibile(presente<ListaDati>(w, "ListaSpecie_ord_Genere")));
    QCOMPARE(stato(), prima);
    presente<QRadioButton>(w, "Option1")->click();
    QVERIFY(visibile(presente<ListaDati>(w, "ListaSpecie_ord_Genere")));
    QVERIFY(!visibile(presente<ListaDati>(w, "ListaSpecie_ord_Specie")));
    QCOMPARE(stato(), prima);
    // FotoSx still shows, so the index set by FotoDx_Click has survived both clicks.
    QVERIFY(visibile(presente<ImageBox>(w, "FotoSx")));
}

void TestAtlanteListe::trova_data()
{
    QTest::addColumn<bool>("perSpecie");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("primaVisibile");
    // Every search starts with entry 1 on top.
    QTest::newRow("empty box") << false << "" << 0;
    // The match is a case-insensitive prefix. "ros" first matches "Rosa canina" at index 3,
    // whatever the case typed.
    QTest::newRow("ros") << false << "ros" << 3;
    QTest::newRow("ROS") << false << "ROS" << 3;
    QTest::newRow("rOs") << false << "rOs" << 3;
    // "rosa NUDA" matches the whole of "Rosa nuda", the seventh entry, at index 6.
    QTest::newRow("a whole entry") << false << "rosa NUDA" << 6;
    // No entry starts with this text, so the list stays at entry 1.
    QTest::newRow("longer than every entry") << false << "Rosa sempervirens var. longissima" << 1;
    QTest::newRow("no entry") << false << "Zea" << 1;
    // In the by-species order, "rosea Bellis" is the first entry starting with "ros", at index 6.
    QTest::newRow("ros, by species") << true << "ros" << 6;
    QTest::newRow("empty box, by species") << true << "" << 0;
}

void TestAtlanteListe::trova()
{
    QFETCH(bool, perSpecie);
    QFETCH(QString, testo);
    QFETCH(int, primaVisibile);
    if (perSpecie)
        presente<QRadioButton>(w, "Option2")->click();
    ListaDati *l = lista(w, perSpecie);
    QCOMPARE(presente<ListaDati>(w, "ListaSpecie_ord_Genere")->List(3), QStringLiteral("Rosa canina"));
    QCOMPARE(presente<ListaDati>(w, "ListaSpecie_ord_Specie")->List(6), QStringLiteral("rosea Bellis"));
    // The list searched and the other list start at different tops. The search must move only the
    // one shown.
    l->setTopIndex(1);
    ListaDati *altra = lista(w, !perSpecie);
    altra->setTopIndex(2);

    presente<QLineEdit>(w, "Trova")->setText(testo);
    // Key code 13 is Enter, the key that starts the search.
    w->Trova_KeyDown(13);
    QCOMPARE(l->TopIndex(), primaVisibile);
    QCOMPARE(altra->TopIndex(), 2);
    // Nothing is selected and no species chosen.
    QCOMPARE(l->Text(), QString());
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Regno Plantae"));
}

void TestAtlanteListe::trovaConIlTastoInvio()
{
    presente<ListaDati>(w, "ListaSpecie_ord_Genere")->setTopIndex(1);
    presente<QLineEdit>(w, "Trova")->setFocus();
    // Typing alone does not move the list. Only Return searches, and "rosa u" brings "Rosa una",
    // at index 8, to the top.
    QTest::keyClicks(presente<QLineEdit>(w, "Trova"), QStringLiteral("rosa u"));
    QCOMPARE(presente<QLineEdit>(w, "Trova")->text(), QStringLiteral("rosa u"));
    QCOMPARE(presente<ListaDati>(w, "ListaSpecie_ord_Genere")->TopIndex(), 1);
    QTest::keyClick(presente<QLineEdit>(w, "Trova"), Qt::Key_Return);
    QCOMPARE(presente<ListaDati>(w, "ListaSpecie_ord_Genere")->TopIndex(), 8);
}

void TestAtlanteListe::specieAssente_data()
{
    QTest::addColumn<bool>("perSpecie");
    QTest::addColumn<QString>("voce");
    QTest::newRow("by genus") << false << "Rosa fantasma";
    QTest::newRow("by species") << true << "fantasma Rosa";
}

void TestAtlanteListe::specieAssente()
{
    QFETCH(bool, perSpecie);
    QFETCH(QString, voce);
    scegli(presente<ListaDati>(w, "ListaSpecie_ord_Genere"), QStringLiteral("Rosa canina"));
    // The count is kept so the test can show that choosing a missing species does not change the
    // list.
    const int specie = presente<ListaDati>(w, "ListaSpecie_ord_Genere")->ListCount();
    if (perSpecie)
        presente<QRadioButton>(w, "Option2")->click();

    // The synonym's valid name, Rosa assente, is not in the archive.
    scegli(lista(w, perSpecie), voce);
    // For a missing species, the card shows the valid name without an author suffix, and the
    // description says the species is not in the archive.
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Rosa assente"));
    QVERIFY(presente<Etichetta>(w, "LabelDescrizione")
                ->Caption()
                .contains(QStringLiteral("non \u00E8 presente nell'archivio")));
    QVERIFY(visibile(presente<Etichetta>(w, "LabelDescrizione")));
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), QStringLiteral("_immagine_non_disponibile.jpg"));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoDx")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoSx")));
    QVERIFY(!visibile(presente<QComboBox>(w, "ListaSinonimi")));
    QVERIFY(!visibile(presente<ImageBox>(w, "Smile", 0)));
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral(" "));
    QCOMPARE(presente<ListaDati>(w, "ListaSpecie_ord_Genere")->ListCount(), specie);
    QCOMPARE(lista(w, perSpecie)->Text(), voce);

    // The window goes on.
    scegli(lista(w, perSpecie), perSpecie ? QStringLiteral("canina Rosa") : QStringLiteral("Rosa canina"));
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Rosa canina L."));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoDx")));
}

// The photo table without its author column: the by-genus choice goes on past the failing step
// (blank author, card and fit made) and then says what failed; the by-species choice stops there.
void TestAtlanteListe::passoCheFallisce()
{
    // The shared atlas is closed, and a separate archive without the author column is written and
    // opened.
    chiudiTutto();
    BaseProva b;
    riempi(b);
    b.sqlAggiuntivo(QStringLiteral("ALTER TABLE Tesmi_Foto DROP COLUMN AutoreFoto;"));
    QVERIFY(b.scrivi());
    QVERIFY(scriviFoto(b));
    w = apriAtlante();
    QVERIFY(w);

    scegli(presente<ListaDati>(w, "ListaSpecie_ord_Genere"), QStringLiteral("Rosa canina"));
    // On the by-genus path, the author is blank but the card, the synonyms and the fit are still
    // made, and then one error names AutoreFoto.
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral(" "));
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Rosa canina L."));
    QCOMPARE(voci(presente<QComboBox>(w, "ListaSinonimi")).size(), 3);
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), 4781.25);
    QCOMPARE(m_registratori.messaggi.size(), 1);
    QVERIFY(m_registratori.messaggi[0].startsWith(QStringLiteral("Messaggio di Errore|")));
    QVERIFY(m_registratori.messaggi[0].contains(QStringLiteral("AutoreFoto")));

    presente<QRadioButton>(w, "Option2")->click();
    // On the by-species path, the choice stops at the failing step. A second message is recorded,
    // and the card still shows canina from before.
    scegli(presente<ListaDati>(w, "ListaSpecie_ord_Specie"), QStringLiteral("una Rosa"));
    QCOMPARE(m_registratori.messaggi.size(), 2);
    QVERIFY(m_registratori.messaggi[1].contains(QStringLiteral("AutoreFoto")));
    QCOMPARE(presente<Etichetta>(w, "LabelNome")->Caption(), QStringLiteral("Rosa canina L."));
    // Messages are cleared so the check in cleanup passes, and the window is closed here.
    m_registratori.messaggi.clear();
    chiudiTutto();
    w = nullptr;
}

// A species key with an apostrophe, reached from either list, through a synonym and from a
// thumbnail: every query that takes the key finds the species, its card and its photographs.
void TestAtlanteListe::chiaveConApostrofo_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("voce");
    QTest::newRow("by genus") << "genere" << "Potentilla dell'isola";
    QTest::newRow("by species") << "specie" << "dell'isola Potentilla";
    QTest::newRow("synonym") << "genere" << "Potentilla dell'altra";
    QTest::newRow("thumbnail") << "miniatura" << "";
}

void TestAtlanteListe::chiaveConApostrofo()
{
    QFETCH(QString, via);
    QFETCH(QString, voce);
    chiudiTutto();
    BaseProva b;
    riempi(b);
    const QString pot = QStringLiteral("Potentilla"), isola = QStringLiteral("dell'isola");
    // Potentilla gets its own genus and tree codes. Its species carries an extra Com value and two
    // photographs, pi1.jpg first.
    b.genere(13, Div, Cla, QStringLiteral("Rosaceae"), pot, {"1", "1", "2", "4"});
    b.specie(Div, Cla, QStringLiteral("Rosaceae"), pot, isola, 20, {{QStringLiteral("Com"), QStringLiteral("COMMESTIBILE")}});
    b.foto(Div, Cla, QStringLiteral("Rosaceae"), pot, QStringLiteral("Potentilla dell'isola"), QStringLiteral("pi1.jpg"), 0, true,
           QStringLiteral("Ida"));
    b.foto(Div, Cla, QStringLiteral("Rosaceae"), pot, QStringLiteral("Potentilla dell'isola"), QStringLiteral("pi2.jpg"), 1);
    // The synonym "dell'altra" points to "dell'isola" through id 20, so the apostrophe appears on
    // both sides of that lookup.
    sinonimoInLista(b, pot, QStringLiteral("dell'altra"), pot, isola, QStringLiteral("20"));
    QVERIFY(b.scrivi());
    w = apriAtlante();
    QVERIFY(w);

    // The thumbnail path clicks the Potentilla tree node with the mouse, shows page 2, and clicks
    // the first thumbnail. This reaches the species without using either list.
    if (via == QLatin1String("miniatura")) {
        auto *albero = w->findChild<Albero *>(QStringLiteral("Sistematica"));
        int nodo = 0;
        // Scans nodes 1 to numeroNodi. When several nodes have the text, the last one found is
        // used.
        for (int i = 1; i <= albero->numeroNodi(); ++i)
            if (albero->testo(i) == pot)
                nodo = i;
        QVERIFY(nodo > 0);
        // The node is scrolled into view first, so its rectangle is on screen and the click lands
        // on it.
        albero->scrollToItem(albero->nodo(nodo));
        QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(albero->nodo(nodo)).center());
        w->findChild<SchedeTab *>(QStringLiteral("SSTab1"))->setTab(2);
        ImageBox *miniatura = nullptr;
        for (ImageBox *i : w->findChildren<ImageBox *>(QStringLiteral("Foto")))
            if (i->indice() == 1)
                miniatura = i;
        // The thumbnail with index 1 must exist and be shown before it can be clicked.
        QVERIFY(miniatura && visibile(miniatura));
        // The pointer moves over the thumbnail before the press, as a real hover and click would.
        muoviSopra(miniatura);
        QTest::mouseClick(miniatura, Qt::LeftButton, {}, miniatura->rect().center());
    } else {
        if (via == QLatin1String("specie"))
            w->findChild<QRadioButton *>(QStringLiteral("Option2"))->click();
        scegli(w->findChild<ListaDati *>(via == QLatin1String("specie") ? QStringLiteral("ListaSpecie_ord_Specie")
                                                                          : QStringLiteral("ListaSpecie_ord_Genere")),
               voce);
    }

    auto caption = [&](const char *nome) { return w->findChild<Etichetta *>(QString::fromLatin1(nome))->Caption(); };
    // All four routes must end in the same card, author, synonym, selection and photograph.
    QCOMPARE(caption("LabelNome"), QStringLiteral("Potentilla dell'isola L."));
    QCOMPARE(caption("LabelDescrizione"), QStringLiteral("Descrizione di Potentilla dell'isola"));
    QCOMPARE(caption("LabelAutoreFoto"), QStringLiteral("Ida"));
    QCOMPARE(voci(w->findChild<QComboBox *>(QStringLiteral("ListaSinonimi"))), QStringList{"Potentilla dell'altra"});
    QCOMPARE(voci(w->findChild<CasellaElenco *>(QStringLiteral("lstFotoSelezionate"))), QStringList({"pi1.jpg", "pi2.jpg"}));
    QCOMPARE(fileMostrato(w->findChild<ImageBox *>(QStringLiteral("FotoCorrente"))), QStringLiteral("pi1.jpg"));
    QVERIFY(visibile(w->findChild<QWidget *>(QStringLiteral("FotoDx"))));
}

QTEST_MAIN(TestAtlanteListe)
#include "tst_atlante_liste.moc"
