// The attach panel, the watcher of a note's links, and locking.
#include "OneNoteDatabase.h"
#include "notes/AttachEntries.h"
#include "notes/AttachWatcher.h"
#include "notes/BodyDialogs.h"
#include "notes/CAttachUrl.h"
#include "notes/CBody.h"
#include "notes/CFileBox.h"
#include "notes/CLinksToW.h"
#include "notes/CNote.h"
#include "notes/CTitle.h"
#include "notes/CTitleButton.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "platform/FileInUse.h"
#include "platform/NullDesktop.h"
#include "platform/PictureIds.h"
#include "platform/RecordingShellOpen.h"
#include "platform/ScriptedMessages.h"
#include "platform/Services.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/AuthAnswer.h"
#include "support/InstalledDoubles.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "users/CAuth.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>

using namespace zarpine;
using Entry = AttachEntries::Entry;
using NoteAction = AttachEntries::NoteAction;

namespace {

constexpr int kFile = CNotesDatabase::kAttachedFile;
constexpr int kLinkedFile = CNotesDatabase::kAssociatedFile;
constexpr int kUrl = CNotesDatabase::kWebAddress;
constexpr int kWindow = CNotesDatabase::kAssociatedWindow;
// None of the elements stored here has this kind: an entry gets it when one name is held both as
// an attached and as a linked file. In the texts below the kinds appear as 0 attached, 1 linked, 2
// both, 3 address and 6 window.
constexpr int kBoth = AttachEntries::kBoth;

QStringList Describe(const std::vector<Entry>& entries) {
    QStringList out;
    for (const Entry& e : entries)
        out << QStringLiteral("%1:%2:%3").arg(e.fid).arg(e.type).arg(e.name);
    return out;
}

// --- entries and the watcher's rules, without windows -------------------------------

TEST(AttachEntriesRules, OneEntryPerNameTheKindsMergeAsStored) {
    // Elements with one name become one entry that keeps the first fid. Attached plus linked, 1
    // and 2, merge to type 2; the pairs with an address keep the type that came first, so 3 and 4
    // stay an address and 7 and 8 stay a file.
    const std::vector<AttachEntries::Element> stored = {
        {1, kFile, "/home/a/plan.doc"}, {2, kLinkedFile, "/home/a/plan.doc"}, // attached and linked
        {3, kUrl, "www.example.com"},   {4, kFile, "www.example.com"},        // both attachments
        {5, kWindow, "Editor"},         {6, kWindow, "editor"},               // names compare exactly
        {7, kFile, "/home/a/x"},        {8, kUrl, "/home/a/x"},
    };
    EXPECT_EQ(Describe(AttachEntries::Load(stored)),
              (QStringList{"1:2:/home/a/plan.doc", "3:3:www.example.com", "5:6:Editor", "6:6:editor",
                           "7:0:/home/a/x"}));
}

TEST(AttachEntriesRules, ShownByTypeThenByBytes) {
    // Sorting by type comes first, which puts fid 4, named a, behind the plain files. Within a
    // type bytes decide: B is 66, b is 98 and the umlaut begins with 0xC3, giving 3, 2, 5.
    std::vector<Entry> entries = {{1, kWindow, "b"}, {2, kFile, "b"},        {3, kFile, "B"},
                                  {4, kBoth, "a"},   {5, kFile, "\xc3\xa4"}, {6, kUrl, "a"}};
    entries[4].name = QString::fromUtf8("\xc3\xa4"); // after every ASCII letter in byte order
    std::stable_sort(entries.begin(), entries.end(), AttachEntries::ShownBefore);
    QStringList fids;
    for (const Entry& e : entries)
        fids << QString::number(e.fid);
    EXPECT_EQ(fids, (QStringList{"3", "2", "5", "4", "6", "1"}));
}

TEST(AttachEntriesRules, WatcherShowsWhileALinkIsOpenAndHidesWhenAllClosed) {
    // Not const and shared by the steps: Watch remembers in the entries which links were open, so
    // a step is judged against the one before it and the order of steps matters.
    std::vector<Entry> entries = {{1, kFile, "/attached"}, {2, kWindow, "Mail"}, {3, kLinkedFile, "/doc"}};
    bool docOpen = false;
    const auto file = [&](const QString& name) {
        EXPECT_EQ(name, QStringLiteral("/doc")); // attachments are never asked
        return docOpen;
    };
    struct Step {
        const char* what;
        QStringList titles;
        bool doc;
        bool visible;
        NoteAction expected;
    } steps[] = {
        {"nothing open, hidden note stays hidden", {}, false, false, NoteAction::None},
        {"the window opens", {"Mail"}, false, false, NoteAction::Show},
        {"still open, already shown", {"Mail"}, false, true, NoteAction::None},
        {"the document opens too", {"Mail"}, true, true, NoteAction::BringToFront},
        {"the window closes, the document stays", {}, true, true, NoteAction::None},
        {"the last one closes", {}, false, true, NoteAction::Hide},
        {"a renamed window is another window", {"Mail - draft"}, false, false, NoteAction::None},
    };
    for (const Step& s : steps) {
        docOpen = s.doc;
        // Show needs a link that has just opened, and Hide needs one that was open earlier and is
        // now closed along with the others. That is why no open links gives None in the first step
        // and Hide in the sixth.
        const AttachEntries::Run run = AttachEntries::Watch(entries, file, s.titles);
        EXPECT_EQ(AttachEntries::Decide(run, s.visible), s.expected) << s.what;
    }
    std::vector<Entry> attachmentsOnly = {{1, kFile, "/a"}, {2, kUrl, "u"}};
    EXPECT_FALSE(AttachEntries::Watch(attachmentsOnly, file, {}).watched);
}

// --- files held open --------------------------------------------------------------------

TEST(FileInUseCheck, FreeHeldMissingAndSpecialFiles) {
    test::TempFolder temp;
    // Names with quotes, a semicolon and a leading dash would be split or taken for options if a
    // path were pasted into a command line.
    for (const char* name : {"plain.txt", "with space.txt", "quote'\"; rm -rf x.txt", "-leading dash"}) {
        const QString path = temp.Write(QString::fromUtf8(name), "text\n");
        EXPECT_FALSE(FileInUse::IsHeldOpen(path)) << name;
        QFile open(path);
        ASSERT_TRUE(open.open(QIODevice::ReadOnly));
        EXPECT_TRUE(FileInUse::IsHeldOpen(path)) << name;
    }
    // A missing file, a folder and an empty path are reported as held, so true does not prove that
    // some program has the file open.
    EXPECT_TRUE(FileInUse::IsHeldOpen(temp.File(QStringLiteral("gone.txt"))));
    EXPECT_TRUE(FileInUse::IsHeldOpen(temp.Path()));
    EXPECT_TRUE(FileInUse::IsHeldOpen(QString()));
}

TEST(FileInUseCheck, AnotherProgramHoldingTheFileIsSeenInProc) {
    test::TempFolder temp;
    const QString path = temp.Write(QStringLiteral("held.txt"), "text\n");
    EXPECT_FALSE(FileInUse::HeldByAnyProcess(path));
    QProcess holder;
    // tail -f keeps the file open until it is killed. The process is running before it has opened
    // the file, hence the wait on the next check.
    holder.start(QStringLiteral("tail"), {QStringLiteral("-f"), path});
    ASSERT_TRUE(holder.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileInUse::HeldByAnyProcess(path); }, 5000));
    EXPECT_TRUE(FileInUse::IsHeldOpen(path));
    holder.kill();
    holder.waitForFinished();
    EXPECT_FALSE(FileInUse::IsHeldOpen(path));
}

