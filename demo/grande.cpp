#include "generatore.h"
#include "immagini.h"

#include <QHash>
#include <QSet>
#include <algorithm>

// The largest-scale folder: the demo itself plus invented genera, species and photographs, up to
// 1000 genus rows (the size the old tree table was made for), 20,000 species rows and 32,767
// photographs (the old 16-bit limit of the thumbnail rows). The invented names say what they are
// in their descriptions; the photographs are hard links to a pool of pictures in two sizes, so the
// folder stays small on disk while the program meets every file it would meet in a real archive.

namespace {

constexpr int RigheGeneri = 1000;
constexpr int RigheSpecie = 20000;
constexpr int RigheFoto = 32767;
constexpr int PoolGrandi = 48;                 // distinct 4000 x 3000 pictures
constexpr QSize DimensioneGrande(4000, 3000);

const char *const Sillabe[] = {"ba", "ce", "di", "fo", "gu", "la", "me", "ni", "po", "ru", "sa", "te", "vi", "zo",
                               "ca", "de", "fi", "lo", "mu", "na", "pe", "ri", "so", "tu", "va", "ze", "bro",
                               "cla", "dra", "fle", "gro", "pla", "stri", "tri"};
constexpr int NumSillabe = int(sizeof(Sillabe) / sizeof(Sillabe[0]));
const char *const FiniGenere[] = {"ia", "ium", "us", "a", "is", "ella", "ago", "odon"};
const char *const FiniSpecie[] = {"ensis", "ifolia", "oides", "ata", "iana", "ica", "ina", "osa", "ella", "ulata"};

QString inventa(Casuale &rng, int sillabe, const char *const *fini, int nFini)
{
    QString s;
    for (int i = 0; i < sillabe; ++i)
        s += QLatin1String(Sillabe[rng.intero(0, NumSillabe - 1)]);
    s += QLatin1String(fini[rng.intero(0, nFini - 1)]);
    return s;
}

} // namespace

