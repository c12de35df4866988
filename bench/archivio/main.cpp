// bench_archivio [cartella]
// bench_archivio --scrivi cartella      (writes the synthetic archive there and stops)
//
// Opens the largest archive at hand in each format and runs every query the windows send, each
// measured as a ratio to the same SQL run straight on SQLite (a plain connection on the file) in
// the same run; medians of repeated runs. The SQLite archive is ArchivioTesmi.mdb in the folder
// given (the demo generator's large folder), or a synthetic one of 1000 genera, 20,000 species and
// 32,767 photographs written here. The Access archive is the test fixture, converted once to a
// SQLite file for its floor.

#include "archive/archivio.h"
#include "archive/query.h"
#include "bench/supporto/misure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each query is timed over 15 runs after one warm-up; the opening is timed over 7.
constexpr int Ripetizioni = 15;

using Misure::mediana;

// After one warm-up run (caches, first-use costs).
double misura(const std::function<void()> &f, int volte = Ripetizioni)
{
    // The warm-up call is not timed. `volte` is handed on to Misure::misura, and the int that
    // misura passes to its lambda is ignored.
    f();
    return Misure::misura([&](int) { f(); }, volte);
}

// Runs one or more statements through sqlite3_exec. Any error prints SQLite's message and ends the
// process with code 2, so a bad schema or a failed transaction stops the whole bench.
void esegui(sqlite3 *db, const char *sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "SQL: %s\n", msg);
        std::exit(2);
    }
}

// The floor: the SQL on a plain read-only connection, every cell of every row read.
long righeGrezze(sqlite3 *db, const QString &sql, const std::optional<QString> &valore)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray t = sql.toUtf8();
    // The statement is prepared once per call, so preparing is part of the floor's time, as it is
    // for the archive's own query.
    if (sqlite3_prepare_v2(db, t.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "SQL grezzo: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    // `v` is declared outside the if so that it lives until sqlite3_finalize. SQLITE_STATIC tells
    // SQLite not to copy the bytes, so they must stay valid while the statement runs.
    QByteArray v;
    if (valore) {
        v = valore->toUtf8();
        // Only parameter 1 is ever bound, because each query of the windows takes at most one
        // value.
        sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_STATIC);
    }
    long righe = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Asking every column for its text makes SQLite produce each value as text. The floor
        // therefore pays for reading every cell, not just for stepping the rows.
        for (int c = 0; c < n; ++c)
            (void)sqlite3_column_text(st, c);
        ++righe;
    }
    sqlite3_finalize(st);
    // The row count is compared in confronta with the archive's RecordCount for the same SQL.
    return righe;
}

