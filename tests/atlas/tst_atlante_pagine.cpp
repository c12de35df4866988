// The thumbnail pages: the page fill from the grid of main photographs, its page line, its arrows,
// and the pictures it puts in the thumbnails.

#include "supporto/base_prova.h"
#include "supporto/file_ostili.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"

#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/schede_tab.h"
#include "common/tesmi_mod.h"
#include "controls/twips.h"
#include "atlas/numero_miniatura.h"
#include "atlas/riga_pagina.h"
#include "archive/percorsi.h"

#include <QApplication>
#include <QFile>
#include <QThreadPool>
#include <QtTest>

class TestAtlantePagine : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_r = std::make_unique<Registratori>(); }
    void cleanup()
    {
        chiudiTutto();
        m_r.reset();
    }

    void pagine_data();
    void pagine();
    void fileMancanti();
    void senzaRiserva();
    void fotoLenta_data();
    void fotoLenta();
    void numeriLeggibili_data();
    void numeriLeggibili();
    void rigaPaginaLeggibile_data();
    void rigaPaginaLeggibile();
    void numeriATreCifre();

private:
    std::unique_ptr<Registratori> m_r;
};

// Each row: the node clicked first (0: none, the grid then holds every photograph), the arrows
// clicked after it (> forward, < back), and the page that results.
void TestAtlantePagine::pagine_data()
{
    QTest::addColumn<int>("nodo");
    QTest::addColumn<QString>("frecce");
    QTest::addColumn<int>("primo");
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<QString>("riga");
    QTest::addColumn<bool>("avanti");
    QTest::addColumn<bool>("indietro");

    // Delta: 40 main photographs.
    QTest::newRow("40, pagina 1") << 4 << "" << 1 << 18 << "Foto 1,18 di 40" << true << false;
    QTest::newRow("40, pagina 2") << 4 << ">" << 19 << 36 << "Foto 19,36 di 40" << true << true;
    QTest::newRow("40, pagina 3") << 4 << ">>" << 37 << 40 << "Foto 37,40 di 40" << false << true;
    QTest::newRow("40, indietro") << 4 << ">><" << 19 << 36 << "Foto 19,36 di 40" << true << true;
    QTest::newRow("40, indietro due volte") << 4 << ">><<" << 1 << 18 << "Foto 1,18 di 40" << true << false;
    // Epsilon: exactly 18. Lambda: 19.
    QTest::newRow("18") << 5 << "" << 1 << 18 << "Foto 1,18 di 18" << false << false;
    QTest::newRow("19, pagina 1") << 8 << "" << 1 << 18 << "Foto 1,18 di 19" << true << false;
    QTest::newRow("19, pagina 2") << 8 << ">" << 19 << 19 << "Foto 19,19 di 19" << false << true;
    // Before any click the grid holds all 81 photographs.
    QTest::newRow("avanti prima di ogni clic") << 0 << ">" << 19 << 36 << "Foto 19,36 di 81" << true << true;
    // Pi: no main photograph; the page says it shows none.
    QTest::newRow("nessuna foto") << 13 << "" << 0 << 0 << "Foto 0,0 di 0" << false << false;
}

