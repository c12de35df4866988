#pragma once

#include "controls/finestra.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

struct QueryConValore;
class Albero;
class CasellaElenco;
class DatiAdo;
class Etichetta;
class Griglia;
class ImageBox;
class ListaDati;
class PulsanteGrafico;
class Recordset;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class SchedeTab;

// The photographic atlas: systematic tree, species lists, species card, thumbnail pages and photo
// viewer. One window; its handlers are spread over one file per concern:
//   tesmi1.cpp            layout, start-up, Menu / Exit, information panel, tab press
//   tesmi1_albero.cpp     the systematic tree and the node click
//   tesmi1_pagine.cpp     the thumbnail page fill and its arrows
//   tesmi1_miniature.cpp  hovering and clicking a thumbnail
//   tesmi1_liste.cpp      the species lists, their options and the search
//   tesmi1_scheda.cpp     the species card and the class picture
//   tesmi1_visore.cpp     the photo viewer: fit, enlarge, shrink, next, previous
//   tesmi1_tastiera.cpp   the same by keyboard, beside the mouse
//   tesmi1_stampa.cpp     the card and a node's checklist, printed or saved as PDF
//   apertura_specie.cpp   the steps every opening of a species shares
// The state the window's description names keeps those names and is public so it can be read;
// only the window writes it. The controls and data views are private: they carry their names as
// objectName, and that is how anything outside the window finds them.
class Tesmi1 : public FinestraBase
{
    Q_OBJECT
public:
    Tesmi1();
    ~Tesmi1() override;

    // --- The window's rules -------------------------------------------------------------------
    // A thumbnail page: 18 main photographs in three columns of six, filled column by column.
    static constexpr int FotoPerPagina = 18;
    static constexpr int FotoPerColonna = 6;
    // A species description longer than this many characters gets the scroll bar.
    static constexpr int LunghezzaSenzaScorrimento = 800;
    // The description's band without synonyms, in twips: its top and height.
    static constexpr int AltoDescrizione = 7320;
    static constexpr int AltezzaDescrizione = 3015;
    // The column of the species key in the photo grids (the third of the photo table).
    static constexpr int ColonnaChiave = 2;
    // The key code the search box's Enter hands to Trova_KeyDown.
    static constexpr int TastoInvio = 13;

    // --- State ------------------------------------------------------------------------------
    int num_record_SAGeneri = 0;
    int num_SAGeneri = 0;
    // Values of the species on the card: text or Null (an invalid QVariant).
    QVariant Genere, Specie, Autore, Significato, ValiditaNome, Com, DescrizioneSpecie, Atlante, Zubra;
    QString Mivol;

    // Tree state. IndiceNodo[r][l]: node index added by genus row r (1-based) at level l (1..4);
    // sized to the genus table, with no fixed limit.
    std::vector<std::array<int, 5>> IndiceNodo;
    int NodoScelto = 0;
    std::array<int, 5> UltimoNodo{};
    double UltimoCodAlbDivisione = 0, UltimoCodAlbClasse = 0, UltimoCodAlbFamiglia = 0;
    int UltimoCodAlbGenere = 0;
    bool NuovoRamo = false;
    int RecordGeneri = 0;

    QString PercorsoDB;
    QString CartellaTavole;

    // Thumbnail pages and the photograph shown.
    int InizioPagina = 0;
    int FinePagina = 0;
    int RigaFotoPuntata = 0;
    QString ChiaveSpecie;
    QString CriterioSpecie;
    QString CriterioFoto;

    // --- Procedures and handlers that tests drive ---------------------------------------------
    void RiempiPaginaFoto();
    void CompilaScheda();
    void Sistematica_NodeClick(int indice);
    void Avanti_Click();
    void Indietro_Click();
    void Foto_MouseMove(int indice);
    void Foto_Click(int indice);
    void Trova_KeyDown(int keyCode);
    void FotoDx_Click();

protected:
    void Form_Load() override;
    // Closed from the title bar: back to the menu, as with the Menu button.
    void Form_QueryUnload() override { ComMenu_Click(); }
    void keyPressEvent(QKeyEvent *e) override;      // tesmi1_tastiera.cpp
    bool eventFilter(QObject *o, QEvent *e) override;   // tesmi1_tastiera.cpp

private:
    // --- Controls, in the window's order of declaration ------------------------------------
    // Window area.
    ImageBox *FotoCorrente = nullptr;
    ImageBox *FotoMax = nullptr;
    ImageBox *FotoTmp = nullptr;
    ImageBox *FotoSx = nullptr;
    ImageBox *FotoDx = nullptr;
    ImageBox *Mano = nullptr;
    std::array<ImageBox *, 5> Smile{};
    Etichetta *LabelNome = nullptr;
    Etichetta *LabelSignificato = nullptr;
    Etichetta *LabelAutoreFoto = nullptr;
    Etichetta *LabelSinonimi = nullptr;
    QComboBox *ListaSinonimi = nullptr;
    Etichetta *LabelDescrizione = nullptr;
    Etichetta *LabelDescrizioneFoto = nullptr;
    QScrollBar *VScroll1 = nullptr;
    Etichetta *LabelNomeMax = nullptr;
    Etichetta *LabelAutoreFotoMax = nullptr;
    Etichetta *LabelTitolo = nullptr;
    Etichetta *LabelInfo = nullptr;
    PulsanteGrafico *ComMenu = nullptr;
    PulsanteGrafico *ComExit = nullptr;
    SchedeTab *SSTab1 = nullptr;
    Griglia *mshSASpecie = nullptr;

