#pragma once

#include <QGroupBox>

#include <functional>
#include <vector>

class QMenu;
class QPushButton;

namespace zarpine {

class CCustomList;
class CNotesDatabase;

// The group "User management": the list of users with their notes, and
// adding, modifying and deleting users. Every change is written at once.
class UserManagement : public QGroupBox {
    Q_OBJECT
public:
    // What happens to a user's notes lies outside this group: a deleted user's
    // notes are deleted or given to the guest before his record goes; a
    // modified user's notes show his new login.
    struct Events {
        std::function<void(int uid, bool deleteNotes)> userDeleted;
        std::function<void(int uid)> userModified;
    };

    enum Column { kNumber, kLogin, kMaxNotes, kNotesInUse, kColumns };
    // Narrowest width of each column; a wider caption or content widens it.
    static constexpr int kColumnWidths[kColumns] = {30, 135, 60, 70};

    UserManagement(QWidget* parent, CNotesDatabase& db, Events events);

    // Reads every user again, fills the list and sorts it as last asked.
    void LoadUsers();

    CCustomList* List() const { return list; }
    QPushButton* AddButton() const { return addButton; }
    QPushButton* ModifyButton() const { return modifyButton; }
    QPushButton* DeleteButton() const { return deleteButton; }
    // The right-click menu ("add", "modify", "delete"), prepared for a click
    // on a row or beside the rows.
    QMenu* ContextMenu(bool onRow);

    void AddUser();
    void ModifyUser();
    void DeleteUser();

private:
    struct User {
        int uid = 0;
        QString login;
        int maxNotes = 0;
        int total = 0;
        int high = 0;
        int normal = 0;
        int low = 0;
    };

    void Fill();
    int Compare(int positionA, int positionB, int column) const;
    // The loaded user of the selected row; nullptr when no row is selected.
    const User* Selected() const;
    void UpdateButtons();
    void OnContextMenu(const QPoint& pos);
    // Runs a dialog; false when it was cancelled or the program is ending.
    bool Run(QDialog& dialog);

    CNotesDatabase& db;
    Events events;
    std::vector<User> users;
    CCustomList* list;
    QPushButton* addButton;
    QPushButton* modifyButton;
    QPushButton* deleteButton;
    QMenu* menu;
    QAction* addAction;
    QAction* modifyAction;
    QAction* deleteAction;
};

} // namespace zarpine
