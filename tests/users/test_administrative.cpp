/*
 * Checks the administrative dialog as a whole: what it shows, what it asks, and what "Ok" and
 * "Cancel" leave in the database, the registry and the files. The registry is held in memory and
 * message boxes are answered from a queue, so a test sets the stored state, opens the dialog,
 * changes controls by id and presses a button by its caption. "Ok" works through its steps in
 * order and stops at a refusal or an error, keeping what earlier steps stored, so many tests look
 * at both sides of such a stop. The larger part deals with moving or copying the database file
 * between the shared path and the user's own.
 */
#include "users/CAdministrative.h"

#include "platform/MemoryRegistry.h"
#include "platform/PictureIds.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "ui/CCustomList.h"
#include "users/DatabasePlace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

// Each test starts from a default database set to shared use. The counters and the list of moves
// record what the dialog reports through its events, apart from what it stores itself.
class AdministrativeTest : public ::testing::Test {
protected:
    AdministrativeTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    void SetUp() override {
        db.Initialize();
        ASSERT_TRUE(db.CreateDefaultNotesDatabase());
        // The database here is the shared one.
        db.SetProperty(attr::prop::kIndependentDatabases, 0);
    }

    // Controls carry their id in decimal as the object name. The result is null when no child has
    // both that name and the requested type.
    template <class Control> Control* Find(const CAdministrative& dialog, int id) {
        return dialog.findChild<Control*>(QString::number(id));
    }

    // Compares the full caption and gives null when no button has it.
    QPushButton* Button(const CAdministrative& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // The dialog as the tray opens it, counting what it tells the tray.
    std::unique_ptr<CAdministrative> Open() {
        CAdministrative::Events events;
        // Counting the calls, rather than setting a flag, shows a notice that is sent twice.
        events.securityChanged = [this] { ++securityChanges; };
        events.autoSaveChanged = [this] { ++autoSaveChanges; };
        events.databaseMoved = [this](const QString& path) { moves << path; };
        auto dialog =
            std::make_unique<CAdministrative>(nullptr, db, registry, std::move(events),
                                              CAdministrative::Places{perUserDb, QStringLiteral("9.3")});
        // The dialog has to be visible at the start, because Press tells a closed dialog by its
        // being hidden.
        dialog->show();
        return dialog;
    }

    // Clicks the button; true when the dialog closed.
    bool Press(CAdministrative& dialog, const QString& text) {
        // The caption must belong to a button of the dialog, as the pointer is used directly. A
        // false result means that "Ok" or "Cancel" was stopped and the dialog is still open.
        Button(dialog, text)->click();
        return !dialog.isVisible();
    }

    // Replaces the whole text in one step, not key by key, and leaves any stored setting alone
    // until "Ok".
    void Type(const CAdministrative& dialog, int id, const QString& text) {
        Find<QLineEdit>(dialog, id)->setText(text);
    }

    // The shared database in use, saved at the installation's path.
    QString SharedDatabase() {
        // Saving comes first so that there is a file to move or copy. The registered path then
        // equals the path in use, the state in which the path field counts as unchanged.
        EXPECT_TRUE(db.SaveNotesDatabase());
        registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue, db.NotesDbPath());
        return db.NotesDbPath();
    }

    QString DatPath() const {
        // A value that was never written reads as an empty string here.
        return registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue).value_or(QString());
    }

    test::TempFolder folder;
    // Built from folder, so it must stay declared after it. The dialog is given this path as the
    // place of the user's own database.
    QString perUserDb = folder.File(QStringLiteral("user/sticker.dat"));
    int securityChanges = 0;
    int autoSaveChanges = 0;
    QStringList moves;
    ScriptedMessages boxes;
    MemoryRegistry registry;
    CNotesDatabase db;
};

} // namespace

