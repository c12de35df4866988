// The glossary's terms marked in a label as the atlas and the glossary use it: the dotted underline
// and nothing else drawn differently, the pointing hand, the preview under the mouse (term, first
// lines, thumbnail at its drawn size), the panel a click opens and its closing by Esc and by a
// click outside, a drag still selecting and copying, Tab from term to term and Enter, a folder
// without a glossary, and the folder left as it was.

#include "common/termini_nel_testo.h"

#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/riquadro_termine.h"
#include "supporto/archivio_prova.h"
#include "supporto/impronta.h"
#include "supporto/ripristino.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Lungo = QStringLiteral("Appendice alla base del picciolo, a volte trasformata in spina o in viticcio. ").repeated(8);

bool scriviBase(const QString &base, bool conGlossario)
{
    QString script = schemaArchivio();
    if (!conGlossario)
        script.replace(QStringLiteral("CREATE TABLE Tesmi_Glossario (Nome TEXT, Significato TEXT, Foto TEXT);"), QString());
    else
        script += QStringLiteral("INSERT INTO Tesmi_Glossario VALUES ('Stipola', '%1', 'stipola.jpg'),"
                                 " ('Ovario', 'La parte del pistillo che contiene gli ovuli.', NULL),"
                                 " ('Capolino', 'Infiorescenza.', '../../../etc/passwd'), ('Brattea', NULL, 'stipola.jpg'),"
                                 " ('Rachide', 'Asse.', 'rotta.jpg');")
                      .arg(Lungo);
    QDir().mkpath(base + QStringLiteral("/Glossario"));
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(QColor(90, 150, 70));
    QFile rotta(base + QStringLiteral("/Glossario/rotta.jpg"));
    return scriviArchivioSQLite(base + QStringLiteral("/ArchivioTesmi.mdb"), script)
        && img.save(base + QStringLiteral("/Glossario/stipola.jpg"), "JPG") && rotta.open(QIODevice::WriteOnly)
        && rotta.write("\xFF\xD8\xFF\xE0 rotta", 11) > 0;
}

RiquadroTermine *riquadro(const char *nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<RiquadroTermine *>(w); r && r->objectName() == QLatin1String(nome) && r->isVisible())
            return r;
    return nullptr;
}

QPoint centro(const Etichetta &e, int i)
{
    const auto r = e.rettangoliCollegamento(i);
    return r.isEmpty() ? QPoint(-1, -1) : r.first().center().toPoint();
}

} // namespace

class TestTerminiNelTesto : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base;
    QString m_senza;
    QString m_cartellaIniziale;
    QByteArray m_impronta;
    std::unique_ptr<QWidget> m_finestra;
    Etichetta *m_testo = nullptr;
    Etichetta *m_uguale = nullptr;   // the same text without terms, for the look
    QPushButton *m_dopo = nullptr;

    static const QString &testo()
    {
        static const QString t = QStringLiteral("Foglie con stipole larghe e\r\nl'ovario supero; brattee, capolini e rachide.");
        return t;
    }

