#pragma once

#include <QStringList>

class QComboBox;

namespace zarpine {

class CNotesDatabase;

// The logins of every user, sorted alphabetically, as the identification
// dialogs offer them.
class UserLogins {
public:
    static QStringList Sorted(CNotesDatabase& db);
    // Fills a drop-down list with them and selects the given login (the first when absent).
    static void Fill(QComboBox& list, CNotesDatabase& db, const QString& select);
};

} // namespace zarpine
