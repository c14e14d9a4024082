#include "platform/PictureIds.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/FileCipher.h"
#include "storage/Markup.h"
#include "storage/PasswordHash.h"
#include "storage/RecordNames.h"
#include "support/TempFolder.h"
#include "support/UnusualFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <set>
#include <thread>
#include <utility>

namespace zarpine {
namespace {

// Writes one attribute with its delimiters and a leading space, so calls can be joined with +
// straight after a tag name. A("uid", "1") gives " uid=|<|<|<|<|<1>|>|>|>|>|". The value is not
// escaped, so it must not hold the delimiters itself.
std::string A(const char* name, const char* value) {
    return std::string(" ") + name + "=|<|<|<|<|<" + value + ">|>|>|>|>|";
}

// The default database as every copy writes it, spelled out independently of the templates.
std::string ExpectedDefault(const std::string& adminPass) {
    // The order of the rows is part of the expectation, because the result is compared byte for
    // byte with the template. A property added to or moved in the default text has to be added or
    // moved here too.
    const char* const properties[][2] = {
        {"security", "0"},
        {"isFirstRun", "1"},
        {"width", "230"},
        {"height", "175"},
        {"TitleDefaults", "1"},
        {"TitleText", ""},
        {"TitleOrder", "0"},
        {"minWidth", "100"},
        {"minHeight", "50"},
        {"bodyFontColor", "0"},
        {"bodyBackColor", "8960507"},
        {"titleFontColor", "0"},
        {"titleBackColor", "12967678"},
        {"titleFontType", "8====yaaaaaaaaaaaaaaaEaAaaB=aaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3"},
        {"bodyFontType", "8====yaaaaaaaaaaaaaaaEaAaaaaaaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3"},
        {"titleHeight", "16"},
        {"alpha", "150"},
        {"isTrans", "0"},
        {"isAttachPanel", "0"},
        {"isRandomColors", "1"},
        {"isAutoLock", "0"},
        {"autoLock", "0"},
        {"priority", "2"},
        {"hkNewNote", "5111814"},
        {"hkNewNoteGr", "4653062"},
        {"hkNewPassNote", "5242886"},
        {"hkShowAll", "5439494"},
        {"hkHideAll", "4718598"},
        {"hkShowAttach", "4259846"},
        {"hkHelp", "7340038"},
        {"hkExit", "4521990"},
        {"defaultImagePath", ""},
        {"deleteMode", "1"},
        {"deleteMax", "10"},
        {"backupMode", "1"},
        {"backupMax", "10"},
        {"autoSave", "15"},
        {"passGenLen", "9"},
        {"passGenLetters", "1"},
        {"passGenCapLetters", "1"},
        {"passGenDigits", "1"},
        {"showNotesMode", "0"},
        {"Port", "905"},
        {"lastIPorPC", "0"},
        {"lastIP", "0"},
        {"lastPC", ""},
        {"lastPort", "905"},
        {"lastEmail", ""},
        {"lastVia", "1"},
        {"receiveNotesMode", "2"},
        {"useNetSend", "0"},
        {"beepWhen", "1"},
        {"readWhen", "1"},
        {"border", "2"},
        {"move", "1"},
        {"hideAttach", "1"},
        {"independentDatabases", "1"},
    };
    std::string p = "<properties";
    for (const auto& pair : properties)
        p += A(pair[0], pair[1]);
    // The tag stays open through the attributes and closes here. The section's end marker and
    // closing tag follow on lines of their own.
    p += ">";
    // Closes a section or a record, and stands on its own line just before the matching closing
    // tag. The loader looks for it in each section and reports a missing one as "END not found".
    const std::string end = "[]]]]]>>>>>";
    const std::string lines[] = {
        "<sticker>",
        p,
        end,
        "</properties>",
        "<users>",
        "<user" + A("uid", "1") + A("login", "admin") + A("pass", adminPass.c_str()) + A("maxNotes", "50") +
            ">",
        end,
        "</user>",
        "<user" + A("uid", "2") + A("login", "guest") + A("pass", "") + A("maxNotes", "50") + ">",
        end,
        "</user>",
        end,
        "</users>",
        "<groups>",
        "<group" + A("gid", "1") + A("gName", "main") + A("gDef", "default") + ">",
        end,
        "</group>",
        "<group" + A("gid", "2") + A("gName", "password note") + A("gDef", "") + ">",
        end,
        "</group>",
        end,
        "</groups>",
        "<notes>",
        end,
        "</notes>",
        end,
        "</sticker>",
    };
    std::string text;
    // The separator goes before a line and is left out for the first one, so the text starts at
    // <sticker> and ends at </sticker> with no line break after it.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// Reads a file back with a cipher of its own, so a test sees what is really on disk and not what
// the database holds in memory. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value; after a failure the returned text means nothing.
std::string Decrypt(const QString& path, KeyRole role = KeyRole::Database) {
    FileCipher cipher;
    cipher.SelectRole(role);
    std::string text;
    EXPECT_TRUE(cipher.DecryptFileToText(path, text));
    return text;
}

// Plants a file with chosen text, including text the database itself would not write, under the
// key of the given role. The ASSERT leaves only this helper when it fails, and the calling test
// carries on.
void Encrypt(const QString& path, const std::string& text, KeyRole role = KeyRole::Database) {
    FileCipher cipher;
    cipher.SelectRole(role);
    ASSERT_TRUE(cipher.EncryptTextToFile(path, text));
}

// Gives each test a fresh folder, message recorder and database loaded from the default text. That
// text has users 1 (admin) and 2 (guest), groups 1 and 2, no notes, and admin's password as the
// plain "1". The order of the members matters: db is built from folder, so folder must be declared
// first, and it also outlives db on the way down.
class NotesDatabaseTest : public ::testing::Test {
protected:
    NotesDatabaseTest() : db(folder.Path(), folder.File("sticker.dat")) {
        // The clock reads the member each time it is asked, so a test moves time just by assigning
        // to now. Setting it in the constructor's body is early enough, as now already holds 1000
        // there.
        db.SetClock([this] { return now; });
        EXPECT_TRUE(db.LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("1")));
    }
    // Flattens the recorded boxes to "title|text" in the order they were shown, so that one
    // comparison checks their number, order and wording.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& box : messages.Shown())
            out.push_back(box.title.toStdString() + "|" + box.text.toStdString());
        return out;
    }

