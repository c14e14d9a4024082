#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace zarpine {

// A file opened for reading that tells the cause (errno) of a failure, which
// the program shows to the user and Qt's file classes do not give. A pipe
// named as the file never blocks: it reads as empty.
class FileReader {
public:
    explicit FileReader(const QString& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // False when the open failed or the path is a folder (Error() is then EISDIR).
    bool IsOpen() const { return fd >= 0; }
    bool IsRegular() const { return regular; }
    // The length of a regular file.
    std::int64_t Size() const { return size; }
    // errno of the failed open or read.
    int Error() const { return error; }
    // Reads until size bytes or the end of the file; the count, or -1.
    std::int64_t Read(void* data, std::size_t size);

private:
    int fd = -1;
    bool regular = false;
    std::int64_t size = 0;
    int error = 0;
};

} // namespace zarpine
