/*
 * Passes addresses and documents to the desktop's handlers and starts programs as processes of
 * their own.
 */
#include "platform/DesktopShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace zarpine {

bool DesktopShellOpen::OpenUrl(const QString& url) {
    // Completes what a user types: "example.org" becomes an http address.
    QUrl target = QUrl::fromUserInput(url);
    if (!target.isValid())
        return false;
    return QDesktopServices::openUrl(target);
}

bool DesktopShellOpen::OpenDocument(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (IsProgram(path))
        return RunExecutable(info.absoluteFilePath(), {});
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool DesktopShellOpen::RunExecutable(const QString& program, const QStringList& arguments) {
    // Detached, the program outlives this one; true means only that it started. It runs in its own
    // folder.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

} // namespace zarpine
