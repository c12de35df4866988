/*
 * Keeps one process-wide pair of QCaches behind a single mutex. One holds decoded images, costed
 * in kilobytes against BudgetByte; the other holds headers, costed one each, so at most
 * IntestazioniMassime are held.
 */
#include "cache_immagini.h"

#include <algorithm>
#include <climits>

CacheImmagini::CacheImmagini()
    : m_immagini(BudgetByte / 1024), m_intestazioni(IntestazioniMassime)
{
}

CacheImmagini &CacheImmagini::globale()
{
    static CacheImmagini c;
    return c;
}

std::optional<QImage> CacheImmagini::immagine(const QString &chiave)
{
    QMutexLocker lock(&m_mutex);
    // The copy is taken under the lock, since a concurrent insert may evict and delete the cached
    // object.
    if (const QImage *img = m_immagini.object(chiave))
        return *img;
    return std::nullopt;
}

void CacheImmagini::conserva(const QString &chiave, const QImage &img)
{
    // Cost in KB, so the budget fits QCache's int whatever it is.
    const qint64 kb = std::max<qint64>(1, img.sizeInBytes() / 1024);
    QMutexLocker lock(&m_mutex);
    m_immagini.insert(chiave, new QImage(img), qsizetype(std::min<qint64>(kb, INT_MAX)));
}

std::optional<std::optional<Intestazione>> CacheImmagini::intestazione(const QString &chiave)
{
    QMutexLocker lock(&m_mutex);
    if (const auto *h = m_intestazioni.object(chiave))
        return *h;
    return std::nullopt;
}

void CacheImmagini::conserva(const QString &chiave, const std::optional<Intestazione> &h)
{
    std::optional<Intestazione> copia = h;
    // The header cache keeps what sizes a box, not a thumbnail's bytes.
    if (copia)
        copia->miniaturaExif.clear();
    QMutexLocker lock(&m_mutex);
    m_intestazioni.insert(chiave, new std::optional<Intestazione>(std::move(copia)));
}

void CacheImmagini::svuota()
{
    QMutexLocker lock(&m_mutex);
    m_immagini.clear();
    m_intestazioni.clear();
}