TEST_F(AdministrativeTest, EverySettingIsShownAsStored) {
    // The values are set through the database before the dialog is made, so a control that shows a
    // built-in default instead of the stored value is noticed.
    const std::pair<std::string_view, int> stored[] = {{attr::prop::kShowNotesMode, 2},
                                                       {attr::prop::kMove, 1},
                                                       {attr::prop::kSecurity, security::Normal},
                                                       {attr::prop::kDeleteMode, 1},
                                                       {attr::prop::kDeleteMax, 25},
                                                       {attr::prop::kBackupMode, 0},
                                                       {attr::prop::kBackupMax, 7},
                                                       {attr::prop::kAutoSave, 15},
                                                       {attr::prop::kIndependentDatabases, 0}};
    for (const auto& [name, value] : stored)
        db.SetProperty(name, value);
    // An entry under the run key is what makes the start box appear checked; no database property
    // stands for it.
    registry.WriteString(RegistryScope::User, kRunKey, kAutostartValue, QStringLiteral("/usr/bin/zarpine"));
    registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue,
                         QStringLiteral("/srv/notes/s.dat"));

    CAdministrative dialog(nullptr, db, registry, {});
    using C = CAdministrative;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Administrative tools"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("101"));
    EXPECT_EQ(Find<QComboBox>(dialog, C::kShowNotesModeId)->currentText(),
              QStringLiteral("Hide all Notes on Start Up"));
    EXPECT_EQ(Find<QComboBox>(dialog, C::kSecurityLevelId)->currentText(), QStringLiteral("Normal"));
    const std::pair<int, bool> boxesChecked[] = {{C::kMoveId, true},
                                                 {C::kStartWithWindowsId, true},
                                                 {C::kUseRecycleBinId, true},
                                                 {C::kBackupId, false},
                                                 {C::kIndependentDatabasesId, false}};
    for (const auto& [id, checked] : boxesChecked)
        EXPECT_EQ(Find<QCheckBox>(dialog, id)->isChecked(), checked) << id;
    // Each number has a line edit and an up-down with separate ids. Both must show the stored
    // value, and the autosave range starts at 5 where the two capacities start at 0.
    struct UpDown {
        int edit;
        int upDown;
        int value;
        int min;
        int max;
    } upDowns[] = {{C::kRecycleCapacityId, C::kRecycleCapacityUpDownId, 25, 0, 9999},
                   {C::kBackupCapacityId, C::kBackupCapacityUpDownId, 7, 0, 9999},
                   {C::kAutoSaveId, C::kAutoSaveUpDownId, 15, 5, 999}};
    for (const UpDown& u : upDowns) {
        auto* spin = Find<QSpinBox>(dialog, u.upDown);
        ASSERT_NE(spin, nullptr) << u.upDown;
        EXPECT_EQ(spin->value(), u.value);
        EXPECT_EQ(spin->minimum(), u.min);
        EXPECT_EQ(spin->maximum(), u.max);
        auto* edit = Find<QLineEdit>(dialog, u.edit);
        ASSERT_NE(edit, nullptr) << u.edit;
        EXPECT_EQ(edit->text(), QString::number(u.value));
    }
    EXPECT_EQ(Find<QLineEdit>(dialog, C::kDatPathId)->text(), QStringLiteral("/srv/notes/s.dat"));
    EXPECT_EQ(Find<QPushButton>(dialog, C::kBrowseId)->text(), QStringLiteral("Browse.."));

    // The recycle bin is on, backups off, the shared database in use.
    const std::pair<int, bool> enabled[] = {{C::kRecycleCapacityUpDownId, true},
                                            {C::kBackupCapacityUpDownId, false},
                                            {C::kDatPathId, true},
                                            {C::kBrowseId, true},
                                            {C::kShowNotesModeId, true},
                                            {C::kAutoSaveUpDownId, true}};
    for (const auto& [id, on] : enabled)
        EXPECT_EQ(Find<QWidget>(dialog, id)->isEnabled(), on) << id;
    // This dialog was made without a handler for the network settings, so its button is disabled.
    EXPECT_FALSE(Button(dialog, QStringLiteral("Network and Send/Receive Notes Settings"))->isEnabled());
    EXPECT_TRUE(dialog.Users()->isEnabled());
    EXPECT_TRUE(dialog.Users()->AddButton()->isEnabled());
    EXPECT_EQ(dialog.Users()->title(), QStringLiteral("User management"));
    // A fresh default database has two users.
    EXPECT_EQ(dialog.Users()->List()->topLevelItemCount(), 2);
}

