/*
 * Runs DatabaseRecovery against real files in a temporary folder, with the answers to its boxes
 * and the chosen backup names queued beforehand. A test queues the answers, calls the recovery,
 * then compares the boxes in the order shown, the bytes left on disk and the records now loaded.
 * Answers are used up in the order the questions come, so a changed question order shifts the ones
 * after it. The recovery and the scripted dialog share the busy flag, which lets the dialog note
 * whether it was set while a file was being chosen.
 */
#include "shell/DatabaseRecovery.h"

#include "platform/ScriptedMessages.h"
#include "shell/BackupFileDialog.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/FileCipher.h"
#include "storage/RecordNames.h"
#include "support/TempFolder.h"
#include "support/UnusualFile.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <deque>

namespace zarpine {
namespace {

using test::TempFolder;

// Answers the open-file dialog from a script (an empty name is Cancel) and
// records where it was opened and whether the tray was busy meanwhile.
class ScriptedBackupDialog : public BackupFileDialog {
public:
    // Installs itself as the dialog in use and remembers the one it replaces, which the destructor
    // puts back. The flag is held by reference, so it must outlive this object.
    explicit ScriptedBackupDialog(const bool& busy_) : busy(busy_) { previous = Install(this); }
    ~ScriptedBackupDialog() override { Install(previous); }

    QString ChooseOpenFile(QWidget*, const QString& folder, const QString& filter) override {
        opened << folder + QLatin1Char('|') + filter;
        // One opening with the flag clear turns this false for good. It also stays true when the
        // dialog was not opened at all, so it means something only together with a check of
        // opened.
        busyWhileOpen = busyWhileOpen && busy;
        // A used-up script acts like Cancel, so a test that wants the user to back out leaves
        // answers empty.
        if (answers.empty())
            return {};
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    QStringList opened;
    bool busyWhileOpen = true;

private:
    const bool& busy;
    BackupFileDialog* previous = nullptr;
};

class RecoveryTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order written here: folder
    // comes before db, which needs its path, and busy comes before dialog and recovery, which are
    // handed the flag.
    RecoveryTest() : db(folder.Path(), folder.File("sticker.dat")), dialog(busy), recovery(db, "9.3", busy) {
        damaged = folder.Write("sticker.dat", QByteArray(64, 'x'));
        // The good backup holds one note with a known title, while the damaged file and the bad
        // backup are runs of a single letter of different lengths, 64 and 96 bytes. Byte
        // comparisons can therefore tell which file ended up where.
        goodBackup = WriteNotes("backup_zarpine_9.3_2009-03-14--08-05-09.dat", "kept note");
        badBackup = folder.Write("backup_zarpine_9.3_2009-03-13--08-05-09.dat", QByteArray(96, 'y'));
    }

    // A notes database file with one note of that title.
    QString WriteNotes(const QString& name, const std::string& title) {
        // A database object of its own builds the file, so db has no notes loaded from here when
        // the recovery starts. The save goes to the given name, which may be sticker.dat itself,
        // as the address book test uses it.
        CNotesDatabase writer(folder.Path(), folder.File("sticker.dat"));
        EXPECT_TRUE(writer.LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("1")));
        writer.SetNoteAttribute(writer.AddNote(2, 1), attr::note::kTitle, title);
        EXPECT_TRUE(writer.SaveNotesDatabase(folder.File(name)));
        return folder.File(name);
    }
    // Only the yes/no questions use up an answer. Confirmation and plain error boxes appear in
    // Boxes() but need no entry here.
    void Answer(std::initializer_list<bool> yes) {
        for (bool answer : yes)
            messages.AddAnswer(answer);
    }
    // The boxes shown, as "title|frame|text", loading errors left out.
    QStringList Boxes() const {
        QStringList boxes;
        for (const auto& box : messages.Shown())
            if (box.kind != ScriptedMessages::Kind::System)
                boxes << box.title + QLatin1Char('|') + box.frame + QLatin1Char('|') + box.text;
        return boxes;
    }
    // Matches the kept copies of both databases, since the names for the notes file and for the
    // address book share this prefix.
    QStringList Kept() const {
        return QDir(folder.Path()).entryList({QStringLiteral("corrupted_*")}, QDir::Files);
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int nid : db.ListNotes())
            titles.push_back(db.GetNoteAttribute(nid, attr::note::kTitle));
        return titles;
    }

    TempFolder folder;
    ScriptedMessages messages;
    CNotesDatabase db;
    bool busy = false;
    ScriptedBackupDialog dialog;
    DatabaseRecovery recovery;
    QString damaged;
    QString goodBackup;
    QString badBackup;
};

