#include "immagini.h"

#include "cache_immagini.h"
#include "decodificatore.h"
#include "intestazione.h"
#include "lettura_file.h"
#include "segmenti.h"

#include <algorithm>
#include <cmath>

namespace Immagini {

static_assert(LetturaImmediata > Decodificatore::LavoroRapido, "a file judged by its head must decode off the interface thread");

namespace {

const QString DallaCamera = QStringLiteral("miniatura-camera");

QString chiaveFile(const QString &file, const LetturaFile::Identita &id)
{
    return QStringLiteral("%1|%2|%3").arg(file).arg(id.dimensione).arg(id.modificaNs);
}

QString chiaveImmagine(const QString &base, char tipo, const QSize &s, const QRect &r)
{
    return QStringLiteral("%1|%2|%3x%4|%5,%6,%7,%8").arg(base).arg(QLatin1Char(tipo)).arg(s.width()).arg(s.height())
        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The embedded thumbnail drawn at `dimensione`, when it is fit to stand for the photograph whose
// header is `h`: decided from the header alone.
QImage daMiniaturaExif(const Intestazione &h, const QSize &dimensione)
{
    if (h.miniaturaExif.isEmpty() || h.progressiva)
        return QImage();
    auto t = Intestazioni::leggi(h.miniaturaExif, true);
    if (!t || !t->jpeg || !Decodificatore::decodificabile(*t))
        return QImage();
    // It is stored as the photograph is, so it turns as the photograph does.
    t->orientamento = h.orientamento;
    const QSize mini = t->naturale(), foto = h.naturale();
    if (mini.width() < dimensione.width() || mini.height() < dimensione.height())
        return QImage();
    // Cameras write their thumbnail at the photograph's exact proportions (160 x 120 for 4:3) and
    // letterbox other shapes: a thumbnail of other proportions would show bands or a stretched
    // picture. A photograph cropped freely after it was taken is a fraction of a pixel off them
    // too, and its thumbnail shows the scene before the crop.
    if (qint64(mini.width()) * foto.height() != qint64(mini.height()) * foto.width())
        return QImage();
    // Nor is the thumbnail the picture once an editor has been at the file (see Intestazione).
    if (h.ritoccata)
        return QImage();
    return Decodificatore::decodifica(h.miniaturaExif, *t, dimensione, QRect());
}

// The header of `file` as the whole file gives it, judged once for every path that shows the file:
// readable within the bounds, or not. nullopt in `h`: unreadable.
struct Letto
{
    QString base;
    std::optional<QByteArray> dati;
    std::optional<Intestazione> h;
};

Letto leggiIntero(const QString &file)
{
    Letto l;
    LetturaFile::Identita letta;
    l.dati = LetturaFile::leggi(file, &letta);
    if (!l.dati)
        return l;
    l.base = chiaveFile(file, letta);
    l.h = Intestazioni::leggi(*l.dati, true);
    if (l.h && !Decodificatore::decodificabile(*l.h))
        l.h.reset();
    CacheImmagini::globale().conserva(l.base, l.h);
    return l;
}

// The verdict of a file's head alone, for a file too large to read whole where it is asked for
// (LetturaImmediata): the header within the bounds gives the natural size. Kept apart from the
// whole file's verdict, which alone can find the body cut off; the first decode gives that one.
std::optional<Intestazione> daTesta(const QString &file, const LetturaFile::Identita &id)
{
    CacheImmagini &cache = CacheImmagini::globale();
    const QString chiave = chiaveFile(file, id) + QStringLiteral("|testa");
    if (const auto noto = cache.intestazione(chiave))
        return *noto;
    // Every segment before the first scan, and the scan's own header after it.
    std::optional<Intestazione> h;
    if (const auto testa = LetturaFile::leggi(file, nullptr, Segmenti::TestaMassima + 1024)) {
        h = Intestazioni::leggi(*testa, false);
        if (h && !Decodificatore::decodificabile(*h))
            h.reset();
    }
    cache.conserva(chiave, h);
    return h;
}

Decodificata leggiEDecodifica(const QString &file, const QSize &dimensione, const QRect &ritaglio, bool esif,
                              Lente lente = Lente::Decodificate)
{
    const auto id = LetturaFile::identita(file);
    if (!id)
        return {};
    CacheImmagini &cache = CacheImmagini::globale();
    const auto noto = cache.intestazione(chiaveFile(file, *id));
    if (noto && !*noto)
        return {};
    if (noto) {
        const QString base = chiaveFile(file, *id);
        if (auto img = cache.immagine(chiaveImmagine(base, esif ? 'm' : 'f', dimensione, ritaglio)))
            return {(*noto)->naturale(), *img, !img->text(DallaCamera).isEmpty()};
        // A thumbnail left undecoded was decoded by its box as a photograph: a page seen again
        // finds it there without reading the file.
        if (esif && lente == Lente::Rimandate)
            if (auto img = cache.immagine(chiaveImmagine(base, 'f', dimensione, ritaglio)))
                return {(*noto)->naturale(), *img, false};
    }

    // A page's fill does not wait for a large file to be read: the box that shows it decodes it, on
    // another thread, where the camera's thumbnail may still serve.
    if (esif && lente == Lente::Rimandate && id->dimensione > LetturaImmediata) {
        const auto h = noto ? *noto : daTesta(file, *id);
        if (!h)
            return {};
        return {h->naturale(), QImage(), false, true};
    }

    // Every path reads the whole file and judges it by the same header, so the thumbnail page, the
    // viewer and every other box agree on a file: the camera's thumbnail stands for a photograph
    // only once the photograph's own body has been found whole.
    Letto l = leggiIntero(file);
    if (!l.h)
        return {};
    const QString chiave = chiaveImmagine(l.base, esif ? 'm' : 'f', dimensione, ritaglio);
    QImage img;
    if (esif && !ritaglio.isValid()) {
        img = daMiniaturaExif(*l.h, dimensione);
        if (!img.isNull())
            img.setText(DallaCamera, QStringLiteral("1"));   // kept with the picture in the cache
    }
    if (img.isNull() && lente == Lente::Rimandate && Decodificatore::lenta(*l.h, l.dati->size()))
        return {l.h->naturale(), QImage(), false, true};
    bool guasta = false;
    if (img.isNull())
        img = Decodificatore::decodifica(*l.dati, *l.h, dimensione, ritaglio, &guasta);
    if (img.isNull()) {
        // A header that promised more than the body holds: from now on the file is unreadable for
        // every path, as it was for this one. A request past the bounds says nothing of the file.
        if (guasta)
            cache.conserva(l.base, std::optional<Intestazione>());
        return {};
    }
    cache.conserva(chiave, img);
    return {l.h->naturale(), img, !img.text(DallaCamera).isEmpty()};
}

} // namespace

std::optional<QSize> naturale(const QString &file)
{
    const auto id = LetturaFile::identita(file);
    if (!id)
        return std::nullopt;
    CacheImmagini &cache = CacheImmagini::globale();
    if (const auto noto = cache.intestazione(chiaveFile(file, *id))) {
        if (!*noto)
            return std::nullopt;
        return (*noto)->naturale();
    }
    if (id->dimensione > LetturaImmediata) {
        const auto h = daTesta(file, *id);
        return h ? std::optional<QSize>(h->naturale()) : std::nullopt;
    }
    const Letto l = leggiIntero(file);
    if (!l.h)
        return std::nullopt;
    return l.h->naturale();
}

bool lenta(const QString &file, const QSize &dimensione, const QRect &ritaglio)
{
    const auto id = LetturaFile::identita(file);
    if (!id)
        return false;
    CacheImmagini &cache = CacheImmagini::globale();
    const QString base = chiaveFile(file, *id);
    const auto noto = cache.intestazione(base);
    if (!noto)
        return true;   // not even its header read yet: a file of any size
    if (!*noto || cache.immagine(chiaveImmagine(base, 'f', dimensione, ritaglio)))
        return false;
    return Decodificatore::lenta(**noto, id->dimensione);
}

Decodificata decodifica(const QString &file, const QSize &dimensione, const QRect &ritaglio)
{
    return leggiEDecodifica(file, dimensione, ritaglio, false);
}

Decodificata miniatura(const QString &file, const QSize &dimensione, const QRect &ritaglio, Lente lente)
{
    return leggiEDecodifica(file, dimensione, ritaglio, true, lente);
}

void svuotaCache()
{
    CacheImmagini::globale().svuota();
}

} // namespace Immagini
