/*
 * Builds the demo archive plan from the parsed content and writes it to disk. pianoDemo walks the
 * content's genera, species, synonyms, photographs, morphology pages and glossary terms, filling
 * the rows of a PianoArchivio and queuing one drawing job per picture in Uscita::lavori, each a
 * lambda that draws only when called. numeraGeneri sorts and numbers the genus rows, and
 * rendiFotografiche can wrap the species-photograph jobs before writing. scrivi writes the file
 * list, the subfolders and the archive, runs every drawing job on a thread pool, then makes the
 * hard links. The jobs hold pointers into the Contenuto, so it must outlive scrivi.
 */
#include "generatore.h"

#include "cartella.h"
#include "fotocamera.h"
#include "immagini.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <tuple>

#include <unistd.h>

namespace {

// Turns an absent optional text into an empty QString, so it can go straight into QString::arg.
QString testoO(const std::optional<QString> &t) { return t.value_or(QString()); }

// Codes numbered from 1 within their parent, in the order of the names: grouping rows by code
// and ordering them by name then agree.
struct Codici
{
    std::map<QString, int> divisione, classe, famiglia, genere;
};

} // namespace

QString nomeFile(const QString &testo)
{
    // NFD splits an accented letter into its ASCII base and a combining mark above 127; the mark
    // is dropped below, so "é" becomes "e".
    const QString n = testo.normalized(QString::NormalizationForm_D);
    QString r;
    for (QChar c : n) {
        // Only ASCII letters, digits, '-' and '_' are kept; space, apostrophe, dot and slash
        // become '_', and every other character is dropped.
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-' || c == u'_'))
            r += c;
        else if (c == u' ' || c == u'\'' || c == u'.' || c == u'/')
            r += u'_';
    }
    // Collapses runs left by adjacent separators: "L. f." first gives "L__f_", then "L_f_".
    while (r.contains(QStringLiteral("__")))
        r.replace(QStringLiteral("__"), QStringLiteral("_"));
    return r;
}

int altezzaMassimaGlossario(const QString &definizione)
{
    // The meaning label: 8340 twips wide (556 px), Arial 9.75 pt (13 px), from top 720 twips.
    // The picture's top is the label's height + 800 twips; the Menu button starts at 9600 twips.
    const QFont f = Disegno::carattere(13, false, false, QStringLiteral("Liberation Sans"));
    // The 10000 px box height only keeps the measured text from being cut off, so the result is
    // the full wrapped height at 556 px.
    const QRectF r = QFontMetricsF(f).boundingRect(QRectF(0, 0, 556, 10000), Qt::TextWordWrap, definizione);
    // Converts the pixel height to twips (×15), adds the 800-twip gap, and converts back. A text
    // of 45 px gives (675 + 800) / 15 ≈ 98.3 px.
    const double alto = (r.height() * 15 + 800) / 15.0;
    const double margine = 24; // fonts on another machine may wrap one line more
    // 640 px is the Menu button's 9600 twips. With the 98.3 px above, the result is int(640 − 98.3
    // − 2 − 24) = 515.
    return int(640 - alto - 2 - margine);
}

void numeraGeneri(QVector<PianoArchivio::Genere> &righe)
{
    // Lexicographic on the four names, so rows group by division, then class, family and genus.
    std::sort(righe.begin(), righe.end(), [](const PianoArchivio::Genere &a, const PianoArchivio::Genere &b) {
        return std::tie(a.divisione, a.classe, a.famiglia, a.genere) < std::tie(b.divisione, b.classe, b.famiglia, b.genere);
    });
    // Codes count from 1 within their parent, in the order of the names, so that grouping rows by
    // code and ordering them by name agree. Identifiers start above 1: 0 would drop a row from
    // the tree and 1 would make its node unclickable.
    std::map<QString, int> codD;
    // Class codes are keyed by division, family codes by class name and genus codes by family
    // name. This way each numbering restarts under its parent.
    std::map<QString, std::map<QString, int>> codC, codF, codG;
    // Unlike the codes, these identifiers count across the whole table in first-seen order.
    std::map<QString, int> idC, idF;
    int riga = 0;
    for (PianoArchivio::Genere &r : righe) {
        // When a name is first seen, the map's size before insertion is the number of siblings
        // already coded, so +1 gives the next code. This relies on C++17 evaluating the right side
        // of = before operator[] inserts the key. Example: rows (M, Liliopsida, …) then (M,
        // Magnoliopsida, …) give class codes 1 and 2.
        if (!codD.count(r.divisione))
            codD[r.divisione] = int(codD.size()) + 1;
        auto &cc = codC[r.divisione];
        if (!cc.count(r.classe)) {
            cc[r.classe] = int(cc.size()) + 1;
            idC[r.classe] = int(idC.size()) + 1;
        }
        auto &cf = codF[r.classe];
        if (!cf.count(r.famiglia)) {
            cf[r.famiglia] = int(cf.size()) + 1;
            idF[r.famiglia] = int(idF.size()) + 1;
        }
        auto &cg = codG[r.famiglia];
        if (!cg.count(r.genere))
            cg[r.genere] = int(cg.size()) + 1;
        r.id = 101 + riga++;
        r.codDivisione = QString::number(codD[r.divisione]);
        r.codClasse = QString::number(cc[r.classe]);
        r.codFamiglia = QString::number(cf[r.famiglia]);
        r.codGenere = QString::number(cg[r.genere]);
        // The division's identifier is its code, while class and family identifiers come from the
        // table-wide counters.
        r.idDivisione = codD[r.divisione];
        r.idClasse = idC[r.classe];
        r.idFamiglia = idF[r.famiglia];
    }
}

