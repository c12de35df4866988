// bench_ricerca [cartella]
// bench_ricerca --access archivio.mdb
//
// The search over everything on the largest folder. First the program's road: the search window
// opened offscreen, its index built on its own thread, then keystrokes typed into its field (one
// word, two beginnings of words, a typo); the peak resident memory of that road. Then the floors,
// in the same run: building the index against FTS5 with the plain unicode61 tokenizer indexing the
// same texts on a plain in-memory connection, and each keystroke, timed from the key to its results
// painted, against the same MATCH query with its snippets stepped, every row, on that plain index
// (its terms as beginnings there: that index holds words, not stems), the two in turns. Medians of 9,
// by the wall clock and by the interface thread's processor time.
//
// With no folder, the largest-scale folder is written by the demo generator into a temporary
// folder. With --access, a folder holding only the Access archive given (read by the build's reader).

#include "archive/archivio.h"
#include "archive/percorsi.h"
#include "finder/finestra_ricerca.h"
#include "search/indice_ricerca.h"
#include "search/lettura_voci.h"
#include "supporto/memoria.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Ripetizioni = 9;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The interface thread's processor time, in ms: a key and its floor both run on it alone, and on a
// loaded machine the wall clock also counts the slices other processes took in between.
double processoreMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

[[noreturn]] void esci(const QString &motivo)
{
    std::fprintf(stderr, "bench_ricerca: %s\n", qPrintable(motivo));
    std::exit(2);
}

