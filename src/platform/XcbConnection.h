#pragma once

#ifdef ZARPINE_WITH_X11
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace zarpine::xcb {

// Qt's own connection to the X server; nullptr off X11 or once the
// application has gone.
xcb_connection_t* Connection();
xcb_window_t Root(xcb_connection_t* c);

// A reply of the X server, freed as the protocol library asks.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

} // namespace zarpine::xcb
#endif
