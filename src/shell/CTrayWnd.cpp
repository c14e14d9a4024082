/*
 * Runs the whole program from one hidden window. StartUp prepares the data folder, loads the
 * databases, then brings up the timers, tray icon, notes, hot keys, receiver and menu, in that
 * order. Tray clicks, menu entries, hot keys and dialog callbacks end up in the message map or in
 * OnCommand, which pass the work to the note registry or the all-notes commands. The tray commands
 * that open a dialog hold modalBusy meanwhile, and tray clicks and hot keys are ignored while it
 * is set. Ending has two halves: ExitProgram stores and saves at once, and FinishExit runs after
 * the last nested loop has unwound.
 */
#include "shell/CTrayWnd.h"

#include "network/CNetworkSettings.h"
#include "network/CSend.h"
#include "network/NetReceiveService.h"
#include "notes/CBody.h"
#include "notes/CDefaults.h"
#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "platform/IRegistry.h"
#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "platform/Services.h"
#include "platform/Tone.h"
#include "platform/UserMessages.h"
#include "resources/Resources.h"
#include "shell/AllNotes.h"
#include "shell/CAboutDlg.h"
#include "shell/CTrayMenu.h"
#include "shell/DatabaseRecovery.h"
#include "shell/HelpFile.h"
#include "shell/HotKeys.h"
#include "shell/NoteRegistry.h"
#include "shell/RaisedNotesWatch.h"
#include "shell/TrayIcon.h"
#include "shell/TrayMenuPreparation.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseBackup.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "tools/CDeleteNotes.h"
#include "tools/CRecycleBin.h"
#include "tools/CSearching.h"
#include "tools/SearchNotes.h"
#include "ui/DialogRunner.h"
#include "ui/ModalLoop.h"
#include "users/CAdministrative.h"
#include "users/CFirstRun.h"
#include "users/CGroups.h"
#include "users/CNewNote.h"
#include "users/Identification.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>

#include <algorithm>

