// The photo viewer: the fit, the enlarged view and back, the steps through a species'
// photographs with their authors and captions, the hand over the photograph.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"

#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/pulsante.h"
#include "controls/schede_tab.h"
#include "common/tesmi_mod.h"
#include "controls/twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <memory>

namespace {

// Taxonomic path shared by every species and photograph written in initTestCase, so every entry of
// the by-genus list reads "Rosa <species>".
const QString Div = QStringLiteral("Magnoliophyta"), Cla = QStringLiteral("Magnoliopsida"),
              Fam = QStringLiteral("Rosaceae"), Gen = QStringLiteral("Rosa");

// An invalid dimensione means no picture file is written for that photograph; an invalid autore or
// didascalia means the photograph has none.
struct Foto { const char *nome; QSize dimensione; QVariant autore; QVariant didascalia; };

// Chooses a species in the by-genus list, as a click on its entry does.
void scegli(Tesmi1 *w, const QString &chiave)
{
    // Linear scan over the list entries; when keys repeat, the first match is the one clicked.
    ListaDati *l = presente<ListaDati>(w, "ListaSpecie_ord_Genere");
    for (int i = 0; i < l->ListCount(); ++i) {
        if (l->List(i) == chiave) {
            l->clicca(i);
            return;
        }
    }
    // Reached only when no entry equals the key.
    QFAIL(qPrintable(QStringLiteral("no entry %1").arg(chiave)));
}

QString fileMostrato(const ImageBox *b)
{
    // Only the file name is compared, so the folder the photographs are loaded from does not
    // matter to the checks.
    return QFileInfo(b->fileImmagine()).fileName();
}

void clic(QWidget *w)
{
    // The click lands in the centre of the widget, so it hits the control itself and not a
    // neighbour at its edge.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

// A control of the window by name and, for a control array, element index.
QWidget *controllo(QWidget *finestra, const QString &nome, int indice = -1)
{
    // With a negative index, the first child with that name is returned, whatever its type; with
    // an index, only an ImageBox whose own indice() matches can be returned, so other types never
    // match.
    for (QWidget *c : finestra->findChildren<QWidget *>(nome)) {
        auto *i = qobject_cast<ImageBox *>(c);
        if (indice < 0 || (i && i->indice() == indice))
            return c;
    }
    return nullptr;
}

// The window's own control drawn at a point of the window: the topmost one there.
QWidget *inCima(QWidget *finestra, QPoint p)
{
    // childAt gives the deepest widget at the point; walking up to a direct child of the window
    // makes the result comparable with what controllo returns. The result is null when nothing is
    // drawn there.
    QWidget *c = finestra->childAt(p);
    while (c && c->parentWidget() != finestra)
        c = c->parentWidget();
    return c;
}

} // namespace

class TestAtlanteVisore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void adatta_data();
    void adatta();
    void ingrandireSenzaSpecie();
    void passi_data();
    void passi();
    void fotoMancanteNeiPassi();
    void ingrandireERidurre_data();
    void ingrandireERidurre();
    void ingrandireDopoIPassi();
    void strati();
    void manoSullaFoto();

private:
    // Must stay empty for the whole test: cleanup fails any test that left a recorded message.
    Registratori m_registratori;
    // Built once in initTestCase and shared by all tests, which only read it.
    std::unique_ptr<BaseProva> m_base;
    // Author and caption of each photograph, by file name.
    QHash<QString, Foto> m_foto;
    // A fresh window opened by init for each test and dropped in cleanup.
    Tesmi1 *w = nullptr;
};