void scriviSintetico(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // All inserts run inside one transaction. Without it, SQLite commits each insert on its own,
    // which is far slower for some 90,000 rows.
    esegui(db, "BEGIN");
    esegui(db,
           "CREATE TABLE Tesmi_Generi (IDSAGenere INTEGER, Divisione TEXT, Classe TEXT, Famiglia TEXT, Genere TEXT,"
           " CodAlbDivisione TEXT, CodAlbClasse TEXT, CodAlbFamiglia TEXT, CodAlbGenere TEXT, IDDivisione INTEGER,"
           " IDClasse INTEGER, IDFamiglia INTEGER, NomeFotoDivisione TEXT, NomeFotoClasse TEXT, NomeFotoFamiglia TEXT,"
           " NomeFotoGenere TEXT, DescrizioneDivisione TEXT, DescrizioneClasse TEXT, DescrizioneFamiglia TEXT,"
           " DescrizioneGenere TEXT);"
           "CREATE TABLE Tesmi_Specie (ListaGeneri TEXT, ListaSpecie TEXT, Divisione TEXT, Classe TEXT, Famiglia TEXT,"
           " Genere TEXT, Specie TEXT, Autore TEXT, Significato TEXT, Sin TEXT, GenereValido TEXT, SpecieValida TEXT,"
           " Com TEXT, DescrizioneSpecie TEXT, Atlante TEXT, Zubra TEXT, Mivol TEXT, IDSpecie INTEGER);"
           "CREATE TABLE Tesmi_Foto (Divisione TEXT, Classe TEXT, ListaGeneri TEXT, Famiglia TEXT, Genere TEXT,"
           " NomeFoto TEXT, ListaSpecie TEXT, Ord INTEGER, AutoreFoto TEXT, DescrizioneFoto TEXT);"
           "CREATE TABLE SASpecie (ListaGeneri TEXT, ListaSpecie TEXT, Divisione TEXT, Classe TEXT, Famiglia TEXT,"
           " Genere TEXT, Specie TEXT, Autore TEXT, Significato TEXT, Sin TEXT, GenereValido TEXT, SpecieValida TEXT,"
           " Com TEXT, DescrizioneSpecie TEXT, Atlante TEXT, Zubra TEXT, Mivol TEXT, IDSpecie INTEGER, IdValido TEXT);"
           "CREATE TABLE SAFotoTesmi (NomeFoto TEXT, AutoreFoto TEXT, DescrizioneFoto TEXT, ListaGeneri TEXT);"
           "CREATE TABLE Tesmi_Glossario (Nome TEXT, Descrizione TEXT, NomeFoto TEXT);");
    // The sentence is repeated 4 times into one long text, which fills every description column.
    const QString testoLungo = QStringLiteral("Pianta erbacea perenne, foglie alterne, fiori gialli in capolini; "
                                              "cresce nei prati aridi e ai margini dei boschi, fino a 1800 m. ")
                                   .repeated(4);
    // Prepares the statement, binds the values by position (parameters start at 1) and steps once.
    // A null QString binds SQL NULL and any other string binds text. SQLITE_TRANSIENT makes SQLite
    // copy the bytes, because `v` dies at the end of each loop pass.
    auto riga = [&](const char *sql, const QStringList &valori) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        for (int i = 0; i < valori.size(); ++i) {
            const QByteArray v = valori.at(i).toUtf8();
            if (valori.at(i).isNull())
                sqlite3_bind_null(st, i + 1);
            else
                sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(st);
        sqlite3_finalize(st);
    };
    // Names are scrambled so that rows are stored out of every query order.
    auto nomeGenere = [](int g) { return QStringLiteral("Genere%1").arg((g * 7919) % 1000, 4, 10, QLatin1Char('0')); };
    // nomeGenere scatters the names. g=1 gives Genere0919 and g=2 gives Genere0838. Because 7919
    // shares no factor with 1000, the 1000 genera get 1000 distinct names.
    for (int g = 0; g < 1000; ++g) {
        // There are 10 divisions of 100 genera, 50 classes of 20 and 200 families of 5. For
        // example, g=437 falls in division 4, class 21 and family 87.
        const int d = g / 100, c = g / 20, f = g / 5;
        riga("INSERT INTO Tesmi_Generi VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
             {QString::number(g + 2), QStringLiteral("Divisione%1").arg(d), QStringLiteral("Classe%1").arg(c),
              QStringLiteral("Famiglia%1").arg(f), nomeGenere(g), QString::number(d + 1), QString::number(c + 1),
              QString::number(f + 1), QString::number(g + 1), QString::number(d), QString::number(c), QString::number(f),
              "d.jpg", "c.jpg", "f.jpg", "g.jpg", testoLungo, testoLungo, testoLungo, testoLungo});
    }
    // Species s belongs to genus (s*31)%1000, so s=1 goes to genus 31 and s=33 to genus 23. Since
    // s and s+1000 land on the same genus, each genus gets exactly 20 species.
    for (int s = 0; s < 20000; ++s) {
        const int g = (s * 31) % 1000;
        const int d = g / 100, c = g / 20, f = g / 5;
        const QString genere = nomeGenere(g);
        const QString epiteto = QStringLiteral("specie%1").arg(s, 5, 10, QLatin1Char('0'));
        // The key is the genus followed by the zero-padded epithet (for example "specie00042").
        // ListaSpecie holds the two words the other way round.
        const QString chiave = genere + QLatin1Char(' ') + epiteto;
        const QStringList valori{chiave, epiteto + QLatin1Char(' ') + genere, QStringLiteral("Divisione%1").arg(d),
                                 QStringLiteral("Classe%1").arg(c), QStringLiteral("Famiglia%1").arg(f), genere, epiteto,
                                 QStringLiteral("L."), QStringLiteral("Significato"), s % 10 == 0 ? "SIN" : "", genere,
                                 epiteto, "COMMESTIBILE", testoLungo, QString(), QString(), QString(), QString::number(s + 1)};
        riga("INSERT INTO Tesmi_Specie VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", valori);
        // SASpecie gets the same 18 values plus IdValido. IdValido holds the species number for
        // every tenth species and is NULL otherwise; casi picks its synonym value from these rows.
        riga("INSERT INTO SASpecie VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
             valori + QStringList{s % 10 == 0 ? QString::number(s) : QString()});
    }
    for (int p = 0; p < 32767; ++p) {
        // Photograph p belongs to species (p*7)%20000, so p=3000 goes to species 1000. Because 7
        // shares no factor with 20000, p from 0 to 19999 reaches every species once. The remaining
        // 12,767 photographs are second ones, with Ord 1 where the first ones have Ord 0.
        const int s = (p * 7) % 20000;
        const int g = (s * 31) % 1000;
        const int d = g / 100, c = g / 20, f = g / 5;
        const QString chiave = nomeGenere(g) + QLatin1Char(' ') + QStringLiteral("specie%1").arg(s, 5, 10, QLatin1Char('0'));
        const QString nome = QStringLiteral("foto%1.jpg").arg(p, 5, 10, QLatin1Char('0'));
        riga("INSERT INTO Tesmi_Foto VALUES (?,?,?,?,?,?,?,?,?,?)",
             {QStringLiteral("Divisione%1").arg(d), QStringLiteral("Classe%1").arg(c), chiave,
              QStringLiteral("Famiglia%1").arg(f), nomeGenere(g), nome, chiave, QString::number(p / 20000), "Autore", "Didascalia"});
        // SAFotoTesmi gets each photograph's name with the same species key.
        riga("INSERT INTO SAFotoTesmi VALUES (?,?,?,?)", {nome, "Autore", "Didascalia", chiave});
    }
    // There are 2000 glossary terms. Each gets a distinct number, since 37 shares no factor with
    // 2000.
    for (int t = 0; t < 2000; ++t)
        riga("INSERT INTO Tesmi_Glossario VALUES (?,?,?)",
             {QStringLiteral("termine%1").arg((t * 37) % 2000), testoLungo, QString()});
    esegui(db, "COMMIT");
    sqlite3_close(db);
}

