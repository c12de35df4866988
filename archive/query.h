#pragma once

// Every query the program sends to the archive, written exactly as the atlas and the glossary
// have always issued them (casing and spacing included), so code and documentation can be read
// side by side. A query with a value is a prefix, the value and a suffix: the value is bound as a
// parameter, never spliced between quotes, so an apostrophe ("Genere dell'isola") is just a letter.
// Each query carries its structure beside its text (the table it reads, the column its value
// filters, the columns it is ordered by), checked against the text when the program is compiled:
// the archive builds its indexes and names tables in its messages from the structure, never by
// reading the text.

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

struct StrutturaQuery
{
    const char *tabella;
    const char *filtro;   // "" for a query without a value
    const char *ordine;   // "A,B"; "" for a query without an order

};

struct QuerySenzaValore
{
    const char *sql;
    StrutturaQuery struttura;

    QString testo() const { return QString::fromUtf8(sql); }
};

struct QueryConValore
{
    const char *prefisso;
    const char *suffisso;
    StrutturaQuery struttura;

    // The text sent to the archive: the prefix, the parameter marker and the suffix.
    QString testo() const
    {
        return QString::fromUtf8(prefisso) + QLatin1Char('?') + QString::fromUtf8(suffisso);
    }
};

namespace Query {

// Queries without a value.
inline constexpr QuerySenzaValore Generi{"SELECT * From Tesmi_Generi Order by Divisione,Classe,Famiglia,Genere",
                                         {"Tesmi_Generi", "", "Divisione,Classe,Famiglia,Genere"}};
inline constexpr QuerySenzaValore Specie{"SELECT * From Tesmi_Specie Order by ListaGeneri", {"Tesmi_Specie", "", "ListaGeneri"}};
inline constexpr QuerySenzaValore ListaPerGenere{"SELECT ListaGeneri From Tesmi_Specie Order by ListaGeneri",
                                                 {"Tesmi_Specie", "", "ListaGeneri"}};
inline constexpr QuerySenzaValore ListaPerSpecie{"SELECT ListaSpecie From Tesmi_Specie Order by ListaSpecie",
                                                 {"Tesmi_Specie", "", "ListaSpecie"}};
inline constexpr QuerySenzaValore Foto{"SELECT * From Tesmi_Foto Order by ListaGeneri", {"Tesmi_Foto", "", "ListaGeneri"}};
inline constexpr QuerySenzaValore Glossario{"SELECT * From Tesmi_Glossario Order by Nome", {"Tesmi_Glossario", "", "Nome"}};

// Species list ordered by genus, narrowed to one node of the tree.
inline constexpr QueryConValore ListaPerGenereDivisione{"SELECT ListaGeneri From Tesmi_Specie WHERE Divisione = ", " Order by Genere",
                                                        {"Tesmi_Specie", "Divisione", "Genere"}};
inline constexpr QueryConValore ListaPerGenereClasse{"SELECT ListaGeneri From Tesmi_Specie WHERE Classe = ", " Order by ListaGeneri",
                                                     {"Tesmi_Specie", "Classe", "ListaGeneri"}};
inline constexpr QueryConValore ListaPerGenereFamiglia{"SELECT ListaGeneri From Tesmi_Specie WHERE Famiglia = ", " Order by ListaGeneri",
                                                       {"Tesmi_Specie", "Famiglia", "ListaGeneri"}};
inline constexpr QueryConValore ListaPerGenereGenere{"SELECT ListaGeneri From Tesmi_Specie WHERE Genere = ", " Order by ListaGeneri",
                                                     {"Tesmi_Specie", "Genere", "ListaGeneri"}};

// Species list ordered by species, narrowed to one node.
inline constexpr QueryConValore ListaPerSpecieDivisione{"SELECT ListaSpecie From Tesmi_Specie WHERE Divisione = ", " Order by ListaSpecie",
                                                        {"Tesmi_Specie", "Divisione", "ListaSpecie"}};
inline constexpr QueryConValore ListaPerSpecieClasse{"SELECT ListaSpecie From Tesmi_Specie WHERE Classe = ", " Order by ListaSpecie",
                                                     {"Tesmi_Specie", "Classe", "ListaSpecie"}};
inline constexpr QueryConValore ListaPerSpecieFamiglia{"SELECT ListaSpecie From Tesmi_Specie WHERE Famiglia = ", " Order by ListaSpecie",
                                                       {"Tesmi_Specie", "Famiglia", "ListaSpecie"}};
inline constexpr QueryConValore ListaPerSpecieGenere{"SELECT ListaSpecie From Tesmi_Specie WHERE Genere = ", " Order by ListaSpecie",
                                                     {"Tesmi_Specie", "Genere", "ListaSpecie"}};

// All photographs below a node.
inline constexpr QueryConValore FotoDivisione{"SELECT * From Tesmi_Foto WHERE Divisione = ", " Order by ListaGeneri,Ord",
                                              {"Tesmi_Foto", "Divisione", "ListaGeneri,Ord"}};
inline constexpr QueryConValore FotoClasse{"SELECT * From Tesmi_Foto WHERE Classe = ", " Order by ListaGeneri,Ord",
                                           {"Tesmi_Foto", "Classe", "ListaGeneri,Ord"}};
inline constexpr QueryConValore FotoFamiglia{"SELECT * From Tesmi_Foto WHERE Famiglia = ", " Order by ListaGeneri,Ord",
                                             {"Tesmi_Foto", "Famiglia", "ListaGeneri,Ord"}};
inline constexpr QueryConValore FotoGenere{"SELECT * From Tesmi_Foto WHERE Genere = ", " Order by ListaGeneri",
                                           {"Tesmi_Foto", "Genere", "ListaGeneri"}};

// Main photographs (Ord = 0) below a node: the thumbnail pages.
inline constexpr QueryConValore FotoPrincipaliDivisione{"SELECT * From Tesmi_Foto WHERE Divisione = ", " And Ord = 0 Order by ListaGeneri",
                                                        {"Tesmi_Foto", "Divisione", "ListaGeneri"}};
inline constexpr QueryConValore FotoPrincipaliClasse{"SELECT * From Tesmi_Foto WHERE Classe = ", " And Ord = 0 Order by ListaGeneri",
                                                     {"Tesmi_Foto", "Classe", "ListaGeneri"}};
inline constexpr QueryConValore FotoPrincipaliFamiglia{"SELECT * From Tesmi_Foto WHERE Famiglia = ", " And Ord = 0 Order by ListaGeneri",
                                                       {"Tesmi_Foto", "Famiglia", "ListaGeneri"}};
inline constexpr QueryConValore FotoPrincipaliGenere{"SELECT * From Tesmi_Foto WHERE Genere = ", " And Ord = 0 Order by ListaGeneri,Ord",
                                                     {"Tesmi_Foto", "Genere", "ListaGeneri,Ord"}};

// One species, one photograph, the synonyms.
inline constexpr QueryConValore SpeciePerListaGeneri{"SELECT * From Tesmi_Specie WHERE ListaGeneri = ", "",
                                                     {"Tesmi_Specie", "ListaGeneri", ""}};
inline constexpr QueryConValore SpeciePerListaSpecie{"SELECT * From Tesmi_Specie WHERE ListaSpecie = ", "",
                                                     {"Tesmi_Specie", "ListaSpecie", ""}};
inline constexpr QueryConValore FotoPerNome{"SELECT * From Tesmi_Foto WHERE NomeFoto = ", "", {"Tesmi_Foto", "NomeFoto", ""}};
inline constexpr QueryConValore Sinonimi{"SELECT ListaGeneri From SASpecie where IdValido = ", " Order by ListaGeneri",
                                         {"SASpecie", "IdValido", "ListaGeneri"}};
inline constexpr QueryConValore SpecieDellaFoto{"SELECT * From SASpecie WHERE ListaGeneri = ", "", {"SASpecie", "ListaGeneri", ""}};
inline constexpr QueryConValore FotoArchivioPerNome{"SELECT * From SAFotoTesmi WHERE NomeFoto = ", "",
                                                    {"SAFotoTesmi", "NomeFoto", ""}};

inline constexpr QuerySenzaValore SenzaValore[] = {Generi, Specie, ListaPerGenere, ListaPerSpecie, Foto, Glossario};
inline constexpr QueryConValore ConValore[] = {
    ListaPerGenereDivisione, ListaPerGenereClasse, ListaPerGenereFamiglia, ListaPerGenereGenere,
    ListaPerSpecieDivisione, ListaPerSpecieClasse, ListaPerSpecieFamiglia, ListaPerSpecieGenere,
    FotoDivisione,           FotoClasse,           FotoFamiglia,           FotoGenere,
    FotoPrincipaliDivisione, FotoPrincipaliClasse, FotoPrincipaliFamiglia, FotoPrincipaliGenere,
    SpeciePerListaGeneri,    SpeciePerListaSpecie, FotoPerNome,            Sinonimi,
    SpecieDellaFoto,         FotoArchivioPerNome};

// The structure of one of the queries above given its text, for callers that hold the text only.
inline std::optional<StrutturaQuery> strutturaDi(const QString &testo)
{
    for (const QuerySenzaValore &q : SenzaValore)
        if (testo == QLatin1String(q.sql))
            return q.struttura;
    for (const QueryConValore &q : ConValore) {
        const QLatin1String prefisso(q.prefisso), suffisso(q.suffisso);
        if (testo.size() == prefisso.size() + 1 + suffisso.size() && testo.startsWith(prefisso)
            && testo.at(prefisso.size()) == QLatin1Char('?') && testo.endsWith(suffisso))
            return q.struttura;
    }
    return std::nullopt;
}

// The compiler's check that each structure says what its text says: "From <table> ", the value's
// "<filter> = " ending the prefix, "Order by <order>" ending the text, and no other order.
namespace Controllo {
constexpr bool contiene(std::string_view t, std::string_view a, std::string_view b = {}, std::string_view c = {})
{
    for (size_t i = 0; i + a.size() <= t.size(); ++i)
        if (t.substr(i, a.size()) == a && t.substr(i + a.size()).starts_with(b)
            && t.substr(i + a.size() + b.size()).starts_with(c))
            return true;
    return false;
}
constexpr bool ordinata(std::string_view t, std::string_view ordine)
{
    if (ordine.empty())
        return !contiene(t, "Order by");
    return t.ends_with(ordine) && t.substr(0, t.size() - ordine.size()).ends_with("Order by ");
}
constexpr bool coerente(const QuerySenzaValore &q)
{
    return contiene(q.sql, "From ", q.struttura.tabella, " ") && !*q.struttura.filtro && ordinata(q.sql, q.struttura.ordine);
}
constexpr bool coerente(const QueryConValore &q)
{
    const std::string_view p = q.prefisso;
    return contiene(p, "From ", q.struttura.tabella, " ") && *q.struttura.filtro
        && p.substr(0, p.size() - 3).ends_with(q.struttura.filtro) && p.ends_with(" = ") && ordinata(q.suffisso, q.struttura.ordine);
}
constexpr bool tutte()
{
    for (const QuerySenzaValore &q : SenzaValore)
        if (!coerente(q))
            return false;
    for (const QueryConValore &q : ConValore)
        if (!coerente(q))
            return false;
    return true;
}
static_assert(tutte(), "a query's structure does not match its text");
} // namespace Controllo

// The printed card and checklist.
// A species' photographs, its main one first.
inline constexpr QueryConValore FotoDellaSpecie{"SELECT * From Tesmi_Foto WHERE ListaGeneri = ", " Order by Ord,NomeFoto",
                                                {"Tesmi_Foto", "ListaGeneri", "Ord,NomeFoto"}};
// The valid species (synonyms go under them) of the whole archive or of one node, grouped as the
// tree groups them and in the order of the list by genus within a family.
#define TESMI_ELENCO_COLONNE "SELECT Divisione,Classe,Famiglia,Genere,ListaGeneri,Autore,Com,IDSpecie From Tesmi_Specie "
#define TESMI_ELENCO_VALIDE "WHERE (Sin Is Null Or Sin <> 'SIN')"
inline constexpr const char *ElencoTutte = TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " Order by Divisione,Classe,Famiglia,ListaGeneri";
inline constexpr QueryConValore ElencoDivisione{TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " And Divisione = ", " Order by Classe,Famiglia,ListaGeneri",
                                                {"Tesmi_Specie", "Divisione", "Classe,Famiglia,ListaGeneri"}};
inline constexpr QueryConValore ElencoClasse{TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " And Classe = ", " Order by Famiglia,ListaGeneri",
                                             {"Tesmi_Specie", "Classe", "Famiglia,ListaGeneri"}};
inline constexpr QueryConValore ElencoFamiglia{TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " And Famiglia = ", " Order by ListaGeneri",
                                               {"Tesmi_Specie", "Famiglia", "ListaGeneri"}};
inline constexpr QueryConValore ElencoGenere{TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " And Genere = ", " Order by ListaGeneri",
                                             {"Tesmi_Specie", "Genere", "ListaGeneri"}};
#undef TESMI_ELENCO_VALIDE
#undef TESMI_ELENCO_COLONNE
// Every entry that names a valid species (the card's synonyms, for a whole checklist at once).
inline constexpr const char *SinonimiTutti = "SELECT IdValido,ListaGeneri,Autore From SASpecie WHERE IdValido Is Not Null Order by ListaGeneri";

} // namespace Query

