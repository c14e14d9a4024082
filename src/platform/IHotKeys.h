#pragma once

#include <QObject>
#include <QString>

namespace zarpine {

// Global hot keys: key combinations that reach the program whatever window
// has the focus. A combination names a virtual-key code and the hot-key
// modifier flags (HotKeyValue); the extended-key flag plays no part.
class IHotKeys : public QObject {
    Q_OBJECT
public:
    enum class Result { Registered, Taken, UnknownKey, Unavailable };

    IHotKeys() = default;
    IHotKeys(const IHotKeys&) = delete;
    IHotKeys& operator=(const IHotKeys&) = delete;
    ~IHotKeys() override = default;

    // False where this desktop offers no global hot keys at all.
    virtual bool Available() const = 0;
    // Registers the combination under id, replacing nothing: a combination
    // another program or another id holds is Taken.
    virtual Result Register(int id, int keyCode, int modifiers) = 0;
    // Releases the id's combination; an id without one is ignored.
    virtual void Unregister(int id) = 0;
    // What an id does, where the desktop shows its hot keys to the user.
    virtual void Describe(int id, const QString& text) {
        (void)id;
        (void)text;
    }

Q_SIGNALS:
    // A registered combination was pressed; delivered from the event loop,
    // never from inside the platform's event handling.
    void Activated(int id);
};

} // namespace zarpine