void TestAtlanteVisore::initTestCase()
{
    m_base = std::make_unique<BaseProva>();
    BaseProva &b = *m_base;
    b.genere(10, Div, Cla, Fam, Gen, {"1", "1", "1", "1"});
    // 900 letters cycling a to z: the long description that makes "Rosa tre" show the VScroll1 bar
    // in ingrandireERidurre.
    QString lunga;
    for (int i = 0; i < 900; ++i)
        lunga += QChar(u'a' + i % 26);
    // q43, q34 and q32 hold one photograph each in 4:3, 3:4 and 3:2. "tre" mixes photographs with
    // and without author or caption. "buco" has a second photograph with no size, so no file is
    // written for it.
    struct Specie { const char *sp; QVariantMap extra; std::vector<Foto> foto; };
    const std::vector<Specie> specie = {
        {"q43", {}, {{"q43.jpg", {40, 30}, "A", {}}}},
        {"q34", {}, {{"q34.jpg", {30, 40}, "A", {}}}},
        {"q32", {}, {{"q32.jpg", {48, 32}, "A", {}}}},
        {"tre", {{QStringLiteral("DescrizioneSpecie"), lunga}},
         {{"t1.jpg", {40, 30}, "Anna", "Didascalia 1"}, {"t2.jpg", {30, 40}, {}, "Didascalia 2"}, {"t3.jpg", {48, 32}, "Carlo", {}}}},
        {"una", {}, {{"u1.jpg", {40, 30}, "Bruno", "Unica"}}},
        {"buco", {}, {{"b1.jpg", {40, 30}, "Dino", {}}, {"b2.jpg", {}, "Elio", "Manca"}}},
    };
    // Ids are given in list order starting at 1, so "tre" gets id 4, the IdValido of the synonym
    // row below.
    int id = 0;
    for (const Specie &s : specie) {
        b.specie(Div, Cla, Fam, Gen, QString::fromLatin1(s.sp), ++id, s.extra);
        // The order of the photographs within a species starts at 0 and follows the list.
        int ord = 0;
        for (const Foto &f : s.foto) {
            b.foto(Div, Cla, Fam, Gen, Gen + QLatin1Char(' ') + QString::fromLatin1(s.sp), QString::fromLatin1(f.nome), ord++,
                   false, f.autore, f.didascalia);
            // Keyed by file name alone; the names are distinct across species, so no entry
            // overwrites another.
            m_foto.insert(QString::fromLatin1(f.nome), f);
        }
    }
    // Synonyms of "Rosa tre", for the combo box in the enlarged view.
    b.riga(QStringLiteral("SASpecie"), {{QStringLiteral("ListaGeneri"), QStringLiteral("Rosa altra")},
                                        {QStringLiteral("Sin"), QStringLiteral("SIN")}, {QStringLiteral("IdValido"), QStringLiteral("4")}});
    QVERIFY(b.scrivi());
    // Only photographs with a valid size get a JPEG file. b2.jpg gets none, which
    // fotoMancanteNeiPassi relies on.
    for (const Foto &f : std::as_const(m_foto))
        if (f.dimensione.isValid())
            QVERIFY(BaseProva::jpeg(b.cartellaFoto() + QLatin1Char('/') + QString::fromLatin1(f.nome), f.dimensione));
}

void TestAtlanteVisore::init()
{
    // Each test starts from a newly opened atlas, so selections and the enlarged view never carry
    // over between tests.
    w = apriAtlante();
    QVERIFY(w);
}

void TestAtlanteVisore::cleanup()
{
    QCOMPARE(m_registratori.messaggi, QStringList());
    w = nullptr;
    // The window is forgotten before everything is closed, so no test can reach a deleted window
    // through w.
    chiudiTutto();
}

void TestAtlanteVisore::adatta_data()
{
    // The fitted height is always 6375 and the enlarged height 10335. The widths follow the
    // picture's proportions. For 4:3: 6375 × 4/3 = 8500 and 10335 × 4/3 = 13780. For 3:4: 6375 ×
    // 3/4 = 4781.25 and 10335 × 3/4 = 7751.25.
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<double>("larghezza");
    QTest::addColumn<double>("larghezzaIngrandita");
    QTest::newRow("4:3") << "Rosa q43" << 8500.0 << 13780.0;
    QTest::newRow("3:4") << "Rosa q34" << 4781.25 << 7751.25;
    // Wider than the box's start width: not bounded.
    QTest::newRow("3:2") << "Rosa q32" << 9562.5 << 15502.5;
}

