// Ending the program from any state: whatever dialog, menu or box is open,
// the typed text and the place are saved, every loop ends and nothing is
// destroyed under a running loop (the sanitizers watch this test).
#include "shell/CTrayWnd.h"

#include "notes/BodyCommands.h"
#include "notes/CBody.h"
#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/CTitle.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "platform/MemoryRegistry.h"
#include "platform/NestedLoops.h"
#include "platform/SessionWatcher.h"
#include "platform/UserMessages.h"
#include "shell/CTrayMenu.h"
#include "storage/CNotesDatabase.h"
#include "ui/DialogRunner.h"
#include "ui/WidgetPresenter.h"

#include "storage/RecordNames.h"
#include "support/FirstRunAnswer.h"
#include "support/StartedTray.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace zarpine;

namespace {

// Signal sends SIGTERM to the process itself; TrayExit chooses Exit in the tray menu.
enum class Ending { Signal, TrayExit };

// One thing that can be open when the program ends. The test first arranges the ending and then
// calls open, because open does not return before the loop it starts has ended.
struct OpenState {
    const char* name;
    // Opens the state; returns when its loop has ended (at once for states without one).
    std::function<void(CTrayWnd& tray, CNote& note)> open;
    bool hasLoop = true;
    // The tray icon is not answered while a dialog of the tray runs, so its menu cannot end the program then.
    bool trayMenuOpens = true;
};

// SendMessage runs the command before it returns, so for a dialog this call lasts as long as the
// dialog.
void Command(CNote& note, unsigned id) {
    SendMessage(&note, id);
}

// The dialog of a tray menu entry, opened while the note is open.
OpenState TrayDialog(const char* name, int entry) {
    // entry is captured by value, since the lambda is called long after this function has
    // returned. The closing true and false say that there is a loop and that the tray menu stays
    // shut during it.
    return {name, [entry](CTrayWnd& tray, CNote&) { tray.Menu()->Action(entry)->trigger(); }, true, false};
}

// The position in this table is the test parameter and the name becomes part of the test's name,
// so names have to differ and may hold only letters, digits and blanks.
const OpenState kStates[] = {
    {"body menu", [](CTrayWnd&, CNote& n) { n.BodyContextMenu(n.mapToGlobal(QPoint(30, 60))); }},
    {"title menu",
     [](CTrayWnd&, CNote& n) { QTest::mouseClick(n.TitleBar(), Qt::RightButton, {}, QPoint(20, 8)); }},
    {"transparency dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kTransparency); }},
    {"size dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kSetSize); }},
    {"paragraph dialog", [](CTrayWnd&, CNote& n) { Command(n, bodycmd::kParagraph); }},
    {"font dialog", [](CTrayWnd&, CNote& n) { Command(n, bodycmd::kFont); }},
    {"text colour dialog", [](CTrayWnd&, CNote& n) { Command(n, bodycmd::kFontColor); }},
    {"background colour dialog", [](CTrayWnd&, CNote& n) { Command(n, bodycmd::kBackgroundColor); }},
    {"picture file dialog", [](CTrayWnd&, CNote& n) { Command(n, bodycmd::kBackgroundImage); }},
    {"title font dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kTitleFont); }},
    {"delete confirmation", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kDeleteNote); }},
    {"send dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kSendNote); }},
    {"alarm dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kAlarmSet); }},
    {"expiry dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kExpiration); }},
    {"group dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kChangeGroup); }},
    {"attach file dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kAttachFile); }},
    {"address dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kAddUrl); }},
    {"file links dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kAssociateFiles); }},
    {"window links dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kAssociateWindows); }},
    {"save text dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kSaveNote); }},
    {"save picture dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kSaveAsPicture); }},
    {"import dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kImportFile); }},
    {"print dialog", [](CTrayWnd&, CNote& n) { Command(n, notecmd::kPrintNote); }},
    {"message box",
     [](CTrayWnd&, CNote& n) {
         UserMessages::ShowMessage(&n, QStringLiteral("Error"), QString(), QStringLiteral("A box"), 205);
     }},
    {"question box",
     [](CTrayWnd&, CNote& n) {
         UserMessages::AskYesNo(&n, QStringLiteral("Warning"), QString(), QStringLiteral("Sure?"), 206);
     }},
    TrayDialog("about box", tray::kAbout),
    TrayDialog("default settings", tray::kDefaultSettings),
    TrayDialog("administrative tools", tray::kAdministrativeTools),
    TrayDialog("search", tray::kSearch),
    TrayDialog("groups", tray::kNotesGroups),
    TrayDialog("group chooser", tray::kNewNoteInGroup),
    TrayDialog("delete notes", tray::kDeleteNotes),
    TrayDialog("recycle bin", tray::kRecycleBin),
    {"title editor",
     [](CTrayWnd&, CNote& n) {
         // The text is typed but not confirmed, and the editor runs no loop: the exit itself has
         // to take the edited title over.
         Command(n, notecmd::kTitleEdit);
         QTest::keyClicks(n.TitleBar()->findChild<QLineEdit*>(), QStringLiteral("edited title"));
     },
     false},
};

class ExitFixture : public test::StartedTray {
protected:
    void SetUp() override {
        UserMessages::SetPresenter(&presenter);
        StartTray();
        // The watcher is a child of the tray and goes with it. Its EndSession signal is what leads
        // a SIGTERM to ExitProgram.
        watcher = new SessionWatcher(tray.get());
        QObject::connect(watcher, &SessionWatcher::EndSession, tray.get(), &CTrayWnd::ExitProgram);
    }
    void TearDown() override {
        // The tray goes first, while its presenter is still set; the loop count is cleared last so
        // that a failed test does not upset the next.
        tray.reset();
        UserMessages::SetPresenter(nullptr);
        NestedLoops::Reset();
    }

    // Ends the program the given way once the state's loop runs.
    void EndWhenOpen(Ending how, bool hasLoop) {
        // Has to be called before the state is opened, since opening blocks. The timer fires every
        // 20 ms inside whatever loop runs and, for a state with a loop, waits until NestedLoops
        // counts one. For TrayExit one tick posts the right click on the tray icon, and a later
        // tick, once TrayMenuRequests has risen from 0, triggers Exit.
        auto* poll = new QTimer(tray.get());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, tray.get(), [this, poll, how, hasLoop] {
            if (hasLoop && NestedLoops::Depth() == 0)
                return;
            if (how == Ending::Signal) {
                // Stopped first, so that a later tick cannot send a second signal during the exit.
                poll->stop();
                ::raise(SIGTERM);
            } else if (tray->TrayMenuRequests() == 0) {
                // A second start asks for the tray menu; "Exit" is chosen in it.
                PostMessage(tray.get(), tray::kMsgTrayIcon, tray::kTrayIconId, tray::kMouseRightDown);
            } else {
                poll->stop();
                tray->Menu()->Action(tray::kExit)->trigger();
            }
        });
        poll->start();
    }

    WidgetPresenter presenter;
    SessionWatcher* watcher = nullptr;
};

// A loop that nothing ends would hang the test: close it and fail instead.
struct Watchdog {
    // After 10 seconds it notes the failure and closes the open popup and modal window, so the
    // blocked call can return and the test can report. It has to be made before the state is
    // opened.
    Watchdog() {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            fired = true;
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        timer.start(10000);
    }
    QTimer timer;
    bool fired = false;
};

} // namespace

namespace {
// The parameter pairs an index into kStates with a way of ending.
class ExitTest : public ExitFixture, public ::testing::WithParamInterface<std::tuple<int, Ending>> {};
} // namespace

TEST_P(ExitTest, SavesTypedTextAndPlaceEndsEveryLoopAndQuits) {
    const OpenState& state = kStates[std::get<0>(GetParam())];
    const Ending how = std::get<1>(GetParam());
    if (how == Ending::TrayExit && !state.trayMenuOpens)
        GTEST_SKIP() << state.name << ": the tray menu does not open now";
    tray->CreateNewNote(1);
    const int nid = tray->NoteThreads()[0]->Nid();
    CNote* note = tray->NoteThreads()[0]->Note();
    note->Body()->insertPlainText(QStringLiteral("typed before exit"));
    note->move(321, 123);
    // The spy must exist before the exit, which can happen while open is still running.
    QSignalSpy exited(tray.get(), &CTrayWnd::Exited);

    Watchdog watchdog;
    EndWhenOpen(how, state.hasLoop);
    // Becomes null when the note window is destroyed, whereas note would be left dangling.
    QPointer<CNote> guard(note);
    state.open(*tray, *note);
    // Opening ran no loop in this case, so events are given 200 ms for the 20 ms timer to fire.
    if (!state.hasLoop)
        QTest::qWait(200);
    ASSERT_FALSE(watchdog.fired) << state.name << ": the loop was not ended";

    // wait() only sees a signal that is still to come, so an exit that was already reported is
    // counted first.
    ASSERT_TRUE(exited.count() == 1 || exited.wait(5000)) << state.name;
    EXPECT_EQ(NestedLoops::Depth(), 0);
    EXPECT_TRUE(tray->NoteThreads().empty());
    EXPECT_TRUE(guard.isNull()) << "the note window outlived the exit";
    // Read afresh from storage, so what is checked here was really saved and not just held in
    // memory.
    const auto saved = Reload();
    EXPECT_NE(saved->GetNoteBody(nid).find("typed before exit"), std::string::npos) << state.name;
    EXPECT_EQ(saved->GetNoteAttributeInt(nid, attr::note::kXPos), 321) << state.name;
    EXPECT_EQ(saved->GetNoteAttributeInt(nid, attr::note::kYPos), 123) << state.name;
    // Closing the windows at exit must not mark the note as hidden.
    EXPECT_EQ(saved->GetNoteAttributeInt(nid, attr::note::kIsHidden), 0) << state.name;
    if (!state.hasLoop) {
        EXPECT_EQ(saved->GetNoteAttribute(nid, attr::note::kTitle), "edited title");
    }
}

INSTANTIATE_TEST_SUITE_P(States, ExitTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kStates))),
                                            ::testing::Values(Ending::Signal, Ending::TrayExit)),
                         [](const auto& param) {
                             // Blanks become underscores because a test name may not contain them:
                             // "size dialog" ended by a signal becomes size_dialog_sigterm.
                             std::string name = kStates[std::get<0>(param.param)].name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name +
                                    (std::get<1>(param.param) == Ending::Signal ? "_sigterm" : "_exit");
                         });

namespace {

// Answers every note dialog with Yes.
class AcceptingDialogs : public DialogRunner {
public:
    // Answers at once without opening anything, so no loop runs for the question.
    int Exec(QDialog&) override { return QDialog::Accepted; }
};

class NoteUnderLoopTest : public ExitFixture {};

} // namespace

TEST_F(NoteUnderLoopTest, NoteDeletedFromItsOwnMenuGoesOnceTheMenuHasUnwound) {
    AcceptingDialogs yes;
    DialogRunner* previous = DialogRunner::Install(&yes);
    tray->CreateNewNote(1);
    const int nid = tray->NoteThreads()[0]->Nid();
    QPointer<CNote> note(tray->NoteThreads()[0]->Note());
    // BodyContextMenu blocks in the menu's loop, so the click is played by a timer that fires
    // inside it.
    QTimer::singleShot(50, note.data(), [&note] {
        QMenu* menu = QApplication::activePopupWidget()
                          ? qobject_cast<QMenu*>(QApplication::activePopupWidget())
                          : nullptr;
        ASSERT_NE(menu, nullptr);
        // As a click does: the menu closes, then the entry's command runs.
        menu->close();
        SendMessage(note.data(), notecmd::kDeleteNote);
    });
    note->BodyContextMenu(note->mapToGlobal(QPoint(30, 60)));
    // The note is removed only after the menu's calls have returned, which needs another turn of
    // events.
    QTest::qWait(100);
    DialogRunner::Install(previous);
    EXPECT_TRUE(note.isNull());
    EXPECT_TRUE(tray->NoteThreads().empty());
    // The record stays in the database and is marked as deleted.
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kIsDeleted), 1);
}

TEST_F(NoteUnderLoopTest, NoteDeletedWhileItsDialogIsOpenEndsTheDialogFirst) {
    // Two notes, so the last check can tell that the tray dropped only the deleted one.
    tray->CreateNewNote(1);
    tray->CreateNewNote(1);
    const int nid = tray->NoteThreads()[0]->Nid();
    QPointer<CNote> note(tray->NoteThreads()[0]->Note());
    Watchdog watchdog;
    // The tray deletes the note (as an expiry does) while its size dialog runs.
    QTimer::singleShot(100, tray.get(), [this, nid] {
        SendMessage(tray.get(), tray::kMsgDeleteNoteId, static_cast<WParam>(nid), 0);
    });
    // Blocks until the delete message, handled inside the dialog's loop, has ended the dialog. The
    // note must still be alive when the call returns, because the call runs on that note; it goes
    // with the events that follow.
    Command(*note, notecmd::kSetSize);
    EXPECT_FALSE(watchdog.fired);
    EXPECT_FALSE(note.isNull()) << "destroyed under its own dialog";
    QTest::qWait(50);
    EXPECT_TRUE(note.isNull());
    EXPECT_EQ(tray->NoteThreads().size(), 1u);
}

TEST_F(NoteUnderLoopTest, ReceivedNoteArrivingUnderADialogJoinsTheRegistry) {
    tray->CreateNewNote(1);
    CNote* note = tray->NoteThreads()[0]->Note();
    // Only the record is made here; StartReceivedNote opens the window for it later, inside the
    // dialog's loop.
    const int received = db.AddNote(2, db.GetDefaultGroup());
    QTimer::singleShot(100, tray.get(), [this, received] {
        tray->StartReceivedNote(received, 0);
        // Nothing else ends the dialog, and Command would not return.
        QApplication::activeModalWidget()->close();
    });
    Command(*note, notecmd::kTransparency);
    ASSERT_EQ(tray->NoteThreads().size(), 2u);
    EXPECT_EQ(tray->NoteThreads()[1]->Nid(), received);
    EXPECT_TRUE(tray->NoteThreads()[1]->Note()->isVisible());
}
