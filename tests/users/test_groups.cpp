// Notes groups: the Add/Modify checks, one default group, deleting, the list's
// order and the notes that Show/Hide Group reach.
#include "users/CGroups.h"
#include "users/CModGroup.h"
#include "users/GroupRules.h"

#include "platform/PictureIds.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "ui/CCustomList.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

// Names in failure messages as text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace zarpine;

namespace {

// Every test starts with a temporary folder and a database holding the template's "main" and
// "password note" plus one added group, "work". Dialogs and message boxes are answered from the
// queues in `dialogs` and `boxes`, so a test has to queue its answers before the call that opens
// something.
class GroupsTest : public ::testing::Test {
protected:
    // `db` takes its paths from `folder`, so `folder` has to stay declared above it: members are
    // built in the order of their declaration, not in the order written here.
    GroupsTest() : db(folder.Path(), folder.File(QStringLiteral("sticker.dat"))) {}

    void SetUp() override {
        db.Initialize();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // database that did not load.
        ASSERT_TRUE(db.LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("X")));
        work = AddGroup("work");
    }

    int AddGroup(const char* name, bool isDefault = false) {
        // -1 makes Store create a group and return its new number. With an existing number it
        // changes that group instead, which is how the delete test marks "home" later.
        return GroupRules::Store(db, -1, QString::fromUtf8(name), isDefault);
    }
    QString Name(int gid) { return QString::fromStdString(db.GetGroupAttribute(gid, attr::group::kGName)); }
    // Gives back every marked group rather than the first one found, so comparing with a vector of
    // one element also catches a second mark left behind.
    std::vector<int> DefaultGroups() {
        std::vector<int> marked;
        for (const int gid : db.ListGroups())
            if (GroupRules::IsDefault(db, gid))
                marked.push_back(gid);
        return marked;
    }
    // Returns the id of the new note, which the delete tests pass on to MarkNoteDeleted.
    int NoteIn(int gid) { return db.AddNote(builtin::kGuestUid, gid); }

    // The next Add/Modify dialog gets this name and box, then "Ok".
    void AnswerModify(const QString& name, bool setDefault) {
        // The lambda runs when a dialog opens, long after this method has returned, so it holds
        // copies of both arguments.
        dialogs.script.push_back([name, setDefault](QDialog& dialog) {
            // A cast to a reference throws if some other dialog comes up, so a script entry can't
            // silently answer the wrong one.
            auto& modify = dynamic_cast<CModGroup&>(dialog);
            modify.NameEdit()->setText(name);
            modify.DefaultBox()->setChecked(setDefault);
            modify.OkButton()->click();
            // When "Ok" is refused the dialog has not been accepted, and result() still gives
            // Rejected, the value a QDialog starts with. The caller then sees the same as after a
            // cancel.
            return modify.result();
        });
    }

    test::TempFolder folder;
    ScriptedMessages boxes;
    test::ScriptedDialogs dialogs;
    CNotesDatabase db;
    int work = -1;
};

// The names of the list's rows, top to bottom; each row's number leads to its group.
QStringList RowNames(const CGroups& dialog) {
    QStringList names;
    const CCustomList* list = dialog.List();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        // Sorting moves rows but not the entries of Groups(), so a row's index says nothing about
        // its group. The position kept with the row is what connects the two.
        const int position = CCustomList::PositionOf(row);
        // This check runs in every test that reads the rows, so a sort that mixed up rows and
        // groups would fail there too. at() throws on a position outside the array instead of
        // reading past it.
        EXPECT_EQ(dialog.Groups().at(static_cast<std::size_t>(position)).name, row->text(1));
        names << row->text(1);
    }
    return names;
}

// Makes the selection exactly the given groups, found by gid so that it works after any sorting. A
// gid without a row is passed over silently, and the order of `gids` has no effect.
void Select(CGroups& dialog, std::initializer_list<int> gids) {
    CCustomList* list = dialog.List();
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        const int gid = dialog.Groups().at(static_cast<std::size_t>(CCustomList::PositionOf(row))).gid;
        if (std::find(gids.begin(), gids.end(), gid) != gids.end())
            row->setSelected(true);
    }
}

} // namespace

