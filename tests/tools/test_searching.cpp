/*
 * Drives the search dialog with scripted identifications and recorded message boxes, and then
 * opens it through the tray's command. The fixture holds four notes of two owners with the same
 * body, so differences in what is listed come from the security level and the answers, not from
 * the text. Answers are queued before a search and used up as identification dialogs run, while
 * the login each one offers is recorded. Rows are compared through the note ids behind them,
 * because a row's place changes with sorting.
 */
#include "tools/CSearching.h"

#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/TrayMessages.h"
#include "platform/NestedLoops.h"
#include "platform/ScriptedMessages.h"
#include "richtext/RtfWriter.h"
#include "shell/CTrayMenu.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/ScriptedDialogs.h"
#include "support/StartedTray.h"
#include "support/TempFolder.h"
#include "tools/SearchNotes.h"
#include "ui/CCustomList.h"
#include "users/CAuth.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

std::string Body(const QString& text) {
    QTextDocument doc;
    doc.setPlainText(text);
    return RtfWriter::Write(doc);
}

// Two owners, each with a note shown in full and one only its owner may
// search (title only for the guest, locked for bob); all hold "milk".
class SearchingTest : public ::testing::Test {
public: // the table of cases names the notes
    SearchingTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    // The notes are added in the order guest full, guest title only, bob full, bob locked.
    // Unsorted lists are expected in that same order, so adding them differently would break the
    // comparisons below.
    void SetUp() override {
        db.Initialize();
        db.SetInitialAdminPassword("secret");
        ASSERT_TRUE(db.CreateDefaultNotesDatabase());
        // Bob is created first because his id is needed as the owner of two notes. His login and
        // password are the ones the scripted answers type in.
        bob = db.AddUser();
        db.SetUserAttribute(bob, attr::user::kLogin, "bob");
        db.SetUserAttribute(bob, attr::user::kPass, "b0b");
        guestFull = Note(builtin::kGuestUid, "guest full");
        guestTitleOnly = Note(builtin::kGuestUid, "guest title only");
        db.SetNoteAttribute(guestTitleOnly, attr::note::kIsBody, 0);
        bobFull = Note(bob, "bob full");
        bobLocked = Note(bob, "bob locked");
        db.SetNoteAttribute(bobLocked, attr::note::kIsEdit, 0);
    }

    int Note(int owner, const char* title) {
        const int nid = db.AddNote(owner, db.GetDefaultGroup());
        db.SetNoteBody(nid, Body(QStringLiteral("fresh milk")));
        db.SetNoteAttribute(nid, attr::note::kTitle, std::string_view(title));
        return nid;
    }

    // The next identification is answered with this login and password; an
    // empty login closes it without "OK".
    void Answer(const char* login, const char* password = "") {
        // The function runs only when a dialog is executed, after Answer has returned. It keeps
        // the two pointers and not copies of the text, which works because the callers pass string
        // literals.
        dialogs.script.push_back([this, login, password](QDialog& dialog) {
            // A dialog of another kind makes this cast throw, so an unexpected dialog cannot use
            // up an answer meant for an identification.
            auto& auth = dynamic_cast<CAuth&>(dialog);
            // The offered login is noted before it is overwritten, so cancelled identifications
            // are recorded too.
            asked << auth.LoginList()->currentText();
            if (*login == '\0')
                return static_cast<int>(QDialog::Rejected);
            auth.LoginList()->setCurrentText(QString::fromLatin1(login));
            auth.PasswordEdit()->setText(QString::fromLatin1(password));
            // The click runs the dialog's own check of login and password, and its own result is
            // handed back, so the script does not decide whether the identification succeeded.
            auth.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return auth.result();
        });
    }

    // Goes from the row on screen to the position stored in it, and from there to the result's
    // note id. The ids therefore follow the displayed order, while Results() is indexed by
    // position whatever the sorting.
    std::vector<int> Listed(const CSearching& dialog) const {
        std::vector<int> nids;
        for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i) {
            const int position = CCustomList::PositionOf(dialog.List()->topLevelItem(i));
            nids.push_back(dialog.Results()[static_cast<std::size_t>(position)].nid);
        }
        return nids;
    }

    // Title and text are joined as "Warning: No notes were found", so one comparison covers both,
    // along with the number and order of the boxes.
    QStringList BoxTexts() const {
        QStringList texts;
        for (const ScriptedMessages::Box& box : boxes.Shown())
            texts << box.title + QStringLiteral(": ") + box.text;
        return texts;
    }

    test::TempFolder folder;
    ScriptedMessages boxes;
    test::ScriptedDialogs dialogs;
    CNotesDatabase db;
    SearchNotes search{db};
    // Filled by the dialog's show callback in the one test that passes a callback with an effect.
    std::vector<int> shownNotes;
    QStringList asked;
    // The ids stay at -1 until SetUp stores the real ones.
    int bob = -1;
    int guestFull = -1;
    int guestTitleOnly = -1;
    int bobFull = -1;
    int bobLocked = -1;
};

} // namespace

