/*
 * Runs one table of unusual files through two layers: FileReader directly, then IniFile and
 * IniRegistry on the per-user machine file. The table gives the expected result with links
 * followed and with links refused. The first test checks both columns, while the second uses the
 * follow column to decide whether loading, reading and writing a value should succeed.
 */
#include "platform/FileReader.h"
#include "platform/IniFile.h"
#include "platform/IniRegistry.h"

#include "support/TempFolder.h"
#include "support/UnusualFile.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zarpine {
namespace {

using test::Unusual;

constexpr std::int64_t kLimit = 4096;

struct Case {
    Unusual kind;
    FileReader::Whole follow; // with links followed
    FileReader::Whole refuse; // with links refused
};

// Only the link tells the two columns apart: followed, it reads the good file behind it; refused,
// it counts as not regular.
const Case kCases[] = {
    {Unusual::Pipe, FileReader::Whole::NotRegular, FileReader::Whole::NotRegular},
    {Unusual::Device, FileReader::Whole::NotRegular, FileReader::Whole::NotRegular},
    {Unusual::Folder, FileReader::Whole::NotRegular, FileReader::Whole::NotRegular},
    {Unusual::Link, FileReader::Whole::Read, FileReader::Whole::NotRegular},
    {Unusual::Oversize, FileReader::Whole::TooLarge, FileReader::Whole::TooLarge},
};

mode_t ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode;
}

// Nothing that is not a regular file is waited on or read without end.
TEST(FileReader, ReadsOnlyRegularFilesUpToTheLimit) {
    test::TempFolder temp;
    const QString good = temp.Write(QStringLiteral("good.txt"), "[A]\nx=1\n");
    QByteArray bytes;
    EXPECT_EQ(FileReader::ReadWholeFile(good, kLimit, bytes, FileReader::Links::Refuse),
              FileReader::Whole::Read);
    EXPECT_EQ(bytes, QByteArray("[A]\nx=1\n"));
    // A missing file is Failed, distinct from NotRegular, which is for something that exists but
    // has the wrong type.
    EXPECT_EQ(FileReader::ReadWholeFile(temp.File(QStringLiteral("absent")), kLimit, bytes),
              FileReader::Whole::Failed);
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(test::NameOf(c.kind));
        const QString path = temp.File(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(test::MakeUnusual(c.kind, path, good, kLimit + 1));
        // The buffer is filled before each call so that a failed read must empty it; otherwise old
        // bytes could pass for file contents. The good file is not empty, so an empty buffer can
        // only mean failure.
        bytes = "stale";
        EXPECT_EQ(FileReader::ReadWholeFile(path, kLimit, bytes, FileReader::Links::Follow), c.follow);
        EXPECT_EQ(bytes.isEmpty(), c.follow != FileReader::Whole::Read);
        bytes = "stale";
        EXPECT_EQ(FileReader::ReadWholeFile(path, kLimit, bytes, FileReader::Links::Refuse), c.refuse);
        EXPECT_EQ(bytes.isEmpty(), c.refuse != FileReader::Whole::Read);
    }
}

// The installation file: one that cannot be read gives no values, and a value
// written is refused rather than replacing that file by one holding it alone.
TEST(FileReader, AnInstallationFileThatIsNotARegularFileIsNeitherReadNorReplaced) {
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(test::NameOf(c.kind));
        test::TempFolder temp;
        // The link case leads to this file, so it has to hold the very key and value that the
        // registry is asked for below.
        const QString good = temp.Write(QStringLiteral("good%1.ini").arg(++n),
                                        "[Software\\Kestrane\\Zarpine]\nDat Path=/a.dat\n");
        const QString path = IniRegistry::PerUserMachineFile();
        // Only the parent folder is made here, since the path itself must stay free for the
        // unusual file.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(test::MakeUnusual(c.kind, path, good, IniFile::kMaxFileSize + 1));
        const mode_t before = ModeOf(path);
        // True for the link alone, so a link at this path is expected to load, give its value and
        // accept a write, while the other four kinds fail all three.
        const bool readable = c.follow == FileReader::Whole::Read;
        EXPECT_EQ(IniFile::Load(path).has_value(), readable);
        IniRegistry registry;
        EXPECT_EQ(registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue).has_value(),
                  readable);
        EXPECT_EQ(registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue,
                                       QStringLiteral("/b.dat")),
                  readable);
        if (!readable) {
            // The mode includes the file type, so a pipe, device or folder replaced by a regular
            // file would show here. After a successful write through the link nothing is compared.
            EXPECT_EQ(ModeOf(path), before);
        }
    }
}

} // namespace
} // namespace zarpine
