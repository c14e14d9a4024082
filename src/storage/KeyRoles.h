#pragma once

#include <string>

namespace zarpine {

// The three key roles of the data files.
enum class KeyRole { Database, Exchange, Transfer };

// Each role's key text and IV text (64 hex digits each). They are settings of
// the installation whose defaults are constants of the program: files written
// by one copy must be read by every other, so the defaults never change.
struct KeyPair {
    std::string keyHex;
    std::string ivHex;
};

class KeyRoles {
public:
    // The role's texts: the installation's setting, or the built-in default.
    static KeyPair Get(KeyRole role);
    static KeyPair Default(KeyRole role);
    // Parses "database", "exchange" or "transfer".
    static bool Parse(const std::string& name, KeyRole& role);
};

} // namespace zarpine