// Some cases break two rules at once to fix which check comes first. With "main" opened as the
// default, an empty name and the box cleared, the blank name is reported and not the removed mark.
// The database is not rebuilt between cases.
TEST_F(GroupsTest, ModifyChecksRunInTheirOrder) {
    // The name holds a run of markup tokens, which Store breaks up. Typing the same raw text later
    // must therefore be compared in its stored form: it collides for a new group but not for this
    // group itself.
    const int tokens = AddGroup("a>|>|>|>|>|b");
    const QString kUsed = QStringLiteral("This Group Name is already used.");
    struct Case {
        const char* what;
        // The state the dialog opens with: gid, name and default mark. A gid of -1 stands for a
        // group still to be added.
        GroupRules::Opened opened;
        const char* typed;
        bool setDefault;
        // Empty means that no question is expected. A value is both the answer to queue and the
        // sign that the box must be a question.
        std::optional<bool> answer; // the default-change question's
        const char* title;          // of the box shown first; nullptr: none
        QString text;
        bool accepted;
    } cases[] = {
        {"blank name", {-1, "", false}, "   ", false, {}, "Waring", "Please enter Group Name.", false},
        {"blank before the default mark",
         {1, "main", true},
         "",
         false,
         {},
         "Waring",
         "Please enter Group Name.",
         false},
        {"another group's name", {-1, "", false}, " work ", false, {}, "Error", kUsed, false},
        {"renamed to main", {work, "work", false}, "main", false, {}, "Error", kUsed, false},
        {"the name as stored, tokens broken",
         {-1, "", false},
         "a>|>|>|>|>|b",
         false,
         {},
         "Error",
         kUsed,
         false},
        {"its own name", {work, "work", false}, "work", false, {}, nullptr, {}, true},
        {"its own name with tokens",
         {tokens, Name(tokens), false},
         "a>|>|>|>|>|b",
         false,
         {},
         nullptr,
         {},
         true},
        {"the default mark removed",
         {1, "main", true},
         "main",
         false,
         {},
         "Error",
         "You can't remove 'Default' mark. You need to select another group and set it to 'Default'",
         false},
        {"password notes as default",
         {2, "password note", false},
         "password note",
         true,
         {},
         "Error",
         "'Password note' Group can't be set as 'Default'",
         false},
        {"new default, yes",
         {work, "work", false},
         "work",
         true,
         true,
         "Warning",
         GroupRules::kChangeDefaultQuestion,
         true},
        {"new default, no",
         {work, "work", false},
         "work",
         true,
         false,
         "Warning",
         GroupRules::kChangeDefaultQuestion,
         false},
        {"still the default", {1, "main", true}, "main", true, {}, nullptr, {}, true},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        if (c.answer)
            boxes.AddAnswer(*c.answer);
        // The dialog is never run in a loop of its own; clicking "Ok" runs the checks directly,
        // and result() is read afterwards.
        CModGroup dialog(nullptr, db, c.opened);
        dialog.NameEdit()->setText(QString::fromUtf8(c.typed));
        dialog.DefaultBox()->setChecked(c.setDefault);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.what;
        if (!c.title) {
            EXPECT_TRUE(boxes.Shown().isEmpty()) << c.what;
            continue;
        }
        // Exactly one box means that the first failing check ended the run and later ones did not
        // add their own message.
        ASSERT_EQ(boxes.Shown().size(), 1) << c.what;
        const ScriptedMessages::Box box = boxes.Shown().front();
        EXPECT_EQ(box.title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(box.text, c.text) << c.what;
        // A case with an answer expects a question with its own icon; the others expect a plain
        // message with the exclamation picture.
        EXPECT_EQ(box.icon, c.answer ? picture::kQuestion : picture::kExclamation) << c.what;
        EXPECT_EQ(box.kind, c.answer ? ScriptedMessages::Kind::Question : ScriptedMessages::Kind::Message)
            << c.what;
    }
}

TEST_F(GroupsTest, ModifyShowsTheGroupAndAsksBeforeDroppingAChange) {
    // An empty Opened stands for a new group, so the number field shows "new" in place of a gid.
    CModGroup added(nullptr, db, {});
    EXPECT_EQ(added.GidEdit()->text(), QStringLiteral("new"));
    EXPECT_TRUE(added.GidEdit()->isReadOnly());
    EXPECT_FALSE(added.NameEdit()->isReadOnly());
    for (const int builtIn : {builtin::kMainGid, builtin::kPasswordNoteGid}) {
        // Both built-in groups keep their names, so the field is locked for them, while the mark
        // is passed in by hand and is set for "main" alone.
        CModGroup dialog(nullptr, db, {builtIn, Name(builtIn), builtIn == builtin::kMainGid});
        EXPECT_TRUE(dialog.NameEdit()->isReadOnly()) << builtIn;
        EXPECT_EQ(dialog.GidEdit()->text(), QString::number(builtIn));
        EXPECT_EQ(dialog.DefaultBox()->isChecked(), builtIn == builtin::kMainGid);
    }

    // Unchanged: Cancel closes at once. Changed: only "Yes" to the question closes.
    CModGroup dialog(nullptr, db, {work, "work", false});
    // The dialog is never shown, so visibility can't tell whether it closed. The number of
    // finished signals can, and it also lets one dialog object serve for the unchanged and the
    // changed case.
    QSignalSpy closed(&dialog, &QDialog::finished);
    dialog.CancelButton()->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // Ticking the box counts as a change although the name is the same, so from here on closing
    // has to ask.
    dialog.DefaultBox()->setChecked(true);
    boxes.AddAnswer(false);
    dialog.CancelButton()->click();
    EXPECT_EQ(closed.count(), 1);
    boxes.AddAnswer(true);
    // reject() is called directly, without the Cancel button, and must still put the question.
    // Were it only in the button's handler, this way out would drop the change unasked.
    dialog.reject(); // the close box
    EXPECT_EQ(closed.count(), 2);
    ASSERT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Discard changes?"));
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.Shown()[0].icon, picture::kQuestion);
}

