// Who makes a new note at each security level, the first start's set-up and
// the lock levels that follow the security level.
#include "shell/CTrayWnd.h"

#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/CTitle.h"
#include "notes/CTitleButton.h"
#include "notes/TrayMessages.h"
#include "platform/MemoryRegistry.h"
#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "platform/RecordingShellOpen.h"
#include "platform/ScriptedMessages.h"
#include "platform/Services.h"
#include "shell/CTrayMenu.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/FirstRunAnswer.h"
#include "support/StartedTray.h"
#include "support/TempFolder.h"
#include "users/CNewNote.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

const QString kAdminPassword = QStringLiteral("s3t up");

class NewNoteTest : public test::StartedTray {
protected:
    // Starts at Low with the administrator's password set, and adds a second user and a second
    // group so that ownership and group choice can be told from the defaults. Bob's limit of 5
    // stays clear of the limit check in the table test, where he gets one note.
    void SetUp() override {
        StartTray(security::Low, kAdminPassword);
        bob = db.AddUser();
        db.SetUserAttribute(bob, attr::user::kLogin, "bob");
        db.SetUserAttribute(bob, attr::user::kPass, "b0b");
        db.SetUserAttribute(bob, attr::user::kMaxNotes, 5);
        work = db.AddGroup();
        db.SetGroupAttribute(work, attr::group::kGName, "work");
    }

    // The security level as the administrative tools change it.
    void SetLevel(int level) {
        // Stored first, so the new level is already in the database when the message is handled.
        db.SetProperty(attr::prop::kSecurity, level);
        SendMessage(tray.get(), tray::kSecurityChanged, 0, 0);
    }

    // The next new-note dialog: what it offered, then the user's answer.
    struct Offered {
        QString login;
        bool loginEnabled = false;
        bool busy = false;
    };
    // Queues the answer and returns; the script runs later, inside the dialog that the next
    // CreateNewNote or menu command opens. offered must therefore live until that call is over.
    void Answer(const QString& login, const QString& password, const QString& group, Offered& offered) {
        // The strings are copied because the caller's temporaries are gone when the dialog opens;
        // offered is taken by reference so that the test can read it afterwards.
        dialogs.script.push_back([=, this, &offered](QDialog& dialog) {
            auto& newNote = dynamic_cast<CNewNote&>(dialog);
            // Read before anything is changed below, so it holds what the dialog offered by
            // itself.
            offered = {newNote.LoginList()->currentText(), newNote.LoginList()->isEnabled(), tray->modalBusy};
            if (newNote.LoginList()->isEnabled()) {
                newNote.LoginList()->setCurrentText(login);
                newNote.PasswordEdit()->setText(password);
            }
            newNote.GroupList()->setCurrentText(group);
            // Goes through the real OK button, so the dialog's own handling runs and result()
            // tells how it ended.
            newNote.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return newNote.result();
        });
    }

    test::ScriptedDialogs dialogs;
    int bob = -1;
    int work = -1;
};

} // namespace

