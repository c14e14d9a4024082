#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace zarpine {

class CNotesDatabase;

// "User identification" for a new note: the notes group it goes to, and who
// makes it. The password-note group is not offered: a note made here is
// never a password note.
class CNewNote : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 128;

    // groupOnly: login and password are disabled and the note is the guest's.
    CNewNote(QWidget* parent, CNotesDatabase& db, const QString& expectedLogin, bool groupOnly);

    // The identified user's id, -1 when login and password do not match, 0
    // until "OK" (a dialog closed any other way was cancelled).
    int UserId() const { return identified; }
    // The chosen group's id; -1 when there is none to choose.
    int GroupId() const { return chosenGroup; }

    QComboBox* GroupList() const { return groupList; }
    QComboBox* LoginList() const { return loginList; }
    QLineEdit* PasswordEdit() const { return passwordEdit; }

private:
    void FillGroups();
    void OnOk();

    CNotesDatabase& db;
    QComboBox* groupList;
    QComboBox* loginList;
    QLineEdit* passwordEdit;
    bool groupOnly;
    int identified = 0;
    int chosenGroup = -1;
};

} // namespace zarpine
