// The thumbnail pages: 18 main photographs of the current selection at a time, in three columns of
// six, with their running numbers, the page line and the two arrows.

#include "tesmi1.h"

#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "common/tesmi_mod.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"

#include <QtConcurrent/QtConcurrentMap>
#include <vector>

namespace {

constexpr int FotoPerPagina = 18;
constexpr int ColonnaNomeFoto = 5;   // NomeFoto stands sixth in Tesmi_Foto

// One thumbnail to decode: the file named by the grid and the photo folder's fallback, tried in
// that order, at the size the box draws them.
struct Miniatura
{
    int k = 0;
    QString file;
    QString riserva;
    QSize dimensione;
    QRect ritaglio;
    // Results.
    QString usato;
    QSize naturale;
    QImage immagine;
};

void decodifica(Miniatura &m)
{
    for (const QString &candidato : {m.file, m.riserva}) {
        if (candidato.isEmpty())
            continue;
        QSize naturale;
        if (!ImageBox::leggiIntestazione(candidato, &naturale))
            continue;
        QImage img = ImageBox::decodifica(candidato, m.dimensione, m.ritaglio);
        if (img.isNull())
            continue;
        m.usato = candidato;
        m.naturale = naturale;
        m.immagine = std::move(img);
        return;
    }
}

} // namespace

void Tesmi1::collegaPagine()
{
    connect(Avanti, &ImageBox::Click, this, [this](int) { gestore([this] { Avanti_Click(); }); });
    connect(Indietro, &ImageBox::Click, this, [this](int) { gestore([this] { Indietro_Click(); }); });
}

void Tesmi1::RiempiPaginaFoto()
{
    for (int k = 1; k <= FotoPerPagina; ++k) {
        Foto[size_t(k)]->hide();
        LabelFoto[size_t(k)]->hide();
    }

    const int righe = mshListaFoto->Rows();
    const int fotografie = righe - 1;
    if (fotografie > 0 && mshListaFoto->Cols() <= ColonnaNomeFoto)
        throw ErroreArchivio(QStringLiteral("La tabella Tesmi_Foto non ha la colonna NomeFoto al sesto posto: "
                                            "le miniature non si possono mostrare."));

    // The rows of the page, read on this thread; the pictures are then decoded on every core and
    // handed to their boxes here, all before the fill returns.
    const auto riserva = Percorsi::risolvi(TesmiMod::PercorsoFoto, QStringLiteral("_immagine_non_disponibile.jpg"));
    std::vector<Miniatura> pagina;
    bool mostrata = false;
    for (int i = InizioPagina + 1; i <= InizioPagina + FotoPerPagina; ++i) {
        if (i < 1 || i >= righe)
            continue;
        const int k = i - InizioPagina;
        ImageBox *box = Foto[size_t(k)];
        box->show();
        mshListaFoto->setRow(i);
        mshListaFoto->setCol(ColonnaNomeFoto);
        Miniatura m;
        m.k = k;
        m.file = Percorsi::risolvi(TesmiMod::PercorsoFoto, mshListaFoto->Text()).value_or(QString());
        m.riserva = riserva.value_or(QString());
        m.dimensione = box->dimensioneDiDecodifica();
        m.ritaglio = box->ritaglioVisibile();
        pagina.push_back(m);
        LabelFoto[size_t(k)]->setCaption(QString::number(i));
        LabelFoto[size_t(k)]->show();
        FinePagina = i;
        mostrata = true;
    }

    QtConcurrent::blockingMap(pagina, decodifica);
    for (const Miniatura &m : pagina) {
        ImageBox *box = Foto[size_t(m.k)];
        // Neither the photograph nor the folder's fallback could be read: an empty box.
        if (m.usato.isEmpty())
            box->svuotaImmagine();
        else
            box->impostaDecodificata(m.usato, m.naturale, m.immagine);
    }

    Avanti->setVisible(fotografie > InizioPagina + FotoPerPagina);
    Indietro->setVisible(InizioPagina > 0);

    // A page that shows no row says so: nothing shown, of so many.
    if (!mostrata)
        FinePagina = 0;
    const int primo = mostrata ? InizioPagina + 1 : 0;
    LabelTotFoto->setCaption(QStringLiteral("Foto %1,%2 di %3").arg(primo).arg(FinePagina).arg(std::max(fotografie, 0)));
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
