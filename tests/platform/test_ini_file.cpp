/*
 * Checks IniFile on text held in memory. One test parses a text with broken lines and looks values
 * up in it; the other sets values, serializes them and compares what a second parse finds.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

using zarpine::IniFile;

TEST(IniFile, ReadsSectionsCaseInsensitivelyAndSkipsGarbage) {
    // The section with the unclosed header has a "Dat Path" of its own, which must not replace the
    // one read before it.
    const QByteArray text = "garbage before any section\n"
                            "[Software\\Kestrane\\Zarpine]\n"
                            "Dat Path = /srv/notes/sticker.dat \n"
                            "no equals sign here\n"
                            "=value without a name\n"
                            "[broken header\n"
                            "Dat Path=/not/this/one\n"
                            "[software\\kestrane\\zarpine\\version]\n"
                            "Database=0\r\n"
                            "bin\0ary=1\n";
    const IniFile ini = IniFile::Parse(QByteArray(text.constData(), text.size()));
    // Section and name differ in case from the text, and the blanks around the value are gone.
    EXPECT_EQ(ini.Value(QStringLiteral("SOFTWARE\\Kestrane\\Zarpine"), QStringLiteral("dat path")),
              QStringLiteral("/srv/notes/sticker.dat"));
    // That line ends in "\r\n"; the "\r" must not become part of the value.
    EXPECT_EQ(ini.Value(QStringLiteral("Software\\Kestrane\\Zarpine\\Version"), QStringLiteral("Database")),
              QStringLiteral("0"));
    EXPECT_FALSE(ini.Value(QStringLiteral("Software\\Kestrane\\Zarpine\\Version"), QStringLiteral("bin")));
}

TEST(IniFile, WritesWhatItReadsBack) {
    IniFile ini;
    ini.SetValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("multi\nline"));
    // "x" and "X" are one entry, so this replaces the value above.
    ini.SetValue(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("replaced"));
    ini.SetValue(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
    const IniFile again = IniFile::Parse(ini.Serialize());
    EXPECT_EQ(again.Value(QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("replaced"));
    EXPECT_EQ(again.Value(QStringLiteral("B"), QStringLiteral("y")), QStringLiteral("2"));
    EXPECT_EQ(again.Serialize(), ini.Serialize());
}
