#include "platform/DurableFile.h"

#include "platform/FileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zarpine {

namespace {

// A name of this length plus the unique suffix stays below the file system's limit.
constexpr qsizetype kMaxNameStem = 200;
constexpr int kNameAttempts = 100;
constexpr std::size_t kCopyChunk = 64 * 1024;

QByteArray UniqueSuffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(".part-");
    for (int i = 0; i < 8; ++i)
        suffix += kChars[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kChars - 1))];
    return suffix;
}

// 1: a regular file, 0: nothing of that name, -1: something else (errno EINVAL), or lstat failed.
int KindOf(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? 0 : -1;
    if (S_ISREG(info.st_mode))
        return 1;
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
}

// 0 when something may take the path's place: nothing is there, or a regular
// file this process may write; else why not (EINVAL: not a regular file).
int TargetProblem(const QByteArray& path) {
    if (KindOf(path) < 0)
        return errno;
    // A file made read-only stays as it is, as it would if written in place.
    if (::access(path.constData(), W_OK) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

bool SyncPath(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Moves from onto to unless to exists. Where the file system cannot say so in
// one call, a hard link does the same.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

DurableFile::DurableFile(const QString& path) : target(QFile::encodeName(path)) {}

DurableFile::~DurableFile() {
    if (fd >= 0)
        ::close(fd);
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
}

bool DurableFile::Fail(Failure kind, int code) {
    failure = kind;
    error = code;
    return false;
}

bool DurableFile::CheckTarget() {
    const int problem = TargetProblem(target);
    if (problem == 0)
        return true;
    return Fail(problem == EINVAL ? Failure::NotRegularFile : Failure::System, problem);
}

bool DurableFile::Open() {
    if (fd >= 0 || !temporary.isEmpty())
        return Fail(Failure::System, EBUSY);
    if (!CheckTarget())
        return false;
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray stem = QFile::encodeName(info.fileName()).left(kMaxNameStem);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray candidate = folder + '/' + stem + UniqueSuffix();
        fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temporary = candidate;
            return true;
        }
        if (errno != EEXIST)
            return Fail(Failure::System, errno);
    }
    return Fail(Failure::System, EEXIST);
}

bool DurableFile::Write(const void* data, std::size_t size) {
    if (fd < 0)
        return Fail(Failure::System, EBADF);
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Fail(Failure::System, errno);
        }
        if (written == 0)
            return Fail(Failure::System, ENOSPC);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool DurableFile::Commit(Existing existing) {
    // A file whose writing failed never replaces anything.
    if (failure != Failure::None)
        return false;
    if (fd < 0)
        return Fail(Failure::System, EBADF);
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    fd = -1;
    if (!synced)
        return Fail(Failure::System, syncError);
    if (!closed)
        return Fail(Failure::System, closeError);
    // Checked again: the name may have changed hands while the file was written.
    if (!CheckTarget())
        return false;
    const bool moved = existing == Existing::Keep
                           ? RenameNoReplace(temporary, target)
                           : std::rename(temporary.constData(), target.constData()) == 0;
    if (!moved)
        return Fail(Failure::System, errno);
    temporary.clear();
    // The rename is done; a folder that cannot be synced still holds one of the two files.
    SyncFolder(QFileInfo(QFile::decodeName(target)).absolutePath());
    return true;
}

bool DurableFile::WriteWhole(const QString& path, const QByteArray& bytes, Existing existing) {
    DurableFile file(path);
    return file.Open() && file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) &&
           file.Commit(existing);
}

bool DurableFile::Copy(const QString& from, const QString& to, Existing existing) {
    // Only a regular file: a pipe or a device named as the source is no data file.
    FileReader source(from);
    if (!source.IsRegular())
        return false;
    DurableFile file(to);
    if (!file.Open())
        return false;
    std::string chunk(kCopyChunk, '\0');
    for (;;) {
        const std::int64_t got = source.Read(chunk.data(), chunk.size());
        if (got < 0 || !file.Write(chunk.data(), static_cast<std::size_t>(got)))
            return false;
        if (static_cast<std::size_t>(got) < chunk.size())
            return file.Commit(existing);
    }
}

bool DurableFile::Replace(const QString& from, const QString& to) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (KindOf(src) != 1 || TargetProblem(dst) != 0)
        return false;
    if (std::rename(src.constData(), dst.constData()) != 0)
        return false;
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool DurableFile::SyncFolder(const QString& folder) {
    return SyncPath(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY);
}

bool DurableFile::Exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool DurableFile::IsRegularOrAbsent(const QString& path) {
    return KindOf(QFile::encodeName(path)) >= 0;
}

} // namespace zarpine
