#pragma once

#include "users/CAuth.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarpine::test {

// Answers the identification dialog as a user would: the login chosen, the
// password typed, "OK". The login the dialog offered goes to offered.
inline int AnswerAuth(QDialog& dialog, const QString& login, const QString& password,
                      QString* offered = nullptr) {
    auto& auth = dynamic_cast<CAuth&>(dialog);
    if (offered)
        *offered = auth.LoginList()->currentText();
    if (!login.isNull())
        auth.LoginList()->setCurrentText(login);
    auth.PasswordEdit()->setText(password);
    auth.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return auth.result();
}

} // namespace zarpine::test
