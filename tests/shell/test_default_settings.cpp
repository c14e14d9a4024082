// The default settings: what "Ok" writes, the checks of the number boxes,
// and a new note made afterwards, which takes the new defaults.
#include "notes/BodyDialogs.h"
#include "notes/CDefaults.h"
#include "notes/CDefaultsExample.h"
#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/NoteColor.h"
#include "notes/TitleFormat.h"
#include "notes/TrayMessages.h"
#include "platform/NullHotKeys.h"
#include "platform/Services.h"
#include "richtext/LogFont.h"
#include "storage/RecordNames.h"
#include "support/ScriptedDialogs.h"
#include "support/StartedTray.h"
#include "ui/CHotKeyCtrl.h"
#include "ui/ClampedSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

using namespace zarpine;

namespace {

// Given to the dialog in place of the real screen, so the limits of the size boxes are the same on
// every machine.
const QSize kDesktop(1024, 768);

// The colour and font dialogs, answered in turn.
class ScriptedChoices : public BodyDialogs {
public:
    // Install returns the object it replaces. That one is put back on destruction, so instances
    // have to end in the reverse order of their making.
    ScriptedChoices() : previous(Install(this)) {}
    ~ScriptedChoices() override { Install(previous); }
    ScriptedChoices(const ScriptedChoices&) = delete;
    ScriptedChoices& operator=(const ScriptedChoices&) = delete;

    // Records the colour the dialog would have started from and hands out the next answer. front()
    // on an empty deque is undefined, so a test queues one colour for each colour dialog it opens.
    std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override {
        askedColors.push_back(initial);
        const QColor next = colors.front();
        colors.pop_front();
        return next;
    }
    std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return font; }

    std::deque<QColor> colors;
    std::vector<QColor> askedColors;
    QFont font;

private:
    BodyDialogs* previous;
};

class DefaultSettingsTest : public test::StartedTray {
protected:
    // keys is declared before previousKeys and so exists when its address is handed out here; the
    // destructor puts the earlier service back while keys is still alive.
    DefaultSettingsTest() : previousKeys(Services::SetHotKeys(&keys)) {}
    ~DefaultSettingsTest() override { Services::SetHotKeys(previousKeys); }

    // The dialog as the tray opens it, with the calls it makes recorded.
    std::unique_ptr<CDefaults> Open() {
        // The recorded call answers with key * 65536 + modifiers, the form in which the properties
        // hold a hot key. The tests neither show nor run this dialog; they click its buttons
        // directly, which is enough to reach its save.
        CDefaults::Events events;
        events.changeHotKey = [this](int id, int key, int modifiers) {
            changes.emplace_back(id, key, modifiers);
            return key * 65536 + modifiers;
        };
        events.autoLockSwitchedOff = [this] { ++autoLockOff; };
        return std::make_unique<CDefaults>(nullptr, db, std::move(events), kDesktop);
    }
    // Controls carry their numeric id, written in decimal, as object name; 1 is Ok and 2 is
    // Cancel. An unknown id or a wrong T gives null. Static, so that script lambdas without a
    // capture can call it.
    template <typename T> static T* Control(QWidget& dialog, int id) {
        return dialog.findChild<T*>(QString::number(id));
    }
    // Goes through the text as typing does, so a number outside the range reaches the check that
    // editingFinished starts.
    static void Type(ClampedSpinBox* box, int value) {
        box->setFocus();
        box->findChild<QLineEdit*>()->setText(QString::number(value));
        // Leaving the box runs its check.
        Q_EMIT box->editingFinished();
    }

    NullHotKeys keys{true};
    IHotKeys* previousKeys;
    std::vector<std::tuple<int, int, int>> changes;
    int autoLockOff = 0;
};

