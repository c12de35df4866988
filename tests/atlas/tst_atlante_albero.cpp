// The systematic tree of the atlas: the build from the genus table, and the node click with its
// scan, its selection at each level, its labels and its warning.

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"

#include "controls/albero.h"
#include "controls/caratteri.h"
#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/schede_tab.h"
#include "common/tesmi_mod.h"
#include "archive/dati_ado.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The file names of column 5 (NomeFoto) of a grid with a header row.
QStringList nomiFoto(Griglia *g)
{
    QStringList l;
    for (int r = 1; r < g->Rows(); ++r)
        l << g->TextMatrix(r, 5);
    return l;
}

int nodoPerTesto(Albero *a, const QString &t)
{
    for (int i = 1; i <= a->numeroNodi(); ++i)
        if (a->testo(i) == t)
            return i;
    return 0;
}

const char *const Avviso = "Messaggio di Errore|ATTENZIONE: il Genere selezionato non è presente nella Lista Specie in archivio";

} // namespace

class TestAtlanteAlbero : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_r = std::make_unique<Registratori>(); }
    void cleanup()
    {
        chiudiTutto();
        m_r.reset();
    }

    void costruzione();
    void clic_data();
    void clic();
    void dalGenereAllaFamigliaPrimaPagina();
    void avvisoSenzaSpecie();
    void tavolaMancanteEDescrizioneNulla();
    void apostrofoNelNome();
    void oltreMilleGeneri();
    void archivioAccess();

private:
    std::unique_ptr<Registratori> m_r;
};

// Nodes in the order of adding, each under the node its codes put it; the third one grey.
void TestAtlanteAlbero::costruzione()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    Albero *a = presente<Albero>(f, "Sistematica");

    const std::pair<const char *, int> nodi[] = {
        {"Alfa", 0}, {"Beta", 1}, {"Gamma", 2}, {"Delta", 3}, {"Epsilon", 3},   // shared codes
        {"Iota", 1}, {"Kappa", 6}, {"Lambda", 7},                                 // a new class, new branch below
        {"Mu", 0}, {"Nu", 9}, {"Xi", 10}, {"Omicron", 11}, {"Pi", 11},            // "06", " 6", "6a": one division
        {"Sigma", 0}, {"Sigma", 14}, {"Tau", 15}, {"Upsilon", 16},
        {"Teta", 0}, {"Ursa", 18}, {"Vega", 19}, {"Betula", 20}, {"Dryas", 20}};  // IDSAGenere 0 / Null left out
    QCOMPARE(a->numeroNodi(), int(std::size(nodi)));
    for (int i = 1; i <= a->numeroNodi(); ++i) {
        QCOMPARE(a->testo(i), QString::fromLatin1(nodi[i - 1].first));
        QCOMPARE(a->genitore(i), nodi[i - 1].second);
        QCOMPARE(a->coloreTesto(i) == coloreBGR(0x00C0C0C0), i == 3);
        QVERIFY(!a->espanso(i));
    }
    QCOMPARE(a->selezionato(), 0);

    // The node each genus row added at each level; 0 where it added none.
    const std::array<int, 5> righe[] = {{}, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 5}, {0, 0, 6, 7, 8}, {0, 9, 10, 11, 12},
                                        {0, 0, 0, 0, 13}, {}, {0, 14, 15, 16, 17}, {}, {0, 18, 19, 20, 21}, {},
                                        {0, 0, 0, 0, 22}};
    QCOMPARE(int(f->IndiceNodo.size()), 12);
    for (int r = 1; r <= 11; ++r)
        QCOMPARE(f->IndiceNodo[size_t(r)], righe[r]);
}