Uscita pianoDemo(const Contenuto &c)
{
    Uscita u;
    PianoArchivio &p = u.piano;

    // The genus table, in the order of its query: division, class, family, genus names.
    QVector<const Nodo *> generi;
    for (const Nodo &g : c.generi)
        generi << &g;
    // Climbs from genus to family to class through padre and returns [division, class, family,
    // genus]. Each genus's family and that family's class must be present in c, since the results
    // are dereferenced.
    auto catena = [&](const Nodo *g) {
        const Nodo *f = c.famiglia(g->padre);
        const Nodo *cl = c.classe(f->padre);
        return QStringList{cl->padre, cl->nome, f->nome, g->nome};
    };
    // QStringList compares element by element, giving the same order that numeraGeneri later
    // imposes with its tuple sort.
    std::sort(generi.begin(), generi.end(), [&](const Nodo *a, const Nodo *b) { return catena(a) < catena(b); });

    // Linear search by name. The first node with that name wins, and there is no value when none
    // matches.
    auto descrizione = [&](const QVector<Nodo> &v, const QString &nome) -> Testo {
        for (const Nodo &n : v)
            if (n.nome == nome)
                return n.descrizione;
        return std::nullopt;
    };
    QSet<QString> tavole;
    for (const Nodo *g : std::as_const(generi)) {
        const QStringList k = catena(g);
        PianoArchivio::Genere r;
        r.divisione = k[0];
        r.classe = k[1];
        r.famiglia = k[2];
        r.genere = k[3];
        r.fotoDivisione = nomeFile(k[0]) + QStringLiteral(".jpg");
        r.fotoClasse = nomeFile(k[1]) + QStringLiteral(".jpg");
        r.fotoFamiglia = nomeFile(k[2]) + QStringLiteral(".jpg");
        r.fotoGenere = nomeFile(k[3]) + QStringLiteral(".jpg");
        r.descDivisione = descrizione(c.divisioni, k[0]);
        r.descClasse = descrizione(c.classi, k[1]);
        r.descFamiglia = descrizione(c.famiglie, k[2]);
        r.descGenere = g->descrizione;
        p.generi << r;
    }
    // The rows are already in order; this call assigns the identifiers and codes.
    numeraGeneri(p.generi);

    // Plates: one per node, drawn from the node's type species (or its first species).
    auto specieTipo = [&](const Nodo &n, const QString &livello) -> const Specie * {
        if (!n.tipo.isEmpty())
            if (const Specie *s = c.trovaSpecie(n.tipo))
                return s;
        for (const Specie &s : c.specie) {
            const Nodo *g = c.genere(s.genere);
            const QStringList k = catena(g);
            if ((livello == u"Divisione" && k[0] == n.nome) || (livello == u"Classe" && k[1] == n.nome)
                || (livello == u"Famiglia" && k[2] == n.nome) || (livello == u"Genere" && k[3] == n.nome))
                return &s;
        }
        return nullptr;
    };
    auto aggiungiTavole = [&](const QVector<Nodo> &nodi, const QString &livello) {
        for (const Nodo &n : nodi) {
            const QString rel = QStringLiteral("Tavole/") + nomeFile(n.nome) + QStringLiteral(".jpg");
            // Nodes at different levels whose names give the same file name share one plate. The
            // first level queued wins, in the order divisions, classes, families, genera.
            if (tavole.contains(rel))
                continue;
            tavole.insert(rel);
            const Specie *tipo = specieTipo(n, livello);
            const QString nome = n.nome;
            // Name and level are captured by value so the job can run later on any thread; tipo
            // stays a pointer into c.specie.
            u.lavori.push_back({rel, [nome, livello, tipo] { return Illustrazioni::tavola(nome, livello, tipo); }});
        }
    };
    aggiungiTavole(c.divisioni, QStringLiteral("Divisione"));
    aggiungiTavole(c.classi, QStringLiteral("Classe"));
    aggiungiTavole(c.famiglie, QStringLiteral("Famiglia"));
    aggiungiTavole(c.generi, QStringLiteral("Genere"));
    u.lavori.push_back({QStringLiteral("Tavole/Tavola_non_disponibile.jpg"), [] { return Illustrazioni::tavolaIniziale(); }});

    // Species and synonyms.
    QVector<const Specie *> specie;
    for (const Specie &s : c.specie)
        specie << &s;
    // Identifiers from 1001 follow this order. Synonyms take the numbers after the last valid
    // species, because the counter at 181 carries on through both loops.
    std::sort(specie.begin(), specie.end(), [](const Specie *a, const Specie *b) { return a->chiave() < b->chiave(); });
    QHash<QString, int> idSpecie;
    int id = 1001;
    for (const Specie *s : std::as_const(specie)) {
        const QStringList k = catena(c.genere(s->genere));
        PianoArchivio::Specie r;
        r.listaGeneri = s->chiave();
        r.listaSpecie = s->specie + u' ' + s->genere;
        r.divisione = k[0];
        r.classe = k[1];
        r.famiglia = k[2];
        r.genere = s->genere;
        r.specie = s->specie;
        r.autore = s->autore;
        r.significato = s->significato;
        r.com = s->com;
        r.descrizione = s->descrizione;
        r.id = id++;
        // Lets each synonym row refer back to the identifier of its valid species.
        idSpecie[s->chiave()] = r.id;
        p.specie << r;
    }
    struct Sin { const Specie *valida; const Sinonimo *s; };
    QVector<Sin> sinonimi;
    for (const Specie *s : std::as_const(specie))
        for (const Sinonimo &sin : s->sinonimi)
            sinonimi.push_back({s, &sin});
    // Synonyms are ordered by their own "genus species" text, not by the valid name they belong
    // to.
    std::sort(sinonimi.begin(), sinonimi.end(), [](const Sin &a, const Sin &b) {
        return a.s->genere + u' ' + a.s->specie < b.s->genere + u' ' + b.s->specie;
    });
    for (const Sin &x : std::as_const(sinonimi)) {
        const QStringList k = catena(c.genere(x.valida->genere));
        PianoArchivio::Specie r;
        r.listaGeneri = x.s->genere + u' ' + x.s->specie;
        r.listaSpecie = x.s->specie + u' ' + x.s->genere;
        r.divisione = k[0];
        r.classe = k[1];
        r.famiglia = k[2];
        r.genere = x.s->genere;
        r.specie = x.s->specie;
        // An empty author or meaning is stored as no value rather than as an empty string.
        r.autore = x.s->autore.isEmpty() ? Testo() : Testo(x.s->autore);
        r.significato = x.s->significato.isEmpty() ? Testo() : Testo(x.s->significato);
        r.sin = QStringLiteral("SIN");
        r.genereValido = x.valida->genere;
        r.specieValida = x.valida->specie;
        r.com = x.valida->com;
        r.descrizione = QStringLiteral("Sinonimo di %1 %2: il nome oggi accettato. La descrizione è nella scheda del nome valido.")
                            .arg(x.valida->chiave(), testoO(x.valida->autore)).replace(QStringLiteral(" :"), QStringLiteral(":"));
        r.id = id++;
        // Always found, since every synonym comes from a species already numbered above.
        r.idValido = QString::number(idSpecie.value(x.valida->chiave()));
        p.specie << r;
    }

    // Photographs: Ord 0 for the main one, then 1, 2, ...
    int foto = 0;
    for (const Specie *s : std::as_const(specie)) {
        const QStringList k = catena(c.genere(s->genere));
        for (int i = 0; i < s->foto.size(); ++i) {
            const FotoSpecie &f = s->foto.at(i);
            PianoArchivio::Foto r;
            r.divisione = k[0];
            r.classe = k[1];
            r.listaGeneri = s->chiave();
            r.famiglia = k[2];
            r.genere = s->genere;
            // The file number is i + 1 while ord is i: the second photograph of Rosa canina is
            // "Rosa_canina_2.jpg" with ord 1.
            r.nomeFoto = nomeFile(s->genere + u'_' + s->specie) + QStringLiteral("_%1.jpg").arg(i + 1);
            r.listaSpecie = s->specie + u' ' + s->genere;
            r.ord = i;
            r.autore = f.autore;
            r.didascalia = f.didascalia;
            p.foto << r;
            const QString rel = QStringLiteral("FotoTesmi/") + r.nomeFoto;
            // The third field sets the JPEG quality to 86 instead of the default.
            u.lavori.push_back({rel, [s, i] { return Illustrazioni::fotoSpecie(*s, i, Illustrazioni::DimensioneFoto); }, 86});
            ++foto;
        }
    }
    u.lavori.push_back({QStringLiteral("FotoTesmi/_immagine_non_disponibile.jpg"),
                        [] { return Illustrazioni::nonDisponibile(QSize(800, 600), QStringLiteral("Immagine non disponibile")); }});
    u.lavori.push_back({QStringLiteral("FotoTesmi/Immagine_non_disponibile.jpg"),
                        [] { return Illustrazioni::nonDisponibile(QSize(800, 600), QStringLiteral("Nessuna fotografia per questa specie")); }});

    // Morphology pages, numbered by their place in the topic tree: chapters first, then sub-topics.
    QVector<const Pagina *> pagine;
    for (const Pagina &pg : c.morfologia)
        pagine << &pg;
    auto indice = [](const QString &k) {
        // A one-letter key is a chapter, numbered 0, 1, … from 'A'. A longer key is a sub-topic:
        // "B12" gives 1000 + 100 + 12 = 1112. All chapters therefore sort before any sub-topic.
        // Sub-topic numbers must stay below 100, or "B100" would collide with "C0". Keys must not
        // be empty.
        const int cap = k.at(0).unicode() - u'A';
        if (k.size() == 1)
            return cap;
        return 1000 + cap * 100 + k.mid(1).toInt();
    };
    std::sort(pagine.begin(), pagine.end(), [&](const Pagina *a, const Pagina *b) { return indice(a->chiave) < indice(b->chiave); });
    for (int i = 0; i < pagine.size(); ++i) {
        const Pagina *pg = pagine[i];
        u.lavori.push_back({QStringLiteral("Morfologia/") + pg->chiave + QStringLiteral(".jpg"),
                            [pg, i] { return Illustrazioni::paginaMorfologia(*pg, i + 1); }});
    }
    u.lavori.push_back({QStringLiteral("Morfologia/Immagine_non_disponibile.jpg"),
                        [] { return Illustrazioni::nonDisponibile(Illustrazioni::DimensionePagina, QStringLiteral("Pagina non disponibile")); }});

    // Glossary.
    QSet<QString> nomiGlossario;
    int figure = 0;
    for (const Termine &t : c.glossario) {
        PianoArchivio::Voce v{t.nome, t.definizione, QString()};
        if (!t.figura.isEmpty()) {
            QString base = nomeFile(t.nome);
            QString nome = base + QStringLiteral(".jpg");
            // A repeated term name gets a numbered file: two "Foglia" terms give Foglia.jpg and
            // Foglia_2.jpg. Terms without a figure keep an empty nomeFoto.
            for (int k = 2; nomiGlossario.contains(nome); ++k)
                nome = base + QStringLiteral("_%1.jpg").arg(k);
            nomiGlossario.insert(nome);
            v.nomeFoto = nome;
            const Termine *tp = &t;
            // The height limit is measured here, once per term, and captured by value into the
            // job.
            const int hMax = altezzaMassimaGlossario(t.definizione);
            u.lavori.push_back({QStringLiteral("Glossario/") + nome, [tp, hMax] { return Illustrazioni::figuraGlossario(*tp, hMax); }});
            ++figure;
        }
        p.glossario << v;
    }

    u.riassunto = QStringLiteral("%1 generi, %2 specie e %3 sinonimi, %4 fotografie, %5 termini (%6 con figura), %7 pagine di morfologia")
                      .arg(p.generi.size()).arg(specie.size()).arg(sinonimi.size()).arg(foto)
                      .arg(c.glossario.size()).arg(figure).arg(pagine.size());
    return u;
}