// One measured query: the name printed, the SQL text, and the single value bound to it, or nullopt
// when the query takes none.
struct Caso
{
    QString nome;
    QString sql;
    std::optional<QString> valore;
};

// Every query of the windows, with values taken from the archive itself.
std::vector<Caso> casi(const Archivio &a)
{
    Recordset g = a.esegui(Query::Generi.testo());
    g.MoveFirst();
    // Stepping RecordCount/2 times from the first row picks a genus from the middle of the Generi
    // list. Its division, class, family and name become the values of the filtered queries.
    for (int i = 0; i < g.RecordCount() / 2; ++i)
        g.MoveNext();
    const QString div = g.campo("Divisione").toString(), cla = g.campo("Classe").toString(),
                  fam = g.campo("Famiglia").toString(), gen = g.campo("Genere").toString();
    Recordset s = a.esegui(Query::ListaPerGenereGenere.testo(), gen);
    s.MoveFirst();
    // The first species of that genus supplies the ListaGeneri key. The species then reached by
    // that key supplies the ListaSpecie value.
    const QString chiave = s.campo("ListaGeneri").toString();
    Recordset r = a.esegui(Query::SpeciePerListaGeneri.testo(), chiave);
    r.MoveFirst();
    const QString listaSpecie = r.campo("ListaSpecie").toString();
    Recordset sin = a.esegui("SELECT IdValido From SASpecie WHERE IdValido <> '' Order by IdValido");
    QString id = QStringLiteral("1");
    // The first non-empty IdValido in order is used, with "1" when no species has one.
    if (sin.RecordCount() > 0) {
        sin.MoveFirst();
        id = sin.campo("IdValido").toString();
    }
    Recordset f = a.esegui(Query::FotoGenere.testo(), gen);
    // A photograph of the chosen genus is used, or the fixed name when the genus has none.
    QString foto = QStringLiteral("nessuna.jpg");
    if (f.RecordCount() > 0) {
        f.MoveFirst();
        foto = f.campo("NomeFoto").toString();
    }
    // The cases run and print in this order. Each value becomes parameter 1 on both sides of the
    // comparison.
    return {
        {"Generi", Query::Generi.testo(), {}},
        {"Specie", Query::Specie.testo(), {}},
        {"ListaPerGenere", Query::ListaPerGenere.testo(), {}},
        {"ListaPerSpecie", Query::ListaPerSpecie.testo(), {}},
        {"Foto", Query::Foto.testo(), {}},
        {"Glossario", Query::Glossario.testo(), {}},
        {"ListaPerGenereDivisione", Query::ListaPerGenereDivisione.testo(), div},
        {"ListaPerGenereClasse", Query::ListaPerGenereClasse.testo(), cla},
        {"ListaPerGenereFamiglia", Query::ListaPerGenereFamiglia.testo(), fam},
        {"ListaPerGenereGenere", Query::ListaPerGenereGenere.testo(), gen},
        {"ListaPerSpecieDivisione", Query::ListaPerSpecieDivisione.testo(), div},
        {"ListaPerSpecieClasse", Query::ListaPerSpecieClasse.testo(), cla},
        {"ListaPerSpecieFamiglia", Query::ListaPerSpecieFamiglia.testo(), fam},
        {"ListaPerSpecieGenere", Query::ListaPerSpecieGenere.testo(), gen},
        {"FotoDivisione", Query::FotoDivisione.testo(), div},
        {"FotoClasse", Query::FotoClasse.testo(), cla},
        {"FotoFamiglia", Query::FotoFamiglia.testo(), fam},
        {"FotoGenere", Query::FotoGenere.testo(), gen},
        {"FotoPrincipaliDivisione", Query::FotoPrincipaliDivisione.testo(), div},
        {"FotoPrincipaliClasse", Query::FotoPrincipaliClasse.testo(), cla},
        {"FotoPrincipaliFamiglia", Query::FotoPrincipaliFamiglia.testo(), fam},
        {"FotoPrincipaliGenere", Query::FotoPrincipaliGenere.testo(), gen},
        {"SpeciePerListaGeneri", Query::SpeciePerListaGeneri.testo(), chiave},
        {"SpeciePerListaSpecie", Query::SpeciePerListaSpecie.testo(), listaSpecie},
        {"FotoPerNome", Query::FotoPerNome.testo(), foto},
        {"Sinonimi", Query::Sinonimi.testo(), id},
        {"SpecieDellaFoto", Query::SpecieDellaFoto.testo(), chiave},
        {"FotoArchivioPerNome", Query::FotoArchivioPerNome.testo(), foto},
    };
}

