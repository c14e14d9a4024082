/*
 * Checks the encrypted file format and how its failures are reported. FileCipher cuts text into
 * 32-byte blocks, fills the last with spaces and encrypts them with a key and an IV given as hex
 * texts, which come from the selected role or are set directly. The same work is done on files and
 * in memory, and the tests compare both. The fixture swaps in an empty in-memory registry, so
 * built-in keys apply until a test writes a setting, and it records message boxes so that a
 * failure can be matched with the exact text shown.
 */
#include "platform/MemoryRegistry.h"
#include "platform/PictureIds.h"
#include "platform/ScriptedMessages.h"
#include "platform/Services.h"
#include "storage/FileCipher.h"
#include "storage/KeyRoles.h"
#include "storage/Rijndael256.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zarpine {
namespace {

using test::TempFolder;

// Registry path, in the machine scope, under which the role key and IV texts are looked up.
const QString kKeysKey = QStringLiteral("Software\\Kestrane\\Zarpine\\Keys");
// 64 hex digits, as a 256-bit key needs, with capitals in the first half and small letters in the
// second, so both forms pass through the parser.
const std::string kOtherKey = "00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff";

// Copies by length, so NUL bytes inside encrypted data are kept.
std::string Bytes(const QByteArray& bytes) {
    return bytes.toStdString();
}

// The registry in use is shared by the whole process, so the fixture must put the previous one
// back before its own registry is destroyed. The destructor body runs before the members go, which
// keeps the shared pointer valid.
class FileCipherTest : public ::testing::Test {
protected:
    FileCipherTest() { previousRegistry = Services::SetRegistry(&registry); }
    ~FileCipherTest() override { Services::SetRegistry(previousRegistry); }

    // The only box shown so far, as "title|frame|text".
    std::string OnlyBox() const {
        // Any count other than one returns a text with that count, which then fails the caller's
        // comparison and shows what went wrong. Tests that expect several failures therefore clear
        // the messages between them.
        const auto shown = messages.Shown();
        if (shown.size() != 1)
            return "boxes shown: " + std::to_string(shown.size());
        const auto& box = shown.front();
        EXPECT_EQ(box.icon, picture::kExclamation);
        return (box.title + QLatin1Char('|') + box.frame + QLatin1Char('|') + box.text).toStdString();
    }

    // Every call writes the same out.dat, so the bytes are read back at once, before a later call
    // replaces them.
    std::string EncryptToBytes(FileCipher& cipher, const std::string& text) {
        const QString path = folder.File(QStringLiteral("out.dat"));
        EXPECT_TRUE(cipher.EncryptTextToFile(path, text));
        return Bytes(TempFolder::Read(path));
    }

