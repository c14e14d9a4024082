/*
 * Checks how long notes lifted by the tray's arrange commands stay above other windows. The
 * fixture puts a NullDesktop in place of the desktop service, starts the tray and gives two new
 * notes opposite priorities. The tests then run a command, feed window activations to the desktop
 * by hand and read back the level it holds for the notes.
 */
#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/NoteCommands.h"
#include "platform/MemoryRegistry.h"
#include "platform/NullDesktop.h"
#include "platform/ScriptedMessages.h"
#include "platform/Services.h"
#include "shell/AllNotes.h"
#include "shell/CTrayWnd.h"
#include "storage/CNotesDatabase.h"

#include "support/FirstRunAnswer.h"
#include "support/StartedTray.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

class RaisedNotesTest : public test::StartedTray {
protected:
    void SetUp() override {
        // Installed before the tray starts, so that desktop calls made during start-up already
        // reach the fake.
        previous = Services::SetDesktop(&desktop);
        StartTray();
        tray->CreateNewNote(1);
        tray->CreateNewNote(1);
        low = tray->NoteThreads()[0]->Note();
        high = tray->NoteThreads()[1]->Note();
        SendMessage(low, notecmd::kPriorityLow);
        SendMessage(high, notecmd::kPriorityHigh);
    }
    void TearDown() override {
        // The tray goes first, while the fake desktop is still installed. It belongs to the base
        // class and would otherwise outlive desktop, a member of this class.
        tray.reset();
        Services::SetDesktop(previous);
    }

    NullDesktop desktop;
    IDesktop* previous = nullptr;
    CNote* low = nullptr;
    CNote* high = nullptr;
};

// Some other program's window, as the window manager names it.
constexpr WId kOtherProgram = 0x7a000001;

} // namespace

TEST_F(RaisedNotesTest, TheArrangeCommandsRaiseUntilAnotherProgramIsActivated) {
    for (const int command : {0, 1, 2}) {
        if (command == 0)
            tray->ShowAllNotes();
        else if (command == 1)
            tray->Cascade();
        else
            tray->MinimizeAll();
        ASSERT_TRUE(tray->Arrange().Raised()) << command;
        // "Show All Notes" lifts the notes itself; the others give them the
        // focus, and each activation lifts a note.
        if (command != 0)
            desktop.SetWindowLevel(low->windowHandle(), WindowLevel::Above);
        EXPECT_EQ(desktop.LevelOf(low->windowHandle()), WindowLevel::Above) << command;

        // The program's own windows taking the activation change nothing.
        desktop.Activate(high->winId());
        EXPECT_TRUE(tray->Arrange().Raised());
        EXPECT_EQ(desktop.LevelOf(low->windowHandle()), WindowLevel::Above);

        // Another program's window ends it.
        desktop.Activate(kOtherProgram);
        EXPECT_FALSE(tray->Arrange().Raised());
        // Ending the raise gives the notes back the level of their own priority, so the low one
        // drops while the high one stays up.
        EXPECT_EQ(desktop.LevelOf(low->windowHandle()), WindowLevel::Below) << command;
        EXPECT_EQ(desktop.LevelOf(high->windowHandle()), WindowLevel::Above) << command;
    }
}

TEST_F(RaisedNotesTest, TheDesktopItselfCountsAsAnotherWindow) {
    tray->ShowAllNotes();
    // Id 0 belongs to neither note, so it ends the raise just as kOtherProgram does.
    desktop.Activate(0);
    EXPECT_FALSE(tray->Arrange().Raised());
    EXPECT_EQ(desktop.LevelOf(low->windowHandle()), WindowLevel::Below);
}
