#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace zarpine {

class CNotesDatabase;

// Who must identify before an action, by the security level, and the asking.
// New notes have a dialog of their own (CNewNote); every other guarded action
// asks here.
class Identification {
public:
    enum class Action { AdministrativeTools, DatabaseTransfer, Unlock, RecycleBin, DeleteNotes, Search };
    enum class Identity { Nobody, Administrator, Owner };
    enum class Outcome { Allowed, Refused, Cancelled };

    // AskIdentity's answer when the dialog was closed without "OK".
    static constexpr int kCancelled = 0;
    static const QString kUserFailed;
    static const QString kAdminFailed;

    // Shows the identification dialog with the expected login selected: the
    // user's id, -1 when login and password do not match, or kCancelled.
    static int AskIdentity(CNotesDatabase& db, const QString& expectedLogin, QWidget* parent);

    // Who must identify for the action at a level (for unlocking, the note's
    // lock level); the owner is the user whose notes the action touches.
    static Identity Required(Action action, int level, int ownerUid);
    // The box shown when the identification fails.
    static QString FailureText(Action action, int level);

    // Asks whoever Required names; a failure shows its box, a cancel nothing.
    static Outcome Confirm(CNotesDatabase& db, Action action, int level, int ownerUid, QWidget* parent);

    struct OwnedNote {
        int nid;
        int ownerUid;
    };
    // The notes of a selection the action may touch, in selection order. Where
    // owners identify, each owner in turn (that of the first note left) is
    // asked once for all his notes; otherwise one identification covers all.
    static std::vector<int> ConfirmSelection(CNotesDatabase& db, Action action, int level,
                                             const std::vector<OwnedNote>& selection, QWidget* parent);
};

} // namespace zarpine
