#pragma once

#include "tools/NoteListDialog.h"

class QAction;
class QMenu;

namespace zarpine {

// "Delete notes": every note outside the recycle bin, and the selected ones
// deleted through the tray window, which recycles them or removes them for
// good as the recycle bin setting says.
class CDeleteNotes : public NoteListDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 124;
    static constexpr int kListId = 737;
    static constexpr int kDeleteId = 738;
    static constexpr int kRefreshId = 739;
    static constexpr int kMenuId = 14;
    static constexpr int kMenuDeleteId = 747;

    // Deletes one note, by its id; the tray window does it.
    using DeleteNote = std::function<void(int nid)>;

    CDeleteNotes(QWidget* parent, CNotesDatabase& db, DeleteNote deleteNote);

    // "Delete" and the menu's "delete": asks, identifies, deletes.
    void DeleteSelected();
    // The context menu as a click on (or beside) a row opens it.
    QMenu* ContextMenu(bool onRow);
    QPushButton* DeleteButton() const { return deleteButton; }
    QPushButton* RefreshButton() const { return refreshButton; }
    QAction* DeleteAction() const { return deleteAction; }

protected:
    void UpdateButtons() override;

private:
    DeleteNote deleteNote;
    QPushButton* deleteButton;
    QPushButton* refreshButton;
    QMenu* menu;
    QAction* deleteAction;
};

} // namespace zarpine