    test::TempFolder folder;
    ScriptedMessages messages;
    CNotesDatabase db;
    std::int64_t now = 1000;
};

TEST_F(NotesDatabaseTest, DefaultDatabaseByteForByte) {
    // The template itself is compared with the spelled-out text first. A difference found further
    // down therefore comes from creating or saving the database, not from the template.
    EXPECT_EQ(DatabaseTemplates::DefaultNotesDatabase("X"), ExpectedDefault("X"));
    // Must come before the database is created, since this password takes the place of the
    // template's. The two lookups at the end of the test show that "s" logs in and "1" does not.
    db.SetInitialAdminPassword("s");
    ASSERT_TRUE(db.CreateDefaultNotesDatabase());
    const std::string text = Decrypt(folder.File("sticker.dat"));
    // The stored admin password is a hash; everything else is the default text
    // with the blank lines a save puts between sections.
    std::string pass;
    // The whole text is searched, and admin's record stands before guest's, so the value found is
    // admin's. It is then put into the expected text, because the hash cannot be written down in
    // advance.
    ASSERT_EQ(Markup::ReadAttributeValue(text, "pass", pass), Markup::kOk);
    EXPECT_TRUE(PasswordHash::IsHash(pass));
    std::string expected = ExpectedDefault(pass);
    // Puts one more line break in front of each section, so "\r\n<users>" becomes
    // "\r\n\r\n<users>", which reads as one blank line.
    for (const char* section : {"<properties", "<users>", "<groups>", "<notes>"})
        expected.insert(expected.find(std::string("\r\n") + section), "\r\n");
    // The last blank line goes before the end marker that closes the whole document. The same
    // marker also closes records and sections, so the search includes </sticker> to find the right
    // one.
    expected.insert(expected.rfind("\r\n[]]]]]>>>>>\r\n</sticker>"), "\r\n");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", "s"), 1);
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", "1"), -1);
    // Readable by its owner only.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Masks out the owner's bits, whose exact value is not of interest here, and requires that no
    // group or other bit is left.
    EXPECT_EQ(QFileInfo(folder.File("sticker.dat")).permissions() & others, QFile::Permissions());
    EXPECT_TRUE(messages.Shown().isEmpty());
}

// A new id is the highest one in use plus one. Gaps are therefore not filled, but the id of a
// deleted highest record is given out again, so an id alone does not identify a note for good.
TEST_F(NotesDatabaseTest, IdsAreHighestPlusOneAndReusedAfterTheHighestGoes) {
    EXPECT_EQ(db.ListUsers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(db.ListGroups(), (std::vector<int>{1, 2}));
    EXPECT_EQ(db.AddNote(2, 1), 1);
    EXPECT_EQ(db.AddUser(), 3);
    EXPECT_EQ(db.AddGroup(), 3);
    for (int i = 2; i <= 7; ++i)
        EXPECT_EQ(db.AddNote(2, 1), i);
    // Notes 1 to 7 exist here. Deleting 7 leaves 6 as the highest, so 7 comes back; deleting 3
    // afterwards leaves 7 as the highest, so the next id is 8 and the gap at 3 stays.
    EXPECT_TRUE(db.DeleteNote(7));
    EXPECT_EQ(db.AddNote(2, 1), 7);
    EXPECT_TRUE(db.DeleteNote(3));
    EXPECT_EQ(db.AddNote(2, 1), 8);
    // Unsigned comparison: a negative id counts as a huge one.
    db.SetNoteAttribute(8, attr::note::kNid, -5);
    // As an unsigned 32-bit number -5 is 4294967291, larger than any other id here. One more is
    // 4294967292, which reads as -4 when taken as signed.
    EXPECT_EQ(db.AddNote(2, 1), -4);
    // uid and gid never below 2.
    for (int uid : db.ListUsers())
        db.DeleteUser(uid);
    // With no user left, highest plus one would give 1. The floor keeps 1 out of use, so a new
    // account does not get the id that admin has in the default database.
    EXPECT_EQ(db.AddUser(), 2);
    db.DeleteGroup(1);
    db.DeleteGroup(2);
    db.DeleteGroup(3);
    EXPECT_EQ(db.AddGroup(), 2);
    EXPECT_TRUE(messages.Shown().isEmpty());
}

// Each note numbers its attachments from 1, by the same highest-plus-one rule as the records. The
// second argument is the type of the attachment, and the same name may occur once for each type.
TEST_F(NotesDatabaseTest, AttachmentIdsArePerNote) {
    const int a = db.AddNote(2, 1);
    const int b = db.AddNote(2, 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(db.AttachFileToNote(a, 0, "/f" + std::to_string(i)), i);
    EXPECT_EQ(db.AttachFileToNote(b, 0, "/x"), 1);
    EXPECT_EQ(db.AttachFileToNote(b, 0, "/y"), 2);
    // Names are compared without regard to case, so "/Y" repeats "/y" among the attachments of
    // type 0 and is refused with -1 and no message. Under type 6 the same name is new and gets the
    // note's next id.
    EXPECT_EQ(db.AttachFileToNote(b, 0, "/Y"), -1);
    EXPECT_EQ(db.AttachFileToNote(b, 6, "/Y"), 3);
    // This note holds types 0, 0 and 6 and does not count as attached. The note further down does,
    // through its single entry of type 1.
    EXPECT_FALSE(db.IsNoteAttached(b));
    EXPECT_EQ(db.GetNoteAttachedFiles(b, CNotesDatabase::kAllAttachments), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(db.GetNoteAttachedFiles(b, CNotesDatabase::kAssociations), (std::vector<int>{3}));
    EXPECT_EQ(db.GetNoteAttachedFilename(b, 3), "/Y");
    EXPECT_EQ(db.GetNoteAttachedFiletype(b, 3), 6);
    // Removing an attachment does not renumber the others: 2 and 3 keep their ids, and the next
    // one becomes 4.
    db.DetachFileFromNote(b, 1);
    EXPECT_EQ(db.GetNoteAttachedFiles(b, CNotesDatabase::kAllAttachments), (std::vector<int>{2, 3}));
    // A name with reserved markup is held with it broken, and still known again.
    EXPECT_EQ(db.AttachFileToNote(b, 6, "Report >|>|>|>|>| draft>|"), 4);
    EXPECT_EQ(db.AttachFileToNote(b, 6, "Report >|>|>|>|>| draft>|"), -1);
    const int c = db.AddNote(2, 1);
    db.AttachFileToNote(c, 1, "/assoc");
    EXPECT_TRUE(db.IsNoteAttached(c));
    EXPECT_TRUE(messages.Shown().isEmpty());
    // Detaching an id that is not there shows a message. All the earlier steps, refused duplicates
    // included, were quiet, as the check just above confirms.
    db.DetachFileFromNote(b, 9);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Error|DetachFileFromNote\nUnable to get /sticker/notes/note/file/@fid"}));
}

// Runs each failing call on its own and pins its return value, its single box and the unchanged
// text. In these cases the number in the title tells where the call failed: 1 for a record not
// found, 3 for an attribute or attachment not found in an existing record, and 2 for a delete or
// an attach without its record.
TEST_F(NotesDatabaseTest, FailedRecordOperationsShowTheirMessageAndChangeNothing) {
    const int nid = db.AddNote(2, 1);
    // Taken after the valid note was added, so the comparison covers that note as well as the
    // default records.
    const std::string before = db.NotesText();
    struct Case {
        std::function<void()> run;
        const char* box;
    } cases[] = {
        {[&] { EXPECT_EQ(db.GetNoteAttribute(99, attr::note::kTitle), "0"); },
         "Error 1|Unable to get Note Attributes"},
        {[&] { EXPECT_EQ(db.GetNoteAttributeInt(nid, "nope"), 0); }, "Error 3|Unable to get Note Attributes"},
        {[&] { db.SetNoteAttribute(nid, "nope", "x"); }, "Error 3|Unable to set Note Attributes"},
        {[&] { db.SetNoteBody(99, "x"); }, "Error 1|Unable to set Note Body"},
        {[&] { EXPECT_EQ(db.GetNoteBody(99), ""); }, "Error 1|Unable to get Note Body"},
        {[&] { EXPECT_FALSE(db.DeleteNote(99)); }, "Error 2|DeleteNote"},
        {[&] { db.DeleteUser(99); }, "Error 2|DeleteUser"},
        {[&] { db.DeleteGroup(99); }, "Error 2|DeleteGroup"},
        {[&] { EXPECT_EQ(db.GetUserAttribute(99, attr::user::kLogin), "0"); },
         "Error 1|Unable to get User Attributes"},
        {[&] { db.SetUserAttribute(1, "nope", 3); }, "Error 3|Unable to set User Attributes"},
        {[&] { EXPECT_EQ(db.GetGroupAttribute(99, attr::group::kGName), "0"); },
         "Error 1|Unable to get Group Attributes"},
        {[&] { db.SetGroupAttribute(1, "nope", "x"); }, "Error 3|Unable to set Group Attributes"},
        {[&] { EXPECT_EQ(db.GetProperty("nope"), "0"); }, "Error 3|Unable to get Properties Attributes"},
        {[&] { db.SetProperty("nope", 1); }, "Error 3|Unable to set Properties Attributes"},
        {[&] { EXPECT_EQ(db.AttachFileToNote(99, 0, "x"), -1); }, "Error 2|AttachFileToNote"},
        {[&] { EXPECT_EQ(db.GetNoteAttachedFilename(nid, 4), ""); }, "Error 3|GetNoteAttachedFilename"},
        {[&] { EXPECT_EQ(db.GetNoteAttachedFiletype(99, 4), -1); }, "Error 1|GetNoteAttachedFiletype"},
        {[&] { EXPECT_TRUE(db.GetNoteAttachedFiles(99, 5).empty()); }, "Error 1|GetNoteAttachedFiles"},
        {[&] { EXPECT_FALSE(db.IsNoteAttached(99)); }, "Error 1|IsNoteAttached"},
        {[&] { EXPECT_EQ(db.GetNoteAttributeFont(nid, "nope"), FontRecord::Default()); },
         "Error 3|Unable to get Note Attributes"},
    };
    // The recorder is cleared before each call, so a box left by one case cannot satisfy the next.
    // The text is compared after each case as well, which names the call that changed it.
    for (const Case& c : cases) {
        messages.Clear();
        c.run();
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_EQ(db.NotesText(), before) << c.box;
    }
    for (const auto& box : messages.Shown())
        EXPECT_EQ(box.kind, ScriptedMessages::Kind::System);
}

TEST_F(NotesDatabaseTest, NewNoteCopiesTheDefaultsAsText) {
    db.SetProperty(attr::prop::kWidth, 321);
    db.SetProperty(attr::prop::kDefaultImagePath, "/img.bmp");
    // Neither user 5 nor group 4 exists. The ids are stored as given and no message is shown, so a
    // caller who needs a valid owner has to check for one first.
    const int nid = db.AddNote(5, 4);
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kWidth), 321);
    EXPECT_EQ(db.GetNoteAttribute(nid, attr::note::kImagePath), "/img.bmp");
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kUid), 5);
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kGid), 4);
    // This is bodyBackColor from the default properties. It is copied when the note is made, as
    // are the width and image path that were changed above.
    EXPECT_EQ(db.GetNoteAttributeUnsigned(nid, attr::note::kBodyBackColor), 8960507u);
    EXPECT_EQ(db.GetNoteAttributeFont(nid, attr::note::kBodyFontType), FontRecord::Default());
    // Two spaces stand between these attributes where the others have one. The text is compared
    // exactly, so this spacing is part of the format and must survive any change to the note
    // template.
    EXPECT_NE(db.NotesText().find("isReminder=|<|<|<|<|<0>|>|>|>|>|  remindTime=|<|<|<|<|<0>|>|>|>|>|"),
              std::string::npos);
    EXPECT_EQ(db.GetNoteBody(nid), "");
    db.SetNoteBody(nid, "x");
    // A stored body is read back with a line break at its end, while the body of a new note is
    // empty and has none.
    EXPECT_EQ(db.GetNoteBody(nid), "x\r\n");
    db.SetNoteAttribute(nid, attr::note::kTitle, "a>|>|>|>|>|b");
    // The value contains the sequence that ends an attribute. It is stored with a space after the
    // first ">", so it can no longer close the attribute early, and it is read back in that
    // changed form.
    EXPECT_EQ(db.GetNoteAttribute(nid, attr::note::kTitle), "a> |>|>|>|>|b");
    FontRecord font = FontRecord::Default();
    font.SetHeight(-20);
    db.SetNoteAttribute(nid, attr::note::kTitleFontType, font);
    EXPECT_EQ(db.GetNoteAttributeFont(nid, attr::note::kTitleFontType), font);
    // An unreadable font value gives the default font.
    db.SetNoteAttribute(nid, attr::note::kTitleFontType, "short");
    EXPECT_EQ(db.GetNoteAttributeFont(nid, attr::note::kTitleFontType), FontRecord::Default());
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(NotesDatabaseTest, RecordLookupsAndCounts) {
    const int u = db.AddUser();
    db.SetUserAttribute(u, attr::user::kLogin, "guest");
    // Two users now have the login "guest", ids 2 and 3. The lookup by name returns the later one.
    EXPECT_EQ(db.GetUserID("guest"), u);
    EXPECT_EQ(db.GetUserID("nobody"), -1);
    const int n1 = db.AddNote(2, 1);
    const int n2 = db.AddNote(2, 1);
    db.AddNote(2, 3);
    db.SetNoteAttribute(n1, attr::note::kPriority, 0);
    db.MarkNoteDeleted(n2, 1);
    // With 7 the count covers both remaining notes, though one has priority 0 and the other the
    // default 2. With 0 it covers just the first. The note in the bin is left out of both counts.
    EXPECT_EQ(db.CountUserNotes(2, 7), 2);
    EXPECT_EQ(db.CountUserNotes(2, 0), 1);
    EXPECT_EQ(db.CountGroupNotes(1), 1);
    EXPECT_EQ(db.CountGroupDeletedNotes(1), 1);
    EXPECT_EQ(db.ListGroupNotes(1), std::vector<int>{n1});
    EXPECT_EQ(db.ListDeletedNotes(), std::vector<int>{n2});
    // The time comes from the fixture's clock, which stands at 1000 in this test.
    EXPECT_EQ(db.GetNoteAttributeInt(n2, attr::note::kDeleteTime), 1000);
    EXPECT_EQ(db.GetDefaultGroup(), 1);
    db.DeleteGroup(1);
    // Group 1 is the default because its gDef attribute says so, and no other group takes over the
    // role when it goes.
    EXPECT_EQ(db.GetDefaultGroup(), -1);
    EXPECT_EQ(db.FindGroupByName("password note"), 2);
    std::string text = "unchanged";
    db.GetSecurityText(text);
    EXPECT_EQ(text, "Low");
    db.SetProperty(attr::prop::kPriority, 7);
    db.GetPriorityText(text);
    EXPECT_EQ(text, "Low");
    db.GetShowNotesModeText(text);
    EXPECT_EQ(text, "Normal mode");
}

