// A seeded random walk of clicks and keys over every window on the demo folder, one picture in five
// of it replaced by a hostile file (the hostile picture suite's shapes), as a user with no plan
// would do, with the roads a user with a plan takes mixed in: a node with a short last page, the
// tab "Lista Foto" and its pages to the end and back; a species from each list and its
// photographs; the search and the entry it found. After each step, random or not: no error the
// program did not foresee reached the user, exactly one of the four windows is shown, the atlas's
// thumbnail page agrees with its grid, its name line names a thumbnail only when the mouse or a key
// was on it, and a thumbnail shows the focus mark only after a key. Controls are reached by their
// objectName and their place on screen only, as a user reaches them. The seed and the number of
// steps come from TESMI_PASSEGGIATA_SEME and TESMI_PASSEGGIATA_PASSI, so a failing walk can be run
// again.

#include "app/menu.h"
#include "archive/dati_ado.h"
#include "controls/lista_dati.h"
#include "controls/messaggi.h"
#include "supporto/file_ostili.h"
#include "supporto/registratori.h"
#include "supporto/strade.h"
#include "app/sezioni.h"
#include "pictures/ripieghi.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMap>
#include <functional>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <unistd.h>

namespace {

const QStringList Finestre4 = {QStringLiteral("Menu"), QStringLiteral("Tesmi1"), QStringLiteral("Tesmi2"),
                               QStringLiteral("Glossario")};

QStringList finestreMostrate()
{
    QStringList r;
    for (const QString &n : Finestre4)
        if (FinestraBase *f = Finestre::istanza(n); f && f->isVisible())
            r << n;
    return r;
}

// The named controls the user can reach in the window: shown, enabled, with a size.
QList<QWidget *> controlli(QWidget *finestra)
{
    QList<QWidget *> r{finestra};
    for (QWidget *w : finestra->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && w->isVisible()
            && w->isEnabled() && w->width() > 0 && w->height() > 0)
            r << w;
    return r;
}

const Qt::Key Tasti[] = {Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Left,   Qt::Key_Right, Qt::Key_PageUp,
                         Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,   Qt::Key_Return, Qt::Key_Space,
                         Qt::Key_Tab,    Qt::Key_Escape, Qt::Key_A,     Qt::Key_E,     Qt::Key_Backspace};

// The nodes of the demo tree whose thumbnails end on a short page (one to three photographs after
// the last full page), the shortest first, read from the archive as the tree's clicks read it.
QStringList nodiConPaginaCorta()
{
    DatiAdo foto;
    foto.setArchivio(QDir::current().filePath(QStringLiteral("ArchivioTesmi.mdb")));
    foto.setRecordSource(QStringLiteral("SELECT Divisione, Classe, Famiglia, Genere From Tesmi_Foto WHERE Ord = 0"));
    foto.Refresh();
    QMap<QString, int> quante;
    Recordset &r = foto.recordset();
    if (r.RecordCount() > 0)
        for (r.MoveFirst(); !r.fineRighe(); r.MoveNext())
            for (const char *livello : {"Divisione", "Classe", "Famiglia", "Genere"})
                ++quante[r.campo(QString::fromLatin1(livello)).toString()];
    QList<QPair<int, QString>> corte;
    for (auto it = quante.begin(); it != quante.end(); ++it)
        if (it.value() > Strade::Miniature && it.value() % Strade::Miniature <= 3 && it.value() % Strade::Miniature > 0)
            corte.append({it.value() % Strade::Miniature, it.key()});
    std::sort(corte.begin(), corte.end());
    QStringList nodi, detti;
    for (const auto &c : std::as_const(corte)) {
        nodi << c.second;
        detti << QStringLiteral("%1 (%2)").arg(c.second).arg(quante.value(c.second));
    }
    qInfo("nodi con una pagina corta: %s", qPrintable(detti.join(QStringLiteral(", "))));
    return nodi;
}

// One step of a road: done (go on), again (the same step once more: an arrow until it goes) or
// impossible (the window is not where the road needs it: the road is left).
enum class Esito { Fatto, Ancora, Impossibile };
struct PassoStrada
{
    QString descrizione;
    std::function<Esito()> fai;
};

struct Strada
{
    QString nome;
    QList<PassoStrada> passi;
    int prossimo = 0;
    int fatti = 0;
};

// What the step did, for the checks after it: the key pressed, or the control the mouse was on.
struct Passo
{
    bool tasto = false;
    QWidget *sotto = nullptr;
};

} // namespace

