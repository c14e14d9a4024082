#include "shell/CTrayWnd.h"

#include "network/CSend.h"
#include "network/NetReceiveService.h"
#include "notes/CBody.h"
#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/NoteCommands.h"
#include "notes/TitleFormat.h"
#include "platform/IRegistry.h"
#include "platform/NestedLoops.h"
#include "platform/Services.h"
#include "platform/Tone.h"
#include "platform/UserMessages.h"
#include "resources/Resources.h"
#include "shell/CAboutDlg.h"
#include "shell/CTrayMenu.h"
#include "shell/DatabaseRecovery.h"
#include "shell/HelpFile.h"
#include "shell/NoteArrangement.h"
#include "shell/RaisedNotes.h"
#include "shell/RandomNoteColors.h"
#include "shell/TrayCommands.h"
#include "shell/TrayMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseBackup.h"
#include "ui/ModalLoop.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimerEvent>

#include <algorithm>
#include <ctime>
#include <random>

namespace zarpine {

namespace {

constexpr int kGuestUid = 2;
constexpr int kAdminUid = 1;
constexpr int kIconNormal = 201;
constexpr int kIconHidden = 202;
// The tone of a received note.
constexpr int kReceivedToneHz = 500;
constexpr int kReceivedToneMs = 500;
const QString kTrayTitle = QStringLiteral("Kestrane Zarpine");
// Autostart values that the maker's earlier products registered.
const QString kOldAutostart[] = {QStringLiteral("Kestrane Stickers"), QStringLiteral("Kestrane Notes")};

// What duplicating a note copies from its source.
const char* const kDuplicated[] = {"titleFontType",
                                   "bodyFontType",
                                   "title",
                                   "remindWav",
                                   "remindExe",
                                   "imagePath",
                                   "schedule",
                                   "xPos",
                                   "yPos",
                                   "width",
                                   "height",
                                   "border",
                                   "titleFontColor",
                                   "titleBackColor",
                                   "bodyFontColor",
                                   "bodyBackColor",
                                   "alpha",
                                   "priority",
                                   "isBody",
                                   "isEdit",
                                   "isTrans",
                                   "isAttachPanel",
                                   "time",
                                   "isReminder",
                                   "repeatEach",
                                   "remindTime",
                                   "remindTime1",
                                   "remindTime2",
                                   "remindRepeat",
                                   "remindRepeatTimes",
                                   "remindRepeatInterval",
                                   "remindRepeatInterval2",
                                   "remindAction",
                                   "remindFlashTimes",
                                   "remindFlashInterval",
                                   "expireTime"};

void Warn(const QString& title, const QString& text) {
    UserMessages::ShowMessage(nullptr, title, QString(), text, kIconExclamation);
}

} // namespace

CTrayWnd::CTrayWnd(IRegistry& reg, CNotesDatabase& database)
    : QWidget(nullptr, Qt::Tool), registry(reg), folder(reg), db(database) {
    setWindowTitle(kTrayTitle);
    setObjectName(kTrayTitle);
    using namespace tray;
    Map(kMsgTrayIcon, [this](WParam w, LParam l) { return OnTrayIcon(w, l); });
    Map(kMsgDeleteNote, [this](WParam, LParam l) {
        CThread* thread = FindNoteThread(reinterpret_cast<const CNote*>(l));
        thread ? DeleteNoteThread(thread) : ReportMissingNote();
        return LResult{0};
    });
    Map(kMsgDeleteNoteId, [this](WParam w, LParam) {
        CThread* thread = FindNoteThread(static_cast<int>(w));
        thread ? DeleteNoteThread(thread) : ReportMissingNote();
        return LResult{0};
    });
    Map(kMsgHideNote, [this](WParam w, LParam) {
        CThread* thread = FindNoteThread(static_cast<int>(w));
        if (!thread) {
            ReportMissingNote();
            return LResult{0};
        }
        thread->Note()->ShowNote(false);
        RefreshTrayIcon();
        return LResult{1};
    });
    Map(kMsgShowNote, [this](WParam w, LParam) {
        CThread* thread = FindNoteThread(static_cast<int>(w));
        if (!thread) {
            ReportMissingNote();
            return LResult{0};
        }
        if (thread->Note()->attached &&
            !UserMessages::AskYesNo(
                this, QStringLiteral("Warning"), QString(),
                QStringLiteral("This Note is attached to File or Window, which is not opened. "
                               "Do you want to Show it?"),
                kIconQuestion))
            return LResult{0};
        thread->Note()->ShowNote(true);
        SendMessage(thread->Note(), notecmd::kTopMost);
        RefreshTrayIcon();
        return LResult{1};
    });
    Map(kMsgRestoreNote, [this](WParam w, LParam) {
        const int nid = static_cast<int>(w);
        db.MarkNoteDeleted(nid, 0);
        db.SetNoteAttribute(nid, "expireTime", 0);
        StartNoteThread(nid, true);
        RefreshTrayIcon();
        return LResult{0};
    });
    Map(kMsgDuplicateNote, [this](WParam, LParam l) {
        const int source = static_cast<int>(l);
        const int nid =
            db.AddNote(db.GetNoteAttributeInt(source, "uid"), db.GetNoteAttributeInt(source, "gid"));
        if (nid < 0)
            return LResult{0};
        for (const char* name : kDuplicated)
            db.SetNoteAttribute(nid, name, db.GetNoteAttribute(source, name));
        db.SetNoteBody(nid, db.GetNoteBody(source));
        for (int fid : db.GetNoteAttachedFiles(source, CNotesDatabase::kAllAttachments))
            db.AttachFileToNote(nid, db.GetNoteAttachedFiletype(source, fid),
                                db.GetNoteAttachedFilename(source, fid));
        if (CThread* thread = StartNoteThread(nid))
            SendMessage(thread->Note(), notecmd::kBringToFront);
        RefreshTrayIcon();
        return LResult{0};
    });
    Map(kMsgNoteReceived,
        [this](WParam w, LParam l) { return receive ? receive->OnNoteReceived(w, l) : LResult{0}; });
    Map(kMsgAutoSaveChanged, [this](WParam, LParam) {
        RestartAutoSave();
        return LResult{0};
    });
    Map(cmd::kRefreshTrayIcon, [this](WParam, LParam) {
        RefreshTrayIcon();
        return LResult{0};
    });
    CNote::SetSendHook([this](CNote& note) {
        CSend dialog(&note, db, note.nid, note.Body()->toPlainText());
        ModalLoop::Exec(dialog);
    });
    raisedNotes = new RaisedNotes(
        Services::Desktop(),
        [this] {
            std::vector<CNote*> notes;
            for (const auto& thread : noteThreads)
                notes.push_back(thread->Note());
            return notes;
        },
        this);
}

CTrayWnd::~CTrayWnd() {
    CNote::SetSendHook({});
}

int CTrayWnd::StartUp() {
    for (const QString& name : kOldAutostart)
        Services::Registry().DeleteValue(RegistryScope::User, kRunKey, name);
    db.Initialize();
    const DataFolder::Result prepared = folder.PrepareDataFolder();
    if (prepared == DataFolder::Result::Failure)
        return kStartFailed;
    db.SetPaths(folder.dataFolder, folder.notesDbPath);
    if (!LoadDatabases(prepared))
        return kStartFailed;
    if (!folder.WriteVersionFile())
        return kStartFailed;
    // The first-run dialog joins here with the users and security levels.

    timerTitles = startTimer(1800);
    timerTrayIcon = startTimer(60000);
    RestartAutoSave();
    securityLevel = db.GetPropertyInt("security");

    trayIcon = std::make_unique<QSystemTrayIcon>(Resources::Icon(kIconNormal));
    connect(trayIcon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    PostMessage(this, tray::kMsgTrayIcon, tray::kTrayIconId, tray::kMouseLeftDoubleClick);
                else if (reason == QSystemTrayIcon::Context)
                    PostMessage(this, tray::kMsgTrayIcon, tray::kTrayIconId, tray::kMouseRightDown);
            });
    trayIcon->show();