// Each row sets the level, queues an answer where a dialog is expected, makes a note and compares
// boxes, owner and group. Notes pile up from row to row, so counts are taken relative to the start
// of the row.
TEST_F(NewNoteTest, TheSecurityLevelDecidesWhoIsAskedAndWhoOwnsTheNote) {
    enum Answered { NoDialog, Cancel, Ok };
    struct Case {
        int level;
        // The argument of CreateNewNote. At Low, 1 makes the note without asking and 2 asks for
        // the group; at Normal and High the rows with either value open the dialog.
        int kind;
        Answered answered;
        const char* login;
        const char* password;
        const char* group;
        // The login preselected when the dialog opens: guest at Low and Normal, admin at High.
        const char* offeredLogin;
        int owner; // 0: bob; -1: no note
        const char* ownerGroup;
        // Set where the login is refused. At Normal, bob's password typed in the wrong case fails;
        // at High, bob with his right password and the guest fail too, because the administrator
        // is required.
        bool failureBox;
    } cases[] = {
        {security::Low, 1, NoDialog, "", "", "", "", builtin::kGuestUid, "main", false},
        {security::Low, 2, Ok, "", "", "work", "guest", builtin::kGuestUid, "work", false},
        {security::Low, 2, Cancel, "", "", "", "guest", -1, "", false},
        {security::Normal, 1, Ok, "bob", "b0b", "work", "guest", 0, "work", false},
        {security::Normal, 1, Ok, "guest", "", "main", "guest", builtin::kGuestUid, "main", false},
        {security::Normal, 2, Ok, "bob", "B0B", "work", "guest", -1, "", true},
        {security::Normal, 1, Cancel, "", "", "", "guest", -1, "", false},
        {security::High, 1, Ok, "admin", "s3t up", "work", "admin", builtin::kAdminUid, "work", false},
        {security::High, 1, Ok, "bob", "b0b", "work", "admin", -1, "", true},
        {security::High, 2, Ok, "guest", "", "main", "admin", -1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", kind " << c.kind << ", " << c.login);
        SetLevel(c.level);
        boxes.Clear();
        dialogs.runs = 0;
        Offered offered;
        if (c.answered == Ok)
            Answer(QString::fromUtf8(c.login), QString::fromUtf8(c.password), QString::fromUtf8(c.group),
                   offered);
        else if (c.answered == Cancel)
            dialogs.script.push_back([&offered](QDialog& dialog) {
                offered.login = dynamic_cast<CNewNote&>(dialog).LoginList()->currentText();
                return static_cast<int>(QDialog::Rejected);
            });
        const std::size_t before = tray->NoteThreads().size();

        tray->CreateNewNote(c.kind);

        // Must be false again after every outcome, refusals and cancels included; left set, the
        // tray would go on ignoring its hot keys.
        EXPECT_FALSE(tray->modalBusy);
        EXPECT_EQ(dialogs.runs, c.answered == NoDialog ? 0 : 1);
        if (c.answered != NoDialog) {
            EXPECT_EQ(offered.login, QString::fromUtf8(c.offeredLogin));
        }
        if (c.answered == Ok) {
            EXPECT_TRUE(offered.busy);
            // Only the group is chosen at Low.
            EXPECT_EQ(offered.loginEnabled, c.level != security::Low);
        }
        if (c.failureBox) {
            ASSERT_EQ(boxes.Shown().size(), 1);
            EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
            EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("User identification failed."));
            EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);
        } else {
            EXPECT_TRUE(boxes.Shown().isEmpty());
        }
        // Nothing was made, so the row ends here; the checks below would read an earlier row's
        // note.
        if (c.owner == -1) {
            EXPECT_EQ(tray->NoteThreads().size(), before);
            continue;
        }
        ASSERT_EQ(tray->NoteThreads().size(), before + 1);
        const int nid = tray->NoteThreads().back()->Nid();
        EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kUid), c.owner == 0 ? bob : c.owner);
        EXPECT_EQ(db.GetGroupAttribute(db.GetNoteAttributeInt(nid, attr::note::kGid), attr::group::kGName),
                  c.ownerGroup);
        EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kIsPassNote), 0);
    }
}

// Two rounds with bob's correct login. With a limit of 0 even the first note is refused; with a
// limit of 1 and one note in the bin the count is 0, below 1, so the note is made.
TEST_F(NewNoteTest, TheIdentifiedUsersLimitCountsOnlyNotesOutsideTheBin) {
    SetLevel(security::Normal);
    db.SetUserAttribute(bob, attr::user::kMaxNotes, 0);
    Offered offered;
    Answer(QStringLiteral("bob"), QStringLiteral("b0b"), QStringLiteral("main"), offered);
    tray->CreateNewNote(1);
    EXPECT_TRUE(tray->NoteThreads().empty());
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Attention"));
    EXPECT_EQ(boxes.Shown()[0].text,
              QStringLiteral("You can't make more notes.\nMax number of notes id limited.'"));

    // A note in the bin leaves room for another.
    db.SetUserAttribute(bob, attr::user::kMaxNotes, 1);
    // Added to the database directly, without a note thread, so the single thread counted below is
    // the new note's.
    const int binned = db.AddNote(bob, db.GetDefaultGroup());
    db.MarkNoteDeleted(binned, 1);
    boxes.Clear();
    Answer(QStringLiteral("bob"), QStringLiteral("b0b"), QStringLiteral("main"), offered);
    tray->CreateNewNote(1);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    ASSERT_EQ(tray->NoteThreads().size(), 1u);
    EXPECT_EQ(tray->NoteThreads()[0]->Note()->Nid(), db.ListNotes().back());
}

