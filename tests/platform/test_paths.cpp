/*
 * Checks how paths are split, the default data folder and the choice of the runtime folder. For
 * the last, RuntimeBase points the environment at a fresh base folder, each case puts something at
 * the place RuntimeFolder will pick, and the result is either that folder with private permissions
 * or a reason for refusing it. SingleInstance must then refuse for the same reason.
 */
#include "platform/Paths.h"
#include "platform/SingleInstance.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

using zarpine::Paths;

TEST(Paths, SplitsAtEitherSeparator) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The last separator of either kind splits the path, so the mixed one gives "/home/me" and
    // "mixed.txt". Without a separator the folder is empty and the whole text is the name.
    const Case cases[] = {
        {"C:\\Users\\me\\notes.txt", "C:\\Users\\me", "notes.txt"},
        {"/home/me/a.txt", "/home/me", "a.txt"},
        {"/home/me\\mixed.txt", "/home/me", "mixed.txt"},
        {"plain", "", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paths::FolderOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(Paths::FileNameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }
}

TEST(Paths, IgnoresRelativeXdgValues) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "relative/path");
    // XDG paths have to be absolute; a relative one is passed over for the default below the home
    // folder.
    EXPECT_TRUE(Paths::DataHome().endsWith(QStringLiteral("/.local/share")));
    qputenv("XDG_DATA_HOME", saved);
}

namespace {

// The temporary folder and XDG_RUNTIME_DIR of one test; the old values come back.
class RuntimeBase {
public:
    explicit RuntimeBase(const QString& base)
        : savedTmp(qgetenv("TMPDIR")), savedRuntime(qgetenv("XDG_RUNTIME_DIR")) {
        QDir().mkpath(base);
        qputenv("TMPDIR", base.toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
        // For user 1000 this is BASE/zarpine-1000. The folder is only named here, not made: what
        // stands at that place is up to the test case.
        folder = base + QStringLiteral("/zarpine-") + QString::number(::getuid());
    }
    ~RuntimeBase() {
        qputenv("TMPDIR", savedTmp);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }
    QString folder;

private:
    QByteArray savedTmp;
    QByteArray savedRuntime;
};

} // namespace

TEST(Paths, RuntimeFolderBelowTheTemporaryFolderIsTheUsersAlone) {
    zarpine::test::TempFolder temp;
    struct Case {
        const char* what;
        std::function<bool(const QByteArray&)> prepare; // false: this machine cannot set it up
        const char* reason;                             // empty: the folder is used
    } cases[] = {
        {"missing", [](const QByteArray&) { return true; }, ""},
        {"already private", [](const QByteArray& f) { return ::mkdir(f.constData(), 0700) == 0; }, ""},
        {"open to others",
         [](const QByteArray& f) {
             // The umask can take bits away from the mode given to mkdir, so chmod sets the open
             // permissions afterwards.
             return ::mkdir(f.constData(), 0700) == 0 && ::chmod(f.constData(), 0777) == 0;
         },
         "is open to other users"},
        {"a link to a private folder",
         [](const QByteArray& f) {
             // The target is private itself, so the link is the only ground for a refusal.
             const QByteArray target = f + "-target";
             return ::mkdir(target.constData(), 0700) == 0 &&
                    ::symlink(target.constData(), f.constData()) == 0;
         },
         "is a symbolic link"},
        {"a file", [](const QByteArray& f) { return QFile(QFile::decodeName(f)).open(QIODevice::WriteOnly); },
         "is not a folder"},
        {"another user's",
         [](const QByteArray& f) {
             // Only root can give a folder away.
             return ::mkdir(f.constData(), 0700) == 0 && ::chown(f.constData(), 65534, 65534) == 0;
         },
         "belongs to another user"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has a base of its own (base0, base1 and so on), so nothing left by one can
        // affect the next. The destructor restores the environment after each round, also on
        // continue.
        RuntimeBase base(temp.File(QStringLiteral("base%1").arg(n++)));
        if (!c.prepare(QFile::encodeName(base.folder))) {
            std::cout << "skipped on this machine: " << c.what << "\n";
            continue;
        }
        QString why;
        const QString folder = Paths::RuntimeFolder(&why);
        if (*c.reason == '\0') {
            EXPECT_EQ(folder, base.folder) << c.what;
            // lstat looks at the entry itself and would not follow a link. In the "missing" case
            // nothing was prepared, so RuntimeFolder must have made the folder, with exactly 0700.
            struct stat info {};
            ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0) << c.what;
            EXPECT_EQ(info.st_mode & 0777, 0700u) << c.what;
            continue;
        }
        EXPECT_TRUE(folder.isEmpty()) << c.what;
        EXPECT_TRUE(why.contains(base.folder)) << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.reason))) << why.toStdString();
        // The lock is never taken there: the program says why and ends.
        zarpine::SingleInstance instance(QStringLiteral("ZarpineClientMutex"));
        EXPECT_EQ(instance.Acquire(0, 0, 0), zarpine::SingleInstance::Result::Refused) << c.what;
        // The base is still in force, so both classes judge the same folder and the texts must
        // match word for word.
        EXPECT_EQ(instance.ErrorText(), why);
    }
}