// The click at each level, on a freshly opened atlas. Rows of the genus table are 1-based in the
// order of the genus query; the node line is r, " - " twice, the node index.
void TestAtlanteAlbero::clic_data()
{
    QTest::addColumn<int>("nodo");
    QTest::addColumn<QString>("labelNodo");
    QTest::addColumn<QString>("nome");           // LabelNome after the click
    QTest::addColumn<QString>("nomeNodo");       // LabelNomeNodo, and LabelListaNomi when species were found
    QTest::addColumn<int>("specie");             // species listed, -1: the warning
    QTest::addColumn<int>("foto");               // numero_foto
    QTest::addColumn<int>("principali");         // thumbnails behind the pages
    QTest::addColumn<QString>("queryLista");     // record source of the by-genus list
    QTest::addColumn<QString>("queryPagine");    // record source of the thumbnail pages

    QTest::newRow("divisione") << 1 << "1 -  - 1" << "Alfa" << "Alfa" << 77 << 78 << 77
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Divisione = 'Alfa' Order by Genere"
        << "SELECT * From Tesmi_Foto WHERE Divisione = 'Alfa' And Ord = 0 Order by ListaGeneri";
    QTest::newRow("classe") << 2 << "1 -  - 2" << "Beta" << "Beta" << 58 << 59 << 58
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Classe = 'Beta' Order by ListaGeneri"
        << "SELECT * From Tesmi_Foto WHERE Classe = 'Beta' And Ord = 0 Order by ListaGeneri";
    QTest::newRow("famiglia grigia") << 3 << "1 -  - 3" << "Gamma" << "Gamma" << 58 << 59 << 58
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Famiglia = 'Gamma' Order by ListaGeneri"
        << "SELECT * From Tesmi_Foto WHERE Famiglia = 'Gamma' And Ord = 0 Order by ListaGeneri";
    QTest::newRow("genere") << 4 << "1 -  - 4" << "Delta" << "Delta" << 40 << 41 << 40
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Genere = 'Delta' Order by ListaGeneri"
        << "SELECT * From Tesmi_Foto WHERE Genere = 'Delta' And Ord = 0 Order by ListaGeneri,Ord";
    QTest::newRow("secondo genere, codici comuni") << 5 << "2 -  - 5" << "Epsilon" << "Epsilon" << 18 << 18 << 18
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Genere = 'Epsilon' Order by ListaGeneri"
        << "SELECT * From Tesmi_Foto WHERE Genere = 'Epsilon' And Ord = 0 Order by ListaGeneri,Ord";
    QTest::newRow("nuova classe") << 6 << "3 -  - 6" << "Iota" << "Iota" << 19 << 19 << 19
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Classe = 'Iota' Order by ListaGeneri"
        << "SELECT * From Tesmi_Foto WHERE Classe = 'Iota' And Ord = 0 Order by ListaGeneri";
    QTest::newRow("codici con spazi e lettere") << 13 << "5 -  - 13" << "Pi" << "Pi" << 1 << 0 << 0
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Genere = 'Pi' Order by ListaGeneri"
        << "SELECT * From Tesmi_Foto WHERE Genere = 'Pi' And Ord = 0 Order by ListaGeneri,Ord";
    // A class named as its division is taken for the division: the division is tested first.
    QTest::newRow("nome condiviso tra livelli") << 15 << "7 -  - 14" << "Sigma" << "Sigma" << -1 << 0 << 0
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Divisione = 'Sigma' Order by Genere"
        << "SELECT * From Tesmi_Foto WHERE Divisione = 'Sigma' And Ord = 0 Order by ListaGeneri";
    // The division's first row has IDSAGenere 0: it matches, but it added no node (index 0).
    QTest::newRow("IDSAGenere 0") << 18 << "8 -  - 0" << "Teta" << "" << 2 << 2 << 2
        << "SELECT ListaGeneri From Tesmi_Specie WHERE Divisione = 'Teta' Order by Genere"
        << "SELECT * From Tesmi_Foto WHERE Divisione = 'Teta' And Ord = 0 Order by ListaGeneri";
    // The only row named Dryas has IDSAGenere 1: nothing matches, nothing is selected.
    QTest::newRow("IDSAGenere 1") << 22 << "12 -  - 0" << "Regno Plantae" << "" << 81 << 81 << 81
        << "SELECT ListaGeneri From Tesmi_Specie Order by ListaGeneri"
        << "SELECT * From Tesmi_Foto Order by ListaGeneri";
}

