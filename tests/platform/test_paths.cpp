#include "platform/Paths.h"

#include <gtest/gtest.h>

using zarpine::Paths;

TEST(Paths, SplitsAtEitherSeparator) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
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
    EXPECT_TRUE(Paths::DataHome().endsWith(QStringLiteral("/.local/share")));
    qputenv("XDG_DATA_HOME", saved);
}
