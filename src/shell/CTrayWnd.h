#pragma once

#include "network/IReceiveTray.h"
#include "platform/MessageTarget.h"
#include "shell/AllNotes.h"
#include "shell/DataFolder.h"
#include "shell/NoteRegistry.h"
#include "shell/TrayIcon.h"

#include <QScopeGuard>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace zarpine {

class CNote;
class CNotesDatabase;
class CThread;
class CTrayMenu;
class HotKeys;
class IRegistry;
class NetReceiveService;
class SearchNotes;

// The hidden tray window: owner of the tray icon and menu, the note
// registry and the main thread's timers. It is never shown; its message map
// hands each message to the registry or to the all-notes commands.
class CTrayWnd : public QWidget, public MessageTarget, public IReceiveTray {
    Q_OBJECT
public:
    static constexpr int kStartFailed = 0;
    static constexpr int kStartRun = 1;
    static constexpr int kStartQuiet = 2;
    static constexpr int kTimerTitles = 21;
    static constexpr int kTimerTrayIcon = 3;
    static constexpr int kTimerAutoSave = 9;

    CTrayWnd(IRegistry& registry, CNotesDatabase& database);
    ~CTrayWnd() override;

    // Brings the program up; 0 failed, 1 run the message loop, 2 end quietly.
    int StartUp();
    // Stores every note, saves the database and ends the program.
    void ExitProgram();

    // kind 1: "New Note", kind 2: "New Note in selected Group".
    void CreateNewNote(int kind);
    void RefreshTrayIcon() override;
    NoteRegistry& Notes() { return *notes; }
    AllNotes& Arrange() { return *allNotes; }
    CThread* StartNoteThread(int nid, bool applyPriority = false) {
        return notes->StartNoteThread(nid, applyPriority);
    }
    CThread* FindNoteThread(int nid) const { return notes->FindNoteThread(nid); }
    void ShowAllNotes() { allNotes->ShowAllNotes(); }
    void HideAllNotes() { allNotes->HideAllNotes(); }
    void Cascade() { allNotes->Cascade(); }
    void MinimizeAll() { allNotes->MinimizeAll(); }
    void SaveAll() { allNotes->SaveAll(); }
    // Handles a tray menu command.
    void OnCommand(int id);

    DataFolder& Folder() { return folder; }
    const std::vector<std::unique_ptr<CThread>>& NoteThreads() const { return notes->noteThreads(); }
    bool IsReady() const { return ready; }
    bool IsExiting() const { return exiting; }
    QString TrayTip() const { return trayIcon.Tip(); }
    bool HiddenIcon() const { return trayIcon.HiddenPicture(); }
    // How often the tray menu was asked for (a click or a second start).
    int TrayMenuRequests() const { return trayMenuRequests; }
    // The running autosave timer's period.
    int AutoSaveSeconds() const { return autoSaveSeconds; }
    CTrayMenu* Menu() const { return menu.get(); }
    QStringList WindowTitles() const { return windowTitles; }
    // Prepares the tray menu's entries as opening it does.
    void PrepareTrayMenu();

    bool modalBusy = false;
    // Tests run the tray without the server on the program's port.
    void SetReceiving(bool on) { receiving = on; }
    NetReceiveService* Receiver() const { return receive.get(); }
    HotKeys* GlobalHotKeys() const { return hotKeys.get(); }

    // What importing a received note needs.
    void StartReceivedNote(int nid, int waitMs) override;
    void Beep() override;
    void ReadAloud(int) override {}
    void SetModalBusy(bool busy) override { modalBusy = busy; }
    QRect DesktopArea() const override;
    QWidget* DialogOwner() override { return this; }

Q_SIGNALS:
    void Exited();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // modalBusy while a tray command's dialog is open, cleared however the command ends.
    [[nodiscard]] auto BusyWhileModal() {
        modalBusy = true;
        return qScopeGuard([this] { modalBusy = false; });
    }

    LResult OnTrayIcon(WParam wParam, LParam lParam);
    void OpenTrayMenu();
    // Command 300: the administrator's dialog, then the database is saved.
    void AdministrativeTools();
    // "Notes Groups": the groups dialog; the database is saved when it closes.
    void NotesGroups();
    // Command 717: the recycle bin, then the database is saved.
    void RecycleBin();
    // Command 740: the notes deleted by choice from a list.
    void DeleteNotes();
    // Command 632: the search dialog.
    void Search();
    // A global hot key was pressed.
    void OnHotKey(int id);
    // Command 301: the default settings, then the database is saved.
    void DefaultSettings();
    // The second half of the exit, once no dialog or menu runs any more.
    void FinishExit();
    void RefreshWindowTitles();
    void RestartAutoSave();
    // The set-up of a new installation; false when it was cancelled or the program is ending.
    bool FirstRun();
    // The security level as stored, and every running note's lock level from it.
    void ApplySecurityLevel();

    IRegistry& registry;
    DataFolder folder;
    CNotesDatabase& db;
    TrayIcon trayIcon;
    std::unique_ptr<NoteRegistry> notes;
    std::unique_ptr<AllNotes> allNotes;
    std::unique_ptr<CTrayMenu> menu;
    std::unique_ptr<NetReceiveService> receive;
    // Kept for the program's life: it remembers the text of every note's body.
    std::unique_ptr<SearchNotes> search;
    std::unique_ptr<HotKeys> hotKeys;
    bool receiving = true;
    QStringList windowTitles;
    bool ready = false;
    bool exiting = false;
    int securityLevel = 0;
    int trayMenuRequests = 0;
    int timerTitles = 0;
    int timerTrayIcon = 0;
    int timerAutoSave = 0;
    int autoSaveSeconds = 0;
};

} // namespace zarpine
