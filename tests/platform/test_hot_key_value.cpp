// Stored hot keys: the value's parts, the text beside the tray menu's
// entries and the keys a hot-key field takes.
#include "platform/HotKeyValue.h"
#include "platform/PortalHotKeys.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

struct TextCase {
    int value;
    const char* text;
};

class HotKeyTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(HotKeyTextTest, ShowsModifiersInOrderThenTheKeyName) {
    EXPECT_EQ(HotKeyValue::HotKeyText(GetParam().value), QString::fromLatin1(GetParam().text));
}

constexpr int kCtrlAlt = HotKeyValue::kCtrl | HotKeyValue::kAlt;

INSTANTIATE_TEST_SUITE_P(
    Values, HotKeyTextTest,
    ::testing::Values(
        // The values of a new database.
        TextCase{5111814, "Alt + Ctrl + N"}, TextCase{4653062, "Alt + Ctrl + G"},
        TextCase{5439494, "Alt + Ctrl + S"}, TextCase{4718598, "Alt + Ctrl + H"},
        TextCase{7340038, "Alt + Ctrl + F1"}, TextCase{4521990, "Alt + Ctrl + E"},
        TextCase{4259846, "Alt + Ctrl + A"}, TextCase{5242886, "Alt + Ctrl + P"},
        // No hot key, and modifiers without a key.
        TextCase{0, ""}, TextCase{kCtrlAlt, "Alt + Ctrl + "},
        // Always Alt, Ctrl, Shift, whatever the order of the flags' bits.
        TextCase{'X' * 65536 + 7, "Alt + Ctrl + Shift + X"}, TextCase{'1' * 65536 + 1, "Shift + 1"},
        // The extended flag picks the key's name: without it a navigation key
        // names the keypad key with the same scan code.
        TextCase{0x2D * 65536 + kCtrlAlt + HotKeyValue::kExtended, "Alt + Ctrl + Insert"},
        TextCase{0x2D * 65536 + kCtrlAlt, "Alt + Ctrl + Num 0"},
        TextCase{0x0D * 65536 + HotKeyValue::kExtended, "Num Ent"},
        // Names longer than seven characters are cut.
        TextCase{0x22 * 65536 + HotKeyValue::kExtended, "Page Do"}, TextCase{0x08 * 65536, "Backspa"},
        // Impossible values: a code no key has, a negative value (its low
        // byte still reads as the three modifiers).
        TextCase{0x07 * 65536 + HotKeyValue::kCtrl, "Ctrl + "}, TextCase{-1, "Alt + Ctrl + Shift + "},
        TextCase{0x7FFF0000, ""}));

TEST(HotKeyValueTest, PartsOfAValue) {
    const int value = HotKeyValue::Encode(0x70, kCtrlAlt);
    EXPECT_EQ(value, 7340038);
    EXPECT_EQ(HotKeyValue::KeyCode(value), 0x70);
    EXPECT_EQ(HotKeyValue::Modifiers(value), kCtrlAlt);
    EXPECT_TRUE(HotKeyValue::IsSet(value));
    // Up to 0xFFFF (and below zero) there is no key, whatever the low bits say.
    for (int unset : {0, 6, 0xFFFF, -1, -65536 * 5}) {
        EXPECT_FALSE(HotKeyValue::IsSet(unset)) << unset;
        EXPECT_EQ(HotKeyValue::KeyCode(unset), 0) << unset;
    }
}

struct QtKeyCase {
    int qtKey;
    bool keypad;
    int code;
    bool extended;
};

class QtKeyTest : public ::testing::TestWithParam<QtKeyCase> {};

TEST_P(QtKeyTest, KeyTheFieldTakes) {
    const VirtualKeys::Pressed pressed = VirtualKeys::FromQtKey(GetParam().qtKey, GetParam().keypad);
    EXPECT_EQ(pressed.code, GetParam().code);
    EXPECT_EQ(pressed.extended, GetParam().extended);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QtKeyTest,
    ::testing::Values(QtKeyCase{Qt::Key_N, false, 'N', false}, QtKeyCase{Qt::Key_F1, false, 0x70, false},
                      QtKeyCase{Qt::Key_F24, false, 0x87, false},
                      // The navigation block is extended; the keypad's keys with Num Lock off are not.
                      QtKeyCase{Qt::Key_Insert, false, 0x2D, true},
                      QtKeyCase{Qt::Key_Insert, true, 0x2D, false},
                      QtKeyCase{Qt::Key_PageDown, false, 0x22, true},
                      // With Num Lock on the keypad has codes of its own.
                      QtKeyCase{Qt::Key_7, true, 0x67, false}, QtKeyCase{Qt::Key_Slash, true, 0x6F, true},
                      QtKeyCase{Qt::Key_Slash, false, 0xBF, false},
                      QtKeyCase{Qt::Key_Enter, true, 0x0D, true},
                      QtKeyCase{Qt::Key_Return, false, 0x0D, false},
                      // Shifted signs are their keys.
                      QtKeyCase{Qt::Key_Exclam, false, '1', false},
                      QtKeyCase{Qt::Key_Plus, false, 0xBB, false}, QtKeyCase{Qt::Key_Plus, true, 0x6B, false},
                      // Keys no hot key can name.
                      QtKeyCase{Qt::Key_VolumeUp, false, 0, false}));

TEST(VirtualKeysTest, EveryKeyHasANameAndAKeysym) {
    for (int code = 0; code < 0x100; ++code) {
        const VirtualKey* key = VirtualKeys::Find(code);
        if (!key)
            continue;
        EXPECT_FALSE(VirtualKeys::KeyName(code, false).isEmpty()) << code;
        EXPECT_NE(key->keysym, 0u) << code;
        // The field takes back what it shows.
        const VirtualKeys::Pressed pressed = VirtualKeys::FromQtKey(key->qtKey, key->keypad);
        EXPECT_EQ(pressed.code, code) << code;
    }
}

} // namespace

namespace {

struct TriggerCase {
    int keyCode;
    int modifiers;
    const char* trigger;
};

class PortalTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(PortalTriggerTest, OffersTheCombinationInTheShortcutsForm) {
    EXPECT_EQ(PortalHotKeys::PreferredTrigger(GetParam().keyCode, GetParam().modifiers),
              QString::fromLatin1(GetParam().trigger));
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, PortalTriggerTest,
    ::testing::Values(TriggerCase{'N', 6, "CTRL+ALT+n"}, TriggerCase{0x70, 6, "CTRL+ALT+F1"},
                      TriggerCase{0x2D, HotKeyValue::kShift | HotKeyValue::kExtended, "SHIFT+Insert"},
                      TriggerCase{0x67, 2, "CTRL+KP_7"}, TriggerCase{0xBA, 4, "ALT+semicolon"},
                      // A key without a name is left to the desktop to ask for.
                      TriggerCase{0x07, 6, ""}, TriggerCase{0x91, 6, ""}));

TEST(PortalHotKeysTest, RefusesWhatItCannotBind) {
    PortalHotKeys keys;
    EXPECT_EQ(keys.Register(70, 'N', 6), IHotKeys::Result::Registered);
    EXPECT_EQ(keys.Register(71, 'N', 6 | HotKeyValue::kExtended), IHotKeys::Result::Taken);
    EXPECT_EQ(keys.Register(72, 0x07, 6), IHotKeys::Result::UnknownKey);
    keys.Unregister(70);
    EXPECT_EQ(keys.Register(71, 'N', 6), IHotKeys::Result::Registered);
}

} // namespace
