#pragma once

#include "platform/IHotKeys.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <map>

namespace zarpine {

// Global hot keys on X11: each combination is a passive key grab on the root
// window, made once for every state of Caps Lock, Num Lock and Scroll Lock,
// so a lock key that is on does not hide the hot key. A grab another client
// holds fails with the server's access error, which the grab waits for.
class X11HotKeys final : public IHotKeys, public QAbstractNativeEventFilter {
public:
    X11HotKeys();
    ~X11HotKeys() override;

    bool Available() const override;
    Result Register(int id, int keyCode, int modifiers) override;
    void Unregister(int id) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
        bool operator==(const Grab&) const = default;
    };
    // The X modifier masks on which Num Lock and Scroll Lock sit now.
    void ReadLockMasks();
    std::uint16_t LockMasks() const;
    void Ungrab(const Grab& grab);

    std::map<int, Grab> grabs;
    std::uint16_t numLock = 0;
    std::uint16_t scrollLock = 0;
};

} // namespace zarpine
