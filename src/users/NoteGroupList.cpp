/*
 * Lists the groups open to ordinary notes in reading order and puts them into a drop-down list.
 */
#include "users/NoteGroupList.h"

#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <QComboBox>

#include <algorithm>

namespace zarpine {

std::vector<std::pair<QString, int>> NoteGroupList::Sorted(CNotesDatabase& db) {
    std::vector<std::pair<QString, int>> groups;
    for (const int gid : db.ListGroups()) {
        if (gid != builtin::kPasswordNoteGid)
            groups.emplace_back(QString::fromStdString(db.GetGroupAttribute(gid, attr::group::kGName)), gid);
    }
    // "alpha" and "Alpha" tie when case is ignored, so the plain comparison decides and puts
    // "Alpha" first. Groups with identical names keep the database's order.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        const int folded = a.first.compare(b.first, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.first < b.first;
    });
    return groups;
}

void NoteGroupList::Fill(QComboBox& list, CNotesDatabase& db, int selectGid) {
    list.clear();
    for (const auto& [name, gid] : Sorted(db))
        list.addItem(name, gid);
    // findData gives -1 for an unlisted id, which max turns into the first entry.
    list.setCurrentIndex(std::max(0, list.findData(selectGid)));
}

} // namespace zarpine
