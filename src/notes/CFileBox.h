#pragma once

#include "notes/AttachEntries.h"
#include "platform/MessageTarget.h"

#include <QWidget>

#include <vector>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarpine {

class CNote;
class CNotesDatabase;

// The attach panel docked under its note: the note's attached files, web
// addresses and linked files and windows. It opens, adds and removes them,
// and its check (run by the AttachWatcher) shows the note while one of its
// links is open and hides it when all are closed.
class CFileBox : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    static constexpr int kListId = 724;
    static constexpr int kMinHeight = 60;
    static constexpr int kMaxHeight = 150;
    static constexpr const char* kAttachFilter =
        "All Files (*);;Exe Files (*.exe);;RTF Files (*.rtf);;Doc Files (*.doc);;XLS Files (*.xls);;"
        "TXT Files (*.txt)";
    static constexpr const char* kAssociateFilter =
        "DOC Files (*.doc);;XLS Files (*.xls);;PDF Files (*.pdf);;All Files (*)";

    CFileBox(CNote& note, CNotesDatabase& database, TargetPointer tray);
    ~CFileBox() override;

    // Builds the list, takes the colours and the entries and joins the watcher.
    void InitPanel(int nid);
    // Command 725: the entries again from the record.
    void LoadEntries();
    // Command 726: the note's body colours.
    void TakeColors();

    // The adding commands; fromPanel when the panel's own menu asked.
    void AddFile(int type, bool fromPanel);
    void AddUrl();
    void AssociateWindows(bool fromPanel);
    // Commands 723 and 722 for the entries selected when the menu opened.
    void RunSelected();
    void RemoveSelected();
    // Opens an entry as a double click does (a window is nothing to open).
    void OpenEntry(int index);

    // One watcher run: titles is the published list, titlesReady false while
    // it is being read again.
    void Watch(const QStringList& titles, bool titlesReady);

    // Under the note, with its width.
    void FollowNote();

    const std::vector<AttachEntries::Entry>& Entries() const { return entries; }
    QTreeWidget* List() const { return list; }
    QMenu* PanelMenu() const { return panelMenu; }
    // What a right click does before its menu opens: the selection is taken.
    QMenu* PreparePanelMenu();

private:
    void MapCommands();
    // The note's dialogs and questions run between its BeginModal and EndModal;
    // false when the program is ending meanwhile.
    template <typename F> bool Modal(F&& run);
    void Added(bool fromPanel, bool readAttached);

    CNote& note;
    CNotesDatabase& db;
    TargetPointer tray;
    QTreeWidget* list = nullptr;
    QMenu* panelMenu = nullptr;
    std::vector<AttachEntries::Entry> entries;
    std::vector<int> selectedFids;
    int nid = 0;
    int lastClicked = -1;
    bool watchBusy = false;
    bool initialized = false;
};

} // namespace zarpine
