#include "righe_condivise.h"

// Rows the last snapshot let go of go back to the archive that read them, which keeps them until
// it is asked something new; once the archive is gone they are freed.
struct RigheCondivise::Restituzione
{
    std::weak_ptr<Lasciate> dove;
    QString chiave;
    void operator()(const Recordset::Righe *r) const
    {
        std::unique_ptr<const Recordset::Righe> righe(r);
        if (const auto l = dove.lock()) {
            QMutexLocker k(&l->mutex);
            l->righe[chiave] = std::move(righe);
        }
    }
};

std::optional<Recordset> RigheCondivise::trova(const QString &chiave)
{
    const auto it = m_condivise.find(chiave);
    if (it == m_condivise.end())
        return std::nullopt;
    if (auto righe = it->second.lock())
        return Recordset(it->first, std::move(righe));
    QMutexLocker l(&m_lasciate->mutex);
    const auto lasciata = m_lasciate->righe.find(chiave);
    if (lasciata == m_lasciate->righe.end())
        return std::nullopt;
    std::shared_ptr<const Recordset::Righe> righe(lasciata->second.release(), Restituzione{m_lasciate, chiave});
    m_lasciate->righe.erase(lasciata);
    it->second = righe;
    return Recordset(it->first, std::move(righe));
}

void RigheCondivise::lasciaAndare()
{
    std::map<QString, std::unique_ptr<const Recordset::Righe>> daLiberare;
    {
        QMutexLocker l(&m_lasciate->mutex);
        daLiberare.swap(m_lasciate->righe);
    }
    // Freed here, outside the lock the snapshots' deleters take.
}

void RigheCondivise::registra(const QString &chiave, Recordset &righe)
{
    righe.affidaRighe(Restituzione{m_lasciate, chiave});
    for (auto it = m_condivise.begin(); it != m_condivise.end();)
        it = it->second.expired() ? m_condivise.erase(it) : std::next(it);
    m_condivise.insert(chiave, {righe.colonne(), righe.righe()});
}
