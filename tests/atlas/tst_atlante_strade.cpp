// The road of a new user to the thumbnail pages, by mouse alone and by keys alone: a class of the
// tree, the tab "Lista Foto", the pages forward to the last (a short one) and back. On the way no
// message reaches the user, the page lines follow one another, and the name line stays empty
// until the mouse moves over a thumbnail (by mouse) or names the thumbnail a key moved to (by keys).

#include "supporto/base_prova.h"
#include "supporto/finestra_prova.h"
#include "supporto/registratori.h"
#include "supporto/strade.h"

#include <QtTest>
#include <memory>

namespace {

struct Classe { const char *div, *cla, *fam, *gen; int foto; };
// Three classes whose last pages hold 1, 3 and 18 photographs.
const Classe Classi[] = {{"Magnoliophyta", "Liliopsida", "Liliaceae", "Veratrum", 21},
                         {"Magnoliophyta", "Magnoliopsida", "Rosaceae", "Rosa", 36},
                         {"Pinophyta", "Pinopsida", "Pinaceae", "Pinus", 19}};

// Genus ids from 10: the tree's click passes over rows numbered 0 and 1.
void riempi(BaseProva &b)
{
    b.genere(10, QStringLiteral("Magnoliophyta"), QStringLiteral("Liliopsida"), QStringLiteral("Liliaceae"),
             QStringLiteral("Veratrum"), {"1", "1", "1", "1"});
    b.genere(11, QStringLiteral("Magnoliophyta"), QStringLiteral("Magnoliopsida"), QStringLiteral("Rosaceae"),
             QStringLiteral("Rosa"), {"1", "2", "1", "1"});
    b.genere(12, QStringLiteral("Pinophyta"), QStringLiteral("Pinopsida"), QStringLiteral("Pinaceae"), QStringLiteral("Pinus"),
             {"2", "1", "1", "1"});
    int id = 0;
    for (const Classe &c : Classi) {
        const QString div = QString::fromLatin1(c.div), cla = QString::fromLatin1(c.cla), fam = QString::fromLatin1(c.fam),
                      gen = QString::fromLatin1(c.gen);
        for (int i = 1; i <= c.foto; ++i) {
            const QString sp = QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'));
            b.specie(div, cla, fam, gen, sp, ++id);
            b.foto(div, cla, fam, gen, gen + QLatin1Char(' ') + sp, gen + QLatin1Char('_') + sp + QStringLiteral(".jpg"), 0);
        }
    }
}

QString genereDi(const QString &classe)
{
    for (const Classe &c : Classi)
        if (classe == QLatin1String(c.cla))
            return QString::fromLatin1(c.gen);
    return QString();
}

// The page lines forward to the last page and back to the first.
QStringList righeAttese(int tutte)
{
    QStringList avanti;
    for (int primo = 1; primo <= tutte; primo += 18)
        avanti << QStringLiteral("Foto %1,%2 di %3").arg(primo).arg(std::min(primo + 17, tutte)).arg(tutte);
    QStringList r = avanti;
    for (int i = int(avanti.size()) - 2; i >= 0; --i)
        r << avanti.at(i);
    return r;
}

} // namespace

class TestAtlanteStrade : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_r = std::make_unique<Registratori>();
        m_base = std::make_unique<BaseProva>();
        riempi(*m_base);
        QVERIFY(m_base->scrivi());
        w = apriAtlante();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        w = nullptr;
        chiudiTutto();
        m_base.reset();
        m_r.reset();
    }

    void colMouse_data();
    void colMouse();
    void coiTasti_data() { colMouse_data(); }
    void coiTasti();

private:
    // After every step: no message, a page that agrees with its grid.
    void controlla(const QString &passo)
    {
        QVERIFY2(m_r->messaggi.isEmpty(), qPrintable(passo + QStringLiteral(": ") + m_r->messaggi.join(QLatin1Char('/'))));
        const QString difetti = Strade::difettiPagina(w);
        QVERIFY2(difetti.isEmpty(), qPrintable(passo + QStringLiteral(": ") + difetti));
    }

    std::unique_ptr<Registratori> m_r;
    std::unique_ptr<BaseProva> m_base;
    Tesmi1 *w = nullptr;
};

void TestAtlanteStrade::colMouse_data()
{
    QTest::addColumn<QString>("nodo");
    QTest::addColumn<int>("foto");
    for (const Classe &c : Classi)
        QTest::newRow(c.cla) << QString::fromLatin1(c.cla) << c.foto;
}

