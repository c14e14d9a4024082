#pragma once

#include <QString>

#include <cstdint>

namespace zarpine {

// The keys a hot key can name. Stored hot keys keep the virtual-key codes of
// the program's first home, so a database moves between copies unchanged;
// this table gives each code its key name, its X keysym and its Qt key.
struct VirtualKey {
    int code;
    // The key's name as the key-name request gives it, without and with the
    // extended-key flag: a navigation key without the flag names the keypad
    // key that shares its scan code.
    const char* name;
    const char* extendedName;
    std::uint32_t keysym;
    int qtKey;
    // Qt reports the key from the keypad (Num Lock on, or the keypad's own keys).
    bool keypad;
};

class VirtualKeys {
public:
    // Key names are cut to this many characters.
    static constexpr int kMaxNameChars = 7;

    // The entry of a code; nullptr for a code no key has.
    static const VirtualKey* Find(int code);
    // The key's name for the flag, cut to kMaxNameChars; empty for an unknown code.
    static QString KeyName(int code, bool extended);

    struct Pressed {
        int code = 0;
        bool extended = false;
    };
    // The code of a key Qt reports; code 0 when no entry has it. The
    // navigation keys off the keypad, its "/" and its Enter are extended keys.
    static Pressed FromQtKey(int qtKey, bool keypad);
};

} // namespace zarpine