void TestAtlanteAlbero::clic()
{
    QFETCH(int, nodo);
    QFETCH(QString, labelNodo);
    QFETCH(QString, nome);
    QFETCH(QString, nomeNodo);
    QFETCH(int, specie);
    QFETCH(int, foto);
    QFETCH(int, principali);
    QFETCH(QString, queryLista);
    QFETCH(QString, queryPagine);

    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    const bool selezione = nome != QLatin1String("Regno Plantae");

    // Through the tree itself, as the user clicks it.
    QTreeWidgetItem *item = presente<Albero>(f, "Sistematica")->nodo(nodo);
    QVERIFY(item);
    emit presente<Albero>(f, "Sistematica")->itemClicked(item, 0);

    QCOMPARE(presente<Etichetta>(f, "LabelNodo")->Caption(), labelNodo);
    QCOMPARE(presente<Etichetta>(f, "LabelNomeNodo")->Caption(), nomeNodo);
    QCOMPARE(presente<Etichetta>(f, "LabelNome")->Caption(), nome);
    QCOMPARE(presente<DatiAdo>(f, "adoSpecie_ord_Genere")->RecordSource(), queryLista);
    QCOMPARE(presente<DatiAdo>(f, "adoListaFoto")->RecordSource(), queryPagine);
    QCOMPARE(TesmiMod::numero_foto, foto);
    QCOMPARE(presente<Griglia>(f, "mshListaFoto")->Rows() - 1, principali);
    QCOMPARE(presente<Griglia>(f, "mshListaFotoCpl")->Rows() - 1, foto);
    QCOMPARE(f->NodoScelto, labelNodo.section(QLatin1Char(' '), -1).toInt());

    if (specie < 0) {
        QCOMPARE(m_r->messaggi, QStringList{QString::fromUtf8(Avviso)});
        QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Genere")->ListCount(), 0);
        QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Specie")->ListCount(), 0);
        // The texts of the lists keep what they said before.
        QCOMPARE(presente<Etichetta>(f, "NomiTot")->Caption(), QStringLiteral("81"));
        QCOMPARE(presente<Etichetta>(f, "LabelListaNomi")->Caption(), QStringLiteral("Regno Plantae"));
    } else {
        QVERIFY(m_r->messaggi.isEmpty());
        QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Genere")->ListCount(), specie);
        QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Specie")->ListCount(), specie);
        QCOMPARE(presente<Etichetta>(f, "NomiTot")->Caption(), QString::number(specie));
        QCOMPARE(presente<Etichetta>(f, "LabelListaNomi")->Caption(), nomeNodo);
    }

    if (selezione) {
        QCOMPARE(f->num_record_SAGeneri, labelNodo.section(QLatin1Char(' '), 0, 0).toInt());
        QCOMPARE(presente<Etichetta>(f, "LabelDescrizione")->Caption(), QStringLiteral("Descrizione di ") + nome);
        QVERIFY(presente<ImageBox>(f, "FotoCorrente")
                    ->fileImmagine()
                    .endsWith(QStringLiteral("/Tavole/") + nome + QStringLiteral(".jpg")));
        // The first page of the node's main photographs.
        QCOMPARE(f->InizioPagina, 0);
        QCOMPARE(visibile(presente<ImageBox>(f, "Foto", 1)), principali > 0);
        QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(),
                 principali > 0 ? QStringLiteral("Foto 1,%1 di %2").arg(std::min(principali, 18)).arg(principali)
                                : QStringLiteral("Foto 0,0 di 0"));
    } else {
        // No row matched: the card, the lists and the page stay as they were.
        QCOMPARE(presente<Etichetta>(f, "LabelDescrizione")->Caption(),
                 QStringLiteral("Descrizione iniziale (Regno Plantae)."));
        QVERIFY(presente<ImageBox>(f, "FotoCorrente")
                    ->fileImmagine()
                    .endsWith(QStringLiteral("Tavola_non_disponibile.jpg")));
        QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QString());
    }

    // The click changes neither the tab, nor the tree's selection or expansion.
    QCOMPARE(presente<SchedeTab>(f, "SSTab1")->Tab(), 0);
    for (int i = 1; i <= presente<Albero>(f, "Sistematica")->numeroNodi(); ++i)
        QVERIFY(!presente<Albero>(f, "Sistematica")->espanso(i));
}

// Clicking a family after paging through a genus shows the family's first page.
void TestAtlanteAlbero::dalGenereAllaFamigliaPrimaPagina()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    f->Sistematica_NodeClick(4);
    f->Avanti_Click();
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QStringLiteral("Foto 19,36 di 40"));
    f->Sistematica_NodeClick(3);
    QCOMPARE(f->InizioPagina, 0);
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QStringLiteral("Foto 1,18 di 58"));
    QVERIFY(!visibile(presente<ImageBox>(f, "Indietro")));
    QCOMPARE(presente<Etichetta>(f, "LabelFoto", 1)->Caption(), QStringLiteral("1"));
}

