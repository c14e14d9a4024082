/*
 * Puts something other than the expected regular file at a path, so that tests can see how a
 * reader copes with it, and names each kind for test output.
 */
#include "support/UnusualFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace zarpine::test {

const char* NameOf(Unusual kind) {
    switch (kind) {
    case Unusual::Pipe:
        return "pipe";
    case Unusual::Device:
        return "device";
    case Unusual::Folder:
        return "folder";
    case Unusual::Link:
        return "link";
    case Unusual::Oversize:
        return "oversize";
    }
    return "?";
}

bool MakeUnusual(Unusual kind, const QString& path, const QString& good, std::int64_t size) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Unusual::Pipe:
        // Mode 0600 lets the owner open both ends of the pipe.
        return ::mkfifo(name.constData(), 0600) == 0;
    case Unusual::Device:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Unusual::Folder:
        return QDir().mkpath(path);
    case Unusual::Link:
        return QFile::link(good, path);
    case Unusual::Oversize: {
        QFile file(path);
        // Resizing an empty file sets its length without writing data, so even a huge size costs
        // hardly any disk space.
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    }
    }
    return false;
}

} // namespace zarpine::test
