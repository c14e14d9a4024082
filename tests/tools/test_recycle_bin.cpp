// The recycle bin and "Delete notes": the bin's capacity, restoring, the
// identification of a selection, sorting, and the tray menu's entries.
#include "tools/CDeleteNotes.h"
#include "tools/CRecycleBin.h"

#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/TitleFormat.h"
#include "notes/TrayMessages.h"
#include "platform/NestedLoops.h"
#include "shell/CTrayMenu.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/ScriptedDialogs.h"
#include "support/StartedTray.h"
#include "ui/CCustomList.h"
#include "users/CAuth.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

using namespace zarpine;

namespace {

class BinTest : public test::StartedTray {
protected:
    // A note record of the owner with a title; started when asked.
    int Note(const std::string& title, int owner = builtin::kGuestUid, bool start = true) {
        // With start false the note is a bare record without thread or window, which is what the
        // tests of the bin mostly need.
        const int nid = db.AddNote(owner, db.GetDefaultGroup());
        db.SetNoteAttribute(nid, attr::note::kTitle, title);
        if (start) {
            // ASSERT_NE needs a function returning void, so a failed start is recorded here and
            // the id is returned all the same.
            EXPECT_NE(tray->StartNoteThread(nid), nullptr);
        }
        return nid;
    }
    // Straight into the bin, as a note without a window lies there.
    void InBin(int nid, int deleteTime) {
        // Setting the attributes by hand bypasses MarkNoteDeleted and so the bin's capacity: a
        // test can overfill the bin and choose the delete times freely.
        db.SetNoteAttribute(nid, attr::note::kIsDeleted, 1);
        db.SetNoteAttribute(nid, attr::note::kDeleteTime, deleteTime);
    }
    // The password is stored as given here, and Identify has to type the same text for the
    // identification to succeed.
    int User(const std::string& login, const std::string& password) {
        const int uid = db.AddUser();
        db.SetUserAttribute(uid, attr::user::kLogin, login);
        db.SetUserAttribute(uid, attr::user::kPass, password);
        db.SetUserAttribute(uid, attr::user::kMaxNotes, 50);
        return uid;
    }
    bool IsInBin(int nid) {
        const std::vector<int> bin = db.ListDeletedNotes();
        return std::find(bin.begin(), bin.end(), nid) != bin.end();
    }
    // Notes in the bin count as existing too. Not in the bin but existing means an ordinary note;
    // neither of the two means that it was deleted for good.
    bool Exists(int nid) {
        const std::vector<int> all = db.ListAllNotes();
        return std::find(all.begin(), all.end(), nid) != all.end();
    }

    // The next list dialog the tray opens gets these steps, then is closed.
    template <class Dialog> void OnDialog(std::function<void(Dialog&)> steps) {
        // ScriptedDialogs takes a step off the script before running it, so an Identify called
        // inside the steps becomes the next one and answers the dialog that the list opens. The
        // list itself is not shown; the steps work on its widgets directly. A dialog of another
        // type makes the reference cast throw.
        dialogs.script.push_back([steps](QDialog& dialog) {
            steps(dynamic_cast<Dialog&>(dialog));
            return static_cast<int>(QDialog::Rejected);
        });
    }
    // The next identification: the login it offered first, then this login
    // and password with "OK", or cancelled when login is empty.
    void Identify(const QString& login, const QString& password) {
        dialogs.script.push_back([this, login, password](QDialog& dialog) {
            auto& auth = dynamic_cast<CAuth&>(dialog);
            // Read before the login is changed, and also when the step cancels, so that offered
            // tells in order whom the program asked for.
            offered << auth.LoginList()->currentText();
            if (login.isEmpty())
                return static_cast<int>(QDialog::Rejected);
            auth.LoginList()->setCurrentText(login);
            auth.PasswordEdit()->setText(password);
            auth.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            // The click runs the dialog's own check, and the result tells how it ended. A dialog
            // that stayed open still has the initial result 0, which equals Rejected.
            return auth.result();
        });
    }
    static void SelectAll(NoteListDialog& dialog) { dialog.List()->selectAll(); }
    static void Select(NoteListDialog& dialog, int nid) {
        for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dialog.List()->topLevelItem(i);
            // The item knows its index into Rows(), which after sorting need not be its place i in
            // the list.
            const int position = CCustomList::PositionOf(item);
            if (dialog.Rows()[static_cast<std::size_t>(position)].nid == nid)
                item->setSelected(true);
        }
    }
    // Gives the note ids from top to bottom as the user sees them, so it checks the order as well
    // as the content.
    static std::vector<int> Shown(const NoteListDialog& dialog) {
        std::vector<int> nids;
        for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i)
            nids.push_back(
                dialog
                    .Rows()[static_cast<std::size_t>(CCustomList::PositionOf(dialog.List()->topLevelItem(i)))]
                    .nid);
        return nids;
    }

    // Installed when the fixture is constructed, before SetUp. During StartTray the
    // AnsweredFirstRun takes its place and then puts it back, so the set-up is not counted in
    // runs, which stands at 0 when a test body begins.
    test::ScriptedDialogs dialogs;
    QStringList offered;
};

