// bench_interazioni [cartella]
// bench_interazioni --access archivio.mdb [cartella-immagini]
//
// The program as a user meets it, end to end: the real windows, offscreen, driven by simulated
// mouse and key events on controls found by their names. Each interaction is timed from the event
// to the handler's return with every picture painted in its box, and beside it its floor measured
// in the same repetition: the statements the interaction sent, stepped directly on the program's
// own prepared copy of the archive (same collation, same indexes), every value read once, plus a
// serial scaled read of the picture files it showed. Medians of the repetitions; the last line is
// the peak resident memory of the whole road.
//
// With no folder, the largest-scale folder is written by the demo generator into a temporary
// folder. With --access, the base folder is made of the Access archive given and, under every
// picture name it holds, a hard link to a picture of a pool (a demo folder, written when none is
// given), as the largest-scale profile does.

#include "archive/archivio.h"
#include "archive/lettore_access.h"
#include "archive/percorsi.h"
#include "common/preparazione_ricerca.h"
#include "bench/supporto/misure.h"
#include "atlas/tesmi1.h"
#include "glossary/glossario.h"
#include "search/termini_glossario.h"
#include "app/apertura_ricerca.h"
#include "app/menu.h"
#include "finder/finestra_ricerca.h"
#include "morphology/tesmi2.h"
#include "supporto/memoria.h"

#include "controls/albero.h"
#include "controls/attesa_archivio.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/finestra.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

int ripetizioni = 9;

using Misure::mediana;
using Misure::ms;

[[noreturn]] void esci(const QString &motivo)
{
    std::fprintf(stderr, "bench_interazioni: %s\n", qPrintable(motivo));
    std::exit(2);
}

// --- What an interaction did: the statements it sent and the pictures it showed ----------------

std::vector<QByteArray> istruzioni;

int traccia(unsigned tipo, void *, void *p, void *)
{
    if (tipo == SQLITE_TRACE_STMT) {
        auto *st = static_cast<sqlite3_stmt *>(p);
        char *testo = sqlite3_expanded_sql(st);
        // The windows' queries only: the indexes the archive builds on a query's first use are
        // the program's own work, which the floor (on the prepared copy) does not repeat.
        // Nor the search's build, which reads the archive on its own thread meanwhile.
        if (testo && qstrnicmp(testo, "SELECT", 6) == 0 && QThread::currentThread() == qApp->thread())
            istruzioni.emplace_back(testo);
        sqlite3_free(testo);
    }
    return 0;
}

struct Disegno
{
    QString file;
    QSize dimensione;
    QRect ritaglio;
    bool operator!=(const Disegno &o) const { return file != o.file || dimensione != o.dimensione || ritaglio != o.ritaglio; }
};

// Every picture box showing a file in a visible window, with the size it draws the file at.
std::map<const ImageBox *, Disegno> inVista()
{
    std::map<const ImageBox *, Disegno> m;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        for (const ImageBox *b : w->findChildren<ImageBox *>())
            if (b->isVisible() && !b->fileImmagine().isEmpty())
                m[b] = {b->fileImmagine(), b->dimensioneDiDecodifica(), b->ritaglioVisibile()};
    }
    return m;
}

void dipingi()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
}

sqlite3 *dbProgramma = nullptr;

// The build of the glossary's terms started by the menu's click, ended: it queries the program's
// copy under the archive's lock, which the floors' statements, stepped on the copy directly, do
// not take. (The search index is built only by a search, which the road runs in the open.)
void attendiRicerca()
{
    PreparazioneRicerca::termini(Percorsi::cartellaBase());
}

// The floor of the statements: stepped on the program's own copy, each value read once.
double pavimentoSql(const std::vector<QByteArray> &testi)
{
    attendiRicerca();
    QElapsedTimer t;
    t.start();
    for (const QByteArray &sql : testi) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(dbProgramma, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            esci(QStringLiteral("SQL: %1").arg(QString::fromUtf8(sqlite3_errmsg(dbProgramma))));
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    (void)sqlite3_column_text(st, c);
                else
                    (void)sqlite3_column_int64(st, c);
        sqlite3_finalize(st);
    }
    return ms(t);
}

// The floor of the pictures: each file read once, one after the other, at its drawn size.
double pavimentoImmagini(const std::vector<Disegno> &immagini)
{
    QElapsedTimer t;
    t.start();
    for (const Disegno &d : immagini) {
        QImageReader r(d.file);
        r.setAutoTransform(true);
        if (d.dimensione.isValid())
            r.setScaledSize(d.dimensione);
        if (d.ritaglio.isValid() && d.ritaglio != QRect(QPoint(), d.dimensione))
            r.setScaledClipRect(d.ritaglio);
        (void)r.read();
    }
    return ms(t);
}

struct Riga
{
    QString nome;
    std::vector<double> tempi, pavimenti, rapporti;
};
std::vector<Riga> tabella;

Riga &riga(const QString &nome)
{
    for (Riga &r : tabella)
        if (r.nome == nome)
            return r;
    tabella.push_back({nome, {}, {}, {}});
    return tabella.back();
}

