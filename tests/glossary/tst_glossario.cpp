/*
 * Qt Test suite for the glossary window. Each test runs against a base folder that holds an SQLite
 * archive and a Glossario folder of JPEG pictures, some of them deliberately unreadable. Before
 * each test, init restores global state, registers the Glossario and Menu window factories and
 * makes the shared folder the current directory, which is where the window looks for its archive.
 * Most tests open the window through Finestre, as the program does, and check its layout in twips,
 * the list's load order, letter scrolling, picture placement, links between meanings, text
 * copying, menu and reopen state, Exit, and the error path. Tests that remove files or need a
 * broken archive build their own temporary folder and switch to it.
 */
#include "glossary/glossario.h"

#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/pulsante.h"
#include "common/tesmi_mod.h"
#include "controls/twips.h"
#include "supporto/archivio_prova.h"
#include "supporto/controlli.h"
#include "archive/percorsi.h"
#include "supporto/registratori.h"
#include "supporto/ripristino.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QBuffer>
#include <QtTest>

namespace {

// The glossary table with other names than the usual ones for its picture columns and one column
// more: the window reads term, meaning and picture by position.
const char *const tabellaGlossario =
    "DROP TABLE Tesmi_Glossario;"
    "CREATE TABLE Tesmi_Glossario (Nome TEXT, Spiegazione TEXT, FileImmagine TEXT, Note TEXT);";

// One glossary row. A null QString becomes SQL NULL through sqlTesto, except for foto, which
// scriptGlossario stores as an empty string.
struct Termine { QString nome, significato, foto; };

// "Àbaco" is written with a combining accent; "Èbano" and "Òvulo" precomposed. Fifty "Tallo" terms
// make the list long enough to scroll.
QList<Termine> termini()
{
    // The order here is only the insertion order; the tests expect the list in the order the
    // archive returns the rows.
    QList<Termine> t = {
        {QStringLiteral("Achenio"), QStringLiteral("Frutto secco indeiscente."), QStringLiteral("stretta.jpg")},
        {QStringLiteral("A\u0300baco"), QStringLiteral("Termine d'esempio."), QString()},
        {QStringLiteral("bacca"), QStringLiteral("Frutto carnoso."), QStringLiteral("larga.jpg")},
        {QStringLiteral("\u00C8bano"), QStringLiteral("Legno scuro."), QString()},
        {QStringLiteral("Embrione"), QStringLiteral("Pianta in miniatura nel seme."), QStringLiteral("mancante.jpg")},
        {QStringLiteral("Fiore"), QStringLiteral("Organo riproduttivo."), QStringLiteral("rotta.jpg")},
        {QStringLiteral("Frutto"), QStringLiteral("Ovario maturo."), QStringLiteral("tronca.jpg")},
        {QStringLiteral("\u00D2vulo"), QStringLiteral("Dà origine al seme."), QString()},
        {QStringLiteral("Pistillo"), QStringLiteral("Parte femminile del fiore."), QStringLiteral("limite.jpg")},
        {QStringLiteral("Rachide"), QStringLiteral("Asse dell'infiorescenza."), QStringLiteral("quasi.jpg")},
        {QStringLiteral("Seme"), QString(), QStringLiteral("stretta.jpg")},
        {QString(), QStringLiteral("Riga senza termine."), QString()},
    };
    // The two-digit, zero-padded numbers ("Tallo 00" to "Tallo 49") make text order match numeric
    // order, so "Tallo 49" is the list's last row.
    for (int i = 0; i < 50; ++i)
        t.append({QStringLiteral("Tallo %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Corpo vegetativo."), QString()});
    // A meaning long enough to wrap over many lines.
    t.append({QStringLiteral("Lamina"), QStringLiteral("La parte espansa della foglia, dove avviene quasi tutta la fotosintesi. ").repeated(12),
              QStringLiteral("stretta.jpg")});
    // 12 fixed rows, 50 "Tallo" rows and "Lamina": 63 terms, the count that caricamento and
    // menuERiaperturaTengonoLoStato expect in the list.
    return t;
}

// Turns a string into an SQL literal. A null string gives NULL, and any other string is quoted
// with its single quotes doubled, so "Termine d'esempio." becomes 'Termine d''esempio.'. The copy
// is needed because replace works in place and s is const.
QString sqlTesto(const QString &s)
{
    if (s.isNull())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Writes a solid-colour RGB32 image as JPEG and passes on whether the save succeeded; only the
// size matters to the tests.
bool scriviJpeg(const QString &percorso, int larghezza, int altezza)
{
    QImage img(larghezza, altezza, QImage::Format_RGB32);
    img.fill(QColor(90, 150, 70));
    return img.save(percorso, "JPG");
}

// Builds a base folder: the archive (when `script` is not empty) and the glossary pictures.
bool preparaCartella(const QString &base, const QString &script)
{
    // An empty script writes no archive, which the "no archive" row of archivioIlleggibile uses
    // while the pictures are still written.
    if (!script.isEmpty() && !scriviArchivioSQLite(base + QStringLiteral("/ArchivioTesmi.mdb"), script))
        return false;
    const QString g = base + QStringLiteral("/Glossario");
    QDir().mkpath(g);
    // Pixel widths around the 8340-twip limit; the single border adds two pixels to the box.
    const bool ok = scriviJpeg(g + QStringLiteral("/stretta.jpg"), 200, 150)
                 && scriviJpeg(g + QStringLiteral("/larga.jpg"), 700, 120)
                 && scriviJpeg(g + QStringLiteral("/limite.jpg"), 554, 60)
                 && scriviJpeg(g + QStringLiteral("/quasi.jpg"), 552, 60);
    // A whole header and a body cut off halfway: the decoder would only warn of a premature end.
    QImage dettaglio(300, 200, QImage::Format_RGB32);
    // A varied pixel pattern rather than a flat fill, so the encoded picture has a body worth
    // cutting in half.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            dettaglio.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray intera;
    QBuffer b(&intera);
    b.open(QIODevice::WriteOnly);
    dettaglio.save(&b, "JPG");
    QFile tronca(g + QStringLiteral("/tronca.jpg"));
    QFile rotta(g + QStringLiteral("/rotta.jpg"));
    // The && chain stops at the first failure. rotta.jpg gets a 14-byte stub that no decoder can
    // read as a picture, and tronca.jpg gets the first half of the full encoded bytes. Both files
    // close when the QFile objects go out of scope.
    return ok && rotta.open(QIODevice::WriteOnly) && rotta.write("\xFF\xD8\xFF\xE0 troncato", 14) > 0
        && tronca.open(QIODevice::WriteOnly) && tronca.write(intera.left(intera.size() / 2)) > 0;
}

QString scriptGlossario()
{
    // The schema's glossary table is dropped and recreated in the four-column form of
    // tabellaGlossario, so the rows below match that table.
    QString s = schemaArchivio() + QString::fromUtf8(tabellaGlossario);
    for (const Termine &t : termini())
        s += QStringLiteral("INSERT INTO Tesmi_Glossario VALUES (%1, %2, %3, 'nota');")
                 .arg(sqlTesto(t.nome), sqlTesto(t.significato), sqlTesto(t.foto.isNull() ? QStringLiteral("") : t.foto));
    return s;
}

QRectF twips(const QWidget *w)
{
    // Packs a widget's geometry in twips, so the layout expectations compare against the form's
    // own units rather than pixels.
    return QRectF(Twips::left(w), Twips::top(w), Twips::width(w), Twips::height(w));
}

} // namespace

// m_base is the shared base folder, built once and removed with the test object;
// m_cartellaIniziale is the directory to return to at the end of the run.
class TestGlossario : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;
    QString m_cartellaIniziale;

