/*
 * Loads the demo's content from a folder of JSON files into a Contenuto and rejects inconsistent
 * data by throwing std::runtime_error that names the file and the entry at fault. carica reads
 * albero.json level by level, then makes two passes over the species files. The first pass adds
 * the genera declared in object-form files; the second builds the species with their photos and
 * synonyms, once every genus is known. It then checks that each tree node leads to a species, and
 * finally reads the glossary and morphology pages. Name lookups scan the vectors linearly and
 * return pointers into them, valid only while those vectors are left unchanged.
 */
#include "contenuto.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <stdexcept>

// The trailing null QString compares equal to the empty text that toString() gives for a missing
// or non-string "com", so such a species passes the class check in carica. Matching is exact, so
// "mortale" in lower case fails.
const QStringList ClassiCommestibilita = {
    QStringLiteral("MORTALE"),          QStringLiteral("VELENOSO"),     QStringLiteral("TOSSICO"),
    QStringLiteral("NON COMMESTIBILE"), QStringLiteral("SENZA VALORE"), QStringLiteral("COMMESTIBILE"),
    QString()};

namespace {

// Formats the message as "file: what" and throws; being [[noreturn]], it lets helpers such as
// testo carry on without a return after the call.
[[noreturn]] void errore(const QString &file, const QString &cosa)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(file, cosa).toStdString());
}

// A file that cannot be opened or does not parse throws, with the path in the message.
QJsonDocument leggi(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        errore(percorso, QStringLiteral("non si può leggere"));
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
    if (e.error != QJsonParseError::NoError)
        errore(percorso, QStringLiteral("il testo non è ben formato al carattere %1").arg(e.offset));
    return doc;
}

// Requires a JSON string that is not blank after trimming, but returns it untrimmed, so " Boletus
// " keeps its spaces. A missing key, a number or "   " throws, with `dove` naming the entry.
QString testo(const QJsonObject &o, const char *chiave, const QString &file, const QString &dove)
{
    const QJsonValue v = o.value(QLatin1String(chiave));
    if (!v.isString() || v.toString().trimmed().isEmpty())
        errore(file, QStringLiteral("%1: manca il testo «%2»").arg(dove, QLatin1String(chiave)));
    return v.toString();
}

// Keeps three cases apart. An explicit JSON null gives nullopt. An absent key gives `predefinito`,
// or nullopt when it is left as the null default. Any other value goes through toString(), so a
// number becomes the empty text. For a photo author, a missing key gives "Illustrazione" and null
// gives nullopt.
std::optional<QString> testoONull(const QJsonObject &o, const char *chiave, const QString &predefinito = {})
{
    const QJsonValue v = o.value(QLatin1String(chiave));
    if (v.isNull())
        return std::nullopt;
    if (v.isUndefined())
        return predefinito.isNull() ? std::nullopt : std::optional<QString>(predefinito);
    return v.toString();
}

// Files of a resource folder, in name order, so the run never depends on listing order.
QStringList fileJson(const QString &cartella)
{
    QStringList elenco;
    QDirIterator it(cartella, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        elenco << it.next();
    // The sort compares full paths, so files in subfolders are ordered by their path text,
    // subfolder name included.
    elenco.sort();
    return elenco;
}

// Appends one Nodo per element of the array under `chiave`. A missing key or a non-array gives no
// nodes, and a non-object element becomes an empty object that then fails on "nome". Positions in
// messages are 1-based.
void nodi(const QJsonObject &radice, const char *chiave, const char *padre, QVector<Nodo> &dest,
          const QString &file)
{
    const QJsonArray a = radice.value(QLatin1String(chiave)).toArray();
    for (int i = 0; i < a.size(); ++i) {
        const QJsonObject o = a.at(i).toObject();
        const QString dove = QStringLiteral("%1 n. %2").arg(QLatin1String(chiave)).arg(i + 1);
        Nodo n;
        n.nome = testo(o, "nome", file, dove);
        // Divisions pass a null `padre` key and keep an empty parent.
        if (padre)
            n.padre = testo(o, padre, file, n.nome);
        n.descrizione = testo(o, "descrizione", file, n.nome);
        // tipo is optional and becomes empty when absent.
        n.tipo = o.value(QStringLiteral("tipo")).toString();
        dest.push_back(n);
    }
}

} // namespace

// Returns the first genus with exactly this name, or nullptr.
const Nodo *Contenuto::genere(const QString &nome) const
{
    for (const Nodo &n : generi)
        if (n.nome == nome)
            return &n;
    return nullptr;
}

const Nodo *Contenuto::famiglia(const QString &nome) const
{
    for (const Nodo &n : famiglie)
        if (n.nome == nome)
            return &n;
    return nullptr;
}

