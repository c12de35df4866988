#include "glossario.h"

#include "quaderno.h"

#include "archive/rimedi.h"

#include "controls/caratteri.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "common/grafica.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/messaggi.h"
#include "controls/pulsante.h"
#include "common/termini_nel_testo.h"
#include "common/tesmi_mod.h"
#include "controls/twips.h"
#include "archive/archivio.h"
#include "archive/dati_ado.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"
#include "archive/query.h"

#include <QFrame>

const char *const Glossario::Lettere[NumeroLettere] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "Z",
};

namespace {
// The meaning wraps at this width; the picture is centred on the right page's middle when it is
// narrower than the meaning, otherwise it starts just left of the meaning.
constexpr double LarghezzaTesto = 8340;
constexpr double CentroFoto = 10680;
constexpr double LeftFotoLarga = 6480;
constexpr double DistanzaFoto = 800;

// Columns of the glossary query, by position: the table's own names for them vary.
constexpr int ColTermine = 0;
constexpr int ColSignificato = 1;
constexpr int ColFoto = 2;

const QColor bluScuro(0, 0, 192);
} // namespace

Glossario::Glossario()
    : FinestraBase(QStringLiteral("Glossario"), 15360, 10800)
{
    setWindowTitle(QStringLiteral("Glossario"));
    setWindowIcon(Grafica::iconaFinestra());
    setColoreSfondo(Grafica::Colori::VerdeScuro);
    setImmagineSfondo(Quaderno::sfondo());

    Label2 = new Etichetta(this, QStringLiteral("Label2"), QStringLiteral("Glossario"));
    Twips::posiziona(Label2, 480, 240, 4455, 375);
    Label2->setFont(Caratteri::font(QStringLiteral("Arial"), 14.25, true));
    Label2->setColore(bluScuro);
    Label2->setCentrato(true);
    dichiara(Label2);

    Lista = new CasellaElenco(this, QStringLiteral("Lista"));
    Twips::posiziona(Lista, 360, 720, 4575, 9660);
    Lista->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 9.75));
    Lista->setAccessibleName(QStringLiteral("Termini del glossario"));
    dichiara(Lista, true);
    connect(Lista, &CasellaElenco::Click, this, [this](int r) { gestore([this, r] { Lista_Click(r); }); });

    for (int i = 0; i < NumeroLettere; ++i) {
        auto *l = new Etichetta(this, QStringLiteral("AlfaGlo"), QString::fromLatin1(Lettere[i]), i);
        Twips::posiziona(l, 5160, 720 + 360 * i, 375, 375);
        l->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 12, true));
        l->setAlignment(Qt::AlignCenter);
        l->setSfondo(Grafica::Colori::Crema.lighter(104));
        l->setColore(Grafica::Colori::VerdeScuro);
        l->setFrameShape(QFrame::Box);
        l->setLineWidth(1);
        l->setCursor(Qt::PointingHandCursor);
        l->setAccessibleName(QStringLiteral("Lettera %1").arg(QString::fromLatin1(Lettere[i])));
        // In the keyboard's road too: Tab reaches each letter, Enter or Space chooses it.
        l->setPulsante(true);
        dichiara(l);
        connect(l, &Etichetta::Click, this, [this](int k) { gestore([this, k] { AlfaGlo_Click(k); }); });
        AlfaGlo[size_t(i)] = l;
    }

    TitoloGlo = new Etichetta(this, QStringLiteral("TitoloGlo"));
    Twips::posiziona(TitoloGlo, 8520, 240, 5055, 375);
    TitoloGlo->setFont(Caratteri::font(QStringLiteral("Arial"), 12, true));
    TitoloGlo->setColore(QColor(255, 0, 0));
    TitoloGlo->setCentrato(true);
    dichiara(TitoloGlo);

    TestoGlo = new Etichetta(this, QStringLiteral("TestoGlo"));
    Twips::posiziona(TestoGlo, 6600, 720, LarghezzaTesto, 375);
    TestoGlo->setFont(Caratteri::font(QStringLiteral("Arial"), 9.75));
    TestoGlo->setColore(bluScuro);
    TestoGlo->setACapo(true);
    TestoGlo->setAutoAltezza(true);
    TitoloGlo->setSelezionabile(true);
    TestoGlo->setSelezionabile(true);
    dichiara(TestoGlo);
    // Another term in a meaning: shown here, as if chosen in the list.
    terminiTestoGlo = new TerminiNelTesto(TestoGlo);
    terminiTestoGlo->setAllaScelta([this](const TerminiGlossario::Termine &t) { gestore([this, t] { mostraTermine(t.nome, t.riga); }); });

    // Before the first term: an empty bordered box.
    FotoGlo = new ImageBox(this, QStringLiteral("FotoGlo"));
    FotoGlo->setBordo(ImageBox::Bordo::SingoloPiatto);
    FotoGlo->setStretch(false);
    Twips::posiziona(FotoGlo, 10560, 3120, 255, 855);
    dichiara(FotoGlo);

    ComMenu = new PulsanteGrafico(this, QStringLiteral("ComMenu"), QStringLiteral("Menu"),
                                  QStringLiteral("Torna al menu"));
    Twips::posiziona(ComMenu, 13560, 9600, 615, 855);
    ComMenu->setPicture(Grafica::immagineMenu());
    dichiara(ComMenu, true);
    connect(ComMenu, &QToolButton::clicked, this, [this] { gestore([this] { ComMenu_Click(); }); });

    ComExit = new PulsanteGrafico(this, QStringLiteral("ComExit"), QStringLiteral("Exit"),
                                  QStringLiteral("Chiude il programma"));
    Twips::posiziona(ComExit, 14400, 9600, 615, 855);
    ComExit->setPicture(Grafica::immagineEsci());
    dichiara(ComExit, true);
    connect(ComExit, &QToolButton::clicked, this, [this] { gestore([this] { ComExit_Click(); }); });

    adoGlossario = new DatiAdo(this);
    adoGlossario->setObjectName(QStringLiteral("adoGlossario"));

    mshGlossario = new Griglia(this, QStringLiteral("mshGlossario"), false);
    mshGlossario->setDataSource(adoGlossario);
    mshGlossario->setVisible(false);
    dichiara(mshGlossario, true);

    applicaStrati();
}

