#pragma once

#include <QString>

namespace zarpine {

// A stored hot key: the virtual-key code in bits 16 to 31 and the hot-key
// control's modifier flags in bits 0 to 3. A value without a key code (up to
// 0xFFFF, negative values too) sets no hot key.
class HotKeyValue {
public:
    static constexpr int kShift = 1;
    static constexpr int kCtrl = 2;
    static constexpr int kAlt = 4;
    static constexpr int kExtended = 8;

    static int Encode(int keyCode, int modifiers) { return keyCode * 65536 + modifiers; }
    static int KeyCode(int value) { return IsSet(value) ? value >> 16 : 0; }
    // The low byte, as the hot-key control takes it.
    static int Modifiers(int value) { return value & 0xFF; }
    static bool IsSet(int value) { return value > 0xFFFF; }

    // The text beside a tray-menu entry: "Alt + ", "Ctrl + ", "Shift + " for
    // the flags set, always in this order, then the key's name (empty for 0).
    static QString HotKeyText(int value);
};

} // namespace zarpine