TEST_F(GroupsTest, AddAndEditKeepExactlyOneDefaultGroup) {
    CGroups dialog(nullptr, db, {});
    // The mark moves from "main" to the new group, which raises the default-change question. This
    // answer is for that question; the dialog's own input is queued separately.
    boxes.AddAnswer(true);
    AnswerModify(QStringLiteral("  home  "), true);
    dialog.AddGroup();
    const int home = db.FindGroupByName("home");
    ASSERT_GT(home, 0) << "the name is stored without its blanks";
    EXPECT_EQ(DefaultGroups(), std::vector<int>{home});
    EXPECT_EQ(RowNames(dialog), (QStringList{"main", "password note", "work", "home"}));

    // A second mark, as a damaged file may hold one, goes as well.
    db.SetGroupAttribute(work, attr::group::kGDef, gdef::kDefault);
    // Both "home" and "work" carry the mark at this point. Making "main" the default has to clear
    // the two of them, so removing just the first mark found would fail below.
    Select(dialog, {builtin::kMainGid});
    boxes.AddAnswer(true);
    AnswerModify(QStringLiteral("main"), true);
    dialog.EditGroup();
    EXPECT_EQ(DefaultGroups(), std::vector<int>{builtin::kMainGid});
    // Read from the dialog's own array, so this shows that the list was loaded again after the
    // edit and not only that the database changed.
    EXPECT_EQ(dialog.Groups().front().mark, QStringLiteral("default"));

    // A group added without the mark leaves the default where it is; a refused
    // default change stores nothing.
    AnswerModify(QStringLiteral("later"), false);
    dialog.AddGroup();
    // "No" makes the dialog refuse, so the new name typed along with the mark must not be stored
    // either. The check on the name of "work" below covers that half.
    boxes.AddAnswer(false);
    Select(dialog, {work});
    AnswerModify(QStringLiteral("renamed"), true);
    dialog.EditGroup();
    EXPECT_EQ(DefaultGroups(), std::vector<int>{builtin::kMainGid});
    EXPECT_EQ(Name(work), QStringLiteral("work"));
    EXPECT_GT(db.FindGroupByName("later"), 0);
}

