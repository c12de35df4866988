#pragma once

// How far one read of an archive has come, and the user's wish to stop it: shared between the
// thread that reads and the one that waits for it (and shows the table being read).

#include "errore_archivio.h"

#include <QMutex>
#include <QString>

#include <atomic>

class Avanzamento
{
public:
    void annulla() { m_annullata.store(true, std::memory_order_relaxed); }
    bool annullata() const { return m_annullata.load(std::memory_order_relaxed); }
    // Throws LetturaAnnullata once the read was given up: called between the steps of a read.
    void verifica() const
    {
        if (annullata())
            throw LetturaAnnullata();
    }

    void setTabella(const QString &t)
    {
        QMutexLocker l(&m_mutex);
        m_tabella = t;
    }
    // The table being read now; empty before the first.
    QString tabella() const
    {
        QMutexLocker l(&m_mutex);
        return m_tabella;
    }

private:
    std::atomic<bool> m_annullata{false};
    mutable QMutex m_mutex;
    QString m_tabella;
};
