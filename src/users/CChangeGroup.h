#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace zarpine {

class CNotesDatabase;

// "Change Note Group": the note's group and the groups it may move to, sorted
// by name. No note moves into the password-note group, and a password note
// never leaves it: for one the list and "Save" stay disabled.
class CChangeGroup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 129;

    CChangeGroup(QWidget* parent, CNotesDatabase& db, int gid);

    // The chosen group's id, once "Save" closed the dialog.
    int ChosenGid() const;

    QComboBox* GroupList() const { return groupList; }
    QPushButton* SaveButton() const { return saveButton; }

private:
    QComboBox* groupList;
    QPushButton* saveButton;
};

} // namespace zarpine