// --- the note window ------------------------------------------------------------------------

class FakeTray : public QObject, public MessageTarget {
public:
    // Stands where the note expects the tray window and counts the requests to refresh its icon;
    // the message is mapped in the constructor, before a note can send one.
    FakeTray() {
        Map(tray::kRefreshTrayIcon, [this](WParam, LParam) {
            ++refreshes;
            return LResult{0};
        });
    }
    int refreshes = 0;
};

class ScriptedFiles : public BodyDialogs {
public:
    // Puts itself in place of the file dialogs and keeps what was there; the destructor puts that
    // back, so objects of this class must end in reverse order.
    ScriptedFiles() { previous = Install(this); }
    ~ScriptedFiles() override { Install(previous); }
    QString ChooseOpenFile(QWidget*, const QString& filter) override {
        filters << filter;
        return next;
    }
    QString next;
    QStringList filters;
    BodyDialogs* previous;
};

class AttachLockTest : public ::testing::Test {
protected:
    // The note is handed from the guest to bob, because the identification rules treat guest,
    // owner and admin differently and a note of the guest could not show that.
    void SetUp() override {
        db = test::OneNoteDatabase(temp, nid);
        ASSERT_GT(nid, 0);
        bob = db->AddUser();
        db->SetUserAttribute(bob, attr::user::kLogin, "bob");
        db->SetUserAttribute(bob, attr::user::kPass, "b0b");
        db->SetNoteAttribute(nid, attr::note::kUid, bob);
    }
    // The note was given the database and the tray, so it goes while both still exist.
    void TearDown() override { note.reset(); }

