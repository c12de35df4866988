/*
 * Checks a base folder without writing to it, and sorts what it finds into three lists: the report
 * lines, the notices and the problems. An unusable folder ends the check at once, with
 * `cartellaLeggibile` false and a single problem. Otherwise it checks the four picture folders,
 * the fallback pictures and the lesson pages, then opens the archive; if that fails, the archive's
 * message becomes the first problem and the check stops. Each table is then read once into
 * `letti`, and the genus, species, photo and glossary checks work from those rows. Every
 * missing-file check goes through `manca`, which stays silent inside a folder already reported
 * missing.
 */
#include "verifica.h"

#include "pictures/ripieghi.h"
#include "archive/albero_sistematico.h"
#include "archive/archivio.h"
#include "archive/commestibilita.h"
#include "archive/errore_archivio.h"
#include "archive/rimedi.h"
#include "archive/numeri.h"
#include "archive/percorsi.h"
#include "archive/query.h"
#include "archive/tabelle.h"
#include "topics/argomenti.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Every class the atlas knows, and the empty text, which says nothing.
QStringList classi()
{
    // Built once, when the program starts; a species whose `Com` text is not in this list gets a
    // notice, not a problem.
    QStringList r;
    for (const Commestibilita::Classe &c : Commestibilita::Classi)
        r << QString::fromLatin1(c.testo);
    return r << QString();
}
const QStringList Classi = classi();

// Finds the column by a case-insensitive linear scan on every call. An absent column gives an
// invalid QVariant, just as an empty value does, so callers that must tell the two apart check
// `haColonna` first.
QVariant campo(const Recordset &r, int riga, const QString &colonna)
{
    for (int c = 0; c < r.numeroColonne(); ++c)
        if (r.colonne().at(c).compare(colonna, Qt::CaseInsensitive) == 0)
            return r.valore(riga, c);
    return {};
}

// Rows are shown counted from 1: index 0 becomes "riga 1".
QString riga(int r) { return QStringLiteral("riga %1").arg(r + 1); }

} // namespace