TEST_F(AdministrativeTest, OkAndCancelCloseWithoutAQuestion) {
    for (const QString& text : {QStringLiteral("Ok"), QStringLiteral("Cancel")}) {
        CAdministrative dialog(nullptr, db, registry, {});
        dialog.show();
        ASSERT_NE(Button(dialog, text), nullptr);
        Button(dialog, text)->click();
        EXPECT_FALSE(dialog.isVisible()) << text.toStdString();
        // Both buttons hide the dialog, so the result code is what tells them apart. With nothing
        // changed, neither has a question to ask.
        EXPECT_EQ(dialog.result(), text == QLatin1String("Ok") ? QDialog::Accepted : QDialog::Rejected);
    }
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(AdministrativeTest, TheNetworkButtonOpensTheNetworkSettingsOverTheDialog) {
    // Made with empty events: without a handler the button has nothing to open and is disabled.
    // The second dialog gets one and enables it.
    const CAdministrative without(nullptr, db, registry, {});
    EXPECT_FALSE(Find<QPushButton>(without, CAdministrative::kNetworkId)->isEnabled());

    std::vector<QWidget*> opened;
    CAdministrative::Events events;
    events.networkSettings = [&](QWidget* parent) { opened.push_back(parent); };
    CAdministrative dialog(nullptr, db, registry, std::move(events));
    auto* network = Find<QPushButton>(dialog, CAdministrative::kNetworkId);
    ASSERT_TRUE(network->isEnabled());
    network->click();
    // The handler receives the dialog itself, once, so the settings window can be opened over it.
    EXPECT_EQ(opened, std::vector<QWidget*>{&dialog});
}

TEST_F(AdministrativeTest, EachBoxEnablesItsFields) {
    auto dialog = Open();
    using C = CAdministrative;
    // The third rule is reversed: while own databases are chosen, the shared path and its
    // "Browse.." button are disabled.
    const struct {
        int box;
        std::vector<int> fields;
        bool enabledWhenChecked;
    } rules[] = {{C::kUseRecycleBinId, {C::kRecycleCapacityUpDownId}, true},
                 {C::kBackupId, {C::kBackupCapacityUpDownId}, true},
                 {C::kIndependentDatabasesId, {C::kDatPathId, C::kBrowseId}, false}};
    for (const auto& rule : rules) {
        // Setting a box to the state it already has emits no toggle, so the first round may only
        // check how the dialog opened. The following two make it change in both directions.
        for (bool checked : {true, false, true}) {
            Find<QCheckBox>(*dialog, rule.box)->setChecked(checked);
            for (int field : rule.fields)
                EXPECT_EQ(Find<QWidget>(*dialog, field)->isEnabled(), checked == rule.enabledWhenChecked)
                    << rule.box << " " << field << " " << checked;
        }
    }
}

TEST_F(AdministrativeTest, TypedNumbersAreForcedIntoTheirRanges) {
    // Both boxes are on because a capacity is stored only while its box is checked; otherwise four
    // of the rows would store nothing.
    db.SetProperty(attr::prop::kDeleteMode, 1);
    db.SetProperty(attr::prop::kBackupMode, 1);
    using C = CAdministrative;
    // A number outside its range is moved to the nearer end and not refused: autosave turns 0 into
    // 5 and 2000 into 999, a recycle capacity of -4 becomes 0. A backup capacity of 0 lies in
    // range and stays.
    const struct {
        int field;
        const char* typed;
        std::string_view property;
        int stored;
    } cases[] = {{C::kAutoSaveId, "0", attr::prop::kAutoSave, 5},
                 {C::kAutoSaveId, "2000", attr::prop::kAutoSave, 999},
                 {C::kAutoSaveId, "42", attr::prop::kAutoSave, 42},
                 {C::kRecycleCapacityId, "12000", attr::prop::kDeleteMax, 9999},
                 {C::kRecycleCapacityId, "-4", attr::prop::kDeleteMax, 0},
                 {C::kBackupCapacityId, "10000", attr::prop::kBackupMax, 9999},
                 {C::kBackupCapacityId, "0", attr::prop::kBackupMax, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Opened anew for each row, because "Ok" closes the dialog. The next one starts from the
        // value just stored.
        auto dialog = Open();
        Type(*dialog, c.field, QString::fromLatin1(c.typed));
        EXPECT_TRUE(Press(*dialog, QStringLiteral("Ok")));
        EXPECT_EQ(db.GetPropertyInt(c.property), c.stored);
    }
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(AdministrativeTest, ACapacityIsWrittenOnlyWhileItsBoxIsChecked) {
    // 30 and 40 must survive, although 3 and 4 are typed below after the boxes are cleared.
    db.SetProperty(attr::prop::kDeleteMax, 30);
    db.SetProperty(attr::prop::kBackupMax, 40);
    auto dialog = Open();
    Find<QCheckBox>(*dialog, CAdministrative::kUseRecycleBinId)->setChecked(false);
    Find<QCheckBox>(*dialog, CAdministrative::kBackupId)->setChecked(false);
    Type(*dialog, CAdministrative::kRecycleCapacityId, QStringLiteral("3"));
    Type(*dialog, CAdministrative::kBackupCapacityId, QStringLiteral("4"));
    boxes.AddAnswer(true); // an empty bin asks nothing; a stray question would be seen
    EXPECT_TRUE(Press(*dialog, QStringLiteral("Ok")));
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kDeleteMode), 0);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kBackupMode), 0);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kDeleteMax), 30);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kBackupMax), 40);
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(AdministrativeTest, FromLowToAHigherLevelAsksTwice) {
    const QString first = QStringLiteral(
        "If you change security level from Low to higher one, you have to remember admin password.");
    const QString second = QStringLiteral("Are you sure? (You have to remember admin password)");
    // The second question comes only after a yes to the first, and the level is stored only after
    // two. Going down from High to Normal, or from Normal to Low, asks nothing.
    const struct {
        int from;
        int to;
        std::vector<bool> answers;
        QStringList asked;
        bool stored;
    } cases[] = {{security::Low, security::Normal, {false}, {first}, false},
                 {security::Low, security::Normal, {true, false}, {first, second}, false},
                 {security::Low, security::High, {true, true}, {first, second}, true},
                 {security::Normal, security::Low, {}, {}, true},
                 {security::High, security::Normal, {}, {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " " << c.answers.size());
        db.SetProperty(attr::prop::kSecurity, c.from);
        // Autosave belongs to a later step. Starting at 10 with 20 typed, its stored value tells
        // whether "Ok" got past the security question.
        db.SetProperty(attr::prop::kAutoSave, 10);
        securityChanges = 0;
        boxes.Clear();
        for (bool yes : c.answers)
            boxes.AddAnswer(yes);
        auto dialog = Open();
        auto* level = Find<QComboBox>(*dialog, CAdministrative::kSecurityLevelId);
        // Looks the entry up by its level, so the test does not depend on the order of the list.
        level->setCurrentIndex(level->findData(c.to));
        Type(*dialog, CAdministrative::kAutoSaveId, QStringLiteral("20"));
        EXPECT_EQ(Press(*dialog, QStringLiteral("Ok")), c.stored);
        // The texts are compared as a list, so an extra question or one in the wrong order fails
        // as well.
        EXPECT_EQ(boxes.Texts(), c.asked);
        for (const auto& box : boxes.Shown()) {
            EXPECT_EQ(box.title, QStringLiteral("Warning"));
            EXPECT_EQ(box.frame, QStringLiteral("Attention!"));
            EXPECT_EQ(box.icon, picture::kQuestion);
        }
        EXPECT_EQ(db.GetPropertyInt(attr::prop::kSecurity), c.stored ? c.to : c.from);
        EXPECT_EQ(securityChanges, c.stored ? 1 : 0);
        // A "No" stops before every later step.
        EXPECT_EQ(db.GetPropertyInt(attr::prop::kAutoSave), c.stored ? 20 : 10);
        // The counter is set back at the end of each row, so a notice sent in an earlier row
        // cannot satisfy this one.
        EXPECT_EQ(autoSaveChanges > 0, c.stored);
        autoSaveChanges = 0;
    }
}

TEST_F(AdministrativeTest, AStoppedOkKeepsWhatEarlierStepsStored) {
    // The shared database must be saved and registered, since the path typed below is compared
    // with it and the correction returns to it.
    SharedDatabase();
    db.SetProperty(attr::prop::kSecurity, security::Low);
    auto dialog = Open();
    auto* level = Find<QComboBox>(*dialog, CAdministrative::kSecurityLevelId);
    level->setCurrentIndex(level->findData(security::Normal));
    // The folder does not exist, so the path step fails. It lies between the security step, which
    // has stored its value by then, and the autosave step, which is not reached.
    Type(*dialog, CAdministrative::kDatPathId, folder.File(QStringLiteral("missing/s.dat")));
    Type(*dialog, CAdministrative::kAutoSaveId, QStringLiteral("25"));
    // One yes for each of the two questions about leaving the low level.
    boxes.AddAnswer(true);
    boxes.AddAnswer(true);
    EXPECT_FALSE(Press(*dialog, QStringLiteral("Ok")));
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("Wrong Dat path."));
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kSecurity), security::Normal);
    EXPECT_EQ(securityChanges, 1);
    EXPECT_NE(db.GetPropertyInt(attr::prop::kAutoSave), 25);

    // Corrected, the next "Ok" goes on without asking about the stored level again.
    boxes.Clear();
    // The registered path is put back, so there is no move to make. The level in the database now
    // equals the one shown, and its questions do not come again.
    Type(*dialog, CAdministrative::kDatPathId, DatPath());
    EXPECT_TRUE(Press(*dialog, QStringLiteral("Ok")));
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // Still 1 after the second "Ok": an unchanged level is not reported again.
    EXPECT_EQ(securityChanges, 1);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kAutoSave), 25);
    EXPECT_EQ(autoSaveChanges, 1);
}