struct CapacityCase {
    const char* name;
    int deleteMax;
    std::vector<int> deleteTimes; // of the notes already in the bin, in file order
    std::vector<int> dropped;     // positions among them removed for good
};

class BinCapacity : public BinTest, public ::testing::WithParamInterface<CapacityCase> {};

// The old notes are put in by hand and the fresh one through MarkNoteDeleted, which is the call
// that has to make the room.
TEST_P(BinCapacity, MovingANoteInDropsTheOldestDeletionsFirst) {
    const CapacityCase& c = GetParam();
    db.SetProperty(attr::prop::kDeleteMax, c.deleteMax);
    std::vector<int> before;
    for (const int time : c.deleteTimes) {
        before.push_back(Note("old", builtin::kGuestUid, false));
        InBin(before.back(), time);
    }
    const int fresh = Note("fresh", builtin::kGuestUid, false);
    // Taken before the note is marked, so the delete time it receives cannot be smaller.
    const auto start = std::time(nullptr);
    db.MarkNoteDeleted(fresh, 1);

    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool dropped =
            std::find(c.dropped.begin(), c.dropped.end(), static_cast<int>(i)) != c.dropped.end();
        // Existence is checked rather than the place in the bin, because a dropped note must lose
        // its record altogether.
        EXPECT_EQ(Exists(before[i]), !dropped) << "note " << i;
    }
    EXPECT_TRUE(IsInBin(fresh));
    EXPECT_GE(db.GetNoteAttributeInt(fresh, attr::note::kDeleteTime), start);
    // Dropping old notes happens without a question or a message.
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

