#include "immagini.h"

#include "cache_immagini.h"
#include "decodificatore.h"
#include "intestazione.h"
#include "lettura_file.h"

#include <cmath>

namespace Immagini {

namespace {

// The head of a camera file holds its EXIF block (at most 64 KB) and the tables before the scan.
constexpr qint64 TestaFile = 160 * 1024;

QString chiaveFile(const QString &file, const LetturaFile::Identita &id)
{
    return QStringLiteral("%1|%2|%3").arg(file).arg(id.dimensione).arg(id.modificaNs);
}

QString chiaveImmagine(const QString &base, char tipo, const QSize &s, const QRect &r)
{
    return QStringLiteral("%1|%2|%3x%4|%5,%6,%7,%8").arg(base).arg(QLatin1Char(tipo)).arg(s.width()).arg(s.height())
        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The embedded thumbnail drawn at `dimensione`, when it is fit to stand for the photograph.
QImage daMiniaturaExif(const Intestazione &h, const QSize &dimensione)
{
    if (h.miniaturaExif.isEmpty())
        return QImage();
    auto t = Intestazioni::leggi(h.miniaturaExif, true);
    if (!t || !t->jpeg)
        return QImage();
    // It is stored as the photograph is, so it turns as the photograph does.
    t->orientamento = h.orientamento;
    const QSize mini = t->naturale(), foto = h.naturale();
    if (mini.width() < dimensione.width() || mini.height() < dimensione.height())
        return QImage();
    const double rapportoMini = double(mini.width()) / mini.height();
    const double rapportoFoto = double(foto.width()) / foto.height();
    // Cameras write 160 x 120 for 4:3 photographs and letterbox other shapes: a thumbnail of other
    // proportions would show bands or a stretched picture.
    if (std::abs(rapportoMini - rapportoFoto) > 0.01 * rapportoFoto)
        return QImage();
    return Decodificatore::decodifica(h.miniaturaExif, *t, dimensione, QRect());
}

Decodificata leggiEDecodifica(const QString &file, const QSize &dimensione, const QRect &ritaglio, bool esif)
{
    const auto id = LetturaFile::identita(file);
    if (!id)
        return {};
    const QString base = chiaveFile(file, *id);
    CacheImmagini &cache = CacheImmagini::globale();
    const QString chiave = chiaveImmagine(base, esif ? 'm' : 'f', dimensione, ritaglio);
    const auto noto = cache.intestazione(base);
    if (noto && !*noto)
        return {};
    if (noto) {
        if (auto img = cache.immagine(chiave))
            return {(*noto)->naturale(), *img};
    }

    // A thumbnail from the camera's own: the head of the file is enough. A body cut off further on
    // goes unseen here until the photograph itself is shown. A file no longer than the head was
    // read whole: the photograph is decoded from it, not read a second time.
    LetturaFile::Identita letta;
    std::optional<QByteArray> dati;
    std::optional<Intestazione> h;
    if (esif && !ritaglio.isValid()) {
        if (auto testa = LetturaFile::leggi(file, &letta, TestaFile)) {
            const bool intera = testa->size() >= letta.dimensione;
            h = Intestazioni::leggi(*testa, intera);
            if (h && Decodificatore::decodificabile(*h)) {
                QImage img = daMiniaturaExif(*h, dimensione);
                if (!img.isNull()) {
                    cache.conserva(chiave, img);
                    return {h->naturale(), img};
                }
            }
            if (intera)
                dati = std::move(testa);
            else
                h.reset();
        }
    }

    if (!dati) {
        dati = LetturaFile::leggi(file, &letta);
        if (!dati)
            return {};
        h = Intestazioni::leggi(*dati, true);
    }
    const QString baseLetta = chiaveFile(file, letta);
    if (h && !Decodificatore::decodificabile(*h))
        h.reset();
    cache.conserva(baseLetta, h);
    if (!h)
        return {};
    QImage img = Decodificatore::decodifica(*dati, *h, dimensione, ritaglio);
    if (img.isNull())
        return {};
    cache.conserva(chiaveImmagine(baseLetta, esif ? 'm' : 'f', dimensione, ritaglio), img);
    return {h->naturale(), img};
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
    LetturaFile::Identita letta;
    const auto dati = LetturaFile::leggi(file, &letta);
    if (!dati)
        return std::nullopt;
    auto h = Intestazioni::leggi(*dati, true);
    if (h && !Decodificatore::decodificabile(*h))
        h.reset();
    cache.conserva(chiaveFile(file, letta), h);
    if (!h)
        return std::nullopt;
    return h->naturale();
}

Decodificata decodifica(const QString &file, const QSize &dimensione, const QRect &ritaglio)
{
    return leggiEDecodifica(file, dimensione, ritaglio, false);
}

Decodificata miniatura(const QString &file, const QSize &dimensione, const QRect &ritaglio)
{
    return leggiEDecodifica(file, dimensione, ritaglio, true);
}

void svuotaCache()
{
    CacheImmagini::globale().svuota();
}

} // namespace Immagini