TEST_F(SearchingTest, ControlsAsTheDialogOpens) {
    CSearching dialog(nullptr, db, search, [](int) {});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Search"));
    EXPECT_TRUE(dialog.SearchFor()->text().isEmpty());
    EXPECT_EQ(dialog.Options(), "search_in_titles search_in_notes all_notes");
    // The dialog has not been shown, so isVisible() would be false for all its controls.
    // isHidden() tells the ones hidden on purpose from those merely waiting for their window.
    EXPECT_TRUE(dialog.Check(CSearching::kInAttaches)->isHidden());
    EXPECT_FALSE(dialog.Check(CSearching::kInAttaches)->isEnabled());
    for (const int id : {CSearching::kAllUsers, CSearching::kSelectedUsers}) {
        EXPECT_TRUE(dialog.Option(id)->isHidden());
        EXPECT_FALSE(dialog.Option(id)->isEnabled());
    }
    EXPECT_FALSE(dialog.ShowButton()->isEnabled());
    QStringList headers;
    for (int c = 0; c < CSearching::kColumns; ++c)
        headers << dialog.List()->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"N", "title", "user", "group", "time", "priority"}));

    // Titles go off, case and whole word go on, and choosing kExceptTitleOnly takes all_notes out.
    // What is left is the string that would be handed to the search.
    dialog.Check(CSearching::kInTitles)->setChecked(false);
    dialog.Check(CSearching::kCaseSensitive)->setChecked(true);
    dialog.Check(CSearching::kWholeWord)->setChecked(true);
    dialog.Option(CSearching::kExceptTitleOnly)->setChecked(true);
    EXPECT_EQ(dialog.Options(), "search_in_notes case_sensitive whole_word");
}

// At the low level nobody is asked. At the high level one identification, offered as "admin",
// decides about the whole search. At the normal level the owners of restricted notes are asked in
// turn, and a refusal costs only that owner's restricted note: with the guest cancelling and bob
// failing, both full notes are still listed.
TEST_F(SearchingTest, WhoIsAskedAndWhatIsListedByLevel) {
    struct Case {
        const char* why;
        int level;
        std::vector<std::pair<const char*, const char*>> answers; // login, password
        QStringList asked;
        // Pointers to members let a row name notes of the fixture; the loop reads the ids from
        // them when it builds the expected list.
        std::vector<int SearchingTest::*> listed;
        QStringList boxes;
    } cases[] = {
        {"low: everything, nobody asked",
         security::Low,
         {},
         {},
         {&SearchingTest::guestFull, &SearchingTest::guestTitleOnly, &SearchingTest::bobFull,
          &SearchingTest::bobLocked},
         {}},
        {"high: the administrator",
         security::High,
         {{"admin", "secret"}},
         {"admin"},
         {&SearchingTest::guestFull, &SearchingTest::guestTitleOnly, &SearchingTest::bobFull,
          &SearchingTest::bobLocked},
         {}},
        {"high: cancelled", security::High, {{"", ""}}, {"admin"}, {}, {}},
        {"high: another user",
         security::High,
         {{"bob", "b0b"}},
         {"admin"},
         {},
         {"Warning: User identification failed."}},
        {"normal: each owner",
         security::Normal,
         {{"guest", ""}, {"bob", "b0b"}},
         {"guest", "bob"},
         {&SearchingTest::guestFull, &SearchingTest::guestTitleOnly, &SearchingTest::bobFull,
          &SearchingTest::bobLocked},
         {}},
        {"normal: one cancels, one fails",
         security::Normal,
         {{"", ""}, {"bob", "wrong"}},
         {"guest", "bob"},
         {&SearchingTest::guestFull, &SearchingTest::bobFull},
         {"Warning: User identification failed."}},
    };
    for (const Case& c : cases) {
        // The rows share one fixture, so the level is set and the recorded boxes and logins are
        // cleared each time, or one row's record would count against the next.
        db.SetProperty(attr::prop::kSecurity, c.level);
        boxes.Clear();
        asked.clear();
        for (const auto& [login, password] : c.answers)
            Answer(login, password);
        CSearching dialog(nullptr, db, search, [](int) {});
        // The stored body is "fresh milk", with one blank before the word and none after it.
        // Without trimming, "  milk " would match nothing.
        dialog.SearchFor()->setText(QStringLiteral("  milk "));
        dialog.Search();
        std::vector<int> expected;
        for (int SearchingTest::*note : c.listed)
            expected.push_back(this->*note);
        EXPECT_EQ(Listed(dialog), expected) << c.why;
        EXPECT_EQ(asked, c.asked) << c.why;
        EXPECT_EQ(BoxTexts(), c.boxes) << c.why;
        // An answer left in the script would mean that fewer identifications ran than the row
        // expects.
        EXPECT_TRUE(dialogs.script.empty()) << c.why;
    }
}