class TestPasseggiata : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cartella;
    QString m_vecchia;

private slots:
    void initTestCase()
    {
        QVERIFY(m_cartella.isValid());
        QProcess p;
        p.start(QStringLiteral(TESMI_BIN_DIR "/demo/tesmi-demo"), {m_cartella.path()});
        QVERIFY(p.waitForFinished(600000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        guastaImmagini();
        m_vecchia = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_cartella.path()));
    }

    // A walk that failed half-way leaves its windows: the next starts from nothing.
    void cleanup()
    {
        Finestre::scaricaTutte();
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(m_vecchia);
    }

    // Three seeds, each a walk of its own on the same folder; TESMI_PASSEGGIATA_SEME runs one.
    void passeggiata_data()
    {
        QTest::addColumn<quint32>("seme");
        const QList<quint32> semi = qEnvironmentVariableIsSet("TESMI_PASSEGGIATA_SEME")
            ? QList<quint32>{quint32(qEnvironmentVariableIntValue("TESMI_PASSEGGIATA_SEME"))}
            : QList<quint32>{20261213u, 7u, 4099u};
        for (const quint32 s : semi)
            QTest::newRow(qPrintable(QStringLiteral("seme %1").arg(s))) << s;
    }

    void passeggiata()
    {
        QFETCH(quint32, seme);
        const int passi = qEnvironmentVariableIsSet("TESMI_PASSEGGIATA_PASSI")
            ? qEnvironmentVariableIntValue("TESMI_PASSEGGIATA_PASSI") : 1000;
        qInfo("seme %u, %d passi", seme, passi);
        QRandomGenerator caso(seme);
        Registratori r;
        registraFinestre();
        const QStringList nodi = nodiConPaginaCorta();
        QVERIFY2(!nodi.isEmpty(), "nessun nodo con una pagina corta nella cartella dimostrativa");
        Finestre::mostra(QStringLiteral("Menu"));
        QStringList visitate;
        std::optional<Strada> strada;
        QMap<QString, QList<int>> percorse;   // road -> the steps each run of it took
        int lasciate = 0;
        for (int passo = 0; passo < passi; ++passo) {
            const QStringList mostrate = finestreMostrate();
            QVERIFY2(mostrate.size() == 1, qPrintable(QStringLiteral("passo %1: finestre mostrate: %2")
                                                          .arg(passo).arg(mostrate.join(','))));
            if (!visitate.contains(mostrate.first()))
                visitate << mostrate.first();
            QWidget *finestra = Finestre::istanza(mostrate.first());
            const bool atlante = mostrate.first() == QLatin1String("Tesmi1");
            const QString nomePrima = atlante ? Strade::nomeRiga(finestra) : QString();
            const bool segnoPrima = atlante && miniaturaConSegno(finestra);
            const int messaggiPrima = r.messaggi.size();

            // A road starts now and then from the menu or the atlas; while one runs, most steps are its own.
            if (!strada && (mostrate.first() == QLatin1String("Menu") || atlante) && caso.bounded(12) == 0)
                strada = nuovaStrada(caso, nodi);
            QString descrizione;
            Passo fatto;
            if (strada && caso.bounded(5) != 0) {
                PassoStrada &p = strada->passi[strada->prossimo];
                descrizione = QStringLiteral("passo %1, strada %2: %3").arg(passo).arg(strada->nome, p.descrizione);
                fatto.sotto = m_sotto = nullptr;
                const Esito e = p.fai();
                fatto.tasto = m_tasto;
                fatto.sotto = m_sotto;
                m_tasto = false;
                ++strada->fatti;
                if (e == Esito::Impossibile) {
                    ++lasciate;
                    strada.reset();
                } else if (e == Esito::Fatto && ++strada->prossimo == strada->passi.size()) {
                    percorse[strada->nome] << strada->fatti;
                    strada.reset();
                }
            } else {
                fatto = passoACaso(caso, finestra, passo, descrizione);
            }
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (int i = messaggiPrima; i < r.messaggi.size(); ++i) {
                const QString &m = r.messaggi.at(i);
                QVERIFY2(!m.contains(QString::fromUtf8(Messaggi::ErroreImprevisto))
                             && !m.contains(QString::fromUtf8(Messaggi::MemoriaInsufficiente)),
                         qPrintable(descrizione + QStringLiteral(": ") + m));
            }
            if (FinestraBase *a = Finestre::istanza(QStringLiteral("Tesmi1")); a && a == finestra && a->isVisible())
                controllaAtlante(a, fatto, nomePrima, segnoPrima, descrizione);
            if (QTest::currentTestFailed())
                return;
        }
        for (auto it = percorse.begin(); it != percorse.end(); ++it) {
            QStringList n;
            for (int k : it.value())
                n << QString::number(k);
            qInfo("strada %s: percorsa %lld volte, passi %s", qPrintable(it.key()), qlonglong(it.value().size()),
                  qPrintable(n.join(QLatin1Char(' '))));
        }
        qInfo("strade lasciate a metà: %d", lasciate);
        qInfo("finestre visitate: %s; messaggi mostrati: %lld; fine del programma chiesta %d volte",
              qPrintable(visitate.join(',')), qlonglong(r.messaggi.size()), r.fini);
        QVERIFY2(visitate.size() == Finestre4.size(), qPrintable(visitate.join(',')));
        QVERIFY2(!percorse.isEmpty(), "nessuna strada percorsa fino in fondo");
        Finestre::scaricaTutte();
    }

