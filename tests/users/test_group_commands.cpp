// Groups from the program's windows: "Notes Groups" in the tray menu and a
// note's "Change note group".
#include "users/CChangeGroup.h"
#include "users/CGroups.h"
#include "users/CModGroup.h"
#include "users/GroupRules.h"

#include "notes/CNote.h"
#include "notes/CNoteMenu.h"
#include "notes/CThread.h"
#include "notes/CTitle.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "platform/MemoryRegistry.h"
#include "platform/ScriptedMessages.h"
#include "shell/CTrayMenu.h"
#include "shell/CTrayWnd.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/FirstRunAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/StartedTray.h"
#include "support/TempFolder.h"
#include "ui/CCustomList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

// Starts a tray with two notes in the main group and two further groups, "work" and "Home". Tests
// queue dialog answers first and then send the command that opens the dialog, because the answers
// run while that command is being handled.
class GroupCommandsTest : public test::StartedTray {
protected:
    void SetUp() override {
        StartTray();
        tray->CreateNewNote(1);
        tray->CreateNewNote(1);
        // Note(0) and Note(1) index this list unchecked, so setup stops here if the count is
        // different.
        ASSERT_EQ(tray->NoteThreads().size(), 2u);
        work = GroupRules::Store(db, -1, QStringLiteral("work"), false);
        home = GroupRules::Store(db, -1, QStringLiteral("Home"), false);
    }

    CNote* Note(int i) { return tray->NoteThreads()[static_cast<std::size_t>(i)]->Note(); }
    int Gid(const CNote* note) { return db.GetNoteAttributeInt(note->Nid(), attr::note::kGid); }
    QString Tip(const CNote* note) { return note->TitleBar()->InfoTip(); }

    // The next Change Note Group dialog: what it offered, then the chosen name with "Save".
    void AnswerChange(const QString& choose, std::function<void()> meanwhile = {}) {
        // This only queues the answer. It runs after AnswerChange has returned, so the name and
        // the callback are captured by value.
        dialogs.script.push_back([this, choose, meanwhile](QDialog& dialog) {
            // The cast to a reference throws if some other dialog opens, so a wrong dialog cannot
            // pass unnoticed.
            auto& change = dynamic_cast<CChangeGroup&>(dialog);
            offered.clear();
            for (int i = 0; i < change.GroupList()->count(); ++i)
                offered << change.GroupList()->itemText(i);
            preselected = change.GroupList()->currentText();
            locked = !change.GroupList()->isEnabled() && !change.SaveButton()->isEnabled();
            // Runs after the offer is recorded and before Save, so a test can change the program's
            // state while the dialog is open.
            if (meanwhile)
                meanwhile();
            change.GroupList()->setCurrentText(choose);
            // Clicking a disabled button does nothing in Qt, so for a locked dialog the result
            // stays as it was.
            change.SaveButton()->click();
            return change.result();
        });
    }

    // Answers are used in the order they were queued, one for each dialog opened.
    test::ScriptedDialogs dialogs;
    int work = -1;
    int home = -1;
    QStringList offered;
    QString preselected;
    bool locked = false;
};

} // namespace

TEST_F(GroupCommandsTest, ChangeNoteGroupMovesTheNoteAndRebuildsItsTip) {
    CNote* note = Note(0);
    ASSERT_NE(CNoteMenu::Find(note->BodyMenu(), notecmd::kChangeGroup), nullptr);
    EXPECT_FALSE(CNoteMenu::IsPending(notecmd::kChangeGroup));
    EXPECT_TRUE(Tip(note).contains(QStringLiteral("group: main\n")));

    AnswerChange(QStringLiteral("work"));
    SendMessage(note, notecmd::kChangeGroup);
    // Sorted by name, without the password notes' group, the note's own chosen.
    EXPECT_EQ(offered, (QStringList{"Home", "main", "work"}));
    EXPECT_EQ(preselected, QStringLiteral("main"));
    EXPECT_FALSE(locked);
    EXPECT_EQ(Gid(note), work);
    EXPECT_TRUE(Tip(note).contains(QStringLiteral("group: work\n")));

    // Cancel keeps the group.
    SendMessage(note, notecmd::kChangeGroup);
    // No answer was queued for this second dialog, which counts as Cancel. The count proves that
    // it did open; without it, an ignored command would pass too.
    EXPECT_EQ(dialogs.runs, 2);
    EXPECT_EQ(Gid(note), work);

    // A note in a group that is gone shows "main".
    db.SetNoteAttribute(note->Nid(), attr::note::kGid, 99);
    AnswerChange(QStringLiteral("Home"));
    SendMessage(note, notecmd::kChangeGroup);
    EXPECT_EQ(preselected, QStringLiteral("main"));
    EXPECT_EQ(Gid(note), home);
}

