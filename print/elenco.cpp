// The checklist on paper: one pass that breaks the entries into sheets (so every sheet can say
// how many there are), then the sheets drawn one by one.

#include "elenco.h"

#include "classi.h"
#include "documento.h"
#include "foglio.h"
#include "archive/archivio.h"
#include "archive/query.h"

#include <QDate>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

namespace Elenco {

namespace {

// Colors: grey for authors, synonyms and the footer, navy for genera, dark red for families and
// the title.
const QColor Grigio(90, 90, 90);
const QColor Navy(0, 0, 128);
const QColor RossoScuro(192, 0, 0);

// Both tables are indexed by Nodo::livello, from 1 (division) to 4 (genus). Level 0 is the whole
// kingdom: it has no column, and titolo() uses no name for it.
const char *const Colonne[5] = {nullptr, "Divisione", "Classe", "Famiglia", "Genere"};
const char *const NomiLivello[5] = {"", "Divisione", "Classe", "Famiglia", "Genere"};

// One font per entry type. The return after the switch is reached only by a value outside the four
// types.
QFont carattere(Voce::Tipo t)
{
    switch (t) {
    case Voce::Famiglia: return Foglio::carattere(11, true);
    case Voce::Genere: return Foglio::carattere(10, true, true);
    case Voce::Specie: return Foglio::carattere(9.5);
    case Voce::Sinonimo: return Foglio::carattere(8.5, false, true);
    }
    return Foglio::carattere(9.5);
}

// The heights of the entries and of what every sheet repeats, on one device.
struct Misure
{
    // Both arrays are indexed by Voce::Tipo. The code relies on Famiglia, Genere, Specie and
    // Sinonimo being 0 to 3 in that order, because it also compares types with <= and >=.
    double voce[4];
    double spazioPrima[4];
    double testata;      // title, subtitle and rule
    double capacita;     // the text area's height under the title