    int NewNote(int owner) {
        const int id = db->AddNote(owner, 1);
        db->SetNoteAttribute(id, attr::note::kXPos, 100);
        db->SetNoteAttribute(id, attr::note::kYPos, 80);
        db->SetNoteAttribute(id, attr::note::kWidth, 240);
        db->SetNoteAttribute(id, attr::note::kHeight, 180);
        return id;
    }

    // Builds the window from the stored record, after closing the one before, so that one window
    // at a time works on the note. Attributes a test wants the window to begin with have to be
    // stored before this call.
    CNote* Open() {
        note.reset();
        note = std::make_unique<CNote>(*db, nid, &tray);
        note->InitFromRecord();
        note->ShowNote(true);
        return note.get();
    }

    // The next identification is answered with this login and password;
    // the login the dialog offered is kept.
    void Answer(const QString& login, const QString& password) {
        // Queued for the next dialog to come up. A dialog with nothing queued ends as cancelled,
        // which some tests use on purpose, and then offered stays as it was.
        dialogs.script.push_back([this, login, password](QDialog& dialog) {
            return test::AnswerAuth(dialog, login, password, &offered);
        });
    }

    std::string Stored(int id, std::string_view name) { return db->GetNoteAttribute(id, name); }

    QStringList Rows() const {
        QStringList rows;
        QTreeWidget* list = note->AttachPanel()->List();
        // Column 1 holds the name; rows come in shown order, which is not the order of the panel's
        // Entries.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(1);
        return rows;
    }

    test::TempFolder temp;
    ScriptedMessages boxes;
    test::ScriptedDialogs dialogs;
    test::InstalledDoubles doubles;
    NullDesktop& desktop = doubles.desktop;
    RecordingShellOpen& shell = doubles.shell;
    std::unique_ptr<CNotesDatabase> db;
    FakeTray tray;
    int nid = 0;
    int bob = 0;
    QString offered;
    std::unique_ptr<CNote> note;
};

