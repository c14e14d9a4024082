/*
 * Drives the tray's administrative tools command without a person at the screen, then checks the
 * open note windows, the live database and the copy read back from disk. A test first queues
 * functions that will act on the coming dialogs, then sends the command, which runs them in queue
 * order. The order of queuing therefore has to follow the order in which the dialogs open, with an
 * identification ahead of the administrative dialog. Answers to message boxes are queued in the
 * same way, and the texts that were shown can be read afterwards.
 */
#include "shell/CTrayWnd.h"

#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/CTitle.h"
#include "notes/CTitleButton.h"
#include "notes/TrayMessages.h"
#include "platform/FileReader.h"
#include "platform/MemoryRegistry.h"
#include "platform/NestedLoops.h"
#include "platform/ScriptedMessages.h"
#include "shell/CTrayMenu.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/FirstRunAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/StartedTray.h"
#include "support/TempFolder.h"
#include "ui/CCustomList.h"
#include "users/CAdministrative.h"
#include "users/CAuth.h"
#include "users/CDelUser.h"
#include "users/CModUser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

class AdminToolsTest : public test::StartedTray {
protected:
    void SetUp() override {
        // At Low the command opens the administrative dialog straight away, so tests that stay at
        // this level queue no identification.
        StartTray(security::Low, QStringLiteral("adm1n"));
        bob = db.AddUser();
        db.SetUserAttribute(bob, attr::user::kLogin, "bob");
    }

    // The program started again with the security level stored.
    void RestartAt(int level) {
        db.SetProperty(attr::prop::kSecurity, level);
        // The save must come before the tray is dropped, since the new one starts from what is
        // stored. Notes and users made earlier in a test, such as bob and his note, come through
        // the restart for the same reason.
        ASSERT_TRUE(db.SaveNotesDatabase());
        tray.reset();
        StartTray();
    }

    // A note of the owner; open unless it is put into the recycle bin.
    int Note(int owner, bool inBin = false) {
        // A note in the bin gets no thread, so OpenNote returns null for it; for the others a
        // failed start is reported here.
        const int nid = db.AddNote(owner, builtin::kMainGid);
        if (inBin)
            db.MarkNoteDeleted(nid, 1);
        else
            EXPECT_NE(tray->StartNoteThread(nid), nullptr);
        return nid;
    }

    void AnswerAdmin(const QString& password) {
        // The password is captured by value because the function runs only later, inside
        // OnCommand. The cast to a reference throws if another kind of dialog turns up, which
        // exposes a wrong queue order. Returning result() passes on what the click achieved
        // instead of a fixed answer.
        dialogs.script.push_back([password](QDialog& dialog) {
            auto& auth = dynamic_cast<CAuth&>(dialog);
            auth.LoginList()->setCurrentText(QStringLiteral("admin"));
            auth.PasswordEdit()->setText(password);
            auth.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return auth.result();
        });
    }

