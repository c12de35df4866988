// The species card on paper: read from the archive as the atlas's card reads it, laid out for A4.

#include "scheda.h"

#include "classi.h"
#include "documento.h"
#include "foglio.h"
#include "archive/archivio.h"
#include "archive/percorsi.h"
#include "archive/query.h"
#include "pictures/immagini.h"
#include "pictures/ripieghi.h"

#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

namespace Scheda {

namespace {

// The card's colours on screen, kept on paper.
const QColor RossoScuro(192, 0, 0);
const QColor BluScuro(0, 0, 192);
const QColor Blu(0, 0, 255);
const QColor Navy(0, 0, 128);
const QColor Grigio(90, 90, 90);

// A column of the first row as text: Null, or a column the archive lacks, is the empty text.
QString colonna(const Recordset &rs, const char *nome)
{
    const QString c = QString::fromLatin1(nome);
    // Only the first row is read, and an empty recordset gives the empty text just as a missing
    // column does, so callers test for emptiness, never for presence.
    if (rs.RecordCount() == 0 || !rs.haColonna(c))
        return QString();
    return testo(rs.campo(c));
}

void leggiFoto(const Archivio &archivio, const QString &base, const QString &chiave, SchedaSpecie &s)
{
    const QString cartella = Percorsi::foto(base);
    Recordset foto = archivio.esegui(Query::FotoDellaSpecie.testo(), chiave);
    // Without a NomeFoto column there is nothing to find on disk, so the card gets no photographs;
    // a missing author or caption column only gives empty text through its index of -1.
    const int nome = int(foto.colonne().indexOf(QStringLiteral("NomeFoto"), 0));
    if (nome < 0)
        return;
    const int autore = int(foto.colonne().indexOf(QStringLiteral("AutoreFoto")));
    const int didascalia = int(foto.colonne().indexOf(QStringLiteral("DescrizioneFoto")));
    // The limit counts photographs kept, not rows read: with six rows of which the second is
    // unreadable, rows 1, 3, 4 and 5 fill the four places.
    for (int r = 0; r < foto.RecordCount() && int(s.foto.size()) < SchedaSpecie::MassimoFoto; ++r) {
        // A photograph that is missing or cannot be read is left out: on paper an empty frame or
        // the not-available picture would only take the place of the next one.
        const auto file = Ripieghi::leggibile(cartella, foto.testoCella(r, nome));
        if (!file)
            continue;
        s.foto.push_back({*file, autore >= 0 ? foto.testoCella(r, autore).trimmed() : QString(),
                          didascalia >= 0 ? foto.testoCella(r, didascalia).trimmed() : QString()});
    }
}

void disegnaClasse(Foglio &f, const Classi::Classe &k, double destra, double y, double fascia)
{
    QPainter &p = f.painter();
    const double lato = f.mm(14);
    p.save();
    // Centred in the band that ends at destra: a 30 mm band and a 14 mm side put the picture 8 mm
    // in; save and restore keep this transform off the text drawn next.
    p.translate(destra - fascia + (fascia - lato) / 2, y);
    p.scale(lato / 32.0, lato / 32.0);
    Classi::disegna(p, k.pericolo);
    p.restore();
    f.riga(QString::fromUtf8(k.nome), Foglio::carattere(8, true), Qt::black, destra - fascia, y + lato + f.mm(1), fascia,
         Qt::AlignHCenter);
}

void disegnaNome(Foglio &f, const SchedaSpecie &s, double larghezza)
{
    const QFont fn = Foglio::carattere(18, true);
    const QFont fa = Foglio::carattere(12);
    const QString autore = s.autore.trimmed();
    QPainter &p = f.painter();
    const QFontMetricsF mn(fn, p.device()), ma(fa, p.device());
    const double wn = mn.horizontalAdvance(s.nome);
    const double wa = autore.isEmpty() ? 0.0 : ma.horizontalAdvance(QLatin1Char(' ') + autore);
    // The width with the author counts its leading blank; when the two don't fit beside the class
    // picture, scorri wraps each on lines of its own, and an empty author draws nothing.
    if (wn + wa > larghezza) {
        f.scorri(s.nome, fn, RossoScuro, f.area().left(), larghezza);
        f.scorri(autore, fa, RossoScuro, f.area().left(), larghezza);
        return;
    }
    // Name and author on one baseline, the author in the lighter type.
    const double base = f.y() + mn.ascent();
    p.setFont(fn);
    p.setPen(RossoScuro);
    p.drawText(QPointF(f.area().left(), base), s.nome);
    if (!autore.isEmpty()) {
        p.setFont(fa);
        p.drawText(QPointF(f.area().left() + wn, base), QLatin1Char(' ') + autore);
    }
    f.setY(f.y() + mn.lineSpacing());
}

void disegnaFoto(Foglio &f, const std::vector<SchedaSpecie::Foto> &foto)
{
    if (foto.empty())
        return;
    QPainter &p = f.painter();
    const QRectF a = f.area();
    const double spazio = f.mm(6);
    // On A4's 180 mm text area, one photograph gets a centred box 108 by 81 mm; two or more go in
    // pairs of boxes 87 by 65.25 mm, 6 mm apart.
    const int colonne = foto.size() == 1 ? 1 : 2;
    const double w = colonne == 1 ? a.width() * 0.6 : (a.width() - spazio) / 2;
    const double h = w * 0.75;
    const QFont fd = Foglio::carattere(8);
    const QFont fa = Foglio::carattere(8, false, true);
    const double didascalie = 2 * f.altezzaRiga(fd) + f.mm(1);
    for (size_t i = 0; i < foto.size(); i += size_t(colonne)) {
        // A whole row of boxes with their two caption lines must fit, else the row starts on a new
        // sheet, so a photograph is never parted from its captions.
        f.assicura(h + didascalie);
        for (size_t j = i; j < std::min(foto.size(), i + size_t(colonne)); ++j) {
            const SchedaSpecie::Foto &ft = foto[j];
            const double x = colonne == 1 ? a.left() + (a.width() - w) / 2 : a.left() + double(j - i) * (w + spazio);
            // The photograph fitted in its box, decoded at the size it is printed at DpiImmagini:
            // the writer keeps the pixels it is given, compressed as JPEG.
            QRectF r(x, f.y(), w, h);
            if (const auto n = Immagini::naturale(ft.file); n && !n->isEmpty()) {
                QSizeF dentro = QSizeF(*n).scaled(QSizeF(w, h), Qt::KeepAspectRatio);
                r = QRectF(x + (w - dentro.width()) / 2, f.y() + (h - dentro.height()) / 2, dentro.width(), dentro.height());
                // A 4:3 picture fills an 87 by 65.25 mm box exactly and is decoded at 1028 by 771
                // pixels; the floor of one pixel keeps a very thin side from asking for none.
                const QSize pixel(std::max(1, Foglio::pixelImmagine(f.inMm(r.width()))),
                                  std::max(1, Foglio::pixelImmagine(f.inMm(r.height()))));
                const QImage img = Immagini::decodifica(ft.file, pixel).immagine;
                // A picture whose size or pixels cannot be read leaves its box blank, but its
                // captions are still drawn and its space kept.
                if (!img.isNull())
                    p.drawImage(r, img);
            }
            const double yt = f.y() + h + f.mm(1);
            if (!ft.autore.isEmpty())
                f.riga(QStringLiteral("Foto: ") + ft.autore, fa, Grigio, x, yt, w);
            // The caption always takes the second line, under the author's place even when no
            // author is shown.
            f.riga(ft.didascalia, fd, Qt::black, x, yt + f.altezzaRiga(fa), w);
        }
        f.setY(f.y() + h + didascalie + f.mm(3));
    }
}

void disegnaUna(Foglio &f, const SchedaSpecie &s)
{
    const QRectF a = f.area();
    QStringList percorso;
    for (const QString &livello : {s.divisione, s.classe, s.famiglia, s.genere})
        if (!livello.trimmed().isEmpty())
            percorso << livello.trimmed();
    const QFont fp = Foglio::carattere(9);
    f.riga(percorso.join(QStringLiteral(" › ")), fp, Grigio, a.left(), f.y(), a.width());
    f.setY(f.y() + f.altezzaRiga(fp) + f.mm(2));

    // The class picture takes the top right corner; name and meaning the width beside it.
    const double fascia = f.mm(30);
    double larghezza = a.width();
    double sottoClasse = f.y();
    if (const Classi::Classe *k = Classi::trova(s.com)) {
        disegnaClasse(f, *k, a.right(), f.y(), fascia);
        larghezza -= fascia + f.mm(2);
        // The class band's bottom: the 14 mm picture, the 1 mm gap and its 8-point bold name, as
        // disegnaClasse draws them; name and meaning get the width less 32 mm, 148 mm on A4.
        sottoClasse = f.y() + f.mm(15) + f.altezzaRiga(Foglio::carattere(8, true));
    }
    disegnaNome(f, s, larghezza);
    f.scorri(s.significato.trimmed(), Foglio::carattere(10, false, true), BluScuro, a.left(), larghezza);
    // The synonyms start below the lower of the text and the class band; with no class,
    // sottoClasse is the top of the name and changes nothing.
    f.setY(std::max(f.y(), sottoClasse) + f.mm(2));
    if (!s.sinonimi.isEmpty())
        f.scorri(QStringLiteral("Sinonimi: ") + s.sinonimi.join(QStringLiteral("; ")), Foglio::carattere(10), Blu,
                 a.left(), a.width());
    f.setY(f.y() + f.mm(2));
    QPainter &p = f.painter();
    p.setPen(QPen(Grigio, f.mm(0.2)));
    p.drawLine(QPointF(a.left(), f.y()), QPointF(a.right(), f.y()));
    f.setY(f.y() + f.mm(4));

    disegnaFoto(f, s.foto);
    f.scorri(s.descrizione.trimmed(), Foglio::carattere(10.5), Navy, a.left(), a.width(), true);
}

} // namespace

std::optional<SchedaSpecie> leggi(const Archivio &archivio, const QString &base, const QString &nome)
{
    Recordset rs = archivio.esegui(Query::SpeciePerListaGeneri.testo(), nome);
    if (rs.RecordCount() == 0) {
        // A name not in the species table is looked up by SpecieDellaFoto; a synonym found that
        // way is shown as it stands, since only the first query's row is tested for Sin.
        rs = archivio.esegui(Query::SpecieDellaFoto.testo(), nome);
        if (rs.RecordCount() == 0)
            return std::nullopt;
    } else if (colonna(rs, "Sin") == QLatin1String("SIN")) {
        // A synonym opens its valid species, as in the atlas; when that is missing, its own row.
        const QString valido = colonna(rs, "GenereValido") + QLatin1Char(' ') + colonna(rs, "SpecieValida");
        Recordset v = archivio.esegui(Query::SpeciePerListaGeneri.testo(), valido);
        if (v.RecordCount() > 0)
            rs = v;
    }
    SchedaSpecie s;
    s.divisione = colonna(rs, "Divisione");
    s.classe = colonna(rs, "Classe");
    s.famiglia = colonna(rs, "Famiglia");
    s.genere = colonna(rs, "Genere");
    s.nome = s.genere + QLatin1Char(' ') + colonna(rs, "Specie");
    s.autore = colonna(rs, "Autore");
    s.significato = colonna(rs, "Significato");
    s.descrizione = colonna(rs, "DescrizioneSpecie");
    s.com = colonna(rs, "Com");
    const QString id = colonna(rs, "IDSpecie");
    // Synonyms are looked up by the species' id only; each row's first column is taken in the
    // query's order.
    if (!id.isEmpty()) {
        const Recordset sin = archivio.esegui(Query::Sinonimi.testo(), id);
        for (int r = 0; r < sin.RecordCount(); ++r)
            s.sinonimi << sin.testoCella(r, 0);
    }
    QString chiave = colonna(rs, "ListaGeneri");
    // Photographs are keyed by the ListaGeneri column, or by the composed name when that is empty.
    if (chiave.isEmpty())
        chiave = s.nome;
    leggiFoto(archivio, base, chiave, s);
    return s;
}

void disegna(QPagedPaintDevice &dispositivo, QPainter &painter, const std::vector<SchedaSpecie> &schede,
             const QString &cartella)
{
    Foglio f(dispositivo, painter);
    // The date is formatted once as day, Italian month name and four-digit year, and every sheet's
    // footer shows that same text.
    const QString data = QLocale(QLocale::Italian, QLocale::Italy).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    const SchedaSpecie *corrente = nullptr;
    f.disegnaPiede = [&](Foglio &g) {
        const QRectF b = g.piede();
        const QFont fp = Foglio::carattere(8);
        QPainter &p = g.painter();
        p.setPen(QPen(Grigio, g.mm(0.2)));
        p.drawLine(QPointF(b.left(), b.top() + g.mm(2)), QPointF(b.right(), b.top() + g.mm(2)));
        const double y = b.top() + g.mm(3);
        // The folder's text is cut at 70% of the width, so a long name ends in an ellipsis before
        // reaching the date on the right.
        g.riga(QStringLiteral("Tesmi · cartella %1").arg(cartella), fp, Grigio, b.left(), y, b.width() * 0.7);
        g.riga(data, fp, Grigio, b.left(), y, b.width(), Qt::AlignRight);
    };
    f.disegnaTestata = [&](Foglio &g) {
        if (!corrente)
            return;
        const QFont ft = Foglio::carattere(9, false, true);
        g.riga(corrente->nome + QStringLiteral(" (segue)"), ft, Grigio, g.area().left(), g.y(), g.area().width());
        g.setY(g.y() + g.altezzaRiga(ft) + g.mm(3));
    };
    for (size_t i = 0; i < schede.size(); ++i) {
        if (i > 0) {
            // Cleared before the break so a new card's first sheet gets no "(segue)" line, then
            // set so sheets begun inside disegnaUna repeat this card's name.
            corrente = nullptr;
            f.nuovaPagina();
        }
        corrente = &schede[i];
        disegnaUna(f, schede[i]);
    }
    // nuovaPagina draws the footer of each sheet it ends; the last sheet's footer comes only from
    // here.
    f.chiudi();
}

QString nomeFile(const SchedaSpecie &s)
{
    return Documento::nomeFile(s.nome.trimmed());
}

} // namespace Scheda
