#include "storage/DurableFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zarpine {

namespace {

bool SyncPath(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool DurableFile::Replace(const QString& from, const QString& to) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (std::rename(src.constData(), dst.constData()) == 0) {
        // The rename is done; a folder that cannot be synced still holds one of the two files.
        SyncFolder(QFileInfo(to).absolutePath());
        return true;
    }
    if (errno != EXDEV)
        return false;
    // Another volume: copy next to the target, sync, then rename there.
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
    if (!SyncPath(QFile::encodeName(part), O_RDONLY) ||
        std::rename(QFile::encodeName(part).constData(), dst.constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    SyncFolder(QFileInfo(to).absolutePath());
    QFile::remove(from);
    return true;
}

bool DurableFile::Publish(const QString& from, const QString& to) {
    const QByteArray src = QFile::encodeName(from);
    if (!SyncPath(src, O_RDONLY))
        return false;
    const QByteArray dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system without the no-replace rename: a hard link never replaces a name either.
        if (::link(src.constData(), dst.constData()) != 0)
            return false;
        ::unlink(src.constData());
    }
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool DurableFile::SyncFolder(const QString& folder) {
    return SyncPath(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY);
}

} // namespace zarpine
