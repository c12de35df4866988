// Hovering and clicking a thumbnail of the "Lista Foto" page.

#include "tesmi1.h"

#include "apertura_specie.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "pictures/ripieghi.h"
#include "archive/dati_ado.h"
#include "archive/query.h"

void Tesmi1::collegaMiniature()
{
    for (int k = 1; k <= FotoPerPagina; ++k) {
        connect(Foto[size_t(k)], &ImageBox::MouseMove, this, [this](int i) { gestore([this, i] { Foto_MouseMove(i); }); });
        connect(Foto[size_t(k)], &ImageBox::Click, this, [this](int i) { gestore([this, i] { Foto_Click(i); }); });
    }
}

void Tesmi1::Foto_MouseMove(int indice)
{
    // Only a thumbnail the page shows stands for a row: a hidden one has none to name.
    if (indice < 1 || indice >= int(Foto.size()) || Foto[size_t(indice)]->isHidden())
        return;
    RigaFotoPuntata = InizioPagina + indice;
    mshListaFoto->setRow(RigaFotoPuntata);
    mshListaFoto->setCol(ColonnaChiave);
    LabelNomeFoto->setCaption(QString::number(RigaFotoPuntata) + QStringLiteral(" = ") + mshListaFoto->Text());
}

void Tesmi1::Foto_Click(int indice)
{
    // The row is the one the mouse over this thumbnail records. A click that comes with no mouse
    // move before it (keyboard, touch) must not open the row of a thumbnail pointed at earlier,
    // so the clicked thumbnail's own row is taken: the same row a move over it records.
    RigaFotoPuntata = InizioPagina + indice;

    mshListaFoto->setRow(RigaFotoPuntata);
    mshListaFoto->setCol(ColonnaChiave);
    ChiaveSpecie = mshListaFoto->Text();

    // A photograph whose species the archive lacks changes nothing but the card, which says so.
    CriterioSpecie = QLatin1Char('\'') + ChiaveSpecie + QLatin1Char('\'');
    adoRecordSpecieSelezionata->setRecordSource(Query::SpecieDellaFoto, ChiaveSpecie);
    adoRecordSpecieSelezionata->Refresh();
    if (adoRecordSpecieSelezionata->recordset().RecordCount() == 0) {
        mostraSpecieAssente(ChiaveSpecie);
        return;
    }
    adoRecordSpecieSelezionata->recordset().MoveFirst();

    const auto prima = mostraPrimaFoto(ChiaveSpecie, Ripieghi::Foto);
    completaApertura(prima, Query::FotoArchivioPerNome, Errori::Interrompono);
}