// One timed interaction: the event, the paint that puts every picture in its box, then its floor
// (plus `pavimentoExtra`, measured by the caller for work outside the copy such as the archive read).
// `sqlDato`, when given, is the floor's statements instead of those the interaction sent.
void misura(const QString &nome, const std::function<void()> &evento, const std::function<double()> &pavimentoExtra = {},
            const std::vector<QByteArray> *sqlDato = nullptr)
{
    const auto prima = inVista();
    istruzioni.clear();
    QElapsedTimer t;
    t.start();
    evento();
    dipingi();
    const double tempo = ms(t);
    const std::vector<QByteArray> sql = sqlDato ? *sqlDato : istruzioni;
    std::vector<Disegno> nuove;
    for (const auto &[box, d] : inVista())
        if (auto it = prima.find(box); it == prima.end() || it->second != d)
            nuove.push_back(d);
    double pavimento = pavimentoSql(sql) + pavimentoImmagini(nuove);
    if (pavimentoExtra)
        pavimento += pavimentoExtra();
    Riga &r = riga(nome);
    r.tempi.push_back(tempo);
    r.pavimenti.push_back(pavimento);
    r.rapporti.push_back(pavimento > 0 ? tempo / pavimento : 0);
}

// --- Driving the windows by their controls' names ---------------------------------------------

QWidget *finestra(const char *nome)
{
    QWidget *f = Finestre::istanza(QString::fromLatin1(nome));
    if (!f)
        esci(QStringLiteral("la finestra %1 non è aperta").arg(QString::fromLatin1(nome)));
    return f;
}

template<typename T>
T *controllo(QWidget *f, const char *nome, int indice = -1)
{
    for (T *c : f->findChildren<T *>(QString::fromLatin1(nome))) {
        if (indice < 0)
            return c;
        if constexpr (std::is_same_v<T, ImageBox> || std::is_same_v<T, Etichetta>)
            if (c->indice() == indice)
                return c;
    }
    esci(QStringLiteral("manca il controllo %1(%2)").arg(QString::fromLatin1(nome)).arg(indice));
}

void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

void clicNodo(Albero *a, int indice)
{
    QTreeWidgetItem *item = a->nodo(indice);
    a->scrollToItem(item);
    QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::NoModifier, a->visualItemRect(item).center());
}

void clicVoce(QAbstractItemView *l, int riga)
{
    const QModelIndex voce = l->model()->index(riga, 0);
    l->scrollTo(voce);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualRect(voce).center());
}

void clicScheda(QWidget *f, int scheda)
{
    auto *barra = controllo<QTabWidget>(f, "SSTab1")->findChild<QTabBar *>();
    QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(scheda).center());
}

void clicMenu(const char *voce)
{
    QWidget *menu = finestra("Menu");
    for (ImageBox *b : menu->findChildren<ImageBox *>(QString::fromLatin1(voce)))
        if (b->isVisible()) {
            clic(b);
            return;
        }
    esci(QStringLiteral("voce di menu %1 non visibile").arg(QString::fromLatin1(voce)));
}

void tornaAlMenu(const char *nome)
{
    clic(controllo<QWidget>(finestra(nome), "ComMenu"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The menu hides the glossary and the morphology window, and shows them again as they were: to time
// their first opening again, the window is unloaded as at the end of a run.
void scarica(const char *nome)
{
    if (auto *f = qobject_cast<FinestraBase *>(Finestre::istanza(QString::fromLatin1(nome))))
        f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The nodes to click: from the root with most descendants down, at each level the child with most.
std::array<int, 5> ramoPiuGrande(Albero *a)
{
    std::vector<int> discendenti(size_t(a->numeroNodi()) + 1, 0);
    for (int i = a->numeroNodi(); i >= 1; --i)
        if (const int g = a->genitore(i); g > 0)
            discendenti[size_t(g)] += discendenti[size_t(i)] + 1;
    std::array<int, 5> ramo{};
    int genitore = 0;
    for (int livello = 1; livello <= 4; ++livello) {
        int migliore = 0;
        for (int i = 1; i <= a->numeroNodi(); ++i)
            if (a->genitore(i) == genitore && (migliore == 0 || discendenti[size_t(i)] > discendenti[size_t(migliore)]))
                migliore = i;
        if (migliore == 0)
            esci(QStringLiteral("l'albero non ha quattro livelli"));
        ramo[size_t(livello)] = genitore = migliore;
    }
    return ramo;
}

// --- Floors outside the prepared copy ---------------------------------------------------------

QString archivioFile;
bool daAccess = false;

// Reading the archive as it lies on disk: every row of the six tables on a plain connection, or,
// for an Access file, the reader's own conversion.
double pavimentoArchivio()
{
    QElapsedTimer t;
    t.start();
    if (daAccess) {
        QProcess p;
        p.start(QStringLiteral(TESMI_MDB2SQLITE_BENCH),
                {QStringLiteral("--tabelle"),
                 QStringLiteral("Tesmi_Generi,Tesmi_Specie,Tesmi_Foto,SASpecie,SAFotoTesmi,Tesmi_Glossario"),
                 QStringLiteral("--"), archivioFile, QStringLiteral("-")});
        p.waitForFinished(-1);
        (void)p.readAllStandardOutput();
        return ms(t);
    }
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivioFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const char *tab : {"Tesmi_Generi", "Tesmi_Specie", "Tesmi_Foto", "SASpecie", "SAFotoTesmi", "Tesmi_Glossario"}) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, QByteArray("SELECT * FROM ").append(tab).constData(), -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c)
                (void)sqlite3_column_text(st, c);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ms(t);
}

// --- The interface thread while the archive is read --------------------------------------------

// The longest the interface thread went without running its event loop while this object lived: a
// timer that should fire every few milliseconds, its longest gap less its period.
class Sorveglianza
{
public:
    Sorveglianza()
    {
        m_orologio.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_massimo = std::max(m_massimo, m_orologio.nsecsElapsed() / 1e6 - Periodo);
            m_orologio.restart();
        });
        m_timer.start(Periodo);
    }
    double massimo() const { return std::max(m_massimo, m_orologio.nsecsElapsed() / 1e6 - Periodo); }

private:
    static constexpr int Periodo = 5;
    QTimer m_timer;
    QElapsedTimer m_orologio;
    double m_massimo = 0;
};

