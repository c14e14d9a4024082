#include "platform/FileReader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarpine {

FileReader::FileReader(const QString& path) {
    fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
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

} // namespace zarpine
