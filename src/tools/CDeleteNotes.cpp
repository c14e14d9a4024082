/*
 * Builds the dialog that lists notes and deletes the selected ones. The button and the context
 * menu entry both lead to DeleteSelected, which asks first and then hands the ids and the
 * deleteNote callback to Apply in the base class. The base class also supplies the list, the rows
 * and the selection.
 */
#include "tools/CDeleteNotes.h"

#include "ui/CCustomList.h"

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
    {NoteListDialog::Field::Group, "group", 50, "Group Name"},
    {NoteListDialog::Field::Created, "time", 120, "Note Creation Time"},
    {NoteListDialog::Field::Priority, "priority", 50, "Note Priority"},
};

} // namespace

// The menu has to be created before deleteAction, which is added to it in this same initializer
// list.
CDeleteNotes::CDeleteNotes(QWidget* parent, CNotesDatabase& database, DeleteNote remove)
    : NoteListDialog(parent, database, false, kColumns, kListId), deleteNote(std::move(remove)),
      deleteButton(AddButton(QStringLiteral("Delete"), kDeleteId)),
      refreshButton(AddButton(QStringLiteral("Refresh"), kRefreshId)), menu(new QMenu(this)),
      deleteAction(menu->addAction(QStringLiteral("delete"))) {
    setWindowTitle(QStringLiteral("Delete notes"));
    setObjectName(QString::number(kDialogId));
    menu->setObjectName(QString::number(kMenuId));
    deleteAction->setObjectName(QString::number(kMenuDeleteId));
    connect(deleteButton, &QPushButton::clicked, this, &CDeleteNotes::DeleteSelected);
    connect(refreshButton, &QPushButton::clicked, this, &CDeleteNotes::Reload);
    connect(List(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu reports the chosen entry, and anything other than deleteAction does nothing.
        if (RunContextMenu(pos, [this](bool onRow) { return ContextMenu(onRow); }) == deleteAction)
            DeleteSelected();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(deleteButton);
    buttons->addWidget(refreshButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List());
    layout->addLayout(buttons);
    SetTabOrder({deleteButton, refreshButton});

    Reload();
    List()->setFocus();
}

void CDeleteNotes::UpdateButtons() {
    deleteButton->setEnabled(!SelectedNids().empty());
}

QMenu* CDeleteNotes::ContextMenu(bool onRow) {
    // The entry follows the row under the click, while the button follows the selection.
    deleteAction->setEnabled(onRow);
    return menu;
}

void CDeleteNotes::DeleteSelected() {
    // The ids are read before the question, so the answer applies to the notes that were selected
    // when it was asked.
    const std::vector<int> nids = SelectedNids();
    if (nids.empty() || !Ask(QStringLiteral("Do you want to delete the selected note(s)?")))
        return;
    Apply(Identification::Action::DeleteNotes, nids, deleteNote);
}

} // namespace zarpine