// Marking a note as deleted also trims the bin to deleteMax, oldest first, but the note just
// marked stays even when the capacity is 0. The cases are a full bin, a bin with no capacity and a
// bin already over its capacity: 5 notes plus the new one with room for 2 leaves 2.
TEST_F(NotesDatabaseTest, RecycleBinKeepsItsCapacity) {
    struct Case {
        int capacity;
        int before;
        std::size_t after;
    } cases[] = {{10, 10, 10}, {0, 3, 1}, {2, 5, 2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(db.LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("1")));
        db.SetProperty(attr::prop::kDeleteMax, c.capacity);
        std::vector<int> ids;
        // One note more than the bin is to hold, since the last one is deleted through the real
        // call later on.
        for (int i = 0; i < c.before + 1; ++i)
            ids.push_back(db.AddNote(2, 1));
        // Put them in the bin in the order of descending time, so the oldest is the last one.
        for (int i = 0; i < c.before; ++i) {
            now = 5000 - i;
            // The attributes are written directly and not through MarkNoteDeleted, which would
            // trim the bin on each call. This is how the bin can start with 5 notes at a capacity
            // of 2. The times run 5000, 4999 and so on downwards.
            db.SetNoteAttribute(ids[static_cast<std::size_t>(i)], attr::note::kIsDeleted, 1);
            db.SetNoteAttribute(ids[static_cast<std::size_t>(i)], attr::note::kDeleteTime,
                                static_cast<int>(now));
        }
        // Later than any time given above, so the note deleted now is the newest and the trimming
        // has to choose among the others.
        now = 9000;
        db.MarkNoteDeleted(ids.back(), 1);
        const std::vector<int> bin = db.ListDeletedNotes();
        EXPECT_EQ(bin.size(), c.after) << c.capacity;
        EXPECT_EQ(bin.back(), ids.back());
        if (c.before > 0 && c.capacity > 0) {
            // The oldest went first.
            EXPECT_EQ(std::count(bin.begin(), bin.end(), ids[static_cast<std::size_t>(c.before - 1)]), 0);
        }
    }
    EXPECT_TRUE(messages.Shown().isEmpty());
}