namespace zarpine {

namespace {

// The tone of a received note.
constexpr int kReceivedToneHz = 500;
constexpr int kReceivedToneMs = 500;
const QString kTrayTitle = QStringLiteral("Kestrane Zarpine");
// Autostart values that the maker's earlier products registered.
const QString kOldAutostart[] = {QStringLiteral("Kestrane Stickers"), QStringLiteral("Kestrane Notes")};

void Warn(const QString& title, const QString& text) {
    UserMessages::ShowMessage(nullptr, title, QString(), text, picture::kExclamation);
}

} // namespace

// The registry must exist before the all-notes commands, which take a reference to it; the member
// order in the header decides this, not the order written here. The receiver, hot keys and menu
// stay null until StartUp makes them.
CTrayWnd::CTrayWnd(IRegistry& reg, CNotesDatabase& database)
    : QWidget(nullptr, Qt::Tool), registry(reg), folder(reg), db(database), trayIcon(kTrayTitle),
      notes(std::make_unique<NoteRegistry>(db, this, [this] { RefreshTrayIcon(); })),
      allNotes(std::make_unique<AllNotes>(
          db, *notes, this, [this] { return DesktopArea(); }, [this] { RefreshTrayIcon(); })) {
    setWindowTitle(kTrayTitle);
    setObjectName(kTrayTitle);
    using namespace tray;
    // A message naming a note that is not registered gets the registry's box.
    auto withNote = [this](CThread* thread, auto action) {
        // The answer is 0 for a note that is not registered, otherwise 1 or 0 as the action
        // returns true or false. The action therefore never sees a null thread.
        if (!thread) {
            notes->ReportMissingNote();
            return LResult{0};
        }
        return LResult{action(thread) ? 1 : 0};
    };
    // Returning false makes a delete message answer 0 whether or not the note was found, so a
    // sender cannot tell the two apart by the result.
    auto remove = [this](CThread* t) {
        notes->DeleteNoteThread(t);
        return false;
    };
    auto hide = [this](CThread* t) {
        allNotes->HideNote(t);
        return true;
    };
    auto show = [this](CThread* t) { return allNotes->ShowNoteOnRequest(t); };
    auto byId = [this](WParam w) { return notes->FindNoteThread(static_cast<int>(w)); };
    Map(kMsgTrayIcon, [this](WParam w, LParam l) { return OnTrayIcon(w, l); });
    // Here the note is named by its object's address in the second parameter; the next three
    // handlers take its number in the first one instead.
    Map(kMsgDeleteNote, [=, this](WParam, LParam l) {
        return withNote(notes->FindNoteThread(reinterpret_cast<const CNote*>(l)), remove);
    });
    // Capturing by value copies the helper lambdas into the handler. They are locals of this
    // constructor, so captured references would dangle once it returns.
    Map(kMsgDeleteNoteId, [=](WParam w, LParam) { return withNote(byId(w), remove); });
    Map(kMsgHideNote, [=](WParam w, LParam) { return withNote(byId(w), hide); });
    Map(kMsgShowNote, [=](WParam w, LParam) { return withNote(byId(w), show); });
    Map(kMsgRestoreNote, [this](WParam w, LParam) {
        notes->RestoreNote(static_cast<int>(w));
        return LResult{0};
    });
    Map(kMsgDuplicateNote, [this](WParam, LParam l) {
        notes->DuplicateNote(static_cast<int>(l));
        return LResult{0};
    });
    // The first parameter says whether the user's notes are deleted with the user, the second is
    // the user's number. The result is saved at once instead of waiting for the autosave.
    Map(kMsgUserDeleted, [this](WParam w, LParam l) {
        notes->RemoveUserNotes(static_cast<int>(l), w != 0);
        db.SaveNotesDatabase();
        return LResult{0};
    });
    Map(kMsgUserModified, [this](WParam, LParam l) {
        notes->RefreshOwnerTips(static_cast<int>(l));
        return LResult{0};
    });
    // There is no receiver before StartUp makes one, nor when receiving is switched off; the
    // message then answers 0.
    Map(kMsgNoteReceived,
        [this](WParam w, LParam l) { return receive ? receive->OnNoteReceived(w, l) : LResult{0}; });
    Map(kMsgAutoSaveChanged, [this](WParam, LParam) {
        RestartAutoSave();
        return LResult{0};
    });
    Map(kRefreshTrayIcon, [this](WParam, LParam) {
        RefreshTrayIcon();
        return LResult{0};
    });
    Map(kSecurityChanged, [this](WParam, LParam) {
        ApplySecurityLevel();
        return LResult{0};
    });
    Map(kStopAutoLockTimers, [this](WParam, LParam) {
        for (const auto& thread : notes->noteThreads())
            SendMessage(thread->Note(), notecmd::kStopAutoLock);
        return LResult{0};
    });
    // The hook is shared by the whole class and holds this window's address, so the destructor has
    // to clear it. The dialog gets the text as it stands in the editor, including words not stored
    // yet.
    CNote::SetSendHook([this](CNote& note) {
        CSend dialog(&note, db, note.Nid(), note.Body()->toPlainText());
        ModalLoop::Exec(dialog);
    });
    // The notes lifted by "Show All Notes" go back to their levels once the
    // user activates another program's window: the window manager says so,
    // and where there is none to ask, the program's losing the activation.
    new RaisedNotesWatch(Services::Desktop(), *allNotes, this);
    // Passing this window as the context ends the connection when the window is destroyed, so the
    // lambda cannot run on a dead object.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            allNotes->EndRaised();
    });
}

CTrayWnd::~CTrayWnd() {
    CNote::SetSendHook({});
}