    Glossario *apri()
    {
        // Opens the window the way the program does, through its registered factory. A null result
        // stays null after the cast, which archivioIlleggibile relies on.
        return static_cast<Glossario *>(Finestre::mostra(QStringLiteral("Glossario")));
    }
    static int indiceDi(Glossario *g, const QString &termine)
    {
        for (int i = 0; i < presente<CasellaElenco>(g, "Lista")->ListCount(); ++i)
            if (presente<CasellaElenco>(g, "Lista")->List(i) == termine)
                return i;
        return -1;
    }
    static void clicca(Glossario *g, const QString &termine)
    {
        const int i = indiceDi(g, termine);
        // The failure message names the term that was not found in the list.
        QVERIFY2(i >= 0, qPrintable(termine));
        // Passes the row index, not the term, to setListIndex.
        presente<CasellaElenco>(g, "Lista")->setListIndex(i);   // selects and reports the click, as a user's click does
    }

private slots:
    void initTestCase()
    {
        // Saved before any test changes directory, so cleanupTestCase can return there.
        m_cartellaIniziale = QDir::currentPath();
        QVERIFY(m_base.isValid());
        // Built once for the whole run; tests that never switch folder all read this archive.
        QVERIFY(preparaCartella(m_base.path(), scriptGlossario()));
    }
    void init()
    {
        ripristinaTutto();
        // Menu is registered as the main window, a plain base window of 15360 by 10800 twips, so
        // that ComMenu has a window to show.
        Finestre::registra(QStringLiteral("Glossario"), [] { return new Glossario; });
        Finestre::registraPrincipale(QStringLiteral("Menu"), [] { return new FinestraBase(QStringLiteral("Menu"), 15360, 10800); });
        // The window takes its archive and picture paths from the current directory, as
        // caricamento checks.
        QVERIFY(QDir::setCurrent(m_base.path()));
        Percorsi::dimenticaElenchi();
    }
    void cleanupTestCase()
    {
        ripristinaTutto();
        // Leaves m_base before the test object, and with it the temporary folder, is destroyed.
        QDir::setCurrent(m_cartellaIniziale);
    }