// A password is hashed when it is written, so the stored value never equals what was typed. Plain
// passwords from older databases still log in, and are replaced by a hash when something in that
// user's record is written.
TEST_F(NotesDatabaseTest, PasswordsAreStoredHashedAndOldPlainOnesUpgraded) {
    const int u = db.AddUser();
    db.SetUserAttribute(u, attr::user::kLogin, "bob");
    db.SetUserAttribute(u, attr::user::kPass, "secret");
    const std::string stored = db.GetUserAttribute(u, attr::user::kPass);
    EXPECT_TRUE(PasswordHash::IsHash(stored));
    EXPECT_EQ(db.FindUserByLoginAndPass("bob", "secret"), u);
    // Both the password and the login are compared with regard to case.
    EXPECT_EQ(db.FindUserByLoginAndPass("bob", "Secret"), -1);
    EXPECT_EQ(db.FindUserByLoginAndPass("Bob", "secret"), -1);
    // A hash copied from another database is kept as it is.
    db.SetUserAttribute(u, attr::user::kPass, stored);
    EXPECT_EQ(db.GetUserAttribute(u, attr::user::kPass), stored);
    // Guest: empty password.
    EXPECT_EQ(db.FindUserByLoginAndPass("guest", ""), 2);
    EXPECT_EQ(db.FindUserByLoginAndPass("guest", "x"), -1);
    // The default text here holds admin's plain "1", as an old database would.
    EXPECT_EQ(db.GetUserAttribute(1, attr::user::kPass), "1");
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", "1"), 1);
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", "11"), -1);
    // Writing an unrelated attribute is enough to have the plain password hashed. The checks after
    // it confirm that the old password still works and that the attribute itself was written too.
    db.SetUserAttribute(1, attr::user::kMaxNotes, 60);
    EXPECT_TRUE(PasswordHash::IsHash(db.GetUserAttribute(1, attr::user::kPass)));
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", "1"), 1);
    EXPECT_EQ(db.GetUserAttributeInt(1, attr::user::kMaxNotes), 60);
    EXPECT_TRUE(messages.Shown().isEmpty());
}

// A password check is slow by design, so it must not hold the data lock while it works. The two
// promises fix the order of events: the check starts, the read runs to its end, and then the check
// goes on.
TEST_F(NotesDatabaseTest, RecordsStayReadableWhileAPasswordIsChecked) {
    const int u = db.AddUser();
    db.SetUserAttribute(u, attr::user::kLogin, "bob");
    db.SetUserAttribute(u, attr::user::kPass, "secret");
    const int nid = db.AddNote(u, 1);
    db.SetNoteAttribute(nid, attr::note::kTitle, "Groceries");
    // The check pauses until the read below has finished; a read that needs
    // the data lock held by the check would never finish, so the wait is bounded.
    std::promise<void> checking;
    std::promise<void> readDone;
    std::future<void> readFinished = readDone.get_future();
    bool readWhileChecking = false;
    // Runs on the thread that checks the password. If the read is blocked, the wait ends after 30
    // seconds with a status other than ready, so the test fails instead of hanging.
    db.SetPasswordWorkHook([&] {
        checking.set_value();
        readWhileChecking = readFinished.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    });
    std::future<int> found =
        std::async(std::launch::async, [&] { return db.FindUserByLoginAndPass("bob", "wrong"); });
    // Without this wait the read could run before the check has begun, and the test would pass
    // without showing anything.
    checking.get_future().wait();
    EXPECT_EQ(db.GetNoteAttribute(nid, attr::note::kTitle), "Groceries");
    readDone.set_value();
    // Getting the result also waits for the other thread to finish, so readWhileChecking can be
    // read afterwards without a race.
    EXPECT_EQ(found.get(), -1);
    EXPECT_TRUE(readWhileChecking);
    // The hook must be removed before the next check. It would set a promise that has already been
    // set, which throws, and it refers to locals of this test.
    db.SetPasswordWorkHook({});
    EXPECT_EQ(db.FindUserByLoginAndPass("bob", "secret"), u);
}