EsitoVerifica verificaCartella(const QString &baseDato)
{
    EsitoVerifica e;
    const QFileInfo infoBase(baseDato);
    const QString mostrata = QDir::cleanPath(QDir::fromNativeSeparators(baseDato));
    // The messages go from the most basic cause to the least: not existing, then not a folder,
    // then no permission to read.
    if (!infoBase.exists() || !infoBase.isDir() || !infoBase.isReadable() || !QDir(baseDato).isReadable()) {
        e.cartellaLeggibile = false;
        if (!infoBase.exists())
            e.problemi << QStringLiteral("La cartella «%1» non esiste: indicare la cartella di Tesmi, quella che "
                                         "contiene ArchivioTesmi.mdb.").arg(mostrata);
        else if (!infoBase.isDir())
            e.problemi << QStringLiteral("«%1» è un file, non una cartella: indicare la cartella di Tesmi, quella che "
                                         "contiene ArchivioTesmi.mdb.").arg(mostrata);
        else
            e.problemi << QStringLiteral("La cartella «%1» non si può leggere perché non si hanno i permessi per leggerla. "
                                         "Copiarla in una cartella propria, oppure indicarne un'altra.")
                              .arg(mostrata);
        return e;
    }
    // From here on messages show the absolute path; `mostrata` is used only by the three messages
    // above.
    const QString base = infoBase.absoluteFilePath();
    e.righe << QStringLiteral("Cartella: %1").arg(base);

    // A missing picture folder is one problem, not one for each picture it should hold.
    QSet<QString> cartelleMancanti;
    // Each name is looked for among the subfolders ignoring case, so "fototesmi" counts as
    // "FotoTesmi". The listing is read again for each of the four names.
    for (const char *c : {"FotoTesmi", "Tavole", "Morfologia", "Glossario"}) {
        bool trovata = false;
        for (const QString &d : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            trovata = trovata || d.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
        if (!trovata) {
            cartelleMancanti.insert(QLatin1String(c));
            e.problemi << QStringLiteral("Manca la cartella «%1» in «%2».").arg(QLatin1String(c), base);
        }
    }
    // A folder counts as already reported only when its path ends with a backslash, the missing
    // folder's name and a backslash. For example, a photo path ending in "\FotoTesmi\" while
    // FotoTesmi is missing adds nothing. Otherwise a file that `Percorsi::risolvi` cannot find
    // becomes one problem, showing the folder as `Archivio::percorsoLeggibile` writes it.
    auto manca = [&](const QString &cartella, const QString &nome, const QString &cosa) {
        for (const QString &c : cartelleMancanti)
            if (cartella.endsWith(QLatin1Char('\\') + c + QLatin1Char('\\')))
                return;
        if (!Percorsi::risolvi(cartella, nome))
            e.problemi << QStringLiteral("%1: manca il file «%2» nella cartella «%3».")
                              .arg(cosa, nome, Archivio::percorsoLeggibile(cartella));
    };
    const QString cartellaFoto = Percorsi::foto(base), cartellaTavole = Percorsi::tavole(base),
                  cartellaMorfologia = Percorsi::morfologia(base), cartellaGlossario = Percorsi::glossario(base);

    // Pictures the program falls back on, and the morphology pages named by the lessons.
    manca(cartellaTavole, Ripieghi::Tavola, QStringLiteral("Tavola iniziale"));
    manca(cartellaFoto, Ripieghi::Foto, QStringLiteral("Immagine sostitutiva"));
    manca(cartellaFoto, Ripieghi::FotoGenere, QStringLiteral("Immagine sostitutiva"));
    manca(cartellaMorfologia, Ripieghi::PaginaMorfologia, QStringLiteral("Immagine sostitutiva"));
    // Each lesson topic needs the page named after its key, such as "D16.jpg" for the sixteenth
    // sub-topic of chapter D.
    for (const Argomenti::Argomento &a : Argomenti::tabella())
        manca(cartellaMorfologia, a.chiave + QStringLiteral(".jpg"), QStringLiteral("Pagina di morfologia «%1»").arg(a.testo));

    std::shared_ptr<Archivio> archivio;
    // Only an ErroreArchivio is caught here. Its message is put in front of the folder problems
    // already found, and no table is read.
    try {
        archivio = Archivio::apri(Percorsi::archivio(base));
    } catch (const ErroreArchivio &err) {
        // The tool is given its folder: choosing another one is done on its command line.
        e.problemi.prepend(QString(err.messaggio())
                               .replace(QString::fromUtf8(Rimedi::AltraCartella), QString::fromUtf8(Rimedi::IndicareCartella)));
        return e;
    }
    e.righe << QStringLiteral("Archivio: ArchivioTesmi.mdb, formato %1").arg(archivio->formato());
    e.righe << QString();

    // Holds only the tables that could be read, by name. The later checks look here first, so a
    // table that failed is reported once, with its read error, and not once per check.
    QHash<QString, Recordset> letti;
    for (const Tabelle::Tabella &t : Tabelle::Archivio) {
        const QString nome = QString::fromLatin1(t.nome);
        try {
            // The label is "riga" only for exactly one row, so 0 rows gives "righe".
            const Recordset r = archivio->esegui(Interrogazione{QStringLiteral("SELECT * From %1").arg(nome), nome, {}, {}, {}});
            e.righe << QStringLiteral("%1: %2 %3").arg(nome).arg(r.RecordCount()).arg(r.RecordCount() == 1 ? "riga" : "righe");
            // A missing expected column is a problem, but the table is still kept for the later
            // checks.
            for (const char *c : t.colonne)
                if (!r.haColonna(QString::fromLatin1(c)))
                    e.problemi << QStringLiteral("Nella tabella «%1» manca la colonna «%2».").arg(nome, QString::fromLatin1(c));
            letti.insert(nome, r);
        } catch (const ErroreArchivio &err) {
            e.righe << QStringLiteral("%1: non si può leggere").arg(nome);
            e.problemi << err.messaggio();
        }
    }
    // The photo grids read the species key and the file name by position.
    if (letti.contains("Tesmi_Foto")) {
        // `QStringList::value` gives an empty string past the end, so a table with fewer columns
        // reports the column's name as «».
        const QStringList &c = letti["Tesmi_Foto"].colonne();
        if (c.value(2).compare("ListaGeneri", Qt::CaseInsensitive) != 0)
            e.problemi << QStringLiteral("Nella tabella «Tesmi_Foto» la terza colonna deve essere «ListaGeneri» (è «%1»).").arg(c.value(2));
        if (c.value(5).compare("NomeFoto", Qt::CaseInsensitive) != 0)
            e.problemi << QStringLiteral("Nella tabella «Tesmi_Foto» la sesta colonna deve essere «NomeFoto» (è «%1»).").arg(c.value(5));
    }
    // The same three-column condition guards the glossary pictures below, so a short table is
    // reported here and skipped there.
    if (letti.contains("Tesmi_Glossario") && letti["Tesmi_Glossario"].numeroColonne() < 3)
        e.problemi << QStringLiteral("La tabella «Tesmi_Glossario» deve avere almeno tre colonne (termine, significato, immagine).");

    // This gives only a notice, for a text value containing '\''; an invalid value, such as an
    // absent column, gives none. Repeats are removed at the end.
    auto apostrofo = [&](const QString &dove, const QVariant &v) {
        if (v.isValid() && v.toString().contains(QLatin1Char('\'')))
            e.avvisi << QStringLiteral("%1 «%2» contiene un apostrofo (Tesmi lo legge senza problemi).").arg(dove, v.toString());
    };

    // The genus table, as the tree reads it.
    try {
        // The genus rows come from `Query::Generi`, not from `letti`. If this query throws, the
        // whole block below is skipped without a further problem.
        const Recordset generi = archivio->esegui(Query::Generi.testo());
        const char *const codici[] = {"CodAlbDivisione", "CodAlbClasse", "CodAlbFamiglia", "CodAlbGenere"};
        const char *const nomi[] = {"Divisione", "Classe", "Famiglia", "Genere"};
        const char *const tavole[] = {"NomeFotoDivisione", "NomeFotoClasse", "NomeFotoFamiglia", "NomeFotoGenere"};
        QSet<QString> tavoleViste;
        for (int r = 0; r < generi.RecordCount(); ++r) {
            const QVariant id = campo(generi, r, "IDSAGenere");
            // Rows whose IDSAGenere is missing or zero are not checked.
            if (!id.isValid() || valoreNumerico(id) == 0)
                continue;
            const QString chi = QStringLiteral("Tesmi_Generi, %1 (genere «%2»)").arg(riga(r), testo(campo(generi, r, "Genere")));
            // Four levels, each with a code, a name and a plate picture. `tavoleViste` looks for
            // each plate file only once, however many genera name it.
            for (int l = 0; l < 4; ++l) {
                if (!campo(generi, r, codici[l]).isValid())
                    e.problemi << QStringLiteral("%1: «%2» è vuota (nessun valore).").arg(chi, QLatin1String(codici[l]));
                if (!campo(generi, r, nomi[l]).isValid())
                    e.problemi << QStringLiteral("%1: «%2» è vuota (nessun valore).").arg(chi, QLatin1String(nomi[l]));
                apostrofo(QStringLiteral("Tesmi_Generi.%1").arg(QLatin1String(nomi[l])), campo(generi, r, nomi[l]));
                const QVariant tavola = campo(generi, r, tavole[l]);
                if (!tavola.isValid())
                    e.problemi << QStringLiteral("%1: «%2» è vuota (nessun valore).").arg(chi, QLatin1String(tavole[l]));
                else if (!tavoleViste.contains(tavola.toString())) {
                    tavoleViste.insert(tavola.toString());
                    manca(cartellaTavole, tavola.toString(), QStringLiteral("Tavola"));
                }
            }
            // `interoCorto` fails when the numeric value does not fit in 16 bits, for example
            // 40000.
            qint16 codice;
            const QVariant cg = campo(generi, r, "CodAlbGenere");
            if (cg.isValid() && !interoCorto(valoreNumerico(cg), codice))
                e.problemi << QStringLiteral("%1: il codice «CodAlbGenere» «%2» è fuori dall'intervallo da -32.768 a 32.767.")
                                  .arg(chi, cg.toString());
        }
        // The tree is built in its own try, so a tree that cannot be built adds one problem and
        // keeps the row problems already listed. A node at level 1 has no indent; each level below
        // it adds two spaces.
        try {
            const AlberoSistematico albero = costruisciAlbero(generi);
            e.righe << QString() << QStringLiteral("Albero sistematico (%1 nodi):").arg(albero.nodi.size());
            // Each node's parent is the last node added one level up, so the order of adding is the
            // order of the tree read top to bottom.
            for (const NodoAlbero &n : albero.nodi)
                e.righe << QString(2 * (n.livello - 1), QLatin1Char(' ')) + QStringLiteral("[%1] %2").arg(n.indice).arg(n.testo);
        } catch (const ErroreArchivio &err) {
            e.problemi << QStringLiteral("L'albero sistematico non si può costruire. %1").arg(err.messaggio());
        }
    } catch (const ErroreArchivio &) {
        // Already listed with the table's columns.
    }

    // Species: the class of edibility, the synonyms' valid names, keys with an apostrophe.
    if (letti.contains("Tesmi_Specie")) {
        // The species rows are the `SELECT *` rows kept in `letti`.
        const Recordset &s = letti["Tesmi_Specie"];
        for (int r = 0; r < s.RecordCount(); ++r) {
            const QString chiave = testo(campo(s, r, "ListaGeneri"));
            const QString chi = QStringLiteral("Tesmi_Specie, %1 («%2»)").arg(riga(r), chiave);
            for (const char *c : {"ListaGeneri", "ListaSpecie"}) {
                // Checking `haColonna` first keeps a missing column from being reported once per
                // row, since it was already reported once with the table.
                if (s.haColonna(c) && !campo(s, r, c).isValid())
                    e.problemi << QStringLiteral("%1: «%2» è vuota (nessun valore).").arg(chi, QLatin1String(c));
                apostrofo(QStringLiteral("Tesmi_Specie.%1").arg(QLatin1String(c)), campo(s, r, c));
            }
            // Without a `Com` column, no row is checked for its class.
            if (s.haColonna("Com")) {
                const QVariant com = campo(s, r, "Com");
                if (!com.isValid())
                    e.problemi << QStringLiteral("%1: «Com» è vuota (nessun valore).").arg(chi);
                else if (!Classi.contains(com.toString()))
                    e.avvisi << QStringLiteral("%1: la classe di commestibilità «%2» non è tra quelle previste: la scheda non ne mostra la figura.").arg(chi, com.toString());
            }
            // Only the exact text "SIN" marks a synonym. Its valid name is built as genus, space,
            // species, for example "Amanita muscaria", and is looked up with
            // `Query::SpeciePerListaGeneri`; no rows means a problem. A failing lookup adds
            // nothing.
            if (testo(campo(s, r, "Sin")) == QStringLiteral("SIN")) {
                const QString valido = testo(campo(s, r, "GenereValido")) + QLatin1Char(' ') + testo(campo(s, r, "SpecieValida"));
                try {
                    if (archivio->esegui(Query::SpeciePerListaGeneri.testo(), valido)
                            .RecordCount() == 0)
                        e.problemi << QStringLiteral("%1: il sinonimo rimanda a «%2», che non è tra le specie.").arg(chi, valido);
                } catch (const ErroreArchivio &) {
                }
            }
        }
    }

    // Photographs named in the archive and missing from their folder.
    QSet<QString> fotoViste;
    // Both photo tables share `fotoViste`, so a file named in both is looked for once. A table
    // that is absent or lacks `NomeFoto` is skipped, and an empty name is reported for every row.
    for (const char *t : {"Tesmi_Foto", "SAFotoTesmi"}) {
        if (!letti.contains(t) || !letti[t].haColonna("NomeFoto"))
            continue;
        const Recordset &f = letti[t];
        for (int r = 0; r < f.RecordCount(); ++r) {
            const QVariant nome = campo(f, r, "NomeFoto");
            if (!nome.isValid()) {
                e.problemi << QStringLiteral("%1, %2: «NomeFoto» è vuota (nessun valore).").arg(QLatin1String(t), riga(r));
                continue;
            }
            apostrofo(QStringLiteral("%1.NomeFoto").arg(QLatin1String(t)), nome);
            if (fotoViste.contains(nome.toString()))
                continue;
            fotoViste.insert(nome.toString());
            manca(cartellaFoto, nome.toString(), QStringLiteral("Foto"));
        }
    }

    // Glossary pictures: the third column, "" for none.
    if (letti.contains("Tesmi_Glossario") && letti["Tesmi_Glossario"].numeroColonne() >= 3) {
        // Columns are taken by position: 0 is the term and 2 is the picture. An empty picture text
        // means there is none and is not looked for.
        const Recordset &g = letti["Tesmi_Glossario"];
        for (int r = 0; r < g.RecordCount(); ++r) {
            apostrofo(QStringLiteral("Tesmi_Glossario.Nome"), g.valore(r, 0));
            const QString immagine = testo(g.valore(r, 2));
            if (!immagine.isEmpty())
                manca(cartellaGlossario, immagine, QStringLiteral("Immagine del glossario («%1»)").arg(testo(g.valore(r, 0))));
        }
    }
    // Only the notices are deduplicated: the same apostrophe text in many rows gives one notice.
    // Problems are kept as found.
    e.avvisi.removeDuplicates();
    return e;
}
