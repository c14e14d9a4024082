/*
 * Builds the dialog for deleted notes, which can be restored, deleted for good or all removed at
 * once. Buttons and menu entries lead to the same three methods, and each of these asks before it
 * acts. Restoring goes through the restoreNote callback, while both ways of deleting meet in
 * DeleteForGood, which works on the database directly. All of them pass through Apply in the base
 * class under the same RecycleBin action.
 */
#include "tools/CRecycleBin.h"

#include "storage/CNotesDatabase.h"
#include "ui/CCustomList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarpine {

namespace {

const std::vector<NoteListDialog::Column> kColumns = {
    {NoteListDialog::Field::Number, "N", 30, "Note Number"},
    {NoteListDialog::Field::Title, "title", 120, "Note Title"},
    {NoteListDialog::Field::User, "user", 50, "User Name"},
    {NoteListDialog::Field::Group, "group", 50, "Notes Group"},
    {NoteListDialog::Field::Created, "creation time", 120, "Note Creation Time"},
    {NoteListDialog::Field::Deleted, "delete time", 120, "Note Delete Time"},
    {NoteListDialog::Field::Priority, "priority", 50, "Note Priority"},
};

// Names the entry by its id, so that it can be found as a child object in the way the buttons' ids
// allow.
QAction* AddEntry(QMenu* menu, const QString& text, int id) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::number(id));
    return action;
}

} // namespace

// The menu must be initialized before the three actions, because AddEntry adds each of them to it.
CRecycleBin::CRecycleBin(QWidget* parent, CNotesDatabase& database, RestoreNote restore)
    : NoteListDialog(parent, database, true, kColumns, kListId), restoreNote(std::move(restore)),
      restoreButton(AddButton(QStringLiteral("Restore"), kRestoreId)),
      deleteButton(AddButton(QStringLiteral("Delete"), kDeleteId)),
      refreshButton(AddButton(QStringLiteral("Refresh"), kRefreshId)),
      emptyButton(AddButton(QStringLiteral("Empty Recycle Bin"), kEmptyId)), menu(new QMenu(this)),
      restoreAction(AddEntry(menu, QStringLiteral("restore"), kMenuRestoreId)),
      deleteAction(AddEntry(menu, QStringLiteral("delete"), kMenuDeleteId)),
      emptyAction(AddEntry(menu, QStringLiteral("empty recycle bin"), kMenuEmptyId)) {
    setWindowTitle(QStringLiteral("Recycle Bin"));
    setObjectName(QString::number(kDialogId));
    menu->setObjectName(QString::number(kMenuId));
    connect(restoreButton, &QPushButton::clicked, this, &CRecycleBin::RestoreSelected);
    connect(deleteButton, &QPushButton::clicked, this, &CRecycleBin::DeleteSelected);
    connect(refreshButton, &QPushButton::clicked, this, &CRecycleBin::Reload);
    connect(emptyButton, &QPushButton::clicked, this, &CRecycleBin::EmptyBin);
    connect(List(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The row under the click is ignored, since emptying the bin makes sense beside the rows
        // as well.
        QAction* chosen = RunContextMenu(pos, [this](bool) { return ContextMenu(); });
        if (chosen == restoreAction)
            RestoreSelected();
        else if (chosen == deleteAction)
            DeleteSelected();
        else if (chosen == emptyAction)
            EmptyBin();
    });

    auto* frame = new QGroupBox(QStringLiteral("Deleted notes"), this);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(List());
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {restoreButton, deleteButton, refreshButton, emptyButton})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    SetTabOrder({restoreButton, deleteButton, refreshButton, emptyButton});

    Reload();
    List()->setFocus();
}

// Restoring and deleting need a selection, while emptying needs only a row in the list, selected
// or not.
void CRecycleBin::UpdateButtons() {
    const bool selected = !SelectedNids().empty();
    restoreButton->setEnabled(selected);
    deleteButton->setEnabled(selected);
    emptyButton->setEnabled(!Rows().empty());
}

QMenu* CRecycleBin::ContextMenu() {
    // The buttons are brought up to date first, because the entries copy their state from them.
    // This keeps the rule for what is allowed in UpdateButtons alone.
    UpdateButtons();
    restoreAction->setEnabled(restoreButton->isEnabled());
    deleteAction->setEnabled(deleteButton->isEnabled());
    emptyAction->setEnabled(emptyButton->isEnabled());
    return menu;
}

void CRecycleBin::RestoreSelected() {
    // An empty selection ends here without a question, so a call that does not come from an
    // enabled button is harmless.
    const std::vector<int> nids = SelectedNids();
    if (nids.empty() || !Ask(QStringLiteral("Do you want to restore the selected note(s)?")))
        return;
    Apply(Identification::Action::RecycleBin, nids, restoreNote);
}

void CRecycleBin::DeleteSelected() {
    const std::vector<int> nids = SelectedNids();
    if (nids.empty() || !Ask(QStringLiteral("Do you want to delete the selected note(s)?")))
        return;
    DeleteForGood(nids);
}

void CRecycleBin::EmptyBin() {
    if (Rows().empty() ||
        !Ask(QStringLiteral(
            "Do you want to empty Recycle Bin?\nYou will not be able to restore the notes anymore.")))
        return;
    // Everything is selected only after the question is answered, so refusing leaves the user's
    // selection as it was. SelectedNids then returns the whole list for the same path that
    // DeleteSelected uses.
    List()->selectAll();
    DeleteForGood(SelectedNids());
}

// Asks no question of its own: a caller must have had the user's consent before this point.
void CRecycleBin::DeleteForGood(const std::vector<int>& nids) {
    Apply(Identification::Action::RecycleBin, nids, [this](int nid) { db.DeleteNote(nid); });
}

} // namespace zarpine
