#pragma once

#include "support/ScriptedDialogs.h"
#include "users/CFirstRun.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarpine::test {

// The set-up of a new installation answered as a user would: a level chosen,
// the password typed twice, "OK". Any other dialog is cancelled. Tests of
// other things start the program through it.
inline ScriptedDialogs::Step FirstRunAnswer(int level = 0, const QString& password = QStringLiteral("secret"),
                                            const QString& confirmation = QStringLiteral("secret")) {
    return [=](QDialog& dialog) {
        auto* setup = qobject_cast<CFirstRun*>(&dialog);
        if (!setup)
            return static_cast<int>(QDialog::Rejected);
        setup->LevelList()->setCurrentIndex(level);
        setup->PasswordEdit()->setText(password);
        setup->ConfirmEdit()->setText(confirmation);
        setup->OkButton()->click();
        return setup->result();
    };
}

// While it lives, the set-up of a new installation is answered: around a
// start that is about something else.
class AnsweredFirstRun : public ScriptedDialogs {
public:
    explicit AnsweredFirstRun(int level = 0, const QString& password = QStringLiteral("secret")) {
        answer = FirstRunAnswer(level, password, password);
    }
};

} // namespace zarpine::test