// Together with the fresh note the bin may hold no more than its capacity. Ten notes at capacity
// 10 lose one, position 3 with time 100. At capacity 2 the times 10, 20 and 30 go and 40 stays
// beside the fresh note. At capacity 0 the old ones all go, yet the fresh one still enters. As an
// unsigned 32-bit number -1 is 4294967295, so in that case 50 is the oldest.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinCapacity,
    ::testing::Values(
        CapacityCase{"FullDropsTheOldest", 10, {900, 800, 700, 100, 600, 500, 400, 300, 250, 200}, {3}},
        CapacityCase{"EqualTimesDropTheFirstInTheFile", 10, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {0}},
        // Times are compared unsigned: a negative time counts as the latest.
        CapacityCase{"NegativeTimeIsTheNewest", 3, {-1, 50, 60}, {1}},
        CapacityCase{"RoomLeftDropsNothing", 10, {1, 2, 3}, {}},
        CapacityCase{"OverfullShrinksToTheCapacity", 2, {30, 10, 20, 40}, {0, 1, 2}},
        CapacityCase{"NoCapacityEmptiesTheBinFirst", 0, {3, 1, 2}, {0, 1, 2}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BinTest, ARestoredNoteKeepsItsBodyAndAttachmentsAndOpensWithoutItsExpiry) {
    const int nid = Note("milk", builtin::kGuestUid, false);
    db.SetNoteBody(nid, "{\\rtf1 remember the milk}");
    db.AttachFileToNote(nid, CNotesDatabase::kAttachedFile,
                        temp.File(QStringLiteral("list.txt")).toStdString());
    db.AttachFileToNote(nid, CNotesDatabase::kWebAddress, "https://example.org/");
    // The note is started only now, so that its window opens with the body and both attachments
    // already in the database.
    ASSERT_NE(tray->StartNoteThread(nid), nullptr);
    const std::vector<int> attachments = db.GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments);
    // Read back from the database instead of reusing the literal, so the later comparison asks
    // only whether deleting and restoring changed the body.
    const std::string body = db.GetNoteBody(nid);
    // The message is handled before the call returns, so the next lines can already check that the
    // note is in the bin and its thread gone.
    SendMessage(tray.get(), tray::kMsgDeleteNoteId, static_cast<WParam>(nid));
    ASSERT_TRUE(IsInBin(nid));
    ASSERT_EQ(tray->FindNoteThread(nid), nullptr);
    // It had expired: back on the desktop it must not go again at once.
    db.SetNoteAttribute(nid, attr::note::kExpireTime, 1000);
    // A time of 5 is far below any current time, so finding more than 5 afterwards shows that
    // restoring stamped the note anew.
    db.SetNoteAttribute(nid, attr::note::kDeleteTime, 5);

    OnDialog<CRecycleBin>([&](CRecycleBin& bin) {
        EXPECT_FALSE(bin.RestoreButton()->isEnabled());
        Select(bin, nid);
        EXPECT_TRUE(bin.RestoreButton()->isEnabled());
        // The answer has to be queued before the click, since the question is asked and answered
        // inside it.
        boxes.AddAnswer(true);
        bin.RestoreButton()->click();
        // The restored note leaves the open list at once, and with the bin now empty there is
        // nothing left to empty.
        EXPECT_TRUE(bin.Rows().empty());
        EXPECT_FALSE(bin.EmptyButton()->isEnabled());
    });
    // Returns after the steps above have run and the bin has closed; the checks below see the
    // finished state.
    tray->OnCommand(tray::kRecycleBin);

    // Comparing the whole list of texts also proves that no error box followed the question.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Do you want to restore the selected note(s)?")});
    EXPECT_FALSE(IsInBin(nid));
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kExpireTime), 0);
    EXPECT_GT(db.GetNoteAttributeInt(nid, attr::note::kDeleteTime), 5);
    EXPECT_EQ(db.GetNoteBody(nid), body);
    EXPECT_EQ(db.GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments), attachments);
    CThread* thread = tray->FindNoteThread(nid);
    ASSERT_NE(thread, nullptr);
    // A thread alone would not do: the user has to see the note on the desktop again.
    EXPECT_TRUE(thread->Note()->isVisible());
    EXPECT_FALSE(tray->modalBusy);
    // Saved when the bin closed.
    EXPECT_EQ(Reload()->GetNoteAttributeInt(nid, attr::note::kIsDeleted), 0);
}

struct OwnersCase {
    const char* name;
    QString bobLogin; // empty: bob cancels
    QString bobPassword;
    // The boxes expected after the restore question, in order.
    QStringList boxes;
};

class OwnersAtNormal : public BinTest, public ::testing::WithParamInterface<OwnersCase> {};