Uscita pianoGrande(const Contenuto &c)
{
    Uscita u = pianoDemo(c);
    PianoArchivio &p = u.piano;
    Casuale rng(QStringLiteral("profilo in scala massima"));

    // Genera: invented names spread over the real families of the flowering plants.
    QSet<QString> nomi;
    for (const auto &g : std::as_const(p.generi))
        nomi.insert(g.genere);
    QVector<PianoArchivio::Genere> famiglie;
    QSet<QString> viste;
    for (const auto &g : std::as_const(p.generi))
        if (g.divisione == u"Magnoliophyta" && !viste.contains(g.famiglia)) {
            viste.insert(g.famiglia);
            famiglie << g;
        }
    QVector<QString> nuoviGeneri;
    while (p.generi.size() < RigheGeneri) {
        QString nome = inventa(rng, rng.intero(1, 2), FiniGenere, int(std::size(FiniGenere)));
        nome[0] = nome[0].toUpper();
        if (nomi.contains(nome))
            continue;
        nomi.insert(nome);
        PianoArchivio::Genere r = famiglie.at(int(nuoviGeneri.size()) % famiglie.size());
        r.genere = nome;
        r.fotoGenere = nome + QStringLiteral(".jpg");
        r.descGenere = QStringLiteral("Genere %1: nome inventato per la prova in scala massima dell'atlante; "
                                      "non esiste in natura.").arg(nome);
        // The genus plate is the family's, under the genus' own name.
        u.collegamenti.push_back({QStringLiteral("Tavole/") + r.fotoGenere, QStringLiteral("Tavole/") + r.fotoFamiglia});
        p.generi << r;
        nuoviGeneri << nome;
    }
    numeraGeneri(p.generi);
    QHash<QString, const PianoArchivio::Genere *> perNome;
    for (const auto &g : std::as_const(p.generi))
        perNome.insert(g.genere, &g);

    // Species: the real ones keep their rows; invented ones fill up to the total, one in ten of
    // them a synonym of the species before it.
    QVector<const PianoArchivio::Specie *> vere;
    for (const auto &s : std::as_const(p.specie))
        if (!s.sin)
            vere << &s;
    int id = 1001;
    for (const auto &s : std::as_const(p.specie))
        id = std::max(id, s.id + 1);
    const int nuove = RigheSpecie - int(p.specie.size());
    QVector<PianoArchivio::Specie> aggiunte;
    aggiunte.reserve(nuove);
    QSet<QString> chiavi;
    for (const auto &s : std::as_const(p.specie))
        chiavi.insert(s.listaGeneri);
    for (int i = 0; aggiunte.size() < nuove; ++i) {
        const QString genere = nuoviGeneri.at(i % nuoviGeneri.size());
        const QString epiteto = inventa(rng, rng.intero(1, 2), FiniSpecie, int(std::size(FiniSpecie)));
        const QString chiave = genere + u' ' + epiteto;
        if (chiavi.contains(chiave))
            continue;
        chiavi.insert(chiave);
        const PianoArchivio::Genere *g = perNome.value(genere);
        const PianoArchivio::Specie *modello = vere.at(rng.intero(0, int(vere.size()) - 1));
        PianoArchivio::Specie r;
        r.listaGeneri = chiave;
        r.listaSpecie = epiteto + u' ' + genere;
        r.divisione = g->divisione;
        r.classe = g->classe;
        r.famiglia = g->famiglia;
        r.genere = genere;
        r.specie = epiteto;
        r.autore = rng.reale() < 0.05 ? Testo() : Testo(QStringLiteral("Inv."));
        r.significato = QStringLiteral("Nome inventato per la prova in scala massima.");
        r.com = modello->com;
        r.descrizione = QStringLiteral("Specie inventata per la prova in scala massima; il testo che segue è "
                                       "preso in prestito da %1. ").arg(modello->listaGeneri)
            + modello->descrizione.value_or(QString());
        r.id = id++;
        const bool sinonimo = i % 10 == 9 && !aggiunte.isEmpty() && !aggiunte.back().sin;
        if (sinonimo) {
            const PianoArchivio::Specie &valida = aggiunte.back();
            r.divisione = valida.divisione;
            r.classe = valida.classe;
            r.famiglia = valida.famiglia;
            r.sin = QStringLiteral("SIN");
            r.genereValido = valida.genere;
            r.specieValida = valida.specie;
            r.com = valida.com;
            r.descrizione = QStringLiteral("Sinonimo di %1.").arg(valida.listaGeneri);
            r.idValido = QString::number(valida.id);
        }
        aggiunte << r;
    }

    // Photographs: hard links to a pool made of the demo's own photographs (about 1600 x 1200)
    // and a few dozen drawn at 4000 x 3000.
    QVector<QString> poolPiccolo;
    for (const auto &f : std::as_const(p.foto))
        poolPiccolo << QStringLiteral("FotoTesmi/") + f.nomeFoto;
    QVector<const Specie *> disegnabili;
    for (const Specie &s : c.specie)
        if (!s.foto.isEmpty())
            disegnabili << &s;
    QVector<QString> poolGrande;
    const QVector<PianoArchivio::Foto> fotoVere = p.foto;
    int daFare = RigheFoto - int(p.foto.size());
    int valide = 0;
    for (const auto &s : std::as_const(aggiunte))
        valide += s.sin ? 0 : 1;
    int restanti = valide;
    int contatore = 0;
    for (const auto &s : std::as_const(aggiunte)) {
        if (s.sin)
            continue;
        // Spread what is left evenly: about 1.6 photographs a species, never more than five.
        const int quote = std::min(5, (daFare + restanti - 1) / std::max(1, restanti));
        const int n = std::min(daFare, std::max(0, quote + (rng.reale() < 0.3 ? 1 : 0) - (rng.reale() < 0.3 ? 1 : 0)));
        --restanti;
        for (int k = 0; k < std::min(n, 5); ++k) {
            PianoArchivio::Foto f;
            f.divisione = s.divisione;
            f.classe = s.classe;
            f.listaGeneri = s.listaGeneri;
            f.famiglia = s.famiglia;
            f.genere = s.genere;
            f.nomeFoto = nomeFile(s.genere + u'_' + s.specie) + QStringLiteral("_%1.jpg").arg(k + 1);
            f.listaSpecie = s.listaSpecie;
            f.ord = k;
            const PianoArchivio::Foto &modello = fotoVere.at(contatore % fotoVere.size());
            f.autore = modello.autore;
            f.didascalia = modello.didascalia;
            const QString rel = QStringLiteral("FotoTesmi/") + f.nomeFoto;
            if (contatore % 8 == 3) {
                // One photograph in eight is a large one.
                if (poolGrande.size() < PoolGrandi) {
                    const Specie *sp = disegnabili.at((poolGrande.size() * 7) % disegnabili.size());
                    const int indice = int(poolGrande.size()) % sp->foto.size();
                    u.lavori.push_back({rel, [sp, indice] { return Illustrazioni::fotoSpecie(*sp, indice, DimensioneGrande); }, 85});
                    poolGrande << rel;
                } else {
                    u.collegamenti.push_back({rel, poolGrande.at(contatore % poolGrande.size())});
                }
            } else {
                u.collegamenti.push_back({rel, poolPiccolo.at(contatore % poolPiccolo.size())});
            }
            p.foto << f;
            ++contatore;
            --daFare;
        }
    }
    p.specie += aggiunte;

    int sinonimi = 0;
    for (const auto &s : std::as_const(p.specie))
        sinonimi += s.sin ? 1 : 0;
    u.riassunto = QStringLiteral("profilo in scala massima: %1 generi, %2 specie (%3 sinonimi), %4 fotografie "
                                 "(%5 immagini distinte, le altre collegamenti fisici), %6 termini")
                      .arg(p.generi.size()).arg(p.specie.size()).arg(sinonimi).arg(p.foto.size())
                      .arg(poolPiccolo.size() + poolGrande.size()).arg(p.glossario.size());
    return u;
}
