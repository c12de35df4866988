#pragma once

#include "recordset.h"

#include <QString>
#include <array>
#include <vector>

// The systematic tree (division, class, family, genus) as the atlas builds it from the genus table
// read in the order "SELECT * From Tesmi_Generi Order by Divisione,Classe,Famiglia,Genere". The
// grouping follows the code columns, compared as numbers by the leading-number rule; the node texts
// come from the name columns. Pure data, shared by the atlas window and the archive check.

struct NodoAlbero
{
    int indice;        // 1 for the first node added, then counting up
    int genitore;      // index of the parent node; 0 for a division (a root)
    int livello;       // 1 division, 2 class, 3 family, 4 genus
    QString testo;
    int riga;          // the genus-table row (1-based, query order) that added it
};

struct AlberoSistematico
{
    std::vector<NodoAlbero> nodi;                 // in order of adding: nodi[i].indice == i + 1
    // For each row of the genus table (index riga - 1): the node the row added at each level
    // (index livello - 1), 0 where it added none.
    std::vector<std::array<int, 4>> indiceNodo;

    int IndiceNodo(int livello, int riga) const
    {
        return indiceNodo.at(size_t(riga - 1)).at(size_t(livello - 1));
    }
    // The node greyed after the build: the third added, when there is one.
    static constexpr int NodoGrigio = 3;
};

// Builds the tree from the genus rows in query order. Rows whose IDSAGenere is Null or 0 add
// nothing. Throws ErroreArchivio, naming the row's genus and the column, for what the build cannot
// take: a missing column, a Null code or name in a row that enters the tree, a genus code outside
// -32768 .. 32767, a class, family or genus that would have no parent node.
AlberoSistematico costruisciAlbero(const Recordset &generi);