// Ann owns two of the three notes but is asked once, and bob's failure must not hold back hers.
TEST_P(OwnersAtNormal, EachOwnerIdentifiesOnceAndOnlyHisNotesAreRestored) {
    const OwnersCase& c = GetParam();
    const int ann = User("ann", "pw-ann");
    const int bob = User("bob", "pw-bob");
    const int ann1 = Note("a1", ann, false);
    const int bob1 = Note("b1", bob, false);
    // Ann's second note comes after bob's, so her notes do not lie side by side and asking once
    // per owner is really put to the test.
    const int ann2 = Note("a2", ann, false);
    for (const int nid : {ann1, bob1, ann2})
        InBin(nid, 10);
    db.SetProperty(attr::prop::kSecurity, security::Normal);

    OnDialog<CRecycleBin>([&](CRecycleBin& bin) {
        SelectAll(bin);
        boxes.AddAnswer(true);
        Identify(QStringLiteral("ann"), QStringLiteral("pw-ann"));
        Identify(c.bobLogin, c.bobPassword);
        bin.RestoreSelected();
        // Checked while the bin is still open: ann's notes have left the list and bob's stays for
        // another try.
        EXPECT_EQ(Shown(bin), std::vector<int>{bob1});
    });
    tray->OnCommand(tray::kRecycleBin);

    // The offered logins show one identification per owner, in the order of their first notes.
    // They are the same in each case, since Identify notes the offer before it answers.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ann"), QStringLiteral("bob")}));
    QStringList expected{QStringLiteral("Do you want to restore the selected note(s)?")};
    expected += c.boxes;
    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_NE(tray->FindNoteThread(ann1), nullptr);
    EXPECT_NE(tray->FindNoteThread(ann2), nullptr);
    EXPECT_TRUE(IsInBin(bob1));
    EXPECT_EQ(tray->FindNoteThread(bob1), nullptr);
}

// In AnotherUser ann gives her own correct password and still fails, because the notes belong to
// bob. Cancelling is not a failure and brings no box.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnersAtNormal,
    ::testing::Values(OwnersCase{"WrongPassword", "bob", "guess", {"User identification failed."}},
                      OwnersCase{"AnotherUser", "ann", "pw-ann", {"User identification failed."}},
                      OwnersCase{"Cancelled", "", "", {}}),
    [](const auto& param) { return std::string(param.param.name); });

// The first two act on notes in the bin, the last on notes outside it through the other list.
enum class ListAction { Restore, DeleteForGood, DeleteNotes };

struct HighCase {
    const char* name;
    ListAction action;
    QString password; // the administrator's; empty: cancelled
    bool done;
    // Text of the box that follows the question; empty when none is expected, as after success or
    // a cancelled identification.
    QString failure;
};

class AdminAtHigh : public BinTest, public ::testing::WithParamInterface<HighCase> {};

// The two notes belong to ann and to the guest, yet at this level a single identification of the
// administrator decides for both.
TEST_P(AdminAtHigh, TheAdministratorIdentifiesOnceForEveryOwner) {
    const HighCase& c = GetParam();
    const int ann = User("ann", "pw-ann");
    const bool inBin = c.action != ListAction::DeleteNotes;
    // For DeleteNotes the notes are started, so that closing their windows can be checked; notes
    // for the bin stay bare records.
    const int first = Note("one", ann, !inBin);
    const int second = Note("two", builtin::kGuestUid, !inBin);
    if (inBin) {
        InBin(first, 1);
        InBin(second, 2);
    }
    db.SetProperty(attr::prop::kSecurity, security::High);
    boxes.AddAnswer(true);
    // An empty login tells Identify to cancel. The password that succeeds is "secret", which
    // StartTray gave the administrator during the set-up.
    Identify(c.password.isEmpty() ? QString() : QStringLiteral("admin"), c.password);

    if (inBin) {
        // The dialog is built directly instead of through the tray's command, so no OnDialog step
        // is needed. The callback passes the note on to the tray, which brings it back with its
        // window.
        CRecycleBin bin(nullptr, db, [this](int nid) {
            SendMessage(tray.get(), tray::kMsgRestoreNote, static_cast<WParam>(nid));
        });
        SelectAll(bin);
        c.action == ListAction::Restore ? bin.RestoreSelected() : bin.DeleteSelected();
    } else {
        CDeleteNotes list(nullptr, db, [this](int nid) {
            SendMessage(tray.get(), tray::kMsgDeleteNoteId, static_cast<WParam>(nid));
        });
        SelectAll(list);
        list.DeleteSelected();
    }

    EXPECT_EQ(offered, QStringList{QStringLiteral("admin")});
    // One box is the question itself, the second the failure. A cancelled identification therefore
    // leaves one.
    EXPECT_EQ(boxes.Texts().size(), c.failure.isEmpty() ? 1 : 2);
    if (!c.failure.isEmpty()) {
        EXPECT_EQ(boxes.Texts().back(), c.failure);
    }
    for (const int nid : {first, second}) {
        switch (c.action) {
        case ListAction::Restore:
            // Restoring must do both or neither: the note runs again and is out of the bin, or it
            // has no thread and still lies there.
            EXPECT_EQ(tray->FindNoteThread(nid) != nullptr, c.done);
            EXPECT_EQ(IsInBin(nid), !c.done);
            break;
        case ListAction::DeleteForGood:
            EXPECT_EQ(Exists(nid), !c.done);
            break;
        case ListAction::DeleteNotes:
            // The delete mode is left at its default, under which deleted notes go to the bin
            // instead of losing their records.
            EXPECT_EQ(IsInBin(nid), c.done);
            EXPECT_EQ(tray->FindNoteThread(nid) == nullptr, c.done);
            break;
        }
    }
}

