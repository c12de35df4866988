// The species lists: the two orders, the search box, and choosing a species from a list.

#include "tesmi1.h"

#include "apertura_specie.h"
#include "ricerca_lista.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/messaggi.h"
#include "pictures/ripieghi.h"
#include "archive/dati_ado.h"
#include "archive/errore_archivio.h"
#include "archive/query.h"

#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <optional>

namespace {

// The species row for `valore`, or false when the archive holds none (the card then says so).
bool apriSpecie(DatiAdo *dati, const QueryConValore &query, const QString &valore)
{
    dati->setRecordSource(query, valore);
    dati->Refresh();
    if (dati->recordset().RecordCount() == 0)
        return false;
    dati->recordset().MoveFirst();
    return true;
}

bool sinonimo(const Recordset &rs)
{
    return testo(rs.campo(QStringLiteral("Sin"))) == QLatin1String("SIN");
}

QString nomeValido(const Recordset &rs)
{
    return testo(rs.campo(QStringLiteral("GenereValido"))) + QLatin1Char(' ')
        + testo(rs.campo(QStringLiteral("SpecieValida")));
}

} // namespace

void Tesmi1::collegaListe()
{
    connect(Option1, &QRadioButton::clicked, this, [this] { gestore([this] { Option1_Click(); }); });
    connect(Option2, &QRadioButton::clicked, this, [this] { gestore([this] { Option2_Click(); }); });
    connect(ListaSpecie_ord_Genere, &ListaDati::Click, this,
            [this] { gestore([this] { ListaSpecie_ord_Genere_Click(); }); });
    connect(ListaSpecie_ord_Specie, &ListaDati::Click, this,
            [this] { gestore([this] { ListaSpecie_ord_Specie_Click(); }); });
    // Only Enter searches; every other key is the text box's own.
    connect(Trova, &QLineEdit::returnPressed, this, [this] { gestore([this] { Trova_KeyDown(TastoInvio); }); });
}

void Tesmi1::Option1_Click()
{
    ListaSpecie_ord_Specie->hide();
    ListaSpecie_ord_Genere->show();
}

void Tesmi1::Option2_Click()
{
    ListaSpecie_ord_Genere->hide();
    ListaSpecie_ord_Specie->show();
}

void Tesmi1::ListaSpecie_ord_Genere_Click()
{
    const QString t = ListaSpecie_ord_Genere->Text();
    QString chiave = t;
    if (!apriSpecie(adoRecordSpecieSelezionata, Query::SpeciePerListaGeneri, t)) {
        mostraSpecieAssente(t);
        return;
    }
    // A synonym stands for its valid species: from here on the window works with that one.
    if (sinonimo(adoRecordSpecieSelezionata->recordset())) {
        chiave = nomeValido(adoRecordSpecieSelezionata->recordset());
        if (!apriSpecie(adoRecordSpecieSelezionata, Query::SpeciePerListaGeneri, chiave)) {
            mostraSpecieAssente(chiave);
            return;
        }
    }

    const auto prima = mostraPrimaFoto(chiave, Ripieghi::FotoGenere);
    completaApertura(prima, Query::FotoPerNome, Errori::ContinuaETutti);
}

void Tesmi1::ListaSpecie_ord_Specie_Click()
{
    const QString t = ListaSpecie_ord_Specie->Text();
    if (!apriSpecie(adoRecordSpecieSelezionata, Query::SpeciePerListaSpecie, t)) {
        mostraSpecieAssente(t);
        return;
    }
    QString chiave;
    if (sinonimo(adoRecordSpecieSelezionata->recordset())) {
        chiave = nomeValido(adoRecordSpecieSelezionata->recordset());
        if (!apriSpecie(adoRecordSpecieSelezionata, Query::SpeciePerListaGeneri, chiave)) {
            mostraSpecieAssente(chiave);
            return;
        }
    } else {
        const Recordset &rs = adoRecordSpecieSelezionata->recordset();
        chiave = testo(rs.campo(QStringLiteral("Genere"))) + QLatin1Char(' ') + testo(rs.campo(QStringLiteral("Specie")));
    }

    const auto prima = mostraPrimaFoto(chiave, Ripieghi::Foto);
    completaApertura(prima, Query::FotoPerNome, Errori::Interrompono);
}

void Tesmi1::Trova_KeyDown(int keyCode)
{
    if (keyCode != TastoInvio)
        return;
    ListaDati *lista = ListaSpecie_ord_Genere->isHidden() ? ListaSpecie_ord_Specie : ListaSpecie_ord_Genere;
    // Only the first visible entry moves: nothing is selected and no species is chosen.
    if (const int i = RicercaLista::primaCheIniziaCon(*lista, Trova->text()); i >= 0)
        lista->setTopIndex(i);
}

void Tesmi1::completaApertura(const std::optional<QString> &prima, const QueryConValore &recordFoto, Errori errori)
{
    // From the photograph's record on, with ContinuaETutti a step that fails does not stop the
    // next ones: the author is then left blank and the card and the fit are still made. What
    // failed is told once the steps have run.
    const bool continua = prima && errori == Errori::ContinuaETutti;
    std::optional<QString> errore;
    const auto passo = [&](const std::function<void()> &f) {
        if (!continua) {
            f();
            return;
        }
        try {
            f();
        } catch (const ErroreArchivio &e) {
            if (!errore)
                errore = e.messaggio();
        }
    };
    if (prima) {
        CriterioFoto = QLatin1Char('\'') + *prima + QLatin1Char('\'');
        bool recordLetto = false;
        passo([&] {
            adoFotoSelezionata->setRecordSource(recordFoto, *prima);
            adoFotoSelezionata->Refresh();
            recordLetto = true;
        });
        LabelAutoreFoto->setCaption(QStringLiteral(" "));
        if (recordLetto)
            passo([&] { LabelAutoreFoto->setCaption(AperturaSpecie::autoreFoto(adoFotoSelezionata)); });
    }
    passo([&] { CompilaScheda(); });
    passo([&] { AdattaFoto(); });
    if (errore)
        MsgBox(*errore, QString::fromLatin1(Messaggi::TitoloErrore));
}
