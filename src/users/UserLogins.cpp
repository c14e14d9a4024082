/*
 * Collects the users' logins in sorted order and offers them in a drop-down list.
 */
#include "users/UserLogins.h"

#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <QComboBox>

namespace zarpine {

QStringList UserLogins::Sorted(CNotesDatabase& db) {
    QStringList logins;
    for (const int uid : db.ListUsers())
        logins << QString::fromStdString(db.GetUserAttribute(uid, attr::user::kLogin));
    // Capitals sort before small letters here, so "Zoe" comes before "adam".
    logins.sort(Qt::CaseSensitive);
    return logins;
}

void UserLogins::Fill(QComboBox& list, CNotesDatabase& db, const QString& select) {
    list.clear();
    list.addItems(Sorted(db));
    // The match is exact and case-sensitive: "Admin" does not select "admin".
    list.setCurrentIndex(std::max(0, list.findText(select, Qt::MatchExactly | Qt::MatchCaseSensitive)));
}

} // namespace zarpine
