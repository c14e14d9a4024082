/*
 * Finds the installed manual and hands it to the desktop to open, with a message box when either
 * step fails.
 */
#include "shell/HelpFile.h"

#include "platform/PictureIds.h"
#include "platform/Services.h"
#include "platform/UserMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace zarpine {

QString HelpFile::Path() {
    const QString relative = QString::fromLatin1(kRelativePath);
    const QFileInfo beside(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/") + relative));
    // The copy beside the program wins over one in the system folders, so a program run from its
    // build tree shows its own manual. The canonical path also removes the "../" from the result.
    if (beside.isFile())
        return beside.canonicalFilePath();
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
}

bool HelpFile::Open(QWidget* owner) {
    const QString path = Path();
    // An empty path is never passed to the desktop; a missing manual and a failed opening end in
    // the same message.
    if (!path.isEmpty() && Services::ShellOpen().OpenDocument(path))
        return true;
    UserMessages::ShowMessage(owner, QStringLiteral("Error"), QString(),
                              QStringLiteral("Unable to open the help file %1")
                                  .arg(QFileInfo(QString::fromLatin1(kRelativePath)).fileName()),
                              picture::kExclamation);
    return false;
}

} // namespace zarpine