// Opening and every query on one archive; `grezzo` is the SQLite file the floor reads.
void confronta(const QString &titolo, const QString &archivio, const QString &grezzo)
{
    std::printf("\n== %s\n   %s (%.1f MB)\n", qPrintable(titolo), qPrintable(archivio),
                double(QFileInfo(archivio).size()) / 1e6);
    sqlite3 *db = nullptr;
    // The floor's connection is read-only and stays open for every query. If it cannot be opened,
    // the process ends with code 2.
    if (sqlite3_open_v2(grezzo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "file grezzo non apribile\n");
        std::exit(2);
    }
    const char *const tabelle[] = {"Tesmi_Generi", "Tesmi_Specie", "Tesmi_Foto", "SASpecie", "SAFotoTesmi", "Tesmi_Glossario"};
    // Opening: the archive read, copied into memory and indexed, against reading every row of the
    // six tables on a plain connection.
    const double apertura = misura([&] {
        // Archivio::dimenticaCache is called inside each timed run, before the open, so that all 7
        // runs start from the same state.
        Archivio::dimenticaCache();
        Archivio::apri(archivio);
    }, 7);
    const double aperturaGrezza = misura([&] {
        sqlite3 *d = nullptr;
        sqlite3_open_v2(grezzo.toUtf8().constData(), &d, SQLITE_OPEN_READONLY, nullptr);
        for (const char *t : tabelle)
            righeGrezze(d, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)), std::nullopt);
        sqlite3_close(d);
    }, 7);
    // A ratio above 1 means the archive is slower than the floor. For example, 12 ms against 4 ms
    // prints 3.00.
    std::printf("   %-26s %9.3f ms  grezzo %9.3f ms  rapporto %6.2f\n", "apertura", apertura, aperturaGrezza,
                apertura / aperturaGrezza);

    // The archive is opened once more, outside the timing, and this copy serves every query below.
    auto a = Archivio::apri(archivio);
    std::printf("   formato %s\n", qPrintable(a->formato()));
    std::vector<double> rapporti;
    for (const Caso &c : casi(*a)) {
        int righe = 0;
        long righeG = 0;
        // Both lambdas write their row counts by reference, so the counts printed are those of the
        // last timed run.
        const double nostro = misura([&] { righe = a->esegui(c.sql, c.valore).RecordCount(); });
        const double crudo = misura([&] { righeG = righeGrezze(db, c.sql, c.valore); });
        rapporti.push_back(nostro / crudo);
        std::printf("   %-26s %9.3f ms  grezzo %9.3f ms  rapporto %6.2f  righe %d%s\n", qPrintable(c.nome), nostro, crudo,
                    nostro / crudo, righe, righe == righeG ? "" : "  (DIVERSO dal grezzo)");
    }
    // This median covers only the queries; the opening ratio is left out.
    std::printf("   mediana dei rapporti delle ricerche: %.2f\n", mediana(rapporti));
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The temporary folder holds the synthetic archive and the converted file. QTemporaryDir
    // removes it, with its contents, when main returns.
    QTemporaryDir tmp;
    QString sqlite;
    // The --scrivi form needs exactly two arguments. It writes the archive into the folder,
    // creating the folder when needed, and measures nothing.
    if (argc == 3 && QByteArray(argv[1]) == "--scrivi") {
        // Only writes the synthetic archive into the folder given, for use elsewhere.
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        scriviSintetico(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("ArchivioTesmi.mdb")));
        return 0;
    }
    // Any other first argument is a folder that must already hold ArchivioTesmi.mdb; if it does
    // not, the process ends with code 2.
    if (argc > 1) {
        sqlite = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("ArchivioTesmi.mdb"));
        if (!QFileInfo::exists(sqlite)) {
            std::fprintf(stderr, "Manca %s\n", qPrintable(sqlite));
            return 2;
        }
    } else {
        sqlite = tmp.filePath(QStringLiteral("ArchivioTesmi.mdb"));
        std::printf("Scrivo un archivio sintetico (1000 generi, 20000 specie, 32767 foto)...\n");
        scriviSintetico(sqlite);
    }
    // The SQLite archive is its own floor, so both sides read the same file.
    confronta(QStringLiteral("Archivio SQLite"), sqlite, sqlite);

    // The Access archive: the fixture, its floor the same tables converted to a SQLite file.
    const QString access = QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb");
    const QString convertito = tmp.filePath(QStringLiteral("convertito.sqlite"));
    // QProcess::execute runs Archivio::lettoreAccess with the input and output paths and waits for
    // it to end. Any exit code other than 0, including a converter that fails to start, ends the
    // bench with code 2.
    if (QProcess::execute(Archivio::lettoreAccess(), {access, convertito}) != 0) {
        std::fprintf(stderr, "Conversione dell'archivio Access non riuscita\n");
        return 2;
    }
    // The Access archive is measured against the SQLite copy of its own tables.
    confronta(QStringLiteral("Archivio Access (Jet 4)"), access, convertito);
    return 0;
}
