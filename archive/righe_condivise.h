#pragma once

// The rows of the queries answered so far, shared: the archive never changes, so a query asked
// again while another view still holds its rows gets those rows (the atlas asks for every
// photograph twice as it opens), and rows no view holds any more are kept until the archive is
// asked a query it has no rows for: a window closed and opened again asks the same queries and
// gets them back without reading. Not locked: the archive calls it under its own lock.

#include "recordset.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class RigheCondivise
{
public:
    // The rows kept for `chiave` (a query and its value), if a view holds them or they were let go
    // of since the last query that had none.
    std::optional<Recordset> trova(const QString &chiave);
    // Frees the rows kept for a reopening: something new is asked, and they go before it is read.
    void lasciaAndare();
    // Takes over the rows just read for `chiave`: the recordset's snapshot hands them back here
    // when the last view lets go of them.
    void registra(const QString &chiave, Recordset &righe);

private:
    QHash<QString, std::pair<QStringList, std::weak_ptr<const Recordset::Righe>>> m_condivise;
    // Shared with the snapshots' deleters, which may run after the archive is gone.
    struct Lasciate
    {
        QMutex mutex;
        std::map<QString, std::unique_ptr<const Recordset::Righe>> righe;
    };
    std::shared_ptr<Lasciate> m_lasciate = std::make_shared<Lasciate>();
    struct Restituzione;
};
