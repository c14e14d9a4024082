/*
 * Starts a DataFolder against a temporary folder and a MemoryRegistry and checks which folder it
 * picks, how it reads the version line and what happens to databases left by another version. Each
 * test makes its TempFolder before asking for UserFolder(), whose path is expected below it;
 * cutting the temporary path and one slash off gives the relative name that temp.Write takes.
 * PrepareDataFolder() fills the path and version fields, and WriteVersionFile() then stores the
 * line that lets the next prepare report no change.
 */
#include "shell/DataFolder.h"

#include "platform/MemoryRegistry.h"
#include "platform/Paths.h"

#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include "support/UnusualFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace zarpine;

namespace {

QString UserFolder() {
    return Paths::Join(Paths::DataHome(), QStringLiteral("Kestrane/Zrp"));
}

// Sorted by name, so tests can rely on the order: the copy named after addrbook comes before the
// one named after zarpine.
QStringList OldCopies(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("old_v_*")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(DataFolder, FirstStartCreatesTheFolderAndReportsAChange) {
    test::TempFolder temp;
    MemoryRegistry registry;
    DataFolder folder(registry);
    EXPECT_EQ(folder.PrepareDataFolder(), DataFolder::Result::VersionChanged);
    EXPECT_EQ(folder.dataFolder, UserFolder());
    EXPECT_EQ(folder.notesDbPath, UserFolder() + QStringLiteral("/sticker.dat"));
    EXPECT_EQ(folder.perUserNotesDbPath, folder.notesDbPath);
    EXPECT_EQ(folder.recordedVersion, QStringLiteral("unknown"));
    EXPECT_TRUE(OldCopies(folder.dataFolder).isEmpty());
    // In Qt's permission flags the mask 0x0077 covers the group digit (0x0070) and the digit for
    // others (0x0007); the owner's bits lie higher and are left out of the check.
    EXPECT_EQ(QFile::permissions(UserFolder()) & 0x0077, 0); // nobody else reads it

    ASSERT_TRUE(folder.WriteVersionFile());
    EXPECT_EQ(test::TempFolder::Read(folder.versionFilePath), QByteArray("###9.3###1###"));
    EXPECT_EQ(folder.PrepareDataFolder(), DataFolder::Result::VersionUnchanged);
}

TEST(DataFolder, VersionLines) {
    struct Case {
        QByteArray line;
        const char* version;
        const char* flag;
    };
    // A line that cannot be used is no failure: the start goes on with "unknown" and "-" and
    // reports a change. Blanks and the line end around the markers are dropped, and the flag need
    // not be a digit. The last entry gives its length, 11, because its first byte is zero and
    // would otherwise end the text.
    const Case cases[] = {
        {"###9.2###1###", "9.2", "1"},
        {"  ###9.2###1###\r\n", "9.2", "1"},
        {"###8.0###x###", "8.0", "x"},
        {"##9.2###1###", "unknown", "-"}, // does not begin with ###
        {"###9.2###1##", "unknown", "-"}, // does not end with ###
        {"###9###1###", "unknown", "-"},  // 11 characters: too short
        {"", "unknown", "-"},
        {"###../../x###1###", "unknown", "-"}, // a name piece may not leave the folder
        {QByteArray("\x00\xff\xfe garbage", 11), "unknown", "-"},
    };
    for (const Case& c : cases) {
        test::TempFolder temp;
        MemoryRegistry registry;
        DataFolder folder(registry);
        QDir().mkpath(UserFolder());
        // With a temporary path of 6 characters such as /tmp/t, mid(7) turns /tmp/t/x/Kestrane/Zrp
        // into x/Kestrane/Zrp.
        temp.Write(UserFolder().mid(temp.Path().size() + 1) + QStringLiteral("/version.dat"), c.line);
        EXPECT_EQ(folder.PrepareDataFolder(), DataFolder::Result::VersionChanged) << c.line.constData();
        EXPECT_EQ(folder.recordedVersion, QString::fromUtf8(c.version)) << c.line.constData();
        EXPECT_EQ(folder.recordedFlag, QString::fromUtf8(c.flag)) << c.line.constData();
    }
}

TEST(DataFolder, OldDatabasesAreSetAsideAfterAVersionChange) {
    test::TempFolder temp;
    MemoryRegistry registry;
    const QString rel = UserFolder().mid(temp.Path().size() + 1);
    temp.Write(rel + QStringLiteral("/version.dat"), "###9.2###1###");
    temp.Write(rel + QStringLiteral("/sticker.dat"), "notes");
    temp.Write(rel + QStringLiteral("/addrbook.dat"), "contacts");
    DataFolder folder(registry);
    ASSERT_EQ(folder.PrepareDataFolder(), DataFolder::Result::VersionChanged);
    const QStringList old = OldCopies(folder.dataFolder);
    ASSERT_EQ(old.size(), 2);
    // The name is put together from the recorded version and flag, here 9.2 and 1, with the
    // database's name between them; sticker.dat appears as zarpine.
    EXPECT_TRUE(old[0].startsWith(QStringLiteral("old_v_9.2_addrbook_1_"))) << old[0].toStdString();
    EXPECT_TRUE(old[1].startsWith(QStringLiteral("old_v_9.2_zarpine_1_"))) << old[1].toStdString();
    EXPECT_TRUE(old[1].endsWith(QStringLiteral(".dat")));
    EXPECT_EQ(test::TempFolder::Read(Paths::Join(folder.dataFolder, old[1])), QByteArray("notes"));
    EXPECT_FALSE(QFile::exists(folder.notesDbPath));
    EXPECT_FALSE(QFile::exists(folder.addressBookPath));
}

TEST(DataFolder, SharedDatabaseWhenDatabaseIsZero) {
    struct Case {
        const char* database;
        bool shared;
    };
    // Only the exact text 0 selects the shared folder. 00 does not count as zero, and null stands
    // for a value that is never written, which also means the user's own folder.
    for (const Case c : {Case{"0", true}, Case{"1", false}, Case{"00", false}, Case{nullptr, false}}) {
        test::TempFolder temp;
        MemoryRegistry registry;
        const QString shared = temp.File(QStringLiteral("shared"));
        QDir().mkpath(shared);
        // The value names the database file, and the data folder is the folder that holds it.
        registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue,
                             shared + QStringLiteral("/sticker.dat"));
        if (c.database)
            registry.WriteString(RegistryScope::Machine, kZarpineVersionKey, kDatabaseValue,
                                 QString::fromUtf8(c.database));
        DataFolder folder(registry);
        ASSERT_NE(folder.PrepareDataFolder(), DataFolder::Result::Failure);
        EXPECT_EQ(folder.dataFolder, c.shared ? shared : UserFolder()) << c.database;
        EXPECT_EQ(folder.addressBookPath, Paths::Join(folder.dataFolder, QStringLiteral("addrbook.dat")));
        // The per-user folder stays known even when the shared one is in use.
        EXPECT_EQ(folder.perUserDataFolder, UserFolder());
    }
}

TEST(DataFolder, UnwritableFolderFailsWithoutDeletingAnything) {
    // Permission bits do not stop root, so the start would succeed and prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    test::TempFolder temp;
    MemoryRegistry registry;
    const QString rel = UserFolder().mid(temp.Path().size() + 1);
    temp.Write(rel + QStringLiteral("/version.dat"), "###9.2###1###");
    temp.Write(rel + QStringLiteral("/sticker.dat"), "notes");
    // Read and execute still let the version line be read, but renaming the databases needs write
    // permission on the folder.
    QFile::setPermissions(UserFolder(), QFile::ReadOwner | QFile::ExeOwner);
    DataFolder folder(registry);
    EXPECT_EQ(folder.PrepareDataFolder(), DataFolder::Result::Failure);
    QFile::setPermissions(UserFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(test::TempFolder::Read(folder.notesDbPath), QByteArray("notes"));
}

// The version file is replaced whole: a write that fails part-way (here the
// file-size limit) leaves the old line, never an empty file that would set
// the whole database aside at the next start; a link planted at its name is
// refused and not followed.
TEST(DataFolder, TheVersionFileHoldsTheOldLineOrTheNewOne) {
    test::TempFolder temp;
    MemoryRegistry registry;
    DataFolder folder(registry);
    ASSERT_EQ(folder.PrepareDataFolder(), DataFolder::Result::VersionChanged);
    const QString rel = UserFolder().mid(temp.Path().size() + 1);
    temp.Write(rel + QStringLiteral("/version.dat"), "###9.2###1###");

    bool written = true;
    {
        // The line has 13 characters, so a limit of 5 bytes breaks the write in the middle. The
        // block ends the limit before anything else is written.
        const test::FileSizeLimit limit(5);
        written = folder.WriteVersionFile();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(test::TempFolder::Read(folder.versionFilePath), QByteArray("###9.2###1###"));

    const QString victim = temp.Write(QStringLiteral("victim.txt"), "keep me");
    QFile::remove(folder.versionFilePath);
    ASSERT_TRUE(QFile::link(victim, folder.versionFilePath));
    EXPECT_FALSE(folder.WriteVersionFile());
    EXPECT_EQ(test::TempFolder::Read(victim), QByteArray("keep me"));
    QFile::remove(folder.versionFilePath);

    ASSERT_TRUE(folder.WriteVersionFile());
    EXPECT_EQ(test::TempFolder::Read(folder.versionFilePath), QByteArray("###9.3###1###"));
    // No temporary file from the failed or refused write stays behind.
    EXPECT_EQ(QDir(folder.dataFolder).entryList(QDir::Files), QStringList{QStringLiteral("version.dat")});
}

// A version file that is no regular file of ours, or far too long for its one
// line, fails the start (as one that cannot be opened does): nothing waits on
// it, nothing reads it without end and no database is set aside.
TEST(DataFolder, AVersionFileThatIsNotARegularFileFailsTheStartAndMovesNothing) {
    using test::Unusual;
    for (const Unusual kind :
         {Unusual::Pipe, Unusual::Device, Unusual::Folder, Unusual::Link, Unusual::Oversize}) {
        SCOPED_TRACE(test::NameOf(kind));
        test::TempFolder temp;
        MemoryRegistry registry;
        const QString rel = UserFolder().mid(temp.Path().size() + 1);
        const QString good = temp.Write(QStringLiteral("good.dat"), "###9.2###1###");
        temp.Write(rel + QStringLiteral("/sticker.dat"), "notes");
        const QString version = UserFolder() + QStringLiteral("/version.dat");
        // Without the odd file the folder would hold no version line at all, which is a normal
        // start with a change and not the failure meant here.
        ASSERT_TRUE(test::MakeUnusual(kind, version, good, 1024 * 1024));
        DataFolder folder(registry);
        EXPECT_EQ(folder.PrepareDataFolder(), DataFolder::Result::Failure);
        EXPECT_EQ(test::TempFolder::Read(folder.notesDbPath), QByteArray("notes"));
        EXPECT_TRUE(OldCopies(UserFolder()).isEmpty());
        // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
        // well: the entry itself must still be there.
        EXPECT_TRUE(QFileInfo(version).exists() || QFileInfo(version).isSymLink());
    }
}