    explicit Misure(const Foglio &f)
    {
        for (int t = Voce::Famiglia; t <= Voce::Sinonimo; ++t)
            voce[t] = f.altezzaRiga(carattere(Voce::Tipo(t)));
        // Space before a heading: 3 mm before a family and 1.2 mm before a genus. Species and
        // synonyms follow each other directly.
        spazioPrima[Voce::Famiglia] = f.mm(3);
        spazioPrima[Voce::Genere] = f.mm(1.2);
        spazioPrima[Voce::Specie] = spazioPrima[Voce::Sinonimo] = 0;
        // This must match what disegna draws: the title line, the subtitle line, 1 mm down to the
        // rule, and 2 mm after it.
        testata = f.altezzaRiga(Foglio::carattere(13, true)) + f.altezzaRiga(Foglio::carattere(8.5)) + f.mm(3);
        capacita = f.area().height() - testata;
    }
    // An entry's full height includes the space before it.
    double altezza(const Voce &v) const { return voce[v.tipo] + spazioPrima[v.tipo]; }
};

// One sheet: its entries [inizio, fine) and the headings it continues (-1 none).
struct Pagina
{
    int inizio = 0, fine = 0;
    int famiglia = -1, genere = -1;
};

// Walks the entries once and remembers the latest family and genus headings, so a sheet that opens
// in the middle of a group can repeat them. The do-while always makes at least one sheet: with no
// entries there is a single sheet with inizio = fine = 0, which still gets its title and "pagina 1
// di 1".
std::vector<Pagina> impagina(const Dati &d, const Misure &m)
{
    std::vector<Pagina> pagine;
    const int n = int(d.voci.size());
    int famiglia = -1, genere = -1;
    int i = 0;
    do {
        Pagina pg;
        pg.inizio = i;
        double y = 0;
        // The family is repeated unless the sheet opens with a family, and the genus only when the
        // sheet opens with a species or synonym. Each repeat counts only its line height, because
        // disegna removes its space before.
        if (i < n && d.voci[size_t(i)].tipo != Voce::Famiglia && famiglia >= 0) {
            pg.famiglia = famiglia;
            y += m.voce[Voce::Famiglia];
        }
        if (i < n && d.voci[size_t(i)].tipo >= Voce::Specie && genere >= 0) {
            pg.genere = genere;
            y += m.voce[Voce::Genere];
        }
        while (i < n) {
            const Voce &v = d.voci[size_t(i)];
            double insieme = m.altezza(v);
            // A heading never ends a sheet: it goes with the first entry under it.
            for (int j = i + 1; j < n && d.voci[size_t(j - 1)].tipo <= Voce::Genere && j <= i + 2; ++j)
                insieme += m.altezza(d.voci[size_t(j)]);
            // The test `i > pg.inizio` makes every sheet take at least one entry, so an entry
            // taller than the page cannot stall the loop.
            if (y + insieme > m.capacita && i > pg.inizio)
                break;
            y += m.altezza(v);
            // A new family clears the genus, so a later sheet never repeats a genus from an
            // earlier family.
            if (v.tipo == Voce::Famiglia) {
                famiglia = i;
                genere = -1;
            } else if (v.tipo == Voce::Genere) {
                genere = i;
            }
            ++i;
        }
        pg.fine = i;
        pagine.push_back(pg);
    } while (i < n);
    return pagine;
}

// One entry at y; returns the y under it.
double disegnaVoce(Foglio &f, const Voce &v, const Misure &m, double y, bool segue)
{
    QPainter &p = f.painter();
    const QRectF a = f.area();
    const QFont font = carattere(v.tipo);
    // y arrives at the top of the space before the entry. Callers pass y minus that space when an
    // entry must sit right under the rule.
    y += m.spazioPrima[v.tipo];
    // A 12 mm column at the right holds the class mark; species and synonym names end before it.
    const double siglaLarga = f.mm(12);
    switch (v.tipo) {
    case Voce::Famiglia: {
        const QString nome = v.nome + (segue ? QStringLiteral(" (segue)") : QString());
        // The family name takes the left 55% of the width. In its right 45%, aligned right, goes
        // `autore`, which for a family holds the division › class path that leggi builds.
        f.riga(nome, font, RossoScuro, a.left(), y, a.width() * 0.55);
        f.riga(v.autore, Foglio::carattere(8), Grigio, a.left() + a.width() * 0.55, y, a.width() * 0.45, Qt::AlignRight);
        break;
    }
    case Voce::Genere:
        f.riga(v.nome + (segue ? QStringLiteral(" (segue)") : QString()), font, Navy, a.left() + f.mm(2), y,
              a.width() - f.mm(2));
        break;
    case Voce::Specie:
    case Voce::Sinonimo: {
        // Species are indented 5 mm; synonyms go 11 mm in, under their species.
        const double rientro = v.tipo == Voce::Specie ? f.mm(5) : f.mm(11);
        const double larghezza = a.width() - rientro - siglaLarga;
        const QString prefisso = v.tipo == Voce::Sinonimo ? QStringLiteral("sin. ") : QString();
        const QFontMetricsF fm(font, p.device());
        const QString nome = f.taglia(prefisso + v.nome, font, larghezza);
        f.riga(nome, font, v.tipo == Voce::Specie ? Qt::black : Grigio, a.left() + rientro, y, larghezza);
        // The author starts one space after the name and uses whatever width is left. With
        // larghezza 100 and a name of 60, it gets the 40 that remain; with no room left it is not
        // drawn.
        const double dopo = fm.horizontalAdvance(nome + QLatin1Char(' '));
        if (!v.autore.isEmpty() && dopo < larghezza)
            f.riga(v.autore, Foglio::carattere(v.tipo == Voce::Specie ? 8.5 : 8), Grigio, a.left() + rientro + dopo, y,
                  larghezza - dopo);
        if (!v.sigla.isEmpty())
            f.riga(v.sigla, Foglio::carattere(9, true), Qt::black, a.right() - siglaLarga, y, siglaLarga, Qt::AlignRight);
        break;
    }
    }
    // Returns the top of the next entry.
    return y + m.voce[v.tipo];
}

QString legenda()
{
    QStringList parti;
    for (const Classi::Classe *c = Classi::begin(); c != Classi::end(); ++c)
        parti << QStringLiteral("%1 %2").arg(QString::fromUtf8(c->sigla), QString::fromUtf8(c->nome).toLower());
    return parti.join(QStringLiteral(" · "));
}

QString titolo(const Nodo &n)
{
    // Level 0 shows the node's name alone ("Regno Plantae" from tutto()). The other levels put the
    // level's name first, as in "Famiglia X".
    return n.livello == 0 ? n.nome : QStringLiteral("%1 %2").arg(QString::fromUtf8(NomiLivello[n.livello]), n.nome);
}

} // namespace

Nodo tutto()
{
    // Level 0 stands for the whole archive; leggi runs ElencoTutte for it.
    return {0, QStringLiteral("Regno Plantae")};
}

std::optional<Nodo> trovaNodo(const Archivio &archivio, const QString &nome)
{
    const Recordset generi = archivio.esegui(Query::Generi.testo());
    int colonne[5] = {-1, -1, -1, -1, -1};
    for (int l = 1; l <= 4; ++l)
        colonne[l] = int(generi.colonne().indexOf(QString::fromUtf8(Colonne[l])));
    // First a case-sensitive pass over every level, then a case-insensitive one. An exact match at
    // any level therefore wins over a looser one, and within a pass divisions are tried before
    // genera. The stored text t is returned, so the node keeps the archive's spelling.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (int l = 1; l <= 4; ++l) {
            // A level whose column is missing from the query result is skipped.
            if (colonne[l] < 0)
                continue;
            for (int r = 0; r < generi.RecordCount(); ++r) {
                const QString t = generi.testoCella(r, colonne[l]);
                if (!t.isEmpty() && QString::compare(t, nome, cs) == 0)
                    return Nodo{l, t};
            }
        }
    return std::nullopt;
}