TEST_F(AdministrativeTest, CancelAsksOnlyWhenOneOfFiveValuesChanged) {
    db.SetProperty(attr::prop::kDeleteMode, 1);
    using C = CAdministrative;
    using Change = std::function<void(CAdministrative&)>;
    // The two helpers build the change for a table row. Only the control's id and the text are
    // fixed now; the dialog is passed in later, since each round opens its own.
    auto toggle = [this](int id) { return [this, id](C& d) { Find<QCheckBox>(d, id)->toggle(); }; };
    auto type = [this](int id, const char* text) {
        return [this, id, text](C& d) { Type(d, id, QString::fromLatin1(text)); };
    };
    // The first five rows change a value that "Cancel" compares with its stored state. The
    // remaining changes are dropped without a question, "nothing" being the plain case.
    const struct {
        const char* name;
        Change change;
        bool asks;
    } cases[] = {
        {"path", type(C::kDatPathId, "/elsewhere/s.dat"), true},
        {"start with the session", toggle(C::kStartWithWindowsId), true},
        {"recycle bin", toggle(C::kUseRecycleBinId), true},
        {"recycle capacity", type(C::kRecycleCapacityId, "77"), true},
        {"security level", [this](C& d) { Find<QComboBox>(d, C::kSecurityLevelId)->setCurrentIndex(0); },
         true},
        {"nothing", [](C&) {}, false},
        {"autosave", type(C::kAutoSaveId, "77"), false},
        {"backups", toggle(C::kBackupId), false},
        {"move", toggle(C::kMoveId), false},
        {"independent databases", toggle(C::kIndependentDatabasesId), false},
        {"show notes mode", [this](C& d) { Find<QComboBox>(d, C::kShowNotesModeId)->setCurrentIndex(2); },
         false},
    };
    // The "security level" row picks index 0 and expects a question, so it relies on the stored
    // level, Low, not being the first entry of the list.
    db.SetProperty(attr::prop::kSecurity, security::Low);
    for (const auto& c : cases) {
        for (bool discard : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (discard ? " discarded" : " kept"));
            boxes.Clear();
            // An answer is queued for rows that should not ask as well. A stray question would
            // then be answered and turn up in the texts below.
            boxes.AddAnswer(discard);
            auto dialog = Open();
            c.change(*dialog);
            const bool closed = Press(*dialog, QStringLiteral("Cancel"));
            // Without a question the dialog closes at once; with one it closes only when
            // discarding is confirmed.
            EXPECT_EQ(closed, !c.asks || discard);
            EXPECT_EQ(boxes.Texts(),
                      c.asks ? QStringList{QStringLiteral("Discard changes?")} : QStringList());
            // Whether the change was discarded or the dialog stayed open, the stored level must be
            // the old one.
            EXPECT_EQ(db.GetPropertyInt(attr::prop::kSecurity), security::Low);
        }
    }
}