TEST_F(GroupsTest, DeleteRefusesBuiltInDefaultAndGroupsWithNotes) {
    const int home = AddGroup("home", false);
    const int busy = AddGroup("busy");
    NoteIn(busy);
    const int binned = AddGroup("binned");
    // The only note of "binned" lies in the recycle bin. The group has no note outside it, yet
    // still counts as not empty and gets a message of its own.
    db.MarkNoteDeleted(NoteIn(binned), 1);
    // "home" becomes the default only now, by storing it again under its existing number.
    GroupRules::Store(db, home, QStringLiteral("home"), true);
    const int empty = AddGroup("empty");
    struct Case {
        int gid;
        QString refusal;
    } cases[] = {
        {builtin::kMainGid, "This is a 'built-in' Notes Group. You can't delete it."},
        {builtin::kPasswordNoteGid, "This is a 'built-in' Notes Group. You can't delete it."},
        {home, "You can't delete 'Default' Notes Group. Set another group as 'Default' before deleting this "
               "group."},
        {busy, "This Notes Group isn't Empty. You can't delete it."},
        {binned, "This Notes Group isn't Empty. Recycle Bin contains notes of this Notes Group. You can't "
                 "delete it."},
    };
    CGroups dialog(nullptr, db, {});
    for (const Case& c : cases) {
        boxes.Clear();
        Select(dialog, {c.gid});
        dialog.DeleteGroup();
        // One box per case means that a refusal comes straight away, without the "Are you sure"
        // question before it.
        ASSERT_EQ(boxes.Shown().size(), 1) << c.gid;
        EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes.Shown()[0].text, c.refusal);
        EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);
        EXPECT_EQ(Name(c.gid).isEmpty(), false);
    }
    // Nothing was removed by the five refusals: "main", "password note", "work", "home", "busy",
    // "binned" and "empty" make 7.
    EXPECT_EQ(db.ListGroups().size(), 7u);

    // An empty group goes after "Yes" only.
    boxes.Clear();
    Select(dialog, {empty});
    // No answer is queued for this first try, and the question then counts as not agreed to. The
    // group and its selection stay, so the second call asks about the same group and gets "Yes".
    dialog.DeleteGroup();
    boxes.AddAnswer(true);
    dialog.DeleteGroup();
    ASSERT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Are you sure you want to delete 'empty' notes group?"));
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.Shown()[0].icon, picture::kQuestion);
    // -1 is what the search gives when no group has the name.
    EXPECT_EQ(db.FindGroupByName("empty"), -1);
    EXPECT_FALSE(RowNames(dialog).contains(QStringLiteral("empty")));
}

// The answer is "Yes" to a question about an empty group, but by then the group holds a note.
// Deleting on the strength of the first check would leave that note with a group that no longer
// exists.
TEST_F(GroupsTest, DeleteChecksAgainAfterTheQuestion) {
    const int empty = AddGroup("empty");
    CGroups dialog(nullptr, db, {});
    Select(dialog, {empty});
    // A note arrives in the group while the question is open.
    boxes.SetWhileOpen([&](const ScriptedMessages::Box& box) {
        // Adds the note for the question alone, so a box of the Message kind leaves the database
        // as it is.
        if (box.kind == ScriptedMessages::Kind::Question)
            NoteIn(empty);
    });
    boxes.AddAnswer(true);
    dialog.DeleteGroup();
    EXPECT_EQ(db.FindGroupByName("empty"), empty);
    // The refusal has to be the last text, after the question that was answered with "Yes".
    EXPECT_EQ(boxes.Texts().back(), QStringLiteral("This Notes Group isn't Empty. You can't delete it."));
}

