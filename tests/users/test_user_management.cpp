/*
 * Checks the user list with its add, modify and delete actions, and the two dialogs behind them. A
 * button click opens a dialog, which a queued script fills in; the dialog's checks report through
 * recorded message boxes, and an accepted change is written to the database and shown in the list.
 * Changes to existing users are also reported through callbacks, which the fixture collects.
 * Scripts and answers must be queued before the click, because the click returns only after the
 * dialog has closed.
 */
#include "users/CDelUser.h"
#include "users/CModUser.h"
#include "users/UserManagement.h"

#include "platform/PictureIds.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "ui/CCustomList.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

// The built-in accounts have the numbers 1 and 2, so bob becomes 3 and Carol 4. The case tables
// and expected rows below use these numbers directly, so adding another user before them would
// break the tests.
class UserManagementTest : public ::testing::Test {
protected:
    UserManagementTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    void SetUp() override {
        db.Initialize();
        ASSERT_TRUE(db.CreateDefaultNotesDatabase());
        bob = AddUser("bob", "b0b", 10);
        carol = AddUser("Carol", "c", 3);
        // bob: one note of each priority and one in the recycle bin, which does not count.
        for (int p : {priority::High, priority::Normal, priority::Low, priority::High})
            db.SetNoteAttribute(db.AddNote(bob, builtin::kMainGid), attr::note::kPriority, p);
        // Bins the last note, the second one of high priority. That leaves bob one note of each
        // priority, which the list shows as "3(1/1/1)".
        db.MarkNoteDeleted(db.ListNotes().back(), 1);
    }

    int AddUser(const char* login, const char* password, int maxNotes) {
        const int uid = db.AddUser();
        db.SetUserAttribute(uid, attr::user::kLogin, login);
        db.SetUserAttribute(uid, attr::user::kPass, password);
        db.SetUserAttribute(uid, attr::user::kMaxNotes, maxNotes);
        return uid;
    }

    std::unique_ptr<UserManagement> Group() {
        UserManagement::Events events;
        // Called while the user is being deleted. The owner of the notes has to be settled before
        // his record goes, so the callback insists that the login can still be read.
        events.userDeleted = [this](int uid, bool deleteNotes) {
            // The record is still there while the notes are dealt with.
            EXPECT_FALSE(db.GetUserAttribute(uid, attr::user::kLogin).empty());
            deleted.emplace_back(uid, deleteNotes);
        };
        events.userModified = [this](int uid) { modified.push_back(uid); };
        return std::make_unique<UserManagement>(nullptr, db, std::move(events));
    }

    // "N" and login of every row, top to bottom.
    static QStringList Rows(const CCustomList& list) {
        QStringList rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            rows << list.topLevelItem(i)->text(0) + QLatin1Char(' ') + list.topLevelItem(i)->text(1);
        return rows;
    }

    // Looks for the exact login, capitals included, and makes its row the current one. When no row
    // matches, the earlier selection stays, so after a rename the new login has to be used.
    static void Select(UserManagement& group, const QString& login) {
        CCustomList& list = *group.List();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (list.topLevelItem(i)->text(1) == login)
                list.setCurrentItem(list.topLevelItem(i));
        }
    }

    // The next CModUser is filled in this way and its "Ok" clicked.
    void Fill(const QString& login, const QString& password, const QString& maxNotes) {
        // Copies the texts, since the script runs at a later click. The password goes into both
        // fields, so the confirmation check can't fail here.
        dialogs.script.push_back([=](QDialog& dialog) {
            auto& mod = dynamic_cast<CModUser&>(dialog);
            mod.LoginEdit()->setText(login);
            mod.PasswordEdit()->setText(password);
            mod.ConfirmEdit()->setText(password);
            mod.MaxNotesEdit()->setText(maxNotes);
            mod.OkButton()->click();
            return mod.result();
        });
    }

    test::TempFolder folder;
    ScriptedMessages boxes;
    test::ScriptedDialogs dialogs;
    CNotesDatabase db;
    int bob = -1;
    int carol = -1;
    // Number of each deleted user, with whether his notes were to be deleted too.
    std::vector<std::pair<int, bool>> deleted;
    std::vector<int> modified;
};

} // namespace

