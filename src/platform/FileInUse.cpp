#include "platform/FileInUse.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarpine {

namespace {

enum class Lease { Free, Held, Unknown };

// A write lease succeeds only while no other descriptor for the file is open;
// it is released at once, so nobody opening the file meanwhile waits long.
Lease TryLease(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Lease::Held; // unreadable counts as held
    Lease result = Lease::Free;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else
        result = errno == EAGAIN || errno == EBUSY ? Lease::Held : Lease::Unknown;
    ::close(fd);
    return result;
}

} // namespace

bool FileInUse::IsHeldOpen(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    switch (TryLease(name)) {
    case Lease::Free:
        return false;
    case Lease::Held:
        return true;
    case Lease::Unknown:
        break; // not the user's file, or a file system without leases
    }
    return HeldByAnyProcess(path);
}

bool FileInUse::HeldByAnyProcess(const QString& path) {
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return true;
    const QString self = QString::number(::getpid());
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        if (pid == self || pid.isEmpty() || !pid.front().isDigit())
            continue;
        const QString fdFolder = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        // Another user's processes are closed to us; they are not counted.
        for (const QString& fd :
             QDir(fdFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat open {};
            const QByteArray link = QFile::encodeName(fdFolder + QLatin1Char('/') + fd);
            if (::stat(link.constData(), &open) == 0 && open.st_dev == target.st_dev &&
                open.st_ino == target.st_ino)
                return true;
        }
    }
    return false;
}

} // namespace zarpine