// A query as the archive runs it: its text, the table it reads, the column its value filters, the
// columns it is ordered by, and its value. A text of the caller's own (tools, tests) may leave the
// structure empty: the archive then builds no index for it.
struct Interrogazione
{
    QString testo;
    QString tabella;
    QString filtro;
    QStringList ordine;
    std::optional<QString> valore;

    static Interrogazione di(const StrutturaQuery &s, const QString &testo, const std::optional<QString> &valore)
    {
        return {testo, QString::fromLatin1(s.tabella), QString::fromLatin1(s.filtro),
                QString::fromLatin1(s.ordine).split(QLatin1Char(','), Qt::SkipEmptyParts), valore};
    }
    static Interrogazione di(const QuerySenzaValore &q) { return di(q.struttura, q.testo(), std::nullopt); }
    static Interrogazione di(const QueryConValore &q, const QString &valore) { return di(q.struttura, q.testo(), valore); }
    // A text: one of the program's queries is known by it, with its structure.
    static Interrogazione di(const QString &testo, const std::optional<QString> &valore = std::nullopt)
    {
        if (const auto s = Query::strutturaDi(testo))
            return di(*s, testo, valore);
        return {testo, {}, {}, {}, valore};
    }

    // The filter column and the first order column: the columns an index must begin with to serve it.
    QStringList primeColonne() const
    {
        QStringList r;
        if (!filtro.isEmpty())
            r << filtro;
        if (!ordine.isEmpty())
            r << ordine.first();
        return r;
    }
};
