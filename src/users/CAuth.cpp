/*
 * Lets the user pick a login and type its password, and keeps the outcome of the database lookup
 * for the caller. The constructor fills the list, and OnOk does the one lookup and closes the
 * dialog.
 */
#include "users/CAuth.h"

#include "storage/CNotesDatabase.h"
#include "users/UserLogins.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarpine {

CAuth::CAuth(QWidget* parent, CNotesDatabase& database, const QString& expectedLogin)
    : QDialog(parent), db(database), loginList(new QComboBox(this)), passwordEdit(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("User identification"));
    setObjectName(QString::number(kDialogId));
    // A list, not an edit: the user picks one of the logins there are.
    loginList->setEditable(false);
    UserLogins::Fill(*loginList, db, expectedLogin);
    passwordEdit->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Login"), loginList);
    form->addRow(QStringLiteral("Password"), passwordEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAuth::OnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    passwordEdit->setFocus();
}

// Closes with accept() even when the pair does not match, so being accepted says nothing about
// identity: the caller must read Result(). Escape skips this method and leaves the result at 0.
void CAuth::OnOk() {
    identified =
        db.FindUserByLoginAndPass(loginList->currentText().toStdString(), passwordEdit->text().toStdString());
    // The typed password is not kept beyond the check.
    passwordEdit->clear();
    accept();
}

} // namespace zarpine