// Who is asked depends on the level: at Low nobody, at Normal the owner, at High the admin. A
// password note asks for its owner even at Low, and a guest's note asks nobody at Normal. In these
// cases only the one asked for is accepted, so the admin cannot stand in for bob, nor bob for the
// admin.
TEST_F(AttachLockTest, UnlockingFollowsTheIdentificationTable) {
    using Who = std::optional<std::pair<QString, QString>>;
    const Who none;
    const Who asBob = std::pair{QStringLiteral("bob"), QStringLiteral("b0b")};
    const Who asAdmin = std::pair{QStringLiteral("admin"), QStringLiteral("X")};
    const Who wrong = std::pair{QStringLiteral("bob"), QStringLiteral("B0B")};
    const Who asGuest = std::pair{QStringLiteral("guest"), QString()};
    struct Case {
        const char* what;
        int level;
        int owner; // 0: bob
        bool passNote;
        bool cancel;
        Who answer;
        QString offered; // the login the dialog offers; empty: no dialog
        bool unlocked;
        // The pencil is shown when unlocking needs no identification, the padlock otherwise; so
        // this is true exactly where offered is empty.
        bool pencil;
    } cases[] = {
        {"low: at once", security::Low, 0, false, false, none, "", true, true},
        {"low password note: its owner", security::Low, 0, true, false, asBob, "bob", true, false},
        {"low password note: not the admin", security::Low, 0, true, false, asAdmin, "bob", false, false},
        {"normal guest note: at once", security::Normal, builtin::kGuestUid, false, false, none, "", true,
         true},
        {"normal: the owner", security::Normal, 0, false, false, asBob, "bob", true, false},
        {"normal: not the admin", security::Normal, 0, false, false, asAdmin, "bob", false, false},
        {"normal: wrong password", security::Normal, 0, false, false, wrong, "bob", false, false},
        {"normal: cancelled", security::Normal, 0, false, true, none, "bob", false, false},
        {"high guest note: the admin", security::High, builtin::kGuestUid, false, false, asAdmin, "admin",
         true, false},
        {"high: not the owner", security::High, 0, false, false, asBob, "admin", false, false},
        {"high: not the guest", security::High, 0, false, false, asGuest, "admin", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        // State of the previous case is cleared by hand, since the fixture is built once for the
        // whole table; a leftover answer would be given to the wrong dialog.
        dialogs.script.clear();
        dialogs.runs = 0;
        offered.clear();
        db->SetProperty(attr::prop::kSecurity, c.level);
        nid = NewNote(c.owner ? c.owner : bob);
        db->SetNoteAttribute(nid, attr::note::kIsEdit, 0);
        db->SetNoteAttribute(nid, attr::note::kIsPassNote, c.passNote ? 1 : 0);
        CNote* n = Open();
        EXPECT_FALSE(n->IsEditable());
        EXPECT_EQ(n->TitleBar()->pencilButton->isVisibleTo(n), c.pencil);
        EXPECT_EQ(n->TitleBar()->padlockButton->isVisibleTo(n), !c.pencil);
        if (c.answer)
            Answer(c.answer->first, c.answer->second);
        SendMessage(n, notecmd::kUnlock);
        EXPECT_EQ(dialogs.runs, c.offered.isEmpty() ? 0 : 1);
        // The offered login is recorded by the answer, so the cancelled case expects an empty text
        // although a dialog for bob came up.
        EXPECT_EQ(offered, c.answer ? c.offered : QString());
        EXPECT_EQ(n->IsEditable(), c.unlocked);
        EXPECT_EQ(Stored(nid, attr::note::kIsEdit), c.unlocked ? "1" : "0");
        EXPECT_EQ(n->Body()->isReadOnly(), !c.unlocked);
        // Cancelling leaves the note locked but is no failed identification, so no warning follows
        // it.
        const bool refused = !c.unlocked && !c.cancel;
        ASSERT_EQ(boxes.Shown().size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
            EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("User identification failed."));
            EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);
        }
    }
}