void TestAtlantePagine::pagine()
{
    QFETCH(int, nodo);
    QFETCH(QString, frecce);
    QFETCH(int, primo);
    QFETCH(int, ultimo);
    QFETCH(QString, riga);
    QFETCH(bool, avanti);
    QFETCH(bool, indietro);

    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    presente<SchedeTab>(f, "SSTab1")->setTab(2);
    QApplication::processEvents();
    if (nodo > 0)
        f->Sistematica_NodeClick(nodo);
    // The arrows are clicked as the user clicks them.
    for (QChar c : frecce)
        QTest::mouseClick(c == QLatin1Char('>') ? presente<ImageBox>(f, "Avanti") : presente<ImageBox>(f, "Indietro"),
                          Qt::LeftButton);

    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), riga);
    QCOMPARE(visibile(presente<ImageBox>(f, "Avanti")), avanti);
    QCOMPARE(visibile(presente<ImageBox>(f, "Indietro")), indietro);
    QCOMPARE(f->FinePagina, ultimo);
    const int mostrate = primo > 0 ? ultimo - primo + 1 : 0;
    for (int k = 1; k <= 18; ++k) {
        QCOMPARE(visibile(presente<ImageBox>(f, "Foto", k)), k <= mostrate);
        QCOMPARE(visibile(presente<Etichetta>(f, "LabelFoto", k)), k <= mostrate);
        if (k > mostrate)
            continue;
        // Slot k shows grid row primo + k - 1: its number and its picture.
        const int r = primo + k - 1;
        QCOMPARE(presente<Etichetta>(f, "LabelFoto", k)->Caption(), QString::number(r));
        const QString file =
            *Percorsi::risolvi(TesmiMod::PercorsoFoto, presente<Griglia>(f, "mshListaFoto")->TextMatrix(r, 5));
        QCOMPARE(presente<ImageBox>(f, "Foto", k)->fileImmagine(), file);
    }
    QVERIFY(!visibile(presente<ImageBox>(f, "Foto", 0)));
    QVERIFY(!visibile(presente<Etichetta>(f, "LabelFoto", 0)));
    QVERIFY(m_r->messaggi.isEmpty());
}

// A photograph the folder lacks, and a file that is no picture, show the folder's not-available
// picture; the rest of the page is as usual.
void TestAtlantePagine::fileMancanti()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    QFile rotta(b.cartellaFoto() + QStringLiteral("/Delta_s02.jpg"));
    QVERIFY(rotta.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rotta.write("non è una fotografia");
    rotta.close();
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    const QString riserva = b.cartellaFoto() + QStringLiteral("/_immagine_non_disponibile.jpg");

    f->Sistematica_NodeClick(9);   // Mu: Omicron alba, whose file is missing
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QStringLiteral("Foto 1,1 di 1"));
    QVERIFY(visibile(presente<ImageBox>(f, "Foto", 1)));
    QCOMPARE(presente<ImageBox>(f, "Foto", 1)->fileImmagine(), riserva);

    f->Sistematica_NodeClick(4);   // Delta: row 2 is not a picture
    QCOMPARE(presente<ImageBox>(f, "Foto", 2)->fileImmagine(), riserva);
    QVERIFY(presente<ImageBox>(f, "Foto", 1)->fileImmagine().endsWith(QStringLiteral("/Delta_s01.jpg")));
    QVERIFY(presente<ImageBox>(f, "Foto", 3)->fileImmagine().endsWith(QStringLiteral("/Delta_s03.jpg")));
    QVERIFY(m_r->messaggi.isEmpty());
}

// Without the fallback picture either, the thumbnail stays empty; nothing stops.
void TestAtlantePagine::senzaRiserva()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    b.conRiservaFoto = false;
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    f->Sistematica_NodeClick(4);
    f->Sistematica_NodeClick(9);
    QVERIFY(visibile(presente<ImageBox>(f, "Foto", 1)));
    QVERIFY(!presente<ImageBox>(f, "Foto", 1)->haImmagine());
    QCOMPARE(presente<Etichetta>(f, "LabelFoto", 1)->Caption(), QStringLiteral("1"));
    QVERIFY(m_r->messaggi.isEmpty());
}

// A photograph slow to decode does not hold the page's fill: the rest of the page is filled as
// usual, its box draws nothing until its decode comes back from another thread, then shows it, or
// the folder's fallback if its data fails then. A later page in the same boxes wins over it, and a
// window closed meanwhile is safe.
void TestAtlantePagine::fotoLenta_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("dopo");     // "": wait; ">": the next page at once; "chiudi": the window closed
    QTest::addColumn<bool>("mostrata");
    QTest::newRow("comes later") << "large progressive 4000x3000" << "" << true;
    QTest::newRow("fails when decoded: the fallback")
        << "large progressive, a later scan naming no component" << "" << false;
    QTest::newRow("the next page wins") << "large progressive 4000x3000" << ">" << false;
    QTest::newRow("the window closed meanwhile") << "large progressive 4000x3000" << "chiudi" << false;
}

