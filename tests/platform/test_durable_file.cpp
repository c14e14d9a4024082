/*
 * Puts files, links, pipes and folders in a real temporary folder, runs DurableFile on them and
 * then checks what is on disk. The static calls and the Open, Write, Commit sequence are both
 * exercised. Results are judged three ways: by the contents, by the mode, and by the list of
 * names, which would show a leftover working file. Each test makes its own TempFolder, so those
 * lists can be compared exactly.
 */
#include "platform/DurableFile.h"

#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zarpine {
namespace {

using test::TempFolder;

// Hidden and System bring in dot files, pipes and dangling links, which a plain file listing
// leaves out. Folders are not listed. Sorting by name lets two lists be compared with ==.
QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// lstat looks at the link itself, so a link swapped for a regular file changes the result. The
// mode carries the file type as well as the permission bits.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode;
}

// Whatever another user plants at the name is neither written through nor
// replaced: the write is refused and the planted thing stays as it was.
TEST(DurableFile, RefusesATargetThatIsNotARegularFile) {
    TempFolder folder;
    const QString victim = folder.Write(QStringLiteral("victim.txt"), "keep me");
    struct Case {
        const char* name;
        // A failed ASSERT inside one of these functions returns from that function only, so the
        // loop below still goes on with the case.
        void (*plant)(const QByteArray& path, const QByteArray& victim);
        DurableFile::Failure failure;
    };
    const Case cases[] = {
        {"link", [](const QByteArray& p, const QByteArray& v) { ASSERT_EQ(::symlink(v, p), 0); },
         DurableFile::Failure::NotRegularFile},
        {"dangling", [](const QByteArray& p, const QByteArray& v) { ASSERT_EQ(::symlink(v + "-no", p), 0); },
         DurableFile::Failure::NotRegularFile},
        {"fifo", [](const QByteArray& p, const QByteArray&) { ASSERT_EQ(::mkfifo(p, 0600), 0); },
         DurableFile::Failure::NotRegularFile},
        {"folder", [](const QByteArray& p, const QByteArray&) { ASSERT_EQ(::mkdir(p, 0700), 0); },
         DurableFile::Failure::System},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = folder.File(QString::fromLatin1(c.name));
        c.plant(QFile::encodeName(target), QFile::encodeName(victim));
        // Both baselines are taken after planting, so they include the planted thing. The folder
        // is shared and fills up from case to case; the planted folder is missing from Names, and
        // only its mode is compared.
        const mode_t planted = ModeOf(target);
        const QStringList before = Names(folder.Path());

        DurableFile file(target);
        EXPECT_FALSE(file.Open());
        EXPECT_EQ(file.LastFailure(), c.failure);
        EXPECT_FALSE(DurableFile::WriteWhole(target, "new"));
        EXPECT_FALSE(DurableFile::Copy(victim, target));
        EXPECT_FALSE(DurableFile::Replace(victim, target));

        EXPECT_EQ(ModeOf(target), planted);
        EXPECT_EQ(Names(folder.Path()), before);
        // The victim is the link's target and also the source of Copy and Replace, so this catches
        // both a write through the link and a source consumed by a refused Replace.
        EXPECT_EQ(TempFolder::Read(victim), "keep me");
    }
}

TEST(DurableFile, ReplacesARegularFileWithAnOwnerOnlyOneAndLeavesNothingElse) {
    TempFolder folder;
    const QString target = folder.Write(QStringLiteral("data.dat"), "old");
    // The old file starts as 0604, so the 0600 expected below shows that its mode is not carried
    // over.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(DurableFile::WriteWhole(target, "new contents"));
    EXPECT_EQ(TempFolder::Read(target), "new contents");
    EXPECT_EQ(ModeOf(target) & 07777, 0600u);
    EXPECT_EQ(Names(folder.Path()), QStringList{QStringLiteral("data.dat")});

    const QString copy = folder.File(QStringLiteral("copy.dat"));
    ASSERT_TRUE(DurableFile::Copy(target, copy));
    EXPECT_EQ(TempFolder::Read(copy), "new contents");
    EXPECT_EQ(ModeOf(copy) & 07777, 0600u);
}

// As when written in place: a file its owner made read-only stays.
TEST(DurableFile, AReadOnlyTargetStays) {
    // Permission checks go by the effective user, and for root the EACCES expected below would not
    // occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every file";
    TempFolder folder;
    const QString target = folder.Write(QStringLiteral("data.dat"), "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner));
    DurableFile file(target);
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(file.Error(), EACCES);
    EXPECT_EQ(TempFolder::Read(target), "old");
}

TEST(DurableFile, KeepLeavesAnExistingTargetAlone) {
    TempFolder folder;
    const QString target = folder.Write(QStringLiteral("kept.dat"), "first");
    EXPECT_FALSE(DurableFile::WriteWhole(target, "second", DurableFile::Existing::Keep));
    EXPECT_EQ(TempFolder::Read(target), "first");
    const QString fresh = folder.File(QStringLiteral("fresh.dat"));
    EXPECT_TRUE(DurableFile::WriteWhole(fresh, "third", DurableFile::Existing::Keep));
    EXPECT_EQ(TempFolder::Read(fresh), "third");
    // Just kept.dat and fresh.dat: the refused write left no third file.
    EXPECT_EQ(Names(folder.Path()).size(), 2);
}

TEST(DurableFile, APipeAsTheSourceOfACopyFailsAtOnce) {
    TempFolder folder;
    const QString pipe = folder.File(QStringLiteral("pipe"));
    // No process has the other end open, so a plain blocking open for reading would hang here
    // instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(DurableFile::Copy(pipe, folder.File(QStringLiteral("out.dat"))));
    EXPECT_FALSE(
        DurableFile::Copy(folder.File(QStringLiteral("absent")), folder.File(QStringLiteral("out.dat"))));
    EXPECT_EQ(Names(folder.Path()), QStringList{QStringLiteral("pipe")});
}

// A write cut short (here by the file-size limit) leaves the old file whole
// and no new file behind.
TEST(DurableFile, AFailedWriteLeavesTheOldFile) {
    TempFolder folder;
    const QString target = folder.Write(QStringLiteral("data.dat"), "old");
    {
        // The inner block destroys the DurableFile before the folder is listed, so its cleanup
        // counts in the result.
        DurableFile file(target);
        bool opened = false;
        bool written = true;
        {
            // The limit covers only Open and Write. Their results are kept in variables and
            // checked once it has ended, so the test's own output is not subject to it.
            const test::FileSizeLimit limit(100);
            opened = file.Open();
            written = file.Write(std::string(1000, 'x').data(), 1000);
        }
        EXPECT_TRUE(opened);
        EXPECT_FALSE(written);
        EXPECT_EQ(file.Error(), EFBIG);
        // What was written so far never replaces the old file.
        EXPECT_FALSE(file.Commit());
        // The error from the failed write is still the one reported after Commit refuses.
        EXPECT_EQ(file.Error(), EFBIG);
    }
    EXPECT_EQ(TempFolder::Read(target), "old");
    EXPECT_EQ(Names(folder.Path()), QStringList{QStringLiteral("data.dat")});
}

} // namespace
} // namespace zarpine
