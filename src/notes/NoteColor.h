/*
 * Converts between QColor and an integer with red in the lowest byte; the top byte and the alpha
 * are dropped, so 0x000000FF gives opaque red.
 */
#pragma once

#include <QColor>

#include <cstdint>

namespace zarpine {

// Colours are stored as 0x00BBGGRR values.
inline QColor FromColorRef(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xff), static_cast<int>((value >> 8) & 0xff),
                  static_cast<int>((value >> 16) & 0xff));
}

inline std::uint32_t ToColorRef(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

} // namespace zarpine
