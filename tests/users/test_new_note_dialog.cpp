/*
 * Checks the dialog that asks for a new note's group and owner. The lists are filled from the
 * database, and a click on "Ok" turns login and password into a user number and the chosen entry
 * into a group number. The dialog is never run modally: a test sets the fields, clicks and reads
 * the results from the same object.
 */
#include "users/CNewNote.h"

#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

QStringList Items(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

class NewNoteDialogTest : public ::testing::Test {
protected:
    NewNoteDialogTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    void SetUp() override {
        db.Initialize();
        ASSERT_TRUE(db.CreateDefaultNotesDatabase());
        bob = db.AddUser();
        db.SetUserAttribute(bob, attr::user::kLogin, "bob");
        db.SetUserAttribute(bob, attr::user::kPass, "b0b");
        work = db.AddGroup();
        db.SetGroupAttribute(work, attr::group::kGName, "Work");
        // Added after "Work" and written in small letters, so neither the order of adding nor that
        // of character codes matches the sorted list.
        alpha = db.AddGroup();
        db.SetGroupAttribute(alpha, attr::group::kGName, "alpha");
    }

    void Ok(CNewNote& dialog) {
        // The button is found through the dialog's button box, so this works only while the dialog
        // has one with a standard Ok button.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

    test::TempFolder folder;
    ScriptedMessages boxes;
    CNotesDatabase db;
    int bob = -1;
    int work = -1;
    int alpha = -1;
};

} // namespace

TEST_F(NewNoteDialogTest, OffersEveryGroupButThePasswordNotesAndEveryLoginSorted) {
    CNewNote dialog(nullptr, db, QStringLiteral("guest"), false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("User identification"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("128"));
    // Sorted without regard to case: by character code "Work" would come first.
    EXPECT_EQ(Items(*dialog.GroupList()), (QStringList{"alpha", "main", "Work"}));
    // Each entry carries its group number as data, so the choice doesn't depend on the name shown.
    EXPECT_EQ(dialog.GroupList()->currentData().toInt(), db.GetDefaultGroup());
    EXPECT_EQ(Items(*dialog.LoginList()), (QStringList{"admin", "bob", "guest"}));
    EXPECT_EQ(dialog.LoginList()->currentText(), QStringLiteral("guest"));
    EXPECT_FALSE(dialog.GroupList()->isEditable());
    EXPECT_FALSE(dialog.LoginList()->isEditable());
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.LoginList()->isEnabled());
    EXPECT_EQ(dialog.focusWidget(), dialog.PasswordEdit());
    EXPECT_EQ(dialog.UserId(), 0);
}

// A wrong password does not keep the dialog open. It is accepted all the same and reports -1 as
// the user, so a caller has to look at UserId and not just at the result.
TEST_F(NewNoteDialogTest, OkGivesTheIdentifiedUserAndTheChosenGroup) {
    struct Case {
        const char* login;
        const char* password;
        const char* group;
        int expectedUser; // 0: bob
    } cases[] = {
        {"bob", "b0b", "Work", 0},
        {"bob", "bob", "alpha", -1},
        {"guest", "", "main", builtin::kGuestUid},
        {"admin", "", "main", -1},
    };
    for (const Case& c : cases) {
        CNewNote dialog(nullptr, db, QStringLiteral("admin"), false);
        // On a list that can't be edited, this selects the entry with that text and changes
        // nothing if there is none.
        dialog.GroupList()->setCurrentText(QString::fromUtf8(c.group));
        dialog.LoginList()->setCurrentText(QString::fromUtf8(c.login));
        dialog.PasswordEdit()->setText(QString::fromUtf8(c.password));
        Ok(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.UserId(), c.expectedUser == 0 ? bob : c.expectedUser)
            << c.login << "/" << c.password;
        EXPECT_EQ(QString::fromStdString(db.GetGroupAttribute(dialog.GroupId(), attr::group::kGName)),
                  QString::fromUtf8(c.group));
        // The typed password is gone from the field after "Ok", whether the login succeeded or
        // failed.
        EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty());
    }
}

TEST_F(NewNoteDialogTest, GroupOnlyLeavesLoginAndPasswordDisabledAndGivesTheGuest) {
    CNewNote dialog(nullptr, db, QStringLiteral("guest"), true);
    EXPECT_FALSE(dialog.LoginList()->isEnabled());
    EXPECT_FALSE(dialog.PasswordEdit()->isEnabled());
    EXPECT_TRUE(dialog.GroupList()->isEnabled());
    dialog.GroupList()->setCurrentText(QStringLiteral("Work"));
    Ok(dialog);
    // No password is checked in this mode; the note's user is the guest without any input.
    EXPECT_EQ(dialog.UserId(), builtin::kGuestUid);
    EXPECT_EQ(dialog.GroupId(), work);
}