// These texts are compared letter by letter in the form Boxes() builds. The double bar after the
// title is an empty frame field.
const QString kAskRestore =
    "Error||Your Notes database has been corrupted. It may happen because of abnormal "
    "system or program shutdown. Do you want to try to restore your notes from backup?";
const QString kAskNewAfterFailure =
    "Error||You weren't able to restore notes from backup files. Do you want to "
    "delete current notes database and create new empty database?";
const QString kAskNew = "Error||Do you want to delete current notes database and create new empty database?";
const QString kAskKeep =
    "Warnning|Restoring from backup|Do you want to save your current corrupted sticker.dat "
    "file? If you answer NO, it will be ovewritten with the selected backup!";
const QString kAskAnother =
    "Error||Your notes backup file can't be loaded. Do you want to try to restore your "
    "notes from another backup?";

TEST_F(RecoveryTest, ARestoreThatLoadsBringsTheNotesBack) {
    // Yes to restoring, then yes to keeping the damaged file. The confirmation that follows takes
    // no answer.
    Answer({true, true});
    dialog.answers = {goodBackup};
    EXPECT_TRUE(recovery.RecoverNotesDatabase(db.NotesDbPath()));

    EXPECT_EQ(Titles(), std::vector<std::string>{"kept note"});
    // The backup is copied byte for byte over the damaged file, not written out again from the
    // loaded notes.
    EXPECT_EQ(TempFolder::Read(damaged), TempFolder::Read(goodBackup));
    EXPECT_EQ(Boxes(),
              QStringList({kAskRestore, kAskKeep,
                           "Confirmation||Your notes database has been restored from " + goodBackup}));
    EXPECT_EQ(dialog.opened, QStringList{folder.Path() + "|Dat Files (*.dat)"});
    EXPECT_TRUE(dialog.busyWhileOpen);
    EXPECT_FALSE(busy);
    const QStringList kept = Kept();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith("corrupted_9.3_sticker.dat_1_"));
    EXPECT_EQ(TempFolder::Read(folder.File(kept[0])), QByteArray(64, 'x'));
}

TEST_F(RecoveryTest, ABackupThatDoesNotLoadAsksForAnother) {
    // Yes to restoring, no to keeping the damaged file, yes to another backup. The question about
    // keeping comes once, although two backups are tried.
    Answer({true, false, true});
    // The second name lacks ".dat", which the restore adds.
    dialog.answers = {badBackup, goodBackup.chopped(4)};
    EXPECT_TRUE(recovery.RecoverNotesDatabase(db.NotesDbPath()));

    EXPECT_EQ(Titles(), std::vector<std::string>{"kept note"});
    EXPECT_EQ(Boxes(),
              QStringList({kAskRestore, kAskKeep, kAskAnother,
                           "Confirmation||Your notes database has been restored from " + goodBackup}));
    EXPECT_EQ(dialog.opened.size(), 2);
    EXPECT_TRUE(Kept().isEmpty()); // the user chose not to keep it
}

// A backup that no load would take - a pipe, a device, a folder, a file beyond
// any database - is never copied over the database: the restore says why and
// asks for another, and the file stays as it was.
TEST_F(RecoveryTest, ABackupThatIsNotARegularFileOrTooLargeIsNotPutInPlace) {
    using test::Unusual;
    // The %1 is filled with the backup's path at the comparison below. The folder and oversize
    // texts carry no path and are compared as they stand.
    const QString damagedText = QStringLiteral("Error||%1 is not a regular file; it was not read.");
    const std::pair<Unusual, QString> cases[] = {
        {Unusual::Pipe, damagedText},
        {Unusual::Device, damagedText},
        {Unusual::Folder, QStringLiteral("Error||File open error 5")},
        {Unusual::Oversize, QStringLiteral("Error||The file is too large to be read.")},
    };
    int n = 0;
    for (const auto& [kind, box] : cases) {
        SCOPED_TRACE(test::NameOf(kind));
        messages.Clear();
        // A number in the name gives each case a fresh path, so a pipe or folder left by one case
        // is not in the way of the next.
        const QString backup = folder.File(QStringLiteral("backup_zarpine_9.3_case%1.dat").arg(++n));
        // The size asked for is 32 bytes past the largest data file accepted, so the oversize case
        // lies just beyond the limit.
        ASSERT_TRUE(test::MakeUnusual(kind, backup, goodBackup, FileCipher::kMaxDataFileBytes + 32));
        // Yes to restoring, no to keeping the damaged file, no to another backup, no to a new
        // database. The last no is what makes the recovery return false.
        Answer({true, false, false, false});
        dialog.answers = {backup};
        EXPECT_FALSE(recovery.RecoverNotesDatabase(db.NotesDbPath()));
        EXPECT_EQ(Boxes(), QStringList({kAskRestore, kAskKeep,
                                        box.contains(QStringLiteral("%1")) ? box.arg(backup) : box,
                                        kAskAnother, kAskNewAfterFailure}));
        // Keeping a copy was declined, so these bytes survive only because the backup is refused
        // before anything is written over them.
        EXPECT_EQ(TempFolder::Read(damaged), QByteArray(64, 'x'));
    }
}