TEST_F(AttachLockTest, ALockedNoteRefusesInputButShowsItsText) {
    CNote* n = Open();
    n->Body()->setPlainText(QStringLiteral("kept"));
    SendMessage(n, notecmd::kLockNote);
    EXPECT_FALSE(n->IsEditable());
    EXPECT_EQ(Stored(nid, attr::note::kIsEdit), "0");
    EXPECT_TRUE(n->TitleBar()->padlockButton->toolTip() == QStringLiteral("Unlock note"));
    EXPECT_EQ(n->TitleBar()->padlockButton->Picture(), picture::kLockedPadlock);
    EXPECT_EQ(n->TitleBar()->pencilButton->Picture(), picture::kLockedPencil);
    EXPECT_EQ(n->Body()->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(n->PrepareBodyMenu(), nullptr);
    EXPECT_FALSE(n->AttachPanel()->isEnabled());
    n->Body()->setFocus();
    // Keys are sent straight to the editor, past menus and buttons, so only the editor's own
    // read-only state can stop them.
    QTest::keyClicks(n->Body(), QStringLiteral("typed"));
    EXPECT_EQ(n->Body()->toPlainText(), QStringLiteral("kept"));
    // Title editing and title only ask for unlocking instead (Normal: the owner is asked; cancelled).
    db->SetProperty(attr::prop::kSecurity, security::Normal);
    // The window is open already, so it is told the level directly besides the stored property.
    n->SetLockLevel(security::Normal);
    SendMessage(n, notecmd::kTitleEdit);
    EXPECT_FALSE(n->TitleBar()->Editing());
    SendMessage(n, notecmd::kTitleOnly);
    // One dialog for the two messages together. No answer is queued, so it ends as cancelled and
    // the body stays shown.
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_TRUE(n->BodyShown());
    // The lock button of a locked note unlocks it.
    Answer(QStringLiteral("bob"), QStringLiteral("b0b"));
    n->TitleBar()->padlockButton->click();
    EXPECT_TRUE(n->IsEditable());
    EXPECT_EQ(n->TitleBar()->padlockButton->Picture(), picture::kUnlockedPadlock);
    EXPECT_EQ(n->TitleBar()->padlockButton->toolTip(), QStringLiteral("Lock note"));
    EXPECT_TRUE(n->AttachPanel()->isEnabled());
    // The state survives the window.
    SendMessage(n, notecmd::kLockNote);
    n = Open();
    EXPECT_FALSE(n->IsEditable());
    EXPECT_TRUE(n->Body()->isReadOnly());
}

TEST_F(AttachLockTest, APasswordNoteFoldsToItsTitleWhenLockedAndComesBackForItsOwner) {
    db->SetNoteAttribute(nid, attr::note::kIsPassNote, 1);
    db->SetNoteAttribute(nid, attr::note::kIsAttachPanel, 1);
    CNote* n = Open();
    ASSERT_TRUE(n->BodyShown());
    ASSERT_TRUE(n->AttachPanel()->isVisible());
    SendMessage(n, notecmd::kLockNote);
    EXPECT_FALSE(n->BodyShown());
    EXPECT_FALSE(n->AttachPanel()->isVisible());
    EXPECT_EQ(Stored(nid, attr::note::kIsBody), "0");
    // Showing the note again keeps the locked note's panel away.
    n->ShowNote(false);
    n->ShowNote(true);
    EXPECT_FALSE(n->AttachPanel()->isVisible());
    Answer(QStringLiteral("bob"), QStringLiteral("b0b"));
    SendMessage(n, notecmd::kUnlock);
    EXPECT_EQ(offered, QStringLiteral("bob")); // asked at Low too
    EXPECT_TRUE(n->IsEditable());
    EXPECT_TRUE(n->BodyShown());
    EXPECT_TRUE(n->AttachPanel()->isVisible());
}

TEST_F(AttachLockTest, AutoLockAfterTheIdleTimeUnlessTheNoteIsUsedAgain) {
    db->SetProperty(attr::prop::kIsAutoLock, 1);
    db->SetProperty(attr::prop::kAutoLock, 60);
    db->SetNoteAttribute(nid, attr::note::kIsPassNote, 1);
    CNote* n = Open();
    // A second window to take the activation: the idle time starts when the note stops being the
    // active window.
    QWidget other;
    other.show();
    // Activation is granted by the window system later than it is asked for, so each change is
    // waited for; otherwise a check could see the old state.
    const auto activate = [](QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    };
    ASSERT_TRUE(activate(n));
    ASSERT_TRUE(activate(&other));
    EXPECT_TRUE(n->AutoLockRunning());
    ASSERT_TRUE(activate(n)); // back before the time: no lock
    EXPECT_FALSE(n->AutoLockRunning());
    // The tray switches the automatic lock off for every note.
    ASSERT_TRUE(activate(&other));
    EXPECT_TRUE(n->AutoLockRunning());
    n->StopAutoLock();
    EXPECT_FALSE(n->AutoLockRunning());

    // The short time is set while no timer runs. The note is activated and left once more, because
    // leaving it is what starts the timer.
    db->SetProperty(attr::prop::kAutoLock, 1);
    ASSERT_TRUE(activate(n));
    ASSERT_TRUE(activate(&other));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !n->IsEditable(); }, 10000));
    EXPECT_FALSE(n->BodyShown()); // a password note folds
    EXPECT_FALSE(n->AutoLockRunning());
    EXPECT_EQ(Stored(nid, attr::note::kIsEdit), "0");
}