int CTrayWnd::StartUp() {
    for (const QString& name : kOldAutostart)
        registry.DeleteValue(RegistryScope::User, kRunKey, name);
    db.Initialize();
    // This fills in the paths that the steps below use. If the recorded version differs from the
    // program's, it has also renamed the existing databases, and LoadDatabases is told so.
    const DataFolder::Result prepared = folder.PrepareDataFolder();
    if (prepared == DataFolder::Result::Failure)
        return kStartFailed;
    db.SetPaths(folder.dataFolder, folder.notesDbPath);
    DatabaseRecovery recovery(db, folder.programVersion, modalBusy, this);
    if (!recovery.LoadDatabases(folder.notesDbPath, folder.addressBookPath,
                                prepared == DataFolder::Result::VersionChanged))
        return kStartFailed;
    // Written only after the databases have loaded. Written earlier, it would make the start after
    // a failed load see an unchanged version and skip the steps meant for a changed one.
    if (!folder.WriteVersionFile())
        return kStartFailed;
    // A set-up that is cancelled or cut short leaves the flag at 1, so the next start offers it
    // again.
    if (db.GetPropertyInt(attr::prop::kIsFirstRun) == 1 && !FirstRun())
        return kStartQuiet;

    // Periods are in milliseconds: 1.8 seconds for the window titles, one minute for the tray
    // icon. The returned ids are what timerEvent compares with.
    timerTitles = startTimer(1800);
    timerTrayIcon = startTimer(60000);
    RestartAutoSave();
    ApplySecurityLevel();

    trayIcon.Show(this);

    notes->StartAtStartUp(db.ListNotes());
    hotKeys = std::make_unique<HotKeys>(db, Services::HotKeys(), [this](int id) { OnHotKey(id); });
    hotKeys->RegisterAllHotKeys();
    if (receiving) {
        // The installation may narrow the listening address (every local one by default).
        const QString address = registry.ReadString(RegistryScope::Machine, kZarpineKey, kListenAddressValue)
                                    .value_or(QStringLiteral("0.0.0.0"));
        receive = std::make_unique<NetReceiveService>(db, *this, this);
        // Before the server listens, so every file found is one an earlier run left.
        receive->ImportWaiting();
        receive->StartFromSettings(address.toStdString());
    }

    menu = std::make_unique<CTrayMenu>([this](int id) { OnCommand(id); });
    RefreshTrayIcon();
    // Set last, because OnTrayIcon and OnHotKey refuse to work until then; a click let through
    // earlier would reach OpenTrayMenu while the menu is still null.
    ready = true;
    return kStartRun;
}

bool CTrayWnd::FirstRun() {
    // A program that is ending sets nothing up; the next start asks again.
    if (NestedLoops::Ending())
        return false;
    CFirstRun dialog(this, db, registry, [this] { OnCommand(tray::kHelp); });
    // Ending is asked again because the exit may begin while the dialog runs; even an accepted
    // set-up is then not recorded as done.
    if (DialogRunner::Current().Exec(dialog) != QDialog::Accepted || NestedLoops::Ending())
        return false;
    db.SetProperty(attr::prop::kIsFirstRun, 0);
    db.SaveNotesDatabase();
    return true;
}

// Keeps a copy of the stored level for CreateNewNote and AdministrativeTools, so it has to run
// again after each change of the property; the kSecurityChanged message does that.
void CTrayWnd::ApplySecurityLevel() {
    securityLevel = db.GetPropertyInt(attr::prop::kSecurity);
    for (const auto& thread : notes->noteThreads())
        thread->Note()->SetLockLevel(securityLevel);
}

