/*
 * Ties virtual key codes to display names, X keysyms and Qt keys in one table built at compile
 * time. Find and KeyName search it by code; FromQtKey goes the other way, from a Qt key and its
 * keypad flag to a code and an extended flag. Those two values are what KeyName takes to choose
 * between a key's two names. Searches are linear and the first match wins.
 */
#include "platform/VirtualKeys.h"

#include <Qt>

#include <array>
#include <utility>

namespace zarpine {

namespace {

// Keysyms of the X protocol's keysym table (the numbers are the protocol's).
constexpr std::uint32_t kXkF1 = 0xffbe;
constexpr std::uint32_t kXkKp0 = 0xffb0;

// The code must lie in 'A' to 'Z', as it indexes the names: 'C' gives index 2, keysym 'c' and
// Qt::Key_C.
constexpr VirtualKey Letter(int code) {
    constexpr const char* kNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    const int i = code - 'A';
    // The lower-case keysym is the one on the key's first level.
    return {code, kNames[i], kNames[i], static_cast<std::uint32_t>('a' + i), Qt::Key_A + i, false};
}

// Takes '0' to '9'. For '7' the code, the keysym and the Qt key are all 0x37.
constexpr VirtualKey Digit(int code) {
    constexpr const char* kNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const int i = code - '0';
    return {code, kNames[i], kNames[i], static_cast<std::uint32_t>('0' + i), Qt::Key_0 + i, false};
}

// n counts from zero, so 4 gives code 0x74, the name F5 and keysym 0xffc2.
constexpr VirtualKey Function(int n) {
    constexpr const char* kNames[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                      "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                      "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    return {0x70 + n, kNames[n], kNames[n], kXkF1 + static_cast<std::uint32_t>(n), Qt::Key_F1 + n, false};
}

// These share their Qt keys with the main digit row; only the final true tells them apart in
// FindQt. For n = 3 the code is 0x63 and the keysym 0xffb3.
constexpr VirtualKey Keypad(int n) {
    constexpr const char* kNames[] = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                      "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
    return {0x60 + n, kNames[n], kNames[n], kXkKp0 + static_cast<std::uint32_t>(n), Qt::Key_0 + n, true};
}

constexpr auto MakeTable() {
    // The last number is the count of rows in others below and must change with them. Too small a
    // size fails to compile, since the table is filled in a constant expression; too large a size
    // leaves blank entries at the end.
    std::array<VirtualKey, 26 + 10 + 24 + 10 + 35> table{};
    std::size_t k = 0;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[k++] = Letter(c);
    for (int c = '0'; c <= '9'; ++c)
        table[k++] = Digit(c);
    for (int n = 0; n < 24; ++n)
        table[k++] = Function(n);
    for (int n = 0; n < 10; ++n)
        table[k++] = Keypad(n);
    // Columns are code, name, extended name, keysym, Qt key and keypad flag. The two names differ
    // where one code serves two physical keys: 0x24 is "Num 7" plain and "Home" extended.
    const VirtualKey others[] = {
        {0x08, "Backspace", "Backspace", 0xff08, Qt::Key_Backspace, false},
        {0x09, "Tab", "Tab", 0xff09, Qt::Key_Tab, false},
        {0x0D, "Enter", "Num Enter", 0xff0d, Qt::Key_Return, false},
        {0x13, "Pause", "Pause", 0xff13, Qt::Key_Pause, false},
        {0x1B, "Esc", "Esc", 0xff1b, Qt::Key_Escape, false},
        {0x20, "Space", "Space", 0x20, Qt::Key_Space, false},
        {0x21, "Num 9", "Page Up", 0xff55, Qt::Key_PageUp, false},
        {0x22, "Num 3", "Page Down", 0xff56, Qt::Key_PageDown, false},
        {0x23, "Num 1", "End", 0xff57, Qt::Key_End, false},
        {0x24, "Num 7", "Home", 0xff50, Qt::Key_Home, false},
        {0x25, "Num 4", "Left", 0xff51, Qt::Key_Left, false},
        {0x26, "Num 8", "Up", 0xff52, Qt::Key_Up, false},
        {0x27, "Num 6", "Right", 0xff53, Qt::Key_Right, false},
        {0x28, "Num 2", "Down", 0xff54, Qt::Key_Down, false},
        {0x2C, "Sys Req", "Prnt Scrn", 0xff61, Qt::Key_Print, false},
        {0x2D, "Num 0", "Insert", 0xff63, Qt::Key_Insert, false},
        {0x2E, "Num Del", "Delete", 0xffff, Qt::Key_Delete, false},
        {0x6A, "Num *", "Num *", 0xffaa, Qt::Key_Asterisk, true},
        {0x6B, "Num +", "Num +", 0xffab, Qt::Key_Plus, true},
        {0x6D, "Num -", "Num -", 0xffad, Qt::Key_Minus, true},
        {0x6E, "Num Del", "Num Del", 0xffae, Qt::Key_Period, true},
        {0x6F, "/", "Num /", 0xffaf, Qt::Key_Slash, true},
        {0x90, "Pause", "Num Lock", 0xff7f, Qt::Key_NumLock, false},
        {0x91, "Scroll Lock", "Scroll Lock", 0xff14, Qt::Key_ScrollLock, false},
        {0xBA, ";", ";", 0x3b, Qt::Key_Semicolon, false},
        {0xBB, "=", "=", 0x3d, Qt::Key_Equal, false},
        {0xBC, ",", ",", 0x2c, Qt::Key_Comma, false},
        {0xBD, "-", "-", 0x2d, Qt::Key_Minus, false},
        {0xBE, ".", ".", 0x2e, Qt::Key_Period, false},
        {0xBF, "/", "/", 0x2f, Qt::Key_Slash, false},
        {0xC0, "`", "`", 0x60, Qt::Key_QuoteLeft, false},
        {0xDB, "[", "[", 0x5b, Qt::Key_BracketLeft, false},
        {0xDC, "\\", "\\", 0x5c, Qt::Key_Backslash, false},
        {0xDD, "]", "]", 0x5d, Qt::Key_BracketRight, false},
        {0xDE, "'", "'", 0x27, Qt::Key_Apostrophe, false},
    };
    for (const VirtualKey& key : others)
        table[k++] = key;
    return table;
}

// Constant for the whole run, so the pointers handed out by Find and FindQt stay valid.
constexpr auto kTable = MakeTable();

// The navigation keys are extended keys off the keypad.
bool Navigation(int code) {
    // Page Up to Down are 0x21 to 0x28; Insert is 0x2D and Delete 0x2E.
    return (code >= 0x21 && code <= 0x28) || code == 0x2D || code == 0x2E;
}

// What Qt reports for a key pressed with Shift, back to the key (US layout).
int Unshifted(int qtKey) {
    // Shift+1 arrives as Key_Exclam and becomes Key_1. Asterisk and Plus also exist on the keypad,
    // so this mapping must not be applied to keypad presses: there Plus would turn into Equal.
    static constexpr std::pair<int, int> kShifted[] = {
        {Qt::Key_Exclam, Qt::Key_1},
        {Qt::Key_At, Qt::Key_2},
        {Qt::Key_NumberSign, Qt::Key_3},
        {Qt::Key_Dollar, Qt::Key_4},
        {Qt::Key_Percent, Qt::Key_5},
        {Qt::Key_AsciiCircum, Qt::Key_6},
        {Qt::Key_Ampersand, Qt::Key_7},
        {Qt::Key_Asterisk, Qt::Key_8},
        {Qt::Key_ParenLeft, Qt::Key_9},
        {Qt::Key_ParenRight, Qt::Key_0},
        {Qt::Key_Underscore, Qt::Key_Minus},
        {Qt::Key_Plus, Qt::Key_Equal},
        {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
        {Qt::Key_BraceRight, Qt::Key_BracketRight},
        {Qt::Key_Bar, Qt::Key_Backslash},
        {Qt::Key_Colon, Qt::Key_Semicolon},
        {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
        {Qt::Key_Less, Qt::Key_Comma},
        {Qt::Key_Greater, Qt::Key_Period},
        {Qt::Key_Question, Qt::Key_Slash},
        {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
        {Qt::Key_Backtab, Qt::Key_Tab},
    };
    for (const auto& [shifted, key] : kShifted) {
        if (shifted == qtKey)
            return key;
    }
    // A key outside the list is returned as it came.
    return qtKey;
}

// Both values must match, since Key_5 alone fits the main 5 as well as Num 5. Gives nullptr if no
// row fits.
const VirtualKey* FindQt(int qtKey, bool keypad) {
    for (const VirtualKey& key : kTable) {
        if (key.qtKey == qtKey && key.keypad == keypad)
            return &key;
    }
    return nullptr;
}

} // namespace

const VirtualKey* VirtualKeys::Find(int code) {
    for (const VirtualKey& key : kTable) {
        if (key.code == code)
            return &key;
    }
    return nullptr;
}

// An unknown code gives an empty string; a known one is cut to kMaxNameChars.
QString VirtualKeys::KeyName(int code, bool extended) {
    const VirtualKey* key = Find(code);
    if (!key)
        return {};
    return QString::fromLatin1(extended ? key->extendedName : key->name).left(kMaxNameChars);
}

VirtualKeys::Pressed VirtualKeys::FromQtKey(int qtKey, bool keypad) {
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return. Only Key_Return
    // has a table row, so this case is settled before the search; the extended flag selects "Num
    // Enter".
    if (qtKey == Qt::Key_Enter)
        return {0x0D, true};
    // The keypad's own keys first, then the main keyboard's (navigation keys
    // reach Qt as such whether or not they lie on the keypad).
    const VirtualKey* key = keypad ? FindQt(qtKey, true) : nullptr;
    if (!key)
        key = FindQt(keypad ? qtKey : Unshifted(qtKey), false);
    if (!key && !keypad)
        key = FindQt(qtKey, true);
    if (!key)
        return {};
    if (Navigation(key->code))
        return {key->code, !keypad};
    // Among the remaining codes only the keypad's slash is extended, which makes its name "Num /".
    // The main slash has its own code, 0xBF.
    return {key->code, key->code == 0x6F};
}

} // namespace zarpine