// For the same wrong password the bin reports a failed admin identification, while the list of
// notes reports a failed user identification.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdminAtHigh,
    ::testing::Values(
        HighCase{"RestoreAdmin", ListAction::Restore, "secret", true, ""},
        HighCase{"RestoreWrong", ListAction::Restore, "nope", false, "Admin identification failed."},
        HighCase{"DeleteWrong", ListAction::DeleteForGood, "nope", false, "Admin identification failed."},
        HighCase{"DeleteAdmin", ListAction::DeleteForGood, "secret", true, ""},
        HighCase{"DeleteCancelled", ListAction::DeleteForGood, "", false, ""},
        HighCase{"DeleteNotesWrong", ListAction::DeleteNotes, "nope", false, "User identification failed."},
        HighCase{"DeleteNotesAdmin", ListAction::DeleteNotes, "secret", true, ""}),
    [](const auto& param) { return std::string(param.param.name); });

struct SortCase {
    const char* name;
    std::vector<int> clicks;   // columns, in order
    std::vector<int> expected; // positions of the notes made below, top to bottom
};

class Sorting : public BinTest, public ::testing::WithParamInterface<SortCase> {};

// The list keeps one direction, which a click on any column flips. The first click puts titles in
// ascending order but numbers, times and priorities highest first; a second click gives the
// reverse, even on another column. Clicks on 1 and then 5 thus show the priorities 0, 1, 2, which
// are positions 2, 0, 1.
TEST_P(Sorting, OneDirectionServesEveryColumn) {
    // A note in the bin first, so that row numbers and note ids differ.
    InBin(Note("gone", builtin::kGuestUid, false), 1);
    struct Made {
        const char* title;
        int time;
        int priority;
    };
    // Times, priorities and titles each give a different order, so sorting by the wrong column
    // shows. Titles compare by bytes: "A" is 65, "a" 97 and "b" 98, which puts "Alpha" before
    // "alpha" and "beta" last.
    const Made made[] = {{"beta", 300, 1}, {"Alpha", 100, 2}, {"alpha", 200, 0}};
    std::vector<int> nids;
    for (const Made& m : made) {
        nids.push_back(Note(m.title, builtin::kGuestUid, false));
        db.SetNoteAttribute(nids.back(), attr::note::kTime, m.time);
        db.SetNoteAttribute(nids.back(), attr::note::kPriority, m.priority);
    }
    // Nothing is deleted here, so the callback can stay empty.
    CDeleteNotes list(nullptr, db, {});
    for (const int column : GetParam().clicks)
        list.List()->SortByColumn(column);
    // The cases name positions in made; they are turned into note ids because Shown returns ids.
    std::vector<int> expected;
    for (const int position : GetParam().expected)
        expected.push_back(nids[static_cast<std::size_t>(position)]);
    EXPECT_EQ(Shown(list), expected);
    // Read again, the rows stand as the last click left them.
    list.Reload();
    EXPECT_EQ(Shown(list), expected);
}