TEST_F(AdministrativeTest, SwitchingTheRecycleBinOffOffersToEmptyIt) {
    const struct {
        int inBin;
        bool answer;
        bool asked;
        int left;
    } cases[] = {{0, true, false, 0}, {2, false, true, 2}, {2, true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inBin << (c.answer ? " yes" : " no"));
        // The row before switched the bin off, so it is turned on again; only a change from on to
        // off can lead to the question.
        db.SetProperty(attr::prop::kDeleteMode, 1);
        // Clears the notes left by the previous row, so that the counts below belong to this row
        // alone.
        for (int nid : db.ListAllNotes())
            db.DeleteNote(nid);
        // This note is not in the bin and must remain in all rows, which shows that cleaning
        // touches deleted notes only.
        const int open = db.AddNote(builtin::kGuestUid, builtin::kMainGid);
        for (int i = 0; i < c.inBin; ++i)
            db.MarkNoteDeleted(db.AddNote(builtin::kGuestUid, builtin::kMainGid), 1);
        boxes.Clear();
        boxes.AddAnswer(c.answer);
        auto dialog = Open();
        Find<QCheckBox>(*dialog, CAdministrative::kUseRecycleBinId)->setChecked(false);
        EXPECT_TRUE(Press(*dialog, QStringLiteral("Ok")));
        // The bin is switched off whatever the answer. With two notes in it, "no" keeps both and
        // "yes" removes them, but neither stops "Ok".
        EXPECT_EQ(db.GetPropertyInt(attr::prop::kDeleteMode), 0);
        if (c.asked) {
            ASSERT_EQ(boxes.Shown().size(), 1);
            EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Recycle Bin"));
            EXPECT_EQ(boxes.Shown()[0].text,
                      QStringLiteral("Recycle Bin is not empty. Do you want clean it?"));
            EXPECT_EQ(boxes.Shown()[0].icon, picture::kQuestion);
        } else {
            EXPECT_TRUE(boxes.Shown().isEmpty());
        }
        EXPECT_EQ(static_cast<int>(db.ListDeletedNotes().size()), c.left);
        EXPECT_EQ(db.ListNotes(), std::vector<int>{open});
    }
}