TEST_F(SearchingTest, NothingFoundSaysSoAndEmptiesTheList) {
    CSearching dialog(nullptr, db, search, [](int) {});
    dialog.SearchFor()->setText(QStringLiteral("milk"));
    dialog.Search();
    // Four rows must be there first, otherwise an empty list afterwards would not show that the
    // old result was removed.
    ASSERT_EQ(dialog.List()->topLevelItemCount(), 4);
    // Blanks alone are treated like a word that no note holds: the same warning and an empty list.
    for (const char* text : {"cheese", "   "}) {
        boxes.Clear();
        dialog.SearchFor()->setText(QString::fromLatin1(text));
        dialog.Search();
        EXPECT_EQ(dialog.List()->topLevelItemCount(), 0) << text;
        EXPECT_EQ(BoxTexts(), QStringList{"Warning: No notes were found"}) << text;
    }
}

TEST_F(SearchingTest, RowsShowTheNoteAndSortByColumn) {
    // Priority 0 is shown as "low" and 2 as "high". The other two notes keep the priority they
    // were created with.
    db.SetNoteAttribute(guestFull, attr::note::kPriority, 0);
    db.SetNoteAttribute(bobFull, attr::note::kPriority, 2);
    CSearching dialog(nullptr, db, search, [](int) {});
    dialog.SearchFor()->setText(QStringLiteral("milk"));
    dialog.Search();
    ASSERT_EQ(Listed(dialog), (std::vector<int>{guestFull, guestTitleOnly, bobFull, bobLocked}));
    const QTreeWidgetItem* row = dialog.List()->topLevelItem(2);
    // The number column counts from one, so the row at index 2 shows "3".
    EXPECT_EQ(row->text(0), QStringLiteral("3"));
    EXPECT_EQ(row->text(1), QStringLiteral("bob full"));
    EXPECT_EQ(row->text(2), QStringLiteral("bob"));
    EXPECT_EQ(row->text(3),
              QString::fromStdString(db.GetGroupAttribute(db.GetDefaultGroup(), attr::group::kGName)));
    EXPECT_FALSE(row->text(4).isEmpty());
    EXPECT_EQ(row->text(5), QStringLiteral("high"));
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(5), QStringLiteral("low"));

    // One direction for every column, descending at first and reversed at
    // each click; texts compare the other way, so their first click is A to Z.
    dialog.List()->SortByColumn(CSearching::kTitleColumn);
    EXPECT_EQ(Listed(dialog), (std::vector<int>{bobFull, bobLocked, guestFull, guestTitleOnly}));
    dialog.List()->SortByColumn(CSearching::kTitleColumn);
    EXPECT_EQ(Listed(dialog), (std::vector<int>{guestTitleOnly, guestFull, bobLocked, bobFull}));
    // This is the third click and the direction is shared, so it sorts descending again: numbers
    // 4, 3, 2, 1, the found order reversed.
    dialog.List()->SortByColumn(CSearching::kNumberColumn);
    EXPECT_EQ(Listed(dialog), (std::vector<int>{bobLocked, bobFull, guestTitleOnly, guestFull}));
    // The fourth click ascends, which puts priority 0 in front. Only the first row is compared,
    // because this test sets no priority on the two restricted notes.
    dialog.List()->SortByColumn(CSearching::kPriorityColumn);
    EXPECT_EQ(Listed(dialog).front(), guestFull);

    // A new search lists in the order found.
    dialog.Search();
    EXPECT_EQ(Listed(dialog), (std::vector<int>{guestFull, guestTitleOnly, bobFull, bobLocked}));
}

