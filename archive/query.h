#pragma once

// Every query the program sends to the archive, written exactly as the atlas and the glossary
// have always issued them (casing and spacing included), so code and documentation can be read
// side by side. A query with a value is a prefix, the value and a suffix: the value is bound as a
// parameter, never spliced between quotes, so an apostrophe ("Genere dell'isola") is just a letter.

#include <QString>

struct QueryConValore
{
    const char *prefisso;
    const char *suffisso;

    // The text sent to the archive: the prefix, the parameter marker and the suffix.
    QString testo() const
    {
        return QString::fromUtf8(prefisso) + QLatin1Char('?') + QString::fromUtf8(suffisso);
    }
};

namespace Query {

// Queries without a value.
inline constexpr const char *Generi = "SELECT * From Tesmi_Generi Order by Divisione,Classe,Famiglia,Genere";
inline constexpr const char *Specie = "SELECT * From Tesmi_Specie Order by ListaGeneri";
inline constexpr const char *ListaPerGenere = "SELECT ListaGeneri From Tesmi_Specie Order by ListaGeneri";
inline constexpr const char *ListaPerSpecie = "SELECT ListaSpecie From Tesmi_Specie Order by ListaSpecie";
inline constexpr const char *Foto = "SELECT * From Tesmi_Foto Order by ListaGeneri";
inline constexpr const char *Glossario = "SELECT * From Tesmi_Glossario Order by Nome";

// Species list ordered by genus, narrowed to one node of the tree.
inline constexpr QueryConValore ListaPerGenereDivisione{"SELECT ListaGeneri From Tesmi_Specie WHERE Divisione = ", " Order by Genere"};
inline constexpr QueryConValore ListaPerGenereClasse{"SELECT ListaGeneri From Tesmi_Specie WHERE Classe = ", " Order by ListaGeneri"};
inline constexpr QueryConValore ListaPerGenereFamiglia{"SELECT ListaGeneri From Tesmi_Specie WHERE Famiglia = ", " Order by ListaGeneri"};
inline constexpr QueryConValore ListaPerGenereGenere{"SELECT ListaGeneri From Tesmi_Specie WHERE Genere = ", " Order by ListaGeneri"};

// Species list ordered by species, narrowed to one node.
inline constexpr QueryConValore ListaPerSpecieDivisione{"SELECT ListaSpecie From Tesmi_Specie WHERE Divisione = ", " Order by ListaSpecie"};
inline constexpr QueryConValore ListaPerSpecieClasse{"SELECT ListaSpecie From Tesmi_Specie WHERE Classe = ", " Order by ListaSpecie"};
inline constexpr QueryConValore ListaPerSpecieFamiglia{"SELECT ListaSpecie From Tesmi_Specie WHERE Famiglia = ", " Order by ListaSpecie"};
inline constexpr QueryConValore ListaPerSpecieGenere{"SELECT ListaSpecie From Tesmi_Specie WHERE Genere = ", " Order by ListaSpecie"};

// All photographs below a node.
inline constexpr QueryConValore FotoDivisione{"SELECT * From Tesmi_Foto WHERE Divisione = ", " Order by ListaGeneri,Ord"};
inline constexpr QueryConValore FotoClasse{"SELECT * From Tesmi_Foto WHERE Classe = ", " Order by ListaGeneri,Ord"};
inline constexpr QueryConValore FotoFamiglia{"SELECT * From Tesmi_Foto WHERE Famiglia = ", " Order by ListaGeneri,Ord"};
inline constexpr QueryConValore FotoGenere{"SELECT * From Tesmi_Foto WHERE Genere = ", " Order by ListaGeneri"};

// Main photographs (Ord = 0) below a node: the thumbnail pages.
inline constexpr QueryConValore FotoPrincipaliDivisione{"SELECT * From Tesmi_Foto WHERE Divisione = ", " And Ord = 0 Order by ListaGeneri"};
inline constexpr QueryConValore FotoPrincipaliClasse{"SELECT * From Tesmi_Foto WHERE Classe = ", " And Ord = 0 Order by ListaGeneri"};
inline constexpr QueryConValore FotoPrincipaliFamiglia{"SELECT * From Tesmi_Foto WHERE Famiglia = ", " And Ord = 0 Order by ListaGeneri"};
inline constexpr QueryConValore FotoPrincipaliGenere{"SELECT * From Tesmi_Foto WHERE Genere = ", " And Ord = 0 Order by ListaGeneri,Ord"};

// One species, one photograph, the synonyms.
inline constexpr QueryConValore SpeciePerListaGeneri{"SELECT * From Tesmi_Specie WHERE ListaGeneri = ", ""};
inline constexpr QueryConValore SpeciePerListaSpecie{"SELECT * From Tesmi_Specie WHERE ListaSpecie = ", ""};
inline constexpr QueryConValore FotoPerNome{"SELECT * From Tesmi_Foto WHERE NomeFoto = ", ""};
inline constexpr QueryConValore Sinonimi{"SELECT ListaGeneri From SASpecie where IdValido = ", " Order by ListaGeneri"};
inline constexpr QueryConValore SpecieDellaFoto{"SELECT * From SASpecie WHERE ListaGeneri = ", ""};
inline constexpr QueryConValore FotoArchivioPerNome{"SELECT * From SAFotoTesmi WHERE NomeFoto = ", ""};

// The printed card and checklist.
// A species' photographs, its main one first.
inline constexpr QueryConValore FotoDellaSpecie{"SELECT * From Tesmi_Foto WHERE ListaGeneri = ", " Order by Ord,NomeFoto"};
// The valid species (synonyms go under them) of the whole archive or of one node, grouped as the
// tree groups them and in the order of the list by genus within a family.
#define TESMI_ELENCO_COLONNE "SELECT Divisione,Classe,Famiglia,Genere,ListaGeneri,Autore,Com,IDSpecie From Tesmi_Specie "
#define TESMI_ELENCO_VALIDE "WHERE (Sin Is Null Or Sin <> 'SIN')"
inline constexpr const char *ElencoTutte = TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " Order by Divisione,Classe,Famiglia,ListaGeneri";
inline constexpr QueryConValore ElencoDivisione{TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " And Divisione = ", " Order by Classe,Famiglia,ListaGeneri"};
inline constexpr QueryConValore ElencoClasse{TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " And Classe = ", " Order by Famiglia,ListaGeneri"};
inline constexpr QueryConValore ElencoFamiglia{TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " And Famiglia = ", " Order by ListaGeneri"};
inline constexpr QueryConValore ElencoGenere{TESMI_ELENCO_COLONNE TESMI_ELENCO_VALIDE " And Genere = ", " Order by ListaGeneri"};
#undef TESMI_ELENCO_VALIDE
#undef TESMI_ELENCO_COLONNE
// Every entry that names a valid species (the card's synonyms, for a whole checklist at once).
inline constexpr const char *SinonimiTutti = "SELECT IdValido,ListaGeneri,Autore From SASpecie WHERE IdValido Is Not Null Order by ListaGeneri";

} // namespace Query