void TestAtlanteVisore::adatta()
{
    QFETCH(QString, chiave);
    QFETCH(double, larghezza);
    QFETCH(double, larghezzaIngrandita);
    scegli(w, chiave);
    // The fit keeps the height fixed and derives only the width from the proportions.
    QCOMPARE(Twips::height(presente<ImageBox>(w, "FotoCorrente")), 6375.0);
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), larghezza);
    QCOMPARE(Twips::left(presente<ImageBox>(w, "FotoCorrente")), 120.0);
    QCOMPARE(Twips::top(presente<ImageBox>(w, "FotoCorrente")), 120.0);

    // A click on the fitted photograph swaps it for the enlarged one.
    clic(presente<ImageBox>(w, "FotoCorrente"));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoMax")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoCorrente")));
    QCOMPARE(Twips::height(presente<ImageBox>(w, "FotoMax")), 10335.0);
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoMax")), larghezzaIngrandita);
    QCOMPARE(Twips::left(presente<ImageBox>(w, "FotoMax")), 120.0);
    QVERIFY(presente<ImageBox>(w, "FotoMax")->Stretch());
    // Both boxes show the same file, and the enlarged box stretches the picture to its own size.
    QCOMPARE(presente<ImageBox>(w, "FotoMax")->fileImmagine(), presente<ImageBox>(w, "FotoCorrente")->fileImmagine());
    // The enlargement fits the enlarged photograph only.
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), larghezza);
}

void TestAtlanteVisore::ingrandireSenzaSpecie()
{
    // The measuring box still has its start size, 2295 x 1575.
    clic(presente<ImageBox>(w, "FotoCorrente"));
    QCOMPARE(Twips::height(presente<ImageBox>(w, "FotoMax")), 10335.0);
    // 10335 × 2295 / 1575 = 15059.571…; it is computed in single precision here so that the
    // comparison with the stored value is exact.
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoMax")), double(float(10335.0 * 2295.0 / 1575.0)));
    // Checks the same value against the plain decimal, to within half a hundredth.
    QVERIFY(qAbs(Twips::width(presente<ImageBox>(w, "FotoMax")) - 15059.57) < 0.005);
    // With no species chosen, the name line of the enlarged view shows the kingdom.
    QCOMPARE(presente<Etichetta>(w, "LabelNomeMax")->Caption(), QStringLiteral("Regno Plantae"));
}

// A step sequence: D next, S previous. After each step: the index, the next and previous arrows,
// and whether the photograph's own caption is shown in place of the species description.
void TestAtlanteVisore::passi_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("passi");
    QTest::addColumn<QList<int>>("indici");
    // First letter: whether the next arrow shows. Second letter: whether the previous arrow shows.
    // "-" means hidden.
    QTest::addColumn<QString>("frecce");       // per step: "DS", "D-", "-S", "--"
    QTest::addColumn<QList<bool>>("didascalie");
    // D on the single photograph stays at index 0 and hides both arrows.
    QTest::newRow("one photograph") << "Rosa una" << "D" << QList<int>{0} << "--" << QList<bool>{true};
    // Trace: D to 1 with both arrows shown. D to 2, still with both shown. A third D stays at 2
    // and hides the next arrow. S back to 1. S to 0 hides the previous arrow and shows the species
    // description again.
    QTest::newRow("three photographs") << "Rosa tre" << "DDDSS" << QList<int>{1, 2, 2, 1, 0}
                                       << "DS DS -S DS D-" << QList<bool>{true, true, true, true, false};
}