// The passwords "a" and "b" differ in the first three cases, but an empty or used login is
// reported first. "Bob" gets past the login check because logins are compared with their case, and
// user 3 may keep "bob", his own login, but not take "Carol".
TEST_F(UserManagementTest, ModUserChecksInOrder) {
    struct Case {
        int uid;
        const char* login;
        const char* password;
        const char* confirm;
        const char* title; // nullptr: accepted
        const char* text;
    } cases[] = {
        {CModUser::kNewUser, "", "a", "b", "Waring", "Please enter login."},
        {CModUser::kNewUser, "bob", "a", "b", "Error", "This login is already used."},
        {CModUser::kNewUser, "Bob", "a", "b", "Error", "The confirmation password is not correct."},
        {CModUser::kNewUser, "Bob", "a", "a", nullptr, nullptr},
        {3, "Carol", "", "", "Error", "This login is already used."},
        {3, "bob", "", "", nullptr, nullptr},
        {3, "bob", "x", "", "Error", "The confirmation password is not correct."},
        // A login holding the markup closer is stored defused, and still counts as taken.
        {CModUser::kNewUser, "x>|", "", "", "Error", "This login is already used."},
    };
    // Stored with its markup closer broken up, so the typed "x>|" counts as used only if it is
    // compared in its stored form.
    AddUser("x>|", "", 1);
    for (const Case& c : cases) {
        boxes.Clear();
        CModUser dialog(nullptr, db, c.uid);
        dialog.LoginEdit()->setText(QString::fromUtf8(c.login));
        dialog.PasswordEdit()->setText(QString::fromUtf8(c.password));
        dialog.ConfirmEdit()->setText(QString::fromUtf8(c.confirm));
        dialog.OkButton()->click();
        SCOPED_TRACE(std::string(c.login) + " by " + std::to_string(c.uid));
        if (!c.title) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(boxes.Shown().isEmpty());
            continue;
        }
        // Rejected is also the value a dialog starts with, so it is the message box that shows the
        // check has really run.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        ASSERT_EQ(boxes.Shown().size(), 1);
        EXPECT_EQ(boxes.Shown()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes.Shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);
    }
}

// "-5" and an empty field become 0, "12000" is cut to 9999, and "007" loses its leading zeros. The
// limits themselves, 0 and 9999, stay as they are.
TEST_F(UserManagementTest, MaxNotesIsBoundedWhenTheFieldIsLeft) {
    const std::pair<const char*, const char*> cases[] = {{"-5", "0"}, {"12000", "9999"}, {"9999", "9999"},
                                                         {"0", "0"},  {"", "0"},         {"007", "7"}};
    for (const auto& [typed, kept] : cases) {
        CModUser dialog(nullptr, db, CModUser::kNewUser);
        // setText goes around the validator, which is how "-5" gets into a field that takes digits
        // only.
        dialog.MaxNotesEdit()->setText(QString::fromLatin1(typed));
        // The dialog is never shown, so the field can't lose the focus in the usual way; the event
        // is sent by hand and handled before sendEvent returns.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(dialog.MaxNotesEdit(), &leave);
        EXPECT_EQ(dialog.MaxNotesEdit()->text(), QString::fromLatin1(kept)) << typed;
        EXPECT_EQ(dialog.MaxNotes(), dialog.MaxNotesEdit()->text().toInt());
    }
    // The field takes digits only.
    CModUser dialog(nullptr, db, CModUser::kNewUser);
    // validate takes both the position and the text by reference and may change them, so each
    // needs a variable.
    int position = 0;
    QString minus = QStringLiteral("-");
    EXPECT_NE(dialog.MaxNotesEdit()->validator()->validate(minus, position), QValidator::Acceptable);
}