TEST_F(AttachLockTest, ThePanelListsOpensAndRemovesEntries) {
    const QString spaced = temp.Write(QStringLiteral("a plan; 'x' \"y\".txt"), "plan\n");
    const QString dashed = temp.Write(QStringLiteral("-rf"), "dash\n");
    const QString gone = temp.File(QStringLiteral("gone.txt"));
    db->SetNoteAttribute(nid, attr::note::kIsAttachPanel, 1);
    // The first path is added twice, attached and linked, which gives 8 stored elements but 7
    // rows.
    for (const auto& [type, name] :
         {std::pair{kFile, spaced}, std::pair{kLinkedFile, spaced}, std::pair{kFile, dashed},
          std::pair{kFile, gone}, std::pair{kUrl, QStringLiteral("www.example.com")},
          std::pair{kUrl, QStringLiteral("javascript:alert(1)")},
          std::pair{kUrl, QStringLiteral("file:///etc/passwd")}, std::pair{kWindow, QStringLiteral("Mail")}})
        db->AttachFileToNote(nid, type, name.toStdString());
    CNote* n = Open();
    CFileBox* panel = n->AttachPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->List()->objectName(), QStringLiteral("724"));
    // Type before name: the path held both ways is type 2 and follows the plain files, although a
    // sorts before g. Addresses are type 3 and the window is type 6.
    EXPECT_EQ(Rows(), (QStringList{dashed, gone, spaced, "file:///etc/passwd", "javascript:alert(1)",
                                   "www.example.com", "Mail"}));
    // Every entry opened as a double click does: the desktop is handed names, never a command line.
    for (int i = 0; i < static_cast<int>(panel->Entries().size()); ++i)
        panel->OpenEntry(i);
    // The order is that of the elements added, not of the rows, since OpenEntry counts through
    // Entries. The missing file is handed over like the others; the javascript and file addresses
    // and the window title are not.
    EXPECT_EQ(shell.opened, (QStringList{spaced, dashed, gone, "http://www.example.com"}));
    EXPECT_TRUE(shell.started.isEmpty());

    // "delete" on the entry both attached and linked asks once per element.
    panel->List()->clearSelection();
    // Row 2 in the list is entry 0 in Entries: here the index counts shown rows.
    panel->List()->topLevelItem(2)->setSelected(true);
    QMenu* menu = panel->PreparePanelMenu();
    ASSERT_NE(menu, nullptr);
    // Yes to detaching, no to removing the association, so just the linked element is left. Its
    // type 1 still sorts after the plain files and before the addresses, which keeps it in row 2.
    boxes.AddAnswer(true);
    boxes.AddAnswer(false);
    SendMessage(panel, notecmd::kPanelRemove);
    ASSERT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Do you want to detach '%1' from the note?").arg(spaced));
    EXPECT_EQ(boxes.Shown()[1].text,
              QStringLiteral("Do you want to remove association with '%1'?").arg(spaced));
    EXPECT_EQ(boxes.Shown()[1].icon, picture::kQuestion);
    EXPECT_EQ(Rows()[2], spaced); // still linked
    EXPECT_EQ(panel->Entries().front().type, kLinkedFile);
    panel->List()->clearSelection();
    // Prepared again with nothing selected, because what is enabled depends on the selection at
    // that moment: run and remove need an entry.
    menu = panel->PreparePanelMenu();
    for (QAction* a : menu->actions()) {
        const unsigned id = a->data().toUInt();
        EXPECT_EQ(a->isEnabled(), id != notecmd::kPanelRun && id != notecmd::kPanelRemove) << id;
    }
}