void rendiFotografiche(Uscita &u)
{
    int n = 0;
    for (Uscita::Lavoro &l : u.lavori) {
        // The species photographs only: plates and the stand-in pictures stay drawings.
        if (!l.relativo.startsWith(QLatin1String("FotoTesmi/"))
            || l.relativo.contains(QLatin1String("non_disponibile"), Qt::CaseInsensitive))
            continue;
        // The init-capture copies the previous drawing function, so the new one calls the old one
        // instead of itself.
        l.disegna = [disegna = l.disegna] { return Fotocamera::grana(disegna()); };
        l.qualita = Fotocamera::QualitaFotografica;
        // Alternates in job order: the first, third, fifth… species photographs carry a thumbnail.
        l.miniaturaExif = n++ % 2 == 0;
    }
}

QString scrivi(const QString &radice, const Uscita &u)
{
    const QDir base(radice);
    // The list names the archive and every picture and link the run will create, and is written
    // before anything else.
    QStringList elenco{QString::fromLatin1(NomeArchivio)};
    for (const auto &l : u.lavori)
        elenco << l.relativo;
    for (const auto &l : u.collegamenti)
        elenco << l.relativo;
    if (const QString e = Cartella::scriviElenco(radice, elenco); !e.isEmpty())
        return e;
    for (const char *sotto : {"FotoTesmi", "Tavole", "Morfologia", "Glossario"})
        if (!base.mkpath(QString::fromLatin1(sotto)))
            return QStringLiteral("La cartella «%1» non si può creare: controllare i permessi e lo spazio sul disco.").arg(base.filePath(QString::fromLatin1(sotto)));

    // The archive is written before the pictures, so a failure here creates no images.
    if (const QString e = scriviArchivio(base.filePath(QString::fromLatin1(NomeArchivio)), u.piano); !e.isEmpty())
        return e;

    // Pictures are independent of each other: draw them on every core. Each one depends only on
    // its own content and seed, so the order of completion does not change a byte.
    QMutex mutex;
    QString errore;
    std::atomic<bool> fallito{false};
    QThreadPool pool;
    // At least one thread, even when the ideal count is unknown.
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    for (const auto &l : u.lavori) {
        // Each job copies its Lavoro and shares everything else by reference. The locals outlive
        // the jobs because waitForDone runs before any return.
        pool.start([&, l] {
            // After a failure, jobs not yet started return at once; those already drawing still
            // finish.
            if (fallito)
                return;
            QElapsedTimer t;
            t.start();
            const QImage img = l.disegna();
            const qint64 tDisegno = t.elapsed();
            const QString percorso = base.filePath(l.relativo);
            bool ok = !img.isNull();
            if (ok && l.miniaturaExif) {
                const QByteArray dati = Fotocamera::jpegConMiniatura(img, l.qualita);
                QFile f(percorso);
                // The write counts as done only if every byte was written and flushed.
                ok = !dati.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size() && f.flush();
            } else if (ok) {
                ok = Illustrazioni::salvaJpeg(img, percorso, l.qualita);
            }
            // Prints, in milliseconds, the drawing time and the saving time of each file.
            if (qEnvironmentVariableIsSet("TESMI_DEMO_TEMPI"))
                fprintf(stderr, "%6lld %6lld %s\n", tDisegno, t.elapsed() - tDisegno, qPrintable(l.relativo));
            if (!ok) {
                // Keeps only the first error message, though several threads may fail.
                QMutexLocker lock(&mutex);
                if (errore.isEmpty())
                    errore = QStringLiteral("L'immagine «%1» non si può scrivere: controllare i permessi e lo spazio sul disco.").arg(percorso);
                fallito = true;
            }
        });
    }
    pool.waitForDone();
    if (!errore.isEmpty())
        return errore;

    for (const auto &l : u.collegamenti) {
        const QByteArray origine = QFile::encodeName(base.filePath(l.origine));
        const QByteArray nuovo = QFile::encodeName(base.filePath(l.relativo));
        // Links come after the pictures because their origins must already exist. A failed hard
        // link falls back to a copy.
        if (::link(origine.constData(), nuovo.constData()) != 0 && !QFile::copy(base.filePath(l.origine), base.filePath(l.relativo)))
            return QStringLiteral("Il file «%1» non si può creare: controllare i permessi e lo spazio sul disco.").arg(base.filePath(l.relativo));
    }
    // An empty string means success.
    return {};
}