// Columns: 0 N, 1 title, 2 user, 3 group, 4 time, 5 priority.
INSTANTIATE_TEST_SUITE_P(Cases, Sorting,
                         ::testing::Values(SortCase{"Unsorted", {}, {0, 1, 2}},
                                           SortCase{"NumberFirstClickHighest", {0}, {2, 1, 0}},
                                           SortCase{"NumberTwiceReverses", {0, 0}, {0, 1, 2}},
                                           SortCase{"TitleFirstClickAscendingBytes", {1}, {1, 2, 0}},
                                           SortCase{"TitleTwiceReverses", {1, 1}, {0, 2, 1}},
                                           SortCase{"DirectionSharedAcrossColumns", {0, 1}, {0, 2, 1}},
                                           SortCase{"TimeNewestFirst", {4}, {0, 2, 1}},
                                           SortCase{"PriorityHighestFirst", {5}, {1, 0, 2}},
                                           SortCase{"PriorityAfterTitle", {1, 5}, {2, 0, 1}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BinTest, ListColumnsAndCells) {
    db.SetProperty(attr::prop::kTitleDefaults, 0); // no date pattern: empty time cells
    const int nid = Note("shown", builtin::kGuestUid, false);
    db.SetNoteAttribute(nid, attr::note::kPriority, 2);
    CDeleteNotes list(nullptr, db, {});
    const QTreeWidgetItem* header = list.List()->headerItem();
    const QStringList headers{"N", "title", "user", "group", "time", "priority"};
    // An assertion, because the loop below reads a header text for each expected column.
    ASSERT_EQ(list.List()->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(header->text(c), headers[c]);
    EXPECT_EQ(list.List()->columnWidth(4), 120);
    const QTreeWidgetItem* row = list.List()->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("1"));
    EXPECT_EQ(row->text(1), QStringLiteral("shown"));
    EXPECT_EQ(row->text(2), QStringLiteral("guest"));
    EXPECT_EQ(row->text(3), QStringLiteral("main"));
    EXPECT_EQ(row->text(4), QString());
    EXPECT_EQ(row->text(5), QStringLiteral("high"));

    // The time columns take the date format of default titles.
    db.SetProperty(attr::prop::kTitleDefaults, 1);
    db.SetNoteAttribute(nid, attr::note::kTime, 1700000000);
    // The same note goes into the bin, 100 seconds after its own time, so the two time columns
    // cannot be mixed up unnoticed if the format shows seconds.
    InBin(nid, 1700000100);
    CRecycleBin bin(nullptr, db, {});
    const QTreeWidgetItem* binRow = bin.List()->topLevelItem(0);
    // The expected text comes from TitleFormat itself, so the test does not depend on the time
    // zone of the machine.
    EXPECT_EQ(binRow->text(4).toStdString(), TitleFormat::Format(TitleFormat::Pattern(1), 1700000000));
    EXPECT_EQ(binRow->text(5).toStdString(), TitleFormat::Format(TitleFormat::Pattern(1), 1700000100));
    // Without this the comparisons above would also pass if both sides were empty.
    EXPECT_FALSE(binRow->text(4).isEmpty());
    // The bin has one column more than the other list: "delete time" stands at 5, after the time,
    // and the columns before it keep their places.
    EXPECT_EQ(bin.List()->columnCount(), 7);
    EXPECT_EQ(bin.List()->headerItem()->text(5), QStringLiteral("delete time"));
    EXPECT_EQ(bin.List()->headerItem()->text(3), QStringLiteral("group"));
}

struct DeleteModeCase {
    const char* name;
    int deleteMode;
};

class DeleteNotesByMode : public BinTest, public ::testing::WithParamInterface<DeleteModeCase> {};

// Goes through the tray's own command, so it is the tray's handling of a deleted note that is
// tested and not a callback of the test.
TEST_P(DeleteNotesByMode, TheTrayRecyclesOrRemovesAsTheSettingSays) {
    db.SetProperty(attr::prop::kDeleteMode, GetParam().deleteMode);
    const int kept = Note("kept");
    const int gone = Note("gone");
    OnDialog<CDeleteNotes>([&](CDeleteNotes& list) {
        EXPECT_FALSE(list.DeleteButton()->isEnabled());
        // Nothing is selected yet, so the first entry of the menu follows the argument alone.
        EXPECT_FALSE(list.ContextMenu(false)->actions().front()->isEnabled());
        EXPECT_TRUE(list.ContextMenu(true)->actions().front()->isEnabled());
        Select(list, gone);
        EXPECT_TRUE(list.DeleteButton()->isEnabled());
        // Only the question gets an answer. An identification would find no step and be cancelled,
        // so the deletion also shows that none is asked for at the level chosen in the set-up.
        boxes.AddAnswer(true);
        list.DeleteButton()->click();
        EXPECT_EQ(Shown(list), std::vector<int>{kept});
    });
    tray->OnCommand(tray::kDeleteNotes);

    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Do you want to delete the selected note(s)?")});
    EXPECT_EQ(tray->FindNoteThread(gone), nullptr);
    EXPECT_NE(tray->FindNoteThread(kept), nullptr);
    // In mode 1 the note is in the bin and its record exists; in mode 0 neither holds. Its window
    // is gone in both.
    EXPECT_EQ(IsInBin(gone), GetParam().deleteMode != 0);
    EXPECT_EQ(Exists(gone), GetParam().deleteMode != 0);
    EXPECT_FALSE(tray->modalBusy);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteNotesByMode,
                         ::testing::Values(DeleteModeCase{"IntoTheBin", 1}, DeleteModeCase{"ForGood", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// The callback is a working one, so the note survives because of the answer and not for want of a
// way to delete it.
TEST_F(BinTest, AnsweringNoChangesNothing) {
    const int nid = Note("stays");
    CDeleteNotes list(nullptr, db, [this](int n) {
        SendMessage(tray.get(), tray::kMsgDeleteNoteId, static_cast<WParam>(n));
    });
    Select(list, nid);
    boxes.AddAnswer(false);
    list.DeleteSelected();
    EXPECT_NE(tray->FindNoteThread(nid), nullptr);
    EXPECT_EQ(dialogs.runs, 0);
}

TEST_F(BinTest, TheBinMenuEntryFollowsTheDeleteMode) {
    for (const int mode : {0, 1}) {
        db.SetProperty(attr::prop::kDeleteMode, mode);
        // The entries are brought up to date by this call, so it has to follow each change of the
        // mode.
        tray->PrepareTrayMenu();
        EXPECT_EQ(tray->Menu()->Action(tray::kRecycleBin)->isEnabled(), mode != 0);
        EXPECT_TRUE(tray->Menu()->Action(tray::kDeleteNotes)->isEnabled());
    }
    db.SetProperty(attr::prop::kDeleteMode, 0);
    // Sending the command directly goes past the disabled entry; the command itself must refuse to
    // open the bin as well.
    tray->OnCommand(tray::kRecycleBin);
    EXPECT_EQ(dialogs.runs, 0);
}

TEST_F(BinTest, EmptyingDeletesEveryNoteOfTheBinForGood) {
    const int a = Note("a", builtin::kGuestUid, false);
    const int b = Note("b", builtin::kGuestUid, false);
    // A note outside the bin, to show that emptying leaves it alone.
    const int open = Note("open");
    InBin(a, 1);
    InBin(b, 2);
    // Emptying works without the restore callback, which is therefore left empty.
    CRecycleBin bin(nullptr, db, {});
    EXPECT_TRUE(bin.EmptyButton()->isEnabled());
    // With nothing selected the first entry is disabled, while the third stays enabled because the
    // bin holds notes.
    EXPECT_FALSE(bin.ContextMenu()->actions()[0]->isEnabled());
    EXPECT_TRUE(bin.ContextMenu()->actions()[2]->isEnabled());
    boxes.AddAnswer(true);
    bin.EmptyButton()->click();
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral(
                  "Do you want to empty Recycle Bin?\nYou will not be able to restore the notes anymore.")});
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(b));
    EXPECT_TRUE(Exists(open));
    EXPECT_FALSE(bin.EmptyButton()->isEnabled());
}

TEST_F(BinTest, NotesOfAGoneUserAreListedAndNeedTheAdministrator) {
    const int carl = User("carl", "pw-carl");
    const int orphan = Note("orphan", carl, false);
    InBin(orphan, 1);
    // Deleting the user leaves the note's record behind, with an owner that no longer exists.
    db.DeleteUser(carl);
    db.SetProperty(attr::prop::kSecurity, security::Normal);
    CRecycleBin bin(nullptr, db, [this](int nid) {
        SendMessage(tray.get(), tray::kMsgRestoreNote, static_cast<WParam>(nid));
    });
    // No error box for the missing account: its login is simply empty.
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // An assertion, since the next line would use a null item if the list were empty.
    ASSERT_EQ(bin.List()->topLevelItemCount(), 1);
    EXPECT_EQ(bin.List()->topLevelItem(0)->text(2), QString());

    SelectAll(bin);
    boxes.AddAnswer(true);
    Identify(QStringLiteral("admin"), QStringLiteral("secret"));
    bin.RestoreSelected();
    // At this level the owner would be asked, but no such account is left, so the administrator is
    // offered in its place.
    EXPECT_EQ(offered, QStringList{QStringLiteral("admin")});
    EXPECT_NE(tray->FindNoteThread(orphan), nullptr);
    EXPECT_FALSE(boxes.Texts().contains(Identification::kUserFailed));
}

TEST_F(BinTest, ANoteThatLeftTheBinWhileTheQuestionWasOpenIsSkipped) {
    const int nid = Note("twice", builtin::kGuestUid, false);
    InBin(nid, 1);
    int restored = 0;
    CRecycleBin bin(nullptr, db, [&](int) { ++restored; });
    SelectAll(bin);
    // The hook runs while the question is on screen, after the selection was made and before the
    // deletion starts: the dialog holds the id of a record that has vanished by then.
    boxes.SetWhileOpen([&](const ScriptedMessages::Box&) { db.DeleteNote(nid); });
    boxes.AddAnswer(true);
    bin.DeleteSelected();
    EXPECT_EQ(boxes.Texts().size(), 1); // no "DeleteNote" error for the vanished record
    // The row goes too, although the dialog did not delete the note itself.
    EXPECT_TRUE(bin.Rows().empty());
}

} // namespace

namespace {

struct EndingCase {
    const char* name;
    bool duringQuestion; // otherwise during the first identification
};

class EndingWhileAsking : public BinTest, public ::testing::WithParamInterface<EndingCase> {
protected:
    // The end of the program is a state shared by the whole process; without the reset the tests
    // that follow would start with it already set.
    void TearDown() override { NestedLoops::Reset(); }
};

TEST_P(EndingWhileAsking, NothingIsRestoredOnceTheProgramEnds) {
    const int ann = User("ann", "pw-ann");
    const int bob = User("bob", "pw-bob");
    const int nid = Note("kept", ann, false);
    InBin(nid, 1);
    // Bob's note makes a second identification due, so the count of dialogs can show that the
    // program stops after the first.
    InBin(Note("his", bob, false), 2);
    db.SetProperty(attr::prop::kSecurity, security::Normal);
    int restored = 0;
    CRecycleBin bin(nullptr, db, [&](int) { ++restored; });
    SelectAll(bin);
    if (GetParam().duringQuestion) {
        // The question is still answered with yes below, so the end of the program has to outweigh
        // the answer.
        boxes.SetWhileOpen([](const ScriptedMessages::Box&) { NestedLoops::EndAll(); });
    } else {
        // Cancelling by itself would only pass over ann's notes and go on to bob; it is EndAll
        // that must stop the whole run.
        dialogs.script.push_back([](QDialog&) {
            NestedLoops::EndAll();
            return static_cast<int>(QDialog::Rejected);
        });
    }
    boxes.AddAnswer(true);
    bin.RestoreSelected();
    EXPECT_EQ(restored, 0);
    EXPECT_TRUE(IsInBin(nid));
    // The one box is the question; ending the program is not reported as a failed identification.
    EXPECT_EQ(boxes.Texts().size(), 1);
    // Nobody else is asked.
    EXPECT_EQ(dialogs.runs, GetParam().duringQuestion ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingWhileAsking,
                         ::testing::Values(EndingCase{"DuringTheQuestion", true},
                                           EndingCase{"DuringTheIdentification", false}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
