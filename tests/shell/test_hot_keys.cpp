// The tray window's global hot keys: registered from the stored values at
// start-up, acting by id, consumed while a tray dialog is open, shown in the
// tray menu and released at exit.
#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/TrayMessages.h"
#include "platform/NullHotKeys.h"
#include "platform/Services.h"
#include "shell/CTrayMenu.h"
#include "shell/HotKeys.h"
#include "storage/RecordNames.h"
#include "support/ScriptedDialogs.h"
#include "support/StartedTray.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

// The modifier half of a stored combination: the value is the key code times 65536 plus the
// modifiers. For Ctrl+Alt+N, 'N' is 78, and 78 * 65536 + 6 = 5111814, the number the tests below
// use.
constexpr int kCtrlAlt = 6;

// The double stands in for the desktop's hot keys while the test runs.
class InstalledHotKeys {
public:
    // keys is declared before previous, so it is fully built when its address goes to Services,
    // and the call's result is kept as the object to put back.
    InstalledHotKeys() : previous(Services::SetHotKeys(&keys)) {}
    // Runs before keys is destroyed, so Services is not left pointing at a dead double.
    ~InstalledHotKeys() { Services::SetHotKeys(previous); }
    InstalledHotKeys(const InstalledHotKeys&) = delete;
    InstalledHotKeys& operator=(const InstalledHotKeys&) = delete;

    NullHotKeys keys{true};

private:
    IHotKeys* previous;
};

class HotKeysTest : public test::StartedTray {
protected:
    // Replaces the base set-up with nothing, so a test can prepare the desktop before the tray
    // starts, as the one that calls keys.Hold before Start does.
    void SetUp() override {}
    void Start() {
        // Wrapped tightly around the start, so said holds what start-up printed and nothing from
        // the test itself.
        testing::internal::CaptureStderr();
        StartTray();
        said = QString::fromStdString(testing::internal::GetCapturedStderr());
    }
    // Registers the stored values again, as a start does; what it said.
    QString Reregister() {
        testing::internal::CaptureStderr();
        // Releases come first; otherwise old registrations would still stand while the changed
        // values are read, and a key that should now fail could look registered.
        tray->GlobalHotKeys()->UnregisterAllHotKeys();
        tray->GlobalHotKeys()->RegisterAllHotKeys();
        return QString::fromStdString(testing::internal::GetCapturedStderr());
    }
    std::size_t Notes() const { return tray->NoteThreads().size(); }

    InstalledHotKeys installed;
    NullHotKeys& keys = installed.keys;
    QString said;
};

TEST_F(HotKeysTest, NewDatabaseRegistersSevenCombinationsAndTheyAct) {
    Start();
    EXPECT_FALSE(said.contains(QStringLiteral("hot key"))) << said.toStdString();
    const std::pair<int, char> expected[] = {
        {tray::kHotKeyNewNote, 'N'}, {tray::kHotKeyNewNoteGr, 'G'}, {tray::kHotKeyShowAll, 'S'},
        {tray::kHotKeyHideAll, 'H'}, {tray::kHotKeyExit, 'E'},      {tray::kHotKeyShowAttach, 'A'},
    };
    for (const auto& [id, key] : expected)
        EXPECT_EQ(keys.CombinationOf(id), std::make_pair(int{key}, kCtrlAlt)) << id;
    EXPECT_EQ(keys.CombinationOf(tray::kHotKeyHelp), std::make_pair(0x70, kCtrlAlt));
    // The password-note combination has no action and stays free for other programs.
    EXPECT_FALSE(keys.Press('P', kCtrlAlt));

    ASSERT_TRUE(keys.Press('N', kCtrlAlt));
    ASSERT_EQ(Notes(), 1u);
    EXPECT_TRUE(tray->NoteThreads()[0]->Note()->isVisible());
    keys.Press('H', kCtrlAlt);
    EXPECT_FALSE(tray->NoteThreads()[0]->Note()->isVisible());
    keys.Press('S', kCtrlAlt);
    EXPECT_TRUE(tray->NoteThreads()[0]->Note()->isVisible());
    EXPECT_TRUE(boxes.Shown().isEmpty());

    keys.Press('E', kCtrlAlt);
    EXPECT_TRUE(tray->IsExiting());
    for (int id : HotKeys::Ids())
        EXPECT_FALSE(keys.IsRegistered(id)) << id;
}

TEST_F(HotKeysTest, PressedWhileATrayDialogIsOpenDoesNothing) {
    Start();
    tray->modalBusy = true;
    // The press is dropped, not kept for later: once the flag clears, one more press gives one
    // note, where a queued first press would give two.
    keys.Press('N', kCtrlAlt);
    EXPECT_EQ(Notes(), 0u);
    tray->modalBusy = false;
    keys.Press('N', kCtrlAlt);
    EXPECT_EQ(Notes(), 1u);
}

TEST_F(HotKeysTest, NewNoteInGroupAsksWhoAndWhere) {
    Start();
    // With an empty script the double cancels the dialog it is shown and counts it in runs.
    test::ScriptedDialogs dialogs;
    keys.Press('G', kCtrlAlt);
    EXPECT_EQ(dialogs.runs, 1); // the new-note dialog, cancelled
    EXPECT_EQ(Notes(), 0u);
}

