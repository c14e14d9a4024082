/*
 * Checks the note search against a database in a temporary folder: which text counts as a match,
 * which notes a scope lets through, and that a changed body is read afresh. A helper writes each
 * body as RTF, the fixture stores it in a note, and the search is asked for that note's id. One
 * search object serves a whole test, so text it kept from an earlier run would give a wrong answer
 * once the body has changed. A last table calls the matching function alone, without a database,
 * to fix offsets and word boundaries.
 */
#include "tools/SearchNotes.h"

#include "platform/ScriptedMessages.h"
#include "richtext/RtfWriter.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/TempFolder.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zarpine;

namespace {

// A body as the note window stores it: runs of text, every second one bold.
std::string Body(std::initializer_list<const char*> runs) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // The first run is plain and the format flips after each one, so {"mi", "lk", "shake"} becomes
    // plain, bold italic, plain: three runs inside a single word.
    bool bold = false;
    for (const char* run : runs) {
        QTextCharFormat format;
        format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(bold);
        const QString text = QString::fromUtf8(run);
        // A line feed in a run starts a new paragraph, as Enter does.
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        // A block is inserted only before the second and later pieces, so "milk\nshake" gives two
        // paragraphs and a run without a line feed stays inside the current one.
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            if (p > 0)
                cursor.insertBlock();
            cursor.insertText(paragraphs[p], format);
        }
        bold = !bold;
    }
    return RtfWriter::Write(doc);
}

class SearchNotesTest : public ::testing::Test {
protected:
    SearchNotesTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    void SetUp() override {
        db.Initialize();
        db.SetInitialAdminPassword("secret");
        ASSERT_TRUE(db.CreateDefaultNotesDatabase());
    }

    // The owner is the guest unless the caller names another, and the returned id is what the
    // searches are compared with.
    int Note(const std::string& body, const char* title = "untitled", int owner = builtin::kGuestUid) {
        const int nid = db.AddNote(owner, db.GetDefaultGroup());
        db.SetNoteBody(nid, body);
        db.SetNoteAttribute(nid, attr::note::kTitle, std::string_view(title));
        return nid;
    }

    // Passing -1 leaves the owner open, so a false answer comes from the options, the text or the
    // note itself. The result is a list of ids, and other notes in it do no harm.
    bool Finds(int nid, std::string_view options, const char* text) {
        const std::vector<int> found = search.Run(-1, options, QString::fromUtf8(text));
        return std::find(found.begin(), found.end(), nid) != found.end();
    }

    // Members are built in this order, so the folder exists before the database gets its paths,
    // and the database exists before the search is bound to it.
    test::TempFolder folder;
    ScriptedMessages boxes;
    CNotesDatabase db;
    SearchNotes search{db};
};

// Case and whole words are not mentioned, so with these options a match ignores case and may be
// part of a word.
constexpr const char* kBoth = "search_in_titles search_in_notes all_notes";

} // namespace