    void disposizione_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QRectF>("rettangolo");
        // Expected rectangles in twips. FotoGlo starts at a small placeholder size, which termine
        // later shows being moved.
        QTest::newRow("Label2") << "Label2" << QRectF(480, 240, 4455, 375);
        QTest::newRow("Lista") << "Lista" << QRectF(360, 720, 4575, 9660);
        QTest::newRow("TitoloGlo") << "TitoloGlo" << QRectF(8520, 240, 5055, 375);
        QTest::newRow("FotoGlo at start") << "FotoGlo" << QRectF(10560, 3120, 255, 855);
        QTest::newRow("ComMenu") << "ComMenu" << QRectF(13560, 9600, 615, 855);
        QTest::newRow("ComExit") << "ComExit" << QRectF(14400, 9600, 615, 855);
    }
    void disposizione()
    {
        QFETCH(QString, nome);
        QFETCH(QRectF, rettangolo);
        // Built directly rather than through apri, so only what the constructor sets is checked,
        // on a window never shown; isHidden is used because isVisible would be false for every
        // child.
        Glossario g;
        QWidget *w = g.findChild<QWidget *>(nome);
        QVERIFY(w);
        QCOMPARE(twips(w), rettangolo);
        QVERIFY(!w->isHidden());
    }

    void aspettoIniziale()
    {
        Glossario g;
        QCOMPARE(g.windowTitle(), QStringLiteral("Glossario"));
        // 1024 by 720 pixels is the form's 15360 by 10800 twips at 15 twips per pixel, the ratio
        // termine_data also uses.
        QCOMPARE(g.size(), QSize(1024, 720));
        QCOMPARE(presente<Etichetta>(&g, "Label2")->Caption(), QStringLiteral("Glossario"));
        QCOMPARE(presente<PulsanteGrafico>(&g, "ComMenu")->text(), QStringLiteral("Menu"));
        QCOMPARE(presente<PulsanteGrafico>(&g, "ComMenu")->toolTip(), QStringLiteral("Torna al menu"));
        QCOMPARE(presente<PulsanteGrafico>(&g, "ComExit")->text(), QStringLiteral("Exit"));
        QCOMPARE(presente<PulsanteGrafico>(&g, "ComExit")->toolTip(), QStringLiteral("Chiude il programma"));
        // The 21 letters of the Italian alphabet; each AlfaGlo label's indice picks its letter
        // here.
        const QString lettere = QStringLiteral("ABCDEFGHILMNOPQRSTUVZ");
        const auto etichette = g.findChildren<Etichetta *>(QStringLiteral("AlfaGlo"));
        QCOMPARE(etichette.size(), lettere.size());
        for (Etichetta *e : etichette) {
            QVERIFY(e->indice() >= 0 && e->indice() < lettere.size());
            QCOMPARE(e->Caption(), QString(lettere.at(e->indice())));
            // Letters stack every 360 twips, so Z, at index 20, has its top at 720 + 7200 = 7920.
            QCOMPARE(twips(e), QRectF(5160, 720 + 360 * e->indice(), 375, 375));
        }
        QVERIFY(presente<Etichetta>(&g, "TitoloGlo")->Caption().isEmpty());
        QVERIFY(presente<Etichetta>(&g, "TestoGlo")->Caption().isEmpty());
        QVERIFY(!presente<ImageBox>(&g, "FotoGlo")->haImmagine());
        QVERIFY(!g.findChild<QWidget *>(QStringLiteral("mshGlossario"))->isVisibleTo(&g));
    }

    void caricamento()
    {
        Registratori r;
        Glossario *g = apri();
        QVERIFY(g && g->isVisible());
        // r collects any messages shown; an empty list means the load raised none.
        QVERIFY(r.messaggi.isEmpty());
        const QString base = QDir::currentPath();
        // The stored paths join the current directory with backslashes, whatever separator the
        // platform uses.
        QCOMPARE(TesmiMod::PercorsoArchivio, base + QStringLiteral("\\ArchivioTesmi.mdb"));
        QCOMPARE(TesmiMod::PercorsoGlossario, base + QStringLiteral("\\Glossario\\"));
        // Every row, in the archive's order (Nulls first, case and accents as the engine orders).
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->ListCount(), termini().size());
        // The row with a NULL name comes first and shows as an empty string.
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->List(0), QString());
        // The combining-accent form sorts ahead of "Achenio", as the archive orders the rows.
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->List(1), QStringLiteral("A\u0300baco"));
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->List(2), QStringLiteral("Achenio"));
        QVERIFY(indiceDi(g, QStringLiteral("bacca")) < indiceDi(g, QStringLiteral("\u00C8bano")));
        QVERIFY(indiceDi(g, QStringLiteral("\u00C8bano")) < indiceDi(g, QStringLiteral("Embrione")));
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->List(presente<CasellaElenco>(g, "Lista")->ListCount() - 1), QStringLiteral("Tallo 49"));
    }

    // Letter -> the term the list scrolls to; empty: the list stays where it was.
    void lettera_data()
    {
        QTest::addColumn<QString>("lettera");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("A skips the combining-accent A") << "A" << "Achenio";
        QTest::newRow("lower-case term by its capital") << "B" << "bacca";
        QTest::newRow("E skips the accented initial") << "E" << "Embrione";
        QTest::newRow("T") << "T" << "Tallo 00";
        QTest::newRow("O: only an accented O") << "O" << "";
        QTest::newRow("Z: no term") << "Z" << "";
        QTest::newRow("Q: the empty term is no match") << "Q" << "";
    }
    void lettera()
    {
        QFETCH(QString, lettera);
        QFETCH(QString, atteso);
        Glossario *g = apri();
        QVERIFY(g);
        // The list is first scrolled to "Fiore", so a letter with no match can be seen to leave
        // the top row where it was.
        const int partenza = indiceDi(g, QStringLiteral("Fiore"));
        presente<CasellaElenco>(g, "Lista")->setTopIndex(partenza);
        // Position of the letter in the alphabet strip, for example "T" gives 17; presente then
        // picks the AlfaGlo label with that index.
        const int k = QStringLiteral("ABCDEFGHILMNOPQRSTUVZ").indexOf(lettera);
        // A real mouse click, so the label's click handling is exercised rather than a direct
        // call.
        QTest::mouseClick(presente<Etichetta>(g, "AlfaGlo", k), Qt::LeftButton);
        // A matching letter brings its first term to the top row; otherwise the row stays at
        // "Fiore".
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->TopIndex(), atteso.isEmpty() ? partenza : indiceDi(g, atteso));
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->ListIndex(), -1);   // a letter selects nothing
        QVERIFY(presente<Etichetta>(g, "TitoloGlo")->Caption().isEmpty());
    }

    void inizialeUnicode_data()
    {
        QTest::addColumn<QString>("termine");
        QTest::addColumn<QString>("lettera");
        QTest::addColumn<bool>("atteso");
        // Each case expects no match because only an unaccented first letter, compared
        // case-insensitively, counts: à, ß (which upper-cases to "SS"), an empty term and a
        // character outside the BMP all fail, while "zigote" matches Z.
        QTest::newRow("à is not A") << "\u00E0pice" << "A" << false;
        QTest::newRow("ß upper-cases to SS") << "\u00DFxyz" << "S" << false;
        QTest::newRow("empty") << "" << "A" << false;
        QTest::newRow("surrogate pair") << "\U0001D400bc" << "A" << false;
        QTest::newRow("lower case") << "zigote" << "Z" << true;
    }
    void inizialeUnicode()
    {
        QFETCH(QString, termine);
        QFETCH(QString, lettera);
        QFETCH(bool, atteso);
        // iniziaCon is static, so it is called without any window.
        QCOMPARE(Glossario::iniziaCon(termine, lettera), atteso);
    }

    // Term -> the picture's place: left and whether it is shown (its top follows the meaning).
    void termine_data()
    {
        QTest::addColumn<QString>("termine");
        QTest::addColumn<QString>("foto");
        QTest::addColumn<double>("left");
        // The box is the picture plus a two-pixel border. For stretta.jpg that is 200 + 2 = 202
        // px, times 15 = 3030 twips, centred on 10680, so left = 10680 - 1515 = 9165.
        QTest::newRow("narrow: centred on 10680") << "Achenio" << "stretta.jpg" << 10680 - 202 * 15 / 2.0;
        // quasi.jpg is 552 + 2 = 554 px, or 8310 twips, below 8340, so it is still centred: 10680
        // - 4155 = 6525.
        QTest::newRow("box just under 8340: centred") << "Rachide" << "quasi.jpg" << 10680 - 554 * 15 / 2.0;
        // limite.jpg is 556 px, exactly 8340 twips, which is no longer centred and sits at 6480,
        // as does the 702-px larga.jpg.
        QTest::newRow("box exactly 8340: left 6480") << "Pistillo" << "limite.jpg" << 6480.0;
        QTest::newRow("wide: left 6480") << "bacca" << "larga.jpg" << 6480.0;
        // A left of -1 marks the cases where the picture must be hidden.
        QTest::newRow("no picture name: hidden") << "\u00C8bano" << "" << -1.0;
        QTest::newRow("picture missing: hidden") << "Embrione" << "mancante.jpg" << -1.0;
        QTest::newRow("picture unreadable: hidden") << "Fiore" << "rotta.jpg" << -1.0;
        QTest::newRow("picture with its body cut off: hidden") << "Frutto" << "tronca.jpg" << -1.0;
    }
    void termine()
    {
        QFETCH(QString, termine);
        QFETCH(QString, foto);
        QFETCH(double, left);
        Registratori r;
        Glossario *g = apri();
        QVERIFY(g);
        // A picture shown first, so that hiding it is seen.
        clicca(g, QStringLiteral("bacca"));
        QVERIFY(presente<ImageBox>(g, "FotoGlo")->isVisibleTo(g));
        clicca(g, termine);

        const QList<Termine> tutti = termini();
        // Every name passed in appears in termini(), so the iterator is always dereferenceable
        // here.
        const Termine atteso = *std::find_if(tutti.cbegin(), tutti.cend(), [&](const Termine &t) { return t.nome == termine; });
        QCOMPARE(presente<Etichetta>(g, "TitoloGlo")->Caption(), termine);
        QCOMPARE(presente<Etichetta>(g, "TestoGlo")->Caption(), atteso.significato);
        // The meaning label keeps a fixed width of 8340 twips, the same limit the picture is
        // measured against.
        QCOMPARE(Twips::width(presente<Etichetta>(g, "TestoGlo")), 8340.0);
        // The file name from the archive is kept even when the picture cannot be shown, as with
        // mancante.jpg.
        QCOMPARE(g->NomeFotoGlossario, foto);
        QCOMPARE(presente<ImageBox>(g, "FotoGlo")->isVisibleTo(g), left >= 0);
        if (left >= 0) {
            QCOMPARE(Twips::left(presente<ImageBox>(g, "FotoGlo")), left);
            // The picture sits 800 twips below the bottom of the meaning, whose top is 0 in these
            // coordinates.
            QCOMPARE(Twips::top(presente<ImageBox>(g, "FotoGlo")), Twips::height(presente<Etichetta>(g, "TestoGlo")) + 800);
            QVERIFY(presente<ImageBox>(g, "FotoGlo")->fileImmagine().endsWith(foto));
        }
        // Missing or broken pictures are hidden without showing any message.
        QVERIFY(r.messaggi.isEmpty());
    }

    // A term in another term's meaning is marked; choosing it shows that term here, not a panel.
    // A term without a meaning ("Seme") is not marked.
    void terminiNeiSignificati()
    {
        Glossario *g = apri();
        QVERIFY(g);
        // The window is exposed first, so the labels have a real layout before link rectangles are
        // asked for.
        QVERIFY(QTest::qWaitForWindowExposed(g));
        auto *testo = presente<Etichetta>(g, "TestoGlo");
        clicca(g, QStringLiteral("Embrione"));
        // The meaning of "Embrione" contains "seme", yet nothing is marked because "Seme" has a
        // NULL meaning.
        QVERIFY(testo->collegamenti().isEmpty());
        clicca(g, QStringLiteral("Pistillo"));
        QCOMPARE(testo->collegamenti().size(), 1);
        const auto [inizio, lunghezza] = testo->collegamenti().first();
        // "fiore" in the meaning of "Pistillo" links to "Fiore" despite the different case.
        QCOMPARE(testo->Caption().mid(inizio, lunghezza), QStringLiteral("fiore"));
        // Renders the window, so the text layout exists before the link's rectangle is read.
        g->grab();
        const QRectF r = testo->rettangoliCollegamento(0).value(0);
        QVERIFY(!r.isEmpty());
        QTest::mouseClick(testo, Qt::LeftButton, {}, r.center().toPoint());
        // QTRY_COMPARE keeps polling in case the link click is handled later.
        QTRY_COMPARE(presente<Etichetta>(g, "TitoloGlo")->Caption(), QStringLiteral("Fiore"));
        QCOMPARE(testo->Caption(), QStringLiteral("Organo riproduttivo."));
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->currentRow(), indiceDi(g, QStringLiteral("Fiore")));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("SchedaTermine") || !w->isVisible());
    }

    void significatoLungoSpingeGiuLaFoto()
    {
        Glossario *g = apri();
        QVERIFY(g);
        clicca(g, QStringLiteral("Achenio"));
        const double corta = Twips::height(presente<Etichetta>(g, "TestoGlo"));
        clicca(g, QStringLiteral("Lamina"));
        const double lunga = Twips::height(presente<Etichetta>(g, "TestoGlo"));
        // Twelve copies of the sentence against one short line; the failure message prints both
        // heights in twips.
        QVERIFY2(lunga > 4 * corta, qPrintable(QStringLiteral("%1 vs %2").arg(lunga).arg(corta)));
        QVERIFY(presente<ImageBox>(g, "FotoGlo")->isVisibleTo(g));
        QCOMPARE(Twips::top(presente<ImageBox>(g, "FotoGlo")), lunga + 800);
        // The label really holds the whole text at that height.
        QVERIFY(presente<Etichetta>(g, "TestoGlo")->heightForWidth(presente<Etichetta>(g, "TestoGlo")->width()) <= presente<Etichetta>(g, "TestoGlo")->height());
        clicca(g, QStringLiteral("Seme"));   // a Null meaning: one line's height at most, picture right below
        QCOMPARE(Twips::top(presente<ImageBox>(g, "FotoGlo")), Twips::height(presente<Etichetta>(g, "TestoGlo")) + 800);
        // An empty meaning may be no taller than the one-line meaning of "Achenio".
        QVERIFY(Twips::height(presente<Etichetta>(g, "TestoGlo")) <= corta);
    }

    // The term and its meaning can be selected with the mouse and copied with Ctrl+C, and look
    // exactly as plain labels do.
    void testoDaCopiare()
    {
        Glossario *g = apri();
        QVERIFY(g);
        // An active window is needed for the Ctrl+C key event to reach the label.
        QVERIFY(QTest::qWaitForWindowActive(g));
        clicca(g, QStringLiteral("Lamina"));
        for (Etichetta *e : {presente<Etichetta>(g, "TitoloGlo"), presente<Etichetta>(g, "TestoGlo")}) {
            const QImage selezionabile = e->grab().toImage();
            const double altezza = Twips::height(e);
            e->setSelezionabile(false);
            // Turning selection off must not change a single pixel of the rendering.
            QCOMPARE(e->grab().toImage(), selezionabile);
            e->setSelezionabile(true);
            // Turning selection back on must not change the label's height.
            QCOMPARE(Twips::height(e), altezza);

            // A drag across the first line, then Ctrl+C.
            QApplication::clipboard()->clear();
            // Both points are 6 pixels down, inside the first line, and 2 pixels in from each
            // edge.
            const QPointF da(2, 6), a(e->width() - 2, 6);
            for (auto [tipo, punto, tenuti] : {std::tuple{QEvent::MouseButtonPress, da, Qt::MouseButtons(Qt::LeftButton)},
                                                std::tuple{QEvent::MouseMove, a, Qt::MouseButtons(Qt::LeftButton)},
                                                std::tuple{QEvent::MouseButtonRelease, a, Qt::MouseButtons(Qt::NoButton)}}) {
                // The button is LeftButton for press and release but NoButton for the move; the
                // held buttons carry LeftButton until the release.
                QMouseEvent m(tipo, punto, e->mapToGlobal(punto), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              tenuti, Qt::NoModifier);
                QApplication::sendEvent(e, &m);
            }
            QVERIFY2(e->hasSelectedText(), qPrintable(e->objectName()));
            // The drag starts at the left edge, so the selection is a prefix of the text.
            QVERIFY(e->text().startsWith(e->selectedText()));
            QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), e->selectedText());
        }
        // For the one-line title, the drag across the width selects the whole term.
        QCOMPARE(presente<Etichetta>(g, "TitoloGlo")->selectedText(), QStringLiteral("Lamina"));
    }

    void menuERiaperturaTengonoLoStato()
    {
        Registratori r;
        QTemporaryDir propria;
        // A private folder, so removing its archive below leaves m_base untouched for the other
        // tests.
        QVERIFY(preparaCartella(propria.path(), scriptGlossario()));
        QVERIFY(QDir::setCurrent(propria.path()));
        Glossario *g = apri();
        QVERIFY(g);
        const int top = indiceDi(g, QStringLiteral("Tallo 10"));
        presente<CasellaElenco>(g, "Lista")->setTopIndex(top);
        clicca(g, QStringLiteral("Tallo 12"));
        QTest::mouseClick(presente<PulsanteGrafico>(g, "ComMenu"), Qt::LeftButton);
        QVERIFY(!g->isVisible());
        QVERIFY(Finestre::istanza(QStringLiteral("Menu"))->isVisible());
        // ComMenu hides the window but keeps the same instance registered.
        QCOMPARE(Finestre::istanza(QStringLiteral("Glossario")), g);

        // Without its archive a second load would fail: the reopening must not load again.
        QVERIFY(QFile::remove(propria.path() + QStringLiteral("/ArchivioTesmi.mdb")));
        QCOMPARE(apri(), g);
        QVERIFY(g->isVisible());
        QVERIFY(r.messaggi.isEmpty());
        // Scroll position, selection and the caption all survive the hide and show.
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->TopIndex(), top);
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->ListIndex(), indiceDi(g, QStringLiteral("Tallo 12")));
        QCOMPARE(presente<Etichetta>(g, "TitoloGlo")->Caption(), QStringLiteral("Tallo 12"));
        // The list still holds all 63 terms even though the archive is gone.
        QCOMPARE(presente<CasellaElenco>(g, "Lista")->ListCount(), termini().size());
    }

    void exitTerminaIlProgramma()
    {
        Registratori r;
        Glossario *g = apri();
        QVERIFY(g);
        QTest::mouseClick(presente<PulsanteGrafico>(g, "ComExit"), Qt::LeftButton);
        // fini counts requests to end the program: Exit makes exactly one.
        QCOMPARE(r.fini, 1);
    }

    // A base folder whose glossary cannot be read -> words the message must contain.
    void archivioIlleggibile_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("parole");
        QTest::newRow("no archive") << QString() << QStringList{"ArchivioTesmi.mdb"};
        // The archive exists but has no glossary table, so the message must name the table.
        QTest::newRow("no glossary table") << schemaArchivio() + "DROP TABLE Tesmi_Glossario;" << QStringList{"Tesmi_Glossario"};
        // Two columns, one fewer than the window reads, so the message must name the table and the
        // number "tre".
        QTest::newRow("two columns") << schemaArchivio() + "DROP TABLE Tesmi_Glossario; CREATE TABLE Tesmi_Glossario (Nome TEXT, Significato TEXT);"
                                     << QStringList{"Tesmi_Glossario", "tre"};
        // One column, in the singular, and the archive named as this machine writes paths.
        QTest::newRow("one column") << schemaArchivio() + "DROP TABLE Tesmi_Glossario; CREATE TABLE Tesmi_Glossario (Nome TEXT);"
                                    << QStringList{"«Tesmi_Glossario»", "ha una sola colonna", "/ArchivioTesmi.mdb»"};
    }
    void archivioIlleggibile()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, parole);
        Registratori r;
        QTemporaryDir cartella;
        QVERIFY(preparaCartella(cartella.path(), script));
        QVERIFY(QDir::setCurrent(cartella.path()));

        // A failed load makes apri return null instead of a window.
        QCOMPARE(apri(), nullptr);
        QCOMPARE(r.messaggi.size(), 1);
        // The message starts with its title and a separator before the text checked below.
        QVERIFY(r.messaggi[0].startsWith(QStringLiteral("Messaggio di Errore|")));
        for (const QString &p : parole)
            QVERIFY2(r.messaggi[0].contains(p), qPrintable(r.messaggi[0]));
        // The failure closes only the glossary, not the program.
        QCOMPARE(r.fini, 0);
        QCOMPARE(Finestre::istanza(QStringLiteral("Glossario")), nullptr);   // unloaded, not hidden
        // Control goes back to the main Menu window, which is shown.
        QVERIFY(Finestre::istanza(QStringLiteral("Menu")) && Finestre::istanza(QStringLiteral("Menu"))->isVisible());
    }
};

// Creates the application object the widget tests need; the .moc include follows because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGlossario)
#include "tst_glossario.moc"
