#pragma once

// The archive's tables the program reads, with the columns its windows read from each: the Access
// reader converts only these tables, and tesmi-verifica checks them column by column.

#include <initializer_list>

namespace Tabelle {

struct Tabella
{
    const char *nome;
    std::initializer_list<const char *> colonne;
};

inline constexpr Tabella Archivio[] = {
    {"Tesmi_Generi",
     {"IDSAGenere", "Divisione", "Classe", "Famiglia", "Genere", "CodAlbDivisione", "CodAlbClasse", "CodAlbFamiglia",
      "CodAlbGenere", "NomeFotoDivisione", "NomeFotoClasse", "NomeFotoFamiglia", "NomeFotoGenere", "DescrizioneDivisione",
      "DescrizioneClasse", "DescrizioneFamiglia", "DescrizioneGenere"}},
    {"Tesmi_Specie",
     {"ListaGeneri", "ListaSpecie", "Divisione", "Classe", "Famiglia", "Genere", "Specie", "Autore", "Significato", "Sin",
      "GenereValido", "SpecieValida", "Com", "DescrizioneSpecie", "Atlante", "Zubra", "Mivol", "IDSpecie"}},
    {"Tesmi_Foto",
     {"ListaGeneri", "ListaSpecie", "Divisione", "Classe", "Famiglia", "Genere", "Ord", "NomeFoto", "AutoreFoto",
      "DescrizioneFoto"}},
    {"SASpecie",
     {"ListaGeneri", "Genere", "Specie", "Autore", "Significato", "Sin", "Com", "DescrizioneSpecie", "Atlante", "Zubra",
      "Mivol", "IDSpecie", "IdValido"}},
    {"SAFotoTesmi", {"NomeFoto", "AutoreFoto", "DescrizioneFoto"}},
    {"Tesmi_Glossario", {"Nome"}},
};

} // namespace Tabelle