void esegui(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        esci(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The floor's index: the same columns and texts, FTS5's own tokenizer, a plain connection.
sqlite3 *indiceSemplice(const std::vector<Ricerca::VoceLetta> &voci)
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    esegui(db, "CREATE VIRTUAL TABLE voci USING fts5(nome, sinonimi, significato, autore, testo, "
               "tokenize='unicode61 remove_diacritics 2')");
    esegui(db, "BEGIN");
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO voci(rowid, nome, sinonimi, significato, autore, testo) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    for (size_t i = 0; i < voci.size(); ++i) {
        sqlite3_bind_int64(st, 1, sqlite3_int64(i + 1));
        for (int c = 0; c < Ricerca::NumeroColonne; ++c) {
            const QByteArray t = voci[i].testi[size_t(c)].toUtf8();
            sqlite3_bind_text(st, c + 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    esegui(db, "COMMIT");
    return db;
}

// The same MATCH query with its snippets, every row stepped and read.
double interrogazioneSemplice(sqlite3 *db, const std::string &espressione)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT snippet(voci, -1, '[', ']', '…', 14) FROM voci WHERE voci MATCH ?1 "
                           "ORDER BY bm25(voci, 10, 5, 3, 2, 1)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, espressione.data(), int(espressione.size()), SQLITE_TRANSIENT);
    size_t byte = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        byte += size_t(sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    const double r = ms(t);
    return byte == size_t(-1) ? 0 : r;
}

// The plain index holds words as written, not stems: every term of the query as a beginning there,
// so it finds the rows the program's index finds (a corrected stem "corbezzol" finds "corbezzolo").
std::string comeInizi(const std::string &e)
{
    std::string r;
    bool dentro = false;
    for (size_t i = 0; i < e.size(); ++i) {
        r += e[i];
        if (e[i] != '"')
            continue;
        dentro = !dentro;
        if (!dentro && (i + 1 >= e.size() || e[i + 1] != '*'))
            r += '*';
    }
    return r;
}

struct Tasto
{
    const char *nome;
    QString testo;   // typed up to its last letter, which is the key timed
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Archivio::impostaLettoreAccess(QStringLiteral(TESMI_MDB2SQLITE_BENCH));
    const QStringList a = app.arguments().mid(1);

    QTemporaryDir tmp;
    QString base;
    if (a.size() >= 2 && a.at(0) == QLatin1String("--access")) {
        base = tmp.filePath(QStringLiteral("access"));
        QDir().mkpath(base);
        if (!QFile::copy(a.at(1), base + QStringLiteral("/ArchivioTesmi.mdb")))
            esci(QStringLiteral("l'archivio %1 non si copia").arg(a.at(1)));
    } else if (!a.isEmpty()) {
        base = QDir(a.at(0)).absolutePath();
    } else {
        base = tmp.filePath(QStringLiteral("grande"));
        QProcess p;
        p.start(QStringLiteral(TESMI_DEMO), {QStringLiteral("--grande"), base});
        if (!p.waitForFinished(1800000) || p.exitCode() != 0)
            esci(QStringLiteral("la cartella più grande non si scrive"));
    }
    QDir::setCurrent(base);

    // The words of the largest folder's texts: a common one, two beginnings, a typo.
    const std::vector<Tasto> tasti = {
        {"una parola", QStringLiteral("foglie")},
        {"due inizi di parola", QStringLiteral("fiori gia")},
        {"errore di battitura", QStringLiteral("corbezolo")},
    };

    // --- The program's road ---------------------------------------------------------------
    QElapsedTimer t;
    t.start();
    FinestraRicerca finestra;
    finestra.Show();
    while (!finestra.indicePronto()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (t.elapsed() > 600000)
            esci(QStringLiteral("l'indice non è pronto dopo dieci minuti"));
    }
    const double primaRicerca = ms(t);
    auto *campo = finestra.findChild<QLineEdit *>(QStringLiteral("TestoRicerca"));
    auto *risultati = finestra.findChild<QTreeWidget *>(QStringLiteral("Risultati"));
    // A keystroke timed from the key to its results painted. The text before it is searched and
    // painted first, so what the time holds is that key's work alone.
    double processoreTasto = 0;   // the last key's processor time
    const auto tasto = [&](const QString &testo) {
        campo->setText(testo.chopped(1));
        while (finestra.esito().scritto != testo.chopped(1))
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        finestra.repaint();
        QElapsedTimer tt;
        const double p0 = processoreMs();
        tt.start();
        QTest::keyClick(campo, testo.back().toLatin1());
        while (finestra.esito().scritto != testo)
            QCoreApplication::processEvents();
        risultati->viewport()->repaint();
        const double r = ms(tt);
        processoreTasto = processoreMs() - p0;
        return r;
    };
    std::vector<int> trovati;
    for (const Tasto &k : tasti) {
        tasto(k.testo);
        trovati.push_back(finestra.esito().totale());
    }
    const double piccoRicerca = piccoMB();

    // --- The floors -----------------------------------------------------------------------
    const std::shared_ptr<Archivio> archivio = Archivio::apri(Percorsi::archivio(base));
    QElapsedTimer tl;
    tl.start();
    const std::vector<Ricerca::VoceLetta> voci = Ricerca::leggiVoci(*archivio);
    const double lettura = ms(tl);
    std::vector<double> costruzione, pavimento, rapporti;
    std::unique_ptr<Ricerca::Indice> indice;
    sqlite3 *semplice = nullptr;
    for (int r = 0; r < Ripetizioni; ++r) {
        indice.reset();
        if (semplice)
            sqlite3_close(semplice);
        QElapsedTimer a1;
        a1.start();
        semplice = indiceSemplice(voci);
        const double p = ms(a1);
        std::vector<Ricerca::VoceLetta> copia = voci;   // the program hands its entries over, never copies them
        QElapsedTimer a2;
        a2.start();
        indice = std::make_unique<Ricerca::Indice>(std::move(copia));
        const double c = ms(a2);
        costruzione.push_back(c);
        pavimento.push_back(p);
        rapporti.push_back(c / p);
    }
    // Each keystroke beside its floor, in turns: a machine whose load changes during the run
    // weighs on both alike.
    std::vector<std::vector<double>> tempiTasto(tasti.size()), pavimentiTasto(tasti.size());
    std::vector<std::vector<double>> processoreTasti(tasti.size()), processorePavimenti(tasti.size());
    for (int r = 0; r < Ripetizioni; ++r) {
        for (size_t k = 0; k < tasti.size(); ++k) {
            tempiTasto[k].push_back(tasto(tasti[k].testo));
            processoreTasti[k].push_back(processoreTasto);
            const std::string espressione = comeInizi(indice->espressione(tasti[k].testo));
            const double p0 = processoreMs();
            pavimentiTasto[k].push_back(interrogazioneSemplice(semplice, espressione));
            processorePavimenti[k].push_back(processoreMs() - p0);
        }
    }

    std::printf("cartella: %s (%zu voci, %zu termini)\n", qPrintable(base), voci.size(), indice->termini());
    std::printf("%-34s %10s %10s %8s\n", "", "ms", "pavimento", "rapporto");
    std::printf("%-34s %10.1f %10s %8s\n", "lettura dei testi dall'archivio", lettura, "", "");
    std::printf("%-34s %10.1f %10.1f %8.2f\n", "costruzione dell'indice", mediana(costruzione), mediana(pavimento),
                mediana(rapporti));
    std::printf("%-34s %10.1f %10s %8s\n", "finestra aperta a indice pronto", primaRicerca, "", "");
    for (size_t k = 0; k < tasti.size(); ++k) {
        const double m = mediana(tempiTasto[k]), p = mediana(pavimentiTasto[k]);
        std::printf("tasto: %-27s %10.2f %10.2f %8.2f  (%d risultati, «%s»)\n", tasti[k].nome, m, p, m / p, trovati[k],
                    qPrintable(tasti[k].testo));
    }
    for (size_t k = 0; k < tasti.size(); ++k) {
        const double m = mediana(processoreTasti[k]), p = mediana(processorePavimenti[k]);
        std::printf("tasto, processore: %-15s %10.2f %10.2f %8.2f\n", tasti[k].nome, m, p, m / p);
    }
    std::printf("picco di memoria con la ricerca (VmHWM): %.1f MB\n", piccoRicerca);
    std::printf("picco di memoria con i pavimenti (VmHWM): %.1f MB\n", piccoMB());
    sqlite3_close(semplice);
    return 0;
}