TEST_F(AttachLockTest, ThePanelFollowsTheNoteAndItsSettings) {
    CNote* n = Open();
    CFileBox* panel = n->AttachPanel();
    EXPECT_FALSE(panel->isVisible());
    SendMessage(n, notecmd::kShowAttachPanel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Stored(nid, attr::note::kIsAttachPanel), "1");
    EXPECT_EQ(panel->width(), n->frameGeometry().width());
    // bottom() is the last row inside the frame, so the next one touches it without a gap: a frame
    // at 80 with height 180 has bottom 259 and the panel starts at 260.
    EXPECT_EQ(panel->y(), n->frameGeometry().bottom() + 1);
    n->move(n->x() + 30, n->y() + 40);
    EXPECT_EQ(panel->x(), n->frameGeometry().x());
    EXPECT_EQ(panel->y(), n->frameGeometry().bottom() + 1);
    struct Case {
        int hideAttach;
        bool shownWithTitleOnly;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        db->SetProperty(attr::prop::kHideAttach, c.hideAttach);
        // The message is a switch: the first one folds the note and the last one in the loop opens
        // it again, so the next case starts with the body shown.
        SendMessage(n, notecmd::kTitleOnly);
        EXPECT_EQ(panel->isVisible(), c.shownWithTitleOnly) << c.hideAttach;
        n->ShowNote(false);
        EXPECT_FALSE(panel->isVisible());
        n->ShowNote(true);
        EXPECT_EQ(panel->isVisible(), c.shownWithTitleOnly) << c.hideAttach;
        SendMessage(n, notecmd::kTitleOnly);
        EXPECT_TRUE(panel->isVisible());
    }
    // While a dialog of the note is open the panel takes no clicks.
    n->BeginModal();
    EXPECT_FALSE(panel->isEnabled());
    n->EndModal();
    EXPECT_TRUE(panel->isEnabled());
    SendMessage(n, notecmd::kShowAttachPanel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(Stored(nid, attr::note::kIsAttachPanel), "0");
}

TEST_F(AttachLockTest, OnlyWebAndMailAddressesAreOpened) {
    CNote* n = Open();
    const struct {
        const char* stored;
        const char* opened; // nullptr: not opened
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"localhost:8080", "http://localhost:8080"},
        {"  HTTPS://example.com/a b  ", "HTTPS://example.com/a b"},
        {"ftp://example.com/f", "ftp://example.com/f"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"http://", "http://"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"smb://server/share", nullptr},
        {"abc:", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        shell.opened.clear();
        n->OpenNamed(kUrl, QString::fromUtf8(c.stored));
        EXPECT_EQ(shell.opened, c.opened ? QStringList{QString::fromUtf8(c.opened)} : QStringList())
            << c.stored;
    }
}

TEST_F(AttachLockTest, AddingEntriesThroughTheDialogs) {
    ScriptedFiles files;
    CNote* n = Open();
    // One file for the three commands that follow: linked once, attached once, and the second
    // attaching finds the same name and kind already there, so 2 elements remain.
    files.next = temp.Write(QStringLiteral("report.pdf"), "%PDF\n");
    SendMessage(n, notecmd::kAssociateFiles);
    EXPECT_TRUE(files.filters.last().startsWith(QStringLiteral("DOC Files")));
    QCoreApplication::processEvents(); // the posted re-read of the attached state
    EXPECT_TRUE(n->Attached());
    SendMessage(n, notecmd::kAttachFile); // the same path attached: a second element
    SendMessage(n, notecmd::kAttachFile); // and again: nothing new
    EXPECT_EQ(db->GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments).size(), 2U);

    dialogs.script.push_back([](QDialog& dialog) {
        auto& url = dynamic_cast<CAttachUrl&>(dialog);
        EXPECT_EQ(url.windowTitle(), QStringLiteral("Add url"));
        EXPECT_EQ(url.Edit()->text(), QStringLiteral("http://"));
        EXPECT_EQ(url.Edit()->cursorPosition(), 7);
        return QDialog::Accepted; // only confirmed: "http://" is stored
    });
    SendMessage(n, notecmd::kAddUrl);

    const QString marked = QStringLiteral("Report >|>|>|>|>| draft");
    const QString longTitle(10000, QLatin1Char('w'));
    desktop.SetTitles({QStringLiteral("Zeta"), marked, QStringLiteral("Alpha"), longTitle});
    dialogs.script.push_back([&](QDialog& dialog) {
        auto& links = dynamic_cast<CLinksToW&>(dialog);
        QTreeWidget* list = links.List();
        EXPECT_EQ(list->objectName(), QStringLiteral("1158"));
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Alpha"));
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("1"));
        // Sorting again turns the order round. Ascending it was Alpha, Report, Zeta and the long
        // one, as w comes after Z in byte order, so the long title is now on top.
        links.SortAgain();
        EXPECT_TRUE(list->topLevelItem(0)->text(2) == longTitle); // lower case after upper case
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(2) != QStringLiteral("Zeta"))
                list->topLevelItem(i)->setCheckState(0, Qt::Checked);
        return QDialog::Accepted;
    });
    SendMessage(n, notecmd::kAssociateWindows);
    QStringList stored;
    for (int fid : db->GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments))
        stored << QString::number(db->GetNoteAttachedFiletype(nid, fid));
    // In order of adding: linked 1, attached 0, address 3, then the three ticked windows as 6;
    // Zeta was left out.
    EXPECT_EQ(stored, (QStringList{"1", "0", "3", "6", "6", "6"}));
    // A title with markup is held with it broken, and still found as the same window.
    AttachWatcher::Current().RefreshTitles();
    // Index 4 is the middle one of the three windows at 3 to 5, the title with the marks.
    EXPECT_TRUE(
        AttachWatcher::Current().StoredTitles().contains(QString::fromStdString(db->GetNoteAttachedFilename(
            nid, db->GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments)[4]))));
    // Associating the same titles again adds nothing.
    dialogs.script.push_back([](QDialog& dialog) {
        auto& links = dynamic_cast<CLinksToW&>(dialog);
        for (int i = 0; i < links.List()->topLevelItemCount(); ++i)
            links.List()->topLevelItem(i)->setCheckState(0, Qt::Checked);
        return QDialog::Accepted;
    });
    SendMessage(n, notecmd::kAssociateWindows);
    EXPECT_EQ(db->GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments).size(), 7U); // Zeta only
}

