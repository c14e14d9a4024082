#pragma once

#include <QString>

#include <cstdint>

namespace zarpine::test {

// What a reader may find where it expects a regular file of its own.
enum class Unusual {
    Pipe,   // a FIFO: an open or a read would wait for a writer
    Device, // a link to /dev/zero, which reads without end (no device node without root)
    Folder,
    Link,     // a link to a good file, where the program never makes one
    Oversize, // a sparse regular file larger than the reader's limit
};

const char* NameOf(Unusual kind);

// Makes path as that kind. good: the file a Link leads to; size: the length
// of an Oversize file. False when it could not be made.
bool MakeUnusual(Unusual kind, const QString& path, const QString& good = {}, std::int64_t size = 0);

} // namespace zarpine::test