TEST_F(NewNoteTest, NothingIsMadeWhenTheProgramBeganToEndDuringTheDialog) {
    SetLevel(security::Normal);
    dialogs.script.push_back([](QDialog& dialog) {
        // The dialog is still accepted after this, with a guest login that works at Normal, so the
        // ending state is what prevents the note, not a refusal.
        NestedLoops::EndAll();
        auto& newNote = dynamic_cast<CNewNote&>(dialog);
        newNote.LoginList()->setCurrentText(QStringLiteral("guest"));
        newNote.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return newNote.result();
    });
    tray->CreateNewNote(1);
    // The ending state is shared beyond this test, so it is lifted before the checks, and later
    // tests can open dialogs again.
    NestedLoops::Resume();
    EXPECT_TRUE(tray->NoteThreads().empty());
    EXPECT_TRUE(db.ListNotes().empty());
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(NewNoteTest, NewNoteInSelectedGroupIsOfferedAndAsksForTheGroup) {
    tray->PrepareTrayMenu();
    QAction* entry = tray->Menu()->Action(tray::kNewNoteInGroup);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    Offered offered;
    Answer(QString(), QString(), QStringLiteral("work"), offered);
    tray->OnCommand(tray::kNewNoteInGroup);
    ASSERT_EQ(tray->NoteThreads().size(), 1u);
    EXPECT_FALSE(offered.loginEnabled);
    EXPECT_EQ(db.GetNoteAttributeInt(tray->NoteThreads()[0]->Nid(), attr::note::kGid), work);
}

TEST_F(NewNoteTest, EveryRunningNoteFollowsAChangeOfTheSecurityLevel) {
    auto start = [this](int owner, bool passNote) {
        const int nid = db.AddNote(owner, db.GetDefaultGroup());
        db.SetNoteAttribute(nid, attr::note::kIsPassNote, passNote ? 1 : 0);
        return tray->StartNoteThread(nid)->Note();
    };
    CNote* guests = start(builtin::kGuestUid, false);
    CNote* bobs = start(bob, false);
    CNote* password = start(bob, true);
    // Lock level, and whether the padlock (not the pencil) shows, for each note.
    struct Case {
        int level;
        int guestLevel, bobLevel, passwordLevel;
        bool guestPadlock, bobPadlock, passwordPadlock;
    } cases[] = {
        {security::Normal, 1, 1, 1, false, true, true},
        {security::Low, 0, 0, 1, false, false, true},
        {security::High, 2, 2, 2, true, true, true},
        {security::Low, 0, 0, 1, false, false, true},
    };
    // Lock levels run 0, 1, 2 for Low, Normal, High, but the password note does not drop below 1.
    // The padlock shows on the guest's note at High, on bob's from Normal up and on the password
    // note throughout. Low comes twice to cover the way down from Normal and from High; the notes
    // are the same ones all along.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetLevel(c.level);
        const std::tuple<CNote*, int, bool> notes[] = {{guests, c.guestLevel, c.guestPadlock},
                                                       {bobs, c.bobLevel, c.bobPadlock},
                                                       {password, c.passwordLevel, c.passwordPadlock}};
        for (const auto& [note, level, padlock] : notes) {
            EXPECT_EQ(note->LockLevel(), level);
            // isHidden() reads the button's own hidden state, so the result does not depend on
            // whether the note window is on screen. Exactly one of the two buttons must show.
            EXPECT_EQ(note->TitleBar()->padlockButton->isHidden(), !padlock);
            EXPECT_EQ(note->TitleBar()->pencilButton->isHidden(), padlock);
        }
    }
}

// A first start asks for the set-up; a cancel ends the start quietly.
class FirstStartTest : public ::testing::Test {
protected:
    // Puts the data path in the machine-wide part of the registry before a tray exists. Trays made
    // one after another in a test share this registry and these files, so they act as successive
    // starts.
    FirstStartTest() {
        registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue,
                             temp.File(QStringLiteral("s.dat")));
    }

    // Opens a separate database on the same files, so the checks see what was saved to disk and
    // not what the running tray holds in memory.
    std::unique_ptr<CNotesDatabase> Reload(CTrayWnd& tray) {
        auto copy = std::make_unique<CNotesDatabase>(tray.Folder().dataFolder, tray.Folder().notesDbPath);
        copy->Initialize();
        EXPECT_TRUE(copy->LoadNotesDatabase());
        return copy;
    }

    test::TempFolder temp;
    ScriptedMessages boxes;
    test::ScriptedDialogs dialogs;
    MemoryRegistry registry;
};

