/*
 * Keeps hot key registrations in memory and applies the refusals a desktop would give. Register
 * checks availability, then the key, then conflicts, and stores the pair only when all pass. Press
 * looks up the same cleaned pair and emits the id.
 */
#include "platform/NullHotKeys.h"

#include "platform/VirtualKeys.h"

#include <algorithm>

namespace zarpine {

IHotKeys::Result NullHotKeys::Register(int id, int keyCode, int modifiers) {
    if (!available)
        return Result::Unavailable;
    if (!VirtualKeys::Find(keyCode))
        return Result::UnknownKey;
    // Both sides are cleaned alike before comparing: modifiers 10 becomes 10 & 7 = 2.
    const std::pair<int, int> combination{keyCode, Clean(modifiers)};
    const auto [first, last] = held.equal_range(keyCode);
    const bool heldElsewhere =
        std::any_of(first, last, [&](const auto& h) { return h.second == combination.second; });
    // The id's own entry is skipped, so registering it again replaces its combination.
    const bool heldHere = std::any_of(registered.begin(), registered.end(), [&](const auto& r) {
        return r.first != id && r.second == combination;
    });
    if (heldElsewhere || heldHere)
        return Result::Taken;
    registered[id] = combination;
    return Result::Registered;
}

std::pair<int, int> NullHotKeys::CombinationOf(int id) const {
    const auto it = registered.find(id);
    return it == registered.end() ? std::pair<int, int>{0, 0} : it->second;
}

bool NullHotKeys::Press(int keyCode, int modifiers) {
    const std::pair<int, int> combination{keyCode, Clean(modifiers)};
    for (const auto& [id, registration] : registered) {
        if (registration == combination) {
            Q_EMIT Activated(id);
            return true;
        }
    }
    return false;
}

} // namespace zarpine
