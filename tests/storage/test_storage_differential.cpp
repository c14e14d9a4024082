// The engine keeps its sections cut into indexed elements; the reference keeps
// plain texts and searches them substring by substring. The same long random sequence
// of operations must give the same results, the same messages and the same
// bytes, in memory and on disk.
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/FileCipher.h"
#include "storage/Markup.h"
#include "storage/RecordNames.h"
#include "storage/reference/ReferenceDatabase.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace zarpine {
namespace {

// Values that try every way of confusing a substring search.
const std::vector<std::string> kValues = {
    "",
    "plain",
    "0",
    "-1",
    "4294967295",
    "99999999999",
    "a>|>|>|>|>|b",
    "|<|<|<|<|<|<|<|<|<|<",
    ">|>|>|>|",
    "|<|<|<|<|",
    "[]]]]]>>>>>",
    "<![CDATABEGIN[",
    "![CDATABEGIN[\r\nbody?",
    "]CDATAEND]!>",
    "\r\n[]]]]]>>>>>\r\n</note>",
    "<note nid=|<|<|<|<|<1>|>|>|>|>|",
    "<note nid=",
    "\r\n<note ",
    "\r\n<file fid=|<|<|<|<|<1>|>|>|>|>| type=|<|<|<|<|<1>|>|>|>|>|",
    " isDeleted=|<|<|<|<|<1>|>|>|>|>|",
    "main",
    "default",
    "C:\\Docs\\File.TXT",
    "c:\\docs\\file.txt",
    "line1\r\nline2",
    "\xc3\xa4\xc3\xb6 UTF-8",
};

// "nid" and "isDeleted" are among the names, so random writes also hit a note's own key and
// deletion mark, and both sides must agree on what becomes of them.
const std::vector<std::string> kNames = {
    "title",   "xPos",       "gid",  "uid",       "isDeleted", "deleteTime", "priority", "nid",
    "missing", "remindTime", "time", "imagePath", "login",     "password",   "schedule", "isHidden"};

std::string StartText(bool clean) {
    // Admin's pass is a stored hash, so no write of user 1 ever rehashes it.
    std::string text = DatabaseTemplates::DefaultNotesDatabase("$argon2id$v=19$m=65536,t=2,p=1$fixed$fixed");
    if (!clean) {
        // A note written by hand, whose body holds another note's key: the
        // engine must treat such a section as plain text.
        const std::string odd =
            "\r\n<note nid=|<|<|<|<|<5>|>|>|>|>| uid=|<|<|<|<|<2>|>|>|>|>| gid=|<|<|<|<|<1>|>|>|>|>| "
            "isDeleted=|<|<|<|<|<0>|>|>|>|>| priority=|<|<|<|<|<1>|>|>|>|>|>\r\n<![CDATABEGIN[\r\n"
            "<note nid=|<|<|<|<|<6>|>|>|>|>| fake\r\n]CDATAEND]!>\r\n[]]]]]>>>>>\r\n</note>";
        // The searched text is 9 characters long, line break included, so the odd note goes in
        // right after the opening tag, ahead of any notes already there. The default text must
        // contain that tag.
        const std::size_t at = text.find("\r\n<notes>") + 9;
        text.insert(at, odd);
    }
    return text;
}

// Writes one box as title, bar and text. ref.messages must hold its entries in the same form,
// since the two strings are compared whole; the order and number of the boxes count too.
std::string Recorded(const ScriptedMessages& messages) {
    std::string out;
    for (const ScriptedMessages::Box& box : messages.Shown())
        out += box.title.toStdString() + "|" + box.text.toStdString() + "\n";
    return out;
}

std::string Joined(const std::vector<std::string>& messages) {
    std::string out;
    for (const std::string& m : messages)
        out += m + "\n";
    return out;
}

// The engine runs indexed only when clean and indexed are both true: the odd note makes it fall
// back to plain text, and indexed false makes the test call DropIndexes after each load. The seed
// fixes the random choices, and operations is the number of steps.
struct Case {
    bool clean;
    bool indexed;
    unsigned seed;
    int operations;
};

class Differential : public ::testing::TestWithParam<Case> {};

TEST_P(Differential, RandomOperationsGiveIdenticalResultsAndBytes) {
    const Case param = GetParam();
    test::TempFolder folder;
    ScriptedMessages messages;
    CNotesDatabase db(folder.Path(), folder.File("sticker.dat"));
    std::int64_t now = 1000;
    // The engine reads the test's own clock through the reference, so both sides work with the
    // same time. The loop adds 1 before each operation, so the first one runs at 1001.
    db.SetClock([&now] { return now; });
    test::ReferenceDatabase ref;
    ASSERT_TRUE(db.LoadNotesText(StartText(param.clean)));
    ASSERT_TRUE(ref.Load(StartText(param.clean)));
    // Loading builds the indexes, so they are dropped here and again after each reload below.
    if (!param.indexed)
        db.DropIndexes();
    ASSERT_EQ(db.NotesText(), ref.Text());
    // A note written by hand is searched as plain text.
    ASSERT_EQ(db.NotesIndexed(), param.clean && param.indexed);

    // All choices come from this one generator, so the same build repeats the same steps for a
    // seed and a failing step can be reached again. One draw more or less shifts all the later
    // ones.
    std::mt19937 rng(param.seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto value = [&] { return kValues[static_cast<std::size_t>(pick(static_cast<int>(kValues.size())))]; };
    auto name = [&] { return kNames[static_cast<std::size_t>(pick(static_cast<int>(kNames.size())))]; };
    int highest = 8;
    // Ranges from -1 to highest + 1: with highest at 8 this is pick(11) - 1, or -1 to 9. Ids below
    // 1 and above the highest one given out thus turn up beside real ones. Notes, users and groups
    // share the one highest.
    auto id = [&] { return pick(highest + 3) - 1; };

    FileCipher cipher;
    // The reference text must be encrypted under the same role as the database file, or the byte
    // comparison in case 20 could not hold.
    cipher.SelectRole(KeyRole::Database);
    const int kOperations = param.operations;
    int notes = 0;
    for (int step = 0; step < kOperations; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        messages.Clear();
        ref.messages.clear();
        ++now;
        if (step % 16 == 0)
            notes = static_cast<int>(ref.ListNotes().size() + ref.ListDeletedNotes().size());
        int op = pick(22);
        // Above 40 notes an add turns into a delete, which curbs the growth of the texts. The
        // count is taken every 16 steps and the delete may draw an id that does not exist, so 40
        // is a rough mark, not a strict limit.
        if (notes > 40 && op == 0)
            op = 1;
        switch (op) {
        case 0: {
            const int uid = id();
            const int gid = id();
            const int a = db.AddNote(uid, gid);
            ASSERT_EQ(a, ref.AddNote(uid, gid));
            highest = std::max(highest, a);
            break;
        }
        case 1: {
            const int nid = id();
            ASSERT_EQ(db.DeleteNote(nid), ref.DeleteNote(nid));
            break;
        }
        case 2:
        case 3: {
            const int nid = id();
            const std::string n = name();
            // About a third of the writes take a number from 0 to 19, so that names such as gid
            // also get usable values; the rest come from kValues.
            const std::string v = pick(3) == 0 ? std::to_string(pick(20)) : value();
            db.SetNoteAttribute(nid, n, std::string_view(v));
            ref.SetNoteAttribute(nid, n, v);
            break;
        }
        case 4: {
            const int nid = id();
            const std::string n = name();
            ASSERT_EQ(db.GetNoteAttribute(nid, n), ref.GetNoteAttribute(nid, n));
            break;
        }
        case 5: {
            const int nid = id();
            // Joining three values can form a mark that none of them holds alone: the value of
            // four pairs and a bar, followed by one that begins with "<", completes the five-pair
            // opening mark.
            const std::string body = value() + value() + value();
            db.SetNoteBody(nid, body);
            ref.SetNoteBody(nid, body);
            break;
        }
        case 6: {
            const int nid = id();
            ASSERT_EQ(db.GetNoteBody(nid), ref.GetNoteBody(nid));
            break;
        }
        case 7: {
            const int nid = id();
            const int type = std::array{0, 1, 3, 6}[static_cast<std::size_t>(pick(4))];
            const std::string v = value();
            ASSERT_EQ(db.AttachFileToNote(nid, type, v), ref.AttachFileToNote(nid, type, v));
            break;
        }
        case 8: {
            const int nid = id();
            const int fid = pick(5);
            db.DetachFileFromNote(nid, fid);
            ref.DetachFileFromNote(nid, fid);
            break;
        }
        case 9: {
            const int nid = id();
            // 0, 1, 3 and 6 are the types case 7 attaches; 4, 5 and 99 are not, and both sides
            // must still agree on them.
            const int filter = std::array{5, 4, 99, 0, 1, 3, 6}[static_cast<std::size_t>(pick(7))];
            const std::vector<int> fids = db.GetNoteAttachedFiles(nid, filter);
            ASSERT_EQ(fids, ref.GetNoteAttachedFiles(nid, filter));
            // Prefers a file the note has; with none listed, a number from 0 to 3 is asked for
            // instead, so the answers for an absent file are compared too.
            const int fid =
                fids.empty() ? pick(4) : fids[static_cast<std::size_t>(pick(static_cast<int>(fids.size())))];
            ASSERT_EQ(db.GetNoteAttachedFilename(nid, fid), ref.GetNoteAttachedFilename(nid, fid));
            ASSERT_EQ(db.GetNoteAttachedFiletype(nid, fid), ref.GetNoteAttachedFiletype(nid, fid));
            ASSERT_EQ(db.IsNoteAttached(nid), ref.IsNoteAttached(nid));
            break;
        }
        case 10: {
            const int nid = id();
            const int f = pick(4) == 0 ? 0 : 1;
            db.MarkNoteDeleted(nid, f);
            ref.MarkNoteDeleted(nid, f, now);
            break;
        }
        case 11: {
            ASSERT_EQ(db.ListNotes(), ref.ListNotes());
            ASSERT_EQ(db.ListDeletedNotes(), ref.ListDeletedNotes());
            const int gid = id();
            ASSERT_EQ(db.ListGroupNotes(gid), ref.ListGroupNotes(gid));
            ASSERT_EQ(db.CountGroupNotes(gid), ref.CountGroupNotes(gid));
            const int uid = id();
            const int priority = pick(5) - 1;
            ASSERT_EQ(db.CountUserNotes(uid, priority), ref.CountUserNotes(uid, priority));
            break;
        }
        case 12: {
            const int a = db.AddUser();
            ASSERT_EQ(a, ref.AddUser());
            highest = std::max(highest, a);
            break;
        }
        case 13: {
            const int uid = id();
            if (uid != 1) {
                db.DeleteUser(uid);
                ref.DeleteUser(uid);
            }
            break;
        }
        case 14: {
            const int uid = id();
            // User 1 is passed over, so its stored hash stays as StartText gave it. The break
            // leaves only the switch, and the messages of the step are still compared.
            if (uid == 1)
                break;
            const std::string n = pick(2) ? "login" : "maxNotes";
            const std::string v = value();
            db.SetUserAttribute(uid, n, std::string_view(v));
            ref.SetUserAttribute(uid, n, v);
            break;
        }
        case 15: {
            const std::string v = value();
            // Searches with the same values that case 14 writes as logins, so it can find real
            // users. When two of them share a login, both sides must pick the same id.
            ASSERT_EQ(db.GetUserID(v), ref.GetUserID(v));
            ASSERT_EQ(db.ListUsers(), ref.ListUsers());
            const int uid = id();
            ASSERT_EQ(db.GetUserAttribute(uid, attr::user::kLogin),
                      ref.GetUserAttribute(uid, attr::user::kLogin));
            break;
        }
        case 16: {
            const int a = db.AddGroup();
            ASSERT_EQ(a, ref.AddGroup());
            highest = std::max(highest, a);
            break;
        }
        case 17: {
            const int gid = id();
            if (pick(3) == 0) {
                db.DeleteGroup(gid);
                ref.DeleteGroup(gid);
            } else {
                const std::string n = pick(2) ? "gName" : "gDef";
                const std::string v = value();
                db.SetGroupAttribute(gid, n, v);
                ref.SetGroupAttribute(gid, n, v);
            }
            break;
        }
        case 18: {
            const std::string v = value();
            ASSERT_EQ(db.FindGroupByName(v), ref.FindGroupByName(v));
            ASSERT_EQ(db.GetDefaultGroup(), ref.GetDefaultGroup());
            ASSERT_EQ(db.ListGroups(), ref.ListGroups());
            const int gid = id();
            ASSERT_EQ(db.GetGroupAttribute(gid, attr::group::kGName),
                      ref.GetGroupAttribute(gid, attr::group::kGName));
            break;
        }
        case 19: {
            const std::string n =
                pick(2) ? "deleteMax" : std::string(std::array{"width", "defaultImagePath", "nope"}[pick(3)]);
            const std::string v = n == "deleteMax" ? std::to_string(pick(6)) : value();
            db.SetProperty(n, std::string_view(v));
            ref.SetProperty(n, v);
            ASSERT_EQ(db.GetProperty(n), ref.GetProperty(n));
            break;
        }
        case 20: {
            // Save and load through the files.
            if (pick(10) != 0)
                break;
            // One in ten of these draws gets here, so about one step in 220, or some 45 saves in
            // the run of 10000.
            ASSERT_TRUE(db.SaveNotesDatabase());
            const QString refFile = folder.File("reference.dat");
            ASSERT_TRUE(cipher.EncryptTextToFile(refFile, ref.Text()));
            // Comparing the raw files relies on the cipher giving the same bytes for the same text
            // each time.
            ASSERT_EQ(test::TempFolder::Read(folder.File("sticker.dat")), test::TempFolder::Read(refFile));
            ASSERT_FALSE(QFile::exists(db.SaveFilePath()));
            ASSERT_TRUE(db.LoadNotesDatabase());
            std::string text;
            // The reference takes its text back from its file too, so both sides go on from what
            // was stored.
            ASSERT_TRUE(cipher.DecryptFileToText(refFile, text));
            ASSERT_TRUE(ref.Load(text));
            if (!param.indexed)
                db.DropIndexes();
            break;
        }
        default: {
            // Loading the text as a save would write it and reading it back.
            const std::string text = ref.Text();
            ASSERT_TRUE(ref.Load(text));
            ASSERT_TRUE(db.LoadNotesText(db.NotesText()));
            if (!param.indexed)
                db.DropIndexes();
            break;
        }
        }
        ASSERT_EQ(Recorded(messages), Joined(ref.messages));
        // Whole texts are compared only now and then, so a difference that no result or message
        // shows comes to light at most 50 steps later.
        if (step % 50 == 0 || step == kOperations - 1) {
            ASSERT_EQ(db.NotesText(), ref.Text());
        }
    }
    // The sequence must have exercised the indexed form, not only the plain one.
    if (param.clean && param.indexed) {
        EXPECT_TRUE(db.NotesIndexed());
    }
    // notes holds the last count taken, which is that of step 9984 in the run of 10000. A run that
    // ended with hardly any notes would have compared mostly calls on ids that do not exist.
    EXPECT_GT(notes, 10);
}

INSTANTIATE_TEST_SUITE_P(Storage, Differential,
                         ::testing::Values(Case{true, true, 1, 10000}, Case{true, true, 2, 3000},
                                           Case{false, true, 3, 2000}, Case{true, false, 4, 2000}));

} // namespace
} // namespace zarpine