TEST_F(AdministrativeTest, TheDatabaseMovesToANewPath) {
    const QString target = folder.File(QStringLiteral("new/moved.dat"));
    // Creates the contacts file beside the database, so that there is something to carry along.
    ASSERT_TRUE(db.CreateDefaultAddressBook());
    const struct {
        bool targetExists;
        bool answer;
        bool moved;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetExists << c.answer);
        // A row that moved the database left it pointing at the target, so the paths are set back
        // before it is saved at the old place again.
        db.SetPaths(folder.Path(), folder.File(QStringLiteral("sticker.dat")));
        const QString old = SharedDatabase();
        // Kept for comparing afterwards: a move must reproduce these bytes at the target, and a
        // refusal must leave them where they were.
        const QByteArray bytes = test::TempFolder::Read(old);
        // An earlier row may have left its database here; the row decides afresh whether the
        // target exists.
        QFile::remove(target);
        // Makes sure that the folder "new" is there, since a path into a missing folder is refused
        // as a wrong path.
        folder.Write(QStringLiteral("new/keep.txt"), "x");
        if (c.targetExists)
            folder.Write(QStringLiteral("new/moved.dat"), "someone else's");
        boxes.Clear();
        boxes.AddAnswer(c.answer);
        moves.clear();
        auto dialog = Open();
        Type(*dialog, CAdministrative::kDatPathId, target);
        // Declining to overwrite stops "Ok" and keeps the dialog open.
        EXPECT_EQ(Press(*dialog, QStringLiteral("Ok")), c.moved);
        if (c.targetExists) {
            ASSERT_EQ(boxes.Shown().size(), 1);
            EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Do you want to overwrite it?"));
            EXPECT_EQ(boxes.Shown()[0].frame, QStringLiteral("File already exists"));
            EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
        } else {
            EXPECT_TRUE(boxes.Shown().isEmpty());
        }
        if (c.moved) {
            // After a move the file, the registered path, the paths inside the database object and
            // the event must all agree on the new place.
            EXPECT_EQ(test::TempFolder::Read(target), bytes);
            EXPECT_FALSE(QFile::exists(old));
            EXPECT_EQ(DatPath(), target);
            EXPECT_EQ(db.NotesDbPath(), target);
            EXPECT_EQ(QDir(db.DataFolder()), QDir(folder.File(QStringLiteral("new"))));
            EXPECT_EQ(moves, QStringList{target});
            // The contacts went along, so the next start finds them beside the database.
            EXPECT_EQ(test::TempFolder::Read(folder.File(QStringLiteral("new/addrbook.dat"))),
                      test::TempFolder::Read(folder.File(QStringLiteral("addrbook.dat"))));
            // The program's next save goes to the new place.
            EXPECT_TRUE(db.SaveNotesDatabase());
            EXPECT_FALSE(QFile::exists(old));
        } else {
            // A refusal touches neither file, and the registry and the database object still name
            // the old path.
            EXPECT_EQ(test::TempFolder::Read(old), bytes);
            EXPECT_EQ(test::TempFolder::Read(target), QByteArray("someone else's"));
            EXPECT_EQ(DatPath(), old);
            EXPECT_EQ(db.NotesDbPath(), old);
            EXPECT_TRUE(moves.isEmpty());
        }
    }
}

