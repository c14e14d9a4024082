/*
 * Borrows the X connection of the running Qt application and finds the root window of the first
 * screen in its setup data.
 */
#include "platform/XcbConnection.h"

#ifdef ZARPINE_WITH_X11
#include <QGuiApplication>

namespace zarpine::xcb {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

} // namespace zarpine::xcb
#endif
