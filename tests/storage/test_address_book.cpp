/*
 * Exercises the address book of CNotesDatabase: its default text, its groups and contacts, and its
 * encrypted file. Each test gets its own temporary folder and database, brings a book into memory
 * by one of the load or create calls, changes it, and compares texts, ids and messages.
 * ScriptedMessages supplies the answers to questions and records what was shown, so a test can
 * also prove that a call stayed silent.
 */
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/FileCipher.h"
#include "storage/RecordNames.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zarpine {
namespace {

// Member order matters: folder is built before db, which takes its paths from it, and is destroyed
// after db.
class AddressBookTest : public ::testing::Test {
protected:
    AddressBookTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    // Reads the file with a cipher of its own, so the result shows what is on disk and not what db
    // holds in memory. The check is EXPECT_TRUE because the ASSERT macros work only in functions
    // returning void.
    std::string Decrypt(const QString& path) {
        FileCipher cipher;
        cipher.SelectRole(KeyRole::Database);
        std::string text;
        EXPECT_TRUE(cipher.DecryptFileToText(path, text));
        return text;
    }

    test::TempFolder folder;
    ScriptedMessages messages;
    CNotesDatabase db;
};

TEST_F(AddressBookTest, DefaultBookByteForByte) {
    EXPECT_EQ(DatabaseTemplates::DefaultAddressBook(),
              "<addrbook>\r\n<groups>\r\n<group gid=|<|<|<|<|<1>|>|>|>|>| gName=|<|<|<|<|<main>|>|>|>|>| "
              "gDef=|<|<|<|<|<default>|>|>|>|>|>\r\n[]]]]]>>>>>\r\n</group>\r\n[]]]]]>>>>>\r\n</groups>\r\n"
              "<users>\r\n[]]]]]>>>>>\r\n</users>\r\n[]]]]]>>>>>\r\n</addrbook>");
    // The answer is queued before the load, because the missing file makes LoadAddressBook ask its
    // question during the call.
    messages.AddAnswer(true);
    ASSERT_TRUE(db.LoadAddressBook());
    EXPECT_EQ(messages.Shown().size(), 1);
    EXPECT_EQ(messages.Shown()[0].frame, "Missing Address Book dat file");
    EXPECT_EQ(messages.Shown()[0].text,
              "Address Book dat file missed. Do you want to create it automaticly?");
    EXPECT_EQ(Decrypt(db.AddressBookPath()), db.AddressBookText());
    // The load creates the address book alone: no notes file and no visible leftover appears
    // beside it.
    EXPECT_EQ(QDir(db.DataFolder()).entryList(QDir::Files), QStringList{"addrbook.dat"});
    EXPECT_EQ(db.ListAddrBkGroups(), std::vector<int>{1});
    EXPECT_EQ(db.GetDefaultAddrBkGr(), 1);
}

TEST_F(AddressBookTest, RecordsAndIds) {
    ASSERT_TRUE(db.LoadAddressBookText(DatabaseTemplates::DefaultAddressBook()));
    const int c1 = db.AddAddrBkRecord();
    EXPECT_EQ(c1, 1);
    // Contacts and groups are numbered separately. The default book already holds group 1, so the
    // new groups get 2 and 3 while the first contact got 1.
    EXPECT_EQ(db.AddAddrBkGr(), 2);
    EXPECT_EQ(db.AddAddrBkGr(), 3);
    db.SetAddrBkGrAttribute(2, attr::group::kGName, "friends");
    db.SetAddrBkGrAttribute(3, attr::group::kGName, "friends");
    // Two groups may share a name; the search then gives the one added later, 3 and not 2. Case
    // counts, and -1 means no match.
    EXPECT_EQ(db.FindAddrBkGrByName("friends"), 3);
    EXPECT_EQ(db.FindAddrBkGrByName("Friends"), -1);
    db.SetAddrBkRecordAttribute(c1, attr::contact::kGid, 2);
    db.SetAddrBkRecordAttribute(c1, attr::contact::kPcIP, "192.168.0.10");
    db.SetAddrBkRecordAttribute(c1, attr::contact::kPcPort, "905");
    db.SetAddrBkRecordAttribute(c1, attr::contact::kNotes, "two\r\nlines");
    EXPECT_EQ(db.GetAddrBkRecordAttribute(c1, attr::contact::kPcIP), "192.168.0.10");
    EXPECT_EQ(db.GetAddrBkRecordAttributeInt(c1, attr::contact::kPcPort), 905);
    EXPECT_EQ(db.GetAddrBkRecordAttribute(c1, attr::contact::kNotes), "two\r\nlines");
    // Reading a known attribute that was not set is no error: the check for an empty message list
    // further down covers this call too.
    EXPECT_EQ(db.GetAddrBkRecordAttribute(c1, attr::contact::kPAnniversary), "");
    const int c2 = db.AddAddrBkRecord();
    db.SetAddrBkRecordAttribute(c2, attr::contact::kGid, 2);
    EXPECT_EQ(db.ListAddrBkRecords(2), (std::vector<int>{c1, c2}));
    EXPECT_EQ(db.CountAddrBkRecords(2), 2);
    // Deleting a group leaves its contacts alone.
    db.DeleteAddrBkGr(2);
    EXPECT_EQ(db.CountAddrBkRecords(2), 2);
    // Group 1 was the one marked as default. With it gone the lookup still gives 1, so that result
    // does not prove that the group exists.
    db.DeleteAddrBkGr(1);
    EXPECT_EQ(db.GetDefaultAddrBkGr(), 1);
    db.SetAddrBkGrAttribute(3, attr::group::kGDef, "default");
    EXPECT_EQ(db.GetDefaultAddrBkGr(), 3);
    db.DeleteAddrBkRecord(c2);
    // The id of a deleted contact is handed out again, so an id kept past the deletion may name a
    // different contact.
    EXPECT_EQ(db.AddAddrBkRecord(), c2);
    // Everything so far was silent, which ties the three messages below to the three bad calls
    // that follow.
    EXPECT_TRUE(messages.Shown().isEmpty());
    db.DeleteAddrBkRecord(77);
    EXPECT_EQ(db.GetAddrBkGrAttribute(77, attr::group::kGName), "0");
    db.SetAddrBkRecordAttribute(c1, "nope", "x");
    QStringList expected = {"DeleteAddrBkRecord", "Unable to get AddrBkGr Attributes",
                            "Unable to set AddrBkRecord Attributes"};
    EXPECT_EQ(messages.Texts(), expected);
    EXPECT_EQ(messages.Shown()[0].title, "Error 2");
    EXPECT_EQ(messages.Shown()[1].title, "Error 1");
    EXPECT_EQ(messages.Shown()[2].title, "Error 3");
}

TEST_F(AddressBookTest, SaveAndLoadRoundTrip) {
    ASSERT_TRUE(db.CreateDefaultAddressBook());
    const int c = db.AddAddrBkRecord();
    db.SetAddrBkRecordAttribute(c, attr::contact::kFirstName, "Ann");
    ASSERT_TRUE(db.SaveAddressBook());
    // A second database on the same folder starts with nothing in memory, so whatever it returns
    // must have come through the file.
    CNotesDatabase other(folder.Path(), folder.File("sticker.dat"));
    ASSERT_TRUE(other.LoadAddressBook());
    EXPECT_EQ(other.AddressBookText(), db.AddressBookText());
    EXPECT_EQ(other.GetAddrBkRecordAttribute(c, attr::contact::kFirstName), "Ann");
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(AddressBookTest, BadBooksAreRefusedAndKeepMemory) {
    // Puts a good book in memory first, so that a failed load has something it could damage.
    ASSERT_TRUE(db.LoadAddressBookText(DatabaseTemplates::DefaultAddressBook()));
    const std::string good = db.AddressBookText();
    // Cuts the first occurrence of a piece out of the good text. The piece must be present:
    // otherwise find gives npos and erase throws.
    auto without = [&](const std::string& what) {
        std::string t = good;
        t.erase(t.find(what), what.size());
        return t;
    };
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"<sticker>\r\n", "Wrong addrbook.dat file format."},
        {without("\r\n<groups>"), "Wrong addrbook.dat file format. Groups not found."},
        {without("\r\n[]]]]]>>>>>\r\n</groups>"), "Wrong addrbook.dat file format. Groups END not found."},
        {without("\r\n<users>\r\n"), "Wrong addrbook.dat file format. Users not found."},
        {without("\r\n[]]]]]>>>>>\r\n</users>"), "Wrong addrbook.dat file format. Users END not found."},
    };
    for (const Case& c : cases) {
        messages.Clear();
        FileCipher cipher;
        cipher.SelectRole(KeyRole::Database);
        // Each broken text is encrypted with the proper key, so the refusal comes from its format
        // and not from a failed decryption.
        ASSERT_TRUE(cipher.EncryptTextToFile(db.AddressBookPath(), c.text));
        EXPECT_FALSE(db.LoadAddressBook());
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromStdString(c.message)});
        EXPECT_EQ(db.AddressBookText(), good);
    }
}

} // namespace
} // namespace zarpine
