#pragma once

#include "platform/IHotKeys.h"

#include <map>
#include <utility>

namespace zarpine {

// Hot keys where the desktop has none (and, made available, the tests'
// double): registrations are only remembered, a combination held twice is
// refused as the system would, and Press stands in for the user.
class NullHotKeys final : public IHotKeys {
public:
    explicit NullHotKeys(bool canRegister = false) : available(canRegister) {}

    bool Available() const override { return available; }
    Result Register(int id, int keyCode, int modifiers) override;
    void Unregister(int id) override { registered.erase(id); }

    // The registered combination of an id: (key code, modifiers without the
    // extended flag); (0, 0) when none.
    std::pair<int, int> CombinationOf(int id) const;
    bool IsRegistered(int id) const { return registered.count(id) != 0; }
    // Combinations "another program" holds.
    void Hold(int keyCode, int modifiers) { held.emplace(keyCode, Clean(modifiers)); }
    // The user presses a combination; true when a registration took it.
    bool Press(int keyCode, int modifiers);

private:
    static int Clean(int modifiers) { return modifiers & 7; }

    bool available;
    std::map<int, std::pair<int, int>> registered;
    std::multimap<int, int> held;
};

} // namespace zarpine
