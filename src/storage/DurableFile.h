#pragma once

#include <QString>

namespace zarpine {

// The last steps of a safe save: the new file (already written and synced)
// replaces the old one in one rename, and the folder entry is synced, so a
// crash leaves either the old or the new file.
class DurableFile {
public:
    // Renames from over to; across file systems it copies, syncs and removes.
    static bool Replace(const QString& from, const QString& to);
    static bool SyncFolder(const QString& folder);
};

} // namespace zarpine
