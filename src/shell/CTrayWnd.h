#pragma once

#include "platform/MessageTarget.h"
#include "shell/DataFolder.h"

#include <QWidget>

namespace zarpine {

class IRegistry;

// The hidden tray window: owner of the tray icon and menu, the note
// registry and the main thread's timers. It is never shown.
class CTrayWnd : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    static constexpr int kStartFailed = 0;
    static constexpr int kStartRun = 1;
    static constexpr int kStartQuiet = 2;

    explicit CTrayWnd(IRegistry& registry);
    ~CTrayWnd() override;

    // Brings the program up; 0 failed, 1 run the message loop, 2 end quietly.
    int StartUp();

    DataFolder& Folder() { return folder; }
    // How often the tray menu was asked for (a click or a second start).
    int TrayMenuRequests() const { return trayMenuRequests; }

private:
    LResult OnTrayIcon(WParam wParam, LParam lParam);
    void OpenTrayMenu();

    DataFolder folder;
    int trayMenuRequests = 0;
};

} // namespace zarpine