TEST_F(HotKeysTest, ACombinationAnotherProgramHoldsOnlyFailsItself) {
    keys.Hold('S', kCtrlAlt);
    Start();
    EXPECT_FALSE(keys.IsRegistered(tray::kHotKeyShowAll));
    // One line, no box; the other keys work.
    EXPECT_EQ(said.count(QStringLiteral("hot key")), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Alt + Ctrl + S"))) << said.toStdString();
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_TRUE(keys.Press('N', kCtrlAlt));
    EXPECT_EQ(Notes(), 1u);
}

TEST_F(HotKeysTest, TwoActionsOnOneCombinationLeaveItWithTheFirst) {
    Start();
    db.SetProperty(attr::prop::kHkHideAll, 5111814); // New Note's Ctrl+Alt+N
    // New Note and Hide All now share 5111814. New Note keeps the combination, and the printed
    // line names the property that lost it, hkHideAll.
    const QString line = Reregister();
    EXPECT_TRUE(keys.IsRegistered(tray::kHotKeyNewNote));
    EXPECT_FALSE(keys.IsRegistered(tray::kHotKeyHideAll));
    EXPECT_TRUE(line.contains(QStringLiteral("hkHideAll"))) << line.toStdString();
    keys.Press('N', kCtrlAlt);
    EXPECT_EQ(Notes(), 1u);
}

// Four ways a stored value can be useless: text, a negative number, modifiers with key code 0, and
// a key code that no key has. The first three are skipped in silence; the last prints one line.
TEST_F(HotKeysTest, ImpossibleValuesRegisterNothingWithoutABox) {
    Start();
    db.SetProperty(attr::prop::kHkNewNote, "not a number");
    db.SetProperty(attr::prop::kHkNewNoteGr, -5111814);
    db.SetProperty(attr::prop::kHkShowAll, kCtrlAlt);     // modifiers only
    db.SetProperty(attr::prop::kHkHideAll, 0x07 * 65536); // a code no key has
    const QString line = Reregister();
    for (int id : {tray::kHotKeyNewNote, tray::kHotKeyNewNoteGr, tray::kHotKeyShowAll, tray::kHotKeyHideAll})
        EXPECT_FALSE(keys.IsRegistered(id)) << id;
    EXPECT_TRUE(keys.IsRegistered(tray::kHotKeyExit));
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // Only the key no keyboard has is worth a line.
    EXPECT_EQ(line.count(QStringLiteral("hot key")), 1) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("hkHideAll"))) << line.toStdString();
    // The menu shows what the values say.
    tray->PrepareTrayMenu();
    // The value is 6: its modifiers print and its key code of 0 prints nothing, so the text ends
    // after the last plus sign. The text stored for New Note leaves nothing after the tab.
    EXPECT_EQ(tray->Menu()->Action(tray::kShowAllNotes)->text(),
              QStringLiteral("Show All Notes\tAlt + Ctrl + "));
    EXPECT_EQ(tray->Menu()->Action(tray::kNewNote)->text(), QStringLiteral("New Note\t"));
}

TEST_F(HotKeysTest, TrayMenuShowsTheCombinations) {
    Start();
    // No new registration follows, so the label checked below comes from the stored value, not
    // from what is registered.
    db.SetProperty(attr::prop::kHkHelp, 0);
    tray->PrepareTrayMenu();
    CTrayMenu& menu = *tray->Menu();
    // Help and Exit join label and keys with a dash in the item's own text, while the entries in
    // the table use a tab, which Qt menus take as the start of the shortcut column.
    EXPECT_EQ(menu.ItemOf(tray::kHelp)->text, QStringLiteral("Help   -   "));
    EXPECT_EQ(menu.ItemOf(tray::kExit)->text, QStringLiteral("Exit   -   Alt + Ctrl + E"));
    const std::pair<int, const char*> plain[] = {
        {tray::kShowAllNotes, "Show All Notes\tAlt + Ctrl + S"},
        {tray::kHideAllNotes, "Hide All Notes\tAlt + Ctrl + H"},
        {tray::kNewNote, "New Note\tAlt + Ctrl + N"},
        {tray::kNewNoteInGroup, "New Note in Selected Group\tAlt + Ctrl + G"},
        {tray::kShowAllEntry, "Show all\tAlt + Ctrl + S"},
        {tray::kHideAllEntry, "Hide all\tAlt + Ctrl + H"},
    };
    for (const auto& [id, text] : plain)
        EXPECT_EQ(menu.Action(id)->text(), QString::fromLatin1(text)) << id;
    EXPECT_TRUE(menu.Action(tray::kDefaultSettings)->isEnabled());
}

TEST(HotKeysUnavailableTest, SaysSoOnceAndTheProgramRuns) {
    NullHotKeys none(false);
    CNotesDatabase db;
    HotKeys hotKeys(db, none, [](int) {});
    testing::internal::CaptureStderr();
    hotKeys.RegisterAllHotKeys();
    // The second call must stay silent, so the notice has to be remembered between calls.
    hotKeys.RegisterAllHotKeys();
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(said.count(QStringLiteral("not available on this desktop")), 1) << said.toStdString();
    // The combination is still packed into its stored form, 78 * 65536 + 6, though nothing can be
    // registered.
    EXPECT_EQ(hotKeys.ChangeHotKey(tray::kHotKeyNewNote, 'N', kCtrlAlt), 5111814);
}

} // namespace