TEST_F(SearchNotesTest, MatchesTheTextTheUserSees) {
    struct Case {
        const char* why;
        std::initializer_list<const char*> runs;
        const char* title;
        const char* options;
        const char* text;
        bool found;
    } cases[] = {
        {"any case", {"Buy Milk today"}, "t", kBoth, "milk", true},
        {"case counts", {"Buy Milk today"}, "t", "search_in_notes case_sensitive all_notes", "milk", false},
        {"same case", {"Buy Milk today"}, "t", "search_in_notes case_sensitive all_notes", "Milk", true},
        {"part of a word", {"a milkshake"}, "t", kBoth, "milk", true},
        {"not a whole word", {"a milkshake"}, "t", "search_in_notes whole_word all_notes", "milk", false},
        {"word at the start", {"Milk first"}, "t", "search_in_notes whole_word all_notes", "milk", true},
        {"word at the end", {"first, milk"}, "t", "search_in_notes whole_word all_notes", "milk", true},
        {"digits join words", {"milk2go"}, "t", "search_in_notes whole_word all_notes", "milk", false},
        {"across formatted runs", {"mi", "lk", "shake"}, "t", kBoth, "milkshake", true},
        {"across paragraphs", {"milk\nshake"}, "t", kBoth, "milkshake", false},
        {"non-ASCII any case", {"Caf\u00e9 cr\u00e8me"}, "t", kBoth, "CAF\u00c9 CR\u00c8ME", true},
        {"Cyrillic any case",
         {"\u041f\u0440\u0438\u0432\u0435\u0442"},
         "t",
         kBoth,
         "\u043f\u0440\u0438\u0432\u0435\u0442",
         true},
        {"non-ASCII letters make words",
         {"caf\u00e9"},
         "t",
         "search_in_notes whole_word all_notes",
         "caf",
         false},
        {"a markup keyword is not text", {"hello"}, "t", "search_in_notes all_notes", "rtf1", false},
        {"a font table is not text", {"hello"}, "t", "search_in_notes all_notes", "fonttbl", false},
        {"RTF syntax typed as text", {"a {\\b x} b"}, "t", "search_in_notes all_notes", "{\\b x}", true},
        {"a database token typed as text",
         {"x <![CDATABEGIN[ y"},
         "t",
         "search_in_notes all_notes",
         "CDATABEGIN",
         true},
        {"empty text", {"hello"}, "hello", kBoth, "", false},
        {"title only", {"body"}, "Milk list", "search_in_titles whole_word all_notes", "milk", true},
        {"titles not searched", {"body"}, "Milk list", "search_in_notes all_notes", "milk", false},
        {"title blanks halved", {"body"}, "a\t\tb\r\nc", "search_in_titles all_notes", "a b c", true},
        {"no place searched", {"milk"}, "milk", "all_notes", "milk", false},
    };
    // Each row's note is deleted before the next is added. Since a freed id can be given out
    // again, rows may run on the same id with different bodies, and text remembered from the row
    // before would fail here.
    for (const Case& c : cases) {
        const int nid = Note(Body(c.runs), c.title);
        EXPECT_EQ(Finds(nid, c.options, c.text), c.found) << c.why;
        db.DeleteNote(nid);
    }
    // Even the row with an empty search text ends without a message; an empty result is the whole
    // answer at this level.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SearchNotesTest, ScopeSkipsTitleOnlyLockedDeletedAndOtherOwners) {
    const int shown = Note(Body({"milk"}));
    const int titleOnly = Note(Body({"milk"}));
    // With this attribute at 0 the note counts as title only; the next one is locked by setting
    // kIsEdit to 0. Both still hold "milk", so only the scope can leave them out.
    db.SetNoteAttribute(titleOnly, attr::note::kIsBody, 0);
    const int locked = Note(Body({"milk"}));
    db.SetNoteAttribute(locked, attr::note::kIsEdit, 0);
    const int inBin = Note(Body({"milk"}));
    db.MarkNoteDeleted(inBin, 1);
    const int admins = Note(Body({"milk"}), "t", builtin::kAdminUid);

    EXPECT_EQ(search.Run(-1, "search_in_notes all_notes", QStringLiteral("milk")),
              (std::vector<int>{shown, titleOnly, locked, admins}));
    // Without all_notes both restricted notes drop out, which leaves the plain note of each owner.
    // The deleted note is missing from either list.
    EXPECT_EQ(search.Run(-1, "search_in_notes", QStringLiteral("milk")), (std::vector<int>{shown, admins}));
    // An owner's id narrows the search to that owner, so one of the four notes above remains.
    EXPECT_EQ(search.Run(builtin::kAdminUid, "search_in_notes all_notes", QStringLiteral("milk")),
              (std::vector<int>{admins}));
}

TEST_F(SearchNotesTest, AChangedBodyIsSearchedAnew) {
    const int nid = Note(Body({"alpha"}));
    // This first search matters: it gives the search object the chance to keep "alpha" before the
    // body is replaced.
    EXPECT_TRUE(Finds(nid, kBoth, "alpha"));

    db.SetNoteBody(nid, Body({"beta"}));
    EXPECT_FALSE(Finds(nid, kBoth, "alpha"));
    EXPECT_TRUE(Finds(nid, kBoth, "beta"));

    // A removed note's id given again to a new note.
    ASSERT_TRUE(db.DeleteNote(nid));
    const int again = db.AddNote(builtin::kGuestUid, db.GetDefaultGroup());
    ASSERT_EQ(again, nid);
    // The new note has no body yet, so a hit could only come from text kept for the removed note
    // under the same id.
    EXPECT_FALSE(Finds(nid, kBoth, "beta"));

    // The whole database read anew.
    db.SetNoteBody(again, Body({"gamma"}));
    // The snapshot holds "gamma". Searching for "delta" afterwards makes that the last text seen,
    // so loading the snapshot must bring back "gamma" under an unchanged id.
    const std::string text = db.NotesText();
    db.SetNoteBody(again, Body({"delta"}));
    EXPECT_TRUE(Finds(nid, kBoth, "delta"));
    ASSERT_TRUE(db.LoadNotesText(text));
    EXPECT_FALSE(Finds(nid, kBoth, "delta"));
    EXPECT_TRUE(Finds(nid, kBoth, "gamma"));
}

// The result is the offset of the first match, or -1. In "milkshake milk" the match at 0 is
// followed by a letter, so a whole-word search goes on to offset 10. U+1D400 takes two UTF-16
// units, so the character before "milk" has to be read as a pair to be known as a letter.
TEST(SearchFind, WholeWordsAndOffsets) {
    struct Case {
        const char16_t* text;
        const char16_t* what;
        bool caseSensitive;
        bool wholeWord;
        qsizetype at;
    } cases[] = {
        {u"milkshake milk", u"milk", false, true, 10}, {u"MILK", u"milk", false, false, 0},
        {u"MILK", u"milk", true, false, -1},           {u"a-milk-b", u"milk", true, true, 2},
        {u"x_milk", u"milk", true, true, 2},          // an underscore is no letter
        {u"\U0001D400milk", u"milk", true, true, -1}, // a letter outside the basic plane
        {u"-milk-", u"-milk", true, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchNotes::Find(QString::fromUtf16(c.text), QString::fromUtf16(c.what), c.caseSensitive,
                                    c.wholeWord),
                  c.at)
            << QString::fromUtf16(c.text).toStdString();
}
