// The systematic tree: built once from the genus table, and the node click that makes a division,
// class, family or genus the current selection of the whole atlas.

#include "tesmi1.h"

#include "controls/albero.h"
#include "controls/caratteri.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/messaggi.h"
#include "common/tesmi_mod.h"
#include "pictures/ripieghi.h"
#include "archive/dati_ado.h"
#include "archive/errore_archivio.h"
#include "archive/albero_sistematico.h"
#include "archive/numeri.h"

#include <cmath>

namespace {

// The columns of one level of the genus table, and the queries its selection sends.
struct Livello
{
    const char *nome;          // name column: node text and the value of every filter
    const char *codice;        // code column: the grouping of the build
    const char *tavola;        // plate file name
    const char *descrizione;   // description, may be Null
    QueryConValore listaPerGenere;
    QueryConValore listaPerSpecie;
    QueryConValore foto;
    QueryConValore fotoPrincipali;
};

// Index 1 division, 2 class, 3 family, 4 genus.
const Livello livelli[5] = {
    {},
    {"Divisione", "CodAlbDivisione", "NomeFotoDivisione", "DescrizioneDivisione", Query::ListaPerGenereDivisione,
     Query::ListaPerSpecieDivisione, Query::FotoDivisione, Query::FotoPrincipaliDivisione},
    {"Classe", "CodAlbClasse", "NomeFotoClasse", "DescrizioneClasse", Query::ListaPerGenereClasse,
     Query::ListaPerSpecieClasse, Query::FotoClasse, Query::FotoPrincipaliClasse},
    {"Famiglia", "CodAlbFamiglia", "NomeFotoFamiglia", "DescrizioneFamiglia", Query::ListaPerGenereFamiglia,
     Query::ListaPerSpecieFamiglia, Query::FotoFamiglia, Query::FotoPrincipaliFamiglia},
    {"Genere", "CodAlbGenere", "NomeFotoGenere", "DescrizioneGenere", Query::ListaPerGenereGenere,
     Query::ListaPerSpecieGenere, Query::FotoGenere, Query::FotoPrincipaliGenere},
};

QString col(const char *c) { return QString::fromUtf8(c); }

// IDSAGenere Null or 1: the click passes over the row.
bool rigaSaltata(const QVariant &id)
{
    return !id.isValid() || id.isNull() || valoreNumerico(id) == 1;
}

} // namespace

// The selection of one level from the genus row the click matched: its plate and description,
// the species lists and photo views narrowed to it, the photo count and the first thumbnail page.
void Tesmi1::selezionaLivello(int l, const Recordset &riga)
{
    const Livello &lv = livelli[l];
    const QString nome = testo(riga.campo(col(lv.nome)));

    // A plate that is not there (or not readable) shows the plates folder's own fallback picture.
    const QVariant tavola = riga.campo(col(lv.tavola));
    if (!FotoCorrente->caricaScelta(CartellaTavole, tavola.isNull() ? QString() : testo(tavola), Ripieghi::Tavola))
        FotoCorrente->svuotaImmagine();

    LabelNome->setCaption(nome);
    LabelDescrizione->setCaption(testoOBlank(riga.campo(col(lv.descrizione))));

    adoSpecie_ord_Genere->setRecordSource(lv.listaPerGenere, nome);
    adoSpecie_ord_Genere->Refresh();
    adoSpecie_ord_Specie->setRecordSource(lv.listaPerSpecie, nome);
    adoSpecie_ord_Specie->Refresh();
    adoSAFotoTesmi->setRecordSource(lv.foto, nome);
    adoSAFotoTesmi->Refresh();

    numero_records_adoSAFotoTesmi(TesmiMod::numero_foto);

    adoListaFoto->setRecordSource(lv.fotoPrincipali, nome);
    adoListaFoto->Refresh();

    InizioPagina = 0;
    RiempiPaginaFoto();
}

void Tesmi1::collegaAlbero()
{
    connect(Sistematica, &Albero::NodeClick, this, [this](int indice) {
        gestore([this, indice] { Sistematica_NodeClick(indice); });
    });
}

void Tesmi1::numero_records_adoSAFotoTesmi(int &numero_records)
{
    // Any failure, an empty result included, counts as no photograph.
    try {
        Recordset &rs = adoSAFotoTesmi->recordset();
        rs.MoveLast();
        numero_records = rs.RecordCount();
    } catch (const std::exception &) {
        numero_records = 0;
    }
}

