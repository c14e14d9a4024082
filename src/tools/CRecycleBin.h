#pragma once

#include "tools/NoteListDialog.h"

class QAction;
class QMenu;

namespace zarpine {

// "Recycle Bin": the deleted notes, restored through the tray window (which
// starts their windows again) or deleted for good.
class CRecycleBin : public NoteListDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 122;
    static constexpr int kListId = 710;
    static constexpr int kRestoreId = 711;
    static constexpr int kDeleteId = 712;
    static constexpr int kEmptyId = 713;
    static constexpr int kRefreshId = 728;
    static constexpr int kMenuId = 10;
    static constexpr int kMenuRestoreId = 714;
    static constexpr int kMenuDeleteId = 715;
    static constexpr int kMenuEmptyId = 716;

    // Restores one note, by its id; the tray window does it.
    using RestoreNote = std::function<void(int nid)>;

    CRecycleBin(QWidget* parent, CNotesDatabase& db, RestoreNote restoreNote);

    void RestoreSelected();
    void DeleteSelected();
    // Every note of the bin deleted for good, after one question.
    void EmptyBin();
    // The context menu with its entries enabled as the list stands.
    QMenu* ContextMenu();
    QPushButton* RestoreButton() const { return restoreButton; }
    QPushButton* DeleteButton() const { return deleteButton; }
    QPushButton* EmptyButton() const { return emptyButton; }
    QPushButton* RefreshButton() const { return refreshButton; }
    QAction* RestoreAction() const { return restoreAction; }
    QAction* DeleteAction() const { return deleteAction; }
    QAction* EmptyAction() const { return emptyAction; }

protected:
    void UpdateButtons() override;

private:
    void DeleteForGood(const std::vector<int>& nids);

    RestoreNote restoreNote;
    QPushButton* restoreButton;
    QPushButton* deleteButton;
    QPushButton* refreshButton;
    QPushButton* emptyButton;
    QMenu* menu;
    QAction* restoreAction;
    QAction* deleteAction;
    QAction* emptyAction;
};

} // namespace zarpine
