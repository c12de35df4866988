#include "apertura_specie.h"

#include "tesmi1.h"

#include "etichetta.h"
#include "immagine.h"
#include "twips.h"
#include "casella_elenco.h"
#include "app/procedure_mfg.h"
#include "app/tesmi_mod.h"
#include "archive/dati_ado.h"
#include "pictures/ripieghi.h"

#include <QComboBox>
#include <QScrollBar>
#include <stdexcept>

namespace AperturaSpecie {

bool caricaFoto(ImageBox *box, const QString &nome, bool conservaSeManca)
{
    const auto mostrata = Ripieghi::scegli(TesmiMod::PercorsoFoto, nome, Ripieghi::Foto);
    if (mostrata && box->LoadPicture(*mostrata))
        return Ripieghi::leggibile(TesmiMod::PercorsoFoto, nome) == mostrata;
    if (!conservaSeManca)
        box->clearPicture();
    return false;
}

void caricaNonDisponibile(ImageBox *box, const QString &nome)
{
    if (!box->LoadPicture(TesmiMod::PercorsoFoto, nome))
        box->clearPicture();
}

QString autoreFoto(const DatiAdo *dati)
{
    const Recordset &rs = dati->recordset();
    if (rs.fineRighe())
        return QStringLiteral(" ");
    return testoOBlank(rs.campo(QStringLiteral("AutoreFoto")));
}

void mostraSpecieAssente(Tesmi1 &w, const QString &chiave)
{
    w.Genere = w.Specie = w.Autore = w.Significato = w.ValiditaNome = QVariant();
    w.DescrizioneSpecie = w.Atlante = w.Zubra = QVariant();
    w.Com = QString();
    w.Mivol = QString();

    w.LabelNome->setCaption(chiave);
    w.LabelSignificato->setCaption(QString());
    w.LabelDescrizioneFoto->setCaption(QString());
    w.LabelDescrizioneFoto->hide();
    w.LabelDescrizione->setCaption(QStringLiteral("La specie \u00AB%1\u00BB non \u00E8 presente nell'archivio.").arg(chiave));
    Twips::setHeight(w.LabelDescrizione, 3015);
    Twips::setTop(w.LabelDescrizione, 7320);
    w.LabelDescrizione->show();
    w.ListaSinonimi->clear();
    w.ListaSinonimi->hide();
    w.LabelSinonimi->hide();
    w.VScroll1->hide();
    // No class is known, so no class picture: the previous species' would mislead.
    w.Smile[0]->hide();

    w.FotoDx->hide();
    w.FotoSx->hide();
    caricaNonDisponibile(w.FotoCorrente, Ripieghi::Foto);
    w.LabelAutoreFoto->setCaption(QStringLiteral(" "));
}

std::optional<QString> mostraPrimaFoto(Tesmi1 &w, const QString &chiave, const QString &nonDisponibile)
{
    ProcedureMFG::ElencaFoto(chiave, QStringLiteral("ListaGeneri"), *w.mshListaFotoCpl, TesmiMod::num_col_ListaFoto,
                             TesmiMod::numero_foto, *w.lstFotoSelezionate);
    TesmiMod::num_FotoSelezionate = w.lstFotoSelezionate->ListCount();
    w.FotoSx->hide();
    if (TesmiMod::num_FotoSelezionate == 0) {
        // The measuring box keeps its picture: the fit goes by the last photograph's proportions.
        w.FotoDx->hide();
        caricaNonDisponibile(w.FotoCorrente, nonDisponibile);
        w.LabelAutoreFoto->setCaption(QStringLiteral(" "));
        return std::nullopt;
    }
    w.FotoDx->show();
    TesmiMod::indice_FotoSelezionata = 0;
    w.lstFotoSelezionate->setListIndex(0);
    const QString prima = w.lstFotoSelezionate->List(0);
    caricaFoto(w.FotoTmp, prima, true);
    caricaFoto(w.FotoCorrente, prima);
    return prima;
}

} // namespace AperturaSpecie