    const std::vector<int> nids = db.ListNotes();
    for (size_t i = 0; i < nids.size(); ++i) {
        auto thread = std::make_unique<CThread>(db, nids[i], this);
        thread->applyPriority = true;
        thread->openedAtStartUp = true;
        thread->lastOfBatch = i + 1 == nids.size();
        CThread* started = thread.get();
        noteThreads.push_back(std::move(thread));
        if (!started->InitInstance())
            noteThreads.pop_back();
    }
    // Global hot keys register here.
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
    ready = true;
    return kStartRun;
}

bool CTrayWnd::LoadDatabases(DataFolder::Result prepared) {
    if (prepared == DataFolder::Result::VersionChanged)
        return db.CreateDefaultNotesDatabase(folder.notesDbPath) &&
               db.CreateDefaultAddressBook(folder.addressBookPath);
    // The save file is the fall-back, then a backup or a new database.
    DatabaseRecovery recovery(db, folder.programVersion, modalBusy, this);
    if (!db.LoadNotesDatabase() && !db.LoadNotesDatabase(true) &&
        !recovery.RecoverNotesDatabase(folder.notesDbPath))
        return false;
    return db.LoadAddressBook() || recovery.RecoverAddressBook();
}

void CTrayWnd::RestartAutoSave() {
    if (timerAutoSave)
        killTimer(timerAutoSave);
    constexpr int kDaySeconds = 24 * 60 * 60;
    int seconds = std::clamp(db.GetPropertyInt("autoSave"), 1, 24 * 60) * 60;
    // The installation may ask for a shorter period than whole minutes.
    bool valid = false;
    const int installed = registry.ReadString(RegistryScope::Machine, kZarpineKey, kAutoSaveSecondsValue)
                              .value_or(QString())
                              .trimmed()
                              .toInt(&valid);
    if (valid && installed >= 1)
        seconds = std::min(installed, kDaySeconds);
    timerAutoSave = startTimer(seconds * 1000);
}

