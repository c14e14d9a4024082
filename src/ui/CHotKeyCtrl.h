#pragma once

#include <QLineEdit>

namespace zarpine {

// A hot-key field: the user presses a combination and the field shows it as
// the tray menu does. It holds a virtual-key code and the modifier flags
// (HotKeyValue); Backspace or Delete alone clear it.
class CHotKeyCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit CHotKeyCtrl(QWidget* parent = nullptr);

    void SetHotKey(int keyCode, int modifiers);
    int KeyCode() const { return keyCode; }
    int Modifiers() const { return modifiers; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static int Flags(Qt::KeyboardModifiers held);
    // Shows the combination, or the modifiers being held while no key is.
    void Show(int shownKey, int shownModifiers);

    int keyCode = 0;
    int modifiers = 0;
};

} // namespace zarpine
