/*
 * Shows one user account for editing and checks the input before the caller may store it. The
 * login and note limit found at opening are remembered as text, and the duplicate-login check and
 * the discard question rely on them. The account's role decides which fields are locked. The note
 * limit is brought into range when the field is finished, when it loses focus and once more on
 * "Ok".
 */
#include "users/CModUser.h"

#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/Markup.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace zarpine {

namespace {
// Six digits hold every number the field turns into 9999, and never overflow.
constexpr int kMaxNotesDigits = 6;
} // namespace

CModUser::CModUser(QWidget* parent, CNotesDatabase& database, int uid)
    : QDialog(parent), db(database), uidEdit(new QLineEdit(this)), loginEdit(new QLineEdit(this)),
      passwordEdit(new QLineEdit(this)), confirmEdit(new QLineEdit(this)), maxNotesEdit(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Add/Modify user"));
    setObjectName(QString::number(kDialogId));
    // A new user has no record yet, so every database read below is skipped and fixed starting
    // values are used.
    const bool isNew = uid == kNewUser;
    uidEdit->setReadOnly(true);
    // Keeps the id field out of the Tab order and stops a click from focusing it.
    uidEdit->setFocusPolicy(Qt::NoFocus);
    uidEdit->setText(isNew ? QStringLiteral("new") : QString::number(uid));
    openedLogin = isNew ? QString() : QString::fromStdString(db.GetUserAttribute(uid, attr::user::kLogin));
    openedMaxNotes =
        isNew ? QStringLiteral("1") : QString::number(db.GetUserAttributeInt(uid, attr::user::kMaxNotes));
    loginEdit->setText(openedLogin);
    for (QLineEdit* edit : {passwordEdit, confirmEdit})
        edit->setEchoMode(QLineEdit::Password);
    // Typed signs and letters are blocked, but an empty field passes; BoundedMaxNotes later turns
    // it into 0.
    maxNotesEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), maxNotesEdit));
    maxNotesEdit->setMaxLength(kMaxNotesDigits);
    maxNotesEdit->setText(openedMaxNotes);
    // The validator keeps editingFinished from firing on a pasted "-5": the focus is watched too.
    connect(maxNotesEdit, &QLineEdit::editingFinished, this, &CModUser::BoundMaxNotesField);
    maxNotesEdit->installEventFilter(this);

    // Any role other than User locks the login, while the password fields are locked for Guest
    // alone. The colouring loop below reads these flags, so they must be set before it.
    const role::Value role = isNew ? role::User : builtin::RoleOf(uid);
    loginEdit->setReadOnly(role != role::User);
    // The guest identifies without a password wherever one is asked.
    passwordEdit->setReadOnly(role == role::Guest);
    confirmEdit->setReadOnly(role == role::Guest);

    // A field that cannot be edited looks so: the face colour behind its text.
    for (QLineEdit* edit : {uidEdit, loginEdit, passwordEdit, confirmEdit}) {
        if (!edit->isReadOnly())
            continue;
        QPalette face = edit->palette();
        face.setColor(QPalette::Base, face.color(QPalette::Window));
        edit->setPalette(face);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("UID"), uidEdit);
    form->addRow(QStringLiteral("Login"), loginEdit);
    form->addRow(QStringLiteral("Password"), passwordEdit);
    form->addRow(QStringLiteral("Confirm password"), confirmEdit);
    form->addRow(QStringLiteral("Max notes"), maxNotesEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    okButton->setText(QStringLiteral("Ok"));
    cancelButton->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CModUser::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &CModUser::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    (loginEdit->isReadOnly() ? maxNotesEdit : loginEdit)->setFocus();
}

QString CModUser::Login() const {
    return loginEdit->text();
}

QString CModUser::Password() const {
    return passwordEdit->text();
}

int CModUser::MaxNotes() const {
    // Works on a copy of the text, so the result is in range even while the field still shows an
    // unbounded value.
    return BoundedMaxNotes(maxNotesEdit->text());
}

int CModUser::BoundedMaxNotes(const QString& text) {
    bool ok = false;
    // "12000" gives 9999, "-5" gives 0 and " 7 " gives 7. Empty or non-numeric text fails to parse
    // and gives 0, and so does a number too large for 64 bits; the field's length limit keeps that
    // last case out.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return static_cast<int>(std::clamp<qlonglong>(value, 0, kMaxNotesLimit));
}

void CModUser::BoundMaxNotesField() {
    const QString bounded = QString::number(MaxNotes());
    // "007" is rewritten as "7". Text that already matches is left alone, because setText would
    // move the cursor and clear the undo history.
    if (maxNotesEdit->text() != bounded)
        maxNotesEdit->setText(bounded);
}

bool CModUser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == maxNotesEdit && event->type() == QEvent::FocusOut)
        BoundMaxNotesField();
    // The event is passed on so that the field still handles its own loss of focus; returning true
    // here would swallow it.
    return QDialog::eventFilter(watched, event);
}

void CModUser::Refuse(const QString& title, const QString& text) {
    UserMessages::ShowMessage(this, title, QString(), text, picture::kExclamation);
}

void CModUser::OnOk() {
    // Enter in the field finishes it too, but a scripted or pasted value may not have.
    BoundMaxNotesField();
    const QString login = Login();
    // The checks run in this order and stop at the first failure, so one message appears at a time
    // and the dialog stays open.
    if (login.isEmpty())
        return Refuse(QStringLiteral("Waring"), QStringLiteral("Please enter login."));
    // Compared as it would be stored: a login with markup tokens is kept defused.
    const std::string stored = Markup::DefuseAttributeValue(login.toStdString());
    // An unchanged login skips the lookup, which would otherwise find this very user and report
    // the name as taken.
    if (QString::fromStdString(stored) != openedLogin && db.GetUserID(stored) != -1)
        return Refuse(QStringLiteral("Error"), QStringLiteral("This login is already used."));
    // Two empty fields match, which is how an account is saved without touching its password.
    if (passwordEdit->text() != confirmEdit->text())
        return Refuse(QStringLiteral("Error"), QStringLiteral("The confirmation password is not correct."));
    accept();
}

bool CModUser::Changed() const {
    // The password fields open empty, so any text in them is a change. The limit is compared as
    // text: "01" differs from an opened "1" until the field is bounded.
    return loginEdit->text() != openedLogin || !passwordEdit->text().isEmpty() ||
           !confirmEdit->text().isEmpty() || maxNotesEdit->text() != openedMaxNotes;
}

void CModUser::reject() {
    // The question is skipped when nothing differs from the opened state. On "No" the base method
    // is not reached, so the dialog stays open.
    if (Changed() && !UserMessages::AskYesNo(this, QStringLiteral("Warning"), QString(),
                                             QStringLiteral("Discard changes?"), picture::kQuestion))
        return;
    QDialog::reject();
}

} // namespace zarpine
