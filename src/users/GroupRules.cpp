/*
 * Decides which edits and deletions of notes groups are refused, and writes a group's name and
 * default mark. Check and DeleteRefusal test in a fixed order and return the first refusal that
 * applies, or one with an empty text. Store does not repeat those checks, so a caller has to run
 * Check first and act on its answer. The groups themselves live in the database passed in; the
 * class holds nothing but constant texts.
 */
#include "users/GroupRules.h"

#include "storage/CNotesDatabase.h"
#include "storage/Markup.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <mutex>

namespace zarpine {

namespace {

const QString kError = QStringLiteral("Error");

} // namespace

const QString GroupRules::kChangeDefaultQuestion =
    QStringLiteral("Are you sure you want to change 'Default' notes group?");
const QString GroupRules::kDeleteQuestion =
    QStringLiteral("Are you sure you want to delete '%1' notes group?");

bool GroupRules::IsBuiltIn(int gid) {
    return gid == builtin::kMainGid || gid == builtin::kPasswordNoteGid;
}

QString GroupRules::StoredName(const QString& typed) {
    return QString::fromStdString(Markup::DefuseAttributeValue(typed.trimmed().toStdString()));
}

bool GroupRules::IsDefault(CNotesDatabase& db, int gid) {
    return db.GetGroupAttribute(gid, attr::group::kGDef) == gdef::kDefault;
}

GroupRules::Refusal GroupRules::Check(CNotesDatabase& db, const Opened& opened, const QString& name,
                                      bool setDefault) {
    const QString stored = StoredName(name);
    if (stored.isEmpty())
        return {QStringLiteral("Waring"), QStringLiteral("Please enter Group Name.")};
    // An unchanged name skips the lookup, since the search would find the group being edited and
    // refuse its own name. For a new group opened.name is empty, so its name is looked up.
    if (stored != opened.name && db.FindGroupByName(stored.toStdString()) != -1)
        return {kError, QStringLiteral("This Group Name is already used.")};
    if (opened.isDefault && !setDefault)
        return {kError, QStringLiteral("You can't remove 'Default' mark. You need to select another group "
                                       "and set it to 'Default'")};
    // Comes after the test for a lost mark, so an opened default group with the box cleared gets
    // that refusal first.
    if (opened.gid == builtin::kPasswordNoteGid && setDefault)
        return {kError, QStringLiteral("'Password note' Group can't be set as 'Default'")};
    return {};
}

bool GroupRules::ChangesDefault(const Opened& opened, bool setDefault) {
    return !opened.isDefault && setDefault;
}

int GroupRules::Store(CNotesDatabase& db, int gid, const QString& name, bool setDefault) {
    // One change as others see it: never two default groups, never none.
    std::lock_guard lock(db.DataLock());
    if (gid < 0)
        gid = db.AddGroup();
    // No group could be created, so nothing is written and the default mark stays where it was.
    if (gid < 0)
        return -1;
    db.SetGroupAttribute(gid, attr::group::kGName, name.trimmed().toStdString());
    if (setDefault) {
        // Every other mark goes, also a second one that a damaged file may hold.
        for (const int other : db.ListGroups())
            if (other != gid && IsDefault(db, other))
                db.SetGroupAttribute(other, attr::group::kGDef, "");
    }
    // Without setDefault this clears the group's own mark and gives it to no other group. Check
    // refuses that case for the present default, which keeps one group marked.
    db.SetGroupAttribute(gid, attr::group::kGDef, setDefault ? gdef::kDefault : std::string_view());
    return gid;
}

GroupRules::Refusal GroupRules::DeleteRefusal(CNotesDatabase& db, int gid) {
    if (IsBuiltIn(gid))
        return {kError, QStringLiteral("This is a 'built-in' Notes Group. You can't delete it.")};
    if (IsDefault(db, gid))
        return {kError, QStringLiteral("You can't delete 'Default' Notes Group. Set another group as "
                                       "'Default' before deleting this group.")};
    // Live notes are tested before those in the Recycle Bin, so a group holding both gets the
    // shorter text.
    if (db.CountGroupNotes(gid) > 0)
        return {kError, QStringLiteral("This Notes Group isn't Empty. You can't delete it.")};
    if (db.CountGroupDeletedNotes(gid) > 0)
        return {kError, QStringLiteral("This Notes Group isn't Empty. Recycle Bin contains notes of this "
                                       "Notes Group. You can't delete it.")};
    return {};
}

} // namespace zarpine
