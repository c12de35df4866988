// The thumbnail pages: 18 main photographs of the current selection at a time, in three columns of
// six, with their running numbers, the page line and the two arrows.

#include "tesmi1.h"

#include "numero_miniatura.h"
#include "riga_pagina.h"

#include "controls/accessibilita.h"
#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/schede_tab.h"
#include "common/tesmi_mod.h"
#include "archive/errore_archivio.h"
#include "pictures/pagina_miniature.h"
#include "pictures/ripieghi.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int ColonnaNomeFoto = 5;   // NomeFoto stands sixth in Tesmi_Foto

} // namespace

void Tesmi1::collegaPagine()
{
    connect(Avanti, &ImageBox::Click, this, [this](int) { gestore([this] { Avanti_Click(); }); });
    connect(Indietro, &ImageBox::Click, this, [this](int) { gestore([this] { Indietro_Click(); }); });
}

void Tesmi1::RiempiPaginaFoto()
{
    // A thumbnail hidden with the focus would hand it on to the next one, which Qt gives as if Tab
    // had been pressed. The focus waits on the tab control instead, as the program's own move, and
    // comes back below to its slot (or the last one shown) with the look it had: nothing is named.
    int slotConFuoco = 0;
    bool conSegno = false;
    for (int k = 1; k <= FotoPerPagina; ++k)
        if (focusWidget() == Foto[size_t(k)]) {
            slotConFuoco = k;
            conSegno = Foto[size_t(k)]->segnoFuoco();
            SSTab1->setFocus(Qt::OtherFocusReason);
        }

    for (int k = 1; k <= FotoPerPagina; ++k) {
        Foto[size_t(k)]->hide();
        LabelFoto[size_t(k)]->hide();
    }

    const int righe = mshListaFoto->Rows();
    const int fotografie = righe - 1;
    if (fotografie > 0 && mshListaFoto->Cols() <= ColonnaNomeFoto)
        throw ErroreArchivio(QStringLiteral("La tabella «Tesmi_Foto» non ha la colonna «NomeFoto» al sesto posto: "
                                            "le miniature non si possono mostrare. «tesmi-verifica» controlla "
                                            "l'archivio senza modificarlo."));

    // The rows of the page, read on this thread; the pictures are then decoded on every core,
    // this thread setting the numbers meanwhile, and handed to their boxes here, all before the
    // fill returns, but for a photograph slow to decode.
    std::vector<PaginaMiniature::Richiesta> pagina;
    std::vector<int> caselle;
    for (int i = InizioPagina + 1; i <= InizioPagina + FotoPerPagina; ++i) {
        if (i < 1 || i >= righe)
            continue;
        const int k = i - InizioPagina;
        ImageBox *box = Foto[size_t(k)];
        box->show();
        mshListaFoto->setRow(i);
        // Said as seen: the species, and the running number under the thumbnail of the total.
        mshListaFoto->setCol(ColonnaChiave);
        box->setAccessibleName(QStringLiteral("%1, fotografia %2 di %3").arg(mshListaFoto->Text()).arg(i).arg(fotografie));
        mshListaFoto->setCol(ColonnaNomeFoto);
        pagina.push_back({TesmiMod::PercorsoFoto, mshListaFoto->Text(), Ripieghi::Foto, box->dimensioneDiDecodifica(),
                          box->ritaglioVisibile()});
        caselle.push_back(k);
    }
    PaginaMiniature::Decodifica decodifica(std::move(pagina));
    const bool mostrata = !caselle.empty();
    for (const int k : caselle) {
        NumeroMiniatura::imposta(LabelFoto[size_t(k)], InizioPagina + k);
        LabelFoto[size_t(k)]->show();
        FinePagina = InizioPagina + k;
    }

    // A photograph slow to decode comes later, decoded on another thread: its box draws nothing
    // meanwhile, and the next page's request wins over it.
    const auto esiti = decodifica.esiti();
    for (size_t i = 0; i < esiti.size(); ++i)
        Foto[size_t(caselle[i])]->impostaMiniatura(esiti[i]);

    if (slotConFuoco > 0 && !caselle.empty())
        Foto[size_t(std::min(slotConFuoco, caselle.back()))]->prendiFuoco(conSegno);

    Avanti->setVisible(fotografie > InizioPagina + FotoPerPagina);
    Indietro->setVisible(InizioPagina > 0);

    // A page that shows no row says so: nothing shown, of so many.
    if (!mostrata)
        FinePagina = 0;
    const int primo = mostrata ? InizioPagina + 1 : 0;
    const QString riga = QStringLiteral("Foto %1,%2 di %3").arg(primo).arg(FinePagina).arg(std::max(fotografie, 0));
    RigaPagina::imposta(LabelTotFoto, LabelNomeFoto, riga);
    // The page arrows say which page is shown, so a screen reader speaks it after each step.
    Accessibilita::annuncia(Avanti, riga);
    Accessibilita::annuncia(Indietro, riga);
}

void Tesmi1::Avanti_Click()
{
    InizioPagina += FotoPerPagina;
    RiempiPaginaFoto();
}

void Tesmi1::Indietro_Click()
{
    InizioPagina -= FotoPerPagina;
    RiempiPaginaFoto();
}
