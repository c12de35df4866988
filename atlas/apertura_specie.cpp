/*
 * Implements the steps that open a species. It loads a photograph or a not-available picture into
 * an image box, reads the photograph's author from a data view, and provides two Tesmi1 methods:
 * one clears the card for a key the archive lacks, the other fills the photo selection for a key
 * and shows its first photograph. mostraPrimaFoto lets ProcedureMFG::ElencaFoto fill
 * lstFotoSelezionate. It then writes the resulting count and the current index into the shared
 * TesmiMod fields num_FotoSelezionate and indice_FotoSelezionata, so whatever later steps through
 * the photographs starts from index 0 of that list.
 */
#include "apertura_specie.h"

#include "tesmi1.h"

#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/twips.h"
#include "controls/casella_elenco.h"
#include "common/procedure_mfg.h"
#include "common/tesmi_mod.h"
#include "archive/dati_ado.h"
#include "pictures/ripieghi.h"

#include <QComboBox>
#include <QScrollBar>
#include <stdexcept>

namespace AperturaSpecie {

bool caricaFoto(ImageBox *box, const QString &nome, bool conservaSeManca)
{
    // caricaScelta gives back the name of whatever it managed to show, either the photograph or
    // the fallback. Comparing that name with what Ripieghi::leggibile reports for the requested
    // photograph makes a fallback shown in its place return false.
    if (const auto mostrata = box->caricaScelta(TesmiMod::PercorsoFoto, nome, Ripieghi::Foto))
        return Ripieghi::leggibile(TesmiMod::PercorsoFoto, nome) == mostrata;
    // Nothing could be shown at all. The box is emptied unless the caller asked it to keep its
    // previous picture.
    if (!conservaSeManca)
        box->svuotaImmagine();
    return false;
}

void caricaNonDisponibile(ImageBox *box, const QString &nome)
{
    // There is no further fallback here: if the named not-available picture cannot be loaded, the
    // box is simply emptied.
    if (!box->LoadPicture(TesmiMod::PercorsoFoto, nome))
        box->svuotaImmagine();
}

QString autoreFoto(const DatiAdo *dati)
{
    const Recordset &rs = dati->recordset();
    // With no current record the caption is one blank, not an empty text, the same as for a Null
    // author.
    if (rs.fineRighe())
        return QStringLiteral(" ");
    return testoOBlank(rs.campo(QStringLiteral("AutoreFoto")));
}

} // namespace AperturaSpecie

void Tesmi1::mostraSpecieAssente(const QString &chiave)
{
    // Every species member is reset so that nothing of the previously shown species is left in the
    // card or in later reads of these fields.
    Genere = Specie = Autore = Significato = ValiditaNome = QVariant();
    DescrizioneSpecie = Atlante = Zubra = QVariant();
    Com = QString();
    Mivol = QString();

    LabelNome->setCaption(chiave);
    LabelSignificato->setCaption(QString());
    LabelDescrizioneFoto->setCaption(QString());
    LabelDescrizioneFoto->hide();
    // The missing key is shown as the name and quoted in the description, so the user sees exactly
    // what was asked for.
    LabelDescrizione->setCaption(QStringLiteral("La specie \u00AB%1\u00BB non \u00E8 presente nell'archivio.").arg(chiave));
    // The description goes back to the stored height and top, whatever other code last set them
    // to.
    Twips::setHeight(LabelDescrizione, AltezzaDescrizione);
    Twips::setTop(LabelDescrizione, AltoDescrizione);
    LabelDescrizione->show();
    ListaSinonimi->clear();
    ListaSinonimi->hide();
    LabelSinonimi->hide();
    VScroll1->hide();
    // No class is known, so no class picture: the previous species' would mislead.
    Smile[0]->hide();

    // With no photographs to step through, both arrows go, and the photograph shows the fallback
    // named by Ripieghi::Foto.
    FotoDx->hide();
    FotoSx->hide();
    AperturaSpecie::caricaNonDisponibile(FotoCorrente, Ripieghi::Foto);
    LabelAutoreFoto->setCaption(QStringLiteral(" "));
}

std::optional<QString> Tesmi1::mostraPrimaFoto(const QString &chiave, const QString &nonDisponibile)
{
    // Fills lstFotoSelezionate from the complete photo grid by matching the ListaGeneri column
    // against chiave. The list's count then becomes the shared photo count.
    ProcedureMFG::ElencaFoto(chiave, QStringLiteral("ListaGeneri"), *mshListaFotoCpl, TesmiMod::num_col_ListaFoto,
                             TesmiMod::numero_foto, *lstFotoSelezionate);
    TesmiMod::num_FotoSelezionate = lstFotoSelezionate->ListCount();
    // The selection always starts at its first photograph, so there is never a previous one to
    // step back to.
    FotoSx->hide();
    if (TesmiMod::num_FotoSelezionate == 0) {
        // The measuring box keeps its picture: the fit goes by the last photograph's proportions.
        FotoDx->hide();
        AperturaSpecie::caricaNonDisponibile(FotoCorrente, nonDisponibile);
        LabelAutoreFoto->setCaption(QStringLiteral(" "));
        return std::nullopt;
    }
    FotoDx->show();
    // The shared index and the list's own index are both set to 0, so they agree before anything
    // reads them.
    TesmiMod::indice_FotoSelezionata = 0;
    lstFotoSelezionate->setListIndex(0);
    const QString prima = lstFotoSelezionate->List(0);
    // The measuring box is loaded with the same photograph first, keeping its old picture if
    // nothing loads, so its size is never that of an empty box.
    AperturaSpecie::caricaFoto(FotoTmp, prima, true);
    AperturaSpecie::caricaFoto(FotoCorrente, prima);
    // The first photograph's name goes back to the caller; nullopt only when the key matched no
    // photographs.
    return prima;
}
