// Saving onto a data folder that is full or read-only: a message, the old
// file untouched, the changes kept in memory and saved once the folder can
// take them again. The folder is a small tmpfs of its own, so mounting needs
// root; elsewhere the tests are skipped.
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

namespace zarpine {
namespace {

// Used for the first mount and for each remount, so size and mode stay the same.
constexpr const char* kOptions = "size=1m,mode=0700";

// A tmpfs of 1 MiB mounted on a folder for the life of the object.
class SmallVolume {
public:
    // A failed mount does not throw: the reason is kept in error for SetUp to show when it skips
    // the test.
    explicit SmallVolume(const QString& folder) : path(QFile::encodeName(folder)) {
        QDir().mkpath(folder);
        if (::mount("tmpfs", path.constData(), "tmpfs", 0, kOptions) == 0)
            mounted = true;
        else
            error = std::strerror(errno);
    }
    // MNT_DETACH takes the volume out of the folder tree at once, even if a file on it is still
    // open.
    ~SmallVolume() {
        if (mounted)
            ::umount2(path.constData(), MNT_DETACH);
    }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    // A remount changes the flags of the volume already there and ignores source and type, hence
    // the null pointers. The kernel refuses the change to read-only while a file on the volume is
    // open for writing.
    bool SetReadOnly(bool readOnly) {
        return ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                       kOptions) == 0;
    }

    bool mounted = false;
    std::string error;

private:
    QByteArray path;
};

enum class Fault { Full, ReadOnly };

struct Case {
    const char* name;
    Fault fault;
};

class SaveSpaceTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (!volume.mounted)
            GTEST_SKIP() << "cannot mount a tmpfs for the data folder (" << volume.error
                         << "); these tests need root";
    }

    // Writes zeros until the volume is full.
    void Fill() {
        QFile filler(fillerPath);
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, '\0');
        // Flushing after each block pushes it out of QFile's buffer, so lack of space shows at
        // once. At most 16 blocks of 64 KiB fit in 1 MiB, and fewer with the database there.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    void Break() {
        if (GetParam().fault == Fault::Full)
            Fill();
        else
            ASSERT_TRUE(volume.SetReadOnly(true));
    }

    void Repair() {
        if (GetParam().fault == Fault::Full)
            ASSERT_TRUE(QFile::remove(fillerPath));
        else
            ASSERT_TRUE(volume.SetReadOnly(false));
    }

    // The order of these members matters: folder is built from temp, and volume mounts on folder.
    // Destruction runs backwards, so the volume is unmounted before temp goes.
    test::TempFolder temp;
    QString folder = temp.File(QStringLiteral("data"));
    SmallVolume volume{folder};
    QString fillerPath = QDir(folder).filePath(QStringLiteral("filler"));
    ScriptedMessages boxes;
};

TEST_P(SaveSpaceTest, FailedSaveKeepsTheOldFileAndTheChangesUntilTheFolderTakesThem) {
    const QString dbPath = QDir(folder).filePath(QStringLiteral("sticker.dat"));
    CNotesDatabase db(folder, dbPath);
    db.Initialize();
    ASSERT_TRUE(db.LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("1")));
    const int first = db.AddNote(2, 1);
    db.SetNoteAttribute(first, attr::note::kTitle, "saved before");
    ASSERT_TRUE(db.SaveNotesDatabase());
    const QByteArray before = test::TempFolder::Read(dbPath);

    // A change larger than the room a full volume leaves.
    const int second = db.AddNote(2, 1);
    db.SetNoteAttribute(second, attr::note::kTitle, "made while the folder is broken");
    // The body is 204,808 bytes: too much for the full volume, yet only about a fifth of the 1
    // MiB, so it can be saved once the filler is gone.
    const std::string body = "{\\rtf1 " + std::string(200 * 1024, 'x') + "}";
    db.SetNoteBody(second, body);
    Break();
    // Cleared after the break, so that the count below holds only the boxes of the failed save.
    boxes.Clear();

    EXPECT_FALSE(db.SaveNotesDatabase());
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown().front().title, QStringLiteral("Error"));
    EXPECT_EQ(test::TempFolder::Read(dbPath), before);
    EXPECT_EQ(db.GetNoteAttribute(second, attr::note::kTitle), "made while the folder is broken");

    Repair();
    boxes.Clear();
    // Nothing is set again before this save, so what it writes must come from what the database
    // kept in memory.
    ASSERT_TRUE(db.SaveNotesDatabase());
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(db.SaveFilePath()));
    // A second object reads the file from disk, so the checks below cannot be met from the first
    // one's memory.
    CNotesDatabase reread(folder, dbPath);
    reread.Initialize();
    ASSERT_TRUE(reread.LoadNotesDatabase());
    EXPECT_EQ(reread.GetNoteAttribute(first, attr::note::kTitle), "saved before");
    EXPECT_EQ(reread.GetNoteAttribute(second, attr::note::kTitle), "made while the folder is broken");
    EXPECT_NE(reread.GetNoteBody(second).find(body), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveSpaceTest,
                         ::testing::Values(Case{"Full", Fault::Full}, Case{"ReadOnly", Fault::ReadOnly}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace zarpine
