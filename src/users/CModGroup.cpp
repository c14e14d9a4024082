/*
 * Fills a small form from a snapshot of the group and lets the group rules decide on "Ok" whether
 * the typed state is acceptable. The snapshot stays unchanged while the dialog runs, because the
 * rules, the default-group question and the discard question all compare the fields with it.
 * Nothing is stored here: after acceptance the caller reads the trimmed name and the box.
 */
#include "users/CModGroup.h"

#include "platform/PictureIds.h"
#include "platform/UserMessages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarpine {

namespace {

// A field the user cannot change looks like one: on the dialog's own background.
void SetReadOnly(QLineEdit* edit, bool readOnly) {
    edit->setReadOnly(readOnly);
    // An editable field keeps its normal colours. Passing false does not bring back a background
    // changed by an earlier true.
    if (!readOnly)
        return;
    QPalette look = edit->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    edit->setPalette(look);
}

} // namespace

CModGroup::CModGroup(QWidget* parent, CNotesDatabase& database, const GroupRules::Opened& group)
    : QDialog(parent), db(database), opened(group), gidEdit(new QLineEdit(this)),
      nameEdit(new QLineEdit(this)), defaultBox(new QCheckBox(QStringLiteral("Set as Default"), this)) {
    setWindowTitle(QStringLiteral("Add/Modify notes group"));
    setObjectName(QString::number(kDialogId));
    SetReadOnly(gidEdit, true);
    // Any negative id means a group that is not stored yet: -1 shows "new", while 0 is shown as
    // "0".
    gidEdit->setText(opened.gid < 0 ? QStringLiteral("new") : QString::number(opened.gid));
    nameEdit->setText(opened.name);
    // The built-in groups keep their names: other copies of the program know them by these.
    SetReadOnly(nameEdit, GroupRules::IsBuiltIn(opened.gid));
    defaultBox->setChecked(opened.isDefault);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("GID"), gidEdit);
    form->addRow(QStringLiteral("Group Name"), nameEdit);
    form->addRow(QString(), defaultBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    okButton->setText(QStringLiteral("Ok"));
    cancelButton->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CModGroup::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &CModGroup::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    nameEdit->setFocus();
}

QString CModGroup::Name() const {
    // "  Work " is returned as "Work", and a name made of blanks as an empty string.
    return nameEdit->text().trimmed();
}

bool CModGroup::SetAsDefault() const {
    return defaultBox->isChecked();
}

bool CModGroup::Changed() const {
    // Compares the raw text, so even an added trailing blank counts as a change and brings up the
    // discard question.
    return nameEdit->text() != opened.name || defaultBox->isChecked() != opened.isDefault;
}

void CModGroup::OnOk() {
    // The rules see the name as typed, not trimmed by Name(). They run before the question below,
    // so the user is not asked to confirm input that is then refused.
    const GroupRules::Refusal refusal = GroupRules::Check(db, opened, nameEdit->text(), SetAsDefault());
    if (!refusal.IsEmpty()) {
        UserMessages::ShowMessage(this, refusal.title, QString(), refusal.text, picture::kExclamation);
        return;
    }
    if (GroupRules::ChangesDefault(opened, SetAsDefault()) &&
        !UserMessages::AskYesNo(this, QStringLiteral("Warning"), QString(),
                                GroupRules::kChangeDefaultQuestion, picture::kQuestion))
        return;
    accept();
}

void CModGroup::reject() {
    // QDialog routes Escape and the close box here as well. Returning without calling the base
    // method keeps the dialog open with its input intact.
    if (Changed() && !UserMessages::AskYesNo(this, QStringLiteral("Warning"), QString(),
                                             QStringLiteral("Discard changes?"), picture::kQuestion))
        return;
    QDialog::reject();
}

} // namespace zarpine
