#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace zarpine {

// Every data file is written the same way: a new file, created exclusively
// under a unique name beside its target (owner-only, never through a link),
// is written whole, synced and renamed over the target, and the folder entry
// is synced. A crash leaves the old file or the new one, never half a file,
// and nothing another user planted at the target's name is ever written
// through. A target that exists and is not a regular file is refused, and so
// is a file this process may not write.
//
//   DurableFile file(path);
//   if (!file.Open() || !file.Write(data, size) || !file.Commit()) ...file.Error()...
//
// An unfinished file is removed when the object goes.
class DurableFile {
public:
    enum class Failure { None, NotRegularFile, System };
    // Commit either replaces what the target holds or leaves an existing target alone.
    enum class Existing { Replace, Keep };

    explicit DurableFile(const QString& target);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    bool Open();
    bool Write(const void* data, std::size_t size);
    // Syncs, closes and renames over the target; Keep fails with EEXIST when
    // the target exists. Fails at once after any earlier failure.
    bool Commit(Existing existing = Existing::Replace);

    Failure LastFailure() const { return failure; }
    // errno of a System failure.
    int Error() const { return error; }

    // Whole contents in one call.
    static bool WriteWhole(const QString& target, const QByteArray& bytes,
                           Existing existing = Existing::Replace);
    // Copies a regular file's bytes to a new file through the steps above.
    static bool Copy(const QString& from, const QString& to, Existing existing = Existing::Replace);
    // Renames a regular file over a regular file (or none) of the same folder, then syncs the folder.
    static bool Replace(const QString& from, const QString& to);
    static bool SyncFolder(const QString& folder);
    // Whether something, a link included, has that name; false for a free name.
    static bool Exists(const QString& path);
    // Whether the name is free or holds a regular file (a link is not one).
    static bool IsRegularOrAbsent(const QString& path);

private:
    bool Fail(Failure kind, int code);
    bool CheckTarget();

    QByteArray target;
    QByteArray temporary;
    int fd = -1;
    Failure failure = Failure::None;
    int error = 0;
};

} // namespace zarpine