TEST_F(GroupsTest, ListColumnsAndSortingByThePositionKey) {
    // Groups out of id order in the file: the array keeps the file's order.
    std::string text = DatabaseTemplates::DefaultNotesDatabase("X");
    const std::string first = "<group gid=|<|<|<|<|<1>";
    // Puts group 12 in front of group 1. If the template's text changed and the marker were not
    // found, insert would throw on the position npos, so the test can't go on with the wrong
    // order.
    text.insert(text.find(first), DatabaseTemplates::NewGroup(12) + "\r\n");
    // This replaces what SetUp loaded, so "work" is not among the rows expected below.
    ASSERT_TRUE(db.LoadNotesText(text));
    db.SetGroupAttribute(12, attr::group::kGName, "Zebra");
    AddGroup("apple");

    CGroups dialog(nullptr, db, {});
    const CCustomList* list = dialog.List();
    ASSERT_EQ(list->columnCount(), 3);
    const char* const headers[] = {"Group Number", "Notes Group Name", "Default"};
    const int widths[] = {90, 250, 90};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(list->headerItem()->text(c), QString::fromLatin1(headers[c]));
        // Never narrower than planned; wider where the caption needs it.
        EXPECT_GE(list->columnWidth(c), widths[c]);
        // The size hint is the width that the caption asks for, so a longer caption or a larger
        // font can push a column past its planned width.
        EXPECT_GE(list->columnWidth(c), list->header()->sectionSizeHint(c));
        EXPECT_EQ(list->topLevelItem(0)->textAlignment(c), Qt::AlignCenter);
    }
    EXPECT_TRUE(list->headerItem()->toolTip(2).contains(QStringLiteral("Default Notes Group")));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The number column shows the place in the file, not the gid. The file order is Zebra, main,
    // password note, apple, so "main" with gid 1 shows "2" although it is the top row.
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("2")) << "main is second in the file";

    // Before any click by id; a click sorts descending, the next ascending.
    EXPECT_EQ(RowNames(dialog), (QStringList{"main", "password note", "Zebra", "apple"}));
    dialog.List()->SortByColumn(CGroups::kNameColumn);
    // Names are compared by character code, with capitals before small letters, so "Zebra" comes
    // last when descending.
    EXPECT_EQ(RowNames(dialog), (QStringList{"password note", "main", "apple", "Zebra"}));
    dialog.List()->SortByColumn(CGroups::kNameColumn);
    EXPECT_EQ(RowNames(dialog), (QStringList{"Zebra", "apple", "main", "password note"}));
    // The direction goes on reversing with a click on another column.
    dialog.List()->SortByColumn(CGroups::kNumberColumn);
    // Sorting this column goes by gid and not by the place it shows. Descending places would give
    // apple, password note, main, Zebra; descending gids put "Zebra", gid 12, ahead of "password
    // note", gid 2.
    EXPECT_EQ(RowNames(dialog), (QStringList{"apple", "Zebra", "password note", "main"}));
    dialog.List()->SortByColumn(CGroups::kNumberColumn);
    EXPECT_EQ(RowNames(dialog), (QStringList{"main", "password note", "Zebra", "apple"}));

    // A change sorts again by the last click.
    dialog.List()->SortByColumn(CGroups::kNameColumn);
    // The fifth click left the names descending, so "middle" has to land between "password note"
    // and "main" instead of at the end.
    AnswerModify(QStringLiteral("middle"), false);
    dialog.AddGroup();
    EXPECT_EQ(RowNames(dialog), (QStringList{"password note", "middle", "main", "apple", "Zebra"}));
}

