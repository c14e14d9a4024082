/*
 * Turns a stored hot key into display text by unpacking its flags and key code and joining their
 * names.
 */
#include "platform/HotKeyValue.h"

#include "platform/VirtualKeys.h"

namespace zarpine {

QString HotKeyValue::HotKeyText(int value) {
    // For 0x00410006 the flags are 6, so "Alt + Ctrl + " precedes the name of key 0x41.
    QString text;
    const int modifiers = Modifiers(value);
    if (modifiers & kAlt)
        text += QStringLiteral("Alt + ");
    if (modifiers & kCtrl)
        text += QStringLiteral("Ctrl + ");
    if (modifiers & kShift)
        text += QStringLiteral("Shift + ");
    return text + VirtualKeys::KeyName(KeyCode(value), (modifiers & kExtended) != 0);
}

} // namespace zarpine