TEST_F(AttachLockTest, TheWatcherShowsTheNoteWhileItsWindowIsOpen) {
    db->AttachFileToNote(nid, kWindow, "Report.odt - Writer");
    CNote* n = Open();
    ASSERT_TRUE(n->Attached());
    AttachWatcher& watcher = AttachWatcher::Current();
    desktop.SetTitles({});
    watcher.RefreshTitles();
    EXPECT_TRUE(n->isVisible()); // never open yet: a shown note stays as it is

    desktop.SetTitles({QStringLiteral("Report.odt - Writer")});
    // The watcher has to see the window open before the titles are emptied, because only a link
    // that was open can close and hide the note.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.Titles().size() == 1; }, 5000));
    desktop.SetTitles({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !n->isVisible(); }, 5000));
    const int refreshes = tray.refreshes;
    desktop.SetTitles({QStringLiteral("Report.odt - Writer")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return n->isVisible(); }, 5000));
    // The refresh of the tray icon can arrive as a posted message, so events are run before the
    // count is compared.
    QCoreApplication::processEvents();
    EXPECT_GT(tray.refreshes, refreshes);

    // A title that changes without pause is read a few times, not at every change.
    const int reads = desktop.titleReads;
    // The loop never returns to the event loop, so the 1000 changes look like one burst; three
    // settle times later at most 3 reads may have been made.
    for (int i = 0; i < 1000; ++i)
        desktop.SetTitles({QStringLiteral("clock %1").arg(i)});
    QTest::qWait(3 * AttachWatcher::kTitleSettle);
    EXPECT_LE(desktop.titleReads - reads, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !n->isVisible(); }, 5000));
}

// Notes whose links need no watching (attached files, addresses) leave the
// watcher asleep: with many shown notes its checks would cost CPU for nothing.
TEST_F(AttachLockTest, OnlyNotesWithWatchedLinksWakeTheWatcher) {
    db->AttachFileToNote(nid, kUrl, "https://example.org/");
    CNote* n = Open();
    ASSERT_FALSE(n->Attached());
    const int reads = desktop.titleReads;
    desktop.SetTitles({QStringLiteral("Mail")});
    QTest::qWait(3 * AttachWatcher::kTitleSettle);
    EXPECT_EQ(desktop.titleReads, reads);

    // Written straight to the database, past the open note, so the reload message is sent to make
    // the panel read the links again, which wakes the watcher.
    db->AttachFileToNote(nid, kWindow, "Mail");
    SendMessage(n->AttachPanel(), notecmd::kPanelReload);
    n->ShowNote(false);
    desktop.SetTitles({QStringLiteral("Mail"), QStringLiteral("Other")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return n->isVisible(); }, 5000));
    EXPECT_GT(desktop.titleReads, reads);
}

TEST_F(AttachLockTest, WithoutTitleEventsTheTitlesAreReadOnATimer) {
    // Set before the note opens and the watching begins, as the watcher has to fall back to
    // reading on its interval; up to three intervals are allowed for it.
    desktop.reportsTitles = false;
    db->AttachFileToNote(nid, kWindow, "Mail");
    CNote* n = Open();
    n->ShowNote(false);
    desktop.SetTitles({QStringLiteral("Mail")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return n->isVisible(); }, 3 * AttachWatcher::kTitleInterval));
}

} // namespace