void TestAtlanteStrade::colMouse()
{
    QFETCH(QString, nodo);
    QFETCH(int, foto);
    auto *albero = presente<Albero>(w, QStringLiteral("Sistematica"));
    auto *schede = presente<SchedeTab>(w, QStringLiteral("SSTab1"));
    auto *avanti = presente<ImageBox>(w, QStringLiteral("Avanti"));
    auto *indietro = presente<ImageBox>(w, QStringLiteral("Indietro"));

    QVERIFY(Strade::cliccaNodoColMouse(albero, Strade::nodoDiNome(albero, nodo)));
    controlla(QStringLiteral("nodo"));
    QCOMPARE(Strade::rigaPagina(w), QStringLiteral("Foto 1,18 di %1").arg(foto));

    Strade::cliccaScheda(schede, 2);
    QCOMPARE(schede->Tab(), 2);
    controlla(QStringLiteral("scheda"));
    QCOMPARE(Strade::nomeRiga(w), QString());
    QCOMPARE(Strade::conSegnoFuoco(w), QStringList());

    QStringList righe{Strade::rigaPagina(w)};
    for (ImageBox *freccia : {avanti, indietro}) {
        while (!freccia->isHidden() && righe.size() < 10) {
            QTest::mouseClick(freccia, Qt::LeftButton);
            controlla(righe.constLast() + (freccia == avanti ? QStringLiteral(", Avanti") : QStringLiteral(", Indietro")));
            righe << Strade::rigaPagina(w);
            QCOMPARE(Strade::nomeRiga(w), QString());
            QCOMPARE(Strade::conSegnoFuoco(w), QStringList());
        }
    }
    QCOMPARE(righe, righeAttese(foto));

    // Only the mouse over a thumbnail names it.
    muoviSopra(Strade::miniatura(w, 7));
    QCOMPARE(Strade::nomeRiga(w), QStringLiteral("7 = %1 s07").arg(genereDi(nodo)));
    controlla(QStringLiteral("sopra la miniatura 7"));
}

void TestAtlanteStrade::coiTasti()
{
    QFETCH(QString, nodo);
    QFETCH(int, foto);
    auto *albero = presente<Albero>(w, QStringLiteral("Sistematica"));
    auto *schede = presente<SchedeTab>(w, QStringLiteral("SSTab1"));
    auto *avanti = presente<ImageBox>(w, QStringLiteral("Avanti"));
    auto *indietro = presente<ImageBox>(w, QStringLiteral("Indietro"));
    auto tasto = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : static_cast<QWidget *>(w), k, m);
    };

    for (int i = 0; i < 40 && w->focusWidget() != albero; ++i)
        tasto(Qt::Key_Tab);
    QCOMPARE(w->focusWidget(), albero);
    // Down the tree, opening the division on the way.
    QTreeWidgetItem *meta = Strade::nodoDiNome(albero, nodo);
    for (int i = 0; i < 60 && albero->currentItem() != meta; ++i)
        tasto(albero->currentItem() == meta->parent() && !meta->parent()->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
    QCOMPARE(albero->currentItem(), meta);
    tasto(Qt::Key_Return);
    controlla(QStringLiteral("nodo"));
    QCOMPARE(Strade::rigaPagina(w), QStringLiteral("Foto 1,18 di %1").arg(foto));

    for (int i = 0; i < 2; ++i)
        tasto(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(schede->Tab(), 2);
    controlla(QStringLiteral("scheda"));
    // The tab switch moved the focus, not a key on the page: nothing is named yet.
    QCOMPARE(Strade::nomeRiga(w), QString());
    for (int i = 0; i < 40 && Strade::miniaturaColFuoco(w) == 0; ++i)
        tasto(Qt::Key_Tab);
    QVERIFY(Strade::miniaturaColFuoco(w) > 0);

    QStringList righe{Strade::rigaPagina(w)};
    for (const Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        ImageBox *freccia = k == Qt::Key_PageDown ? avanti : indietro;
        while (!freccia->isHidden() && righe.size() < 10) {
            tasto(k);
            controlla(righe.constLast() + (k == Qt::Key_PageDown ? QStringLiteral(", Pagina giù") : QStringLiteral(", Pagina su")));
            righe << Strade::rigaPagina(w);
            // The key moved the focus: it shows, and the name line names that thumbnail.
            const int slot = Strade::miniaturaColFuoco(w);
            QVERIFY(slot > 0);
            QVERIFY(Strade::miniatura(w, slot)->segnoFuoco());
            QCOMPARE(Strade::nomeRiga(w), Strade::nomeAttesoDi(w, slot));
        }
    }
    QCOMPARE(righe, righeAttese(foto));
}

QTEST_MAIN(TestAtlanteStrade)
#include "tst_atlante_strade.moc"