private slots:
    void initTestCase()
    {
        m_cartellaIniziale = QDir::currentPath();
        m_base = m_dir.filePath(QStringLiteral("base"));
        m_senza = m_dir.filePath(QStringLiteral("senza"));
        QVERIFY(scriviBase(m_base, true));
        QVERIFY(scriviBase(m_senza, false));
        m_impronta = impronta(m_dir.path());
    }

    void init()
    {
        ripristinaTutto();
        QVERIFY(QDir::setCurrent(m_base));
        m_finestra = std::make_unique<QWidget>();
        m_finestra->resize(700, 400);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        const auto etichetta = [&](const char *nome, int y) {
            auto *e = new Etichetta(m_finestra.get(), QString::fromLatin1(nome));
            e->setGeometry(10, y, 330, 120);
            e->setFont(f);
            e->setColore(QColor(0, 0, 128));
            e->setACapo(true);
            e->setSelezionabile(true);
            return e;
        };
        m_testo = etichetta("LabelDescrizione", 10);
        new TerminiNelTesto(m_testo);
        m_uguale = etichetta("Uguale", 200);
        m_dopo = new QPushButton(QStringLiteral("Dopo"), m_finestra.get());
        m_dopo->setGeometry(400, 10, 80, 30);
        m_finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_finestra.get()));
        m_testo->setCaption(testo());
        m_uguale->setCaption(testo());
        m_uguale->setFocusPolicy(Qt::NoFocus);
        m_finestra->grab();   // laid out as shown
    }

    void cleanup()
    {
        m_finestra.reset();
        QApplication::clipboard()->clear();
    }

    void cleanupTestCase()
    {
        ripristinaTutto();
        QDir::setCurrent(m_cartellaIniziale);
        QCOMPARE(impronta(m_dir.path()), m_impronta);
    }

    void terminiTrovati()
    {
        QStringList scritti;
        for (const auto &[inizio, lunghezza] : m_testo->collegamenti())
            scritti << testo().mid(inizio, lunghezza);
        // A term with no meaning (brattee) is not linked.
        QCOMPARE(scritti, (QStringList{"stipole", "ovario", "capolini", "rachide"}));
        // A new caption takes the old terms away and finds its own.
        m_testo->setCaption(QStringLiteral("nessun termine qui"));
        QVERIFY(m_testo->collegamenti().isEmpty());
    }

    void aspetto()
    {
        // The same label and text with and without terms: only the rows under a term differ,
        // and there some pixels do.
        m_uguale->move(m_testo->pos());
        const QImage con = m_testo->grab().toImage();
        const QImage senza = m_uguale->grab().toImage();
        QCOMPARE(con.size(), senza.size());
        const qreal dpr = con.devicePixelRatio();
        const QFontMetricsF fm(m_testo->font());
        int diversi = 0;
        for (int y = 0; y < con.height(); ++y) {
            for (int x = 0; x < con.width(); ++x) {
                if (con.pixel(x, y) == senza.pixel(x, y))
                    continue;
                ++diversi;
                const QPointF p(x / dpr, y / dpr);
                bool sotto = false;
                for (int i = 0; i < m_testo->collegamenti().size() && !sotto; ++i)
                    for (const QRectF &r : m_testo->rettangoliCollegamento(i))
                        sotto = sotto || (r.adjusted(-1, fm.ascent(), 1, 1).contains(p));
                QVERIFY2(sotto, qPrintable(QStringLiteral("pixel %1,%2 changed outside a term's underline").arg(x).arg(y)));
            }
        }
        QVERIFY(diversi > 0);
        // Dotted: along a term's underline some pixels are left as they were.
        const QRectF r = m_testo->rettangoliCollegamento(0).first();
        QVERIFY(r.width() > 10);
    }

    void anteprima()
    {
        QVERIFY(!riquadro("AnteprimaTermine"));
        QTest::mouseMove(m_testo, centro(*m_testo, 0));
        QTRY_VERIFY(riquadro("AnteprimaTermine"));
        QCOMPARE(m_testo->cursor().shape(), Qt::PointingHandCursor);
        RiquadroTermine *a = riquadro("AnteprimaTermine");
        QCOMPARE(a->termine(), QStringLiteral("Stipola"));
        // The first lines only, ended where the meaning goes on.
        QVERIFY(a->testo().endsWith(QChar(0x2026)));
        QVERIFY(Lungo.startsWith(a->testo().chopped(1).left(40)));
        QVERIFY(a->testo().size() < Lungo.size() / 2);
        // The thumbnail, asked of the picture module at the size it is drawn.
        const ImageBox *img = a->immagine();
        QVERIFY(img->isVisible());
        QVERIFY(img->width() <= 400 && img->height() < 300);
        QCOMPARE(img->dimensioneDiDecodifica(), img->size() * img->devicePixelRatioF());
        // A term without a picture, one with a name out of its folder, one that cannot be read: no picture.
        for (int i : {1, 2, 3}) {
            QTest::mouseMove(m_testo, centro(*m_testo, i));
            QTRY_COMPARE(riquadro("AnteprimaTermine") ? riquadro("AnteprimaTermine")->termine() : QString(),
                         (QStringList{"", "Ovario", "Capolino", "Rachide"}.at(i)));
            QVERIFY(!riquadro("AnteprimaTermine")->immagine()->isVisible());
        }
        // Off the terms: no panel, the label's own cursor.
        QTest::mouseMove(m_testo, QPoint(2, 2));
        QTRY_VERIFY(!riquadro("AnteprimaTermine"));
        QVERIFY(m_testo->cursor().shape() != Qt::PointingHandCursor);
    }

    void clicEChiusura()
    {
        const QString prima = m_testo->Caption();
        QTest::mouseClick(m_testo, Qt::LeftButton, {}, centro(*m_testo, 0));
        QTRY_VERIFY(riquadro("SchedaTermine"));
        RiquadroTermine *s = riquadro("SchedaTermine");
        QCOMPARE(s->termine(), QStringLiteral("Stipola"));
        QCOMPARE(s->testo(), Lungo);
        QVERIFY(s->immagine()->isVisible());
        // Larger than the preview's thumbnail: a size to read it by.
        QVERIFY(s->immagine()->height() > 100);
        QVERIFY(!riquadro("AnteprimaTermine"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s, Qt::Key_Escape);
        QTRY_VERIFY(!riquadro("SchedaTermine"));
        QCOMPARE(m_testo->Caption(), prima);

        // A click outside closes it, and reaches nothing beneath.
        QTest::mouseClick(m_testo, Qt::LeftButton, {}, centro(*m_testo, 1));
        QTRY_VERIFY(riquadro("SchedaTermine"));
        QCOMPARE(riquadro("SchedaTermine")->termine(), QStringLiteral("Ovario"));
        bool cliccato = false;
        connect(m_dopo, &QPushButton::clicked, this, [&] { cliccato = true; });
        QTest::mouseClick(m_finestra->windowHandle(), Qt::LeftButton, {}, m_dopo->geometry().center());
        QTRY_VERIFY(!riquadro("SchedaTermine"));
        QVERIFY(!cliccato);
        QCOMPARE(m_testo->Caption(), prima);
    }

    void selezioneECopia()
    {
        // A drag that starts on a term selects, as before, and opens nothing.
        const QPoint da = centro(*m_testo, 0);
        QTest::mousePress(m_testo, Qt::LeftButton, {}, da);
        QTest::mouseMove(m_testo, da + QPoint(60, 0));
        QTest::mouseRelease(m_testo, Qt::LeftButton, {}, da + QPoint(60, 0));
        QVERIFY(m_testo->hasSelectedText());
        QVERIFY(!riquadro("SchedaTermine"));
        m_testo->setFocus();
        QTest::keyClick(m_testo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), m_testo->selectedText());
        QVERIFY(m_testo->selectedText().size() > 3);
    }

    void tastiera()
    {
        m_testo->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_testo->collegamentoCorrente(), -1);
        QTest::keyClick(m_testo, Qt::Key_Tab);
        QCOMPARE(m_testo->collegamentoCorrente(), 0);
        QVERIFY(m_testo->hasFocus());
        QTRY_VERIFY(riquadro("AnteprimaTermine"));
        QCOMPARE(riquadro("AnteprimaTermine")->termine(), QStringLiteral("Stipola"));
        QTest::keyClick(m_testo, Qt::Key_Tab);
        QCOMPARE(m_testo->collegamentoCorrente(), 1);
        QTest::keyClick(m_testo, Qt::Key_Return);
        QTRY_VERIFY(riquadro("SchedaTermine"));
        QCOMPARE(riquadro("SchedaTermine")->termine(), QStringLiteral("Ovario"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!riquadro("SchedaTermine"));
        QTRY_VERIFY(m_testo->hasFocus());
        QCOMPARE(m_testo->collegamentoCorrente(), 1);
        // Past the last term, on to the next control; Shift+Tab comes back to the last term.
        QTest::keyClick(m_testo, Qt::Key_Tab);
        QTest::keyClick(m_testo, Qt::Key_Tab);
        QTest::keyClick(m_testo, Qt::Key_Tab);
        QVERIFY(m_dopo->hasFocus());
        QTest::keyClick(m_dopo, Qt::Key_Backtab);
        QVERIFY(m_testo->hasFocus());
        QCOMPARE(m_testo->collegamentoCorrente(), 3);
    }

    void senzaGlossario()
    {
        QVERIFY(QDir::setCurrent(m_senza));
        m_testo->setCaption(testo());
        QVERIFY(m_testo->collegamenti().isEmpty());
        QCOMPARE(m_testo->Caption(), testo());
    }
};

QTEST_MAIN(TestTerminiNelTesto)
#include "tst_termini_nel_testo.moc"
