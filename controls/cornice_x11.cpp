#include "cornice_x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace CorniceX11 {

namespace {
template <class T>
using Risposta = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atomo(xcb_connection_t *c)
{
    static const xcb_atom_t a = [c] {
        const char nome[] = "_NET_FRAME_EXTENTS";
        Risposta<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nome - 1, nome), nullptr),
                                            &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return a;
}
} // namespace

QMargins estensioni(const QWidget *finestra)
{
    // Only Qt's X11 platform: the headless one may answer the same interface without a server.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow *w = finestra->windowHandle();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !w || !w->handle())
        return {};
    const xcb_atom_t a = atomo(c);
    if (a == XCB_ATOM_NONE)
        return {};
    Risposta<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(w->winId()), a, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!r || r->type != XCB_ATOM_CARDINAL || r->format != 32 || xcb_get_property_value_length(r.get()) != 16)
        return {};
    const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r.get()));
    // Device pixels, in the order left, right, top, bottom; rounded up, so a frame is never
    // thought thinner than it is.
    const qreal dpr = w->devicePixelRatio();
    const auto px = [dpr](quint32 d) { return int(std::ceil(d / dpr)); };
    return QMargins(px(v[0]), px(v[2]), px(v[1]), px(v[3]));
}

} // namespace CorniceX11