    // The next dialog is the administrative one; in it, the user with this
    // login is selected and the action runs.
    void InAdministrativeTools(const QString& login, std::function<void(UserManagement&)> action) {
        dialogs.script.push_back([this, login, action](QDialog& dialog) {
            auto& admin = dynamic_cast<CAdministrative&>(dialog);
            // Counted so that a test can tell a dialog that really ran from a script that was
            // never used.
            ++administrativeRuns;
            // While the dialog's loop runs, no window it may still touch is destroyed.
            NestedLoops::Scope loop(&dialog, [] {});
            CCustomList& list = *admin.Users()->List();
            // Column 1 holds the login. If no row has the wanted one, the selection stays as it
            // was, which is how an empty login is used for adding a user.
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                if (list.topLevelItem(i)->text(1) == login)
                    list.setCurrentItem(list.topLevelItem(i));
            }
            action(*admin.Users());
            // Gives queued work the chance to run while the dialog still counts as open. A watched
            // note destroyed by it would null its QPointer and fail the check below.
            QCoreApplication::processEvents();
            for (QPointer<CNote>& note : watched)
                EXPECT_FALSE(note.isNull());
            // The dialog ends as if dismissed; what the action did through the buttons has to be
            // kept all the same.
            return static_cast<int>(QDialog::Rejected);
        });
    }

    // In the dialog the user is deleted, his notes with him or not.
    void DeleteUser(const QString& login, bool deleteNotes) {
        InAdministrativeTools(login, [this, deleteNotes](UserManagement& users) {
            // The confirmation opens inside the click below, while the administrative dialog is
            // still running. It therefore goes to the front of the queue, ahead of any dialog
            // meant for later, and both answers must be in place before the click.
            dialogs.script.push_front([](QDialog& dialog) {
                dynamic_cast<CDelUser&>(dialog).YesButton()->click();
                return dialog.result();
            });
            boxes.AddAnswer(deleteNotes);
            users.DeleteButton()->click();
        });
    }

    // In the dialog a user is added with the login (no user selected), or the
    // selected one is given it.
    void EnterLogin(const QString& selected, const QString& login) {
        InAdministrativeTools(selected, [this, selected, login](UserManagement& users) {
            // Queued at the front for the same reason as in DeleteUser: this dialog is nested in
            // the one now running.
            dialogs.script.push_front([login](QDialog& dialog) {
                auto& mod = dynamic_cast<CModUser&>(dialog);
                mod.LoginEdit()->setText(login);
                mod.OkButton()->click();
                return mod.result();
            });
            (selected.isEmpty() ? users.AddButton() : users.ModifyButton())->click();
        });
    }

    // Returns null when the note has no running thread, which the tests read as "not open".
    CNote* OpenNote(int nid) const {
        CThread* thread = tray->FindNoteThread(nid);
        return thread ? thread->Note() : nullptr;
    }

    test::ScriptedDialogs dialogs;
    int bob = -1;
    int administrativeRuns = 0;
    // Notes that must outlive the administrative dialog. Each QPointer turns null by itself when
    // its window is destroyed, so checking it never touches a dead object.
    std::vector<QPointer<CNote>> watched;
};

} // namespace

