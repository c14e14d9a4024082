#pragma once

#include "platform/IDesktop.h"

#include <cstdint>

namespace zarpine {

// EWMH: window titles from _NET_CLIENT_LIST, window levels through
// _NET_WM_STATE_ABOVE and _NET_WM_STATE_BELOW.
class X11Desktop final : public IDesktop {
public:
    X11Desktop();
    // True when the program runs on X11 and this desktop can be used.
    static bool Available();

    QStringList VisibleWindowTitles() override;
    void SetWindowLevel(QWindow* window, WindowLevel level) override;

private:
    uint32_t Atom(const char* name);
};

} // namespace zarpine