Dati leggi(const Archivio &archivio, const Nodo &nodo)
{
    static const QueryConValore *const perLivello[5] = {nullptr, &Query::ElencoDivisione, &Query::ElencoClasse,
                                                         &Query::ElencoFamiglia, &Query::ElencoGenere};
    const Recordset specie = nodo.livello == 0 ? archivio.esegui(QString::fromUtf8(Query::ElencoTutte))
                                               : archivio.esegui(perLivello[nodo.livello]->testo(), nodo.nome);
    // The synonyms of every valid species at once: one query, not one per species.
    const Recordset sinonimi = archivio.esegui(QString::fromUtf8(Query::SinonimiTutti));
    // Synonym rows are grouped by the text in column 0, keeping their query order, so each species
    // looks its synonyms up at once.
    QHash<QString, std::vector<int>> perValido;
    for (int r = 0; r < sinonimi.RecordCount(); ++r)
        perValido[sinonimi.testoCella(r, 0)].push_back(r);

    Dati d;
    d.nodo = nodo;
    const QStringList &c = specie.colonne();
    // Columns are found by name, so the query's column order does not matter.
    const int cDiv = int(c.indexOf(QStringLiteral("Divisione"))), cCla = int(c.indexOf(QStringLiteral("Classe"))),
              cFam = int(c.indexOf(QStringLiteral("Famiglia"))), cGen = int(c.indexOf(QStringLiteral("Genere"))),
              cNome = int(c.indexOf(QStringLiteral("ListaGeneri"))), cAut = int(c.indexOf(QStringLiteral("Autore"))),
              cCom = int(c.indexOf(QStringLiteral("Com"))), cId = int(c.indexOf(QStringLiteral("IDSpecie")));
    QString famiglia, genere;
    bool primo = true;
    // Room for about two entries per species is reserved; the vector grows past that when needed.
    d.voci.reserve(size_t(specie.RecordCount()) * 2);
    for (int r = 0; r < specie.RecordCount(); ++r) {
        const QString fam = specie.testoCella(r, cFam);
        const QString gen = specie.testoCella(r, cGen);
        // A heading is added whenever the text changes between consecutive rows, so the grouping
        // follows the order of rows the query returns.
        if (primo || fam != famiglia) {
            QStringList sopra;
            // The family's `autore` field carries its division and class, blank parts left out.
            for (const QString &s : {specie.testoCella(r, cDiv), specie.testoCella(r, cCla)})
                if (!s.trimmed().isEmpty())
                    sopra << s.trimmed();
            d.voci.push_back({Voce::Famiglia, fam.trimmed().isEmpty() ? QStringLiteral("(famiglia non indicata)") : fam,
                              sopra.join(QStringLiteral(" › ")), QString()});
            famiglia = fam;
            // Clearing genere here, together with the check on the last entry below, puts a genus
            // heading under every new family. That holds even when the genus text matches the
            // previous one, for example an empty genus in two families.
            genere.clear();
            primo = false;
        }
        if (gen != genere || d.voci.back().tipo == Voce::Famiglia) {
            d.voci.push_back({Voce::Genere, gen.trimmed().isEmpty() ? QStringLiteral("(genere non indicato)") : gen,
                              QString(), QString()});
            genere = gen;
        }
        // The mark of the Com class; it stays empty for a text outside the table.
        const Classi::Classe *k = Classi::trova(specie.testoCella(r, cCom));
        const QString nome = specie.testoCella(r, cNome);
        d.voci.push_back({Voce::Specie, nome, specie.testoCella(r, cAut).trimmed(),
                          k ? QString::fromUtf8(k->sigla) : QString()});
        ++d.specie;
        const auto s = perValido.constFind(specie.testoCella(r, cId));
        // A species with an empty id collects no synonyms, even if some synonyms are filed under
        // an empty key.
        if (s == perValido.cend() || specie.testoCella(r, cId).isEmpty())
            continue;
        for (const int j : *s) {
            const QString sin = sinonimi.testoCella(j, 1);
            // A synonym spelled the same as the valid name is not listed.
            if (sin != nome)
                d.voci.push_back({Voce::Sinonimo, sin, sinonimi.testoCella(j, 2).trimmed(), QString()});
        }
    }
    return d;
}