std::vector<double> blocchiPreparazione, blocchiAttesa;
std::vector<double> cpuUnLettore2, blocchiRiposo;

// Processor time of this process and of its children waited for (the Access readers), in ms.
double cpuMs()
{
    double t = 0;
    for (const int chi : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        struct rusage u {};
        getrusage(chi, &u);
        t += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    }
    return t;
}

// --- Base folders -------------------------------------------------------------------------------

void generatore(const QStringList &argomenti)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(TESMI_DEMO), argomenti);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        esci(QStringLiteral("il generatore non ha scritto %1").arg(argomenti.last()));
}

// A base folder for an Access archive: the archive itself and, under each picture name it holds,
// a hard link to a pool picture of the same kind.
// A file of the pool (the archive, a picture) under a new name: a hard link, or a copy where the
// folders' file systems differ; a folder missing any would measure another road.
void collegaFile(const QString &origine, const QString &nuovo)
{
    if (::link(QFile::encodeName(origine).constData(), QFile::encodeName(nuovo).constData()) != 0
        && !QFile::copy(origine, nuovo))
        esci(QStringLiteral("non riesco a mettere %1 in %2").arg(origine, nuovo));
}

void cartellaAccess(const QString &mdb, const QString &pool, const QString &base)
{
    QDir b(base);
    for (const char *sotto : {"FotoTesmi", "Tavole", "Morfologia", "Glossario"})
        b.mkpath(QString::fromLatin1(sotto));
    collegaFile(mdb, b.filePath(QStringLiteral("ArchivioTesmi.mdb")));
    // Morphology pages are not named by the archive: the pool's own.
    for (const QFileInfo &f : QDir(QDir(pool).filePath(QStringLiteral("Morfologia"))).entryInfoList(QDir::Files))
        collegaFile(f.filePath(), b.filePath(QStringLiteral("Morfologia/") + f.fileName()));

    const auto archivio = Archivio::apri(mdb);
    auto collega = [&](const char *sotto, const char *sql) {
        const QStringList origini = QDir(QDir(pool).filePath(QString::fromLatin1(sotto))).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        if (origini.isEmpty())
            esci(QStringLiteral("nessuna immagine in %1/%2").arg(pool, QString::fromLatin1(sotto)));
        Recordset r = archivio->esegui(QString::fromLatin1(sql));
        int k = 0;
        for (int i = 0; i < r.RecordCount(); ++i)
            for (int c = 0; c < r.numeroColonne(); ++c) {
                const QString nome = testo(r.valore(i, c));
                // Names stay inside their folder: the archive's own text is not trusted with paths.
                if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') || nome.startsWith(u'.'))
                    continue;
                const QString nuovo = b.filePath(QString::fromLatin1(sotto) + u'/' + nome);
                if (QFileInfo::exists(nuovo))
                    continue;
                const QString origine = QDir(pool).filePath(QString::fromLatin1(sotto) + u'/' + origini.at(k++ % origini.size()));
                collegaFile(origine, nuovo);
            }
    };
    collega("FotoTesmi", "SELECT NomeFoto FROM Tesmi_Foto UNION SELECT NomeFoto FROM SAFotoTesmi");
    collega("Tavole", "SELECT NomeFotoDivisione, NomeFotoClasse, NomeFotoFamiglia, NomeFotoGenere FROM Tesmi_Generi");
    collega("Glossario", "SELECT NomeFoto FROM Tesmi_Glossario");
    for (const char *nome : {"FotoTesmi/_immagine_non_disponibile.jpg", "FotoTesmi/Immagine_non_disponibile.jpg",
                             "Tavole/Tavola_non_disponibile.jpg", "Morfologia/Immagine_non_disponibile.jpg"})
        // The morphology pages above, or a name the archive holds, may have placed it already.
        if (!QFileInfo::exists(b.filePath(QString::fromLatin1(nome))))
            collegaFile(QDir(pool).filePath(QString::fromLatin1(nome)), b.filePath(QString::fromLatin1(nome)));
    Archivio::dimenticaCache();
}


