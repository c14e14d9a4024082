#include "shell/TrayIcon.h"

#include "notes/TrayMessages.h"
#include "platform/PictureIds.h"
#include "resources/Resources.h"

#include <QSystemTrayIcon>

namespace zarpine {

TrayIcon::TrayIcon(const QString& trayTitle) : title(trayTitle) {}

TrayIcon::~TrayIcon() = default;

void TrayIcon::Show(QObject* window) {
    icon = std::make_unique<QSystemTrayIcon>(Resources::Icon(picture::kTrayNormal));
    QObject::connect(
        icon.get(), &QSystemTrayIcon::activated, window, [window](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick)
                PostMessage(window, tray::kMsgTrayIcon, tray::kTrayIconId, tray::kMouseLeftDoubleClick);
            else if (reason == QSystemTrayIcon::Context)
                PostMessage(window, tray::kMsgTrayIcon, tray::kTrayIconId, tray::kMouseRightDown);
        });
    icon->show();
}

void TrayIcon::Hide() {
    if (icon)
        icon->hide();
    icon.reset();
}

void TrayIcon::Refresh(int total, int hidden) {
    tip = QStringLiteral("%1\r\nTotal: %2\r\nShown: %3\r\nHidden: %4")
              .arg(title)
              .arg(total)
              .arg(total - hidden)
              .arg(hidden);
    hiddenPicture = hidden > 0;
    if (icon) {
        icon->setIcon(Resources::Icon(hiddenPicture ? picture::kTrayHidden : picture::kTrayNormal));
        QString shown = tip;
        icon->setToolTip(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

} // namespace zarpine
