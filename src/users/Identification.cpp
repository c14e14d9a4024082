#include "users/Identification.h"

#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "ui/DialogRunner.h"
#include "users/CAuth.h"

namespace zarpine {

const QString Identification::kUserFailed = QStringLiteral("User identification failed.");
const QString Identification::kAdminFailed = QStringLiteral("Admin identification failed.");

int Identification::AskIdentity(CNotesDatabase& db, const QString& expectedLogin, QWidget* parent) {
    CAuth dialog(parent, db, expectedLogin);
    if (DialogRunner::Current().Exec(dialog) != QDialog::Accepted)
        return kCancelled;
    return dialog.Result();
}

Identification::Identity Identification::Required(Action action, int level, int ownerUid) {
    if (level <= security::Low)
        return Identity::Nobody;
    if (level >= security::High)
        return Identity::Administrator;
    switch (action) {
    case Action::AdministrativeTools:
    case Action::DatabaseTransfer:
        return Identity::Administrator;
    case Action::Unlock:
        // Anybody may unlock the guest's notes at Normal.
        return ownerUid == builtin::kGuestUid ? Identity::Nobody : Identity::Owner;
    case Action::RecycleBin:
    case Action::DeleteNotes:
    case Action::Search:
        return Identity::Owner;
    }
    return Identity::Administrator;
}

QString Identification::FailureText(Action action, int level) {
    if (action == Action::AdministrativeTools || (action == Action::RecycleBin && level >= security::High))
        return kAdminFailed;
    return kUserFailed;
}

Identification::Outcome Identification::Confirm(CNotesDatabase& db, Action action, int level, int ownerUid,
                                                QWidget* parent) {
    const Identity who = Required(action, level, ownerUid);
    if (who == Identity::Nobody)
        return Outcome::Allowed;
    const int expected = who == Identity::Administrator ? builtin::kAdminUid : ownerUid;
    const QString login = who == Identity::Administrator
                              ? QStringLiteral("admin")
                              : QString::fromStdString(db.GetUserAttribute(expected, attr::user::kLogin));
    const int uid = AskIdentity(db, login, parent);
    if (uid == kCancelled)
        return Outcome::Cancelled;
    if (uid == expected)
        return Outcome::Allowed;
    UserMessages::ShowMessage(parent, QStringLiteral("Warning"), QString(), FailureText(action, level),
                              picture::kExclamation);
    return Outcome::Refused;
}

} // namespace zarpine
