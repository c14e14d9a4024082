/*
 * Shows the users in a sortable list and lets them be added, modified and deleted by button or
 * right-click menu. LoadUsers copies the users from the database into a vector, and Fill makes one
 * row for each, tagged with its position in that vector. Compare and Selected use the position to
 * get back from a row to its user. Each successful change writes to the database, tells the owner
 * of the notes through the events where notes are affected, and ends in LoadUsers, which replaces
 * the vector and makes earlier pointers into it invalid.
 */
#include "users/UserManagement.h"

#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "ui/CCustomList.h"
#include "ui/DialogRunner.h"
#include "ui/ModalLoop.h"
#include "users/CDelUser.h"
#include "users/CModUser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace zarpine {

namespace {

// Gives -1, 0 or 1: Order(2, 5) is 0 - 1 = -1. Subtracting the values themselves could overflow
// for large ones.
int Order(int a, int b) {
    return (a > b) - (a < b);
}

} // namespace

UserManagement::UserManagement(QWidget* parent, CNotesDatabase& database, Events userEvents)
    : QGroupBox(QStringLiteral("User management"), parent), db(database), events(std::move(userEvents)),
      list(new CCustomList(this)), addButton(new QPushButton(QStringLiteral("Add"), this)),
      modifyButton(new QPushButton(QStringLiteral("Modify"), this)),
      deleteButton(new QPushButton(QStringLiteral("Delete"), this)), menu(new QMenu(this)) {
    constexpr CCustomList::Column kLook[kColumns] = {
        {"N", kColumnWidths[0], "User number"},
        {"login", kColumnWidths[1], "User name"},
        {"max notes", kColumnWidths[2], "Maximum number of notes for this user"},
        {"notes in use", kColumnWidths[3], "Number of existing notes"},
    };
    list->SetColumns(kLook);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy Qt emits customContextMenuRequested, which OnContextMenu needs to show the
    // menu.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->SetCompare([this](int a, int b, int column) { return Compare(a, b, column); });
    connect(list, &QTreeWidget::itemSelectionChanged, this, &UserManagement::UpdateButtons);
    connect(list, &QWidget::customContextMenuRequested, this, &UserManagement::OnContextMenu);

    addAction = menu->addAction(QStringLiteral("add"));
    modifyAction = menu->addAction(QStringLiteral("modify"));
    deleteAction = menu->addAction(QStringLiteral("delete"));
    connect(addButton, &QPushButton::clicked, this, &UserManagement::AddUser);
    connect(modifyButton, &QPushButton::clicked, this, &UserManagement::ModifyUser);
    connect(deleteButton, &QPushButton::clicked, this, &UserManagement::DeleteUser);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(modifyButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addLayout(buttons);
    // Comes last because filling the list needs its columns and comparison, and also updates the
    // buttons.
    LoadUsers();
}

void UserManagement::LoadUsers() {
    users.clear();
    for (int uid : db.ListUsers()) {
        User user;
        user.uid = uid;
        user.login = QString::fromStdString(db.GetUserAttribute(uid, attr::user::kLogin));
        user.maxNotes = db.GetUserAttributeInt(uid, attr::user::kMaxNotes);
        // The total is counted on its own, not added up from the three priorities that follow.
        user.total = db.CountUserNotes(uid);
        user.high = db.CountUserNotes(uid, priority::High);
        user.normal = db.CountUserNotes(uid, priority::Normal);
        user.low = db.CountUserNotes(uid, priority::Low);
        users.push_back(user);
    }
    Fill();
}

void UserManagement::Fill() {
    list->clear();
    // Until a header is clicked the rows go by user id.
    std::vector<int> positions(users.size());
    // Positions are sorted instead of the users, so the numbers given to the rows stay true
    // indexes into the vector.
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
                     [this](int a, int b) { return users[a].uid < users[b].uid; });
    for (int position : positions) {
        const User& user = users[position];
        // The row is tagged with the position, not the user id. A user with 7 notes, of them 2
        // high, 4 normal and 1 low, shows "7(2/4/1)".
        list->AddRow(
            position,
            {user.login, QString::number(user.maxNotes),
             QStringLiteral("%1(%2/%3/%4)").arg(user.total).arg(user.high).arg(user.normal).arg(user.low)});
    }
    list->SortAgain();
    list->FitColumns();
    UpdateButtons();
}

// Receives the positions given to AddRow, not row numbers on the screen; at() throws if one lies
// outside the vector.
int UserManagement::Compare(int positionA, int positionB, int column) const {
    const User& a = users.at(static_cast<std::size_t>(positionA));
    const User& b = users.at(static_cast<std::size_t>(positionB));
    switch (column) {
    case kLogin:
        return a.login.compare(b.login, Qt::CaseSensitive);
    case kMaxNotes:
        return Order(a.maxNotes, b.maxNotes);
    case kNotesInUse:
        // Goes by the number, not the shown text, so 10 notes rank above 9. The split by priority
        // plays no part.
        return Order(a.total, b.total);
    default:
        return Order(a.uid, b.uid);
    }
}