    TempFolder folder;
    ScriptedMessages messages;
    MemoryRegistry registry;
    IRegistry* previousRegistry = nullptr;
};

// The container: 32-byte pieces, the last filled with spaces, each encrypted
// on its own as E(K, P xor IV); checked against the block cipher directly.
TEST_F(FileCipherTest, CutsTextIntoSpaceFilledBlocksEncryptedFromTheIv) {
    // Text length and the file length it must give. Length 33 needs a second block with 31 spaces,
    // while 32 fills one block and adds no other. 65537 is 2048 blocks and one byte, hence 2049
    // blocks or 65568 bytes.
    struct Case {
        std::size_t textBytes;
        std::size_t fileBytes;
    };
    const KeyPair pair = KeyRoles::Default(KeyRole::Database);
    std::uint8_t key[32], iv[32];
    ASSERT_TRUE(FileCipher::ParseHex256(pair.keyHex, key));
    ASSERT_TRUE(FileCipher::ParseHex256(pair.ivHex, iv));
    const Rijndael256 block(key);

    // The lengths sit on both sides of a block boundary. Empty text gives an empty file, not a
    // block of spaces.
    for (const Case c : {Case{0, 0}, Case{1, 32}, Case{31, 32}, Case{32, 32}, Case{33, 64}, Case{64, 64},
                         Case{65537, 65568}}) {
        std::string text(c.textBytes, 'x');
        // Repeats after 26 letters, not 32, so neighbouring blocks differ and a swapped or
        // repeated block would be noticed.
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        FileCipher cipher;
        const std::string file = EncryptToBytes(cipher, text);
        ASSERT_EQ(file.size(), c.fileBytes) << c.textBytes << " bytes of text";

        // Works on a copy, which is decrypted in place.
        std::string plain(file);
        auto* bytes = reinterpret_cast<std::uint8_t*>(plain.data());
        // The file length was checked to be a multiple of 32 just above, so the last step stays
        // inside the buffer.
        for (std::size_t i = 0; i < plain.size(); i += 32) {
            // Undoes E(K, P xor IV): decrypt first, then xor with the IV. The same IV serves every
            // block, and no block depends on the one before it.
            block.DecryptBlock(bytes + i, bytes + i);
            for (std::size_t j = 0; j < 32; ++j)
                bytes[i + j] ^= iv[j];
        }
        // The comparison is wrapped in EXPECT_TRUE, so a failure does not print two texts of up to
        // 65 KB.
        EXPECT_TRUE(plain == text + std::string(c.fileBytes - c.textBytes, ' '))
            << c.textBytes << " bytes of text";
    }
    EXPECT_TRUE(messages.Shown().isEmpty());
}

// Reading cannot tell filling spaces from spaces in the text, so white space at the ends is lost
// while inner spaces stay. Text of white space alone reads back as empty.
TEST_F(FileCipherTest, RoundTripTrimsWhiteSpaceAtBothEnds) {
    struct Case {
        std::string written;
        std::string read;
    };
    const Case cases[] = {
        {"<notes>body</notes>", "<notes>body</notes>"},
        {"<notes>body</notes>   ", "<notes>body</notes>"},
        {"<notes>body</notes>\r\n", "<notes>body</notes>"},
        {" \t\n\v\f\r<a> inner  space </a>\n\n", "<a> inner  space </a>"},
        {std::string(32, 'q'), std::string(32, 'q')},
        {"   \n", ""},
        {"", ""},
    };
    FileCipher cipher;
    const QString path = folder.File(QStringLiteral("round.dat"));
    for (const Case& c : cases) {
        ASSERT_TRUE(cipher.EncryptTextToFile(path, c.written));
        // Filled beforehand to show that reading replaces the text instead of adding to it, even
        // when the result is empty.
        std::string text = "stale";
        ASSERT_TRUE(cipher.DecryptFileToText(path, text));
        EXPECT_EQ(text, c.read);

        std::string blocks;
        ASSERT_TRUE(cipher.Encrypt(c.written, blocks));
        EXPECT_EQ(blocks, Bytes(TempFolder::Read(path))) << "the in-memory form writes the same bytes";
        ASSERT_TRUE(cipher.Decrypt(blocks, text));
        EXPECT_EQ(text, c.read);
    }
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(FileCipherTest, EqualPlainBlocksGiveEqualCipherBlocks) {
    const std::string piece = "<note id=\"1\">same thirty-two by>";
    // The next step relies on the piece filling one block exactly. With any other length its
    // second copy would not start on a block boundary.
    ASSERT_EQ(piece.size(), 32u);
    FileCipher cipher;
    // 32 + 64 + 32 + 4 bytes make 132, which is filled up to five blocks. The piece is in blocks 0
    // and 3, so its second copy starts at byte 96.
    const std::string file = EncryptToBytes(cipher, piece + std::string(64, '-') + piece + "tail");
    ASSERT_EQ(file.size(), 160u);
    EXPECT_EQ(file.substr(0, 32), file.substr(96, 32));
    EXPECT_NE(file.substr(0, 32), file.substr(32, 32));
}

// Each piece is read up to its first NUL; the next piece goes on after it.
TEST_F(FileCipherTest, DecryptionStopsEachPieceAtItsFirstNul) {
    // The length is given because the literal contains a NUL. The 30 bytes are then filled to 32,
    // so the next piece starts on a block boundary.
    std::string first("abc\0ignored bytes of the piece", 30);
    first.resize(32, 'z');
    const std::string second = "second piece, thirty-two bytes!!";
    // The 33 bytes are cut to 32, a whole block. Its NUL comes first, so this piece adds nothing
    // to the text.
    std::string third("\0all of this piece is dropped....", 33);
    third.resize(32);
    FileCipher cipher;
    std::string blocks;
    // Three full pieces and "end" make 99 bytes, so four blocks or 128 bytes. The spaces after
    // "end" are trimmed on reading.
    ASSERT_TRUE(cipher.Encrypt(first + second + third + "end", blocks));
    ASSERT_EQ(blocks.size(), 128u);

    std::string text;
    ASSERT_TRUE(cipher.Decrypt(blocks, text));
    EXPECT_EQ(text, "abc" + second + "end");

    // The same blocks go through the file reader, which must apply the same rule about NULs.
    const QString path = folder.Write(QStringLiteral("nul.dat"), QByteArray::fromStdString(blocks));
    ASSERT_TRUE(cipher.DecryptFileToText(path, text));
    EXPECT_EQ(text, "abc" + second + "end");
}

TEST_F(FileCipherTest, EachRoleHasItsOwnKey) {
    const std::string text = "<sticker><prop>x</prop></sticker>";
    FileCipher cipher;
    std::string files[3];
    const KeyRole roles[] = {KeyRole::Database, KeyRole::Exchange, KeyRole::Transfer};
    for (int i = 0; i < 3; ++i) {
        // One cipher object is used for all roles, so selecting a role must fully replace the key
        // of the one before.
        cipher.SelectRole(roles[i]);
        files[i] = EncryptToBytes(cipher, text);
    }
    EXPECT_NE(files[0], files[1]);
    EXPECT_NE(files[0], files[2]);
    EXPECT_NE(files[1], files[2]);

    // Read with the wrong role: meaningless bytes, and no message (the caller's
    // markup check tells).
    cipher.SelectRole(KeyRole::Exchange);
    std::string read;
    // Decrypting succeeds because the input is still whole blocks and the key texts are usable.
    // Success says nothing about whether the key was the right one.
    ASSERT_TRUE(cipher.Decrypt(files[0], read));
    EXPECT_NE(read, text);
    EXPECT_TRUE(messages.Shown().isEmpty());
}

// Files written by any copy of the program are read by every other: these
// files were written once with the built-in keys and must always read back.
TEST_F(FileCipherTest, ReadsFilesWrittenWithTheBuiltInKeys) {
    struct Case {
        KeyRole role;
        const char* file;
        const char* text;
    };
    // These stored files pin the format and the built-in keys. Writing them again with the current
    // code would let a change of either pass unnoticed.
    const Case cases[] = {
        {KeyRole::Database, "rijndael/database_role.dat",
         "Zarpine database role: the quick brown fox jumps "
         "over the lazy dog 0123456789."},
        {KeyRole::Exchange, "rijndael/exchange_role.dat",
         "Zarpine exchange role: the quick brown fox jumps "
         "over the lazy dog 0123456789."},
        {KeyRole::Transfer, "rijndael/transfer_role.dat",
         "Zarpine transfer role: the quick brown fox jumps "
         "over the lazy dog 0123456789."},
    };
    FileCipher cipher;
    for (const Case& c : cases) {
        cipher.SelectRole(c.role);
        std::string text;
        ASSERT_TRUE(cipher.DecryptFileToText(test::DataFile(QString::fromLatin1(c.file)), text)) << c.file;
        EXPECT_EQ(text, c.text) << c.file;
    }
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(FileCipherTest, RefusesAFileWhoseLengthIsNotAMultipleOf32) {
    FileCipher cipher;
    std::string blocks;
    // 40 bytes give 64 encrypted bytes, enough to cut each of the four lengths from.
    ASSERT_TRUE(cipher.Encrypt(std::string(40, 'k'), blocks));
    // Lengths below one block and between one and two, each one byte away from a multiple of 32.
    for (const std::size_t length : {std::size_t{1}, std::size_t{31}, std::size_t{33}, std::size_t{63}}) {
        messages.Clear();
        const QString path =
            folder.Write(QStringLiteral("short.dat"), QByteArray::fromStdString(blocks.substr(0, length)));
        std::string text = "stale";
        EXPECT_FALSE(cipher.DecryptFileToText(path, text)) << length;
        // A failed read empties the text, so a caller cannot go on with old contents by mistake.
        EXPECT_EQ(text, "");
        // The middle part is empty because this box has no frame text. The check comes before the
        // in-memory call below, so it sees the file reader's box alone.
        EXPECT_EQ(OnlyBox(), "Error||The file is damaged: its length is not a multiple of 32 bytes.");
        EXPECT_FALSE(cipher.Decrypt(blocks.substr(0, length), text)) << length;
    }
}

TEST_F(FileCipherTest, BadHexTextsShowTheCipherMessages) {
    // Used as both key and IV, since both must be 64 hex digits.
    const std::string good = KeyRoles::Default(KeyRole::Database).keyHex;
    struct Case {
        std::string key;
        std::string iv;
        const char* box; // empty when the texts are usable
    };
    // The first 64 characters must be hex digits, and whatever follows them is not read. A "0x" in
    // front fails on its "x", and a space in the last place is not a digit either. When both texts
    // are bad, the key is reported, because it is checked first.
    const Case cases[] = {
        {good, good, ""},
        {good + "trailing text is not read", good + "!", ""},
        {good.substr(0, 63), good, "Error|AES|makeKey error!"},
        {"", good, "Error|AES|makeKey error!"},
        {"0x" + good, good, "Error|AES|makeKey error!"},
        {good.substr(0, 10) + "g" + good.substr(11), good, "Error|AES|makeKey error!"},
        {good.substr(0, 63) + " ", good, "Error|AES|makeKey error!"},
        {good, good.substr(0, 62), "Error|AES|cipherInit error!"},
        {good, good.substr(0, 20) + "-" + good.substr(21), "Error|AES|cipherInit error!"},
        {"bad", "bad", "Error|AES|makeKey error!"},
    };
    const QString path = folder.File(QStringLiteral("kept.dat"));
    for (const Case& c : cases) {
        // Exactly 32 bytes, a whole block, so the failed read further down cannot be caused by the
        // length.
        const QByteArray before("existing contents of 32 bytes!!!");
        folder.Write(QStringLiteral("kept.dat"), before);
        messages.Clear();
        FileCipher cipher;
        cipher.SetKeyTexts(c.key, c.iv);
        const bool usable = *c.box == '\0';

        EXPECT_EQ(cipher.EncryptTextToFile(path, "text"), usable) << c.key << " / " << c.iv;
        if (usable) {
            EXPECT_TRUE(messages.Shown().isEmpty());
            // A usable case ends here, since the file now holds new contents and there is no
            // failure to check.
            continue;
        }
        EXPECT_EQ(OnlyBox(), c.box);
        // The key texts have to be checked before the file is opened for writing, because opening
        // it would already empty it.
        EXPECT_EQ(TempFolder::Read(path), before) << "a wrong key must not empty the file";

        messages.Clear();
        std::string text = "stale";
        EXPECT_FALSE(cipher.DecryptFileToText(path, text));
        EXPECT_EQ(text, "");
        EXPECT_EQ(OnlyBox(), c.box);

        std::string blocks;
        EXPECT_FALSE(cipher.Encrypt("text", blocks));
        // The input is one whole block, so the refusal comes from the key texts and not from the
        // length.
        EXPECT_FALSE(cipher.Decrypt(std::string(32, 'x'), text));
    }
}

TEST_F(FileCipherTest, HexDigitsOfEitherCaseGiveTheSameKey) {
    const KeyPair pair = KeyRoles::Default(KeyRole::Transfer);
    auto lower = [](std::string s) {
        // std::tolower needs a value in the range of unsigned char, hence the cast. The string was
        // passed by value, so the caller's text stays as it was.
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    FileCipher upper, mixed;
    upper.SetKeyTexts(pair.keyHex, pair.ivHex);
    mixed.SetKeyTexts(lower(pair.keyHex), lower(pair.ivHex));
    std::string a, b;
    ASSERT_TRUE(upper.Encrypt("same text", a));
    ASSERT_TRUE(mixed.Encrypt("same text", b));
    EXPECT_EQ(a, b);
}

TEST_F(FileCipherTest, FileOpenErrorsShowTheirCauseNumber) {
    // The folder in this path is not created, which gives a different cause from a file absent
    // from an existing folder.
    const QString missingFolder = folder.File(QStringLiteral("no such folder/sticker.dat"));
    const QString missingFile = folder.File(QStringLiteral("absent.dat"));
    const QString aFolder = folder.File(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(aFolder));
    struct Case {
        QString path;
        bool write;
        const char* box;
    };
    // Reading an absent file gives 2, a path through an absent folder gives 3 and a folder used as
    // a file gives 5. Writing an absent file is not listed, because that creates it.
    const Case cases[] = {
        {missingFile, false, "Error||File open error 2"},  {missingFolder, false, "Error||File open error 3"},
        {missingFolder, true, "Error||File open error 3"}, {aFolder, false, "Error||File open error 5"},
        {aFolder, true, "Error||File open error 5"},
    };
    FileCipher cipher;
    for (const Case& c : cases) {
        messages.Clear();
        std::string text = "stale";
        const bool ok =
            c.write ? cipher.EncryptTextToFile(c.path, "x") : cipher.DecryptFileToText(c.path, text);
        EXPECT_FALSE(ok) << c.path.toStdString();
        EXPECT_EQ(OnlyBox(), c.box) << c.path.toStdString();
        // Writing does not touch the text, so it is checked for the reading cases alone.
        if (!c.write) {
            EXPECT_EQ(text, "");
        }
    }
}

TEST_F(FileCipherTest, WrittenFilesAreTheOwnersAlone) {
    FileCipher cipher;
    const QString fresh = folder.File(QStringLiteral("fresh.dat"));
    ASSERT_TRUE(cipher.EncryptTextToFile(fresh, "new"));
    const QString existing = folder.Write(QStringLiteral("old.dat"), "old contents");
    // Gives the group and others the right to read, so the test shows that writing over a file
    // narrows its rights instead of keeping them.
    ASSERT_TRUE(QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                    QFile::ReadOther));
    ASSERT_TRUE(cipher.EncryptTextToFile(existing, "replaced"));

    // Qt reports the owner's rights and those of the current user separately. The process owns
    // these files, so both sets appear.
    const QFile::Permissions ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(fresh), ownerOnly);
    EXPECT_EQ(QFile::permissions(existing), ownerOnly);
    std::string text;
    ASSERT_TRUE(cipher.DecryptFileToText(existing, text));
    EXPECT_EQ(text, "replaced");
}

// A pipe given as the file (say, picked in an import dialog) must not hang the
// program waiting for the other end.
TEST_F(FileCipherTest, APipeNamedAsTheFileDoesNotHang) {
    const QString path = folder.File(QStringLiteral("pipe.dat"));
    // No process holds the other end of this pipe, so a plain blocking open would wait for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    FileCipher cipher;
    EXPECT_FALSE(cipher.EncryptTextToFile(path, "x"));
    EXPECT_EQ(OnlyBox(), "Error||" + path.toStdString() + " is not a regular file; it was not written.");
    messages.Clear();
    std::string text = "stale";
    EXPECT_FALSE(cipher.DecryptFileToText(path, text));
    EXPECT_EQ(OnlyBox(), "Error||" + path.toStdString() + " is not a regular file; it was not read.");
    EXPECT_EQ(text, "");
}

// A write the file system cuts short is a failure with its message, never a
// success: here the process's file-size limit stops the write part-way.
TEST_F(FileCipherTest, AShortWriteIsReportedAsAFailure) {
    // Starts as true so that the check fails unless the call really reports a failure.
    bool ok = true;
    {
        // The encrypted file would take 4000 bytes, exactly 125 blocks, and the limit is 1000. The
        // inner block ends the life of the limit before the checks below run.
        const test::FileSizeLimit limit(1000);
        FileCipher cipher;
        ok = cipher.EncryptTextToFile(folder.File(QStringLiteral("big.dat")), std::string(4000, 'w'));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(OnlyBox(), "Error||File write error 13");
}

TEST_F(FileCipherTest, RoleTextsComeFromTheInstallationSettings) {
    FileCipher builtIn;
    const std::string text = "<sticker>settings decide</sticker>";
    // Made while the registry is still empty, so it shows the result of the built-in keys.
    const std::string defaultFile = EncryptToBytes(builtIn, text);

    // Only the key is set. The IV stays built in, which is why the cipher with explicit texts
    // below pairs this key with the default IV.
    ASSERT_TRUE(registry.WriteString(RegistryScope::Machine, kKeysKey, QStringLiteral("Database Key"),
                                     QString::fromStdString(kOtherKey)));
    FileCipher configured;
    const std::string configuredFile = EncryptToBytes(configured, text);
    EXPECT_NE(configuredFile, defaultFile);

    FileCipher explicitTexts;
    explicitTexts.SetKeyTexts(kOtherKey, KeyRoles::Default(KeyRole::Database).ivHex);
    std::string read;
    // Different bytes alone would not prove which key was used. Decrypting with the key given
    // directly does.
    ASSERT_TRUE(explicitTexts.Decrypt(configuredFile, read));
    EXPECT_EQ(read, text);
    // A setting for one role must leave the others on their built-in texts.
    EXPECT_EQ(KeyRoles::Get(KeyRole::Exchange).keyHex, KeyRoles::Default(KeyRole::Exchange).keyHex);
}

TEST_F(FileCipherTest, AnInvalidSettingIsReportedWhenTheRoleIsUsed) {
    struct Case {
        const char* value;
        const char* setting;
        const char* box;
    };
    const Case cases[] = {
        {"Transfer Key", "not hex", "Error|AES|makeKey error!"},
        {"Transfer IV", "1234", "Error|AES|cipherInit error!"},
    };
    for (const Case& c : cases) {
        // Removes what the previous case wrote. A bad key left behind would be reported first and
        // hide the IV error of the second case.
        for (const char* name : {"Transfer Key", "Transfer IV"})
            registry.DeleteValue(RegistryScope::Machine, kKeysKey, QString::fromLatin1(name));
        ASSERT_TRUE(registry.WriteString(RegistryScope::Machine, kKeysKey, QString::fromLatin1(c.value),
                                         QString::fromLatin1(c.setting)));
        messages.Clear();
        FileCipher cipher;
        cipher.SelectRole(KeyRole::Transfer);
        // The bad setting shows up as a failed write with its box, not as a silent return to the
        // built-in key.
        EXPECT_FALSE(cipher.EncryptTextToFile(folder.File(QStringLiteral("t.dat")), "x"));
        EXPECT_EQ(OnlyBox(), c.box);
    }
}

// The engines must be interchangeable, since a file may be written by one and read by the other.
TEST_F(FileCipherTest, BothEnginesWriteTheSameFile) {
    // Skipping ends the whole test, because there is nothing to compare the portable engine with.
    if (!Rijndael256::AesNiAvailable())
        GTEST_SKIP() << "this processor has no AES instructions";
    // 300007 bytes are 9375 full blocks and 7 bytes, so a long run of blocks and a filled last one
    // are both covered.
    std::string text(300007, ' ');
    // Gives characters from '!' to '~', with no space or NUL, so neither trimming nor the NUL rule
    // changes the text when it is read back.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('!' + (i * 7919) % 94);
    FileCipher portable, fast;
    portable.SetEngine(Rijndael256::Engine::Portable);
    fast.SetEngine(Rijndael256::Engine::AesNi);
    const std::string a = EncryptToBytes(portable, text);
    const std::string b = EncryptToBytes(fast, text);
    EXPECT_TRUE(a == b);
    std::string read;
    ASSERT_TRUE(portable.Decrypt(b, read));
    EXPECT_TRUE(read == text);
}

// A name must match whole, in either case: "Transfer" is accepted, while "databases" and the empty
// name are refused.
TEST(KeyRoles, ParsesRoleNames) {
    struct Case {
        const char* name;
        bool ok;
        // Not compared when ok is false.
        KeyRole role;
    };
    const Case cases[] = {
        {"database", true, KeyRole::Database},   {"exchange", true, KeyRole::Exchange},
        {"Transfer", true, KeyRole::Transfer},   {"", false, KeyRole::Database},
        {"databases", false, KeyRole::Database},
    };
    for (const Case& c : cases) {
        KeyRole role = KeyRole::Database;
        EXPECT_EQ(KeyRoles::Parse(c.name, role), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(role, c.role) << c.name;
        }
    }
}

} // namespace
} // namespace zarpine
