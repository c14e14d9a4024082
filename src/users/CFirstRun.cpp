/*
 * Collects the security level and the administrator's password for a new installation. OnOk checks
 * the two password fields first and sends a failed check to Refuse, which leaves the dialog open.
 * Once both checks pass, it writes the level, the password and the autostart entry, then accepts.
 */
#include "users/CFirstRun.h"

#include "platform/IRegistry.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarpine {

namespace {
const QString kProductName = QStringLiteral("Zarpine");
} // namespace

CFirstRun::CFirstRun(QWidget* parent, CNotesDatabase& database, IRegistry& reg, std::function<void()> help)
    : QDialog(parent), db(database), registry(reg), levelList(new QComboBox(this)),
      passwordEdit(new QLineEdit(this)), confirmEdit(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("%1 Setup").arg(kProductName));
    setObjectName(QString::number(kDialogId));
    // In the order of the levels' numbers, so the position is the level.
    levelList->addItems({QStringLiteral("low"), QStringLiteral("normal"), QStringLiteral("high")});
    levelList->setEditable(false);
    // Used as a position, which works because the entries above follow the level numbers;
    // reordering them would store the wrong level.
    levelList->setCurrentIndex(security::Low);
    passwordEdit->setEchoMode(QLineEdit::Password);
    confirmEdit->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Security level"), levelList);
    form->addRow(QStringLiteral("Admin password"), passwordEdit);
    form->addRow(QStringLiteral("Confirm password"), confirmEdit);
    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    helpButton = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &CFirstRun::OnOk);
    // The callback is moved into the handler and lives as long as the connection. An empty one is
    // allowed and makes the button do nothing.
    connect(helpButton, &QPushButton::clicked, this, [help = std::move(help)] {
        if (help)
            help();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please select and enter Admin Password"), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The password is what there is to type.
    passwordEdit->setFocus();
}

// Returns to the password field after the message and keeps what was typed, so the user can
// correct it.
void CFirstRun::Refuse(const QString& text) {
    UserMessages::ShowMessage(this, QStringLiteral("Warning"), QString(), text, picture::kExclamation);
    passwordEdit->setFocus();
}

// Nothing is written before both checks pass: with "abc" and "abd" the second check refuses, and
// level, password and autostart stay as they were. Two empty fields match each other, which is why
// emptiness is tested first.
void CFirstRun::OnOk() {
    const QString password = passwordEdit->text();
    if (password.isEmpty())
        return Refuse(QStringLiteral("Please enter admin password."));
    if (password != confirmEdit->text())
        return Refuse(QStringLiteral("The confirmation password is not correct.\n Please try again."));
    db.SetProperty(attr::prop::kSecurity, levelList->currentIndex());
    db.SetUserAttribute(builtin::kAdminUid, attr::user::kPass, password.toStdString());
    // This is the same value the administrative dialog looks for, so its "Start with Windows" box
    // shows as checked afterwards.
    registry.WriteString(RegistryScope::User, kRunKey, kAutostartValue,
                         QCoreApplication::applicationFilePath());
    // The typed passwords are not kept beyond their use.
    passwordEdit->clear();
    confirmEdit->clear();
    accept();
}

} // namespace zarpine
