// Printing from the atlas: the species card on show (Ctrl+P, or the menu of the card and of the
// photograph) and the checklist of a node of the tree (its menu, or Ctrl+P while the tree has the
// focus), on the system's printer or to a PDF file. The pages are the print module's, the same
// tesmi-stampa writes.

#include "tesmi1.h"

#include "stampa_atlante.h"
#include "controls/albero.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"
#include "controls/messaggi.h"
#include "common/tesmi_mod.h"
#include "print/documento.h"
#include "print/elenco.h"
#include "print/scheda.h"
#include "archive/archivio.h"
#include "archive/percorsi.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>

namespace {

// Hands a widget's context-menu events to `apri`, which says whether it opened a menu.
class FiltroMenu : public QObject
{
public:
    FiltroMenu(QWidget *w, std::function<bool(QContextMenuEvent *)> apri) : QObject(w), m_apri(std::move(apri))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        return e->type() == QEvent::ContextMenu && m_apri(static_cast<QContextMenuEvent *>(e));
    }

private:
    std::function<bool(QContextMenuEvent *)> m_apri;
};

// Where "Salvare … come PDF…" starts: the user's documents, never the base folder, even when the
// program was started inside the documents folder (then the home folder, or the temporary one).
QString cartellaDocumenti()
{
    const QString base = Percorsi::cartellaBase();
    for (const QString &c : {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(), QDir::tempPath()})
        if (!c.isEmpty() && QDir(c).exists() && !Documento::nellaCartella(QDir(c).filePath(QStringLiteral("x.pdf")), base))
            return c;
    return QDir::tempPath();
}

QString nomeCartellaBase()
{
    return QDir(Percorsi::cartellaBase()).dirName();
}

// Runs `disegna` on the printer the user confirms in the system's dialog.
void stampaSuCarta(QWidget *padre, const QString &titolo, const std::function<bool(QPagedPaintDevice &, QPainter &)> &disegna)
{
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(titolo);
    stampante.setFullPage(true);
    stampante.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    if (!StampaAtlante::confermaStampa(padre, stampante))
        return;
    QPainter p;
    if (!p.begin(&stampante)) {
        MsgBox(QStringLiteral("La stampante non si può usare: nulla è stato stampato. Controllare che sia accesa e "
                              "collegata, oppure salvare come PDF e stampare il file più tardi."), QString::fromUtf8(Messaggi::TitoloErrore));
        return;
    }
    if (!disegna(stampante, p))
        stampante.abort();
    p.end();
}

// Asks for a PDF file in the documents folder and writes it whole or not at all.
void salvaPdf(QWidget *padre, const QString &titoloDialogo, const QString &nomeProposto, const QString &titolo,
              const std::function<bool(QPagedPaintDevice &, QPainter &)> &disegna)
{
    QString file = StampaAtlante::scegliFile(padre, titoloDialogo, QDir(cartellaDocumenti()).filePath(nomeProposto));
    if (file.isEmpty())
        return;
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    if (Documento::nellaCartella(file, Percorsi::cartellaBase())) {
        MsgBox(QStringLiteral("Nella cartella di Tesmi non si scrive nulla: scegliere un'altra cartella per il file PDF."),
               QString::fromUtf8(Messaggi::TitoloErrore));
        return;
    }
    const Documento::Esito e = Documento::scriviPdf(file, titolo, disegna);
    if (e.stato == Documento::Esito::Errore)
        MsgBox(e.errore, QString::fromUtf8(Messaggi::TitoloErrore));
}

} // namespace