// --- The glossary's terms on a card ------------------------------------------------------------

// One text column of the program's copy, row by row until `riga` says enough; a value binds the
// one parameter.
void perOgniTesto(const char *sql, const QString &valore, const std::function<bool(const QString &)> &riga)
{
    attendiRicerca();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(dbProgramma, sql, -1, &st, nullptr) != SQLITE_OK)
        esci(QStringLiteral("SQL: %1").arg(QString::fromUtf8(sqlite3_errmsg(dbProgramma))));
    const QByteArray k = valore.toUtf8();
    if (!valore.isNull())
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        if (sqlite3_column_type(st, 0) == SQLITE_TEXT
            && !riga(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))))
            break;
    sqlite3_finalize(st);
}

QString didascalia(const QString &specie)
{
    QString r;
    perOgniTesto("SELECT DescrizioneFoto FROM Tesmi_Foto WHERE ListaGeneri = ? ORDER BY Ord LIMIT 1", specie, [&](const QString &t) {
        r = t;
        return false;
    });
    return r;
}

// A glossary of 5,000 terms: the archive's own, then words and pairs of words of the cards and of
// the species' descriptions (so a card holds many of them), each with a meaning; read row by row,
// so the benchmark's own memory stays out of the program's peak.
std::vector<TerminiGlossario::Termine> glossarioGrande(const QStringList &schede)
{
    constexpr size_t Termini = 5000;
    std::vector<TerminiGlossario::Termine> g = TerminiGlossario::leggi(*Archivio::apri(archivioFile));
    QSet<QString> visti;
    for (const auto &t : g)
        visti.insert(t.nome.toLower());
    static const QRegularExpression separatori(QStringLiteral("[^\\p{L}]+"));
    const auto aggiungi = [&](const QString &testo) {
        const QStringList parole = testo.split(separatori, Qt::SkipEmptyParts);
        for (int i = 0; i < parole.size() && g.size() < Termini; ++i) {
            if (parole.at(i).size() < 4)
                continue;
            for (const QString &nome : {parole.at(i), i + 1 < parole.size() ? parole.at(i) + u' ' + parole.at(i + 1) : QString()})
                if (!nome.isEmpty() && !visti.contains(nome.toLower()) && g.size() < Termini) {
                    visti.insert(nome.toLower());
                    g.push_back({nome, QStringLiteral("Termine di prova."), QString(), int(g.size())});
                }
        }
        return g.size() < Termini;
    };
    for (const QString &t : schede)
        aggiungi(t);
    if (g.size() < Termini)
        perOgniTesto("SELECT DescrizioneSpecie FROM Tesmi_Specie", QString(), aggiungi);
    // Texts with fewer different words: terms that never occur make up the number.
    for (int i = 0; g.size() < Termini; ++i)
        g.push_back({QStringLiteral("termine %1 di prova").arg(i), QStringLiteral("Termine di prova."), QString(), int(g.size())});
    return g;
}

// The card's description as its label shows it and its first photograph's caption, marked on the
// two labels as the program marks them, against a glossary of 5,000 terms: per card.
void misuraTermini(QWidget *atlante, ListaDati *perGenere, int mezzo)
{
    auto *descrizione = controllo<Etichetta>(atlante, "LabelDescrizione");
    auto *foto = controllo<Etichetta>(atlante, "LabelDescrizioneFoto");
    struct Scheda
    {
        QString descrizione, didascalia;
    };
    std::vector<Scheda> schede;
    constexpr int Schede = 25;
    for (int k = 0; k < Schede && k < perGenere->ListCount(); ++k) {
        const int voce = (mezzo + k * 37) % perGenere->ListCount();
        clicVoce(perGenere, voce);
        schede.push_back({descrizione->Caption(), didascalia(perGenere->List(voce))});
    }
    QStringList testi;
    for (const Scheda &s : schede)
        testi << s.descrizione << s.didascalia;
    const auto termini = glossarioGrande(testi);
    QElapsedTimer t;
    t.start();
    const TerminiGlossario glossario(termini);
    const double costruzione = ms(t);
    std::vector<double> trovati;
    for (int i = 0; i < ripetizioni; ++i) {
        for (const Scheda &s : schede) {
            const QString fotoPrima = foto->Caption();
            QElapsedTimer c;
            c.start();
            int n = 0;
            for (const auto &[etichetta, testo] : {std::pair{descrizione, &s.descrizione}, std::pair{foto, &s.didascalia}}) {
                QList<QPair<int, int>> collegamenti;
                for (const auto &o : glossario.trova(*testo))
                    collegamenti.append({o.inizio, o.lunghezza});
                etichetta->setCollegamenti(collegamenti);
                n += int(collegamenti.size());
            }
            Riga &r = riga(QStringLiteral("termini di una scheda"));
            r.tempi.push_back(ms(c));
            r.pavimenti.push_back(0);
            r.rapporti.push_back(0);
            trovati.push_back(n);
        }
    }
    std::printf("Termini: %zu nel glossario (%zu collegabili), indice costruito in %.1f ms; %.0f termini per scheda (mediana)\n",
                termini.size(), glossario.collegabili(), costruzione, mediana(trovati));
    std::fflush(stdout);
}