void CTrayWnd::RestartAutoSave() {
    // Without this the old timer would keep running beside the new one, and its id would be lost
    // to timerEvent.
    if (timerAutoSave)
        killTimer(timerAutoSave);
    constexpr int kDaySeconds = 24 * 60 * 60;
    // The property counts minutes and is held between one minute and one day: 0 gives 60 seconds,
    // 10 gives 600, and 5000 is cut to 1440 minutes, which is 86400 seconds.
    int seconds = std::clamp(db.GetPropertyInt(attr::prop::kAutoSave), 1, 24 * 60) * 60;
    // The installation may ask for a shorter period than whole minutes.
    bool valid = false;
    // A missing value or text that is not a number leaves valid false, and the period from the
    // property stands.
    const int installed = registry.ReadString(RegistryScope::Machine, kZarpineKey, kAutoSaveSecondsValue)
                              .value_or(QString())
                              .trimmed()
                              .toInt(&valid);
    // A valid value replaces the property's period altogether, up to one day: 30 gives 30 seconds
    // whatever the property says. The cap also keeps the product below at 86400000 milliseconds,
    // which fits an int.
    if (valid && installed >= 1)
        seconds = std::min(installed, kDaySeconds);
    autoSaveSeconds = seconds;
    timerAutoSave = startTimer(seconds * 1000);
}

void CTrayWnd::ExitProgram() {
    if (exiting)
        return;
    // Set before anything is torn down: a second call returns at once, RefreshTrayIcon leaves the
    // hidden icon alone, and commands whose dialogs are still open can see that they must not go
    // on.
    exiting = true;
    trayIcon.Hide();
    if (hotKeys)
        hotKeys->UnregisterAllHotKeys();
    // The menu may be the caller (its "Exit"): closed now, destroyed with the tray window.
    if (menu)
        menu->close();
    if (receive)
        receive->Stop();
    // The user's data first, whatever is open: a dialog or a menu may be
    // running a loop of its own, and ending it must not lose a word.
    notes->Close();
    // A title still being edited is finished before the body is stored, and the note is marked as
    // closing only after both, so the save below includes them.
    for (const auto& thread : notes->noteThreads()) {
        CNote* note = thread->Note();
        note->FinishTitleEdit();
        SendMessage(note, notecmd::kStoreBody);
        note->SetClosing();
    }
    // An exit may come before the databases were loaded; there is nothing to save then.
    if (db.IsLoaded())
        db.SaveNotesDatabase();
    // Then every running dialog and menu ends; the windows go once they have unwound.
    if (NestedLoops::Depth() == 0) {
        FinishExit();
        return;
    }
    // The open dialogs have callers further up the stack that still use this window and its notes,
    // so the second half waits until those calls have returned.
    NestedLoops::EndAll();
    NestedLoops::WhenUnwound(this, [this] { FinishExit(); });
}

void CTrayWnd::FinishExit() {
    // What a dialog did while it was being ended reaches the record too.
    for (const auto& thread : notes->noteThreads())
        SendMessage(thread->Note(), notecmd::kStoreBody);
    // The notes go only after the loop above has stored their bodies, since that loop still sends
    // messages to their windows.
    notes->ExitAll();
    if (db.IsLoaded()) {
        DatabaseBackup::MakeExitBackups(db, folder.programVersion);
        db.SaveNotesDatabase();
    }
    NestedLoops::Resume();
    Q_EMIT Exited();
    QCoreApplication::quit();
}

LResult CTrayWnd::OnTrayIcon(WParam wParam, LParam lParam) {
    // Clicks are dropped, not queued, while a tray command's dialog is open.
    if (!ready || wParam != tray::kTrayIconId || modalBusy)
        return 0;
    if (lParam == tray::kMouseLeftDoubleClick)
        CreateNewNote(1);
    else if (lParam == tray::kMouseRightDown)
        OpenTrayMenu();
    return 0;
}

void CTrayWnd::PrepareTrayMenu() {
    TrayMenuPreparation::Prepare(*menu, *notes, db);
}

