/*
 * Checks how the program backs up its two data files, the notes database and the address book, and
 * how it sets damaged files aside. The first tests work on names alone: they pass a fixed time,
 * version and list of file names to DatabaseBackup and compare the names that come back. The later
 * ones use a fixture that saves a real database into a temporary folder, run the backup calls on
 * it and read the folder listing afterwards. File names carry the age of a backup, so the expected
 * lists depend on their sorting.
 */
#include "storage/DatabaseBackup.h"

#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zarpine {
namespace {

using Kind = DatabaseBackup::Kind;
using test::TempFolder;

// Month, hour, minute and second are single digits, so a name built without zero filling would not
// match 2009-03-14--08-05-09.
const QDateTime kTime(QDate(2009, 3, 14), QTime(8, 5, 9));

// The day is filled to two digits, so day 2 gives 03-02 and sorts before 03-10. Rotation relies on
// name order matching age.
QString NotesBackup(int day) {
    return QStringLiteral("backup_zarpine_9.3_2009-03-%1--08-05-09.dat").arg(day, 2, 10, QLatin1Char('0'));
}

// The prefix has a hyphen after "backup" where the notes prefix has an underscore. Those
// characters tell the two kinds apart and place address book backups first in a sorted listing.
QString BookBackup(int day) {
    return QStringLiteral("backup-addrbook_9.3_2009-03-%1--08-05-09.dat").arg(day, 2, 10, QLatin1Char('0'));
}

// Builds the names for days 1 to count, oldest first. Passing NotesBackup or BookBackup as the
// function chooses the kind, and a count of 0 gives an empty list.
QStringList Series(QString (*name)(int), int count) {
    QStringList names;
    for (int day = 1; day <= count; ++day)
        names << name(day);
    return names;
}

TEST(DatabaseBackup, Names) {
    EXPECT_EQ(DatabaseBackup::BackupFileName(Kind::Notes, "9.3", kTime),
              "backup_zarpine_9.3_2009-03-14--08-05-09.dat");
    EXPECT_EQ(DatabaseBackup::BackupFileName(Kind::AddressBook, "9.3", kTime),
              "backup-addrbook_9.3_2009-03-14--08-05-09.dat");
    EXPECT_EQ(DatabaseBackup::CorruptedFileName(Kind::Notes, "9.3", "sticker.dat", 1, kTime),
              "corrupted_9.3_sticker.dat_1_2009-03-14--08-05-09.dat");
    EXPECT_EQ(DatabaseBackup::CorruptedFileName(Kind::AddressBook, "9.3", "addrbook.dat", 1, kTime),
              "corrupted_addrbook_9.3_addrbook.dat_1_2009-03-14--08-05-09.dat");
}

TEST(DatabaseBackup, Rotation) {
    // This name has no prefix and is exactly 24 characters long, so it just reaches the length
    // below which a name is not taken as a backup. It is handled as a notes backup.
    const QString older = QStringLiteral("2009-03-14--08-05-09.dat");
    const QString corrupted = QStringLiteral("corrupted_9.3_sticker.dat_1_2009-03-14--08-05-09.dat");
    // Like the corrupted name above, it contains "--" and ends in ".dat" but lacks a backup
    // prefix, so it must stay out of rotation.
    const QString oldVersion = QStringLiteral("old_v_9.2_zarpine_1_2009-03-14--08-05-09.dat");
    struct Case {
        const char* what;
        // The folder listing as it stands after the new backup was made, so the newest backup
        // counts towards the maximum.
        QStringList names;
        Kind kind;
        int maximum;
        // The comparison includes order: the oldest name comes first. With three address book
        // backups and a maximum of 1, days 1 and 2 go, in that order.
        QStringList deleted;
    };
    // Age is judged by name, not by the date inside it: a 9.2 backup dated 2010 goes before a 9.3
    // backup dated 2009, because "9.2" sorts first.
    const Case cases[] = {
        {"ten kept, the eleventh made: the first of eleven goes",
         Series(NotesBackup, 11),
         Kind::Notes,
         10,
         {NotesBackup(1)}},
        {"at the maximum nothing goes", Series(NotesBackup, 10), Kind::Notes, 10, {}},
        {"maximum 0: the backup just made goes", {NotesBackup(14)}, Kind::Notes, 0, {NotesBackup(14)}},
        {"the other kind counts in the total but not for this kind",
         Series(NotesBackup, 10) + Series(BookBackup, 10),
         Kind::Notes,
         10,
         {}},
        {"the address book's own rotation",
         Series(BookBackup, 3) + Series(NotesBackup, 3),
         Kind::AddressBook,
         1,
         {BookBackup(1), BookBackup(2)}},
        {"set-aside copies are never deleted",
         {corrupted, oldVersion, NotesBackup(1), NotesBackup(2)},
         Kind::Notes,
         1,
         {NotesBackup(1)}},
        {"older time-only backups go first",
         {NotesBackup(2), older, NotesBackup(1)},
         Kind::Notes,
         1,
         {older, NotesBackup(1)}},
        {"an older program version goes before a newer one",
         {NotesBackup(1), QStringLiteral("backup_zarpine_9.2_2010-01-01--00-00-00.dat")},
         Kind::Notes,
         1,
         {QStringLiteral("backup_zarpine_9.2_2010-01-01--00-00-00.dat")}},
        {"names without \"--\" or \".dat\" are not in the list",
         {QStringLiteral("backup_zarpine_9.3_a.dat"), QStringLiteral("backup_zarpine_9.3_a--b.txt"),
          NotesBackup(1)},
         Kind::Notes,
         0,
         {NotesBackup(1)}},
        {"names shorter than 24 characters are no backups",
         {QStringLiteral("backup_zarpine_--1.dat")},
         Kind::Notes,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DatabaseBackup::RotationDeletes(c.names, c.kind, c.maximum), c.deleted);
    }
}

// The order of the members matters. The folder is built first because the database takes its path
// from it, and it is destroyed last, after the database.
class BackupFilesTest : public ::testing::Test {
protected:
    // Leaves exactly sticker.dat and addrbook.dat in the folder, the starting point the listings
    // below count from. It uses EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    BackupFilesTest() : db(folder.Path(), folder.File("sticker.dat")) {
        EXPECT_TRUE(db.LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("1")));
        db.AddNote(2, 1);
        EXPECT_TRUE(db.SaveNotesDatabase());
        EXPECT_TRUE(db.CreateDefaultAddressBook());
    }
    // Sorted by name, so tests can compare whole lists and use fixed positions.
    QStringList Names() const { return QDir(folder.Path()).entryList(QDir::Files, QDir::Name); }

    TempFolder folder;
    ScriptedMessages messages;
    CNotesDatabase db;
};

