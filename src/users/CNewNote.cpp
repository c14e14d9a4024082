#include "users/CNewNote.h"

#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "users/UserLogins.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace zarpine {

CNewNote::CNewNote(QWidget* parent, CNotesDatabase& database, const QString& expectedLogin, bool onlyGroup)
    : QDialog(parent), db(database), groupList(new QComboBox(this)), loginList(new QComboBox(this)),
      passwordEdit(new QLineEdit(this)), groupOnly(onlyGroup) {
    setWindowTitle(QStringLiteral("User identification"));
    setObjectName(QString::number(kDialogId));
    // Lists, not edits: the user picks one of the groups and logins there are.
    groupList->setEditable(false);
    loginList->setEditable(false);
    FillGroups();
    UserLogins::Fill(*loginList, db, expectedLogin);
    passwordEdit->setEchoMode(QLineEdit::Password);
    loginList->setEnabled(!groupOnly);
    passwordEdit->setEnabled(!groupOnly);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Notes Group"), groupList);
    form->addRow(QStringLiteral("Login"), loginList);
    form->addRow(QStringLiteral("Password"), passwordEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewNote::OnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Who types at once types the password; with nothing to type, the group is chosen.
    if (groupOnly)
        groupList->setFocus();
    else
        passwordEdit->setFocus();
}

void CNewNote::FillGroups() {
    std::vector<std::pair<QString, int>> groups;
    for (const int gid : db.ListGroups()) {
        if (gid != builtin::kPasswordNoteGid)
            groups.emplace_back(QString::fromStdString(db.GetGroupAttribute(gid, attr::group::kGName)), gid);
    }
    // Alphabetically as a reader expects it; case decides only between equal names.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        const int folded = a.first.compare(b.first, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.first < b.first;
    });
    const int defaultGroup = db.GetDefaultGroup();
    for (const auto& [name, gid] : groups) {
        groupList->addItem(name, gid);
        if (gid == defaultGroup)
            groupList->setCurrentIndex(groupList->count() - 1);
    }
}

void CNewNote::OnOk() {
    chosenGroup = groupList->currentIndex() >= 0 ? groupList->currentData().toInt() : -1;
    // Only the group was asked for: the note is the guest's.
    identified = groupOnly ? builtin::kGuestUid
                           : db.FindUserByLoginAndPass(loginList->currentText().toStdString(),
                                                       passwordEdit->text().toStdString());
    // The typed password is not kept beyond the check.
    passwordEdit->clear();
    accept();
}

} // namespace zarpine