TEST_F(SearchingTest, ShowSelectedNotesSendsEachSelectedOne) {
    CSearching dialog(nullptr, db, search, [this](int nid) { shownNotes.push_back(nid); });
    dialog.SearchFor()->setText(QStringLiteral("milk"));
    dialog.Search();
    // Results alone do not enable the button; it needs a selected row.
    EXPECT_FALSE(dialog.ShowButton()->isEnabled());
    dialog.List()->topLevelItem(1)->setSelected(true);
    dialog.List()->topLevelItem(3)->setSelected(true);
    ASSERT_TRUE(dialog.ShowButton()->isEnabled());
    dialog.ShowButton()->click();
    // Rows 1 and 3, counted from zero, are the guest's title-only note and bob's locked one, and
    // they are sent in row order.
    EXPECT_EQ(shownNotes, (std::vector<int>{guestTitleOnly, bobLocked}));
}

TEST_F(SearchingTest, AnEndingProgramStopsTheSearchAtTheIdentification) {
    for (const int level : {security::Normal, security::High}) {
        db.SetProperty(attr::prop::kSecurity, level);
        boxes.Clear();
        // The program's end is played from inside the identification: the nested loops are told to
        // end while the search is still waiting for its answer.
        dialogs.script.push_back([](QDialog&) {
            NestedLoops::EndAll();
            return static_cast<int>(QDialog::Rejected);
        });
        CSearching dialog(nullptr, db, search, [](int) {});
        dialog.SearchFor()->setText(QStringLiteral("milk"));
        dialog.Search();
        // Takes the ending state back before the next level is tried; the state is static and
        // would otherwise outlast this round.
        NestedLoops::Resume();
        // The count runs on over both levels. After the normal level it must be 1, as asking bob
        // too would make it 2; the single question of the high level then brings it to 2.
        EXPECT_EQ(dialogs.runs, level == security::Normal ? 1 : 2) << "no owner asked after the end";
        EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
        // A search stopped this way must not go on to report that nothing was found.
        EXPECT_TRUE(boxes.Shown().isEmpty());
    }
}

namespace {

class TraySearchTest : public test::StartedTray {};

} // namespace

TEST_F(TraySearchTest, TheMenuEntryOpensTheDialogWhileTheTrayIsBusy) {
    // The menu is prepared first, so that the entry is looked up in the state the user would see.
    tray->PrepareTrayMenu();
    ASSERT_NE(tray->Menu()->Action(tray::kSearch), nullptr);
    EXPECT_TRUE(tray->Menu()->Action(tray::kSearch)->isEnabled());

    test::ScriptedDialogs dialogs;
    bool busy = false;
    QString title;
    // This runs while OnCommand is still waiting for the dialog, the only moment at which the busy
    // flag can be seen set. The captured locals are still alive then.
    dialogs.script.push_back([&](QDialog& dialog) {
        busy = tray->modalBusy;
        title = dialog.windowTitle();
        return static_cast<int>(QDialog::Rejected);
    });
    tray->OnCommand(tray::kSearch);
    EXPECT_TRUE(busy);
    EXPECT_EQ(title, QStringLiteral("Search"));
    // The flag has to be cleared once the dialog closes, even when it was cancelled.
    EXPECT_FALSE(tray->modalBusy);
}

TEST_F(TraySearchTest, AFoundHiddenNoteIsShownFromTheList) {
    // Two notes are made and only the second gets the title, so the first shows whether anything
    // beyond the found note is brought up.
    tray->CreateNewNote(1);
    tray->CreateNewNote(1);
    const int nid = tray->NoteThreads()[1]->Note()->Nid();
    db.SetNoteAttribute(nid, attr::note::kTitle, "shopping list");
    // Both notes start hidden; one that is visible at the end was shown through the dialog's
    // button.
    tray->HideAllNotes();

    test::ScriptedDialogs dialogs;
    std::vector<int> listed;
    dialogs.script.push_back([&](QDialog& dialog) {
        auto& searching = dynamic_cast<CSearching&>(dialog);
        // The capital letter differs from the stored "shopping list", so the match relies on the
        // dialog starting with case ignored.
        searching.SearchFor()->setText(QStringLiteral("Shopping"));
        searching.SearchButton()->click();
        for (const CSearching::Found& found : searching.Results())
            listed.push_back(found.nid);
        // Selecting the rows enables the button; a click on it while disabled would do nothing.
        searching.List()->selectAll();
        searching.ShowButton()->click();
        return static_cast<int>(QDialog::Rejected);
    });
    tray->OnCommand(tray::kSearch);
    EXPECT_EQ(listed, std::vector<int>{nid});
    EXPECT_FALSE(tray->NoteThreads()[0]->Note()->isVisible());
    EXPECT_TRUE(tray->NoteThreads()[1]->Note()->isVisible());
    EXPECT_TRUE(boxes.Shown().isEmpty());
}