const Nodo *Contenuto::classe(const QString &nome) const
{
    for (const Nodo &n : classi)
        if (n.nome == nome)
            return &n;
    return nullptr;
}

// The key is "genere specie" with one space, as Specie::chiave builds it.
const Specie *Contenuto::trovaSpecie(const QString &chiave) const
{
    for (const Specie &s : specie)
        if (s.chiave() == chiave)
            return &s;
    return nullptr;
}

Contenuto Contenuto::carica(const QString &cartella)
{
    Contenuto c;

    const QString fileAlbero = cartella + QStringLiteral("/albero.json");
    const QJsonObject albero = leggi(fileAlbero).object();
    nodi(albero, "divisioni", nullptr, c.divisioni, fileAlbero);
    nodi(albero, "classi", "divisione", c.classi, fileAlbero);
    nodi(albero, "famiglie", "classe", c.famiglie, fileAlbero);
    nodi(albero, "generi", "famiglia", c.generi, fileAlbero);

    // Each child's `padre` must name a node of the level above, and names must be unique within
    // the child level.
    auto controllaPadri = [&](const QVector<Nodo> &figli, const QVector<Nodo> &padri, const QString &livello) {
        QSet<QString> nomi;
        for (const Nodo &p : padri)
            nomi.insert(p.nome);
        QSet<QString> visti;
        for (const Nodo &f : figli) {
            if (!nomi.contains(f.padre))
                errore(fileAlbero, QStringLiteral("%1 «%2»: il livello superiore «%3» non esiste").arg(livello, f.nome, f.padre));
            if (visti.contains(f.nome))
                errore(fileAlbero, QStringLiteral("%1 «%2» ripetuto").arg(livello, f.nome));
            visti.insert(f.nome);
        }
    };
    controllaPadri(c.classi, c.divisioni, QStringLiteral("classe"));
    // Genera are not checked yet, because species files may still add some.
    controllaPadri(c.famiglie, c.classi, QStringLiteral("famiglia"));

    // A species file is a list of species, or an object with the genera it introduces and their
    // species, so a genus' description sits next to its plants.
    const QStringList fileSpecie = fileJson(cartella + QStringLiteral("/specie"));
    // First pass: only object-form files declare genera, and they are appended after those of
    // albero.json. The genus check that follows therefore sees both sources, and a genus declared
    // in both fails as repeated.
    for (const QString &file : fileSpecie) {
        const QJsonDocument doc = leggi(file);
        if (doc.isObject())
            nodi(doc.object(), "generi", "famiglia", c.generi, file);
    }
    controllaPadri(c.generi, c.famiglie, QStringLiteral("genere"));

    // One set holds species keys and synonym keys together, so a species or synonym matching any
    // earlier species or synonym fails.
    QSet<QString> chiavi;
    for (const QString &file : fileSpecie) {
        const QJsonDocument doc = leggi(file);
        // An object without "specie" yields an empty array, so such a file may declare genera
        // only.
        const QJsonArray a = doc.isObject() ? doc.object().value(QStringLiteral("specie")).toArray() : doc.array();
        for (int i = 0; i < a.size(); ++i) {
            const QJsonObject o = a.at(i).toObject();
            const QString dove = QStringLiteral("specie n. %1").arg(i + 1);
            Specie s;
            s.file = file;
            s.genere = testo(o, "genere", file, dove);
            s.specie = testo(o, "specie", file, dove);
            // With no default given, a missing and a null value both end as nullopt.
            s.autore = testoONull(o, "autore");
            s.significato = testoONull(o, "significato");
            s.com = o.value(QStringLiteral("com")).toString();
            s.descrizione = testoONull(o, "descrizione");
            s.aspetto = o.value(QStringLiteral("aspetto")).toObject();
            if (!ClassiCommestibilita.contains(s.com))
                errore(file, QStringLiteral("%1: classe «%2» sconosciuta").arg(s.chiave(), s.com));
            if (!c.genere(s.genere))
                errore(file, QStringLiteral("%1: il genere non è nell'albero").arg(s.chiave()));
            if (chiavi.contains(s.chiave()))
                errore(file, QStringLiteral("%1 ripetuta").arg(s.chiave()));
            chiavi.insert(s.chiave());
            // Absent photo fields take defaults: vista becomes "pianta", verticale false, and the
            // author "Illustrazione" unless it is set to null.
            for (const QJsonValue &vf : o.value(QStringLiteral("foto")).toArray()) {
                const QJsonObject of = vf.toObject();
                FotoSpecie f;
                f.vista = of.value(QStringLiteral("vista")).toString(QStringLiteral("pianta"));
                f.didascalia = testoONull(of, "didascalia");
                f.autore = testoONull(of, "autore", QStringLiteral("Illustrazione"));
                f.verticale = of.value(QStringLiteral("verticale")).toBool();
                s.foto.push_back(f);
            }
            // Counted after all photos are parsed, so a sixth photo makes the whole entry fail.
            if (s.foto.size() > 5)
                errore(file, QStringLiteral("%1: più di cinque fotografie").arg(s.chiave()));
            for (const QJsonValue &vs : o.value(QStringLiteral("sinonimi")).toArray()) {
                const QJsonObject os = vs.toObject();
                Sinonimo sin;
                sin.genere = testo(os, "genere", file, s.chiave());
                sin.specie = testo(os, "specie", file, s.chiave());
                sin.autore = os.value(QStringLiteral("autore")).toString();
                sin.significato = os.value(QStringLiteral("significato")).toString();
                // Built like Specie::chiave, so synonyms and species share one key space.
                const QString k = sin.genere + u' ' + sin.specie;
                if (chiavi.contains(k))
                    errore(file, QStringLiteral("sinonimo %1 ripetuto").arg(k));
                chiavi.insert(k);
                s.sinonimi.push_back(sin);
            }
            c.specie.push_back(s);
        }
    }
    // Every node of the tree must lead to at least one species, or the atlas would offer an
    // empty branch.
    QSet<QString> conSpecie;
    for (const Specie &s : std::as_const(c.specie))
        conSpecie.insert(s.genere);
    // Bottom-up propagation: conSpecie starts with the genera that have species. For one level,
    // every parent of a child in the set is collected, any parent not collected fails, and the
    // collected names join the set for the next call. The calls must therefore run genus, family,
    // class, division: a genus with species marks its family, which then marks its class.
    auto vuoti = [&](const QVector<Nodo> &figli, const QVector<Nodo> &padri, const QString &livello) {
        QSet<QString> pieni;
        for (const Nodo &f : figli)
            if (conSpecie.contains(f.nome))
                pieni.insert(f.padre);
        for (const Nodo &p : padri)
            if (!pieni.contains(p.nome))
                errore(fileAlbero, QStringLiteral("%1 «%2» non ha specie").arg(livello, p.nome));
        conSpecie.unite(pieni);
    };
    // Genera are checked first: each must be the genus of some species.
    for (const Nodo &g : std::as_const(c.generi))
        if (!conSpecie.contains(g.nome))
            errore(fileAlbero, QStringLiteral("il genere «%1» non ha specie").arg(g.nome));
    vuoti(c.generi, c.famiglie, QStringLiteral("la famiglia"));
    vuoti(c.famiglie, c.classi, QStringLiteral("la classe"));
    vuoti(c.classi, c.divisioni, QStringLiteral("la divisione"));

    // A synonym may not share its name with a valid species listed in a later file either.
    for (const Specie &s : std::as_const(c.specie))
        for (const Sinonimo &sin : s.sinonimi)
            if (c.trovaSpecie(sin.genere + u' ' + sin.specie))
                errore(s.file, QStringLiteral("il sinonimo %1 %2 è anche una specie valida").arg(sin.genere, sin.specie));

    // Each glossary file is read as an array, so an object-form file gives no entries. An absent
    // figura becomes an empty object, meaning no picture.
    for (const QString &file : fileJson(cartella + QStringLiteral("/glossario"))) {
        const QJsonArray a = leggi(file).array();
        for (int i = 0; i < a.size(); ++i) {
            const QJsonObject o = a.at(i).toObject();
            Termine t;
            t.file = file;
            t.nome = testo(o, "nome", file, QStringLiteral("termine n. %1").arg(i + 1));
            t.definizione = testo(o, "definizione", file, t.nome);
            t.figura = o.value(QStringLiteral("figura")).toObject();
            c.glossario.push_back(t);
        }
    }

    // Page keys must be unique across all morphology files, not just within one.
    QSet<QString> pagine;
    for (const QString &file : fileJson(cartella + QStringLiteral("/morfologia"))) {
        const QJsonArray a = leggi(file).array();
        for (int i = 0; i < a.size(); ++i) {
            const QJsonObject o = a.at(i).toObject();
            Pagina p;
            p.chiave = testo(o, "chiave", file, QStringLiteral("pagina n. %1").arg(i + 1));
            p.titolo = testo(o, "titolo", file, p.chiave);
            p.testo = testo(o, "testo", file, p.chiave);
            p.figura = o.value(QStringLiteral("figura")).toObject();
            if (pagine.contains(p.chiave))
                errore(file, QStringLiteral("pagina %1 ripetuta").arg(p.chiave));
            pagine.insert(p.chiave);
            c.morfologia.push_back(p);
        }
    }
    return c;
}