void Tesmi1::collegaStampa()
{
    auto azione = [this](QObject *padre, const char *nome, const QString &testo) {
        auto *a = new QAction(testo, padre);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    // The card's entries, in the menus of the card and of the photograph.
    QAction *stampa = azione(this, "StampaScheda", QStringLiteral("Stampare la scheda…"));
    QAction *pdf = azione(this, "SalvaSchedaPdf", QStringLiteral("Salvare la scheda come PDF…"));
    connect(stampa, &QAction::triggered, this, [this] { gestore([this] { stampaScheda(false); }); });
    connect(pdf, &QAction::triggered, this, [this] { gestore([this] { stampaScheda(true); }); });
    for (QWidget *w : std::initializer_list<QWidget *>{LabelNome, LabelSignificato, LabelDescrizione, LabelDescrizioneFoto})
        w->addActions({stampa, pdf});
    for (ImageBox *w : {FotoCorrente, FotoMax, Smile[0]}) {
        w->addActions({stampa, pdf});
        // The enlarged photograph has a menu of its own, which takes these in.
        if (w != FotoMax)
            w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    // The tree's entries, for the node the menu was opened on (or the current one).
    QAction *stampaElenco_ = azione(Sistematica, "StampaElenco", QStringLiteral("Stampare l'elenco…"));
    QAction *pdfElenco = azione(Sistematica, "SalvaElencoPdf", QStringLiteral("Salvare l'elenco come PDF…"));
    auto nodo = [this](QAction *a) {
        const int n = a->data().toInt();
        a->setData(QVariant());
        return n > 0 ? n : Sistematica->indiceDi(Sistematica->currentItem());
    };
    connect(stampaElenco_, &QAction::triggered, this, [this, stampaElenco_, nodo] {
        const int n = nodo(stampaElenco_);
        gestore([this, n] { stampaElenco(n, false); });
    });
    connect(pdfElenco, &QAction::triggered, this, [this, pdfElenco, nodo] {
        const int n = nodo(pdfElenco);
        gestore([this, n] { stampaElenco(n, true); });
    });
    // The menu opened with the mouse is for the node under it; from the keyboard (the menu key,
    // Shift+F10), for the current node, shown under it.
    auto menuAlbero = [this, stampaElenco_, pdfElenco](QContextMenuEvent *e, bool suViewport) {
        QTreeWidgetItem *item = nullptr;
        QPoint dove;
        if (e->reason() == QContextMenuEvent::Mouse) {
            dove = suViewport ? e->pos() : Sistematica->viewport()->mapFrom(Sistematica, e->pos());
            item = Sistematica->itemAt(dove);
        } else {
            item = Sistematica->currentItem();
            if (item)
                dove = Sistematica->visualItemRect(item).bottomLeft();
        }
        const int n = Sistematica->indiceDi(item);
        if (n <= 0)
            return false;
        QMenu menu(Sistematica);
        menu.addAction(stampaElenco_);
        menu.addAction(pdfElenco);
        stampaElenco_->setData(n);
        pdfElenco->setData(n);
        if (!menu.exec(Sistematica->viewport()->mapToGlobal(dove))) {
            stampaElenco_->setData(QVariant());
            pdfElenco->setData(QVariant());
        }
        return true;
    };
    new FiltroMenu(Sistematica->viewport(), [menuAlbero](QContextMenuEvent *e) { return menuAlbero(e, true); });
    new FiltroMenu(Sistematica, [menuAlbero](QContextMenuEvent *e) { return menuAlbero(e, false); });

    // Ctrl+P: the checklist while the tree has the focus, the card anywhere else.
    QAction *ctrlP = azione(this, "StampaCtrlP", QStringLiteral("Stampa…"));
    ctrlP->setShortcut(QKeySequence::Print);
    ctrlP->setShortcutContext(Qt::WindowShortcut);
    addAction(ctrlP);
    connect(ctrlP, &QAction::triggered, this, [this] {
        if (Sistematica->hasFocus()) {
            const int n = Sistematica->indiceDi(Sistematica->currentItem());
            gestore([this, n] { stampaElenco(n, false); });
        } else {
            gestore([this] { stampaScheda(false); });
        }
    });
}

void Tesmi1::stampaScheda(bool pdf)
{
    const QString nome = testo(Genere) + QLatin1Char(' ') + testo(Specie);
    if (nome.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Nessuna specie è mostrata: sceglierne una dalla lista o dalle miniature, poi stamparne la scheda."),
               QString::fromUtf8(Messaggi::TitoloErrore));
        return;
    }
    const std::shared_ptr<Archivio> archivio = Archivio::apri(TesmiMod::PercorsoArchivio);
    const auto scheda = Scheda::leggi(*archivio, Percorsi::cartellaBase(), nome);
    if (!scheda) {
        MsgBox(QStringLiteral("La specie «%1» non è nell'archivio: non c'è una scheda da stampare.").arg(nome),
               QString::fromUtf8(Messaggi::TitoloErrore));
        return;
    }
    const std::vector<SchedaSpecie> schede{*scheda};
    const QString cartella = nomeCartellaBase();
    auto disegna = [&](QPagedPaintDevice &d, QPainter &p) {
        Scheda::disegna(d, p, schede, cartella);
        return true;
    };
    if (pdf)
        salvaPdf(this, QStringLiteral("Salvare la scheda come PDF"), Scheda::nomeFile(*scheda), scheda->nome, disegna);
    else
        stampaSuCarta(this, scheda->nome, disegna);
}

void Tesmi1::stampaElenco(int indice, bool pdf)
{
    if (!Sistematica->esiste(indice))
        return;
    Elenco::Nodo nodo{1, Sistematica->testo(indice)};
    for (int g = Sistematica->genitore(indice); g > 0; g = Sistematica->genitore(g))
        ++nodo.livello;
    const std::shared_ptr<Archivio> archivio = Archivio::apri(TesmiMod::PercorsoArchivio);
    const Elenco::Dati dati = Elenco::leggi(*archivio, nodo);
    const QString cartella = nomeCartellaBase();

    // A long list shows how far it is, and can be stopped.
    QProgressDialog avanzamento(QStringLiteral("Preparazione dell'elenco…"), QStringLiteral("Annulla"), 0, 0, this);
    avanzamento.setObjectName(QStringLiteral("AvanzamentoStampa"));
    avanzamento.setWindowTitle(QStringLiteral("Elenco delle specie"));
    avanzamento.setWindowModality(Qt::WindowModal);
    avanzamento.setMinimumDuration(500);
    auto disegna = [&](QPagedPaintDevice &d, QPainter &p) {
        return Elenco::disegna(d, p, dati, cartella, [&](int pagina, int pagine) {
            avanzamento.setMaximum(pagine);
            avanzamento.setLabelText(QStringLiteral("Pagina %1 di %2").arg(pagina).arg(pagine));
            avanzamento.setValue(pagina);
            return !avanzamento.wasCanceled();
        });
    };
    const QString titolo = QStringLiteral("Elenco - ") + nodo.nome;
    if (pdf)
        salvaPdf(this, QStringLiteral("Salvare l'elenco come PDF"), Elenco::nomeFile(nodo), titolo, disegna);
    else
        stampaSuCarta(this, titolo, disegna);
}