TEST_F(UserManagementTest, ModUserOpensWithTheUserAndProtectsTheBuiltInAccounts) {
    struct Case {
        int uid;
        const char* shownUid;
        const char* login;
        // nullptr leaves the field unchecked for the built-in accounts. A new user starts with
        // "1".
        const char* maxNotes;
        bool loginEditable;
        // The administrator may change his password but not his login; the guest can change
        // neither.
        bool passwordEditable;
    } cases[] = {
        {CModUser::kNewUser, "new", "", "1", true, true},
        {builtin::kAdminUid, "1", "admin", nullptr, false, true},
        {builtin::kGuestUid, "2", "guest", nullptr, false, false},
        {3, "3", "bob", "10", true, true},
    };
    for (const Case& c : cases) {
        CModUser dialog(nullptr, db, c.uid);
        SCOPED_TRACE(c.shownUid);
        EXPECT_EQ(dialog.UidEdit()->text(), QString::fromLatin1(c.shownUid));
        EXPECT_TRUE(dialog.UidEdit()->isReadOnly());
        EXPECT_EQ(dialog.LoginEdit()->text(), QString::fromLatin1(c.login));
        if (c.maxNotes) {
            EXPECT_EQ(dialog.MaxNotesEdit()->text(), QString::fromLatin1(c.maxNotes));
        }
        // The stored password is not brought back into the dialog, so an empty field has to mean
        // "leave it as it is" when the user is saved.
        EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty());
        EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.ConfirmEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(!dialog.LoginEdit()->isReadOnly(), c.loginEditable);
        EXPECT_EQ(!dialog.PasswordEdit()->isReadOnly(), c.passwordEditable);
        EXPECT_EQ(!dialog.ConfirmEdit()->isReadOnly(), c.passwordEditable);
    }
}

