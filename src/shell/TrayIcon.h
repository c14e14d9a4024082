#pragma once

#include "platform/MessageTarget.h"

#include <QString>

#include <memory>

class QSystemTrayIcon;

namespace zarpine {

// The notification-area icon: its picture (another one while notes are
// hidden), its tip with the note counts, and its clicks, which reach the
// tray window as the tray-icon message.
class TrayIcon {
public:
    explicit TrayIcon(const QString& title);
    ~TrayIcon();

    // Shows the icon; clicks are posted to window.
    void Show(QObject* window);
    void Hide();
    void Refresh(int total, int hidden);

    QString Tip() const { return tip; }
    bool HiddenPicture() const { return hiddenPicture; }

private:
    QString title;
    QString tip;
    bool hiddenPicture = false;
    std::unique_ptr<QSystemTrayIcon> icon;
};

} // namespace zarpine
