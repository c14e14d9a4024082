/*
 * Tells programs from documents by the file system alone; QFileInfo follows links, so a link is
 * judged by its target.
 */
#include "platform/IShellOpen.h"

#include <QFileInfo>

namespace zarpine {

bool IShellOpen::IsProgram(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace zarpine
