// Font values are read from data files: any text must decode, to the stored
// record or to the default font, and a valid value must encode back to itself.
#include "storage/Markup.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    zarpine::FontRecord font;
    const bool valid = zarpine::Markup::DecodeFont(value, font);
    if (valid && zarpine::Markup::EncodeFont(font) != value)
        __builtin_trap();
    if (!valid && font != zarpine::FontRecord::Default())
        __builtin_trap();
    return 0;
}