void TestAtlanteVisore::passi()
{
    QFETCH(QString, chiave);
    QFETCH(QString, passi);
    QFETCH(QList<int>, indici);
    QFETCH(QString, frecce);
    QFETCH(QList<bool>, didascalie);

    scegli(w, chiave);
    QCOMPARE(TesmiMod::indice_FotoSelezionata, 0);
    // The next arrow shows on every species before any step, even one with a single photograph.
    QVERIFY(visibile(presente<ImageBox>(w, "FotoDx")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoSx")));
    QVERIFY(visibile(presente<Etichetta>(w, "LabelDescrizione")));
    QVERIFY(!visibile(presente<Etichetta>(w, "LabelDescrizioneFoto")));
    // Fitted width before any step, compared after each step.
    const double larghezza = Twips::width(presente<ImageBox>(w, "FotoCorrente"));
    const QStringList attese = frecce.split(QLatin1Char(' '));

    for (int p = 0; p < passi.size(); ++p) {
        const QString passo = QStringLiteral("step %1").arg(p + 1);
        clic(passi[p] == QLatin1Char('D') ? presente<ImageBox>(w, "FotoDx") : presente<ImageBox>(w, "FotoSx"));
        const int i = indici[p];
        QCOMPARE(TesmiMod::indice_FotoSelezionata, i);
        // The hidden list box of the species' photographs follows the selected index.
        QCOMPARE(presente<CasellaElenco>(w, "lstFotoSelezionate")->ListIndex(), i);
        const QString nome = presente<CasellaElenco>(w, "lstFotoSelezionate")->List(i);
        QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), nome);
        // The photograph criterion is the file name in single quotes.
        QCOMPARE(w->CriterioFoto, QLatin1Char('\'') + nome + QLatin1Char('\''));
        QVERIFY2(visibile(presente<ImageBox>(w, "FotoDx")) == (attese[p][0] == QLatin1Char('D')), qPrintable(passo));
        QVERIFY2(visibile(presente<ImageBox>(w, "FotoSx")) == (attese[p][1] == QLatin1Char('S')), qPrintable(passo));

        const Foto f = m_foto.value(nome);
        // With no author, the author label holds one blank and not an empty text.
        QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(),
                 f.autore.isValid() ? f.autore.toString() : QStringLiteral(" "));
        // The photograph's own caption, unless it has none or the step came back to the first.
        const bool didascalia = didascalie[p] && f.didascalia.isValid();
        QVERIFY2(visibile(presente<Etichetta>(w, "LabelDescrizioneFoto")) == didascalia, qPrintable(passo));
        QVERIFY2(visibile(presente<Etichetta>(w, "LabelDescrizione")) == !didascalia, qPrintable(passo));
        if (didascalia)
            QCOMPARE(presente<Etichetta>(w, "LabelDescrizioneFoto")->Caption(), f.didascalia.toString());
        // Steps never refit.
        QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), larghezza);
    }
}

void TestAtlanteVisore::fotoMancanteNeiPassi()
{
    scegli(w, QStringLiteral("Rosa buco"));
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), QStringLiteral("b1.jpg"));
    clic(presente<ImageBox>(w, "FotoDx"));
    // Only the picture is missing: author, caption and arrows as for any photograph.
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), QStringLiteral("_immagine_non_disponibile.jpg"));
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral("Elio"));
    QCOMPARE(presente<Etichetta>(w, "LabelDescrizioneFoto")->Caption(), QStringLiteral("Manca"));
    // On the missing picture, the previous arrow still leads back.
    QVERIFY(visibile(presente<ImageBox>(w, "FotoSx")));
    clic(presente<ImageBox>(w, "FotoSx"));
    QCOMPARE(fileMostrato(presente<ImageBox>(w, "FotoCorrente")), QStringLiteral("b1.jpg"));
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFoto")->Caption(), QStringLiteral("Dino"));
}

void TestAtlanteVisore::ingrandireERidurre_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<bool>("conSinonimiEBarra");
    // "Rosa tre" has the long description and a synonym row, so the bar and the synonym box show.
    // "Rosa q43" has neither.
    QTest::newRow("long description, synonyms") << "Rosa tre" << true;
    QTest::newRow("short description, no synonyms") << "Rosa q43" << false;
}

