#pragma once

#include <QString>

namespace zarpine {

// Whether another program holds a file open, which is what a note associated
// with the file waits for. Linux has no exclusive open: a write lease, which
// the kernel refuses while any other descriptor for the file exists, answers
// for the user's own files; for others the open descriptors in /proc are
// compared. A missing, unreadable or special file counts as held, so its note
// stays shown.
class FileInUse {
public:
    static bool IsHeldOpen(const QString& path);
    // The /proc comparison alone (what the lease cannot answer).
    static bool HeldByAnyProcess(const QString& path);
};

} // namespace zarpine
