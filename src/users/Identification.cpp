/*
 * Decides who must prove his identity before a guarded action, asks him, and reports whether the
 * action may go on. Required turns action, level and owner into a kind of identity, Confirm asks
 * that one person, and ConfirmSelection repeats Confirm for the people behind a list of notes.
 * Nothing is remembered between calls, so a later action asks again.
 */
#include "users/Identification.h"

#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "ui/DialogRunner.h"
#include "users/CAuth.h"

#include <algorithm>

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
    // The two outer levels settle the matter whatever the action is; the switch below applies just
    // to the levels between them.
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
    // Reached when the action is none of the listed values; the strictest answer is given then.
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
    // A correct login and password are not enough: they must belong to the expected user. If user
    // 5 is expected and user 7 identifies properly, the result is Refused, the same as for a wrong
    // password.
    if (uid == expected)
        return Outcome::Allowed;
    UserMessages::ShowMessage(parent, QStringLiteral("Warning"), QString(), FailureText(action, level),
                              picture::kExclamation);
    return Outcome::Refused;
}

std::vector<int> Identification::ConfirmSelection(CNotesDatabase& db, Action action, int level,
                                                  const std::vector<OwnedNote>& selection, QWidget* parent) {
    // At Low, Required names nobody, so perOwner is false and the whole selection falls to the
    // administrator's id. Confirm then allows that id without a dialog, and every note passes.
    const bool perOwner = Required(action, level, 0) == Identity::Owner;
    const std::vector<int> users = db.ListUsers();
    // Who answers for a note: its owner, or the administrator where one
    // identification covers all and for an account that is gone (nobody can
    // identify as that one).
    const auto answerer = [&](int owner) {
        const bool exists = std::find(users.begin(), users.end(), owner) != users.end();
        return perOwner && exists ? owner : builtin::kAdminUid;
    };
    std::vector<int> asked;
    std::vector<int> passed;
    // Notes owned by 3, 5, 3 lead to two questions, for 3 and then for 5. A refusal or a cancel
    // drops that owner's notes and the next owner is still asked.
    for (const OwnedNote& note : selection) {
        const int uid = answerer(note.ownerUid);
        if (std::find(asked.begin(), asked.end(), uid) != asked.end())
            continue;
        asked.push_back(uid);
        if (Confirm(db, action, level, uid, parent) == Outcome::Allowed)
            passed.push_back(uid);
        // Once the program is ending, identifications already passed are discarded too, so the
        // caller gets no notes to act on.
        if (NestedLoops::Ending())
            return {};
    }
    std::vector<int> allowed;
    // A second pass over the selection, rather than collecting notes while asking, keeps the
    // result in selection order.
    for (const OwnedNote& note : selection)
        if (std::find(passed.begin(), passed.end(), answerer(note.ownerUid)) != passed.end())
            allowed.push_back(note.nid);
    return allowed;
}

} // namespace zarpine
