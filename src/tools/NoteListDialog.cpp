/*
 * Shows the database's notes as sortable rows and carries out actions on the selected ones. Reload
 * copies each note into rows and gives every list row its index there, which sorting and selection
 * use to get back to the note. Apply takes note ids, has the selection confirmed, runs the action
 * on each note still listed, and ends in Reload, which calls UpdateButtons. The constructor leaves
 * the list empty, so Reload has to run before anything shows. Whatever opens a box or menu checks
 * afterwards whether the program is ending.
 */
#include "tools/NoteListDialog.h"

#include "notes/TitleFormat.h"
#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "ui/CCustomList.h"
#include "ui/ModalLoop.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <map>

namespace zarpine {

namespace {

// Gives -1, 0 or 1: for 2 and 5 it is 0 - 1 = -1. Subtracting the values themselves would wrap for
// the unsigned times.
template <class T> int Order(const T& a, const T& b) {
    return (a > b) - (a < b);
}

std::map<int, std::string> Names(const std::vector<int>& ids, const std::function<std::string(int)>& name) {
    std::map<int, std::string> names;
    for (const int id : ids)
        names[id] = name(id);
    return names;
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// UpdateButtons is pure virtual here, so it is only connected, not called, while the derived part
// does not exist yet.
NoteListDialog::NoteListDialog(QWidget* parent, CNotesDatabase& database, bool bin, std::vector<Column> shown,
                               int listId)
    : QDialog(parent), db(database), inBin(bin), columns(std::move(shown)), list(new CCustomList(this)) {
    list->setObjectName(QString::number(listId));
    std::vector<CCustomList::Column> look;
    for (const Column& column : columns)
        look.push_back({column.header, column.width, column.tip});
    list->SetColumns(look);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list passes row positions and a column index, not cell texts, so times and priorities
    // compare as numbers. The positions are valid only while the list's rows and the rows array
    // match.
    list->SetCompare([this](int a, int b, int column) {
        return Compare(rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)],
                       columns[static_cast<std::size_t>(column)].field);
    });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

int NoteListDialog::Compare(const Row& a, const Row& b, Field field) {
    switch (field) {
    case Field::Number:
        // As unsigned, a negative id ranks above all positive ones.
        return Order(static_cast<unsigned>(a.nid), static_cast<unsigned>(b.nid));
    case Field::Title:
        // With the arguments swapped, "Apple" against "Pear" gives 1, so "Apple" counts as the
        // larger and leads a descending sort.
        return Order(b.title, a.title);
    case Field::User:
        return Order(b.login, a.login);
    case Field::Group:
        return Order(b.group, a.group);
    case Field::Created:
        return Order(a.created, b.created);
    case Field::Deleted:
        return Order(a.deleted, b.deleted);
    case Field::Priority:
        return Order(a.priority, b.priority);
    }
    return 0;
}

QString NoteListDialog::Cell(const Row& row, Field field) const {
    // The sign is restored before widening: 0xFFFFFFFF becomes -1, one second before the epoch,
    // and not a date in 2106.
    const auto time = [this](std::uint32_t t) {
        // Stored as signed 32-bit seconds.
        const auto seconds = static_cast<std::time_t>(static_cast<std::int32_t>(t));
        return QString::fromStdString(TitleFormat::Format(TitleFormat::Pattern(timeFormat), seconds));
    };
    switch (field) {
    case Field::Number:
        return QString(); // the row number, written by the list
    case Field::Title:
        return QString::fromStdString(row.title);
    case Field::User:
        return QString::fromStdString(row.login);
    case Field::Group:
        return QString::fromStdString(row.group);
    case Field::Created:
        return time(row.created);
    case Field::Deleted:
        return time(row.deleted);
    case Field::Priority: {
        static const char* const kNames[] = {"low", "normal", "high"};
        // Priority 1 shows as "normal"; a value beyond the names, such as 3, shows as its number.
        return row.priority < 3 ? QString::fromLatin1(kNames[row.priority]) : QString::number(row.priority);
    }
    }
    return QString();
}

void NoteListDialog::Reload() {
    // Looked up once: a note may outlive its owner's account, and a missing
    // record would show an error box on every row.
    const auto logins =
        Names(db.ListUsers(), [this](int uid) { return db.GetUserAttribute(uid, attr::user::kLogin); });
    const auto groups =
        Names(db.ListGroups(), [this](int gid) { return db.GetGroupAttribute(gid, attr::group::kGName); });
    // An id without a record yields an empty text, so the note still gets its row.
    const auto nameOf = [](const std::map<int, std::string>& names, int id) {
        const auto found = names.find(id);
        return found == names.end() ? std::string() : found->second;
    };
    // Has to be read before the rows are filled, because Cell formats the times with it.
    timeFormat = db.GetPropertyInt(attr::prop::kTitleDefaults);
    rows.clear();
    for (const int nid : inBin ? db.ListDeletedNotes() : db.ListNotes()) {
        Row row;
        row.nid = nid;
        row.uid = db.GetNoteAttributeInt(nid, attr::note::kUid);
        row.title = db.GetNoteAttribute(nid, attr::note::kTitle);
        row.login = nameOf(logins, row.uid);
        row.group = nameOf(groups, db.GetNoteAttributeInt(nid, attr::note::kGid));
        row.created = static_cast<std::uint32_t>(db.GetNoteAttributeInt(nid, attr::note::kTime));
        row.deleted = static_cast<std::uint32_t>(db.GetNoteAttributeInt(nid, attr::note::kDeleteTime));
        row.priority = static_cast<std::uint32_t>(db.GetNoteAttributeInt(nid, attr::note::kPriority));
        rows.push_back(std::move(row));
    }
    list->clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QStringList cells;
        // Starts at 1 because column 0 holds the row number; the first cell belongs to column 1.
        for (std::size_t c = 1; c < columns.size(); ++c)
            cells << Cell(rows[i], columns[c].field);
        list->AddRow(static_cast<int>(i), cells);
    }
    list->SortAgain();
    list->FitColumns();
    UpdateButtons();
}

std::vector<int> NoteListDialog::SelectedNids() const {
    std::vector<int> nids;
    for (const int position : list->SelectedPositions(rows.size()))
        nids.push_back(rows[static_cast<std::size_t>(position)].nid);
    return nids;
}

bool NoteListDialog::Ask(const QString& question) {
    return UserMessages::AskYesNo(this, QStringLiteral("Warning"), QString(), question, picture::kQuestion) &&
           !NestedLoops::Ending();
}

// Works on ids rather than row positions, which the next Reload may give to other notes.
void NoteListDialog::Apply(Identification::Action action, const std::vector<int>& nids,
                           const std::function<void(int)>& act) {
    const auto listed = [this] { return inBin ? db.ListDeletedNotes() : db.ListNotes(); };
    std::vector<Identification::OwnedNote> selection;
    // Notes that have already left the list are dropped here, so the confirmation covers only
    // existing ones.
    const std::vector<int> before = listed();
    for (const int nid : nids)
        if (Contains(before, nid))
            selection.push_back({nid, db.GetNoteAttributeInt(nid, attr::note::kUid)});
    const std::vector<int> allowed = Identification::ConfirmSelection(
        db, action, db.GetPropertyInt(attr::prop::kSecurity), selection, this);
    for (const int nid : allowed) {
        if (NestedLoops::Ending())
            return;
        // The ids are read afresh for each note, since the confirmation or an earlier act may have
        // changed what is listed.
        if (Contains(listed(), nid))
            act(nid);
    }
    if (!NestedLoops::Ending())
        Reload();
}

// The selection is settled before prepare runs, so the menu can be set up for the rows it will act
// on.
QAction* NoteListDialog::RunContextMenu(const QPoint& pos, const std::function<QMenu*(bool onRow)>& prepare) {
    QTreeWidgetItem* row = list->itemAt(pos);
    // A click on a row outside the selection selects that row alone.
    if (row && !row->isSelected())
        list->setCurrentItem(row);
    QAction* chosen = ModalLoop::Exec(*prepare(row != nullptr), list->viewport()->mapToGlobal(pos));
    return NestedLoops::Ending() ? nullptr : chosen;
}

// Links neighbours in pairs: for buttons A and B, list to A, then A to B.
void NoteListDialog::SetTabOrder(std::initializer_list<QPushButton*> buttons) {
    QWidget* previous = list;
    for (QPushButton* button : buttons) {
        setTabOrder(previous, button);
        previous = button;
    }
}

QPushButton* NoteListDialog::AddButton(const QString& text, int id) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press one
    // that merely has the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace zarpine