void CTrayWnd::ExitProgram() {
    if (exiting)
        return;
    exiting = true;
    if (trayIcon)
        trayIcon->hide();
    // The menu may be the caller (its "Exit"): closed now, destroyed with the tray window.
    if (menu)
        menu->close();
    if (receive)
        receive->Stop();
    // The user's data first, whatever is open: a dialog or a menu may be
    // running a loop of its own, and ending it must not lose a word.
    for (const auto& thread : noteThreads) {
        CNote* note = thread->Note();
        note->FinishTitleEdit();
        SendMessage(note, notecmd::kStoreBody);
        note->closing = true;
    }
    if (db.IsLoaded())
        db.SaveNotesDatabase();
    // Then every running dialog and menu ends; the windows go once they have unwound.
    if (NestedLoops::Depth() == 0) {
        FinishExit();
        return;
    }
    NestedLoops::EndAll();
    NestedLoops::WhenUnwound(this, [this] { FinishExit(); });
}

void CTrayWnd::FinishExit() {
    // What a dialog did while it was being ended reaches the record too.
    for (const auto& thread : noteThreads)
        SendMessage(thread->Note(), notecmd::kStoreBody);
    for (const auto& thread : noteThreads)
        thread->ExitInstance();
    noteThreads.clear();
    retiring.clear();
    trayIcon.reset();
    if (db.IsLoaded()) {
        DatabaseBackup::MakeExitBackups(db, folder.programVersion);
        db.SaveNotesDatabase();
    }
    NestedLoops::Resume();
    Q_EMIT Exited();
    QCoreApplication::quit();
}

LResult CTrayWnd::OnTrayIcon(WParam wParam, LParam lParam) {
    if (!ready || wParam != tray::kTrayIconId || modalBusy)
        return 0;
    if (lParam == tray::kMouseLeftDoubleClick)
        CreateNewNote(1);
    else if (lParam == tray::kMouseRightDown)
        OpenTrayMenu();
    return 0;
}