// Whatever the user answers, the damaged file is either still in place or
// kept aside: it is never simply deleted.
TEST_F(RecoveryTest, WithoutARestoreTheDamagedFileIsKept) {
    struct Case {
        const char* what;
        std::initializer_list<bool> answers;
        bool goOn;
        QStringList boxes;
    };
    // The first answer decides the wording of the second question: after yes, the cancelled dialog
    // leads to kAskNewAfterFailure, and after no the plain kAskNew follows. The second answer
    // alone decides goOn.
    const Case cases[] = {
        {"cancel in the first dialog counts as a failed restore",
         {true, true},
         true,
         {kAskRestore, kAskNewAfterFailure}},
        {"no restore, a new database", {false, true}, true, {kAskRestore, kAskNew}},
        {"no restore, no new database", {false, false}, false, {kAskRestore, kAskNew}},
        {"a failed restore, no new database", {true, false}, false, {kAskRestore, kAskNewAfterFailure}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies kept by an earlier case would break the count of one below. The damaged file is
        // written again for the same reason: a case that goes on leaves a new database in its
        // place.
        for (const QString& name : Kept())
            QFile::remove(folder.File(name));
        folder.Write("sticker.dat", QByteArray(64, 'x'));
        messages.Clear();
        Answer(c.answers);
        dialog.answers.clear();

        EXPECT_EQ(recovery.RecoverNotesDatabase(db.NotesDbPath()), c.goOn);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_FALSE(busy);
        if (c.goOn) {
            ASSERT_EQ(Kept().size(), 1);
            EXPECT_EQ(TempFolder::Read(folder.File(Kept()[0])), QByteArray(64, 'x'));
            EXPECT_TRUE(db.IsLoaded());
            // Read back from disk by another object, which shows that the empty database was saved
            // and does not just sit in db.
            CNotesDatabase reread(folder.Path(), db.NotesDbPath());
            EXPECT_TRUE(reread.LoadNotesDatabase());
            EXPECT_TRUE(reread.ListNotes().empty());
        } else {
            EXPECT_TRUE(Kept().isEmpty());
            EXPECT_EQ(TempFolder::Read(damaged), QByteArray(64, 'x'));
        }
    }
}

TEST_F(RecoveryTest, RestoringTheAddressBookNeverTouchesTheNotesDatabase) {
    // Replaces the damaged notes file of the fixture with a readable one, whose bytes and time are
    // then remembered for the comparison at the end.
    const QString notes = WriteNotes("sticker.dat", "mine");
    const QByteArray notesBytes = TempFolder::Read(notes);
    const QDateTime notesTime = QFileInfo(notes).lastModified();
    ASSERT_TRUE(db.CreateDefaultAddressBook());
    db.SetAddrBkGrAttribute(db.AddAddrBkGr(), attr::group::kGName, "friends");
    const QString bookBackup = folder.File("backup-addrbook_9.3_2009-03-14--08-05-09.dat");
    ASSERT_TRUE(db.SaveAddressBook(bookBackup));
    folder.Write("addrbook.dat", QByteArray(32, 'z'));
    // Makes sure the garbage written over the address book really fails to load. Otherwise the
    // group found after the recovery would prove nothing.
    ASSERT_FALSE(db.LoadAddressBook());

    messages.Clear();
    Answer({true, true});
    dialog.answers = {bookBackup};
    EXPECT_TRUE(recovery.RecoverAddressBook());

    EXPECT_EQ(db.FindAddrBkGrByName("friends"), 2);
    EXPECT_EQ(TempFolder::Read(db.AddressBookPath()), TempFolder::Read(bookBackup));
    EXPECT_EQ(TempFolder::Read(notes), notesBytes);
    // The time is compared as well as the bytes, because saving the same content again would leave
    // the bytes equal.
    EXPECT_EQ(QFileInfo(notes).lastModified(), notesTime);
    EXPECT_EQ(Boxes(),
              QStringList({"Error||Your Address Book database has been corrupted. It may happen because of "
                           "abnormal system or program shutdown. Do you want to try to restore your address "
                           "book from backup?",
                           "Warnning|Restoring from backup|Do you want to save your current corrupted "
                           "addrbook.dat file? If you answer NO, it will be overwritten with the selected "
                           "backup!",
                           "Confirmation||Your address book has been restored from " + bookBackup}));
    const QStringList kept = Kept();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith("corrupted_addrbook_9.3_addrbook.dat_1_"));
}

} // namespace
} // namespace zarpine