// --- The road -------------------------------------------------------------------------------------

// The peak resident memory after each part of the road, in its order: where the road's peak is.
std::vector<std::pair<const char *, double>> picchi;
// The resident memory around each search (medians): before the window opens, with its index built,
// after the window closed. What the index adds to what the road holds then, beside its peak.
std::vector<double> residentePrima, residenteIndice, residenteDopo;

void strada()
{
    Finestre::registra(QStringLiteral("Menu"), [] { return new Menu; });
    Finestre::registra(QStringLiteral("Tesmi1"), [] { return new Tesmi1; });
    Finestre::registra(QStringLiteral("Tesmi2"), [] { return new Tesmi2; });
    Finestre::registra(QStringLiteral("Glossario"), [] { return new Glossario; });
    AperturaRicerca::registra();
    Finestre::mostra(QStringLiteral("Menu"));

    // The archive alone: the program's open against the floor of reading it. On Access, the
    // program's open with one reader in the same turn, and the processor time of both (this
    // process and its readers), which tells whether a second reader found a core of its own.
    std::vector<double> cpuPredefinito, cpuUnLettore;
    for (int i = 0; i < ripetizioni; ++i) {
        const auto apertura = [](const QString &nome, std::vector<double> &cpu) {
            Archivio::dimenticaCache();
            const double c0 = cpuMs();
            QElapsedTimer t;
            t.start();
            Archivio::apri(archivioFile);
            const double tempo = ms(t);
            cpu.push_back(cpuMs() - c0);
            Archivio::dimenticaCache();
            const double pav = pavimentoArchivio();
            Riga &r = riga(nome);
            r.tempi.push_back(tempo);
            r.pavimenti.push_back(pav);
            r.rapporti.push_back(tempo / pav);
        };
        apertura(QStringLiteral("apertura archivio"), cpuPredefinito);
        if (daAccess) {
            LettoreAccess::impostaLettori(1);
            apertura(QStringLiteral("apertura archivio, 1 lettore"), cpuUnLettore);
            LettoreAccess::impostaLettori(2);
            apertura(QStringLiteral("apertura archivio, 2 lettori"), cpuUnLettore2);
            LettoreAccess::impostaLettori(0);
        }
    }
    if (daAccess)
        std::printf("tempo di processore dell'apertura (mediane): %.0f ms come il programma (%d lettori), %.0f ms con 1 "
                    "lettore, %.0f ms con 2\n",
                    mediana(cpuPredefinito), LettoreAccess::lettori(), mediana(cpuUnLettore), mediana(cpuUnLettore2));
    Archivio::dimenticaCache();

    picchi.emplace_back("aperture dell'archivio", piccoMB());

    // The start-up's statements, learnt on an opening that is not timed, its archive opened and
    // traced beforehand: a first opening reads the archive before its statements could be traced.
    auto seguiCopia = [] {
        dbProgramma = Archivio::apri(archivioFile)->db();
        sqlite3_trace_v2(dbProgramma, SQLITE_TRACE_STMT, traccia, nullptr);
    };
    seguiCopia();
    istruzioni.clear();
    clicMenu("Image1");
    const std::vector<QByteArray> avvio = istruzioni;
    if (avvio.empty())
        esci(QStringLiteral("l'apertura dell'atlante non ha letto nulla dall'archivio"));
    tornaAlMenu("Tesmi1");
    for (int i = 0; i < ripetizioni; ++i) {
        Archivio::dimenticaCache();
        dbProgramma = nullptr;
        misura(QStringLiteral("atlante, prima apertura"), [] { clicMenu("Image1"); }, [&] {
            seguiCopia();
            return pavimentoArchivio() + pavimentoSql(avvio);
        });
        tornaAlMenu("Tesmi1");
    }
    picchi.emplace_back("prime aperture dell'atlante", piccoMB());
    // The menu shown for two seconds while the archive is read, then the click: the section opens
    // on the rows read ahead. Its floor is the start-up's statements on the copy, as a reopening's.
    // Meanwhile, the interface thread's longest stall.
    for (int i = 0; i < ripetizioni; ++i) {
        Archivio::dimenticaCache();
        dbProgramma = nullptr;
        {
            Sorveglianza s;
            // As the program does when the menu shows: the archive, then the search's indexes.
            Archivio::prepara(archivioFile);
            PreparazioneRicerca::avvia(Percorsi::cartellaBase());
            QTest::qWait(2000);
            blocchiPreparazione.push_back(s.massimo());
        }
        misura(QStringLiteral("atlante dopo 2 s nel menu"), [] {
            clicMenu("Image1");
            dbProgramma = Archivio::apri(archivioFile)->db();
        }, {}, &avvio);
        tornaAlMenu("Tesmi1");
    }
    picchi.emplace_back("atlante dopo 2 s nel menu", piccoMB());
    // The atlas's first opening after a search: the archive prepared as the menu shows, the search
    // window opened from the menu at once (it waits for the archive and builds its index), a word
    // searched, the window closed, then the click. Its floor is the start-up's statements on the
    // copy, as a reopening's.
    for (int i = 0; i < ripetizioni; ++i) {
        Archivio::dimenticaCache();
        scarica("Ricerca");
        dbProgramma = nullptr;
        Archivio::prepara(archivioFile);
        PreparazioneRicerca::avvia(Percorsi::cartellaBase());
        // The archive read first: what is resident before the search holds it whole.
        AttesaArchivio::attendi(archivioFile);
        residentePrima.push_back(residenteMB());
        clic(controllo<QWidget>(finestra("Menu"), "ComCerca"));
        auto *ricerca = qobject_cast<FinestraRicerca *>(finestra("Ricerca"));
        if (!ricerca)
            esci(QStringLiteral("la finestra della ricerca non è quella attesa"));
        QElapsedTimer attesa;
        attesa.start();
        while (!ricerca->indicePronto()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (attesa.elapsed() > 600000)
                esci(QStringLiteral("l'indice della ricerca non è pronto dopo dieci minuti"));
        }
        residenteIndice.push_back(residenteMB());
        QTest::keyClicks(controllo<QLineEdit>(ricerca, "TestoRicerca"), QStringLiteral("foglie"));
        while (ricerca->esito().scritto != QStringLiteral("foglie"))
            QCoreApplication::processEvents();
        clic(controllo<QWidget>(ricerca, "ComChiudi"));
        residenteDopo.push_back(residenteMB());
        misura(QStringLiteral("atlante dopo una ricerca"), [] {
            clicMenu("Image1");
            dbProgramma = Archivio::apri(archivioFile)->db();
        }, {}, &avvio);
        tornaAlMenu("Tesmi1");
    }
    picchi.emplace_back("ricerca e atlante dopo la ricerca", piccoMB());

    // The wait of a section opened at once, alone: the interface thread's longest stall from the
    // click to the archive ready.
    // Beside it, the same stall with nothing of the program's running, for as long as the wait
    // lasted: what the machine itself costs the thread (other programs on its cores).
    for (int i = 0; i < ripetizioni; ++i) {
        Archivio::dimenticaCache();
        QElapsedTimer durata;
        durata.start();
        {
            Sorveglianza s;
            Archivio::prepara(archivioFile);
            AttesaArchivio::attendi(archivioFile);
            blocchiAttesa.push_back(s.massimo());
        }
        const qint64 attesa = durata.elapsed();
        Sorveglianza riposo;
        QTest::qWait(int(attesa));
        blocchiRiposo.push_back(riposo.massimo());
    }
    picchi.emplace_back("attese di una sezione", piccoMB());
    seguiCopia();

    // A reopening's floor is the start-up's statements on the copy, whether or not the program
    // reads them again: the archive hands back the rows the closed window let go of.
    for (int i = 0; i < ripetizioni; ++i) {
        misura(QStringLiteral("atlante, riapertura"), [] { clicMenu("Image1"); }, {}, &avvio);
        if (i + 1 < ripetizioni)
            tornaAlMenu("Tesmi1");
    }

    picchi.emplace_back("riaperture dell'atlante", piccoMB());
    QWidget *atlante = finestra("Tesmi1");
    auto *albero = controllo<Albero>(atlante, "Sistematica");
    const std::array<int, 5> ramo = ramoPiuGrande(albero);
    const char *const livelli[] = {"", "divisione", "classe", "famiglia", "genere"};
    for (int i = 0; i < ripetizioni; ++i)
        for (int l = 1; l <= 4; ++l)
            misura(QStringLiteral("nodo: %1").arg(QString::fromLatin1(livelli[l])), [&] { clicNodo(albero, ramo[size_t(l)]); });

    // Pages: forward to a page never seen, back to the one just seen, forward again.
    clicNodo(albero, ramo[1]);
    clicScheda(atlante, 2);
    auto *avanti = controllo<ImageBox>(atlante, "Avanti");
    auto *indietro = controllo<ImageBox>(atlante, "Indietro");
    for (int i = 0; i < ripetizioni; ++i) {
        misura(QStringLiteral("pagina nuova (Avanti)"), [&] { clic(avanti); });
        misura(QStringLiteral("pagina vista (Indietro)"), [&] { clic(indietro); });
        clic(avanti);
    }
    // Thumbnails of a full first page.
    clicNodo(albero, ramo[1]);
    for (int i = 0; i < ripetizioni; ++i) {
        clicScheda(atlante, 2);
        // Only thumbnails that show a photograph: the last page may be short.
        ImageBox *miniatura = controllo<ImageBox>(atlante, "Foto", 1);
        for (int k = 1 + (i % 18); k >= 1; --k)
            if (auto *b = controllo<ImageBox>(atlante, "Foto", k); b->isVisible() && !b->fileImmagine().isEmpty()) {
                miniatura = b;
                break;
            }
        misura(QStringLiteral("clic su una miniatura"), [&] { clic(miniatura); });
    }

    // Species lists: by genus and by species, alternating two entries so each click is a change.
    clicScheda(atlante, 1);
    auto *perGenere = controllo<ListaDati>(atlante, "ListaSpecie_ord_Genere");
    auto *perSpecie = controllo<ListaDati>(atlante, "ListaSpecie_ord_Specie");
    auto *opzioneGenere = controllo<QRadioButton>(atlante, "Option1");
    auto *opzioneSpecie = controllo<QRadioButton>(atlante, "Option2");
    clic(opzioneGenere);
    const int mezzo = perGenere->ListCount() / 2;
    for (int i = 0; i < ripetizioni; ++i)
        misura(QStringLiteral("specie scelta per genere"), [&] { clicVoce(perGenere, mezzo + (i % 2)); });
    misuraTermini(atlante, perGenere, mezzo);
    clic(opzioneSpecie);
    for (int i = 0; i < ripetizioni; ++i)
        misura(QStringLiteral("specie scelta per specie"), [&] { clicVoce(perSpecie, perSpecie->ListCount() / 2 + (i % 2)); });
    clic(opzioneGenere);
    auto *trova = controllo<QLineEdit>(atlante, "Trova");
    const QString cercato = perGenere->List(mezzo).left(6);
    for (int i = 0; i < ripetizioni; ++i) {
        trova->clear();
        QTest::keyClicks(trova, i % 2 ? cercato : cercato.left(4));
        misura(QStringLiteral("ricerca"), [&] { QTest::keyClick(trova, Qt::Key_Return); });
    }

    // The photograph viewer, on a species with more than one photograph.
    auto *dx = controllo<ImageBox>(atlante, "FotoDx");
    auto *sx = controllo<ImageBox>(atlante, "FotoSx");
    for (int k = 0; k < perGenere->ListCount() && !dx->isVisible(); ++k)
        clicVoce(perGenere, (mezzo + k) % perGenere->ListCount());
    if (!dx->isVisible())
        esci(QStringLiteral("nessuna specie con più di una fotografia"));
    for (int i = 0; i < ripetizioni; ++i) {
        misura(QStringLiteral("foto seguente"), [&] { clic(dx); });
        misura(QStringLiteral("foto precedente"), [&] { clic(sx); });
    }
    auto *corrente = controllo<ImageBox>(atlante, "FotoCorrente");
    auto *massima = controllo<ImageBox>(atlante, "FotoMax");
    for (int i = 0; i < ripetizioni; ++i) {
        misura(QStringLiteral("ingrandimento"), [&] { clic(corrente); });
        misura(QStringLiteral("riduzione"), [&] { clic(massima); });
    }
    tornaAlMenu("Tesmi1");

    // The glossary.
    for (int i = 0; i < ripetizioni; ++i) {
        misura(QStringLiteral("glossario, prima apertura"), [] { clicMenu("Image3"); });
        QWidget *g = finestra("Glossario");
        auto *lista = controllo<CasellaElenco>(g, "Lista");
        misura(QStringLiteral("glossario, lettera"), [&] { clic(controllo<Etichetta>(g, "AlfaGlo", 2 + i % 10)); });
        if (lista->count() > 0)
            misura(QStringLiteral("glossario, termine"), [&] { clicVoce(lista, lista->count() / 2); });
        tornaAlMenu("Glossario");
        misura(QStringLiteral("glossario, riapertura"), [] { clicMenu("Image3"); });
        tornaAlMenu("Glossario");
        scarica("Glossario");
    }

    // The morphology window.
    for (int i = 0; i < ripetizioni; ++i) {
        misura(QStringLiteral("morfologia, prima apertura"), [] { clicMenu("Image2"); });
        QWidget *m = finestra("Tesmi2");
        auto *freccia = controllo<ImageBox>(m, "FrecciaAvanti");
        for (int k = 0; k < i; ++k)
            clic(freccia);
        misura(QStringLiteral("morfologia, passo"), [&] { clic(freccia); });
        tornaAlMenu("Tesmi2");
        misura(QStringLiteral("morfologia, riapertura"), [] { clicMenu("Image2"); });
        tornaAlMenu("Tesmi2");
        scarica("Tesmi2");
    }
}

} // namespace

