#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QObject;

// The one way a control keeps a slow decode off the interface thread: the picture module decodes
// on the thread pool, and the result comes back on the interface thread, to a control that
// may have been destroyed or asked for another picture meanwhile. The caller tells a stale result
// from a current one (a request number of its own, captured in `arrivo`).
namespace DecodificaAltrove {

// As a photograph, or as a thumbnail, for which the camera's embedded one may serve (see
// Immagini::miniatura).
enum class Come { Fotografia, Miniatura };

// Decodes `file` drawn at `dimensione`, only the part `ritaglio` (invalid: all of it), on the
// thread pool; `arrivo` then runs on the interface thread with the picture (null: unreadable),
// unless `destinatario` is gone by then.
void avvia(QObject *destinatario, const QString &file, const QSize &dimensione, const QRect &ritaglio,
           std::function<void(const QImage &)> arrivo, Come come = Come::Fotografia);

} // namespace DecodificaAltrove