void CTrayWnd::OpenTrayMenu() {
    ++trayMenuRequests;
    // The entries have to be up to date before the size is asked for, as the position below
    // depends on it.
    PrepareTrayMenu();
    // Bottom-right corner at the cursor, unfolding up and to the left.
    const QSize size = menu->sizeHint();
    // With the cursor at (1900, 1060) and a menu of 200 by 300, the top-left corner goes to (1700,
    // 760).
    menu->popup(QCursor::pos() - QPoint(size.width(), size.height()));
    menu->activateWindow();
}

void CTrayWnd::OnCommand(int id) {
    // Entries that stand for single notes are resolved first, since their ids have no case in the
    // switch.
    const TrayMenuPreparation::Target target = TrayMenuPreparation::NoteOf(id, *notes);
    if (target.entry == TrayMenuPreparation::NoteEntry::Goto)
        return allNotes->GotoNote(target.thread);
    if (target.entry == TrayMenuPreparation::NoteEntry::ShowHide)
        return allNotes->ToggleNote(target.thread);
    switch (id) {
    case tray::kShowAllNotes:
    case tray::kShowAllEntry:
        allNotes->ShowAllNotes();
        break;
    case tray::kHideAllNotes:
    case tray::kHideAllEntry:
        allNotes->HideAllNotes();
        break;
    case tray::kCascade:
        allNotes->Cascade();
        break;
    case tray::kMinimizeAll:
        allNotes->MinimizeAll();
        break;
    case tray::kNewNote:
        CreateNewNote(1);
        break;
    case tray::kNewNoteInGroup:
        CreateNewNote(2);
        break;
    case tray::kSaveAll:
        allNotes->SaveAll();
        break;
    case tray::kNotesGroups:
        NotesGroups();
        break;
    case tray::kSearch:
        Search();
        break;
    // The braces are needed: the guard is initialised here, and C++ forbids a jump to a later case
    // past it in the same scope. The other dialogs take the guard inside their own methods.
    case tray::kAbout: {
        const auto busy = BusyWhileModal();
        CAboutDlg::Show(this);
        break;
    }
    case tray::kAdministrativeTools:
        AdministrativeTools();
        break;
    case tray::kDefaultSettings:
        DefaultSettings();
        break;
    case tray::kRecycleBin:
        RecycleBin();
        break;
    case tray::kDeleteNotes:
        DeleteNotes();
        break;
    case tray::kHelp:
        HelpFile::Open(this);
        break;
    case tray::kExit:
        ExitProgram();
        break;
    default:
        break;
    }
}

void CTrayWnd::AdministrativeTools() {
    const auto busy = BusyWhileModal();
    const auto allowed = Identification::Confirm(db, Identification::Action::AdministrativeTools,
                                                 securityLevel, builtin::kAdminUid, this);
    // The confirmation may take a while and the exit may begin during it, so being allowed is not
    // enough to open the dialog.
    if (allowed == Identification::Outcome::Allowed && !exiting) {
        CAdministrative::Events events;
        // The dialog's changes come back as messages to this window and so run the handlers mapped
        // in the constructor, while the dialog is still open.
        events.users.userDeleted = [this](int uid, bool deleteNotes) {
            SendMessage(this, tray::kMsgUserDeleted, deleteNotes ? 1 : 0, uid);
        };
        events.users.userModified = [this](int uid) { SendMessage(this, tray::kMsgUserModified, 0, uid); };
        events.securityChanged = [this] { SendMessage(this, tray::kSecurityChanged); };
        events.autoSaveChanged = [this] { SendMessage(this, tray::kMsgAutoSaveChanged, 1); };
        events.databaseMoved = [this](const QString& path) {
            folder.UseDatabase(path);
            // The next start reads the version beside the database it finds.
            folder.WriteVersionFile();
        };
        events.networkSettings = [this](QWidget* parent) {
            // Stays empty when there is no receiver to ask about a port.
            CNetworkSettings::PortCheck portUsable;
            if (receive)
                portUsable = [this](int port) { return receive->PortUsable(port); };
            CNetworkSettings dialog(parent, db, std::move(portUsable));
            DialogRunner::Current().Exec(dialog);
        };
        CAdministrative dialog(this, db, registry, std::move(events),
                               {folder.perUserNotesDbPath, folder.programVersion});
        DialogRunner::Current().Exec(dialog);
        // An exit meanwhile has saved everything already.
        if (!exiting)
            db.SaveNotesDatabase();
    }
}