    // Tab 0, "Suddivisione".
    Etichetta *LabelAlbero = nullptr;
    Etichetta *LabelSchema = nullptr;
    Albero *Sistematica = nullptr;
    Etichetta *Label12 = nullptr;
    Etichetta *LabelNodo = nullptr;
    Etichetta *LabelNomeNodo = nullptr;

    // Tab 1, "Lista Specie".
    QGroupBox *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    Etichetta *Label4 = nullptr;
    Etichetta *NomiTot = nullptr;
    Etichetta *LabelListaNomi = nullptr;
    QLineEdit *Trova = nullptr;
    Etichetta *Label3 = nullptr;
    ListaDati *ListaSpecie_ord_Genere = nullptr;
    ListaDati *ListaSpecie_ord_Specie = nullptr;
    Etichetta *Label5 = nullptr;
    ImageBox *Image1 = nullptr;
    Etichetta *InfoListaSpecie = nullptr;

    // Tab 2, "Lista Foto". Element 0 of both arrays exists but is never shown or filled.
    std::array<ImageBox *, FotoPerPagina + 1> Foto{};
    std::array<Etichetta *, FotoPerPagina + 1> LabelFoto{};
    Etichetta *Label1 = nullptr;
    Etichetta *LabelGenere = nullptr;
    Etichetta *LabelNomeFoto = nullptr;
    Etichetta *LabelTotFoto = nullptr;
    ImageBox *Avanti = nullptr;
    ImageBox *Indietro = nullptr;

    // Tab 3, "Info".
    Etichetta *InfoTitolo = nullptr;
    Griglia *mshListaFotoCpl = nullptr;
    Etichetta *Label9 = nullptr;
    Griglia *mshListaFoto = nullptr;
    ListaDati *ListaFoto = nullptr;
    CasellaElenco *lstFotoSelezionate = nullptr;
    Etichetta *Label10 = nullptr;
    Etichetta *Label11 = nullptr;
    Etichetta *Label2 = nullptr;
    Etichetta *Label8 = nullptr;
    Etichetta *Label6 = nullptr;
    Etichetta *Label7 = nullptr;

    // The data views (hidden).
    DatiAdo *adoSASpecie = nullptr;
    DatiAdo *adoSpecie_ord_Genere = nullptr;
    DatiAdo *adoListaFoto = nullptr;
    DatiAdo *adoRecordSpecieSelezionata = nullptr;
    DatiAdo *adoListaSinonimi = nullptr;

    // Controls and data views the window does not show.
    CasellaElenco *ListaIni = nullptr;
    Griglia *mshListaSinonimi = nullptr;
    Griglia *MSHFlexSpecie = nullptr;
    DatiAdo *adoSAGeneri = nullptr;
    DatiAdo *adoSpecie_ord_Specie = nullptr;
    DatiAdo *adoSAFotoTesmi = nullptr;
    DatiAdo *adoFotoSelezionata = nullptr;

    // Procedures.
    void numero_records_adoSAFotoTesmi(int &numero_records);
    void CreaAlbero();
    void MostraCommestibilita();
    void AdattaFoto();
    void ImpostaVistaFoto();

    // Handlers.
    void ComMenu_Click();
    void ComExit_Click();
    void Image1_MouseMove();
    void InfoListaSpecie_MouseMove();
    void SSTab1_MouseDown();
    void Option1_Click();
    void Option2_Click();
    void ListaSpecie_ord_Genere_Click();
    void ListaSpecie_ord_Specie_Click();
    void VScroll1_Change();
    void FotoCorrente_MouseMove();
    void FotoCorrente_Click();
    void FotoMax_Click();
    void FotoSx_Click();

    // Steps of one concern that reach into several controls.
    void selezionaLivello(int livello, const Recordset &riga);   // tesmi1_albero.cpp
    void dettagliFoto(bool conDidascalia);                         // tesmi1_visore.cpp

    // A species key, or a synonym's valid name, that the archive does not hold: the card says so,
    // the not-available picture is shown without arrows or author, and the rest of the window (the
    // tree, the lists, the pages) stays as it was.
    void mostraSpecieAssente(const QString &chiave);
    // Gathers the species' photographs from the complete photo grid into lstFotoSelezionate and
    // shows the first: loaded into the measuring box and the current photograph, the next arrow
    // shown. With none, the not-available picture `nonDisponibile`, no arrows and a blank author.
    // The previous arrow is hidden either way. Returns the first photograph's file name; nothing
    // when there is none.
    std::optional<QString> mostraPrimaFoto(const QString &chiave, const QString &nonDisponibile);

    // The tail every opening of a species shares: the first photograph's record (read with
    // `recordFoto`) and its author, the card, the fit. With ContinuaETutti a failing step does not
    // stop the next ones and the first failure is told at the end; with Interrompono it stops there.
    enum class Errori { Interrompono, ContinuaETutti };
    void completaApertura(const std::optional<QString> &prima, const QueryConValore &recordFoto, Errori errori);

    // Each concern connects its own controls' events; the constructor calls them in turn.
    void collegaFinestra();     // tesmi1.cpp
    void collegaAlbero();       // tesmi1_albero.cpp
    void collegaPagine();       // tesmi1_pagine.cpp
    void collegaMiniature();    // tesmi1_miniature.cpp
    void collegaListe();        // tesmi1_liste.cpp
    void collegaScheda();       // tesmi1_scheda.cpp
    void collegaVisore();       // tesmi1_visore.cpp
    void collegaTastiera();     // tesmi1_tastiera.cpp
    void collegaStampa();       // tesmi1_stampa.cpp

    // Printing (tesmi1_stampa.cpp): the card on show, or the checklist of the tree's node `indice`,
    // on the system's printer or (pdf) to a PDF file the user names.
    void stampaScheda(bool pdf);
    void stampaElenco(int indice, bool pdf);
};
