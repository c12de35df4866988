// bench_stampa [cartella]
//
// The printed pages, end to end to a PDF file:
// - a species card with four camera-like 1600 x 1200 photographs (about 1 MB each), against its
//   floor: the same four files decoded by libjpeg-turbo alone at the smallest scale at least as
//   large as their printed size at 300 dpi; its file size (target: 2 MB at most);
// - the checklist of the largest division of the largest-scale folder (written first with
//   tesmi-demo --grande when no folder is named), against its floor: its query stepped on a plain
//   SQLite connection to the archive file; its file size and pages.
// Medians; the last line is the peak resident memory of the whole run (target: 160 MB at most).

#include "bench/supporto/foto_camera.h"
#include "bench/supporto/misure.h"
#include "supporto/base_prova.h"
#include "supporto/memoria.h"

#include "print/documento.h"
#include "print/elenco.h"
#include "print/scheda.h"
#include "print/foglio.h"
#include "archive/archivio.h"
#include "archive/percorsi.h"
#include "archive/query.h"
#include "pictures/immagini.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>
#include <ctime>

namespace {

[[noreturn]] void esci(const QString &perche)
{
    std::fprintf(stderr, "bench_stampa: %s\n", qPrintable(perche));
    std::exit(1);
}

// This process's processor time in ms: on a shared machine the wall time of a run is mostly the
// waiting of the others, its processor time what it costs.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double mb(const QString &file) { return double(QFileInfo(file).size()) / (1024.0 * 1024.0); }

void scheda(const QString &uscite)
{
    BaseProva b;
    b.dimensioneJpeg = QSize(16, 12);
    b.genere(2, QStringLiteral("Spermatophyta"), QStringLiteral("Magnoliopsida"), QStringLiteral("Rosaceae"),
             QStringLiteral("Rosa"), {"1", "1", "1", "1"});
    b.specie(QStringLiteral("Spermatophyta"), QStringLiteral("Magnoliopsida"), QStringLiteral("Rosaceae"), QStringLiteral("Rosa"),
             QStringLiteral("canina"), 1, {{QStringLiteral("Com"), QStringLiteral("COMMESTIBILE")}});
    for (int i = 0; i < 4; ++i)
        b.foto(QStringLiteral("Spermatophyta"), QStringLiteral("Magnoliopsida"), QStringLiteral("Rosaceae"), QStringLiteral("Rosa"),
               QStringLiteral("Rosa canina"), QStringLiteral("f%1.jpg").arg(i), i, true, QStringLiteral("Fotografo"),
               QStringLiteral("Didascalia"));
    if (!b.scrivi())
        esci(QStringLiteral("cartella della scheda non scritta"));
    const QSize s(1600, 1200);
    const int ampiezza = FotoCamera::ampiezzaPer(0.52);
    double byteFoto = 0;
    for (int i = 0; i < 4; ++i) {
        const QString f = b.cartellaFoto() + QStringLiteral("/f%1.jpg").arg(i);
        if (!FotoCamera::scrivi(f, s, uint32_t(i + 1), i % 2 == 1, ampiezza))
            esci(QStringLiteral("foto non scritta"));
        byteFoto += double(QFileInfo(f).size());
    }
    const auto archivio = Archivio::apri(Percorsi::archivio(b.base()));
    const QString file = uscite + QStringLiteral("/scheda.pdf");
    const double t = Misure::misura([&] {
        Immagini::svuotaCache();
        const auto sc = Scheda::leggi(*archivio, b.base(), QStringLiteral("Rosa canina"));
        const std::vector<SchedaSpecie> schede{*sc};
        const auto e = Documento::scriviPdf(file, sc->nome, [&](QPagedPaintDevice &d, QPainter &p) {
            Scheda::disegna(d, p, schede, QStringLiteral("bench"));
            return true;
        });
        if (!e.riuscito())
            esci(e.errore);
    }, 5);
    // The floor: the four photographs at their printed size (two columns of A4 less the margins).
    const int larghezza = Foglio::pixelImmagine((210.0 - 2 * Foglio::MargineMm - 6.0) / 2);
    const double pavimento = Misure::misura([&] {
        for (int i = 0; i < 4; ++i)
            FotoCamera::decodificaScalata(b.cartellaFoto() + QStringLiteral("/f%1.jpg").arg(i), QSize(larghezza, larghezza * 3 / 4));
    }, 5);
    std::printf("scheda con 4 foto 1600 x 1200 (%.2f MB in tutto): %.1f ms, pavimento %.1f ms, rapporto %.2f; PDF %.2f MB "
                "(obiettivo <= 2 MB: %s)\n",
                byteFoto / (1024 * 1024), t, pavimento, t / pavimento, mb(file), mb(file) <= 2.0 ? "si" : "NO");
}

void elenco(const QString &base, const QString &uscite)
{
    const QString mdb = Percorsi::archivio(base);
    const auto archivio = Archivio::apri(mdb);
    // The division with the most species.
    const Recordset divisioni = archivio->esegui(QStringLiteral(
        "SELECT Divisione, count(*) AS n From Tesmi_Specie GROUP BY Divisione ORDER BY n DESC"));
    if (divisioni.RecordCount() == 0)
        esci(QStringLiteral("nessuna divisione"));
    const Elenco::Nodo nodo{1, divisioni.testoCella(0, 0)};
    const QString file = uscite + QStringLiteral("/elenco.pdf");
    int pagine = 0, specie = 0;
    std::vector<double> cpu;
    const double t = Misure::misura([&] {
        const double inizio = cpuMs();
        const Elenco::Dati dati = Elenco::leggi(*archivio, nodo);
        specie = dati.specie;
        const auto e = Documento::scriviPdf(file, nodo.nome, [&](QPagedPaintDevice &d, QPainter &p) {
            return Elenco::disegna(d, p, dati, QStringLiteral("bench"), [&](int, int n) {
                pagine = n;
                return true;
            });
        });
        if (!e.riuscito())
            esci(e.errore);
        cpu.push_back(cpuMs() - inizio);
    }, 3);
    // Of which reading the entries.
    const double lettura = Misure::misura([&] { (void)Elenco::leggi(*archivio, nodo); }, 3);
    // The floor: the checklist's two queries stepped on a plain connection to the file.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QDir(base).filePath(QStringLiteral("ArchivioTesmi.mdb")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
        esci(QStringLiteral("archivio non SQLite: il pavimento si misura su un archivio SQLite"));
    const double pavimento = Misure::misura([&] {
        for (const QString &q : {Query::ElencoDivisione.testo(), QString::fromUtf8(Query::SinonimiTutti)}) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, q.toUtf8().constData(), -1, &st, nullptr);
            if (q.contains(QLatin1Char('?')))
                sqlite3_bind_text(st, 1, nodo.nome.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    (void)sqlite3_column_text(st, c);
            sqlite3_finalize(st);
        }
    }, 3);
    sqlite3_close(db);
    std::printf("elenco della divisione %s (%d specie, %d pagine): %.1f ms, tempo di processore %.1f ms (lettura delle voci "
                "%.1f ms, pavimento delle query %.1f ms), %.2f ms a pagina; PDF %.2f MB\n",
                qPrintable(nodo.nome), specie, pagine, t, Misure::mediana(cpu), lettura, pavimento, t / std::max(1, pagine), mb(file));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir tmp;
    const QStringList arg = app.arguments().mid(1);
    QString base;
    if (!arg.isEmpty()) {
        base = QFileInfo(arg.first()).absoluteFilePath();
    } else {
        base = tmp.filePath(QStringLiteral("grande"));
        std::printf("Scrivo la cartella in scala massima in %s ...\n", qPrintable(base));
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(TESMI_DEMO), {QStringLiteral("--grande"), base});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            esci(QStringLiteral("il generatore non ha scritto la cartella"));
    }
    QDir().mkpath(tmp.filePath(QStringLiteral("uscite")));
    scheda(tmp.filePath(QStringLiteral("uscite")));
    elenco(base, tmp.filePath(QStringLiteral("uscite")));
    std::printf("picco di memoria (VmHWM): %.1f MB (obiettivo <= 160 MB)\n", piccoMB());
    return 0;
}
