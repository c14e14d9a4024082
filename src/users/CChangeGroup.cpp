#include "users/CChangeGroup.h"

#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace zarpine {

CChangeGroup::CChangeGroup(QWidget* parent, CNotesDatabase& db, int gid)
    : QDialog(parent), groupList(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Change Note Group"));
    setObjectName(QString::number(kDialogId));

    std::vector<std::pair<QString, int>> names;
    QString current = QStringLiteral("main");
    for (const int id : db.ListGroups()) {
        const QString name = QString::fromStdString(db.GetGroupAttribute(id, attr::group::kGName));
        if (id == gid)
            current = name;
        if (id != builtin::kPasswordNoteGid)
            names.emplace_back(name, id);
    }
    const bool passwordNote = gid == builtin::kPasswordNoteGid;
    if (passwordNote) {
        names = {{current, gid}};
    } else {
        std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
            const int order = a.first.compare(b.first, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a.first.compare(b.first, Qt::CaseSensitive) < 0;
        });
    }
    for (const auto& [name, id] : names)
        groupList->addItem(name, id);
    groupList->setCurrentIndex(
        std::max(0, groupList->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive)));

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

int CChangeGroup::ChosenGid() const {
    return groupList->currentData().toInt();
}

} // namespace zarpine