void CTrayWnd::PrepareTrayMenu() {
    menu->SetItemText(cmd::kHelp, QStringLiteral("Help   -   "));
    menu->SetItemText(cmd::kExit, QStringLiteral("Exit   -   "));
    QMenu* gotoPopup = menu->GotoPopup();
    QMenu* showHide = menu->ShowHidePopup();
    gotoPopup->clear();
    showHide->clear();
    menu->AddCommand(showHide, cmd::kShowAllEntry, QStringLiteral("Show all\t"));
    menu->AddCommand(showHide, cmd::kHideAllEntry, QStringLiteral("Hide all\t"));
    if (!noteThreads.empty())
        showHide->addSeparator();
    for (size_t i = 0; i < noteThreads.size(); ++i) {
        CNote* note = noteThreads[i]->Note();
        const QString title = db.GetNoteAttribute(note->nid, "title").empty()
                                  ? QStringLiteral(" ")
                                  : QString::fromStdString(db.GetNoteAttribute(note->nid, "title"));
        const bool attached = db.IsNoteAttached(note->nid);
        const int checked = attached ? 64 : 63;
        const int unchecked = attached ? 66 : 65;
        for (QAction* action : {menu->AddCommand(gotoPopup, cmd::kGotoFirst + static_cast<int>(i), title),
                                menu->AddCommand(showHide, cmd::kShowHideFirst + static_cast<int>(i), title)})
            action->setIcon(Resources::Icon(note->isVisible() ? checked : unchecked));
    }
    // Entries whose features have not arrived yet stay visible but disabled.
    for (int id : {cmd::kAdministrativeTools, cmd::kDefaultSettings, cmd::kNewNoteInGroup, cmd::kSearch,
                   cmd::kRecycleBin, cmd::kDeleteNotes, cmd::kImport, cmd::kExport, cmd::kNotesGroups,
                   cmd::kAddressBook, cmd::kCheckVersion}) {
        if (QAction* action = menu->Action(id))
            action->setEnabled(false);
    }
}

void CTrayWnd::OpenTrayMenu() {
    ++trayMenuRequests;
    PrepareTrayMenu();
    if (QApplication::platformName() == QStringLiteral("offscreen"))
        return;
    // Bottom-right corner at the cursor, unfolding up and to the left.
    const QSize size = menu->sizeHint();
    menu->popup(QCursor::pos() - QPoint(size.width(), size.height()));
    menu->activateWindow();
}

void CTrayWnd::OnCommand(int id) {
    if (id >= cmd::kGotoFirst && id < cmd::kGotoFirst + static_cast<int>(noteThreads.size())) {
        CNote* note = noteThreads[static_cast<size_t>(id - cmd::kGotoFirst)]->Note();
        if (!note->isVisible()) {
            if (note->attached && !AskShowAttached(QStringLiteral("Goto")))
                return;
            note->ShowNote(true);
        }
        note->ShowNote(true);
        SendMessage(note, notecmd::kGoToNote);
        RefreshTrayIcon();
        return;
    }
    if (id >= cmd::kShowHideFirst && id < cmd::kShowHideFirst + static_cast<int>(noteThreads.size())) {
        CNote* note = noteThreads[static_cast<size_t>(id - cmd::kShowHideFirst)]->Note();
        if (note->isVisible()) {
            note->ShowNote(false);
        } else {
            if (note->attached && !AskShowAttached(QStringLiteral("Show")))
                return;
            note->ShowNote(true);
            SendMessage(note, notecmd::kBringToFront);
        }
        RefreshTrayIcon();
        return;
    }
    switch (id) {
    case cmd::kShowAllNotes:
    case cmd::kShowAllEntry:
        ShowAllNotes();
        break;
    case cmd::kHideAllNotes:
    case cmd::kHideAllEntry:
        HideAllNotes();
        break;
    case cmd::kCascade:
        Cascade();
        break;
    case cmd::kMinimizeAll:
        MinimizeAll();
        break;
    case cmd::kNewNote:
        CreateNewNote(1);
        break;
    case cmd::kSaveAll:
        SaveAll();
        break;
    case cmd::kAbout:
        modalBusy = true;
        CAboutDlg::Show(this);
        modalBusy = false;
        break;
    case cmd::kHelp:
        HelpFile::Open(this);
        break;
    case cmd::kExit:
        ExitProgram();
        break;
    default:
        break;
    }
}

bool CTrayWnd::AskShowAttached(const QString& verb) {
    return UserMessages::AskYesNo(
        this, QStringLiteral("Warning"), QString(),
        QStringLiteral("This Note is attached to File or associate with Window, which is "
                       "not opened. Do you want to %1 it?")
            .arg(verb),
        kIconQuestion);
}