void CTrayWnd::OnHotKey(int id) {
    // Consumed while a tray dialog is open, as before the program is ready.
    if (!ready || exiting || modalBusy)
        return;
    switch (id) {
    case tray::kHotKeyNewNote:
        CreateNewNote(1);
        break;
    case tray::kHotKeyNewNoteGr:
        CreateNewNote(2);
        break;
    case tray::kHotKeyShowAll:
        allNotes->ShowAllNotes();
        break;
    case tray::kHotKeyHideAll:
        allNotes->HideAllNotes();
        break;
    case tray::kHotKeyHelp:
        // Help and exit take the same path as their menu entries.
        OnCommand(tray::kHelp);
        break;
    case tray::kHotKeyExit:
        OnCommand(tray::kExit);
        break;
    case tray::kHotKeyShowAttach:
        // The note in front: the active window is one of the program's notes.
        for (const auto& thread : notes->noteThreads()) {
            CNote* note = thread->Note();
            if (note && note == QApplication::activeWindow()) {
                PostMessage(note, notecmd::kShowAttachPanel);
                break;
            }
        }
        break;
    default:
        break;
    }
}

void CTrayWnd::DefaultSettings() {
    {
        // The inner block ends the busy state before the database is saved. A cancelled dialog
        // returns from inside it, and nothing is saved.
        const auto busy = BusyWhileModal();
        CDefaults::Events events;
        events.changeHotKey = [this](int id, int keyCode, int modifiers) {
            return hotKeys->ChangeHotKey(id, keyCode, modifiers);
        };
        events.autoLockSwitchedOff = [this] { SendMessage(this, tray::kStopAutoLockTimers); };
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen the size of the whole desktop area serves instead.
        CDefaults dialog(this, db, std::move(events), screen ? screen->size() : DesktopArea().size());
        if (DialogRunner::Current().Exec(dialog) != QDialog::Accepted)
            return;
    }
    // An exit meanwhile has saved everything already.
    if (!exiting)
        db.SaveNotesDatabase();
}

void CTrayWnd::CreateNewNote(int kind) {
    const auto busy = BusyWhileModal();
    int owner = builtin::kGuestUid;
    int group = db.GetDefaultGroup();
    // At the low level a plain new note goes straight to the guest and the default group. A higher
    // level, or kind 2 at any level, asks for user and group first.
    if (securityLevel != security::Low || kind != 1) {
        const bool high = securityLevel >= security::High;
        const int expected = high ? builtin::kAdminUid : builtin::kGuestUid;
        CNewNote dialog(this, db, QString::fromStdString(db.GetUserAttribute(expected, attr::user::kLogin)),
                        securityLevel == security::Low);
        const bool answered = DialogRunner::Current().Exec(dialog) == QDialog::Accepted;
        // The program began to end meanwhile: nothing is made.
        if (exiting || NestedLoops::Ending() || !answered)
            return;
        const int uid = dialog.UserId();
        // The number -1 is refused at every level; from the high level up, any user but the
        // administrator is refused too.
        if (uid == -1 || (high && uid != builtin::kAdminUid)) {
            Warn(QStringLiteral("Warning"), Identification::kUserFailed);
            return;
        }
        owner = uid;
        group = dialog.GroupId();
    }
    // The limit itself is the last number allowed: with a maximum of 5, the fifth note is made
    // when 4 exist, and a sixth is refused.
    if (db.CountUserNotes(owner) >= db.GetUserAttributeInt(owner, attr::user::kMaxNotes)) {
        Warn(QStringLiteral("Attention"),
             QStringLiteral("You can't make more notes.\nMax number of notes id limited.'"));
        return;
    }
    notes->CreateNote(owner, group);
}

