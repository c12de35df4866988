#pragma once

#include "intestazione.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>
#include <optional>

// Recently decoded pictures and recently read headers, shared by every box and every thread:
// paging back to a page just seen, or showing again a photograph just stepped away from, costs
// no decode. Keys carry the file's size and time, so a file replaced under its name is read anew.
//
// Budget: 32 MB of decoded pixels, room for some 900 thumbnails or thirty enlarged photographs,
// and a fifth of the 160 MB the whole program may hold at the largest archive.
class CacheImmagini
{
public:
    static constexpr qint64 BudgetByte = 32LL * 1024 * 1024;
    static constexpr int IntestazioniMassime = 4096;

    static CacheImmagini &globale();

    std::optional<QImage> immagine(const QString &chiave);
    void conserva(const QString &chiave, const QImage &img);

    // A header read before: nullopt when unknown; an empty inner optional when it was unreadable.
    std::optional<std::optional<Intestazione>> intestazione(const QString &chiave);
    void conserva(const QString &chiave, const std::optional<Intestazione> &h);

    void svuota();

private:
    CacheImmagini();
    QMutex m_mutex;
    QCache<QString, QImage> m_immagini;
    QCache<QString, std::optional<Intestazione>> m_intestazioni;
};
