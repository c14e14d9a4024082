#pragma once

#include "platform/IDesktop.h"

#include <QAbstractNativeEventFilter>

#include <QSet>

#include <cstdint>

namespace zarpine {

// EWMH: window titles from _NET_CLIENT_LIST, window levels through
// _NET_WM_STATE_ABOVE and _NET_WM_STATE_BELOW, the active window from
// _NET_ACTIVE_WINDOW on the root window; title changes from property,
// map and destroy events of the client windows.
class X11Desktop final : public IDesktop, public QAbstractNativeEventFilter {
public:
    X11Desktop();
    ~X11Desktop() override;
    // True when the program runs on X11 and this desktop can be used.
    static bool Available();

    QStringList VisibleWindowTitles() override;
    void SetWindowLevel(QWindow* window, WindowLevel level) override;
    bool ReportsTitleChanges() const override { return watching; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    uint32_t Atom(const char* name);
    void ReportActiveWindow();
    // Asks the server for title, map and destroy events of every client window.
    void WatchClients();

    uint32_t activeWindowAtom = 0;
    uint32_t clientListAtom = 0;
    uint32_t netNameAtom = 0;
    bool watching = false;
    QSet<uint32_t> watchedClients;
};

} // namespace zarpine