TEST_F(NotesDatabaseTest, APasswordChangedWhileAnOldPlainOneIsHashedIsKept) {
    // admin holds the plain "1" of an old database; its next write hashes it
    // outside the lock, and meanwhile the password is changed.
    bool changed = false;
    db.SetPasswordWorkHook([&] {
        // The inner write hashes a password too and so enters the hook again. The flag is set
        // before that call is made, which stops the hook from calling itself without end.
        if (!std::exchange(changed, true))
            db.SetUserAttribute(1, attr::user::kPass, "2");
    });
    // Starts the upgrade of the plain "1", during which the hook changes the password to "2". The
    // upgrade must notice that the value it hashed is no longer the stored one and drop its hash;
    // otherwise "1" would come back. The new maxNotes has to be written all the same.
    db.SetUserAttribute(1, attr::user::kMaxNotes, 60);
    db.SetPasswordWorkHook({});
    ASSERT_TRUE(changed);
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", "2"), 1);
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", "1"), -1);
    EXPECT_EQ(db.GetUserAttributeInt(1, attr::user::kMaxNotes), 60);
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(NotesDatabaseTest, SaveAndLoadRoundTripThroughTheSaveFile) {
    const int nid = db.AddNote(2, 1);
    db.SetNoteBody(nid, "{\\rtf1 body}");
    ASSERT_TRUE(db.SaveNotesDatabase());
    // The first save creates the file and the second replaces an existing one. Neither may leave
    // the temporary save file behind.
    ASSERT_TRUE(db.SaveNotesDatabase());
    EXPECT_FALSE(QFile::exists(db.SaveFilePath()));
    const std::string saved = db.NotesText();
    CNotesDatabase other(folder.Path(), folder.File("sticker.dat"));
    ASSERT_TRUE(other.LoadNotesDatabase());
    EXPECT_EQ(other.NotesText(), saved);
    EXPECT_EQ(other.GetNoteBody(nid), "{\\rtf1 body}\r\n");
    // Loading from a save file that is missing fails without a word.
    EXPECT_FALSE(other.LoadNotesDatabase(true));
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(NotesDatabaseTest, LeftoverSaveFileReplacesTheMainFile) {
    db.AddNote(2, 1);
    // Sets up the state after a save that wrote its file in full but did not get to replace the
    // main one. The main file is then filled with bytes that are not a database, so the data can
    // only come from the save file.
    Encrypt(db.SaveFilePath(), db.NotesText());
    folder.Write("sticker.dat", QByteArray(64, 'x'));
    CNotesDatabase other(folder.Path(), folder.File("sticker.dat"));
    ASSERT_TRUE(other.LoadNotesDatabase(true));
    EXPECT_FALSE(QFile::exists(db.SaveFilePath()));
    // The save file is not just read but takes the place of the main one, so the next ordinary
    // start finds the recovered data.
    EXPECT_EQ(Decrypt(folder.File("sticker.dat")), db.NotesText());
    EXPECT_EQ(other.ListNotes(), std::vector<int>{1});
}

TEST_F(NotesDatabaseTest, AnInterruptedSaveLeavesTheOldDatabaseInUse) {
    db.AddNote(2, 1);
    ASSERT_TRUE(db.SaveNotesDatabase());
    const QByteArray good = test::TempFolder::Read(folder.File("sticker.dat"));
    // A save cut short by a crash: a truncated save file next to the intact database.
    folder.Write("~tmp.dat", good.left(good.size() / 2 + 7));
    CNotesDatabase other(folder.Path(), folder.File("sticker.dat"));
    // An ordinary load takes the main file and pays no attention to the save file beside it.
    // Preferring the newer file here would lose an intact database to a damaged one.
    ASSERT_TRUE(other.LoadNotesDatabase());
    EXPECT_EQ(other.NotesText(), db.NotesText());
    // Falling back to the damaged save file fails and changes nothing.
    EXPECT_FALSE(other.LoadNotesDatabase(true));
    EXPECT_EQ(other.NotesText(), db.NotesText());
    EXPECT_EQ(test::TempFolder::Read(folder.File("sticker.dat")), good);
    // One message for both loads together, so the failed fallback is reported once and not at each
    // step.
    EXPECT_EQ(messages.Shown().size(), 1);
}

TEST_F(NotesDatabaseTest, MissingFileAsksBeforeCreating) {
    CNotesDatabase other(folder.Path(), folder.File("sticker.dat"));
    // Answers are queued and used up in order. The first load is refused permission, so it fails
    // and leaves the disk as it was; the second is allowed to create the file and then succeeds.
    messages.AddAnswer(false);
    EXPECT_FALSE(other.LoadNotesDatabase());
    EXPECT_FALSE(QFile::exists(folder.File("sticker.dat")));
    messages.AddAnswer(true);
    EXPECT_TRUE(other.LoadNotesDatabase());
    EXPECT_TRUE(QFile::exists(folder.File("sticker.dat")));
    const auto shown = messages.Shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, ScriptedMessages::Kind::Question);
    EXPECT_EQ(shown[0].title, "Warning");
    EXPECT_EQ(shown[0].frame, "Missing dat file");
    EXPECT_EQ(shown[0].text, "Dat file missed. Do you want to create it automaticly?");
    EXPECT_EQ(shown[0].icon, picture::kQuestion);
}

TEST_F(NotesDatabaseTest, BadFilesChangeNothingInMemoryOrOnDisk) {
    db.AddNote(2, 1);
    const std::string good = db.NotesText();
    const std::string text = good;
    // Cuts one piece of markup out of the good text. If the piece is not there, erase gets a
    // position past the end and throws, so a pattern that no longer fits the format cannot pass
    // unnoticed.
    auto without = [&](const std::string& what) {
        std::string t = text;
        t.erase(t.find(what), what.size());
        return t;
    };
    // A message of nullptr means that some single message is expected but its wording is not
    // pinned. The first case puts a wrong tag before a text that is otherwise complete, so it is
    // not enough for <sticker> to occur somewhere: the text has to begin with it.
    struct Case {
        std::string content;
        bool encrypt;
        const char* message;
    } cases[] = {
        {"<stickers>" + text, true, "Wrong dat file format."},
        {without("\r\n<properties "), true, "Wrong dat file format. Properties not found."},
        {without("\r\n[]]]]]>>>>>\r\n</properties>"), true,
         "Wrong dat file format. Properties END not found."},
        {without("\r\n<users>\r\n"), true, "Wrong dat file format. Users not found."},
        {without("\r\n[]]]]]>>>>>\r\n</users>"), true, "Wrong dat file format. Users END not found."},
        {without("\r\n<groups>\r\n"), true, "Wrong dat file format. Groups not found."},
        {without("\r\n[]]]]]>>>>>\r\n</groups>"), true, "Wrong dat file format. Groups END not found."},
        {without("\r\n<notes>\r\n"), true, "Wrong dat file format. Notes not found."},
        {without("\r\n[]]]]]>>>>>\r\n</notes>"), true, "Wrong dat file format. Notes END not found."},
        {std::string(33, 'x'), false, nullptr},
        {std::string(), true, "Wrong dat file format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "odd length");
        // Each case starts from the good text again, so a case that did change the memory cannot
        // affect the ones after it.
        ASSERT_TRUE(db.LoadNotesText(good));
        messages.Clear();
        if (c.encrypt) {
            Encrypt(folder.File("sticker.dat"), c.content);
        } else {
            folder.Write("sticker.dat", QByteArray::fromStdString(c.content));
        }
        const QByteArray onDisk = test::TempFolder::Read(folder.File("sticker.dat"));
        EXPECT_FALSE(db.LoadNotesDatabase());
        EXPECT_EQ(db.NotesText(), good);
        EXPECT_EQ(test::TempFolder::Read(folder.File("sticker.dat")), onDisk);
        ASSERT_EQ(messages.Shown().size(), 1);
        if (c.message) {
            EXPECT_EQ(messages.Shown()[0].text.toStdString(), c.message);
            EXPECT_EQ(messages.Shown()[0].title, "Error");
        }
    }
    // A file written with another role's key fails the markup checks.
    messages.Clear();
    Encrypt(folder.File("sticker.dat"), good, KeyRole::Exchange);
    EXPECT_FALSE(db.LoadNotesDatabase());
    EXPECT_EQ(messages.Texts(), QStringList{"Wrong dat file format."});
}

// What stands where a data file should be - a pipe, a device, a folder, a link
// the program never makes, a file beyond any data file - is refused at once
// by every reader of data files: a message, memory as it was, the path as it was.
TEST_F(NotesDatabaseTest, DataFilesThatAreNotRegularOrTooLargeAreRefused) {
    // The files need at least one note, because the reader of received notes shows success by
    // returning a list that is not empty.
    const int nid = db.AddNote(2, 1);
    const std::string notes = db.NotesText();
    ASSERT_TRUE(db.LoadAddressBookText(DatabaseTemplates::DefaultAddressBook()));
    const std::string book = db.AddressBookText();
    const QString goodNotes = folder.File("good.dat");
    Encrypt(goodNotes, notes);
    const QString goodBook = folder.File("goodbook.dat");
    Encrypt(goodBook, book);
    const QString goodReceived = folder.File("goodreceived.dat");
    Encrypt(goodReceived, notes, KeyRole::Transfer);
    // 16 * 1024 * 1024 is 16777216 bytes. A received note is read under this limit, passed in by
    // the caller, and not under the one for the program's own data files.
    constexpr std::int64_t kReceivedLimit = 16 * 1024 * 1024;

    const QString kNoAccess = QStringLiteral(
        "You do not have access permissions to dat file. Please contact your system administrator.");
    using test::Unusual;
    // Describes one way of reading a data file: a good sample to build on, its size limit, and
    // what it says when a folder is in the way. The same unusual files can then be tried on each
    // reader in turn.
    struct Reader {
        const char* name;
        QString good;
        std::int64_t limit;
        QString folderText; // a folder fails the access test where there is one
        // Reads path as that reader; true when it took the file.
        std::function<bool(CNotesDatabase& own, const QString& path)> read;
    };
    const Reader readers[] = {
        {"notes database", goodNotes, FileCipher::kMaxDataFileBytes, kNoAccess,
         [](CNotesDatabase& own, const QString&) { return own.LoadNotesDatabase(); }},
        {"address book", goodBook, FileCipher::kMaxDataFileBytes, kNoAccess,
         [](CNotesDatabase& own, const QString&) { return own.LoadAddressBook(); }},
        {"received note", goodReceived, kReceivedLimit, QStringLiteral("File open error 5"),
         [](CNotesDatabase& own, const QString& path) {
             return !own.OpenForeignDatabase(path, KeyRole::Transfer, FileReader::Links::Refuse,
                                             kReceivedLimit)
                         .empty();
         }},
    };
    const Unusual kinds[] = {Unusual::Pipe, Unusual::Device, Unusual::Folder, Unusual::Link,
                             Unusual::Oversize};
    int made = 0;
    for (const Reader& reader : readers) {
        // The good file itself is taken.
        {
            // Every case gets a folder of its own, numbered case1 to case18: three readers, each
            // with one good file and five unusual ones. Nothing left by one case can reach
            // another.
            const QString data = folder.File(QStringLiteral("case%1").arg(++made));
            ASSERT_TRUE(QDir().mkpath(data));
            const QString path =
                QDir(data).filePath(reader.good == goodBook ? "addrbook.dat" : "sticker.dat");
            ASSERT_TRUE(QFile::copy(reader.good, path));
            CNotesDatabase own(data, path);
            // Shows that the reader works on a plain file. Without this, a reader that refused
            // everything would pass the cases below.
            EXPECT_TRUE(reader.read(own, path)) << reader.name;
        }
        for (const Unusual kind : kinds) {
            SCOPED_TRACE(std::string(reader.name) + " as " + test::NameOf(kind));
            const QString data = folder.File(QStringLiteral("case%1").arg(++made));
            ASSERT_TRUE(QDir().mkpath(data));
            // The address book is found by its fixed name in the data folder and not by the path
            // given for the notes, so the file has to carry that name.
            const QString path =
                QDir(data).filePath(reader.good == goodBook ? "addrbook.dat" : "sticker.dat");
            // The size is used for the oversize kind and is just past the limit: 16777248 bytes
            // for a received note.
            ASSERT_TRUE(test::MakeUnusual(kind, path, reader.good, reader.limit + 32));
            struct stat before {};
            // Looks at the entry itself, where stat would follow a link and describe its target.
            // The same call is made after the read, so a link that was replaced or removed would
            // be noticed.
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
            CNotesDatabase own(data, path);
            // The database gets valid contents first, so that the refusal can be seen to leave
            // both the notes and the address book alone.
            ASSERT_TRUE(own.LoadNotesText(notes));
            ASSERT_TRUE(own.LoadAddressBookText(book));
            messages.Clear();
            EXPECT_FALSE(reader.read(own, path));
            const QString expected =
                kind == Unusual::Oversize ? QStringLiteral("The file is too large to be read.")
                : kind == Unusual::Folder ? reader.folderText
                                          : path + " is not a regular file; it was not read.";
            EXPECT_EQ(messages.Texts(), QStringList{expected});
            EXPECT_EQ(own.NotesText(), notes);
            EXPECT_EQ(own.AddressBookText(), book);
            EXPECT_EQ(own.GetNoteAttributeInt(nid, "uid"), 2);
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_size, before.st_size);
        }
    }
    // A device named as the database itself (say, by the installation's shared path).
    messages.Clear();
    // This device delivers bytes without end, so a reader that looked for the end of the file
    // would never return. The refusal has to come from the kind of file, before any reading.
    CNotesDatabase device(folder.Path(), QStringLiteral("/dev/zero"));
    EXPECT_FALSE(device.LoadNotesDatabase());
    EXPECT_EQ(messages.Texts(), QStringList{"/dev/zero is not a regular file; it was not read."});
}

// A received note is marked in its record; every other new note has no mark, and asking is quiet.
TEST_F(NotesDatabaseTest, AReceivedNoteCarriesItsMark) {
    const int local = db.AddNote(2, 1);
    const int received = db.AddNote(2, 1, NoteOrigin::Received);
    EXPECT_FALSE(db.IsNoteReceived(local));
    EXPECT_TRUE(db.IsNoteReceived(received));
    // Unlike IsNoteAttached, which shows a message for a missing note, this one simply answers
    // false.
    EXPECT_FALSE(db.IsNoteReceived(received + 1)); // no such note
    EXPECT_TRUE(messages.Shown().isEmpty());
    // The mark comes after every attribute that other copies of the program know.
    const std::string text = db.NotesText();
    // The text includes the ">" that closes the tag, so the mark must be the last attribute of the
    // note and directly follow repeatEach.
    EXPECT_NE(text.find(A("repeatEach", "0") + A("isReceived", "1") + ">"), std::string::npos);
    Encrypt(folder.File("sticker.dat"), text);
    CNotesDatabase again(folder.Path(), folder.File("sticker.dat"));
    ASSERT_TRUE(again.LoadNotesDatabase());
    EXPECT_TRUE(again.IsNoteReceived(received));
    EXPECT_FALSE(again.IsNoteReceived(local));
}

// A folder with the save file's name makes it impossible to create that file. The save must stop
// there, before it touches the main file, and work again once the folder is gone.
TEST_F(NotesDatabaseTest, FailedSaveKeepsTheOldFile) {
    ASSERT_TRUE(db.SaveNotesDatabase());
    const QByteArray before = test::TempFolder::Read(folder.File("sticker.dat"));
    db.AddNote(2, 1);
    // The save file cannot be created: the old database stays untouched.
    QDir(folder.Path()).mkdir("~tmp.dat");
    EXPECT_FALSE(db.SaveNotesDatabase());
    EXPECT_EQ(test::TempFolder::Read(folder.File("sticker.dat")), before);
    EXPECT_FALSE(messages.Shown().isEmpty());
    QDir(folder.Path()).rmdir("~tmp.dat");
    EXPECT_TRUE(db.SaveNotesDatabase());
    EXPECT_NE(test::TempFolder::Read(folder.File("sticker.dat")), before);
}

// In a shared folder another user may plant a link at any name the program
// writes: the save is refused with a message and the link's target is untouched.
TEST_F(NotesDatabaseTest, LinksPlantedAtSaveNamesAreNotFollowed) {
    // The address book has to be loaded before it can be saved, or the last case would fail for a
    // reason that has nothing to do with links.
    ASSERT_TRUE(db.CreateDefaultAddressBook());
    const QString victim = folder.Write("victim.txt", "keep me");
    struct Case {
        const char* name;
        std::function<bool()> save;
    };
    // Covers the temporary file as well as the final names, for a normal save, an export and the
    // address book. The reader of the main file is tried in the same loop.
    const Case cases[] = {
        {"~tmp.dat", [this] { return db.SaveNotesDatabase(); }},
        {"sticker.dat", [this] { return db.SaveNotesDatabase(); }},
        {"export.dat", [this] { return db.SaveNotesDatabase(folder.File("export.dat"), KeyRole::Exchange); }},
        {"addrbook.dat", [this] { return db.SaveAddressBook(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the folder back to a normal state with a real sticker.dat, whatever the previous
        // case left there.
        ASSERT_TRUE(db.SaveNotesDatabase());
        const QString link = folder.File(c.name);
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(victim, link));
        messages.Clear();
        EXPECT_FALSE(c.save());
        EXPECT_EQ(test::TempFolder::Read(victim), "keep me");
        // The link has to be there still. A save that replaced it with a file of its own would
        // spare the target, but would not be the refusal that is asked for.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(messages.Texts(), QStringList{link + " is not a regular file; it was not written."});
        // Nor is a link at the save file ever taken for a save.
        EXPECT_FALSE(db.LoadNotesDatabase(true));
        QFile::remove(link);
        // The same save succeeds once the link is gone, so it was the link that stopped it.
        EXPECT_TRUE(c.save());
    }
    // No ~tmp.dat is in the list, so the refused saves cleaned up after themselves too.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files, QDir::Name),
              QStringList({"addrbook.dat", "export.dat", "sticker.dat", "victim.txt"}));
}

TEST_F(NotesDatabaseTest, NoWriteAccessIsReported) {
    ASSERT_TRUE(db.SaveNotesDatabase());
    QFile::setPermissions(folder.File("sticker.dat"), QFile::ReadOwner);
    // Some accounts, such as root, can write despite the permission bits. The file is opened for
    // writing to find out, and the test is skipped there because the failure cannot be brought
    // about.
    if (QFile(folder.File("sticker.dat")).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_FALSE(db.LoadNotesDatabase());
    EXPECT_EQ(
        messages.Texts(),
        QStringList{
            "You do not have access permissions to dat file. Please contact your system administrator."});
}

// A foreign database is held beside the own one and is reached only by naming it as the source.
// Reading from it must not alter the own notes, and failed attribute reads stay silent.
TEST_F(NotesDatabaseTest, ForeignDatabaseIsReadOnlyAndQuiet) {
    const int keep = db.AddNote(2, 1);
    const int bin = db.AddNote(2, 1);
    db.SetNoteAttribute(bin, attr::note::kIsDeleted, 1);
    db.SetNoteAttribute(keep, attr::note::kTitle, "from afar");
    ASSERT_TRUE(db.SaveNotesDatabase(folder.File("export.dat"), KeyRole::Exchange));
    // Saving to another path writes that file alone: neither sticker.dat nor a temporary file
    // appears.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{"export.dat"});
    CNotesDatabase other(folder.Path(), folder.File("sticker.dat"));
    ASSERT_TRUE(other.LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("1")));
    // The list leaves out the note that was in the bin when the file was written.
    EXPECT_EQ(other.OpenForeignDatabase(folder.File("export.dat"), KeyRole::Exchange),
              std::vector<int>{keep});
    EXPECT_EQ(other.GetNoteAttribute(keep, attr::note::kTitle, DbSource::Foreign), "from afar");
    EXPECT_EQ(other.GetUserAttribute(2, attr::user::kLogin, DbSource::Foreign), "guest");
    // The fallback value is the "0" that the own database gives as well, but here no box goes with
    // it.
    EXPECT_EQ(other.GetNoteAttribute(99, attr::note::kTitle, DbSource::Foreign), "0");
    EXPECT_TRUE(other.ListNotes().empty());
    EXPECT_TRUE(messages.Shown().isEmpty());
    // Only the body read reports errors on the foreign database.
    EXPECT_EQ(other.GetNoteBody(99, DbSource::Foreign), "");
    EXPECT_EQ(messages.Texts(), QStringList{"Unable to get Note Body"});
    messages.Clear();
    // A missing foreign file is reported and nothing is offered, whereas a missing main file leads
    // to the question whether to create it.
    EXPECT_TRUE(other.OpenForeignDatabase(folder.File("none.dat"), KeyRole::Exchange).empty());
    EXPECT_EQ(messages.Texts(), QStringList{"File not found!"});
    messages.Clear();
    // The file is intact but was written with the key of another role, so what comes out of it is
    // not the expected markup and the format check turns it down.
    EXPECT_TRUE(other.OpenForeignDatabase(folder.File("export.dat"), KeyRole::Transfer).empty());
    EXPECT_EQ(messages.Texts(), QStringList{"Wrong dat file format."});
}

// An object that has loaded nothing must not save, or its empty state would replace a good file.
// Adding records is refused with -1 for the same reason, so there is never anything in it to lose.
TEST_F(NotesDatabaseTest, ADatabaseNeverLoadedIsNeverWritten) {
    ASSERT_TRUE(db.SaveNotesDatabase());
    const QByteArray before = test::TempFolder::Read(folder.File("sticker.dat"));
    CNotesDatabase empty(folder.Path(), folder.File("sticker.dat"));
    EXPECT_EQ(empty.AddNote(2, 1), -1);
    EXPECT_EQ(empty.AddUser(), -1);
    EXPECT_EQ(empty.AddAddrBkRecord(), -1);
    EXPECT_FALSE(empty.SaveNotesDatabase());
    EXPECT_FALSE(empty.SaveAddressBook());
    EXPECT_EQ(test::TempFolder::Read(folder.File("sticker.dat")), before);
    EXPECT_FALSE(QFile::exists(folder.File("addrbook.dat")));
}

// One thread edits a note, a second saves the address book, and this one saves the notes and loads
// each result into a fresh object. A save that caught an edit halfway would show up as a file that
// fails to load or lists the wrong notes.
TEST_F(NotesDatabaseTest, ConcurrentEditsAndSavesNeverTearARecord) {
    const int nid = db.AddNote(2, 1);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            db.SetNoteAttribute(nid, attr::note::kXPos, i);
            // The length runs from 0 to 49 and starts over, so the text behind the body keeps
            // moving while saves are under way.
            db.SetNoteBody(nid, std::string(static_cast<std::size_t>(i % 50), 'b'));
            // Just five names are used, so after the first round the calls are refused as
            // duplicates. They still search the record, and stay quiet.
            db.AttachFileToNote(nid, 0, "/f" + std::to_string(i % 5));
        }
    });
    // The address book's saves take their own lock, then the save lock: never a deadlock.
    ASSERT_TRUE(db.CreateDefaultAddressBook());
    std::thread book([&] {
        while (!stop)
            db.SaveAddressBook();
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(db.SaveNotesDatabase());
        CNotesDatabase reader(folder.Path(), folder.File("sticker.dat"));
        ASSERT_TRUE(reader.LoadNotesDatabase());
        ASSERT_EQ(reader.ListNotes(), std::vector<int>{nid});
    }
    // Both threads use this flag and the database, so they are stopped and joined before the
    // messages are read and the locals go away.
    stop = true;
    writer.join();
    book.join();
    EXPECT_TRUE(messages.Shown().isEmpty());
}