void TestAtlanteVisore::ingrandireERidurre()
{
    QFETCH(QString, chiave);
    QFETCH(bool, conSinonimiEBarra);
    scegli(w, chiave);
    QCOMPARE(visibile(presente<QScrollBar>(w, "VScroll1")), conSinonimiEBarra);
    QCOMPARE(visibile(presente<QComboBox>(w, "ListaSinonimi")), conSinonimiEBarra);
    const QString autore = presente<Etichetta>(w, "LabelAutoreFoto")->Caption();
    const double larghezza = Twips::width(presente<ImageBox>(w, "FotoCorrente"));
    // Controls around the photograph that the enlarged view hides and the return shows again.
    const QList<QWidget *> intorno = {
        presente<SchedeTab>(w, "SSTab1"),      presente<Etichetta>(w, "NomiTot"),
        presente<Etichetta>(w, "Label3"),      presente<Etichetta>(w, "Label4"),
        presente<QLineEdit>(w, "Trova"),       presente<Etichetta>(w, "LabelSchema"),
        presente<Etichetta>(w, "LabelGenere"), presente<Etichetta>(w, "LabelSignificato")};

    clic(presente<ImageBox>(w, "FotoCorrente"));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoCorrente")));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoMax")));
    for (QWidget *c : intorno)
        QVERIFY2(!visibile(c), qPrintable(c->objectName()));
    QVERIFY(!visibile(presente<QComboBox>(w, "ListaSinonimi")));
    QVERIFY(!visibile(presente<QScrollBar>(w, "VScroll1")));
    QVERIFY(!visibile(presente<Etichetta>(w, "LabelAutoreFoto")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoDx")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoSx")));
    QVERIFY(visibile(presente<Etichetta>(w, "LabelAutoreFotoMax")));
    QCOMPARE(presente<Etichetta>(w, "LabelAutoreFotoMax")->Caption(), autore);
    QVERIFY(visibile(presente<Etichetta>(w, "LabelNomeMax")));
    QCOMPARE(presente<Etichetta>(w, "LabelNomeMax")->Caption(), presente<Etichetta>(w, "LabelNome")->Caption());
    // The menu button moves for the enlarged view, to 14400, 8520, and back to 13680, 9600 on
    // return.
    QCOMPARE(Twips::left(presente<PulsanteGrafico>(w, "ComMenu")), 14400.0);
    QCOMPARE(Twips::top(presente<PulsanteGrafico>(w, "ComMenu")), 8520.0);

    // A click on the enlarged photograph returns to the normal view.
    clic(presente<ImageBox>(w, "FotoMax"));
    QVERIFY(visibile(presente<ImageBox>(w, "FotoCorrente")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoMax")));
    QVERIFY(!visibile(presente<Etichetta>(w, "LabelAutoreFotoMax")));
    QVERIFY(!visibile(presente<Etichetta>(w, "LabelNomeMax")));
    for (QWidget *c : intorno)
        QVERIFY2(visibile(c), qPrintable(c->objectName()));
    QVERIFY(visibile(presente<Etichetta>(w, "LabelAutoreFoto")));
    QCOMPARE(visibile(presente<QComboBox>(w, "ListaSinonimi")), conSinonimiEBarra);
    QCOMPARE(visibile(presente<QScrollBar>(w, "VScroll1")), conSinonimiEBarra);
    QCOMPARE(Twips::left(presente<PulsanteGrafico>(w, "ComMenu")), 13680.0);
    QCOMPARE(Twips::top(presente<PulsanteGrafico>(w, "ComMenu")), 9600.0);
    // The arrows come back only with the next species; the photograph keeps its size.
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoDx")));
    QVERIFY(!visibile(presente<ImageBox>(w, "FotoSx")));
    QCOMPARE(Twips::width(presente<ImageBox>(w, "FotoCorrente")), larghezza);
}

// A step loads the photograph alone: the enlargement still takes its proportions from the first
// photograph, the one the measuring box holds, and shows the photograph stepped to.
void TestAtlanteVisore::ingrandireDopoIPassi()
{
    scegli(w, QStringLiteral("Rosa tre"));   // t1 4:3, t2 3:4, t3 3:2
    auto *corrente = qobject_cast<ImageBox *>(controllo(w, QStringLiteral("FotoCorrente")));
    auto *max = qobject_cast<ImageBox *>(controllo(w, QStringLiteral("FotoMax")));
    QVERIFY(corrente && max);
    clic(controllo(w, QStringLiteral("FotoDx")));
    QCOMPARE(fileMostrato(corrente), QStringLiteral("t2.jpg"));
    // The fit of t1, 6375 × 4/3 = 8500, is kept after stepping to t2.
    QCOMPARE(Twips::width(corrente), 8500.0);
    // The measuring box still holds the first photograph after the step.
    QCOMPARE(fileMostrato(qobject_cast<ImageBox *>(controllo(w, QStringLiteral("FotoTmp")))), QStringLiteral("t1.jpg"));

    clic(corrente);
    QCOMPARE(fileMostrato(max), QStringLiteral("t2.jpg"));
    QCOMPARE(Twips::height(max), 10335.0);
    QCOMPARE(Twips::width(max), 13780.0);   // 4:3, not the 7751.25 of t2's own 3:4
    clic(max);
    // Returning from the enlarged view leaves the fitted width unchanged.
    QCOMPARE(Twips::width(corrente), 8500.0);
}

// What lies on what: the arrows, the author and the edibility picture on the photograph; the
// name and the author of the enlarged view on the enlarged photograph.
void TestAtlanteVisore::strati()
{
    scegli(w, QStringLiteral("Rosa tre"));
    clic(controllo(w, QStringLiteral("FotoDx")));   // both arrows shown
    // Picks the centre of the overlap of the two controls and checks that it lies within the lower
    // one. That fails if they don't overlap. It then requires the upper control to be the topmost
    // direct child of the window at that point.
    auto sopra = [&](const char *nome, int indice, const char *sotto) {
        QWidget *c = controllo(w, QString::fromLatin1(nome), indice);
        QWidget *s = controllo(w, QString::fromLatin1(sotto));
        QVERIFY2(c && s && visibile(c) && visibile(s), nome);
        const QPoint p = c->geometry().intersected(s->geometry()).center();
        QVERIFY2(s->geometry().contains(p), nome);
        QWidget *visto = inCima(w, p);
        QVERIFY2(visto == c, qPrintable(QStringLiteral("%1 sotto %2").arg(QLatin1String(nome), visto ? visto->objectName() : QString())));
    };
    sopra("FotoDx", -1, "FotoCorrente");
    sopra("FotoSx", -1, "FotoCorrente");
    sopra("LabelAutoreFoto", -1, "FotoCorrente");
    // Element 0 of the Smile control array.
    sopra("Smile", 0, "FotoCorrente");

    clic(controllo(w, QStringLiteral("FotoCorrente")));
    sopra("LabelNomeMax", -1, "FotoMax");
    sopra("LabelAutoreFotoMax", -1, "FotoMax");
    // Leaves the window in the normal view again.
    clic(controllo(w, QStringLiteral("FotoMax")));
}

void TestAtlanteVisore::manoSullaFoto()
{
    // Before the pointer moves over the photograph, its cursor is not the hand.
    QVERIFY(presente<ImageBox>(w, "FotoCorrente")->cursor().shape() != Qt::BitmapCursor);
    muoviSopra(presente<ImageBox>(w, "FotoCorrente"));
    const QCursor c = presente<ImageBox>(w, "FotoCorrente")->cursor();
    QCOMPARE(c.shape(), Qt::BitmapCursor);
    // The hand is a bitmap cursor of 32 × 32 device-independent pixels.
    QCOMPARE(c.pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
}

QTEST_MAIN(TestAtlanteVisore)
#include "tst_atlante_visore.moc"