private:
    // One picture in five of every picture folder, the folders' own fallbacks apart, becomes a
    // hostile file: photographs, thumbnails, plates, lesson pages and glossary pictures alike.
    void guastaImmagini()
    {
        const QStringList forme = {
            QStringLiteral("cut body"), QStringLiteral("progressive bomb"), QStringLiteral("baseline claiming 14000x14000"),
            QStringLiteral("extraneous bytes"), QStringLiteral("150000 empty APP1 segments"), QStringLiteral("60000 scans"),
            QStringLiteral("arithmetic bomb"), QStringLiteral("CMYK progressive bomb"), QStringLiteral("CMYK cut"),
            QStringLiteral("CMYK"), QStringLiteral("later scan naming no component"), QStringLiteral("wide 30000x1"),
            QStringLiteral("12 MB body, cut"), QStringLiteral("fifo"),
        };
        const QSet<QString> ripieghi = {Ripieghi::Foto, Ripieghi::FotoGenere, Ripieghi::Tavola, Ripieghi::PaginaMorfologia};
        QStringList immagini;
        QDirIterator it(m_cartella.path(), {QStringLiteral("*.jpg"), QStringLiteral("*.JPG")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString f = it.next(); !ripieghi.contains(it.fileName()))
                immagini << f;
        immagini.sort();
        QVERIFY(immagini.size() > 50);
        // Each shape is made once and linked under every name it takes.
        QTemporaryDir modelli;
        for (int i = 0; i < immagini.size(); i += 5) {
            const QString &forma = forme.at((i / 5) % forme.size());
            const QString modello = modelli.filePath(QString::number(forme.indexOf(forma)));
            QVERIFY(QFile::remove(immagini.at(i)));
            if (forma == QLatin1String("fifo")) {
                QVERIFY(FileOstili::crea(forma, immagini.at(i)));
                continue;
            }
            if (!QFileInfo::exists(modello))
                QVERIFY2(FileOstili::crea(forma, modello), qPrintable(forma));
            QVERIFY(::link(QFile::encodeName(modello).constData(), QFile::encodeName(immagini.at(i)).constData()) == 0);
        }
        qInfo("%lld immagini, %lld ostili", qlonglong(immagini.size()), qlonglong((immagini.size() + 4) / 5));
    }

    // One step with no plan: a control at random, an action at random.
    Passo passoACaso(QRandomGenerator &caso, QWidget *finestra, int passo, QString &descrizione)
    {
        const QList<QWidget *> lista = controlli(finestra);
        QWidget *w = lista.at(int(caso.bounded(lista.size())));
        const QPoint punto(int(caso.bounded(w->width())), int(caso.bounded(w->height())));
        const quint32 azione = caso.bounded(10);
        descrizione = QStringLiteral("passo %1, %2, %3.%4 in (%5,%6)")
                          .arg(passo).arg(azione).arg(finestra->objectName(), w->objectName())
                          .arg(punto.x()).arg(punto.y());
        Passo fatto;
        // A click goes to the control itself; a move, to whatever lies on top at that point.
        fatto.sotto = w;
        if (azione < 5) {
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, punto);
        } else if (azione == 5) {
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, punto);
        } else if (azione == 6) {
            QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, punto);
        } else if (azione == 7) {
            fatto.sotto = w == finestra ? finestra->childAt(punto) : finestra->childAt(w->mapTo(finestra, punto));
            QTest::mouseMove(w, punto);
        } else if (azione == 8) {
            const QPointF p(punto);
            QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, caso.bounded(2) ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
        } else {
            QWidget *fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco && fuoco->window() == finestra ? fuoco : w, Tasti[caso.bounded(int(std::size(Tasti)))]);
            fatto.tasto = true;
            fatto.sotto = nullptr;
        }
        return fatto;
    }

    static bool miniaturaConSegno(const QWidget *atlante)
    {
        for (int k = 1; k <= Strade::Miniature; ++k)
            if (Strade::miniatura(atlante, k)->segnoFuoco())
                return true;
        return false;
    }

    // The checks on the atlas after any step.
    static void controllaAtlante(const QWidget *a, const Passo &fatto, const QString &nomePrima, bool segnoPrima,
                                 const QString &descrizione)
    {
        const QString difetti = Strade::difettiPagina(a);
        QVERIFY2(difetti.isEmpty(), qPrintable(descrizione + QStringLiteral(": ") + difetti));
        // A name appears only for the thumbnail the mouse was on, or the one a key left the focus on.
        const QString nome = Strade::nomeRiga(a);
        if (nome != nomePrima && !nome.isEmpty()) {
            int k = 0;
            if (fatto.tasto)
                k = Strade::miniaturaColFuoco(a);
            else if (auto *b = qobject_cast<ImageBox *>(fatto.sotto); b && b->objectName() == QLatin1String("Foto"))
                k = b->indice();
            QVERIFY2(k > 0, qPrintable(descrizione + QStringLiteral(": la riga del nome dice \"%1\" senza mouse né tasto su una miniatura").arg(nome)));
            QVERIFY2(nome == Strade::nomeAttesoDi(a, k), qPrintable(descrizione + QStringLiteral(": \"%1\" per la miniatura %2").arg(nome).arg(k)));
        }
        QVERIFY2(fatto.tasto || segnoPrima || !miniaturaConSegno(a),
                 qPrintable(descrizione + QStringLiteral(": segno del fuoco su una miniatura senza un tasto")));
    }

    // The atlas, reached from the menu by its item; from the atlas itself, nothing to do.
    PassoStrada versoAtlante()
    {
        return {QStringLiteral("all'atlante"), [this] {
                    if (FinestraBase *a = Finestre::istanza(QStringLiteral("Tesmi1")); a && a->isVisible())
                        return Esito::Fatto;
                    FinestraBase *m = Finestre::istanza(QStringLiteral("Menu"));
                    if (!m || !m->isVisible())
                        return Esito::Impossibile;
                    for (ImageBox *b : m->findChildren<ImageBox *>(QStringLiteral("Image1")))
                        if (b->isVisible())
                            return clicca(b, b->rect().center());
                    return Esito::Impossibile;
                }};
    }

    // The atlas's control `nome`, shown; nullptr when the atlas or the control is not on screen.
    template <class T = QWidget>
    static T *nellAtlante(const QString &nome)
    {
        FinestraBase *a = Finestre::istanza(QStringLiteral("Tesmi1"));
        if (!a || !a->isVisible())
            return nullptr;
        T *c = a->findChild<T *>(nome);
        return c && c->isVisible() ? c : nullptr;
    }

    Esito clicca(QWidget *w, QPoint p)
    {
        m_sotto = w;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        return Esito::Fatto;
    }

    PassoStrada scheda(int n)
    {
        return {QStringLiteral("scheda %1").arg(n), [this, n] {
                    auto *s = nellAtlante<SchedeTab>(QStringLiteral("SSTab1"));
                    if (!s)
                        return Esito::Impossibile;
                    return clicca(s->tabBar(), s->tabBar()->tabRect(n).center());
                }};
    }

    // An arrow clicked while it is shown.
    PassoStrada finoAllaFine(const QString &freccia, int massimo)
    {
        auto volte = std::make_shared<int>(0);
        return {freccia, [this, freccia, massimo, volte] {
                    auto *f = nellAtlante<ImageBox>(freccia);
                    if (!f || ++*volte > massimo) {
                        *volte = 0;
                        return Esito::Fatto;
                    }
                    clicca(f, f->rect().center());
                    return Esito::Ancora;
                }};
    }

    PassoStrada voceDellaLista(const QString &lista, QRandomGenerator &caso)
    {
        const quint32 scelta = caso.generate();
        return {QStringLiteral("una voce di ") + lista, [this, lista, scelta] {
                    auto *l = nellAtlante<ListaDati>(lista);
                    if (!l || l->ListCount() == 0)
                        return Esito::Impossibile;
                    // Among the entries in view, as the search or the scroll left them.
                    const int prima = l->TopIndex();
                    const int inVista = std::max(1, l->viewport()->height() / std::max(1, l->sizeHintForRow(0)));
                    const int i = std::min(l->ListCount() - 1, prima + int(scelta % quint32(inVista)));
                    const QRect r = l->visualRect(l->model()->index(i, 0));
                    if (!r.isValid() || !l->viewport()->rect().contains(r.center()))
                        return Esito::Impossibile;
                    return clicca(l->viewport(), r.center());
                }};
    }

    PassoStrada clic(const QString &nome)
    {
        return {nome, [this, nome] {
                    auto *c = nellAtlante(nome);
                    return c ? clicca(c, c->rect().center()) : Esito::Impossibile;
                }};
    }

    Strada nuovaStrada(QRandomGenerator &caso, const QStringList &nodi)
    {
        Strada s;
        switch (caso.bounded(3)) {
        case 0: {
            const QString nodo = nodi.at(int(caso.bounded(nodi.size())));
            s.nome = QStringLiteral("pagine");
            s.passi = {versoAtlante(), scheda(0),
                       {QStringLiteral("nodo ") + nodo, [this, nodo] {
                            auto *t = nellAtlante<Albero>(QStringLiteral("Sistematica"));
                            if (!t)
                                return Esito::Impossibile;
                            m_sotto = t->viewport();
                            return Strade::cliccaNodoColMouse(t, Strade::nodoDiNome(t, nodo)) ? Esito::Fatto : Esito::Impossibile;
                        }},
                       scheda(2), finoAllaFine(QStringLiteral("Avanti"), 40), finoAllaFine(QStringLiteral("Indietro"), 40)};
            break;
        }
        case 1:
            s.nome = QStringLiteral("specie");
            s.passi = {versoAtlante(), scheda(1), clic(QStringLiteral("Option1")),
                       voceDellaLista(QStringLiteral("ListaSpecie_ord_Genere"), caso), finoAllaFine(QStringLiteral("FotoDx"), 6),
                       clic(QStringLiteral("Option2")), voceDellaLista(QStringLiteral("ListaSpecie_ord_Specie"), caso),
                       finoAllaFine(QStringLiteral("FotoDx"), 6)};
            break;
        default: {
            const QString cercato = QStringList{QStringLiteral("ro"), QStringLiteral("Pa"), QStringLiteral("ve"),
                                                QStringLiteral("a"), QStringLiteral("Lil")}.at(int(caso.bounded(5)));
            s.nome = QStringLiteral("ricerca");
            s.passi = {versoAtlante(), scheda(1), clic(QStringLiteral("Trova")),
                       {QStringLiteral("scrive ") + cercato, [this, cercato] {
                            auto *t = nellAtlante<QLineEdit>(QStringLiteral("Trova"));
                            if (!t || !t->hasFocus())
                                return Esito::Impossibile;
                            t->selectAll();
                            QTest::keyClicks(t, cercato);
                            QTest::keyClick(t, Qt::Key_Return);
                            m_tasto = true;
                            return Esito::Fatto;
                        }},
                       {QStringLiteral("la voce trovata"), [this] {
                            ListaDati *l = nellAtlante<ListaDati>(QStringLiteral("ListaSpecie_ord_Genere"));
                            if (!l)
                                l = nellAtlante<ListaDati>(QStringLiteral("ListaSpecie_ord_Specie"));
                            if (!l || l->ListCount() == 0)
                                return Esito::Impossibile;
                            const QRect r = l->visualRect(l->model()->index(l->TopIndex(), 0));
                            return r.isValid() ? clicca(l->viewport(), r.center()) : Esito::Impossibile;
                        }}};
            break;
        }
        }
        return s;
    }

    QWidget *m_sotto = nullptr;
    bool m_tasto = false;
};

QTEST_MAIN(TestPasseggiata)
#include "tst_passeggiata.moc"