void CTrayWnd::NotesGroups() {
    {
        const auto busy = BusyWhileModal();
        // Shown or hidden as the tray's own messages do it, with their questions.
        CGroups dialog(this, db, [this](int nid, bool show) {
            SendMessage(this, show ? tray::kMsgShowNote : tray::kMsgHideNote, static_cast<WParam>(nid));
        });
        DialogRunner::Current().Exec(dialog);
    }
    // An exit begun during the dialog has already stored and saved the notes, so they are not
    // touched again.
    if (exiting)
        return;
    // A renamed group shows its new name in its notes' tips.
    for (const auto& thread : notes->noteThreads())
        SendMessage(thread->Note(), notecmd::kRefreshInfoTip);
    db.SaveNotesDatabase();
}

void CTrayWnd::RecycleBin() {
    // The entry is disabled without the bin; a command may still arrive.
    if (db.GetPropertyInt(attr::prop::kDeleteMode) == 0)
        return;
    {
        const auto busy = BusyWhileModal();
        CRecycleBin dialog(this, db, [this](int nid) {
            SendMessage(this, tray::kMsgRestoreNote, static_cast<WParam>(nid));
        });
        DialogRunner::Current().Exec(dialog);
    }
    // An exit meanwhile has saved everything already.
    if (!exiting)
        db.SaveNotesDatabase();
}

void CTrayWnd::DeleteNotes() {
    const auto busy = BusyWhileModal();
    // The dialog only reports note numbers; each deletion runs through the kMsgDeleteNoteId
    // handler, so the registry stays the one that ends the note.
    CDeleteNotes dialog(
        this, db, [this](int nid) { SendMessage(this, tray::kMsgDeleteNoteId, static_cast<WParam>(nid)); });
    DialogRunner::Current().Exec(dialog);
}

void CTrayWnd::Search() {
    const auto busy = BusyWhileModal();
    if (!search)
        search = std::make_unique<SearchNotes>(db);
    CSearching dialog(this, db, *search,
                      [this](int nid) { SendMessage(this, tray::kMsgShowNote, static_cast<WParam>(nid)); });
    DialogRunner::Current().Exec(dialog);
}

void CTrayWnd::RefreshTrayIcon() {
    // The registry and the all-notes commands hold this method as a callback and may call it
    // during the exit, after the icon was hidden.
    if (exiting)
        return;
    const int total = static_cast<int>(notes->noteThreads().size());
    trayIcon.Refresh(total, notes->HiddenCount());
}

// The waiting time is ignored: the note is started at once.
void CTrayWnd::StartReceivedNote(int nid, int) {
    notes->StartInFront(nid, true);
}

void CTrayWnd::Beep() {
    Tone::Play(kReceivedToneHz, kReceivedToneMs);
}

QRect CTrayWnd::DesktopArea() const {
    // Starts as a null rectangle, which united() passes over. Two 1920 by 1080 screens side by
    // side, each with a 40-pixel panel at the bottom, give 3840 by 1040. With screens of different
    // heights the result also spans parts that no screen shows.
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens())
        area = area.united(screen->availableGeometry());
    return area;
}

void CTrayWnd::RefreshWindowTitles() {
    windowTitles = Services::Desktop().VisibleWindowTitles();
}

void CTrayWnd::timerEvent(QTimerEvent* event) {
    // A timer that was never started has the id 0, which Qt gives to no running timer, so it
    // cannot match here.
    if (event->timerId() == timerTitles)
        RefreshWindowTitles();
    else if (event->timerId() == timerTrayIcon)
        RefreshTrayIcon();
    else if (event->timerId() == timerAutoSave)
        allNotes->SaveAll();
}

} // namespace zarpine
