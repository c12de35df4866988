#pragma once

// What every window test runs between two tests, so that none sees what an earlier one left:
// the windows (those Unload() left for later first), the archive cache, the picture cache and the
// folder listings. A test that writes a base folder, opens it, and writes another at the same
// temporary path would otherwise be served the first one's archive, pictures or file names.

#include "controls/finestra.h"
#include "controls/immagine.h"
#include "archive/archivio.h"
#include "archive/percorsi.h"

#include <QCoreApplication>
#include <QEvent>

inline void ripristinaTutto()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Finestre::scaricaTutte();
    Archivio::dimenticaCache();
    ImageBox::dimenticaCache();
    Percorsi::dimenticaElenchi();
}