void Glossario::Form_Load()
{
    // Errors are left to propagate: a load that cannot read the glossary shows the archive's
    // message, and the window is unloaded so the next opening tries again.
    centra();

    const QString base = Percorsi::cartellaBase();
    TesmiMod::PercorsoArchivio = Percorsi::archivio(base);
    TesmiMod::PercorsoGlossario = Percorsi::glossario(base);

    adoGlossario->setArchivio(TesmiMod::PercorsoArchivio);
    adoGlossario->setRecordSource(Query::Glossario);
    adoGlossario->Refresh();

    // The columns are read by position; a table with fewer than three cannot be shown.
    const int colonne = adoGlossario->recordset().numeroColonne();
    if (colonne <= ColFoto)
        throw ErroreArchivio(QStringLiteral(
            "La tabella «Tesmi_Glossario» dell'archivio «%1» ha %2: ne servono almeno tre "
            "(termine, significato, nome dell'immagine). %3")
                                 .arg(Archivio::percorsoLeggibile(TesmiMod::PercorsoArchivio),
                                      colonne == 1 ? QStringLiteral("una sola colonna")
                                                   : QStringLiteral("%1 colonne").arg(colonne),
                                      QString::fromUtf8(Rimedi::SostituireArchivio)));

    Lista->Clear();
    mshGlossario->setCol(ColTermine);
    for (int r = 0; r < mshGlossario->Rows(); ++r) {
        mshGlossario->setRow(r);
        Lista->AddItem(mshGlossario->Text());
    }
}

bool Glossario::iniziaCon(const QString &termine, const QString &lettera)
{
    // The character as the reader sees it: an "À" stored as "A" plus a combining accent is still
    // an accented initial, found by no letter, like the precomposed one.
    const QString t = termine.normalized(QString::NormalizationForm_C);
    if (t.isEmpty())
        return false;
    const int lunghezza = t.at(0).isHighSurrogate() && t.size() > 1 ? 2 : 1;
    return t.left(lunghezza).toUpper() == lettera.toUpper();
}

void Glossario::AlfaGlo_Click(int indice)
{
    const QString c = AlfaGlo[size_t(indice)]->Caption();
    for (int i = 0; i < Lista->ListCount(); ++i) {
        if (iniziaCon(Lista->List(i), c)) {
            Lista->setTopIndex(i);
            return;
        }
    }
}

void Glossario::Lista_Click(int r)
{
    mshGlossario->setRow(r);

    mshGlossario->setCol(ColTermine);
    TitoloGlo->setCaption(mshGlossario->Text());

    Twips::setWidth(TestoGlo, LarghezzaTesto);
    // A term is not marked in its own meaning.
    terminiTestoGlo->setEscluso(r);
    mshGlossario->setCol(ColSignificato);
    TestoGlo->setCaption(mshGlossario->Text());

    mshGlossario->setCol(ColFoto);
    NomeFotoGlossario = mshGlossario->Text();

    if (NomeFotoGlossario.isEmpty()) {
        FotoGlo->setVisible(false);
        return;
    }
    Twips::setTop(FotoGlo, Twips::height(TestoGlo) + DistanzaFoto);
    // A picture the folder lacks, or cannot be read, leaves no stale picture behind: the term and
    // its meaning are shown without one.
    if (!FotoGlo->LoadPicture(TesmiMod::PercorsoGlossario, NomeFotoGlossario)) {
        FotoGlo->svuotaImmagine();
        FotoGlo->setVisible(false);
        return;
    }
    const double w = Twips::width(FotoGlo);
    Twips::setLeft(FotoGlo, w < LarghezzaTesto ? CentroFoto - w / 2 : LeftFotoLarga);
    FotoGlo->setVisible(true);
}

void Glossario::mostraTermine(const QString &nome, int riga)
{
    // Its letter first, as the reader would choose it, then the term in the list.
    for (int i = 0; i < NumeroLettere; ++i) {
        if (iniziaCon(nome, AlfaGlo[size_t(i)]->Caption())) {
            AlfaGlo_Click(i);
            break;
        }
    }
    if (riga < 0 || riga >= Lista->ListCount() || Lista->List(riga) != nome)
        return;
    Lista->scrollToItem(Lista->item(riga));
    Lista->setListIndex(riga);
}

void Glossario::ComMenu_Click()
{
    Hide();
    Finestre::mostra(QStringLiteral("Menu"));
}

void Glossario::ComExit_Click()
{
    FineProgramma();
}
