#pragma once

#include <QString>

#include <utility>
#include <vector>

class QComboBox;

namespace zarpine {

class CNotesDatabase;

// The groups a note may be put in: every group but the password notes', which
// only a password note belongs to. Sorted alphabetically as a reader expects
// it; case decides only between names that are otherwise equal.
class NoteGroupList {
public:
    // Names with their group ids.
    static std::vector<std::pair<QString, int>> Sorted(CNotesDatabase& db);
    // Fills a drop-down list with them, each carrying its id, and selects the
    // group with the given id (the first entry when it is not listed).
    static void Fill(QComboBox& list, CNotesDatabase& db, int selectGid);
};

} // namespace zarpine