bool disegna(QPagedPaintDevice &dispositivo, QPainter &painter, const Dati &dati, const QString &cartella,
             const std::function<bool(int, int)> &avanzamento)
{
    Foglio f(dispositivo, painter);
    const Misure m(f);
    // All sheets are laid out before any is drawn, so every footer can give the total in "pagina k
    // di n".
    const std::vector<Pagina> pagine = impagina(dati, m);
    const int totale = int(pagine.size());
    // The date comes out as the day, the full Italian month name and the year.
    const QString data = QLocale(QLocale::Italian, QLocale::Italy).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    const QString leg = legenda();
    const QRectF a = f.area();
    for (int k = 0; k < totale; ++k) {
        const Pagina &pg = pagine[size_t(k)];
        // A new page is started only between sheets; the first sheet uses the page the writer
        // already has.
        if (k > 0)
            dispositivo.newPage();
        // The title on every sheet.
        double y = a.top();
        const QFont ft = Foglio::carattere(13, true);
        f.riga(QStringLiteral("Elenco delle specie: ") + titolo(dati.nodo), ft, RossoScuro, a.left(), y, a.width());
        y += f.altezzaRiga(ft);
        const QFont fs = Foglio::carattere(8.5);
        f.riga(QStringLiteral("%1 specie valide in ordine per genere, i sinonimi sotto la specie valida").arg(dati.specie),
              fs, Grigio, a.left(), y, a.width());
        y += f.altezzaRiga(fs) + f.mm(1);
        painter.setPen(QPen(Grigio, f.mm(0.2)));
        painter.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        y += f.mm(2);
        // The headings this sheet continues, then its entries.
        if (pg.famiglia >= 0)
            y = disegnaVoce(f, dati.voci[size_t(pg.famiglia)], m, y - m.spazioPrima[Voce::Famiglia], true);
        if (pg.genere >= 0)
            y = disegnaVoce(f, dati.voci[size_t(pg.genere)], m, y - m.spazioPrima[Voce::Genere], true);
        for (int i = pg.inizio; i < pg.fine; ++i) {
            const Voce &v = dati.voci[size_t(i)];
            // A heading that opens the sheet also loses its space before; species and synonyms
            // have none to lose.
            y = disegnaVoce(f, v, m, i == pg.inizio && v.tipo <= Voce::Genere ? y - m.spazioPrima[v.tipo] : y, false);
        }
        // The footer: the marks' legend, the folder and the date, the page.
        const QRectF b = f.piede();
        const QFont fp = Foglio::carattere(7.5);
        const double riga = f.altezzaRiga(fp);
        painter.setPen(QPen(Grigio, f.mm(0.2)));
        // The rule sits 1 mm below the footer's top and the text starts 0.5 mm under it.
        painter.drawLine(QPointF(b.left(), b.top() + f.mm(1)), QPointF(b.right(), b.top() + f.mm(1)));
        f.riga(leg, fp, Grigio, b.left(), b.top() + f.mm(1.5), b.width());
        // The folder and date take the left 70% of the second line. The page number shares that
        // line, aligned right over the full width.
        f.riga(QStringLiteral("Tesmi · cartella %1 · %2").arg(cartella, data), fp, Grigio, b.left(),
              b.top() + f.mm(1.5) + riga, b.width() * 0.7);
        f.riga(QStringLiteral("pagina %1 di %2").arg(k + 1).arg(totale), Foglio::carattere(7.5, true), Qt::black,
              b.left(), b.top() + f.mm(1.5) + riga, b.width(), Qt::AlignRight);
        // Progress is reported after each sheet; a false answer stops drawing and makes the
        // function return false.
        if (avanzamento && !avanzamento(k + 1, totale))
            return false;
    }
    return true;
}

QString nomeFile(const Nodo &nodo)
{
    // "Elenco - " plus the trimmed name; Documento::nomeFile blanks out the forbidden characters
    // and adds ".pdf".
    return Documento::nomeFile(QStringLiteral("Elenco - ") + nodo.nome.trimmed());
}

} // namespace Elenco