// A stamp tells whether a body may have changed since it was last looked at. It must differ even
// when an id passes to another note, because ids are reused and a holder of an old stamp would
// otherwise take the new body for the one it knows.
TEST_F(NotesDatabaseTest, BodyStampsChangeWithTheBodyAndNeverRepeat) {
    const int other = db.AddNote(2, 1);
    const int nid = db.AddNote(2, 1); // the highest, so its id is given again
    std::set<std::uint64_t> seen;
    // Every change below gives the note a stamp it never had.
    const auto changed = [&] {
        const std::uint64_t stamp = db.NoteBodyStamp(nid);
        return seen.insert(stamp).second;
    };
    EXPECT_TRUE(changed());
    db.SetNoteAttribute(nid, attr::note::kTitle, "t");
    db.SetNoteBody(other, "x");
    EXPECT_FALSE(changed()) << "unchanged by its title and another note's body";
    db.SetNoteBody(nid, "a");
    EXPECT_TRUE(changed());
    const std::string text = db.NotesText();
    // The text loaded is the same as before, yet the stamp must change, as loading replaces all
    // the records.
    ASSERT_TRUE(db.LoadNotesText(text));
    EXPECT_TRUE(changed()) << "loaded anew";
    ASSERT_TRUE(db.DeleteNote(nid));
    ASSERT_EQ(db.AddNote(2, 1), nid);
    EXPECT_TRUE(changed()) << "the id given to a new note";
    ASSERT_TRUE(db.DeleteNote(nid));
    // Called for its effect alone: it records the stamp given for an id that no note has. The
    // check after the renumbering then also proves that the new stamp differs from that one.
    changed();
    db.SetNoteAttribute(other, attr::note::kNid, nid);
    EXPECT_TRUE(changed()) << "another note renumbered to the id";

    // Another database object never hands out the same stamps.
    CNotesDatabase second(folder.Path(), folder.File("other.dat"));
    ASSERT_TRUE(second.LoadNotesText(text));
    // The second object holds the same text and asks for the same id, so only stamps that are
    // distinct across objects keep its value out of the set.
    EXPECT_EQ(seen.count(second.NoteBodyStamp(nid)), 0U);
    EXPECT_TRUE(messages.Shown().isEmpty());
}

} // namespace
} // namespace zarpine