// The offscreen platform's notes on what it cannot do (raise a window...) are not the benchmark's.
void messaggi(QtMsgType tipo, const QMessageLogContext &, const QString &testo)
{
    if (tipo != QtDebugMsg && !testo.contains(QLatin1String("does not support")))
        std::fprintf(stderr, "%s\n", qPrintable(testo));
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(messaggi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The build's own reader: the benchmark does not lie beside it as the program does.
    Archivio::impostaLettoreAccess(QStringLiteral(TESMI_MDB2SQLITE_BENCH));
    QStringList arg = app.arguments().mid(1);
    if (const qsizetype i = arg.indexOf(QStringLiteral("--ripetizioni")); i >= 0 && i + 1 < arg.size()) {
        ripetizioni = std::max(9, arg.at(i + 1).toInt());
        arg.remove(i, 2);
    }
    QTemporaryDir tmp;
    QString base;
    if (!arg.isEmpty() && arg.first() == QStringLiteral("--access")) {
        if (arg.size() < 2)
            esci(QStringLiteral("uso: bench_interazioni --access archivio.mdb [cartella-immagini]"));
        daAccess = true;
        QString pool = arg.size() > 2 ? arg.at(2) : QString();
        if (pool.isEmpty()) {
            pool = tmp.filePath(QStringLiteral("pool"));
            generatore({pool});
        }
        base = tmp.filePath(QStringLiteral("base"));
        cartellaAccess(QFileInfo(arg.at(1)).absoluteFilePath(), pool, base);
    } else if (!arg.isEmpty()) {
        base = QFileInfo(arg.first()).absoluteFilePath();
    } else {
        base = tmp.filePath(QStringLiteral("grande"));
        std::printf("Scrivo la cartella in scala massima in %s ...\n", qPrintable(base));
        std::fflush(stdout);
        generatore({QStringLiteral("--grande"), base});
    }
    archivioFile = QDir(base).filePath(QStringLiteral("ArchivioTesmi.mdb"));
    if (!QDir::setCurrent(base))
        esci(QStringLiteral("cartella %1 non accessibile").arg(base));

    // A message box would wait for a user: print its text and stop.
    QTimer guardia;
    QObject::connect(&guardia, &QTimer::timeout, [] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            QString testo;
            for (const QLabel *l : m->findChildren<QLabel *>())
                testo += l->text() + u' ';
            esci(QStringLiteral("la finestra ha mostrato un messaggio: %1").arg(testo));
        }
    });
    guardia.start(200);
    strada();

    std::printf("\nInterazioni su %s (%s, %.1f MB), mediane di %d\n", qPrintable(base),
                daAccess ? "Access" : "SQLite", double(QFileInfo(archivioFile).size()) / 1e6, ripetizioni);
    std::printf("%-28s %10s %10s %8s\n", "interazione", "ms", "pavimento", "rapporto");
    // A floor under a tenth of a millisecond (no statement, no new picture) gives no ratio.
    // A time under a tenth of a millisecond with three decimals: the terms of a card are that quick.
    for (const Riga &r : tabella)
        if (mediana(r.pavimenti) < 0.1)
            std::printf(mediana(r.tempi) < 0.1 ? "%-28s %10.3f %10.1f %8s\n" : "%-28s %10.1f %10.1f %8s\n", qPrintable(r.nome),
                        mediana(r.tempi), mediana(r.pavimenti), "-");
        else
            std::printf("%-28s %10.1f %10.1f %8.2f\n", qPrintable(r.nome), mediana(r.tempi), mediana(r.pavimenti),
                        mediana(r.rapporti));
    const auto rigaDi = [](const char *nome) { return mediana(riga(QString::fromUtf8(nome)).tempi); };
    std::printf("atlante dopo 2 s nel menu / atlante, riapertura: %.2f; atlante dopo una ricerca / atlante, riapertura: "
                "%.2f\n",
                rigaDi("atlante dopo 2 s nel menu") / rigaDi("atlante, riapertura"),
                rigaDi("atlante dopo una ricerca") / rigaDi("atlante, riapertura"));
    std::printf("blocco più lungo del thread dell'interfaccia: %.1f ms mentre l'archivio si prepara, %.1f ms mentre "
                "una sezione lo attende (massimi di %d)\n",
                *std::max_element(blocchiPreparazione.begin(), blocchiPreparazione.end()),
                *std::max_element(blocchiAttesa.begin(), blocchiAttesa.end()), ripetizioni);
    std::printf("blocco più lungo a riposo, per la stessa durata di ogni attesa: %.1f ms (massimo di %d; mediane: %.1f "
                "in attesa, %.1f a riposo)\n",
                *std::max_element(blocchiRiposo.begin(), blocchiRiposo.end()), ripetizioni, mediana(blocchiAttesa),
                mediana(blocchiRiposo));
    std::printf("picco di memoria residente (VmHWM): %.1f MB; dopo ogni parte:", piccoMB());
    for (const auto &[parte, picco] : picchi)
        std::printf(" %s %.1f,", parte, picco);
    std::printf(" il resto %.1f\n", piccoMB());
    std::printf("memoria residente intorno a una ricerca (VmRSS, mediane): %.1f MB prima, %.1f con l'indice costruito, "
                "%.1f a finestra chiusa (la prima volta %.1f, %.1f, %.1f); alla fine %.1f\n",
                mediana(residentePrima), mediana(residenteIndice), mediana(residenteDopo), residentePrima.front(),
                residenteIndice.front(), residenteDopo.front(), residenteMB());
    std::fflush(stdout);
    // Leave without tearing the windows down: the figures are printed.
    std::_Exit(0);
}
