#pragma once

#include <QMargins>

class QWidget;

// The frame an X11 window manager says it gave a window (_NET_FRAME_EXTENTS), in Qt's pixels.
// Qt reads the same property, but keeps what it found before the window manager had set it (no
// frame) until some later event makes it look again; this is read afresh each time. Null when the
// platform is not X11, the window does not exist yet, or no window manager has framed it.
namespace CorniceX11 {

QMargins estensioni(const QWidget *finestra);

} // namespace CorniceX11
