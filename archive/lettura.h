#pragma once

// One read of one archive file, by whichever thread asked for it first: a preparation started
// while the menu shows, or an opening. Whoever asks for the same file meanwhile waits for this
// read rather than making another; its end is the archive or the error every waiter gets.

#include "avanzamento.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <exception>
#include <memory>

class Archivio;

class Lettura
{
public:
    Lettura(const QString &chiave, bool preparazione) : m_chiave(chiave), m_preparazione(preparazione) {}

    // The file's path, size and modification time, as FileArchivio::controlla() gave them.
    const QString &chiave() const { return m_chiave; }
    // Started ahead of any opening (Archivio::prepara).
    bool preparazione() const { return m_preparazione; }

    // The table being read now, empty before the first is named.
    QString tabella() const { return m_avanzamento.tabella(); }
    // Gives the read up: the Access reader is ended, the archive is not kept, and whoever waits
    // gets LetturaAnnullata.
    void annulla() { m_avanzamento.annulla(); }
    bool annullata() const { return m_avanzamento.annullata(); }

    bool finita() const
    {
        QMutexLocker l(&m_mutex);
        return m_finita;
    }
    // Blocks the calling thread until the read ends.
    void attendi() const
    {
        QMutexLocker l(&m_mutex);
        while (!m_finita)
            m_fine.wait(&m_mutex);
    }
    // After the end: the archive read, or the read's error thrown again.
    std::shared_ptr<Archivio> risultato() const
    {
        QMutexLocker l(&m_mutex);
        if (m_errore)
            std::rethrow_exception(m_errore);
        return m_archivio;
    }

    // For the archive's own use.
    Avanzamento &avanzamento() { return m_avanzamento; }
    void concludi(std::shared_ptr<Archivio> archivio, std::exception_ptr errore)
    {
        QMutexLocker l(&m_mutex);
        m_archivio = std::move(archivio);
        m_errore = std::move(errore);
        m_finita = true;
        m_fine.wakeAll();
    }

private:
    const QString m_chiave;
    const bool m_preparazione;
    Avanzamento m_avanzamento;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_fine;
    bool m_finita = false;
    std::shared_ptr<Archivio> m_archivio;
    std::exception_ptr m_errore;
};