void TestAtlantePagine::fotoLenta()
{
    QFETCH(QString, caso);
    QFETCH(QString, dopo);
    QFETCH(bool, mostrata);
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    const QString lenta = b.cartellaFoto() + QStringLiteral("/Delta_s02.jpg");
    QVERIFY(QFile::remove(lenta));
    QVERIFY(FileOstili::crea(caso, lenta));
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    presente<SchedeTab>(f, "SSTab1")->setTab(2);
    QApplication::processEvents();
    f->Sistematica_NodeClick(4);   // Delta: slot 2 holds the slow photograph

    ImageBox *due = presente<ImageBox>(f, "Foto", 2);
    QCOMPARE(due->fileImmagine(), lenta);
    QVERIFY(due->inAttesa());
    for (const int k : {1, 3, 18})
        QVERIFY(!presente<ImageBox>(f, "Foto", k)->inAttesa());
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QStringLiteral("Foto 1,18 di 40"));

    if (dopo == QLatin1String("chiudi")) {
        chiudiTutto();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
        QApplication::processEvents();   // the decode's arrival finds no box
        QVERIFY(m_r->messaggi.isEmpty());
        return;
    }
    if (dopo == QLatin1String(">"))
        QTest::mouseClick(presente<ImageBox>(f, "Avanti"), Qt::LeftButton);
    const QString atteso = dopo == QLatin1String(">")
                               ? b.cartellaFoto() + QStringLiteral("/Delta_s20.jpg")
                               : mostrata ? lenta : b.cartellaFoto() + QStringLiteral("/_immagine_non_disponibile.jpg");
    const QImage subito = due->grab().toImage();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
    QTRY_VERIFY_WITH_TIMEOUT(!due->inAttesa(), 60000);
    QTRY_COMPARE(due->fileImmagine(), atteso);
    const QImage vista = due->grab().toImage();
    const QColor c = vista.pixelColor(vista.rect().center());
    QCOMPARE(c.alpha(), 255);   // drawn, not an empty box
    QCOMPARE(c.red() > 230 && c.green() > 230 && c.blue() > 230, mostrata);
    // The page shown next was drawn at once, and the late photograph never came over it.
    if (dopo == QLatin1String(">"))
        QCOMPARE(vista, subito);
    QVERIFY(m_r->messaggi.isEmpty());
}

// A thumbnail's running number, up to the 32,767 photographs an archive may hold, is shown whole:
// the label keeps its left edge and font and widens only for a number its 255 twips cannot hold.
void TestAtlantePagine::numeriLeggibili_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<bool>("allargata");
    QTest::newRow("1") << 1 << false;
    QTest::newRow("18") << 18 << false;
    QTest::newRow("99") << 99 << false;
    QTest::newRow("100") << 100 << true;
    QTest::newRow("9999") << 9999 << true;
    QTest::newRow("10000") << 10000 << true;
    QTest::newRow("32767") << 32767 << true;
}

