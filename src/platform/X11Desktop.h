#pragma once

#include "platform/IDesktop.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace zarpine {

// EWMH: window titles from _NET_CLIENT_LIST, window levels through
// _NET_WM_STATE_ABOVE and _NET_WM_STATE_BELOW, the active window from
// _NET_ACTIVE_WINDOW on the root window.
class X11Desktop final : public IDesktop, public QAbstractNativeEventFilter {
public:
    X11Desktop();
    ~X11Desktop() override;
    // True when the program runs on X11 and this desktop can be used.
    static bool Available();

    QStringList VisibleWindowTitles() override;
    void SetWindowLevel(QWindow* window, WindowLevel level) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    uint32_t Atom(const char* name);
    void ReportActiveWindow();

    uint32_t activeWindowAtom = 0;
};

} // namespace zarpine
