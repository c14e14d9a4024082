/*
 * Turns key presses into a stored key code and modifier flags instead of typed text. SetHotKey
 * alone changes the stored pair, while Show only rewrites the field, either from that pair or from
 * the modifiers being held.
 */
#include "ui/CHotKeyCtrl.h"

#include "platform/HotKeyValue.h"
#include "platform/VirtualKeys.h"

#include <QKeyEvent>

namespace zarpine {

CHotKeyCtrl::CHotKeyCtrl(QWidget* parent) : QLineEdit(parent) {
    // The text is ours; the keys pressed here are the combination.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Dropped or composed text would change the field without passing through keyPressEvent,
    // leaving it at odds with the stored pair.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    Show(0, 0);
}

void CHotKeyCtrl::SetHotKey(int key, int flags) {
    keyCode = key;
    modifiers = flags;
    Show(keyCode, modifiers);
}

// The Meta key has no flag here, so it is left out of a combination.
int CHotKeyCtrl::Flags(Qt::KeyboardModifiers held) {
    int flags = 0;
    if (held & Qt::ShiftModifier)
        flags |= HotKeyValue::kShift;
    if (held & Qt::ControlModifier)
        flags |= HotKeyValue::kCtrl;
    if (held & Qt::AltModifier)
        flags |= HotKeyValue::kAlt;
    return flags;
}

void CHotKeyCtrl::Show(int shownKey, int shownModifiers) {
    if (shownKey == 0 && shownModifiers == 0)
        setText(QStringLiteral("None"));
    else
        setText(HotKeyValue::HotKeyText(HotKeyValue::Encode(shownKey, shownModifiers)));
}

void CHotKeyCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const int flags = Flags(event->modifiers());
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        // Only a preview: the stored combination stays until a real key arrives.
        Show(0, flags);
        return;
    case Qt::Key_Escape:
        // Escape still closes the dialog.
        if (flags == 0) {
            // An ignored key event goes on to the parent widget.
            event->ignore();
            return;
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With a modifier held, these keys are taken as a combination like any other.
        if (flags == 0) {
            SetHotKey(0, 0);
            return;
        }
        break;
    default:
        break;
    }
    const VirtualKeys::Pressed pressed =
        VirtualKeys::FromQtKey(key, (event->modifiers() & Qt::KeypadModifier) != 0);
    // A key without a code leaves the stored combination as it was and replaces any modifier
    // preview.
    if (pressed.code == 0) {
        Show(keyCode, modifiers);
        return;
    }
    // The extended bit shares the integer with the modifiers, so Modifiers() can return more than
    // Shift, Ctrl and Alt.
    SetHotKey(pressed.code, flags | (pressed.extended ? HotKeyValue::kExtended : 0));
}

void CHotKeyCtrl::keyReleaseEvent(QKeyEvent* event) {
    // Modifiers let go without a key: the field shows its combination again.
    Show(keyCode, modifiers);
    event->accept();
}

void CHotKeyCtrl::focusOutEvent(QFocusEvent* event) {
    Show(keyCode, modifiers);
    QLineEdit::focusOutEvent(event);
}

} // namespace zarpine
