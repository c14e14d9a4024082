/*
 * Checks IniRegistry through the files it keeps: machine values live in an ini file, a system one
 * or the user's own, and values below kRunKey become desktop entries for autostart. Each test
 * creates its TempFolder first, because the paths that the registry and Paths then give are
 * expected to lie below it.
 */
#include "platform/IniRegistry.h"
#include "platform/Paths.h"

#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zarpine;

TEST(IniRegistry, PerUserInstallationWinsOverTheSystemOne) {
    test::TempFolder temp;
    const QString system = Paths::Join(Paths::ConfigDirs().first(), QStringLiteral("Kestrane/Zarpine.ini"));
    // Write takes a path relative to the temporary folder, so the folder and its slash are cut
    // off: with "/tmp/t", mid(7) turns "/tmp/t/etc/a.ini" into "etc/a.ini".
    temp.Write(system.mid(temp.Path().size() + 1),
               "[Software\\Kestrane\\Zarpine]\nDat Path=/system/sticker.dat\n");
    IniRegistry registry;
    EXPECT_EQ(registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue),
              QStringLiteral("/system/sticker.dat"));

    // The same registry object must now find nothing, so a value it read earlier may not be served
    // again.
    ASSERT_TRUE(QFile::remove(system));
    EXPECT_FALSE(registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue));
    ASSERT_TRUE(
        registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue, QStringLiteral("/u/s.dat")));
    EXPECT_EQ(IniRegistry::MachineFile(), IniRegistry::PerUserMachineFile());
    EXPECT_EQ(registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue),
              QStringLiteral("/u/s.dat"));
}

TEST(IniRegistry, ValuesLongerThan255BytesCannotBeRead) {
    test::TempFolder temp;
    IniRegistry registry;
    const QString longPath = QStringLiteral("/") + QString(300, QLatin1Char('a'));
    EXPECT_FALSE(registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue, longPath));
    // The file is written past the registry, so that the limit on reading is tested apart from the
    // refused write.
    temp.Write(IniRegistry::PerUserMachineFile().mid(temp.Path().size() + 1),
               "[Software\\Kestrane\\Zarpine]\nDat Path=" + longPath.toUtf8() + "\n");
    EXPECT_FALSE(registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue));
}

TEST(IniRegistry, AutostartValuesAreDesktopEntries) {
    test::TempFolder temp;
    IniRegistry registry;
    const QString command = QStringLiteral("/opt/my \"odd\" $dir/zarpine");
    ASSERT_TRUE(registry.WriteString(RegistryScope::User, kRunKey, QStringLiteral("Zarpine"), command));
    const QString entry = IniRegistry::AutostartFile(QStringLiteral("Zarpine"));
    EXPECT_TRUE(entry.endsWith(QStringLiteral("/autostart/zarpine.desktop")));
    const QByteArray text = test::TempFolder::Read(entry);
    // Without the C++ escapes the line is Exec="/opt/my \"odd\" \$dir/zarpine": quoted as a whole,
    // with a backslash before each inner quote and the dollar sign.
    EXPECT_TRUE(text.contains("Exec=\"/opt/my \\\"odd\\\" \\$dir/zarpine\"")) << text.constData();
    EXPECT_EQ(registry.ReadString(RegistryScope::User, kRunKey, QStringLiteral("Zarpine")), command);
    EXPECT_TRUE(registry.DeleteValue(RegistryScope::User, kRunKey, QStringLiteral("Zarpine")));
    EXPECT_FALSE(QFile::exists(entry));
    // A value name cannot reach outside the autostart folder.
    EXPECT_TRUE(
        IniRegistry::AutostartFile(QStringLiteral("../../x")).contains(QStringLiteral("/autostart/")));
    EXPECT_FALSE(IniRegistry::AutostartFile(QStringLiteral("../../x")).contains(QStringLiteral("/../")));
}