TEST_F(GroupsTest, ShowAndHideReachEveryNoteOutsideTheBinOfTheSelectedGroups) {
    const int home = AddGroup("home");
    const int a = NoteIn(work);
    // A note in a group that is not selected. It must not turn up in `sent`, and neither must the
    // binned note added next.
    NoteIn(builtin::kMainGid);
    db.MarkNoteDeleted(NoteIn(work), 1);
    const int b = NoteIn(home);
    const int c = NoteIn(work);
    std::vector<std::pair<int, bool>> sent;
    // The callback records its calls in place of showing notes. It holds a reference to `sent`,
    // which is declared first and so outlives the dialog.
    CGroups dialog(nullptr, db, [&sent](int nid, bool show) { sent.emplace_back(nid, show); });

    for (const auto button : {CGroups::kEdit, CGroups::kDelete, CGroups::kShow, CGroups::kHide})
        EXPECT_FALSE(dialog.ButtonOf(button)->isEnabled()) << button;
    EXPECT_TRUE(dialog.ButtonOf(CGroups::kAdd)->isEnabled());
    // "home" is named first here, but the rows decide the order, and "work" stands above it.
    Select(dialog, {home, work});
    for (const auto button : {CGroups::kEdit, CGroups::kDelete, CGroups::kShow, CGroups::kHide})
        EXPECT_TRUE(dialog.ButtonOf(button)->isEnabled()) << button;
    EXPECT_EQ(dialog.ButtonOf(CGroups::kHide)->text(), QStringLiteral("Hide Group"));

    // Groups in the rows' order, each group's notes in file order.
    dialog.ButtonOf(CGroups::kHide)->click();
    // "work" gives a and c, then "home" gives b. Note b was added before c, so this is not simply
    // the order of the notes in the file.
    EXPECT_EQ(sent, (std::vector<std::pair<int, bool>>{{a, false}, {c, false}, {b, false}}));
    sent.clear();
    dialog.List()->SortByColumn(CGroups::kNumberColumn);
    dialog.ButtonOf(CGroups::kShow)->click();
    // The first click on a column sorts descending, so "home" is now above "work". The selection
    // has lasted through the sort, and a still comes before c within its group.
    EXPECT_EQ(sent, (std::vector<std::pair<int, bool>>{{b, true}, {a, true}, {c, true}}));
}

TEST_F(GroupsTest, NamesWithMarkupTokensSurviveASaveAndLoadAsShown) {
    const QString typed = QStringLiteral(" <![CDATABEGIN[x]CDATAEND]!> |<|<|<|<|<y>|>|>|>|>| ");
    {
        CGroups dialog(nullptr, db, {});
        AnswerModify(typed, false);
        dialog.AddGroup();
        // The name is taken as typed, without a message; its tokens are broken up on storing and
        // not refused.
        ASSERT_TRUE(boxes.Shown().isEmpty());
        ASSERT_TRUE(db.SaveNotesDatabase());
    }
    const QString shown = GroupRules::StoredName(typed);
    // The outer blanks are gone and a space splits each token, for example after the "<" that
    // begins the CDATA opener. The text stays readable but no longer matches the markup.
    EXPECT_EQ(shown, QStringLiteral("< ![CDATABEGIN[x] CDATAEND]!> | <|<|<|<|<y> |>|>|>|> |"));

    // A second database object on the same file has nothing of the first one's memory, so the
    // names it lists must have come through the saved text.
    CNotesDatabase loaded(folder.Path(), folder.File(QStringLiteral("sticker.dat")));
    loaded.Initialize();
    ASSERT_TRUE(loaded.LoadNotesDatabase());
    CGroups again(nullptr, loaded, {});
    EXPECT_EQ(RowNames(again), (QStringList{"main", "password note", "work", shown}));
    // The same typed name again is a name already used.
    EXPECT_FALSE(GroupRules::Check(loaded, {}, typed, false).IsEmpty());
}
