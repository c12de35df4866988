#include "lettura_voci.h"

#include "archive/albero_sistematico.h"
#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/query.h"
#include "topics/argomenti.h"

#include <QHash>
#include <QSet>

namespace Ricerca {
namespace {

// A column by name, -1 when the table lacks it (a missing column leaves its text empty).
int colonna(const Recordset &rs, const char *nome)
{
    const QStringList &c = rs.colonne();
    for (int i = 0; i < c.size(); ++i)
        if (c.at(i).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString cella(const Recordset &rs, int riga, int col)
{
    return col < 0 ? QString() : rs.testoCella(riga, col);
}

// The words of `altri` that `testo` does not hold yet, added to it: the two list keys repeat the
// genus and the species, and a name counted twice would weigh twice.
void aggiungiParole(QString &testo, const QString &altri)
{
    QSet<QString> viste;
    for (const QString &p : testo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        viste.insert(p.toLower());
    for (const QString &p : altri.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (viste.contains(p.toLower()))
            continue;
        viste.insert(p.toLower());
        if (!testo.isEmpty())
            testo += QLatin1Char(' ');
        testo += p;
    }
}

using Consegna = std::function<void(VoceLetta &&)>;

// One copy of a text that many entries repeat (a species' key and a photographer's title over its
// photographs): the entries live as long as the index, tens of thousands on the largest folder.
QString condiviso(QSet<QString> &visti, const QString &t)
{
    const auto it = visti.constFind(t);
    if (it != visti.constEnd())
        return *it;
    visti.insert(t);
    return t;
}

void leggiSpecie(const Archivio &a, const Consegna &consegna)
{
    const Recordset rs = a.esegui(Query::Specie.testo());
    const int cListaGeneri = colonna(rs, "ListaGeneri"), cListaSpecie = colonna(rs, "ListaSpecie");
    const int cGenere = colonna(rs, "Genere"), cSpecie = colonna(rs, "Specie"), cAutore = colonna(rs, "Autore");
    const int cSignificato = colonna(rs, "Significato"), cSin = colonna(rs, "Sin");
    const int cGenereValido = colonna(rs, "GenereValido"), cSpecieValida = colonna(rs, "SpecieValida");
    const int cDescrizione = colonna(rs, "DescrizioneSpecie");

    // Valid species first, then each synonym joins its valid species (the first of its key), as
    // the lists lead a click on a synonym to it; one whose valid species the list lacks stays an
    // entry of its own. The synonyms are gathered first, so each species goes out whole.
    const auto sinonimo = [&](int r) { return cella(rs, r, cSin) == QLatin1String("SIN"); };
    QHash<QString, QString> sinonimiDi;   // by the valid species' key
    for (int r = 0; r < rs.RecordCount(); ++r)
        if (!sinonimo(r))
            sinonimiDi.insert(cella(rs, r, cListaGeneri), QString());
    std::vector<int> propri;   // synonyms without their valid species
    for (int r = 0; r < rs.RecordCount(); ++r) {
        if (!sinonimo(r))
            continue;
        const QString valido = cella(rs, r, cGenereValido) + QLatin1Char(' ') + cella(rs, r, cSpecieValida);
        if (const auto it = sinonimiDi.find(valido); it != sinonimiDi.end()) {
            aggiungiParole(*it, cella(rs, r, cListaGeneri));
            aggiungiParole(*it, cella(rs, r, cListaSpecie));
        } else {
            propri.push_back(r);
        }
    }
    for (int r = 0; r < rs.RecordCount(); ++r) {
        if (sinonimo(r))
            continue;
        VoceLetta v;
        v.tipo = Tipo::Specie;
        v.chiave = cella(rs, r, cListaGeneri);
        const QString nome = (cella(rs, r, cGenere) + QLatin1Char(' ') + cella(rs, r, cSpecie)).trimmed();
        v.titolo = nome.isEmpty() || nome == v.chiave ? v.chiave : nome;
        QString nomi = nome;
        aggiungiParole(nomi, v.chiave);
        aggiungiParole(nomi, cella(rs, r, cListaSpecie));
        v.testi[Nome] = nomi;
        if (const auto it = sinonimiDi.find(v.chiave); it != sinonimiDi.end()) {
            v.testi[Sinonimi] = std::move(*it);
            sinonimiDi.erase(it);
        }
        v.testi[Autore] = cella(rs, r, cAutore);
        v.testi[Significato] = cella(rs, r, cSignificato);
        v.testi[Testo] = cella(rs, r, cDescrizione);
        consegna(std::move(v));
    }
    for (const int r : propri) {
        VoceLetta v;
        v.tipo = Tipo::Specie;
        v.chiave = cella(rs, r, cListaGeneri);
        v.titolo = v.chiave;
        v.testi[Sinonimi] = v.chiave;
        aggiungiParole(v.testi[Sinonimi], cella(rs, r, cListaSpecie));
        v.testi[Autore] = cella(rs, r, cAutore);
        v.testi[Significato] = cella(rs, r, cSignificato);
        v.testi[Testo] = cella(rs, r, cDescrizione);
        consegna(std::move(v));
    }
}

void leggiFoto(const Archivio &a, const Consegna &consegna)
{
    const Recordset rs = a.esegui(Query::Foto.testo());
    const int cChiave = colonna(rs, "ListaGeneri"), cNome = colonna(rs, "NomeFoto");
    const int cAutore = colonna(rs, "AutoreFoto"), cDescrizione = colonna(rs, "DescrizioneFoto");
    QSet<QString> visti;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        VoceLetta v;
        v.tipo = Tipo::Foto;
        v.testi[Autore] = cella(rs, r, cAutore);
        v.testi[Testo] = cella(rs, r, cDescrizione);
        // A photograph is found by its caption and its photographer: without either, by nothing.
        if (v.testi[Autore].trimmed().isEmpty() && v.testi[Testo].trimmed().isEmpty())
            continue;
        v.chiave = condiviso(visti, cella(rs, r, cChiave));
        v.foto = cella(rs, r, cNome);
        v.titolo = v.testi[Autore].trimmed().isEmpty()
            ? v.chiave
            : condiviso(visti, QStringLiteral("%1, fotografia di %2").arg(v.chiave, v.testi[Autore].trimmed()));
        consegna(std::move(v));
    }
}

void leggiTavole(const Archivio &a, const Consegna &consegna)
{
    const Recordset rs = a.esegui(Query::Generi.testo());
    // The nodes as the atlas builds them: a node's index is the one its click carries.
    const AlberoSistematico albero = costruisciAlbero(rs);
    static const char *const livelli[5] = {"", "Divisione", "Classe", "Famiglia", "Genere"};
    static const char *const descrizioni[5] = {"", "DescrizioneDivisione", "DescrizioneClasse", "DescrizioneFamiglia",
                                                "DescrizioneGenere"};
    int colonne[5] = {-1, -1, -1, -1, -1};
    for (int l = 1; l <= 4; ++l)
        colonne[l] = colonna(rs, descrizioni[l]);
    for (const NodoAlbero &n : albero.nodi) {
        VoceLetta v;
        v.tipo = Tipo::Tavola;
        v.chiave = n.testo;
        v.nodo = n.indice;
        v.titolo = QStringLiteral("%1 %2").arg(QLatin1String(livelli[n.livello]), n.testo);
        v.testi[Nome] = n.testo;
        v.testi[Testo] = cella(rs, n.riga - 1, colonne[n.livello]);
        consegna(std::move(v));
    }
}

void leggiGlossario(const Archivio &a, const Consegna &consegna)
{
    // By position, as the glossary window reads it: the term, then its meaning.
    const Recordset rs = a.esegui(Query::Glossario.testo());
    if (rs.numeroColonne() < 1)
        return;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        VoceLetta v;
        v.tipo = Tipo::Glossario;
        v.chiave = rs.testoCella(r, 0);
        v.riga = r;
        v.titolo = v.chiave;
        v.testi[Nome] = v.chiave;
        if (rs.numeroColonne() > 1)
            v.testi[Testo] = rs.testoCella(r, 1);
        consegna(std::move(v));
    }
}

} // namespace

std::vector<VoceLetta> vociLezioni()
{
    std::vector<VoceLetta> voci;
    QHash<QString, QString> capitoli;
    for (const Argomenti::Argomento &a : Argomenti::tabella())
        if (a.capitolo.isEmpty())
            capitoli.insert(a.chiave, a.testo);
    for (const Argomenti::Argomento &a : Argomenti::tabella()) {
        VoceLetta v;
        v.tipo = Tipo::Lezione;
        v.chiave = a.chiave;
        v.titolo = a.testo;
        v.testi[Nome] = a.testo;
        v.testi[Testo] = capitoli.value(a.capitolo);
        voci.push_back(std::move(v));
    }
    return voci;
}

void leggiVoci(const Archivio &archivio, const std::function<void(VoceLetta &&)> &voce)
{
    // What one table lacks leaves its kind out; the others are still read. A table fails only at
    // its query, before any of its entries goes out.
    for (auto leggi : {leggiSpecie, leggiFoto, leggiTavole, leggiGlossario}) {
        try {
            leggi(archivio, voce);
        } catch (const ErroreArchivio &) {
        }
    }
    for (VoceLetta &v : vociLezioni())
        voce(std::move(v));
}

std::vector<VoceLetta> leggiVoci(const Archivio &archivio)
{
    std::vector<VoceLetta> voci;
    leggiVoci(archivio, [&voci](VoceLetta &&v) { voci.push_back(std::move(v)); });
    return voci;
}

} // namespace Ricerca