TEST_F(AdministrativeTest, AFailedMoveLosesNothing) {
    const QString old = SharedDatabase();
    const QByteArray bytes = test::TempFolder::Read(old);
    // A plain file stands where the second row's path needs a folder.
    folder.Write(QStringLiteral("plain"), "a file, not a folder");
    const struct {
        QString field;
        QString message;
        rlim_t sizeLimit; // 0: none
    } cases[] = {
        {folder.File(QStringLiteral("missing/s.dat")), QStringLiteral("Wrong Dat path."), 0},
        {folder.File(QStringLiteral("plain/s.dat")), QStringLiteral("Wrong Dat path."), 0},
        {folder.File(QStringLiteral("sub/")), QStringLiteral("Incorrect filename."), 0},
        {QString(), QStringLiteral("Wrong Dat path."), 0},
        // The file system cuts the copy short.
        {folder.File(QStringLiteral("short.dat")), QStringLiteral("Unknow error 0x1B"), 16},
    };
    // The folder exists, so the row ending in a slash fails for want of a file name and not for a
    // wrong path.
    QDir(folder.Path()).mkdir(QStringLiteral("sub"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        boxes.Clear();
        auto dialog = Open();
        Type(*dialog, CAdministrative::kDatPathId, c.field);
        {
            // The limit is held only for the press. It ends with this block, before the message is
            // checked and before the next row opens its dialog.
            std::optional<test::FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            EXPECT_FALSE(Press(*dialog, QStringLiteral("Ok")));
        }
        // One message per failure: the first error ends "Ok", and no later step adds another.
        ASSERT_EQ(boxes.Shown().size(), 1);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);
        // A failed move must leave the old file whole and still registered. The original may
        // therefore be removed only when the copy is complete.
        EXPECT_EQ(test::TempFolder::Read(old), bytes);
        EXPECT_EQ(DatPath(), old);
        EXPECT_EQ(db.NotesDbPath(), old);
        // Two rows are left out: the empty path names nothing, and the one ending in a slash names
        // the folder created above, which does exist.
        if (!c.field.isEmpty() && !c.field.endsWith(QLatin1Char('/'))) {
            EXPECT_FALSE(QFileInfo::exists(c.field));
        }
    }
    // Nothing half-written was left beside the database.
    EXPECT_EQ(QDir(folder.Path()).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(AdministrativeTest, SwitchingToOwnDatabasesKeepsADatedCopyOfTheOneThere) {
    // The file is saved here and its bytes are taken after the address book was created, so they
    // can be compared with the user's copy at the end.
    const QString shared = SharedDatabase();
    ASSERT_TRUE(db.CreateDefaultAddressBook());
    const QByteArray sharedBytes = test::TempFolder::Read(shared);
    // Expects the version given by Open, then date and time. The digits are matched by pattern
    // only, since the name is made from the moment of the test.
    const QRegularExpression keptName(
        QStringLiteral(R"(^copy_zarpine_9\.3_\d{4}-\d\d-\d\d--\d\d-\d\d-\d\d\.dat$)"));
    // "No" comes first because it must change nothing: the second round then starts from the same
    // shared state. The other way round, the switch would already have been made.
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "overwritten" : "kept");
        // An existing file at the user's path is what brings up the question, and its text makes
        // it easy to tell from the shared one.
        folder.Write(QStringLiteral("user/sticker.dat"), "the user's own");
        boxes.Clear();
        boxes.AddAnswer(answer);
        auto dialog = Open();
        Find<QCheckBox>(*dialog, CAdministrative::kIndependentDatabasesId)->setChecked(true);
        EXPECT_EQ(Press(*dialog, QStringLiteral("Ok")), answer);
        ASSERT_EQ(boxes.Shown().size(), 1);
        EXPECT_EQ(boxes.Shown()[0].text,
                  QStringLiteral("Do you want to overwrite %1 with your current DAT file?").arg(perUserDb));
        EXPECT_EQ(boxes.Shown()[0].frame, QStringLiteral("File already exists"));
        const QStringList kept = QDir(folder.File(QStringLiteral("user")))
                                     .entryList({QStringLiteral("copy_zarpine_*")}, QDir::Files);
        // This value records the chosen mode for the machine. It has never been written when the
        // first answer is "no", so it must still be missing then.
        const auto database = registry.ReadString(RegistryScope::Machine, kZarpineVersionKey, kDatabaseValue);
        if (!answer) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(test::TempFolder::Read(perUserDb), QByteArray("the user's own"));
            EXPECT_FALSE(database.has_value());
            EXPECT_EQ(db.NotesDbPath(), shared);
            EXPECT_EQ(db.GetPropertyInt(attr::prop::kIndependentDatabases), 0);
            continue;
        }
        // The file that was there is set aside under the dated name before the shared one takes
        // its place, so nothing of it is lost.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(keptName.match(kept[0]).hasMatch()) << kept[0].toStdString();
        EXPECT_EQ(test::TempFolder::Read(folder.File(QStringLiteral("user/") + kept[0])),
                  QByteArray("the user's own"));
        EXPECT_EQ(test::TempFolder::Read(perUserDb), sharedBytes);
        // The address book had no copy there: it is carried over without a question.
        EXPECT_EQ(test::TempFolder::Read(folder.File(QStringLiteral("user/addrbook.dat"))),
                  test::TempFolder::Read(folder.File(QStringLiteral("addrbook.dat"))));
        EXPECT_EQ(database, QStringLiteral("1"));
        EXPECT_EQ(db.NotesDbPath(), perUserDb);
        // The list is not cleared between the rounds, so a single entry also shows that the
        // refused round reported no move.
        EXPECT_EQ(moves, QStringList{perUserDb});
        EXPECT_EQ(db.GetPropertyInt(attr::prop::kIndependentDatabases), 1);
        // Unlike a move to a new path, this switch copies: the shared file stays as it was.
        EXPECT_EQ(test::TempFolder::Read(shared), sharedBytes);
    }
}

