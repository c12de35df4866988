#include "menu.h"

#include "controls/attesa_archivio.h"
#include "controls/caratteri.h"
#include "controls/etichetta.h"
#include "common/grafica.h"
#include "common/preparazione_ricerca.h"
#include "controls/immagine.h"
#include "controls/messaggi.h"
#include "controls/pulsante.h"
#include "controls/twips.h"
#include "archive/archivio.h"
#include "archive/percorsi.h"

#include <QMouseEvent>

namespace {
struct DatiVoce
{
    const char *nome;
    double left, top, width, height;
    const char *tooltip[2];
    const char *finestra;   // the section it opens; none for the pictures item
    const char *nomeAccessibile;
    bool leggeArchivio;     // the section opens on the archive's rows
};

// The tooltips are the program's own texts, irregular spacing included.
const DatiVoce Voci[] = {
    {"Image1", 240, 4920, 2250, 1695, {"Apre le schedeTesmi", "Apre le schede Tesmi"}, "Tesmi1", "Atlante fotografico", true},
    {"Image2", 240, 6840, 2250, 1695, {"Apre la sezione Morfologia", "Apre la sezione Morfologia"}, "Tesmi2", "Morfologia", false},
    {"Image3", 240, 8760, 2250, 1695, {"Apre il Glossario", "Apreil Glossario"}, "Glossario", "Glossario", true},
    {"GestioneFoto", 12360, 9720, 1320, 990, {"Consente personalizzazione immagini", "Consente personalizzazioni immagini"}, nullptr, "Personalizzazione immagini", false},
};
} // namespace

Menu::Menu()
    : FinestraBase(QStringLiteral("Menu"), 15360, 10800)
{
    setWindowTitle(QStringLiteral("Tesmi al PC"));
    setWindowIcon(Grafica::iconaFinestra());
    setColoreSfondo(QColor(128, 128, 255));
    setImmagineSfondo(Grafica::sfondoMenu());
    setMouseTracking(true);

    // Declared in the window's order: the highlighted element lies above the resting one.
    for (int v = 0; v < 4; ++v) {
        auto &el = elementi(Voce(v));
        for (int i = 1; i >= 0; --i) {
            el[size_t(i)] = new ImageBox(this, QString::fromUtf8(Voci[v].nome), i);
            ImageBox *box = el[size_t(i)];
            box->setPicture(Grafica::voceMenu(v, i == 1));
            Twips::setLeft(box, Voci[v].left);
            Twips::setTop(box, Voci[v].top);
            box->setToolTip(QString::fromUtf8(Voci[v].tooltip[i]));
            box->setVisible(i == 0);
            // The items take the focus in their order (the hidden element of each is skipped);
            // Enter and Space open them as a click does.
            box->setFocusPolicy(Qt::TabFocus);
            box->setAccessibleName(QString::fromUtf8(Voci[v].nomeAccessibile));
            dichiara(box);
            connect(box, &ImageBox::MouseMove, this, [this, v](int) { Voce_MouseMove(Voce(v)); });
            connect(box, &ImageBox::Click, this, [this, v](int) { Voce_Click(Voce(v)); });
        }
    }

    Label1 = new Etichetta(this, QStringLiteral("Label1"), QStringLiteral("A cura del gruppo Tesmi"));
    Twips::posiziona(Label1, 10080, 2760, 3855, 255);
    Label1->setFont(Caratteri::font(QStringLiteral("Comic Sans MS"), 11.25, true));
    Label1->setColore(QColor(255, 255, 0));
    Label1->setCentrato(true);
    dichiara(Label1);

    ComCerca = new PulsanteGrafico(this, QStringLiteral("ComCerca"), QStringLiteral("Cerca in Tesmi (Ctrl+F)"),
                                   QStringLiteral("Cerca specie, sinonimi, descrizioni, fotografie, glossario e lezioni"));
    Twips::posiziona(ComCerca, 3660, 4020, 3900, 480);
    ComCerca->setFont(Caratteri::font(QStringLiteral("Arial"), 9.75, true));
    ComCerca->setAccessibleName(QStringLiteral("Cerca in tutto l'archivio"));
    dichiara(ComCerca, true);
    // The search shows above the menu, which stays as it is until a result is opened.
    connect(ComCerca, &QToolButton::clicked, this, [] { Finestre::mostra(QStringLiteral("Ricerca")); });

    ComExit = new PulsanteGrafico(this, QStringLiteral("ComExit"), QStringLiteral("Exit"),
                                  QStringLiteral("Chiude il programma"));
    Twips::posiziona(ComExit, 13920, 9720, 1335, 975);
    ComExit->setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 9.75));
    ComExit->setPicture(Grafica::immagineEsci());
    dichiara(ComExit, true);
    connect(ComExit, &QToolButton::clicked, this, [this] { ComExit_Click(); });
    // The search comes last in the Tab order: the items and Exit keep their places.
    setTabOrder(ComExit, ComCerca);

    applicaStrati();
}

std::array<ImageBox *, 2> &Menu::elementi(Voce v)
{
    switch (v) {
    case Atlante: return Image1;
    case Morfologia: return Image2;
    case Glossario: return Image3;
    case Immagini: break;
    }
    return GestioneFoto;
}

void Menu::Form_Load()
{
    centra();
}

void Menu::mostraVoce(Voce v, bool evidenziata)
{
    auto &el = elementi(v);
    // The item with the focus keeps it when its other picture comes up.
    ImageBox *mostrato = el[evidenziata ? 1 : 0];
    ImageBox *nascosto = el[evidenziata ? 0 : 1];
    const bool conFuoco = focusWidget() == nascosto;
    mostrato->setVisible(true);
    if (conFuoco)
        mostrato->prendiFuocoDa(nascosto);
    nascosto->setVisible(false);
}

void Menu::mouseMoveEvent(QMouseEvent *)
{
    Form_MouseMove();
}

void Menu::Form_MouseMove()
{
    for (Voce v : {Atlante, Morfologia, Glossario, Immagini})
        mostraVoce(v, false);
}

void Menu::Voce_MouseMove(Voce v)
{
    if (v == Immagini) {
        // The pictures item lights up alone and leaves the three sections as they are.
        mostraVoce(Immagini, true);
        return;
    }
    for (Voce s : {Atlante, Morfologia, Glossario})
        mostraVoce(s, s == v);
}

void Menu::Voce_Click(Voce v)
{
    const char *finestra = Voci[v].finestra;
    if (!finestra || !Finestre::registrata(QString::fromUtf8(finestra)))
        return;
    if (Voci[v].leggeArchivio) {
        // The menu stays on screen while the archive is read (it usually was while the menu
        // showed): a file read for the first time, or changed since, is read now, off this
        // thread, and a read the user gives up leaves the menu as it was.
        const QString archivio = Percorsi::archivio(Percorsi::cartellaBase());
        Archivio::prepara(archivio);
        PreparazioneRicerca::avvia(Percorsi::cartellaBase());
        if (!AttesaArchivio::attendi(archivio))
            return;
    }
    Hide();
    Finestre::mostra(QString::fromUtf8(finestra));
}

void Menu::ComExit_Click()
{
    FineProgramma();
}
