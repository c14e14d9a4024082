#pragma once

#include <cstdint>
#include <functional>

namespace zarpine {

// The colours of a new note when random colours are on. Colours are
// 0x00BBGGRR values, as the database stores them.
struct NoteColors {
    uint32_t titleBackColor;
    uint32_t titleFontColor;
    uint32_t bodyBackColor;
    uint32_t bodyFontColor;
};

class RandomNoteColors {
public:
    // next() yields non-negative random numbers (rand() semantics).
    static NoteColors Make(const std::function<int()>& next);
    static uint32_t Rgb(int r, int g, int b) {
        return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
    }
};

} // namespace zarpine