void Tesmi1::CreaAlbero()
{
    // The grouping itself is the archive's (the archive check draws the same tree); here the nodes
    // go into the tree control in the order they were added, so their indexes are the same.
    UltimoCodAlbDivisione = 0;
    UltimoCodAlbClasse = 0;
    UltimoCodAlbFamiglia = 0;
    UltimoCodAlbGenere = 0;
    NuovoRamo = false;
    UltimoNodo = {};

    const Recordset &rs = adoSAGeneri->recordset();
    const AlberoSistematico albero = costruisciAlbero(rs);

    // One row of node indexes per genus row, whatever the size of the table.
    IndiceNodo.assign(size_t(num_SAGeneri) + 1, std::array<int, 5>{});
    for (int r = 1; r <= num_SAGeneri && r <= int(albero.indiceNodo.size()); ++r)
        for (int l = 1; l <= 4; ++l)
            IndiceNodo[size_t(r)][size_t(l)] = albero.IndiceNodo(l, r);

    double *ultimoCodice[4] = {&UltimoCodAlbDivisione, &UltimoCodAlbClasse, &UltimoCodAlbFamiglia, nullptr};
    int colonneCodice[5] = {-1, -1, -1, -1, -1};
    for (int l = 1; l <= 4; ++l)
        for (int c = 0; c < rs.numeroColonne(); ++c)
            if (rs.colonne().at(c).compare(col(livelli[l].codice), Qt::CaseInsensitive) == 0)
                colonneCodice[l] = c;
    for (const NodoAlbero &n : albero.nodi) {
        const int indice = Sistematica->aggiungi(n.genitore, n.testo);
        Q_ASSERT(indice == n.indice);
        UltimoNodo[size_t(n.livello)] = indice;
        const double codice = valoreNumerico(rs.valore(n.riga - 1, colonneCodice[n.livello]));
        if (n.livello == 4)
            UltimoCodAlbGenere = int(std::nearbyint(codice));
        else
            *ultimoCodice[n.livello - 1] = codice;
    }
    RecordGeneri = num_SAGeneri + 1;

    // The third node is shown in grey; a tree of fewer nodes has none to grey.
    if (Sistematica->esiste(AlberoSistematico::NodoGrigio))
        Sistematica->setColoreTesto(AlberoSistematico::NodoGrigio, coloreBGR(0x00C0C0C0));
}

void Tesmi1::Sistematica_NodeClick(int indice)
{
    const QString t = Sistematica->testo(indice);

    adoSAGeneri->Refresh();
    Recordset &rs = adoSAGeneri->recordset();
    const int righe = std::min(num_SAGeneri, rs.RecordCount());
    if (righe > 0)
        rs.MoveFirst();
    int r = 1;
    bool trovato = false;
    int a = 0;
    while (r <= righe && !trovato) {
        int livello = 0;
        if (!rigaSaltata(rs.campo(QStringLiteral("IDSAGenere")))) {
            for (int l = 1; l <= 4 && livello == 0; ++l)
                if (testo(rs.campo(col(livelli[l].nome))) == t)
                    livello = l;
        }
        if (livello > 0) {
            a = IndiceNodo[size_t(r)][size_t(livello)];
            num_record_SAGeneri = r;
            trovato = true;
            selezionaLivello(livello, rs);
        } else {
            rs.MoveNext();
            ++r;
        }
    }
    NodoScelto = a;

    // Node 0 does not exist: a click that matched nothing (or a row that added no node at its
    // level) shows empty node texts.
    Recordset &lista = adoSpecie_ord_Genere->recordset();
    if (lista.RecordCount() > 0) {
        lista.MoveLast();
        NomiTot->setCaption(QString::number(lista.RecordCount()));
        LabelListaNomi->setCaption(Sistematica->testo(NodoScelto));
        lista.MoveFirst();
    } else {
        MsgBox(QStringLiteral("ATTENZIONE: il Genere selezionato non è presente nella Lista Specie in archivio"),
               QString::fromUtf8(Messaggi::TitoloErrore));
    }

    // The row, " - " twice, the node index: the two dashes stand two blanks apart.
    LabelNodo->setCaption(QString::number(r) + QStringLiteral(" - ") + QStringLiteral(" - ") + QString::number(a));
    LabelNomeNodo->setCaption(Sistematica->testo(NodoScelto));
}
