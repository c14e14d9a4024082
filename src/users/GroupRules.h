#pragma once

#include <QString>

namespace zarpine {

class CNotesDatabase;

// The rules of notes groups, apart from the dialogs that show them: what the
// Add/Modify dialog refuses, how a group is stored so that exactly one group
// is the default, and when a group may be deleted.
class GroupRules {
public:
    // A refusal for an information box; an empty text when there is none.
    struct Refusal {
        QString title;
        QString text;
        bool IsEmpty() const { return text.isEmpty(); }
    };
    // The group as the Add/Modify dialog was opened with it (gid -1: a new group).
    struct Opened {
        int gid = -1;
        QString name;
        bool isDefault = false;
    };

    static const QString kChangeDefaultQuestion;
    static const QString kDeleteQuestion; // %1: the group's name

    static bool IsBuiltIn(int gid);
    // The name as the database holds it: no surrounding blanks, and markup
    // tokens broken as every stored value has them, so the checks compare
    // what will be stored, not what was typed.
    static QString StoredName(const QString& typed);
    // The first of the Add/Modify dialog's checks that fails, in their order.
    static Refusal Check(CNotesDatabase& db, const Opened& opened, const QString& name, bool setDefault);
    // Whether "Ok" must ask before another group becomes the default.
    static bool ChangesDefault(const Opened& opened, bool setDefault);
    // Creates (gid -1) or rewrites a group. Marking it the default takes the
    // mark from every other group. The group's id; -1 when none was created.
    static int Store(CNotesDatabase& db, int gid, const QString& name, bool setDefault);
    // Why a group cannot be deleted; empty when it can.
    static Refusal DeleteRefusal(CNotesDatabase& db, int gid);
    static bool IsDefault(CNotesDatabase& db, int gid);
};

} // namespace zarpine
