/*
 * Checks when a user has to identify himself, and what comes of it, against a database with the
 * administrator, the guest and one added user. Required picks from action, security level and
 * owner whether nobody, the owner or the administrator is asked. Confirm brings up the login
 * dialog with that user's login chosen and turns the answer into allowed, refused or cancelled.
 * Answers must be queued before the call, because the dialog runs inside it; with none queued it
 * ends as cancelled.
 */
#include "users/CAuth.h"
#include "users/Identification.h"

#include "platform/PictureIds.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/AuthAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zarpine;
using Action = Identification::Action;
using Identity = Identification::Identity;
using Outcome = Identification::Outcome;

namespace {

class IdentificationTest : public ::testing::Test {
protected:
    IdentificationTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    void SetUp() override {
        db.Initialize();
        // Set before the default database is created; the administrator's cases below log in with
        // this password.
        db.SetInitialAdminPassword("secret");
        ASSERT_TRUE(db.CreateDefaultNotesDatabase());
        bob = db.AddUser();
        db.SetUserAttribute(bob, attr::user::kLogin, "bob");
        db.SetUserAttribute(bob, attr::user::kPass, "b0b");
    }

    // The next identification dialog is answered with this login and password.
    void Answer(const QString& login, const QString& password) {
        // Login and password are copied for the later run, while `this` lets the script write
        // shownLogin on the fixture.
        dialogs.script.push_back([this, login, password](QDialog& dialog) {
            return test::AnswerAuth(dialog, login, password, &shownLogin);
        });
    }

    test::TempFolder folder;
    ScriptedMessages boxes;
    test::ScriptedDialogs dialogs;
    CNotesDatabase db;
    int bob = -1;
    // The login the dialog offered before the answer was filled in, which shows whom the code
    // meant to ask.
    QString shownLogin;
};

} // namespace

TEST_F(IdentificationTest, TheDialogListsEveryLoginSortedAndChecksThePair) {
    CAuth auth(nullptr, db, QStringLiteral("bob"));
    QStringList logins;
    for (int i = 0; i < auth.LoginList()->count(); ++i)
        logins << auth.LoginList()->itemText(i);
    EXPECT_EQ(logins, (QStringList{"admin", "bob", "guest"}));
    EXPECT_EQ(auth.LoginList()->currentText(), QStringLiteral("bob"));
    EXPECT_FALSE(auth.LoginList()->isEditable());
    EXPECT_EQ(auth.PasswordEdit()->echoMode(), QLineEdit::Password);
    // Before "OK" the result is 0, which is neither a user's number nor the -1 of a failed login.
    EXPECT_EQ(auth.Result(), 0);
}

TEST_F(IdentificationTest, AskIdentityGivesTheUserMinusOneOrCancelled) {
    struct Case {
        const char* login;
        const char* password;
        // 0 stands for bob, whose number is given out in SetUp; the loop puts it in.
        int expected;
    } cases[] = {{"bob", "b0b", 0},
                 {"bob", "B0B", -1},
                 {"guest", "", builtin::kGuestUid},
                 {"admin", "secret", builtin::kAdminUid},
                 {"admin", "", -1}};
    for (const Case& c : cases) {
        Answer(QString::fromLatin1(c.login), QString::fromLatin1(c.password));
        const int want = c.expected == 0 ? bob : c.expected;
        EXPECT_EQ(Identification::AskIdentity(db, QStringLiteral("guest"), nullptr), want) << c.login;
        EXPECT_EQ(shownLogin, QStringLiteral("guest"));
    }
    // Closing the dialog without "OK".
    EXPECT_EQ(Identification::AskIdentity(db, QStringLiteral("guest"), nullptr), Identification::kCancelled);
}

// At Low nobody is asked and at High the administrator is, whoever the owner may be. At Normal it
// depends on the action: unlocking something of the guest's asks nobody, but a search still asks
// for the owner. The owner 3 is just some user other than the guest.
TEST_F(IdentificationTest, WhoMustIdentifyByLevel) {
    const int guest = builtin::kGuestUid;
    struct Case {
        Action action;
        int level;
        int owner;
        Identity who;
    } cases[] = {
        {Action::AdministrativeTools, security::Low, guest, Identity::Nobody},
        {Action::AdministrativeTools, security::Normal, guest, Identity::Administrator},
        {Action::DatabaseTransfer, security::Normal, guest, Identity::Administrator},
        {Action::Unlock, security::Normal, guest, Identity::Nobody},
        {Action::Unlock, security::Normal, 3, Identity::Owner},
        {Action::Unlock, security::High, guest, Identity::Administrator},
        {Action::RecycleBin, security::Normal, 3, Identity::Owner},
        {Action::DeleteNotes, security::Low, 3, Identity::Nobody},
        {Action::Search, security::Normal, guest, Identity::Owner},
        {Action::Search, security::High, 3, Identity::Administrator},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Identification::Required(c.action, c.level, c.owner), c.who)
            << static_cast<int>(c.action) << " at " << c.level;
}

TEST_F(IdentificationTest, ConfirmAsksTheRightUserAndReportsAFailure) {
    // The owner is asked for by his login, and only he passes.
    Answer(QStringLiteral("bob"), QStringLiteral("b0b"));
    EXPECT_EQ(Identification::Confirm(db, Action::Search, security::Normal, bob, nullptr), Outcome::Allowed);
    EXPECT_EQ(shownLogin, QStringLiteral("bob"));
    // The guest's login and empty password are a valid pair, so this refusal comes from his being
    // the wrong user and not from a wrong password.
    Answer(QStringLiteral("guest"), QString());
    EXPECT_EQ(Identification::Confirm(db, Action::Search, security::Normal, bob, nullptr), Outcome::Refused);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("User identification failed.")});

    // Administrative tools want the administrator and say so when he fails.
    boxes.Clear();
    Answer(QStringLiteral("bob"), QStringLiteral("b0b"));
    EXPECT_EQ(Identification::Confirm(db, Action::AdministrativeTools, security::Normal, bob, nullptr),
              Outcome::Refused);
    // bob is passed as the owner, yet the administrator's login is offered: for this action the
    // owner doesn't matter.
    EXPECT_EQ(shownLogin, QStringLiteral("admin"));
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Admin identification failed."));
    EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);

    // A cancel ends quietly; at Low nobody is asked.
    boxes.Clear();
    EXPECT_EQ(Identification::Confirm(db, Action::AdministrativeTools, security::High, bob, nullptr),
              Outcome::Cancelled);
    // Taken after the cancelled dialog, so an unchanged count shows that the call at Low opened
    // none.
    const int asked = dialogs.runs;
    EXPECT_EQ(Identification::Confirm(db, Action::AdministrativeTools, security::Low, bob, nullptr),
              Outcome::Allowed);
    EXPECT_EQ(dialogs.runs, asked);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}
