#pragma once

#include <string>

namespace zarpine {

// Hexadecimal digits as the key files and RTF write them.

// The value of one digit of either case; -1 for anything else.
inline int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two lower-case digits of a byte.
inline void AppendHexByte(std::string& out, int byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[(byte >> 4) & 0xF];
    out += kDigits[byte & 0xF];
}

} // namespace zarpine
