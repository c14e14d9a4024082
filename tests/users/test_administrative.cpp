#include "users/CAdministrative.h"

#include "platform/MemoryRegistry.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/TempFolder.h"
#include "ui/CCustomList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

class AdministrativeTest : public ::testing::Test {
protected:
    AdministrativeTest() : db(folder.Path(), folder.File("sticker.dat")) {}

    void SetUp() override {
        db.Initialize();
        ASSERT_TRUE(db.CreateDefaultNotesDatabase());
    }

    template <class Control> Control* Find(const CAdministrative& dialog, int id) {
        return dialog.findChild<Control*>(QString::number(id));
    }

    QPushButton* Button(const CAdministrative& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    test::TempFolder folder;
    ScriptedMessages boxes;
    MemoryRegistry registry;
    CNotesDatabase db;
};

} // namespace

TEST_F(AdministrativeTest, EverySettingIsShownAsStored) {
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
    EXPECT_FALSE(Button(dialog, QStringLiteral("Network and Send/Receive Notes Settings"))->isEnabled());
    EXPECT_TRUE(dialog.Users()->isEnabled());
    EXPECT_TRUE(dialog.Users()->AddButton()->isEnabled());
    EXPECT_EQ(dialog.Users()->title(), QStringLiteral("User management"));
    EXPECT_EQ(dialog.Users()->List()->topLevelItemCount(), 2);
}

TEST_F(AdministrativeTest, OkAndCancelCloseWithoutAQuestion) {
    for (const QString& text : {QStringLiteral("Ok"), QStringLiteral("Cancel")}) {
        CAdministrative dialog(nullptr, db, registry, {});
        dialog.show();
        ASSERT_NE(Button(dialog, text), nullptr);
        Button(dialog, text)->click();
        EXPECT_FALSE(dialog.isVisible()) << text.toStdString();
        EXPECT_EQ(dialog.result(), text == QLatin1String("Ok") ? QDialog::Accepted : QDialog::Rejected);
    }
    EXPECT_TRUE(boxes.Shown().isEmpty());
}