TEST_F(BackupFilesTest, ExitBackupsCopyRotateAndKeepReceivedNotes) {
    // Ten of each kind is already the maximum used below, so one new backup of a kind must push
    // out its day 1.
    for (const QString& name : Series(NotesBackup, 10) + Series(BookBackup, 10))
        folder.Write(name, "older backup");
    // A received note answered "taken" and not yet imported waits for the next start.
    folder.Write("temp-1234567890.dat", "waiting note");
    folder.Write("temp-1.dat", "not ours");
    // Day 20 sorts after days 1 to 10, which makes the new backups the newest.
    const QDateTime now(QDate(2009, 3, 20), QTime(8, 5, 9));

    ASSERT_TRUE(DatabaseBackup::BackupNotesDatabase(db, "9.3", 10, now));
    ASSERT_TRUE(DatabaseBackup::BackupAddressBook(db, "9.3", 10, now));

    const QString notes = folder.File("backup_zarpine_9.3_2009-03-20--08-05-09.dat");
    const QString book = folder.File("backup-addrbook_9.3_2009-03-20--08-05-09.dat");
    // The backup is compared byte for byte with the saved file, still in its encrypted form.
    EXPECT_EQ(TempFolder::Read(notes), TempFolder::Read(folder.File("sticker.dat")));
    EXPECT_EQ(TempFolder::Read(book), TempFolder::Read(folder.File("addrbook.dat")));
    // In Qt's permission bits 0x0077 covers read, write and execute for the group and for others,
    // so none of these may be set on a backup.
    EXPECT_EQ(QFile::permissions(notes) & 0x0077, 0);
    const QStringList names = Names();
    EXPECT_FALSE(names.contains(NotesBackup(1)));
    EXPECT_FALSE(names.contains(BookBackup(1)));
    EXPECT_TRUE(names.contains(NotesBackup(2)));
    EXPECT_TRUE(names.contains("temp-1234567890.dat"));
    EXPECT_TRUE(names.contains("temp-1.dat"));
    EXPECT_EQ(names.size(), 10 + 10 + 4); // sticker.dat, addrbook.dat and the two temp files
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(BackupFilesTest, AFailedCopyMakesNoBackupAndRotatesNothing) {
    folder.Write(NotesBackup(1), "older backup");
    folder.Write("temp-1234567890.dat", "left behind");
    // Without its source file the copy has to fail.
    QFile::remove(folder.File("sticker.dat"));
    // A maximum of 0 would delete every notes backup if rotation still ran, so the surviving day 1
    // backup proves that a failed copy stops before it.
    EXPECT_FALSE(DatabaseBackup::BackupNotesDatabase(db, "9.3", 0, kTime));
    EXPECT_EQ(Names(), QStringList({"addrbook.dat", NotesBackup(1), "temp-1234567890.dat"}));
}

TEST_F(BackupFilesTest, BackupModeDecides) {
    db.SetProperty(attr::prop::kBackupMode, 0);
    // This call takes no time, so the test below compares the start of the names and leaves out
    // the date.
    DatabaseBackup::MakeExitBackups(db, "9.3");
    EXPECT_EQ(Names(), QStringList({"addrbook.dat", "sticker.dat"}));
    db.SetProperty(attr::prop::kBackupMode, 1);
    DatabaseBackup::MakeExitBackups(db, "9.3");
    const QStringList names = Names();
    // Stops here on a wrong count, since the next lines index into the list. Sorted, it holds
    // addrbook.dat, the address book backup, the notes backup and sticker.dat.
    ASSERT_EQ(names.size(), 4);
    EXPECT_TRUE(names[1].startsWith("backup-addrbook_9.3_"));
    EXPECT_TRUE(names[2].startsWith("backup_zarpine_9.3_"));
}

// A second copy kept within the same second never replaces the first.
TEST_F(BackupFilesTest, KeptDamagedCopiesNeverReplaceEachOther) {
    const QString path = folder.Write("sticker.dat", "damaged once");
    const QString first = DatabaseBackup::KeepDamagedCopy(path, Kind::Notes, "9.3", kTime);
    folder.Write("sticker.dat", "damaged twice");
    // Same file name, version and time as the first call, so only the number in the name can
    // differ: 1 is taken and the copy gets 2.
    const QString second = DatabaseBackup::KeepDamagedCopy(path, Kind::Notes, "9.3", kTime);
    EXPECT_EQ(first, folder.File("corrupted_9.3_sticker.dat_1_2009-03-14--08-05-09.dat"));
    EXPECT_EQ(second, folder.File("corrupted_9.3_sticker.dat_2_2009-03-14--08-05-09.dat"));
    EXPECT_EQ(TempFolder::Read(first), "damaged once");
    EXPECT_EQ(TempFolder::Read(second), "damaged twice");
}

} // namespace
} // namespace zarpine
