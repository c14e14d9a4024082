/*
 * Offers the groups a note can be moved to and reports the one selected; it changes no note
 * itself. The constructor decides between the full list and a single locked entry, and ChosenGid
 * reads the selection for the caller.
 */
#include "users/CChangeGroup.h"

#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "users/NoteGroupList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace zarpine {

CChangeGroup::CChangeGroup(QWidget* parent, CNotesDatabase& db, int gid)
    : QDialog(parent), groupList(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Change Note Group"));
    setObjectName(QString::number(kDialogId));

    const std::vector<int> ids = db.ListGroups();
    // If a note carries group 7 and the database no longer lists 7, known is false and the main
    // group's id is passed to the list instead.
    const bool known = std::find(ids.begin(), ids.end(), gid) != ids.end();
    const bool passwordNote = gid == builtin::kPasswordNoteGid;
    if (passwordNote) {
        // Shown, not offered: a password note stays where it is.
        groupList->addItem(QString::fromStdString(db.GetGroupAttribute(gid, attr::group::kGName)), gid);
    } else {
        // A note whose group is gone is taken for one of "main".
        NoteGroupList::Fill(*groupList, db, known ? gid : builtin::kMainGid);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Current group"), groupList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    saveButton = buttons->button(QDialogButtonBox::Save);
    saveButton->setText(QStringLiteral("Save"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    groupList->setEnabled(!passwordNote);
    saveButton->setEnabled(!passwordNote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Reads the item's data, not its text, so each entry must carry its group id. For a password note
// this is the note's own group.
int CChangeGroup::ChosenGid() const {
    return groupList->currentData().toInt();
}

} // namespace zarpine