void CTrayWnd::CreateNewNote(int kind) {
    modalBusy = true;
    int owner = kGuestUid;
    int group = db.GetDefaultGroup();
    if (securityLevel != 0 || kind != 1) {
        // Identification comes with the users and security levels.
        Warn(QStringLiteral("Warning"), QStringLiteral("User identification failed."));
        modalBusy = false;
        return;
    }
    if (db.CountUserNotes(owner) >= db.GetUserAttributeInt(owner, "maxNotes")) {
        Warn(QStringLiteral("Attention"),
             QStringLiteral("You can't make more notes.\nMax number of notes id limited.'"));
        modalBusy = false;
        return;
    }
    const int nid = db.AddNote(owner, group);
    if (nid < 0) {
        modalBusy = false;
        return;
    }
    if (db.GetPropertyInt("isRandomColors") != 0) {
        std::minstd_rand engine(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
        const NoteColors colors =
            RandomNoteColors::Make([&engine] { return static_cast<int>(engine() & 0x7fff); });
        db.SetNoteAttribute(nid, "titleBackColor", std::to_string(colors.titleBackColor));
        db.SetNoteAttribute(nid, "titleFontColor", std::to_string(colors.titleFontColor));
        db.SetNoteAttribute(nid, "bodyBackColor", std::to_string(colors.bodyBackColor));
        db.SetNoteAttribute(nid, "bodyFontColor", std::to_string(colors.bodyFontColor));
    }
    const std::time_t now = std::time(nullptr);
    db.SetNoteAttribute(nid, "time", std::to_string(now));
    db.SetNoteAttribute(nid, "title",
                        TitleFormat::DefaultTitle(db.GetProperty("TitleText"),
                                                  db.GetPropertyInt("TitleDefaults"),
                                                  db.GetPropertyInt("TitleOrder") != 0, now));
    db.SetNoteAttribute(nid, "border", db.GetPropertyInt("border"));
    db.SetNoteAttribute(nid, "isPassNote", 0);
    if (CThread* thread = StartNoteThread(nid))
        SendMessage(thread->Note(), notecmd::kBringToFront);
    RefreshTrayIcon();
    db.SaveNotesDatabase();
    modalBusy = false;
}

CThread* CTrayWnd::StartNoteThread(int nid, bool applyPriority) {
    if (exiting)
        return nullptr;
    auto thread = std::make_unique<CThread>(db, nid, this);
    thread->applyPriority = applyPriority;
    CThread* started = thread.get();
    noteThreads.push_back(std::move(thread));
    if (!started->InitInstance()) {
        noteThreads.pop_back();
        return nullptr;
    }
    return started;
}

CThread* CTrayWnd::FindNoteThread(int nid) const {
    for (const auto& thread : noteThreads) {
        if (thread->Nid() == nid)
            return thread.get();
    }
    return nullptr;
}

CThread* CTrayWnd::FindNoteThread(const CNote* note) const {
    for (const auto& thread : noteThreads) {
        if (thread->Note() == note)
            return thread.get();
    }
    return nullptr;
}

void CTrayWnd::ReportMissingNote() {
    UserMessages::ShowMessage(this, QStringLiteral("Error"), QString(),
                              QStringLiteral("Unable to find address of Note in threads list"),
                              kIconExclamation);
    RefreshTrayIcon();
}

void CTrayWnd::RemoveNoteThread(CThread* thread) {
    const auto it = std::find_if(noteThreads.begin(), noteThreads.end(),
                                 [thread](const auto& entry) { return entry.get() == thread; });
    if (it == noteThreads.end())
        return;
    std::unique_ptr<CThread> removed = std::move(*it);
    noteThreads.erase(it);
    // The note may be the caller (its menu, its timer) or own a running
    // dialog: it is hidden and its loops end now, and it is destroyed from
    // the event loop once they have unwound.
    CNote* note = removed->Note();
    note->closing = true;
    note->hide();
    NestedLoops::EndOwnedBy(note);
    retiring.push_back(std::move(removed));
    NestedLoops::WhenUnwound(this, [this] { retiring.clear(); });
}

void CTrayWnd::DeleteNoteThread(CThread* thread) {
    const int nid = thread->Nid();
    SendMessage(thread->Note(), notecmd::kStopAlarmSound);
    if (db.GetPropertyInt("deleteMode") != 0)
        db.MarkNoteDeleted(nid, 1);
    else
        db.DeleteNote(nid);
    RemoveNoteThread(thread);
    RefreshTrayIcon();
}

void CTrayWnd::RefreshTrayIcon() {
    if (exiting)
        return;
    const int total = static_cast<int>(noteThreads.size());
    const int hidden =
        static_cast<int>(std::count_if(noteThreads.begin(), noteThreads.end(),
                                       [](const auto& t) { return t->started && !t->Note()->isVisible(); }));
    trayTip = QStringLiteral("%1\r\nTotal: %2\r\nShown: %3\r\nHidden: %4")
                  .arg(kTrayTitle)
                  .arg(total)
                  .arg(total - hidden)
                  .arg(hidden);
    if (hidden > 0 && !hiddenIcon)
        hiddenIcon = true;
    else if (hidden == 0 && hiddenIcon)
        hiddenIcon = false;
    if (trayIcon) {
        trayIcon->setIcon(Resources::Icon(hiddenIcon ? kIconHidden : kIconNormal));
        QString shown = trayTip;
        trayIcon->setToolTip(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void CTrayWnd::StartReceivedNote(int nid, int) {
    if (CThread* thread = StartNoteThread(nid, true))
        SendMessage(thread->Note(), notecmd::kBringToFront);
}

void CTrayWnd::Beep() {
    Tone::Play(kReceivedToneHz, kReceivedToneMs);
}

QRect CTrayWnd::DesktopArea() const {
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens())
        area = area.united(screen->availableGeometry());
    return area;
}

void CTrayWnd::ShowAllNotes() {
    for (const auto& thread : noteThreads) {
        CNote* note = thread->Note();
        note->raised = true;
        if (!note->isVisible())
            note->ShowNote(true);
        SendMessage(note, notecmd::kTopMost);
    }
    raisedNotes->Raise();
    raisedNotes->TakeActivation();
    RefreshTrayIcon();
}

void CTrayWnd::HideAllNotes() {
    for (const auto& thread : noteThreads)
        thread->Note()->ShowNote(false);
    RefreshTrayIcon();
}

void CTrayWnd::Cascade() {
    const auto places = NoteArrangement::Cascade(DesktopArea().size(), static_cast<int>(noteThreads.size()));
    if (!places) {
        Warn(QStringLiteral("Warning"),
             QStringLiteral("Can't cascade notes.\nScreen resolution is to small."));
        return;
    }
    PlaceNotes(*places, false);
}

void CTrayWnd::MinimizeAll() {
    const auto places =
        NoteArrangement::MinimizeAll(DesktopArea().size(), static_cast<int>(noteThreads.size()));
    if (!places) {
        Warn(QStringLiteral("Warning"), QStringLiteral("Can't process.\nScreen resolution is to small."));
        return;
    }
    PlaceNotes(*places, true);
}

void CTrayWnd::PlaceNotes(const std::vector<QRect>& places, bool titleOnly) {
    const QPoint origin = DesktopArea().topLeft();
    for (size_t i = 0; i < noteThreads.size(); ++i) {
        CNote* note = noteThreads[i]->Note();
        const QRect r = places[i].translated(origin);
        db.SetNoteAttribute(note->nid, "xPos", r.x());
        db.SetNoteAttribute(note->nid, "yPos", r.y());
        db.SetNoteAttribute(note->nid, "width", r.width());
        if (!titleOnly) // title bars keep their notes' heights
            db.SetNoteAttribute(note->nid, "height", r.height());
        note->raised = true;
        if (!note->isVisible())
            note->ShowNote(true);
        SendMessage(note, titleOnly ? notecmd::kTitleOnlyAtPlace : notecmd::kRestoreGeometry);
    }
    raisedNotes->Raise();
    RefreshTrayIcon();
}

void CTrayWnd::SaveAll() {
    for (const auto& thread : noteThreads) {
        if (db.GetNoteAttributeInt(thread->Nid(), "isDeleted") == 0)
            SendMessage(thread->Note(), notecmd::kStoreBody);
    }
    db.SaveNotesDatabase();
    db.SaveAddressBook();
}

void CTrayWnd::RefreshWindowTitles() {
    windowTitles = Services::Desktop().VisibleWindowTitles();
}

void CTrayWnd::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerTitles)
        RefreshWindowTitles();
    else if (event->timerId() == timerTrayIcon)
        RefreshTrayIcon();
    else if (event->timerId() == timerAutoSave)
        SaveAll();
}

void CTrayWnd::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
}

} // namespace zarpine