// A changed login, password or note limit each makes Cancel ask, and just "Yes" closes the dialog.
// With nothing changed it closes without a question.
TEST_F(UserManagementTest, CancelAsksOnlyWhenSomethingChanged) {
    struct Case {
        const char* field; // nullptr: nothing changed
        bool answer;
        bool closes;
    } cases[] = {{nullptr, false, true},
                 {"login", false, false},
                 {"login", true, true},
                 {"password", false, false},
                 {"max", true, true}};
    for (const Case& c : cases) {
        boxes.Clear();
        CModUser dialog(nullptr, db, bob);
        const QString field = QString::fromLatin1(c.field ? c.field : "");
        if (field == QLatin1String("login"))
            dialog.LoginEdit()->setText(QStringLiteral("robert"));
        else if (field == QLatin1String("password"))
            dialog.PasswordEdit()->setText(QStringLiteral("x"));
        else if (field == QLatin1String("max"))
            dialog.MaxNotesEdit()->setText(QStringLiteral("11"));
        boxes.AddAnswer(c.answer);
        // The dialog has to be on screen, because closing is read from its visibility. Its result
        // would be Rejected whether it had closed or stayed open.
        dialog.show();
        dialog.CancelButton()->click();
        SCOPED_TRACE(field.toStdString());
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        if (!c.field) {
            EXPECT_TRUE(boxes.Shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.Shown().size(), 1);
        EXPECT_EQ(boxes.Shown()[0].kind, ScriptedMessages::Kind::Question);
        EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
        EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Discard changes?"));
        EXPECT_EQ(boxes.Shown()[0].icon, picture::kQuestion);
    }
}

TEST_F(UserManagementTest, AddAndModifyWriteTheUser) {
    auto group = Group();
    Fill(QStringLiteral("dave"), QStringLiteral("d4ve"), QStringLiteral("12000"));
    group->AddButton()->click();
    const int dave = db.GetUserID("dave");
    ASSERT_GT(dave, carol);
    EXPECT_EQ(db.FindUserByLoginAndPass("dave", "d4ve"), dave);
    // The script sends no focus event, so the upper limit also has to hold on the way through
    // "Ok": 12000 is stored as 9999.
    EXPECT_EQ(db.GetUserAttributeInt(dave, attr::user::kMaxNotes), 9999);
    EXPECT_TRUE(Rows(*group->List()).contains(QStringLiteral("5 dave")));

    // No password typed: the stored one stays.
    Select(*group, QStringLiteral("bob"));
    Fill(QStringLiteral("robert"), QString(), QStringLiteral("4"));
    group->ModifyButton()->click();
    // The old password still works with the new login, so the empty field has not overwritten it.
    EXPECT_EQ(db.FindUserByLoginAndPass("robert", "b0b"), bob);
    EXPECT_EQ(db.GetUserAttributeInt(bob, attr::user::kMaxNotes), 4);
    // One entry, for the change to bob; adding dave did not call userModified.
    EXPECT_EQ(modified, std::vector<int>{bob});

    // The row now has the new login, so "bob" would no longer be found.
    Select(*group, QStringLiteral("robert"));
    Fill(QStringLiteral("robert"), QStringLiteral("n3w"), QStringLiteral("4"));
    group->ModifyButton()->click();
    EXPECT_EQ(db.FindUserByLoginAndPass("robert", "n3w"), bob);
    EXPECT_EQ(db.FindUserByLoginAndPass("robert", "b0b"), -1);
    // The password is never kept in the clear.
    EXPECT_EQ(db.GetUserAttribute(bob, attr::user::kPass).find("n3w"), std::string::npos);

    // A cancelled dialog writes nothing.
    Select(*group, QStringLiteral("robert"));
    // With no script queued the dialog ends as cancelled. The login stays, and `modified` still
    // holds just the two earlier changes.
    group->ModifyButton()->click();
    EXPECT_EQ(db.GetUserAttribute(bob, attr::user::kLogin), "robert");
    EXPECT_EQ(modified.size(), 2u);
}

TEST_F(UserManagementTest, TheListShowsEveryUserWithHisNotes) {
    auto group = Group();
    const CCustomList& list = *group->List();
    ASSERT_EQ(list.topLevelItemCount(), 4);
    const QTreeWidgetItem* bobRow = list.topLevelItem(2);
    EXPECT_EQ(bobRow->text(0), QStringLiteral("3"));
    EXPECT_EQ(bobRow->text(1), QStringLiteral("bob"));
    EXPECT_EQ(bobRow->text(2), QStringLiteral("10"));
    // The total, then the counts by priority. bob has four notes, and the binned one is left out
    // of both.
    EXPECT_EQ(bobRow->text(3), QStringLiteral("3(1/1/1)"));
    EXPECT_EQ(list.topLevelItem(3)->text(3), QStringLiteral("0(0/0/0)"));
    for (int c = 0; c < UserManagement::kColumns; ++c) {
        EXPECT_EQ(bobRow->textAlignment(c), Qt::AlignCenter);
        EXPECT_EQ(list.headerItem()->textAlignment(c), Qt::AlignCenter);
        // Never narrower than planned, nor than its caption or its cells.
        EXPECT_GE(list.columnWidth(c), UserManagement::kColumnWidths[c]);
        EXPECT_GE(list.columnWidth(c), list.header()->sectionSizeHint(c));
    }
    // A login too long for any screen is cut, not the dialog stretched.
    db.SetUserAttribute(carol, attr::user::kLogin, std::string(400, 'c'));
    // The login was changed in the database behind the widget's back, so the list has to be loaded
    // again before it can show it.
    group->LoadUsers();
    EXPECT_EQ(list.columnWidth(UserManagement::kLogin), CCustomList::kWidestColumn);
    EXPECT_TRUE(list.headerItem()->toolTip(3).contains(QStringLiteral("Number of existing notes")));
    EXPECT_TRUE(list.headerItem()->toolTip(0).contains(QStringLiteral("User number")));

    // Modify and Delete need a row, in the buttons and in the right-click menu.
    EXPECT_FALSE(group->ModifyButton()->isEnabled());
    // Loading the list leaves no row selected, so both buttons start out disabled.
    EXPECT_FALSE(group->DeleteButton()->isEnabled());
    Select(*group, QStringLiteral("bob"));
    EXPECT_TRUE(group->ModifyButton()->isEnabled());
    EXPECT_TRUE(group->DeleteButton()->isEnabled());
    // bob's row is selected during both rounds, yet the entries are disabled for `false`: the menu
    // goes by its argument and not by the selection.
    for (bool onRow : {false, true}) {
        const QList<QAction*> entries = group->ContextMenu(onRow)->actions();
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0]->text(), QStringLiteral("add"));
        EXPECT_TRUE(entries[0]->isEnabled());
        EXPECT_EQ(entries[1]->text(), QStringLiteral("modify"));
        EXPECT_EQ(entries[1]->isEnabled(), onRow);
        EXPECT_EQ(entries[2]->text(), QStringLiteral("delete"));
        EXPECT_EQ(entries[2]->isEnabled(), onRow);
    }
}

