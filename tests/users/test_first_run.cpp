/*
 * Drives the first-run setup dialog against a freshly created notes database in a temporary folder
 * and checks what it offers, refuses and stores. The fixture builds the database and clears the
 * autostart entry, then each test makes its own dialog and works its widgets directly, without
 * exec(). A click runs the dialog's handler before returning, so results can be read on the next
 * line. Outcomes are read from the captured message boxes, the dialog's result, the database and
 * the autostart file.
 */
#include "users/CFirstRun.h"

#include "platform/IniRegistry.h"
#include "platform/PictureIds.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

class FirstRunTest : public ::testing::Test {
protected:
    // The database takes its paths from folder, so folder must stay declared before db: members
    // are built in declaration order.
    FirstRunTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    void SetUp() override {
        db.Initialize();
        ASSERT_TRUE(db.CreateDefaultNotesDatabase());
        // The autostart file lies outside the temporary folder's database, so one left by an
        // earlier test would break the check that a refused password creates none.
        QFile::remove(IniRegistry::AutostartFile(kAutostartValue));
    }

    // The level is used as a row index, so the security constants must match the order of the
    // list: low, normal, high.
    void Type(CFirstRun& dialog, int level, const QString& password, const QString& confirmation) {
        dialog.LevelList()->setCurrentIndex(level);
        dialog.PasswordEdit()->setText(password);
        dialog.ConfirmEdit()->setText(confirmation);
        dialog.OkButton()->click();
    }

    test::TempFolder folder;
    ScriptedMessages boxes;
    IniRegistry registry;
    CNotesDatabase db;
};

} // namespace

TEST_F(FirstRunTest, AsksForTheLevelAndTheAdminPasswordTwiceWithThePasswordToTypeFirst) {
    int helpAsked = 0;
    CFirstRun dialog(nullptr, db, registry, [&] { ++helpAsked; });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zarpine Setup"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("109"));
    ASSERT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("Please select and enter Admin Password"));
    QStringList levels;
    for (int i = 0; i < dialog.LevelList()->count(); ++i)
        levels << dialog.LevelList()->itemText(i);
    EXPECT_EQ(levels, (QStringList{"low", "normal", "high"}));
    EXPECT_EQ(dialog.LevelList()->currentText(), QStringLiteral("low"));
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.ConfirmEdit()->echoMode(), QLineEdit::Password);
    // For a window that is not shown, focusWidget() names the child that will get the focus on
    // activation.
    EXPECT_EQ(dialog.focusWidget(), dialog.PasswordEdit());
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.OkButton()->isDefault());
    dialog.HelpButton()->click();
    EXPECT_EQ(helpAsked, 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(FirstRunTest, RefusedPasswordsKeepTheDialogOpenAndChangeNothing) {
    // An empty password is reported before a mismatch, so "" with "typed" asks for a password. The
    // last case shows that the comparison respects letter case.
    struct Case {
        const char* password;
        const char* confirmation;
        const char* text;
    } cases[] = {
        {"", "", "Please enter admin password."},
        {"", "typed", "Please enter admin password."},
        {"secret", "", "The confirmation password is not correct.\n Please try again."},
        {"secret", "Secret", "The confirmation password is not correct.\n Please try again."},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        CFirstRun dialog(nullptr, db, registry, {});
        dialog.show();
        // High differs from the database's initial Low, so a level stored in spite of the refusal
        // would show up after the loop.
        Type(dialog, security::High, QString::fromUtf8(c.password), QString::fromUtf8(c.confirmation));
        ASSERT_EQ(boxes.Shown().size(), 1) << c.text;
        EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
        EXPECT_EQ(boxes.Shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);
        // Rejected is also the result of a dialog that has not finished, so visibility is what
        // proves it stayed open.
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kSecurity), security::Low);
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", db.InitialAdminPassword()), builtin::kAdminUid);
    EXPECT_FALSE(QFile::exists(IniRegistry::AutostartFile(kAutostartValue)));
}

TEST_F(FirstRunTest, OkStoresTheLevelTheHashedPasswordAndTheSessionAutostart) {
    CFirstRun dialog(nullptr, db, registry, {});
    Type(dialog, security::Normal, QStringLiteral("n3w pass"), QStringLiteral("n3w pass"));
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kSecurity), security::Normal);
    // The record holds a hash, never the password; the password identifies the administrator.
    const std::string stored = db.GetUserAttribute(builtin::kAdminUid, attr::user::kPass);
    EXPECT_EQ(stored.find("n3w pass"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", "n3w pass"), builtin::kAdminUid);
    // The initial password must stop working once the new one is stored; -1 means that no user
    // matched.
    EXPECT_EQ(db.FindUserByLoginAndPass("admin", db.InitialAdminPassword()), -1);
    // The typed passwords do not stay in the dialog.
    EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.ConfirmEdit()->text().isEmpty());

    // The program starts with the session: an XDG autostart entry running this program.
    const QString entry = IniRegistry::AutostartFile(kAutostartValue);
    ASSERT_TRUE(entry.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << entry.toStdString();
    ASSERT_TRUE(QFile::exists(entry));
    // Reads the entry back through the registry interface. The running program is the test
    // executable here, so its own path is expected.
    EXPECT_EQ(registry.ReadString(RegistryScope::User, kRunKey, QStringLiteral("Zarpine")),
              QCoreApplication::applicationFilePath());
}
