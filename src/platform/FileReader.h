#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace zarpine {

// A file opened for reading that tells the cause (errno) of a failure, which
// the program shows to the user and Qt's file classes do not give. The open
// never blocks: a pipe or a device named as the file is opened, found not to
// be a regular file and never waited on.
class FileReader {
public:
    // Refuse: a link as the file itself is not followed (the open fails with ELOOP),
    // for the files the program writes itself, which are never links.
    enum class Links { Follow, Refuse };
    // ReadWrite: opened for writing too, without changing it, so that a file the
    // program may not write is refused before anything is read.
    enum class Access { Read, ReadWrite };

    explicit FileReader(const QString& path, Links linkRule = Links::Follow, Access access = Access::Read);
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

    enum class Whole { Read, Failed, NotRegular, TooLarge };
    // The whole content of a regular file of at most limit bytes. Failed: the
    // open or a read failed (Error() tells why). NotRegular also stands for a
    // folder and for a link that was refused.
    Whole ReadAll(std::int64_t limit, QByteArray& bytes);
    // The same in one call, for the readers that only need the bytes.
    static Whole ReadWholeFile(const QString& path, std::int64_t limit, QByteArray& bytes,
                               Links linkRule = Links::Follow);

private:
    int fd = -1;
    bool regular = false;
    std::int64_t size = 0;
    int error = 0;
    Links links;
};

} // namespace zarpine