TEST_F(UserManagementTest, SortingKeepsTheNumberWithItsRowAndLastsAfterAChange) {
    auto group = Group();
    CCustomList& list = *group->List();
    EXPECT_EQ(Rows(list), (QStringList{"1 admin", "2 guest", "3 bob", "4 Carol"}));
    struct Click {
        int column;
        QStringList rows;
    } clicks[] = {
        // The first click sorts descending, the next one reverses.
        {UserManagement::kLogin, {"2 guest", "3 bob", "1 admin", "4 Carol"}},
        {UserManagement::kLogin, {"4 Carol", "1 admin", "3 bob", "2 guest"}},
        // Equal counts keep the order they had.
        {UserManagement::kNotesInUse, {"3 bob", "4 Carol", "1 admin", "2 guest"}},
        {UserManagement::kNumber, {"1 admin", "2 guest", "3 bob", "4 Carol"}},
    };
    for (const Click& click : clicks) {
        // Raises the header's signal directly, which sets off the same sorting as a click with the
        // mouse. The direction reverses with every click, also on another column, so the order of
        // the table matters.
        list.header()->sectionClicked(click.column);
        EXPECT_EQ(Rows(list), click.rows) << click.column;
    }
    list.header()->sectionClicked(UserManagement::kMaxNotes);
    // The fifth click sorts descending by number and not by text: bob's 10 stands above Carol's 3,
    // though "3" would be the greater string.
    EXPECT_EQ(Rows(list), (QStringList{"1 admin", "2 guest", "3 bob", "4 Carol"}));
    // After a change the list is sorted again, the same way.
    Fill(QStringLiteral("eve"), QString(), QStringLiteral("60"));
    group->AddButton()->click();
    // eve's limit of 60 puts her on top under the sorting still in force, although she was added
    // last.
    EXPECT_EQ(Rows(list), (QStringList{"5 eve", "1 admin", "2 guest", "3 bob", "4 Carol"}));
}

TEST_F(UserManagementTest, DeletingAUser) {
    auto group = Group();
    // The built-in accounts stay, without a question.
    for (const QString& login : {QStringLiteral("admin"), QStringLiteral("guest")}) {
        boxes.Clear();
        Select(*group, login);
        group->DeleteButton()->click();
        ASSERT_EQ(boxes.Shown().size(), 1) << login.toStdString();
        EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("You can't delete built-in account!"));
        EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);
    }
    // The refusal comes before the confirmation dialog, so no dialog has been run up to here.
    EXPECT_EQ(dialogs.runs, 0);

    // "No" in the confirmation changes nothing.
    boxes.Clear();
    Select(*group, QStringLiteral("bob"));
    QString shownLogin;
    // Capturing by reference is enough, as the script runs inside the click below, while
    // shownLogin still exists.
    dialogs.script.push_back([&](QDialog& dialog) {
        auto& confirm = dynamic_cast<CDelUser&>(dialog);
        shownLogin = confirm.LoginLabel()->text();
        EXPECT_EQ(confirm.windowTitle(), QStringLiteral("Warning"));
        EXPECT_TRUE(confirm.LoginLabel()->font().bold());
        // "No" is the default button, so pressing Enter at once does not delete the user.
        EXPECT_TRUE(confirm.NoButton()->isDefault());
        confirm.NoButton()->click();
        return confirm.result();
    });
    group->DeleteButton()->click();
    EXPECT_EQ(shownLogin, QStringLiteral("bob"));
    // The question about the notes comes after "Yes"; with "No" it must not appear.
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(db.GetUserID("bob"), bob);

    // "Yes", then the question about his notes decides what happens to them.
    for (const auto& [login, uid, answer] :
         {std::tuple{"bob", bob, true}, std::tuple{"Carol", carol, false}}) {
        boxes.Clear();
        Select(*group, QString::fromLatin1(login));
        dialogs.script.push_back([](QDialog& dialog) {
            dynamic_cast<CDelUser&>(dialog).YesButton()->click();
            return dialog.result();
        });
        // Answers the question about the notes only. The user himself is deleted either way: bob
        // with his notes, Carol with the callback told to keep hers.
        boxes.AddAnswer(answer);
        group->DeleteButton()->click();
        // The confirmation is a dialog and isn't counted here, so the one box is the question
        // about the notes.
        ASSERT_EQ(boxes.Shown().size(), 1);
        EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
        EXPECT_EQ(boxes.Shown()[0].text,
                  QStringLiteral("Do you want to delete user's('%1') notes?").arg(login));
        EXPECT_EQ(boxes.Shown()[0].icon, picture::kQuestion);
        // The callback must get the answer itself, as it alone tells whoever handles the notes
        // whether to delete them.
        EXPECT_EQ(deleted.back(), std::make_pair(uid, answer));
        EXPECT_EQ(db.GetUserID(login), -1);
    }
    EXPECT_EQ(Rows(*group->List()), (QStringList{"1 admin", "2 guest"}));
}
