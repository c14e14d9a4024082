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
    // Gives a written file a name that must not exist yet, after syncing it,
    // and syncs the folder: the file then exists under that name complete or
    // not at all. False when the name is taken or a step fails; from is kept.
    static bool Publish(const QString& from, const QString& to);
};

} // namespace zarpine