TEST_F(GroupCommandsTest, APasswordNoteKeepsItsGroupAndAClosingNoteTakesNoChange) {
    CNote* passwordNote = Note(0);
    // The group is set directly because the dialog does not offer it for an ordinary note.
    db.SetNoteAttribute(passwordNote->Nid(), attr::note::kGid, builtin::kPasswordNoteGid);
    AnswerChange(QStringLiteral("work"));
    SendMessage(passwordNote, notecmd::kChangeGroup);
    EXPECT_TRUE(locked);
    // The dialog lists just the note's own group, so "work" is not there to choose and Save is
    // disabled as well.
    EXPECT_EQ(offered, QStringList{"password note"});
    EXPECT_EQ(Gid(passwordNote), builtin::kPasswordNoteGid);

    // The program ends while the dialog is open: the note is left as it was.
    CNote* other = Note(1);
    // The note becomes closing after the dialog has opened and before Save is clicked, so a check
    // made only before opening would miss it and the note would move to "work".
    AnswerChange(QStringLiteral("work"), [other] { other->SetClosing(); });
    other->ChangeGroupDialog();
    EXPECT_EQ(Gid(other), builtin::kMainGid);
}

TEST_F(GroupCommandsTest, NotesGroupsFromTheTrayHidesShowsRenamesAndSaves) {
    tray->PrepareTrayMenu();
    ASSERT_NE(tray->Menu()->Action(tray::kNotesGroups), nullptr);
    EXPECT_TRUE(tray->Menu()->Action(tray::kNotesGroups)->isEnabled());
    CNote* moved = Note(1);
    // One note goes to "work" while Note(0) stays in "main" as the control that hiding and
    // renaming must not touch.
    db.SetNoteAttribute(moved->Nid(), attr::note::kGid, work);

    bool busyInside = false;
    bool hiddenInside = false;
    bool otherShownInside = false;
    // Edit opens a second dialog while this one is still running, so this answer must be queued
    // before the one for CModGroup. Capturing by reference is fine because OnCommand runs both
    // before the locals go away.
    dialogs.script.push_back([&](QDialog& dialog) {
        auto& groups = dynamic_cast<CGroups&>(dialog);
        // Sampled inside the dialog, since the flag is set only while it is open and is cleared
        // again by the time OnCommand returns.
        busyInside = tray->modalBusy;
        CCustomList* list = groups.List();
        // Column 1 holds the group name. Each row's selection is set explicitly, so the buttons
        // below act on "work" alone.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(1) == QStringLiteral("work"));
        groups.ButtonOf(CGroups::kHide)->click();
        hiddenInside = !moved->isVisible();
        otherShownInside = Note(0)->isVisible();
        groups.ButtonOf(CGroups::kShow)->click();
        groups.ButtonOf(CGroups::kEdit)->click(); // renamed below
        // The list is left with Rejected, yet the hide, show and rename all hold: they take effect
        // at once and do not wait for an OK.
        return int(QDialog::Rejected);
    });
    dialogs.script.push_back([](QDialog& dialog) {
        auto& modify = dynamic_cast<CModGroup&>(dialog);
        modify.NameEdit()->setText(QStringLiteral("office"));
        modify.OkButton()->click();
        return modify.result();
    });
    tray->OnCommand(tray::kNotesGroups);

    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(tray->modalBusy);
    EXPECT_TRUE(hiddenInside);
    EXPECT_TRUE(otherShownInside);
    EXPECT_TRUE(moved->isVisible());
    // The window and the stored flag must agree after hiding and showing again.
    EXPECT_EQ(db.GetNoteAttributeInt(moved->Nid(), attr::note::kIsHidden), 0);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_TRUE(Tip(moved).contains(QStringLiteral("group: office\n")));
    EXPECT_TRUE(Tip(Note(0)).contains(QStringLiteral("group: main\n")));

    // A second database object on the same files sees what was written to disk, not what the tray
    // holds in memory. Finding "office" under the id of "work" shows that a rename keeps the id,
    // so notes stay in their group.
    CNotesDatabase saved(tray->Folder().dataFolder, tray->Folder().notesDbPath);
    saved.Initialize();
    ASSERT_TRUE(saved.LoadNotesDatabase());
    EXPECT_EQ(saved.FindGroupByName("office"), work);
}

TEST_F(GroupCommandsTest, ShowGroupAsksBeforeShowingAnAttachedNote) {
    // The fixture's own notes are in "main", so this is the only note in "work" and exactly one
    // question is expected.
    const int nid = db.AddNote(builtin::kGuestUid, work);
    db.AttachFileToNote(nid, CNotesDatabase::kAssociatedWindow, "A window that is not open");
    CThread* thread = tray->StartNoteThread(nid);
    ASSERT_NE(thread, nullptr);
    CNote* attached = thread->Note();
    // The note has to be hidden first, otherwise Show would have nothing to ask about and the
    // final check would prove nothing.
    SendMessage(tray.get(), tray::kMsgHideNote, static_cast<WParam>(nid));
    ASSERT_FALSE(attached->isVisible());

    dialogs.script.push_back([&](QDialog& dialog) {
        auto& groups = dynamic_cast<CGroups&>(dialog);
        CCustomList* list = groups.List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(1) == QStringLiteral("work"));
        groups.ButtonOf(CGroups::kShow)->click();
        return int(QDialog::Rejected);
    });
    tray->OnCommand(tray::kNotesGroups);
    EXPECT_EQ(
        boxes.Texts(),
        QStringList{"This Note is attached to File or Window, which is not opened. Do you want to Show it?"});
    EXPECT_FALSE(attached->isVisible()) << "\"No\" leaves it hidden";
}