// A node without species: plate and description change first, then the warning; the lists and
// photo views are emptied while the list texts keep the previous node's.
void TestAtlanteAlbero::avvisoSenzaSpecie()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    f->Sistematica_NodeClick(4);   // Delta
    QVERIFY(m_r->messaggi.isEmpty());

    // The plate is already there when the message comes.
    QString tavolaAlMessaggio;
    Messaggi::sostituisci(
        [&](const QString &t, const QString &titolo) {
            tavolaAlMessaggio = presente<ImageBox>(f, "FotoCorrente")->fileImmagine();
            m_r->messaggi << titolo + QLatin1Char('|') + t;
        },
        [] {});
    f->Sistematica_NodeClick(17);   // Upsilon: no species, no photographs
    QCOMPARE(m_r->messaggi, QStringList{QString::fromUtf8(Avviso)});
    QVERIFY(tavolaAlMessaggio.endsWith(QStringLiteral("/Upsilon.jpg")));
    QCOMPARE(presente<Etichetta>(f, "LabelNome")->Caption(), QStringLiteral("Upsilon"));
    QCOMPARE(presente<Etichetta>(f, "LabelDescrizione")->Caption(), QStringLiteral("Descrizione di Upsilon"));
    QCOMPARE(presente<Etichetta>(f, "NomiTot")->Caption(), QStringLiteral("40"));
    QCOMPARE(presente<Etichetta>(f, "LabelListaNomi")->Caption(), QStringLiteral("Delta"));
    QCOMPARE(presente<Etichetta>(f, "LabelNodo")->Caption(), QStringLiteral("7 -  - 17"));
    QCOMPARE(presente<Etichetta>(f, "LabelNomeNodo")->Caption(), QStringLiteral("Upsilon"));
    QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Genere")->ListCount(), 0);
    QCOMPARE(TesmiMod::numero_foto, 0);
    // Steps 5 and 6 still ran: an empty page, no arrow.
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QStringLiteral("Foto 0,0 di 0"));
    QVERIFY(!visibile(presente<ImageBox>(f, "Foto", 1)));
    QVERIFY(!visibile(presente<ImageBox>(f, "Avanti")));
    QVERIFY(!visibile(presente<ImageBox>(f, "Indietro")));
}

// A plate missing from its folder shows the folder's fallback; a Null description one blank.
void TestAtlanteAlbero::tavolaMancanteEDescrizioneNulla()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    b.sqlAggiuntivo(QStringLiteral("UPDATE Tesmi_Generi SET DescrizioneGenere = NULL, NomeFotoGenere = 'manca.jpg' "
                                   "WHERE Genere = 'Epsilon';"
                                   "UPDATE Tesmi_Generi SET NomeFotoGenere = NULL WHERE Genere = 'Lambda';"));
    QVERIFY(b.scrivi());
    QFile::remove(b.cartellaTavole() + QStringLiteral("/Delta.jpg"));
    Percorsi::dimenticaElenchi();
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);

    f->Sistematica_NodeClick(5);   // Epsilon
    QVERIFY(presente<ImageBox>(f, "FotoCorrente")
                ->fileImmagine()
                .endsWith(QStringLiteral("/Tavole/Tavola_non_disponibile.jpg")));
    QCOMPARE(presente<Etichetta>(f, "LabelDescrizione")->Caption(), QStringLiteral(" "));
    f->Sistematica_NodeClick(1);   // Alfa: its own plate
    f->Sistematica_NodeClick(4);   // Delta: the file is gone
    QVERIFY(presente<ImageBox>(f, "FotoCorrente")
                ->fileImmagine()
                .endsWith(QStringLiteral("/Tavole/Tavola_non_disponibile.jpg")));
    f->Sistematica_NodeClick(1);
    f->Sistematica_NodeClick(8);   // Lambda: no plate named
    QVERIFY(presente<ImageBox>(f, "FotoCorrente")
                ->fileImmagine()
                .endsWith(QStringLiteral("/Tavole/Tavola_non_disponibile.jpg")));
    QVERIFY(m_r->messaggi.isEmpty());
}

// A name with an apostrophe is a plain value of the queries.
void TestAtlanteAlbero::apostrofoNelNome()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    b.sqlAggiuntivo(QStringLiteral("UPDATE Tesmi_Generi SET Genere = 'Genere dell''isola' WHERE Genere = 'Epsilon';"
                                   "UPDATE Tesmi_Specie SET Genere = 'Genere dell''isola' WHERE Genere = 'Epsilon';"
                                   "UPDATE Tesmi_Foto SET Genere = 'Genere dell''isola' WHERE Genere = 'Epsilon';"));
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    QCOMPARE(presente<Albero>(f, "Sistematica")->testo(5), QStringLiteral("Genere dell'isola"));
    f->Sistematica_NodeClick(5);
    QVERIFY(m_r->messaggi.isEmpty());
    QCOMPARE(presente<Etichetta>(f, "NomiTot")->Caption(), QStringLiteral("18"));
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QStringLiteral("Foto 1,18 di 18"));
}