TEST_F(AdministrativeTest, SwitchingBackCopiesTheUsersDatabaseToTheSharedPath) {
    const QString shared = SharedDatabase();
    folder.Write(QStringLiteral("user/sticker.dat"), "the user's own");
    // With no file at the shared path there is nothing to overwrite, so the switch back runs
    // without a question.
    QFile::remove(shared);
    // Together with the paths on the next line this puts the program into the state of own
    // databases before the dialog opens.
    db.SetProperty(attr::prop::kIndependentDatabases, 1);
    db.SetPaths(folder.File(QStringLiteral("user")), perUserDb);
    auto dialog = Open();
    // The box starts checked, so the path field is disabled from the beginning and not only after
    // a click.
    EXPECT_FALSE(Find<QWidget>(*dialog, CAdministrative::kDatPathId)->isEnabled());
    Find<QCheckBox>(*dialog, CAdministrative::kIndependentDatabasesId)->setChecked(false);
    EXPECT_TRUE(Press(*dialog, QStringLiteral("Ok")));
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // The text is not a database at all, so finding it here shows that the file itself was copied,
    // not written out from the notes in memory.
    EXPECT_EQ(test::TempFolder::Read(shared), QByteArray("the user's own"));
    // Switching back writes "0"; the value is not removed.
    EXPECT_EQ(registry.ReadString(RegistryScope::Machine, kZarpineVersionKey, kDatabaseValue),
              QStringLiteral("0"));
    EXPECT_EQ(db.NotesDbPath(), shared);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kIndependentDatabases), 0);
}

TEST_F(AdministrativeTest, BrowseOffersDatFilesAndFillsThePath) {
    test::ScriptedDialogs dialogs;
    const QString chosen = folder.File(QStringLiteral("chosen.dat"));
    // The answers are used in order: this one accepts a file for the first click, the one after it
    // cancels the second.
    dialogs.script.push_back([&chosen](QDialog& shown) {
        // The cast throws unless the dialog shown is a QFileDialog.
        auto& files = dynamic_cast<QFileDialog&>(shown);
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(files.defaultSuffix(), QStringLiteral("dat"));
        EXPECT_EQ(files.nameFilters(),
                  (QStringList{QStringLiteral("Dat Files (*.dat)"), QStringLiteral("All Files (*)")}));
        // Nothing exists under this name. In accept-save mode the user may name a new file, and
        // its full path is what the field must show.
        files.selectFile(chosen);
        return static_cast<int>(QDialog::Accepted);
    });
    dialogs.script.push_back([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    auto dialog = Open();
    auto* browse = Find<QPushButton>(*dialog, CAdministrative::kBrowseId);
    browse->click();
    EXPECT_EQ(Find<QLineEdit>(*dialog, CAdministrative::kDatPathId)->text(), chosen);
    // Cancelled, the field keeps its text.
    browse->click();
    EXPECT_EQ(Find<QLineEdit>(*dialog, CAdministrative::kDatPathId)->text(), chosen);
    // Both scripted answers were used, so the second click did open a dialog; the unchanged text
    // comes from cancelling it.
    EXPECT_EQ(dialogs.runs, 2);
}

TEST(DatabasePlaceTest, KeptCopiesAreNamedByKindVersionAndTime) {
    // Month, hour, minute and second are all below ten, so the expected names show that they are
    // padded: 8:05:09 becomes 08-05-09. The two kinds differ only in the part before the version.
    const QDateTime at(QDate(2009, 3, 14), QTime(8, 5, 9));
    EXPECT_EQ(DatabasePlace::KeptCopyName(DatabasePlace::Kind::Notes, QStringLiteral("9.3"), at),
              QStringLiteral("copy_zarpine_9.3_2009-03-14--08-05-09.dat"));
    EXPECT_EQ(DatabasePlace::KeptCopyName(DatabasePlace::Kind::AddressBook, QStringLiteral("9.3"), at),
              QStringLiteral("copy-addrbook_9.3_2009-03-14--08-05-09.dat"));
}
