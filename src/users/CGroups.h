#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QPushButton;

namespace zarpine {

class CCustomList;
class CNotesDatabase;

// "Manage Notes Groups": the groups in a report list, added, edited and
// deleted through their own dialogs, and every note of the selected groups
// shown or hidden at once. Rows find their group by the number in column 0,
// the group's position in the loaded array plus 1.
class CGroups : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 126;
    enum Column { kNumberColumn, kNameColumn, kDefaultColumn, kColumns };
    enum Button { kAdd, kEdit, kDelete, kShow, kHide, kButtons };

    // Shows (true) or hides one note, by its id; the tray window does it.
    using ShowNote = std::function<void(int nid, bool show)>;

    struct Group {
        int gid = 0;
        QString name;
        QString mark; // `gDef`
    };

    CGroups(QWidget* parent, CNotesDatabase& db, ShowNote showNote);

    void AddGroup();
    void EditGroup();
    void DeleteGroup();
    void ShowGroup() { SendToNotes(true); }
    void HideGroup() { SendToNotes(false); }

    CCustomList* List() const { return list; }
    QPushButton* ButtonOf(Button button) const { return buttons[button]; }
    const std::vector<Group>& Groups() const { return groups; }
    // Array positions of the selected rows, top to bottom.
    std::vector<int> SelectedPositions() const;

private:
    // Reads the array again, fills the list and sorts it as the last click did.
    void Reload();
    void UpdateButtons();
    void SendToNotes(bool show);
    // Shows the refusal when the group cannot be deleted.
    bool MayDelete(int gid);
    // Runs the Add/Modify dialog for a group (-1: a new one) and stores it.
    void Modify(int gid, const QString& name, bool isDefault);
    int Compare(int positionA, int positionB, int column) const;

    CNotesDatabase& db;
    ShowNote showNote;
    CCustomList* list;
    std::array<QPushButton*, kButtons> buttons{};
    std::vector<Group> groups;
};

} // namespace zarpine
