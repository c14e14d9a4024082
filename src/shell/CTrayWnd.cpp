#include "shell/CTrayWnd.h"

#include "shell/TrayMessages.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

namespace zarpine {

CTrayWnd::CTrayWnd(IRegistry& registry) : QWidget(nullptr, Qt::Tool), folder(registry) {
    setWindowTitle(QStringLiteral("Kestrane Zarpine"));
    setObjectName(QStringLiteral("Kestrane Zarpine"));
    Map(tray::kMsgTrayIcon, [this](WParam w, LParam l) { return OnTrayIcon(w, l); });
}

CTrayWnd::~CTrayWnd() = default;

int CTrayWnd::StartUp() {
    const DataFolder::Result prepared = folder.PrepareDataFolder();
    if (prepared == DataFolder::Result::Failure)
        return kStartFailed;
    if (!folder.WriteVersionFile())
        return kStartFailed;
    return kStartRun;
}

LResult CTrayWnd::OnTrayIcon(WParam wParam, LParam lParam) {
    if (wParam != tray::kTrayIconId)
        return 0;
    if (lParam == tray::kMouseRightDown)
        OpenTrayMenu();
    return 0;
}

void CTrayWnd::OpenTrayMenu() {
    ++trayMenuRequests;
    if (QApplication::platformName() == QStringLiteral("offscreen"))
        return;
    QMenu menu;
    menu.addAction(QStringLiteral("Exit"), qApp, &QApplication::quit);
    menu.exec(QCursor::pos());
}

} // namespace zarpine