void TestAtlantePagine::numeriLeggibili()
{
    QFETCH(int, numero);
    QFETCH(bool, allargata);
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    // Slot 13: the third column, where a wide label has the most to its right.
    Etichetta *l = presente<Etichetta>(f, "LabelFoto", 13);
    const ImageBox *miniatura = presente<ImageBox>(f, "Foto", 13);
    const QFont carattere = l->font();
    NumeroMiniatura::imposta(l, numero);
    QCOMPARE(l->Caption(), QString::number(numero));
    QCOMPARE(Twips::left(l), 120.0 + 1920 * 2);
    QCOMPARE(l->font(), carattere);
    QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->contentsRect().width(),
             qPrintable(QStringLiteral("%1 px in %2").arg(QFontMetrics(l->font()).horizontalAdvance(l->text())).arg(l->contentsRect().width())));
    QCOMPARE(Twips::width(l) > NumeroMiniatura::LarghezzaProgetto, allargata);
    // Over the photograph the digits have the page behind them, and cover no more than its edge.
    QCOMPARE(l->autoFillBackground(), allargata);
    QVERIFY(l->geometry().right() < miniatura->geometry().center().x());
    // A short number after a long one: the label as laid out again.
    NumeroMiniatura::imposta(l, 7);
    QCOMPARE(Twips::width(l), NumeroMiniatura::LarghezzaProgetto);
    QVERIFY(!l->autoFillBackground());
}

// The page line holds its figures whole up to 32,767 photographs: it widens to the left, keeping its
// right edge over the arrows, and the name line beside it ends before it; short figures again give
// the layout back.
void TestAtlantePagine::rigaPaginaLeggibile_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("allargata");
    QTest::newRow("una pagina breve") << "Foto 1,18 di 110" << false;
    QTest::newRow("cinque cifre") << "Foto 10009,10026 di 17245" << true;
    QTest::newRow("il massimo") << "Foto 32743,32760 di 32767" << true;
}

void TestAtlantePagine::rigaPaginaLeggibile()
{
    QFETCH(QString, testo);
    QFETCH(bool, allargata);
    BaseProva b;
    riempiArchivioAtlante(b);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    Etichetta *riga = presente<Etichetta>(f, "LabelTotFoto");
    Etichetta *nome = presente<Etichetta>(f, "LabelNomeFoto");
    RigaPagina::imposta(riga, nome, testo);
    QCOMPARE(riga->Caption(), testo);
    QVERIFY2(QFontMetrics(riga->font()).horizontalAdvance(testo) <= riga->contentsRect().width(),
             qPrintable(QStringLiteral("%1 px in %2").arg(QFontMetrics(riga->font()).horizontalAdvance(testo)).arg(riga->contentsRect().width())));
    QCOMPARE(Twips::left(riga) + Twips::width(riga), 4200.0 + 1695);
    QCOMPARE(Twips::width(riga) > 1695, allargata);
    QVERIFY(nome->geometry().right() < riga->geometry().left());
    RigaPagina::imposta(riga, nome, QStringLiteral("Foto 1,18 di 110"));
    QCOMPARE(Twips::left(riga), 4200.0);
    QCOMPARE(Twips::width(riga), 1695.0);
    QCOMPARE(Twips::width(nome), 3735.0);
}

// Through the window: 111 photographs, page 7 reached with Page Down, three-digit numbers whole.
void TestAtlantePagine::numeriATreCifre()
{
    BaseProva b;
    riempiArchivioAtlante(b);
    for (int i = 0; i < 30; ++i)
        b.foto(QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma"), QStringLiteral("Delta"),
               QStringLiteral("Delta s01"), QStringLiteral("Delta_s01_%1.jpg").arg(i), 2 + i, false);
    QVERIFY(b.scrivi());
    Tesmi1 *f = apriAtlante();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    presente<SchedeTab>(f, "SSTab1")->setTab(2);
    QTest::mouseClick(presente<ImageBox>(f, "Avanti"), Qt::LeftButton);
    presente<ImageBox>(f, "Foto", 1)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(presente<ImageBox>(f, "Foto", 1), Qt::Key_PageDown);
    QCOMPARE(presente<Etichetta>(f, "LabelTotFoto")->Caption(), QStringLiteral("Foto 109,111 di 111"));
    for (int k = 1; k <= 3; ++k) {
        const Etichetta *l = presente<Etichetta>(f, "LabelFoto", k);
        QCOMPARE(l->Caption(), QString::number(108 + k));
        QVERIFY(QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->contentsRect().width());
    }
}

QTEST_MAIN(TestAtlantePagine)
#include "tst_atlante_pagine.moc"