TEST_F(DefaultSettingsTest, NewNoteTakesTheNewColoursFontSizeAndTitle) {
    ScriptedChoices choices;
    const QColor titleText(10, 20, 30), titleBack(200, 210, 220), bodyText(1, 2, 3), bodyBack(240, 230, 100);
    choices.colors = {titleText, titleBack, bodyText, bodyBack};
    choices.font = QFont(QStringLiteral("DejaVu Serif"), 15);
    const QColor oldTitleBack = FromColorRef(db.GetPropertyUnsigned(attr::prop::kTitleBackColor));
    test::ScriptedDialogs dialogs;
    dialogs.script.push_back([&](QDialog& dialog) {
        // The order matters: each click takes the next queued colour, so it has to match the order
        // in which choices.colors was filled. The font button comes last and takes choices.font.
        for (int button : {CDefaults::kTitleFontColor, CDefaults::kTitleBackColor, CDefaults::kBodyFontColor,
                           CDefaults::kBodyBackColor, CDefaults::kBodyFont})
            Control<QPushButton>(dialog, button)->click();
        Control<ClampedSpinBox>(dialog, CDefaults::kWidth)->setValue(320);
        Control<ClampedSpinBox>(dialog, CDefaults::kHeight)->setValue(260);
        Control<QLineEdit>(dialog, CDefaults::kTitleText)->setText(QStringLiteral("Memo"));
        Control<QCheckBox>(dialog, CDefaults::kTextBeforeDate)->setChecked(true);
        Control<QComboBox>(dialog, CDefaults::kDateFormat)->setCurrentIndex(38);
        // With random colours on, the note's colours could not be compared with the chosen ones.
        Control<QCheckBox>(dialog, CDefaults::kRandomColors)->setChecked(false);
        // The list counts from 0 and the stored border from 1: entry 0 is saved as 1, as the new
        // note shows further down.
        Control<QComboBox>(dialog, CDefaults::kBorder)->setCurrentIndex(0);
        Control<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    tray->OnCommand(tray::kDefaultSettings);
    ASSERT_EQ(dialogs.runs, 1);
    // Each colour dialog starts from the preview's colour.
    ASSERT_EQ(choices.askedColors.size(), 4u);
    EXPECT_EQ(choices.askedColors[1], oldTitleBack);
    // Saved at once.
    EXPECT_EQ(Reload()->GetPropertyInt(attr::prop::kWidth), 320);

    tray->CreateNewNote(1);
    ASSERT_EQ(tray->NoteThreads().size(), 1u);
    const int nid = tray->NoteThreads()[0]->Nid();
    EXPECT_EQ(db.GetNoteAttributeUnsigned(nid, attr::note::kTitleFontColor), ToColorRef(titleText));
    EXPECT_EQ(db.GetNoteAttributeUnsigned(nid, attr::note::kTitleBackColor), ToColorRef(titleBack));
    EXPECT_EQ(db.GetNoteAttributeUnsigned(nid, attr::note::kBodyFontColor), ToColorRef(bodyText));
    EXPECT_EQ(db.GetNoteAttributeUnsigned(nid, attr::note::kBodyBackColor), ToColorRef(bodyBack));
    EXPECT_EQ(db.GetNoteAttributeFont(nid, attr::note::kBodyFontType).FaceName(), "DejaVu Serif");
    EXPECT_EQ(tray->NoteThreads()[0]->Note()->BodyFont().FaceName(), "DejaVu Serif");
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kWidth), 320);
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kHeight), 260);
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kBorder), 1);
    // The title contains a date, so the expected text is built from the time stored with the note;
    // asking the clock again could give another minute.
    const auto time = static_cast<std::time_t>(db.GetNoteAttributeInt(nid, attr::note::kTime));
    EXPECT_EQ(db.GetNoteAttribute(nid, attr::note::kTitle),
              TitleFormat::DefaultTitle("Memo", 38, true, time));
    // rfind with position 0 can match only at the start, so this is a test for the prefix: the
    // text stands before the date.
    EXPECT_EQ(db.GetNoteAttribute(nid, attr::note::kTitle).rfind("Memo ", 0), 0u);
}

TEST_F(DefaultSettingsTest, CancelWritesNothing) {
    const std::string before = db.GetProperty(attr::prop::kWidth) + db.GetProperty(attr::prop::kTitleText);
    auto dialog = Open();
    Control<ClampedSpinBox>(*dialog, CDefaults::kWidth)->setValue(500);
    Control<QLineEdit>(*dialog, CDefaults::kTitleText)->setText(QStringLiteral("changed"));
    Control<QPushButton>(*dialog, 2)->click();
    EXPECT_EQ(db.GetProperty(attr::prop::kWidth) + db.GetProperty(attr::prop::kTitleText), before);
    // Cancel does not even release the hot keys.
    EXPECT_TRUE(changes.empty());
}

