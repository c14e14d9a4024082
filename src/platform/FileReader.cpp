/*
 * Opens a file once and reads it through that descriptor. The constructor leaves its outcome in
 * fd, error, regular and size, and ReadAll turns these into a Whole result. Type and size come
 * from the open descriptor, so they describe the file being read even if its name passes to
 * another.
 */
#include "platform/FileReader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarpine {

FileReader::FileReader(const QString& path, Links linkRule, Access access) : links(linkRule) {
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer.
    int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // A link as the last part of the path then fails with ELOOP, which ReadAll reports as
    // NotRegular.
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        error = errno;
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // info starts zeroed, so after a failed fstat S_ISDIR is false and errno is taken, before
        // close can change it.
        error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        fd = -1;
        return;
    }
    regular = S_ISREG(info.st_mode);
    size = info.st_size;
}

FileReader::~FileReader() {
    if (fd >= 0)
        ::close(fd);
}

std::int64_t FileReader::Read(void* data, std::size_t wanted) {
    auto* bytes = static_cast<char*>(data);
    std::size_t total = 0;
    // read may return less than asked before the end, so it is repeated. A total below wanted
    // therefore means the end of the file, which ReadAll and DurableFile::Copy rely on to stop.
    while (total < wanted) {
        const ssize_t got = ::read(fd, bytes + total, wanted - total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return -1;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(total);
}

FileReader::Whole FileReader::ReadAll(std::int64_t limit, QByteArray& bytes) {
    bytes.clear();
    if (!IsOpen()) {
        const bool refusedLink = links == Links::Refuse && error == ELOOP;
        return error == EISDIR || refusedLink ? Whole::NotRegular : Whole::Failed;
    }
    if (!regular)
        return Whole::NotRegular;
    if (size > limit)
        return Whole::TooLarge;
    // Read to the end, not to the size seen at the open: a file that grew since
    // is read whole, or found too large.
    constexpr std::int64_t kChunk = 64 * 1024;
    bytes.reserve(static_cast<qsizetype>(size));
    for (;;) {
        const qsizetype at = bytes.size();
        bytes.resize(at + static_cast<qsizetype>(kChunk));
        const std::int64_t got = Read(bytes.data() + at, static_cast<std::size_t>(kChunk));
        if (got < 0) {
            bytes.clear();
            return Whole::Failed;
        }
        bytes.resize(at + static_cast<qsizetype>(got));
        // Checked after every chunk, so a growing file exceeds the limit by at most one chunk in
        // memory.
        if (bytes.size() > limit) {
            bytes.clear();
            return Whole::TooLarge;
        }
        // A file of 100000 bytes gives 65536, then 34464 and stops; one of exactly 65536 needs a
        // second read that returns 0.
        if (got < kChunk)
            return Whole::Read;
    }
}

FileReader::Whole FileReader::ReadWholeFile(const QString& path, std::int64_t limit, QByteArray& bytes,
                                            Links linkRule) {
    FileReader file(path, linkRule);
    return file.ReadAll(limit, bytes);
}

} // namespace zarpine