TEST_F(AdminToolsTest, AtNormalTheAdministratorMustIdentifyFirst) {
    RestartAt(security::Normal);
    // The menu is prepared first, so that the action's state is the one for the new level.
    tray->PrepareTrayMenu();
    ASSERT_NE(tray->Menu()->Action(tray::kAdministrativeTools), nullptr);
    EXPECT_TRUE(tray->Menu()->Action(tray::kAdministrativeTools)->isEnabled());

    struct Case {
        const char* password; // nullptr: the identification is cancelled
        bool opened;
        QStringList boxes;
    } cases[] = {
        {"wrong", false, {QStringLiteral("Admin identification failed.")}},
        {nullptr, false, {}},
        {"adm1n", true, {}},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        administrativeRuns = 0;
        if (c.password)
            AnswerAdmin(QString::fromLatin1(c.password));
        else
            dialogs.script.push_back([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        // Queued in all three cases, though only the right password may reach it. In the other two
        // it stays unused, the counter remains 0, and the clear at the end of the round removes
        // it.
        InAdministrativeTools(QString(), [](UserManagement&) {});
        tray->OnCommand(tray::kAdministrativeTools);
        SCOPED_TRACE(c.password ? c.password : "cancelled");
        EXPECT_EQ(administrativeRuns, c.opened ? 1 : 0);
        EXPECT_EQ(boxes.Texts(), c.boxes);
        // The busy mark must be released after a refusal and a cancel too, not only after the
        // dialog has run.
        EXPECT_FALSE(tray->modalBusy);
        dialogs.script.clear();
    }
}

TEST_F(AdminToolsTest, TheDatabaseIsSavedWhenTheDialogCloses) {
    EnterLogin(QString(), QStringLiteral("dave"));
    tray->OnCommand(tray::kAdministrativeTools);
    EXPECT_EQ(administrativeRuns, 1);
    // An unknown login gives -1, so a number above bob's shows both that the user was added and
    // that he reached the file.
    EXPECT_GT(Reload()->GetUserID("dave"), bob);
}

TEST_F(AdminToolsTest, ADeletedUsersNotesGoOrPassToTheGuest) {
    for (bool deleteNotes : {true, false}) {
        SCOPED_TRACE(deleteNotes ? "deleted" : "handed over");
        // Each round starts with a fresh tray and its own "zed", as the one from the round before
        // has been deleted.
        RestartAt(security::Low);
        const int owner = db.AddUser();
        db.SetUserAttribute(owner, attr::user::kLogin, "zed");
        const int open = Note(owner);
        const int inBin = Note(owner, true);
        const int guests = Note(builtin::kGuestUid);
        watched = {OpenNote(open)};
        DeleteUser(QStringLiteral("zed"), deleteNotes);
        // Clearing here does not lose the answer to the question: DeleteUser adds it only when its
        // function runs, inside the command below.
        boxes.Clear();
        tray->OnCommand(tray::kAdministrativeTools);
        // The question about his notes, and nothing else: no note missed its record.
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Do you want to delete user's('zed') notes?")});
        EXPECT_EQ(db.GetUserID("zed"), -1);
        const auto saved = Reload();
        EXPECT_EQ(saved->GetUserID("zed"), -1);
        EXPECT_NE(OpenNote(guests), nullptr);
        if (deleteNotes) {
            EXPECT_EQ(OpenNote(open), nullptr);
            EXPECT_EQ(saved->ListAllNotes(), std::vector<int>{guests});
            // Gone once the dialog's loop has ended.
            QCoreApplication::processEvents();
            EXPECT_TRUE(watched[0].isNull());
        } else {
            ASSERT_NE(OpenNote(open), nullptr);
            EXPECT_TRUE(OpenNote(open)->TitleBar()->InfoTip().startsWith(QStringLiteral("user: guest\n")));
            // The note in the bin must change its owner as well as the open one, both in memory
            // and on disk.
            for (int nid : {open, inBin}) {
                EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kUid), builtin::kGuestUid) << nid;
                EXPECT_EQ(saved->GetNoteAttributeInt(nid, attr::note::kUid), builtin::kGuestUid) << nid;
            }
            EXPECT_EQ(saved->ListDeletedNotes(), std::vector<int>{inBin});
        }
        // Removes this round's notes and their windows, so the lists compared in the next round
        // hold only its own.
        for (const int nid : db.ListAllNotes())
            db.DeleteNote(nid);
        tray->Notes().ExitAll();
    }
}

TEST_F(AdminToolsTest, AHandedOverNoteOpensLikeTheGuestsNotes) {
    // At Normal the guest's notes need nobody, everyone else's their owner.
    const int nid = Note(bob);
    RestartAt(security::Normal);
    // isVisibleTo tells whether the button would show if its title bar did, so the result does not
    // depend on the window being on screen.
    CTitle& title = *OpenNote(nid)->TitleBar();
    EXPECT_TRUE(title.padlockButton->isVisibleTo(&title));
    EXPECT_FALSE(title.pencilButton->isVisibleTo(&title));
    AnswerAdmin(QStringLiteral("adm1n"));
    DeleteUser(QStringLiteral("bob"), false);
    tray->OnCommand(tray::kAdministrativeTools);
    // The same title bar must still be there, which means the note was updated in place and not
    // opened anew. It is asserted before the reference is used again, since a replaced window
    // would leave it dangling.
    ASSERT_EQ(OpenNote(nid)->TitleBar(), &title);
    EXPECT_FALSE(title.padlockButton->isVisibleTo(&title));
    EXPECT_TRUE(title.pencilButton->isVisibleTo(&title));
}