// The node index table follows the genus table, however long: no limit at 1000 rows.
void TestAtlanteAlbero::oltreMilleGeneri()
{
    BaseProva b;
    for (int i = 1; i <= 1200; ++i) {
        const QString g = QStringLiteral("Genere%1").arg(i, 4, 10, QLatin1Char('0'));
        b.genere(i + 10, QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma"), g,
                 {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QString::number(i)});
    }
    b.specie(QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma"), QStringLiteral("Genere1200"),
             QStringLiteral("ultima"), 1);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    QCOMPARE(f->num_SAGeneri, 1200);
    QCOMPARE(presente<Albero>(f, "Sistematica")->numeroNodi(), 1203);
    f->Sistematica_NodeClick(1203);
    QCOMPARE(presente<Etichetta>(f, "LabelNodo")->Caption(), QStringLiteral("1200 -  - 1203"));
    QCOMPARE(presente<Etichetta>(f, "LabelNomeNodo")->Caption(), QStringLiteral("Genere1200"));
    QCOMPARE(presente<Etichetta>(f, "NomiTot")->Caption(), QStringLiteral("1"));
    QVERIFY(m_r->messaggi.isEmpty());
}

// The Access fixture: the start-up figures, the tree, and a genus click with its photographs.
void TestAtlanteAlbero::archivioAccess()
{
    QFile json(QStringLiteral(TESMI_TEST_DATI "/archivio-small.expected.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonObject atteso = QJsonDocument::fromJson(json.readAll()).object();

    BaseProva b;
    QVERIFY(b.scrivi());
    const QString archivio = b.base() + QStringLiteral("/ArchivioTesmi.mdb");
    QFile::remove(archivio);
    QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb"), archivio));

    Tesmi1 *f = apriAtlante();
    QVERIFY2(f, qPrintable(m_r->messaggi.join(QLatin1Char('\n'))));
    QVERIFY(m_r->messaggi.isEmpty());
    QCOMPARE(m_r->fini, 0);
    const QJsonObject conti = atteso.value(QStringLiteral("counts")).toObject();
    QCOMPARE(f->num_SAGeneri, conti.value(QStringLiteral("Tesmi_Generi")).toInt());
    QCOMPARE(TesmiMod::num_Specie, conti.value(QStringLiteral("Tesmi_Specie")).toInt());
    QCOMPARE(TesmiMod::numero_foto, conti.value(QStringLiteral("Tesmi_Foto")).toInt());
    QStringList lista;
    for (const auto &v : atteso.value(QStringLiteral("ListaGeneri_in_order")).toArray())
        lista << v.toString();
    QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Genere")->ListCount(), int(lista.size()));
    for (int i = 0; i < lista.size(); ++i)
        QCOMPARE(presente<ListaDati>(f, "ListaSpecie_ord_Genere")->List(i), lista[i]);

    // Every genus of a row that enters the tree is a node; the rows with IDSAGenere 0 and Null not.
    const QJsonArray righe = atteso.value(QStringLiteral("genus_rows_in_query_order")).toArray();
    QCOMPARE(presente<Albero>(f, "Sistematica")->testo(1), righe.at(0).toArray().at(1).toString());
    for (const auto &v : righe) {
        const QJsonArray riga = v.toArray();
        const bool entra = !riga.at(0).isNull() && riga.at(0).toInt() != 0;
        const int n = nodoPerTesto(presente<Albero>(f, "Sistematica"), riga.at(4).toString());
        QVERIFY2((n > 0) == entra, qPrintable(riga.at(4).toString()));
    }

    const QJsonObject generi = atteso.value(QStringLiteral("genera")).toObject();
    for (const QString &genere : generi.keys()) {
        const QJsonObject g = generi.value(genere).toObject();
        const int n = nodoPerTesto(presente<Albero>(f, "Sistematica"), genere);
        QVERIFY(n > 0);
        f->Sistematica_NodeClick(n);
        QCOMPARE(presente<Etichetta>(f, "LabelNome")->Caption(), genere);
        QCOMPARE(presente<Etichetta>(f, "NomiTot")->Caption(),
                 QString::number(g.value(QStringLiteral("species")).toArray().size()));
        QStringList fotoAttese;
        for (const auto &v : g.value(QStringLiteral("photos_by_ListaGeneri_Ord")).toArray())
            fotoAttese << v.toString();
        QCOMPARE(TesmiMod::numero_foto, int(fotoAttese.size()));
        QStringList foto = nomiFoto(presente<Griglia>(f, "mshListaFotoCpl"));
        // The genus query orders by species only: compare the species' photographs as sets in order of species.
        foto.sort();
        fotoAttese.sort();
        QCOMPARE(foto, fotoAttese);
    }
    QVERIFY(m_r->messaggi.isEmpty());
}

QTEST_MAIN(TestAtlanteAlbero)
#include "tst_atlante_albero.moc"