TEST_F(FirstStartTest, CancelEndsQuietlyAndTheNextStartAsksAgain) {
    {
        // Has its own scope, so the first start's database and tray are gone before the second
        // start opens the same files.
        CNotesDatabase db;
        CTrayWnd tray(registry, db);
        tray.SetReceiving(false);
        EXPECT_EQ(tray.StartUp(), CTrayWnd::kStartQuiet);
        EXPECT_EQ(dialogs.runs, 1);
        EXPECT_FALSE(tray.IsReady());
        // The new databases stay, still waiting for their set-up.
        EXPECT_TRUE(QFile::exists(tray.Folder().notesDbPath));
        EXPECT_TRUE(QFile::exists(db.AddressBookPath()));
        EXPECT_EQ(Reload(tray)->GetPropertyInt(attr::prop::kIsFirstRun), 1);
        // A cancelled set-up leaves no entry under the Run key; the completed one below writes the
        // program's path there.
        EXPECT_FALSE(registry.ReadString(RegistryScope::User, kRunKey, QStringLiteral("Zarpine")));
    }
    CNotesDatabase db;
    CTrayWnd tray(registry, db);
    tray.SetReceiving(false);
    dialogs.script.push_back(test::FirstRunAnswer(security::High, kAdminPassword, kAdminPassword));
    ASSERT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
    EXPECT_EQ(dialogs.runs, 2);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    const auto saved = Reload(tray);
    EXPECT_EQ(saved->GetPropertyInt(attr::prop::kIsFirstRun), 0);
    EXPECT_EQ(saved->GetPropertyInt(attr::prop::kSecurity), security::High);
    EXPECT_EQ(saved->FindUserByLoginAndPass("admin", kAdminPassword.toStdString()), builtin::kAdminUid);
    EXPECT_EQ(registry.ReadString(RegistryScope::User, kRunKey, QStringLiteral("Zarpine")),
              QCoreApplication::applicationFilePath());
    // The tray works at the level chosen: a new note wants the administrator.
    tray.CreateNewNote(1);
    EXPECT_EQ(dialogs.runs, 3);
}

TEST_F(FirstStartTest, HelpOpensTheManualWhileTheSetUpWaits) {
    RecordingShellOpen shell;
    IShellOpen* previous = Services::SetShellOpen(&shell);
    bool stillOpen = false;
    dialogs.script.push_back([&](QDialog& dialog) {
        auto& setup = dynamic_cast<CFirstRun&>(dialog);
        setup.HelpButton()->click();
        // QDialog reports Rejected until it is accepted, so this shows that Help did not complete
        // the set-up.
        stillOpen = setup.result() == QDialog::Rejected;
        return test::FirstRunAnswer()(dialog);
    });
    CNotesDatabase db;
    CTrayWnd tray(registry, db);
    tray.SetReceiving(false);
    EXPECT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
    // Put back before the assertion below, which could leave the test while Services still pointed
    // at the local recorder.
    Services::SetShellOpen(previous);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(shell.opened[0].endsWith(QStringLiteral("/zarpine.html")));
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

// Three starts on the same files: one while the program is ending, one answered, one afterwards.
// The dialog count goes 0, 1, 1.
TEST_F(FirstStartTest, IsNotAskedWhenTheProgramIsEndingAndNotAgainOnceAnswered) {
    {
        CNotesDatabase db;
        CTrayWnd tray(registry, db);
        tray.SetReceiving(false);
        NestedLoops::EndAll();
        EXPECT_EQ(tray.StartUp(), CTrayWnd::kStartQuiet);
        NestedLoops::Resume();
        EXPECT_EQ(dialogs.runs, 0);
    }
    {
        CNotesDatabase db;
        CTrayWnd tray(registry, db);
        tray.SetReceiving(false);
        dialogs.script.push_back(test::FirstRunAnswer());
        ASSERT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
        EXPECT_EQ(dialogs.runs, 1);
        tray.ExitProgram();
    }
    CNotesDatabase db;
    CTrayWnd tray(registry, db);
    tray.SetReceiving(false);
    ASSERT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
    EXPECT_EQ(dialogs.runs, 1);
}
