// The photo viewer: the fit of the current photograph, the enlarged view and the steps through
// a species' photographs with their authors and captions.

#include "tesmi1.h"

#include "apertura_specie.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "grafica_scheda.h"
#include "controls/immagine.h"
#include "controls/pulsante.h"
#include "controls/schede_tab.h"
#include "controls/twips.h"
#include "common/tesmi_mod.h"
#include "archive/dati_ado.h"
#include "archive/query.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// Heights of the photograph in the normal and the enlarged view; the width follows the picture.
constexpr double AltezzaNormale = 6375;
constexpr double AltezzaIngrandita = 10335;

} // namespace

// Shows the author of the selected photograph and, when asked, its own caption in place of the
// species description.
void Tesmi1::dettagliFoto(bool conDidascalia)
{
    const QString nome = lstFotoSelezionate->List(lstFotoSelezionate->ListIndex());
    CriterioFoto = QLatin1Char('\'') + nome + QLatin1Char('\'');
    adoFotoSelezionata->setRecordSource(Query::FotoArchivioPerNome, nome);
    adoFotoSelezionata->Refresh();

    const Recordset &rs = adoFotoSelezionata->recordset();
    LabelAutoreFoto->setCaption(AperturaSpecie::autoreFoto(adoFotoSelezionata));

    // A photograph without a record, or without a caption, goes with the species description.
    const QVariant didascalia = rs.fineRighe() ? QVariant() : rs.campo(QStringLiteral("DescrizioneFoto"));
    if (!conDidascalia || !didascalia.isValid() || didascalia.isNull()) {
        LabelDescrizione->show();
        LabelDescrizioneFoto->hide();
    } else {
        LabelDescrizioneFoto->setCaption(testo(didascalia));
        LabelDescrizione->hide();
        LabelDescrizioneFoto->show();
    }
}

void Tesmi1::collegaVisore()
{
    Mano->setPicture(GraficaScheda::mano());
    FotoSx->setPicture(GraficaScheda::frecciaSx());
    FotoDx->setPicture(GraficaScheda::frecciaDx());

    connect(FotoCorrente, &ImageBox::MouseMove, this, [this] { FotoCorrente_MouseMove(); });
    connect(FotoCorrente, &ImageBox::Click, this, [this] { gestore([this] { FotoCorrente_Click(); }); });
    connect(FotoMax, &ImageBox::Click, this, [this] { gestore([this] { FotoMax_Click(); }); });
    connect(FotoDx, &ImageBox::Click, this, [this] { gestore([this] { FotoDx_Click(); }); });
    connect(FotoSx, &ImageBox::Click, this, [this] { gestore([this] { FotoSx_Click(); }); });
}

void Tesmi1::AdattaFoto()
{
    // The proportions come from the measuring box: the natural size of the picture it holds, read
    // from the file's header; before any picture, its own start size.
    double w = Twips::width(FotoTmp);
    double h = Twips::height(FotoTmp);
    const QSize naturale = FotoTmp->dimensioneNaturale();
    if (FotoTmp->haImmagine() && naturale.isValid() && !naturale.isEmpty()) {
        w = Twips::daPixel(naturale.width());
        h = Twips::daPixel(naturale.height());
    }
    if (!(h > 0) || !(w > 0))
        return;

    // Product first, then the division; the width is kept in single precision. It is not bounded:
    // a wide photograph overruns the box's start width.
    if (!FotoCorrente->isHidden()) {
        Twips::setHeight(FotoCorrente, AltezzaNormale);
        Twips::setWidth(FotoCorrente, double(float(AltezzaNormale * w / h)));
    } else {
        Twips::setHeight(FotoMax, AltezzaIngrandita);
        Twips::setWidth(FotoMax, double(float(AltezzaIngrandita * w / h)));
        FotoMax->setStretch(true);
    }
}

