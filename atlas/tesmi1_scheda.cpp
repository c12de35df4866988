// The species card: name line, meaning, synonyms, description with its scroll bar, and the
// picture of the edibility class.

#include "tesmi1.h"

#include "grafica_scheda.h"
#include "controls/griglia.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/twips.h"
#include "common/termini_nel_testo.h"
#include "archive/dati_ado.h"
#include "archive/query.h"
#include "print/classi.h"

#include <QComboBox>
#include <QScrollBar>

namespace {

// A column that may be Null, read as the card keeps it: Null becomes one blank.
QVariant oBlank(const QVariant &v)
{
    return (!v.isValid() || v.isNull()) ? QVariant(QStringLiteral(" ")) : v;
}

} // namespace

void Tesmi1::collegaScheda()
{
    for (int i = 1; i <= 4; ++i)
        Smile[size_t(i)]->setPicture(GraficaScheda::smile(i));
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { gestore([this] { VScroll1_Change(); }); });
    // What the card says can be copied.
    for (Etichetta *e : {LabelSignificato, LabelDescrizione, LabelDescrizioneFoto})
        e->setSelezionabile(true);
    // The glossary's terms in the description (a species' or a plate's) and in the caption.
    for (Etichetta *e : {LabelDescrizione, LabelDescrizioneFoto})
        new TerminiNelTesto(e);
}

void Tesmi1::CompilaScheda()
{
    LabelNome->setCaption(QString());
    LabelSignificato->setCaption(QString());
    LabelDescrizione->setCaption(QString());
    LabelDescrizioneFoto->setCaption(QString());
    LabelDescrizione->show();
    LabelDescrizioneFoto->hide();

    const Recordset &rs = adoRecordSpecieSelezionata->recordset();
    Genere = rs.campo(QStringLiteral("Genere"));
    Specie = rs.campo(QStringLiteral("Specie"));
    Autore = oBlank(rs.campo(QStringLiteral("Autore")));
    Significato = oBlank(rs.campo(QStringLiteral("Significato")));
    ValiditaNome = rs.campo(QStringLiteral("Sin"));
    // A Null class is taken as no class at all: the picture of the previous species stays, as
    // it does for the empty text.
    const QString classe = testo(rs.campo(QStringLiteral("Com")));
    DescrizioneSpecie = oBlank(rs.campo(QStringLiteral("DescrizioneSpecie")));
    Atlante = oBlank(rs.campo(QStringLiteral("Atlante")));
    Zubra = oBlank(rs.campo(QStringLiteral("Zubra")));
    Mivol = testoOBlank(rs.campo(QStringLiteral("Mivol")));

    if (!classe.isEmpty()) {
        Com = classe;
        MostraCommestibilita();
    } else {
        Com = QString();
    }

    LabelNome->setCaption(testo(Genere) + QLatin1Char(' ') + testo(Specie) + QLatin1Char(' ') + testo(Autore));
    LabelSignificato->setCaption(testo(Significato));
    LabelDescrizione->setCaption(testo(DescrizioneSpecie));

    // Synonyms: the entries of SASpecie that name this species as their valid one. The
    // identifier is matched as text, whatever type the archive stores it in.
    ListaSinonimi->clear();
    adoListaSinonimi->setRecordSource(Query::Sinonimi, testo(rs.campo(QStringLiteral("IDSpecie"))));
    adoListaSinonimi->Refresh();
    ListaSinonimi->clear();
    const int righe = mshListaSinonimi->Rows();
    for (int r = 0; r < righe; ++r) {
        mshListaSinonimi->setRow(r);
        mshListaSinonimi->setCol(0);
        ListaSinonimi->addItem(mshListaSinonimi->Text());
    }

    // With synonyms the description starts lower, under their band; it always ends at 10335.
    if (ListaSinonimi->count() >= 1) {
        Twips::setHeight(LabelDescrizione, 2655);
        Twips::setTop(LabelDescrizione, 7680);
        LabelSinonimi->show();
        ListaSinonimi->show();
        ListaSinonimi->setCurrentIndex(0);
    } else {
        Twips::setHeight(LabelDescrizione, AltezzaDescrizione);
        Twips::setTop(LabelDescrizione, AltoDescrizione);
        LabelSinonimi->hide();
        ListaSinonimi->hide();
    }

    // The thumb is left where it is: a maximum below it moves it there, and the change event
    // then shows the description from that character.
    const int lunghezza = int(testo(DescrizioneSpecie).size());
    if (lunghezza > LunghezzaSenzaScorrimento) {
        VScroll1->show();
        VScroll1->setMaximum(lunghezza);
    } else {
        VScroll1->hide();
    }
}

void Tesmi1::MostraCommestibilita()
{
    // Exact comparison, case and blanks included: the table is the printed card's too.
    if (const Classi::Classe *k = Classi::trova(testo(Com))) {
        Smile[0]->show();
        Smile[0]->copiaImmagine(*Smile[size_t(k->pericolo)]);
        // A skull says nothing to one who cannot see it, nor does it say why to one who can: the
        // class's Italian name, as the printed card writes it.
        const QString detto = QString::fromUtf8(k->nome);
        Smile[0]->setToolTip(detto);
        Smile[0]->setAccessibleName(detto);
        return;
    }
    Smile[0]->hide();
}

void Tesmi1::VScroll1_Change()
{
    // Value v shows the description from its v-th character (counted from 1).
    const int v = VScroll1->value();
    LabelDescrizione->setCaption(testo(DescrizioneSpecie).mid(std::max(v, 1) - 1));
}