TEST_F(DefaultSettingsTest, MinimumAboveTheDesktopBecomesItAndTheWidthFollows) {
    auto dialog = Open();
    auto* width = Control<ClampedSpinBox>(*dialog, CDefaults::kWidth);
    auto* minWidth = Control<ClampedSpinBox>(*dialog, CDefaults::kMinWidth);
    // 5000 is cut to the desktop width, 1024. The width may not be less than its minimum, so it is
    // pushed up to 1024 as well.
    Type(minWidth, 5000);
    EXPECT_EQ(minWidth->value(), kDesktop.width());
    EXPECT_EQ(width->value(), kDesktop.width());
    // Below the floor the floor; the width keeps its value inside the new range.
    Type(minWidth, 3);
    EXPECT_EQ(minWidth->value(), CDefaults::kMinWidthFloor);
    Type(Control<ClampedSpinBox>(*dialog, CDefaults::kMinHeight), 10);
    Type(Control<ClampedSpinBox>(*dialog, CDefaults::kAutoLockDelay), 99999);
    Control<QPushButton>(*dialog, 1)->click();
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kMinWidth), CDefaults::kMinWidthFloor);
    // The width stays at 1024 although the minimum fell back to its floor: a lower minimum widens
    // the range and moves no value.
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kWidth), kDesktop.width());
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kMinHeight), CDefaults::kMinHeightFloor);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kAutoLock), CDefaults::kMaxAutoLock);
}

TEST_F(DefaultSettingsTest, TitleSettingsAreKeptAsChosen) {
    db.SetProperty(attr::prop::kTitleDefaults, 21);
    auto dialog = Open();
    // The stored 24-hour format stays selected, also when a 12-hour entry's text begins with its text.
    EXPECT_EQ(Control<QComboBox>(*dialog, CDefaults::kDateFormat)->currentIndex(), 21);
    // Entry 0 has an empty text, and an entry's index is itself the stored number.
    EXPECT_TRUE(Control<QComboBox>(*dialog, CDefaults::kDateFormat)->itemText(0).isEmpty());
    Control<QLineEdit>(*dialog, CDefaults::kTitleText)->setText(QString(100, QLatin1Char('x')));
    Control<QPushButton>(*dialog, 1)->click();
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kTitleDefaults), 21);
    EXPECT_EQ(db.GetProperty(attr::prop::kTitleText), std::string(CDefaults::kMaxTitleText, 'x'));
}

TEST_F(DefaultSettingsTest, HotKeysAreWrittenBackAndRegisteredAgain) {
    db.SetProperty(attr::prop::kHkNewPassNote, 1234567);
    auto dialog = Open();
    // The password-note field can be neither seen nor changed.
    auto* passNote = Control<CHotKeyCtrl>(*dialog, CDefaults::kHotKeyNewPassNote);
    // The dialog is not on screen, so isVisible() would be false for every control; isVisibleTo
    // tells whether this one would appear with the dialog.
    EXPECT_FALSE(passNote->isVisibleTo(dialog.get()));
    EXPECT_FALSE(passNote->isEnabled());
    EXPECT_FALSE(Control<QLabel>(*dialog, CDefaults::kNewPassNoteLabel)->isVisibleTo(dialog.get()));
    auto* newNote = Control<CHotKeyCtrl>(*dialog, CDefaults::kHotKeyNewNote);
    EXPECT_EQ(newNote->text(), QStringLiteral("Alt + Ctrl + N"));
    QTest::keyClick(newNote, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(newNote->text(), QStringLiteral("Ctrl + Shift + X"));
    auto* help = Control<CHotKeyCtrl>(*dialog, CDefaults::kHotKeyHelp);
    QTest::keyClick(help, Qt::Key_Backspace);
    EXPECT_EQ(help->text(), QStringLiteral("None"));
    Control<QPushButton>(*dialog, 1)->click();

    // Ctrl + Shift is 3 here and Ctrl + Alt is 6 in the next test, so Shift adds 1, Ctrl 2 and Alt
    // 4. X has the code 88, which makes 88 * 65536 + 3 = 5767171.
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kHkNewNote), 'X' * 65536 + 3);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kHkHelp), 0);
    // Untouched, so written back as it was: 69 * 65536 + 6, which is E with Ctrl and Alt.
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kHkExit), 4521990);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kHkNewPassNote), 1234567);
    // Seven released, then seven registered again; never the password note's.
    ASSERT_EQ(changes.size(), 14u);
    EXPECT_EQ(changes[7], std::make_tuple(tray::kHotKeyNewNote, int{'X'}, 3));
}