void Tesmi1::ImpostaVistaFoto()
{
    const bool ingrandita = !FotoMax->isHidden();
    if (ingrandita) {
        SSTab1->hide();
        ListaSinonimi->hide();
        LabelSignificato->hide();
        LabelAutoreFoto->hide();
        LabelAutoreFotoMax->show();
        VScroll1->hide();
        for (QWidget *c : {static_cast<QWidget *>(NomiTot), static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4),
                           static_cast<QWidget *>(Trova), static_cast<QWidget *>(LabelSchema), static_cast<QWidget *>(LabelGenere)})
            c->hide();
        Twips::setLeft(ComMenu, 14400);
        Twips::setTop(ComMenu, 8520);
        FotoSx->hide();
        FotoDx->hide();
    } else {
        SSTab1->show();
        if (ListaSinonimi->count() >= 1)
            ListaSinonimi->show();
        LabelSignificato->show();
        LabelAutoreFoto->show();
        LabelAutoreFotoMax->hide();
        VScroll1->setVisible(testo(DescrizioneSpecie).size() > LunghezzaSenzaScorrimento);
        for (QWidget *c : {static_cast<QWidget *>(NomiTot), static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4),
                           static_cast<QWidget *>(Trova), static_cast<QWidget *>(LabelSchema), static_cast<QWidget *>(LabelGenere)})
            c->show();
        Twips::setLeft(ComMenu, 13680);
        Twips::setTop(ComMenu, 9600);
    }
}

void Tesmi1::FotoCorrente_MouseMove()
{
    // The hand is drawn once: a move that finds it already set has nothing to change.
    if (FotoCorrente->cursor().shape() != Qt::BitmapCursor)
        FotoCorrente->setMouseIcon(GraficaScheda::mano());
}

void Tesmi1::FotoCorrente_Click()
{
    // The keyboard follows the photograph into the enlarged view and back.
    const bool conFuoco = focusWidget() == FotoCorrente;
    FotoCorrente->hide();
    FotoMax->copiaImmagine(*FotoCorrente);
    FotoMax->show();
    LabelAutoreFotoMax->show();
    LabelAutoreFotoMax->setCaption(LabelAutoreFoto->Caption());
    ImpostaVistaFoto();
    LabelNomeMax->setCaption(LabelNome->Caption());
    LabelNomeMax->show();
    AdattaFoto();
    if (conFuoco)
        FotoMax->prendiFuocoDa(FotoCorrente);
}

void Tesmi1::FotoMax_Click()
{
    const bool conFuoco = focusWidget() == FotoMax;
    FotoCorrente->show();
    if (conFuoco)
        FotoCorrente->prendiFuocoDa(FotoMax);
    FotoMax->hide();
    LabelAutoreFotoMax->hide();
    LabelNomeMax->hide();
    ImpostaVistaFoto();
}

void Tesmi1::FotoDx_Click()
{
    int &i = TesmiMod::indice_FotoSelezionata;
    const int n = TesmiMod::num_FotoSelezionate;
    if (n <= 0)
        return;
    if (i + 1 < n) {
        ++i;
        FotoDx->show();
    } else {
        // Already on the last photograph: the arrow goes, the same photograph is shown again.
        FotoDx->hide();
    }
    lstFotoSelezionate->setListIndex(i);
    AperturaSpecie::caricaFoto(FotoCorrente, lstFotoSelezionate->List(i));
    FotoSx->setVisible(i > 0);
    dettagliFoto(true);
}

void Tesmi1::FotoSx_Click()
{
    int &i = TesmiMod::indice_FotoSelezionata;
    if (TesmiMod::num_FotoSelezionate <= 0)
        return;
    FotoDx->show();
    if (i >= 2) {
        --i;
    } else if (i == 1) {
        i = 0;
        FotoSx->hide();
    }
    lstFotoSelezionate->setListIndex(i);
    AperturaSpecie::caricaFoto(FotoCorrente, lstFotoSelezionate->List(i));
    // Back on the first photograph, the species description is shown, whatever its caption.
    dettagliFoto(i > 0);
}