const UserManagement::User* UserManagement::Selected() const {
    const QList<QTreeWidgetItem*> rows = list->selectedItems();
    if (rows.isEmpty())
        return nullptr;
    // The position is checked against the vector before use, so a row without a valid one counts
    // as no selection.
    const int position = CCustomList::PositionOf(rows.constFirst());
    if (position < 0 || position >= static_cast<int>(users.size()))
        return nullptr;
    return &users[static_cast<std::size_t>(position)];
}

void UserManagement::UpdateButtons() {
    const bool selected = Selected() != nullptr;
    modifyButton->setEnabled(selected);
    deleteButton->setEnabled(selected);
}

// The same menu object is reused, so both entries are set anew for each click.
QMenu* UserManagement::ContextMenu(bool onRow) {
    modifyAction->setEnabled(onRow);
    deleteAction->setEnabled(onRow);
    return menu;
}

void UserManagement::OnContextMenu(const QPoint& pos) {
    QTreeWidgetItem* row = list->itemAt(pos);
    // Selecting the clicked row first makes Modify and Delete work on it, since both ask Selected.
    // A click beside the rows leaves the selection alone, but those two entries are disabled then.
    if (row)
        list->setCurrentItem(row);
    QAction* chosen = ModalLoop::Exec(*ContextMenu(row != nullptr), list->viewport()->mapToGlobal(pos));
    // The menu runs a nested loop, and the program may have begun to end inside it; no action may
    // start then.
    if (NestedLoops::Ending())
        return;
    if (chosen == addAction)
        AddUser();
    else if (chosen == modifyAction)
        ModifyUser();
    else if (chosen == deleteAction)
        DeleteUser();
}

bool UserManagement::Run(QDialog& dialog) {
    const int answer = DialogRunner::Current().Exec(dialog);
    return answer == QDialog::Accepted && !NestedLoops::Ending();
}

void UserManagement::AddUser() {
    CModUser dialog(this, db, CModUser::kNewUser);
    // The record is created after the dialog is accepted, so a cancel leaves no half-made user
    // behind.
    if (!Run(dialog))
        return;
    const int uid = db.AddUser();
    if (uid < 0)
        return;
    db.SetUserAttribute(uid, attr::user::kLogin, dialog.Login().toStdString());
    db.SetUserAttribute(uid, attr::user::kPass, dialog.Password().toStdString());
    db.SetUserAttribute(uid, attr::user::kMaxNotes, dialog.MaxNotes());
    LoadUsers();
}

void UserManagement::ModifyUser() {
    const User* user = Selected();
    if (!user)
        return;
    // The id is copied because the pointer leads into the vector, which any reload while the
    // dialog runs would replace.
    const int uid = user->uid;
    CModUser dialog(this, db, uid);
    if (!Run(dialog))
        return;
    db.SetUserAttribute(uid, attr::user::kLogin, dialog.Login().toStdString());
    db.SetUserAttribute(uid, attr::user::kMaxNotes, dialog.MaxNotes());
    // An empty password field means the stored password stays as it is.
    if (!dialog.Password().isEmpty())
        db.SetUserAttribute(uid, attr::user::kPass, dialog.Password().toStdString());
    // Told after the new login is written, so the receiver can read it from the database.
    if (events.userModified)
        events.userModified(uid);
    LoadUsers();
}

void UserManagement::DeleteUser() {
    const User* user = Selected();
    if (!user)
        return;
    const int uid = user->uid;
    const QString login = user->login;
    // Tested before the dialog opens, so a built-in account gets no further than this message.
    if (builtin::RoleOf(uid) != role::User) {
        UserMessages::ShowMessage(this, QStringLiteral("Error"), QString(),
                                  QStringLiteral("You can't delete built-in account!"),
                                  picture::kExclamation);
        return;
    }
    CDelUser dialog(this, login);
    if (!Run(dialog))
        return;
    // "No" does not call off the deletion: the user goes either way, and the answer decides just
    // what userDeleted is told about his notes.
    const bool deleteNotes = UserMessages::AskYesNo(
        this, QStringLiteral("Warning"), QString(),
        QStringLiteral("Do you want to delete user's('%1') notes?").arg(login), picture::kQuestion);
    // An answer that ended with the program is no answer: nothing changes.
    if (NestedLoops::Ending())
        return;
    // The notes go or change hands before the record does, so none is left without an owner.
    if (events.userDeleted)
        events.userDeleted(uid, deleteNotes);
    db.DeleteUser(uid);
    LoadUsers();
}

} // namespace zarpine