TEST_F(AdminToolsTest, AModifiedUsersNotesShowHisNewLogin) {
    const int nid = Note(bob);
    const int other = Note(builtin::kGuestUid);
    // The old login is checked first, so the later check proves a change; the guest's note shows
    // that other owners are left alone.
    EXPECT_TRUE(OpenNote(nid)->TitleBar()->InfoTip().startsWith(QStringLiteral("user: bob\n")));
    EnterLogin(QStringLiteral("bob"), QStringLiteral("robert"));
    tray->OnCommand(tray::kAdministrativeTools);
    EXPECT_TRUE(OpenNote(nid)->TitleBar()->InfoTip().startsWith(QStringLiteral("user: robert\n")));
    EXPECT_TRUE(OpenNote(other)->TitleBar()->InfoTip().startsWith(QStringLiteral("user: guest\n")));
}

TEST_F(AdminToolsTest, ALevelOrAutosaveChangedReachesTheTray) {
    const int nid = Note(bob);
    CTitle& title = *OpenNote(nid)->TitleBar();
    EXPECT_FALSE(title.padlockButton->isVisibleTo(&title));
    // Makes sure the period is not already seven minutes, as the check after the command would
    // then prove nothing.
    ASSERT_NE(tray->AutoSaveSeconds(), 7 * 60);
    dialogs.script.push_back([this](QDialog& dialog) {
        // The controls carry their numbers as object names. The level is looked up by its data, so
        // the order of the entries in the box does not matter.
        auto* level = dialog.findChild<QComboBox*>(QString::number(CAdministrative::kSecurityLevelId));
        level->setCurrentIndex(level->findData(security::Normal));
        dialog.findChild<QLineEdit*>(QString::number(CAdministrative::kAutoSaveId))
            ->setText(QStringLiteral("7"));
        // Two questions follow the click, and both are answered with yes; the answers have to be
        // queued before it.
        boxes.AddAnswer(true);
        boxes.AddAnswer(true);
        dialog.findChild<QDialogButtonBox*>()->buttons().constFirst()->click();
        return dialog.result();
    });
    tray->OnCommand(tray::kAdministrativeTools);
    EXPECT_EQ(dialogs.runs, 1);
    // The note's lock follows the new level at once, and the autosave its new period.
    EXPECT_TRUE(title.padlockButton->isVisibleTo(&title));
    EXPECT_EQ(tray->AutoSaveSeconds(), 7 * 60);
    EXPECT_EQ(Reload()->GetPropertyInt(attr::prop::kSecurity), security::Normal);
}

TEST_F(AdminToolsTest, SwitchingToTheSharedDatabaseMovesTheProgramAlong) {
    const QString shared = temp.File(QStringLiteral("s.dat"));
    // The program must start out on another file, otherwise the move could not be seen.
    ASSERT_NE(tray->Folder().notesDbPath, shared);
    dialogs.script.push_back([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>(QString::number(CAdministrative::kIndependentDatabasesId))
            ->setChecked(false);
        dialog.findChild<QDialogButtonBox*>()->buttons().constFirst()->click();
        return dialog.result();
    });
    tray->OnCommand(tray::kAdministrativeTools);
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(tray->Folder().notesDbPath, shared);
    EXPECT_EQ(tray->Folder().addressBookPath, temp.File(QStringLiteral("addrbook.dat")));
    // The tray's paths and the open database must move together, or later saves would go to the
    // old file.
    EXPECT_EQ(db.NotesDbPath(), shared);
    EXPECT_EQ(registry.ReadString(RegistryScope::Machine, kZarpineVersionKey, kDatabaseValue),
              QStringLiteral("0"));
    // The save after the dialog went there, beside a version file the next start accepts.
    EXPECT_GT(Reload()->GetUserID("bob"), 0);
    QByteArray version;
    ASSERT_EQ(FileReader::ReadWholeFile(temp.File(QStringLiteral("version.dat")), 100, version),
              FileReader::Whole::Read);
    EXPECT_EQ(version, QByteArray("###9.3###1###"));

    // A fresh start has to find the shared file from the stored setting alone, with bob in it.
    tray.reset();
    StartTray();
    EXPECT_EQ(tray->Folder().notesDbPath, shared);
    EXPECT_GT(db.GetUserID("bob"), 0);
}