TEST_F(DefaultSettingsTest, SwappedCombinationsBothWorkThroughTheTray) {
    // Here the tray's own handler answers the dialog's calls, and keys shows what ended up
    // registered. Releasing all seven keys before registering the first, as the test above counts,
    // is what lets two entries trade combinations.
    test::ScriptedDialogs dialogs;
    dialogs.script.push_back([](QDialog& dialog) {
        QTest::keyClick(Control<CHotKeyCtrl>(dialog, CDefaults::kHotKeyShowAll), Qt::Key_H,
                        Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(Control<CHotKeyCtrl>(dialog, CDefaults::kHotKeyHideAll), Qt::Key_S,
                        Qt::ControlModifier | Qt::AltModifier);
        Control<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    tray->OnCommand(tray::kDefaultSettings);
    EXPECT_EQ(keys.CombinationOf(tray::kHotKeyShowAll), std::make_pair(int{'H'}, 6));
    EXPECT_EQ(keys.CombinationOf(tray::kHotKeyHideAll), std::make_pair(int{'S'}, 6));
}

TEST_F(DefaultSettingsTest, SwitchingTheAutomaticLockOffTellsTheTray) {
    // The callback reports a change from on to off, so it is expected once when the lock was on
    // and not at all when it was off already.
    for (const bool wasOn : {true, false}) {
        db.SetProperty(attr::prop::kIsAutoLock, wasOn ? 1 : 0);
        autoLockOff = 0;
        auto dialog = Open();
        auto* check = Control<QCheckBox>(*dialog, CDefaults::kAutoLock);
        EXPECT_EQ(Control<ClampedSpinBox>(*dialog, CDefaults::kAutoLockDelay)->isEnabled(), wasOn);
        check->setChecked(false);
        EXPECT_FALSE(Control<ClampedSpinBox>(*dialog, CDefaults::kAutoLockDelay)->isEnabled());
        Control<QPushButton>(*dialog, 1)->click();
        EXPECT_EQ(autoLockOff, wasOn ? 1 : 0) << wasOn;
        EXPECT_EQ(db.GetPropertyInt(attr::prop::kIsAutoLock), 0);
    }
}

TEST_F(DefaultSettingsTest, PictureAndListsFollowTheirValues) {
    // 7 is no entry of the list: the box falls back to 3D Thin and Ok stores that entry's number,
    // 2.
    db.SetProperty(attr::prop::kBorder, 7);
    db.SetProperty(attr::prop::kPriority, 0);
    db.SetProperty(attr::prop::kDefaultImagePath, "/pictures/a.jpg");
    auto dialog = Open();
    EXPECT_EQ(Control<QComboBox>(*dialog, CDefaults::kBorder)->currentText(), QStringLiteral("3D Thin"));
    EXPECT_EQ(Control<QComboBox>(*dialog, CDefaults::kPriority)->currentText(), QStringLiteral("Low"));
    auto* picture = Control<QCheckBox>(*dialog, CDefaults::kDefaultImage);
    EXPECT_TRUE(picture->isChecked());
    EXPECT_TRUE(Control<QPushButton>(*dialog, CDefaults::kBrowse)->isEnabled());
    // Switching the picture off disables the path box and makes Ok store an empty path.
    picture->setChecked(false);
    EXPECT_FALSE(Control<QLineEdit>(*dialog, CDefaults::kImagePath)->isEnabled());
    Control<QPushButton>(*dialog, 1)->click();
    EXPECT_EQ(db.GetProperty(attr::prop::kDefaultImagePath), "");
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kBorder), 2);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kPriority), 0);
}

TEST(DefaultsRandomColorTest, SameSecondSameColoursTextTheComplement) {
    // The pair follows from the number given, so equal seconds give equal colours. The text is 255
    // minus each channel: a background of (200, 100, 50) gives (55, 155, 205).
    const auto [background, text] = CDefaults::RandomColors(1'800'000'000u);
    EXPECT_EQ(CDefaults::RandomColors(1'800'000'000u), std::make_pair(background, text));
    EXPECT_NE(CDefaults::RandomColors(1'800'000'001u).first, background);
    EXPECT_EQ(text, QColor(255 - background.red(), 255 - background.green(), 255 - background.blue()));
    EXPECT_LT(background.red(), 255);
}

} // namespace
