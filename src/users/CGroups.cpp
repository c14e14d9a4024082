/*
 * Loads the group records into an array, shows one list row per element and turns the buttons into
 * database changes or show/hide calls for notes. Reload rebuilds array and rows together; sorting,
 * selection and the buttons then reach a group by its array position, so neither may be changed
 * without the other. Adding and editing share one modal dialog. Because dialogs and questions run
 * nested event loops, the code checks afterwards whether the program is ending before it touches
 * the database.
 */
#include "users/CGroups.h"

#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "ui/CCustomList.h"
#include "ui/DialogRunner.h"
#include "users/CModGroup.h"
#include "users/GroupRules.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace zarpine {

namespace {

constexpr CCustomList::Column kLook[CGroups::kColumns] = {
    {"Group Number", 90, "Group Number"},
    {"Notes Group Name", 250, "Notes Group Name"},
    {"Default", 90, "Default Notes Group"},
};
constexpr const char* kButtonTexts[CGroups::kButtons] = {"Add Group", "Edit Group", "Delete Group",
                                                         "Show Group", "Hide Group"};

template <class T> int Order(const T& a, const T& b) {
    // Compares instead of subtracting, because the unsigned ids would wrap: 1u - 2u is a huge
    // positive number, not -1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

CGroups::CGroups(QWidget* parent, CNotesDatabase& database, ShowNote show)
    : QDialog(parent), db(database), showNote(std::move(show)), list(new CCustomList(this)) {
    setWindowTitle(QStringLiteral("Manage Notes Groups"));
    setObjectName(QString::number(kDialogId));

    list->SetColumns(kLook);
    list->SetCompare([this](int a, int b, int column) { return Compare(a, b, column); });
    connect(list, &QTreeWidget::itemSelectionChanged, this, &CGroups::UpdateButtons);

    // Created after the list, so Tab walks from the list through them in order.
    auto* row = new QHBoxLayout;
    for (int b = 0; b < kButtons; ++b) {
        buttons[b] = new QPushButton(QString::fromLatin1(kButtonTexts[b]), this);
        // Buttons in a QDialog are auto-default, so without this Enter in the list could press one
        // of them.
        buttons[b]->setAutoDefault(false);
        row->addWidget(buttons[b]);
    }
    connect(buttons[kAdd], &QPushButton::clicked, this, &CGroups::AddGroup);
    connect(buttons[kEdit], &QPushButton::clicked, this, &CGroups::EditGroup);
    connect(buttons[kDelete], &QPushButton::clicked, this, &CGroups::DeleteGroup);
    connect(buttons[kShow], &QPushButton::clicked, this, &CGroups::ShowGroup);
    connect(buttons[kHide], &QPushButton::clicked, this, &CGroups::HideGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addLayout(row);

    // Must come after the setup above: filling needs the columns and the comparison, and
    // UpdateButtons dereferences the button pointers.
    Reload();
    list->setFocus();
}

void CGroups::Reload() {
    // Positions obtained before this call are void afterwards; they are handed out anew in the
    // order ListGroups returns the ids.
    groups.clear();
    for (const int gid : db.ListGroups())
        groups.push_back({gid, QString::fromStdString(db.GetGroupAttribute(gid, attr::group::kGName)),
                          QString::fromStdString(db.GetGroupAttribute(gid, attr::group::kGDef))});
    list->clear();
    // Positions are sorted rather than the groups, so that each row keeps naming its own element.
    // With ids {5, 2} the order becomes {1, 0}: the row for id 2 comes first but still carries
    // position 1.
    std::vector<int> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    // Before any header click the rows stand by group id.
    if (list->SortColumn() < 0)
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return Compare(a, b, kNumberColumn) < 0; });
    for (const int position : order)
        list->AddRow(position, {groups[position].name, groups[position].mark});
    list->SortAgain();
    list->FitColumns();
    UpdateButtons();
}

int CGroups::Compare(int a, int b, int column) const {
    // Both arguments are array positions, not row numbers or group ids, and must be below
    // groups.size(); nothing checks that here.
    const Group& x = groups[static_cast<std::size_t>(a)];
    const Group& y = groups[static_cast<std::size_t>(b)];
    switch (column) {
    case kNumberColumn:
        // As unsigned values, negative ids sort after the others: -1 becomes the largest number
        // and lands at the bottom of an ascending list.
        return Order(static_cast<unsigned>(x.gid), static_cast<unsigned>(y.gid));
    case kNameColumn:
        return x.name.compare(y.name, Qt::CaseSensitive);
    default:
        return x.mark.compare(y.mark, Qt::CaseSensitive);
    }
}

std::vector<int> CGroups::SelectedPositions() const {
    return list->SelectedPositions(groups.size());
}

void CGroups::UpdateButtons() {
    const bool selected = !SelectedPositions().empty();
    // "Add Group" is left out because it needs no selection.
    for (const Button b : {kEdit, kDelete, kShow, kHide})
        buttons[b]->setEnabled(selected);
}

void CGroups::Modify(int gid, const QString& name, bool isDefault) {
    CModGroup dialog(this, db, {gid, name, isDefault});
    // Cancelling stores nothing, and neither does an "Ok" when the program began to end while the
    // dialog was open.
    if (DialogRunner::Current().Exec(dialog) != QDialog::Accepted || NestedLoops::Ending())
        return;
    GroupRules::Store(db, gid, dialog.Name(), dialog.SetAsDefault());
    Reload();
}

void CGroups::AddGroup() {
    Modify(-1, QString(), false);
}

void CGroups::EditGroup() {
    const std::vector<int> selected = SelectedPositions();
    // The method is public, so it can be called without a selection even though the button is
    // disabled then.
    if (selected.empty())
        return;
    // With several rows selected the topmost one is edited. The group is copied because Modify
    // holds the name by reference and its Reload clears the array.
    const Group group = groups[static_cast<std::size_t>(selected.front())];
    Modify(group.gid, group.name, GroupRules::IsDefault(db, group.gid));
}

void CGroups::DeleteGroup() {
    const std::vector<int> selected = SelectedPositions();
    if (selected.empty())
        return;
    const Group group = groups[static_cast<std::size_t>(selected.front())];
    // The refusal comes first, so the user is not asked to confirm a deletion that the rules
    // forbid.
    if (!MayDelete(group.gid) ||
        !UserMessages::AskYesNo(this, QStringLiteral("Warning"), QString(),
                                GroupRules::kDeleteQuestion.arg(group.name), picture::kQuestion))
        return;
    // A note may have arrived in the group while the question was open.
    if (NestedLoops::Ending() || !MayDelete(group.gid))
        return;
    db.DeleteGroup(group.gid);
    Reload();
}

bool CGroups::MayDelete(int gid) {
    // Shows the reason itself, so a caller that gets false just returns. DeleteGroup runs it
    // twice, and the second run can refuse what the first one allowed.
    const GroupRules::Refusal refusal = GroupRules::DeleteRefusal(db, gid);
    if (!refusal.IsEmpty())
        UserMessages::ShowMessage(this, refusal.title, QString(), refusal.text, picture::kExclamation);
    return refusal.IsEmpty();
}

void CGroups::SendToNotes(bool show) {
    // Covers the whole selection, unlike editing and deleting, which take the topmost row. The
    // positions are collected once, before the first note is shown or hidden.
    for (const int position : SelectedPositions()) {
        for (const int nid : db.ListGroupNotes(groups[static_cast<std::size_t>(position)].gid)) {
            // A question about an attached note may run while the program ends.
            if (NestedLoops::Ending())
                return;
            showNote(nid, show);
        }
    }
    UpdateButtons();
}

} // namespace zarpine
