/*
 * Reads and writes the multi-byte fields of the font record in place and builds the fallback font
 * from its 80-character text. Integers are assembled byte by byte, so the stored layout does not
 * depend on the machine's byte order.
 */
#include "storage/FontRecord.h"

#include "storage/Markup.h"

#include <algorithm>

namespace zarpine {

namespace {
// The body font of a new database.
constexpr std::string_view kDefaultFontValue =
    "8====yaaaaaaaaaaaaaaaEaAaaaaaaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3";
} // namespace

std::string FontRecord::FaceName() const {
    // The face name is the last field (28 + 32 = 60), so the end of the record also bounds the
    // search.
    const auto begin = bytes.begin() + kFaceOffset;
    const auto nul = std::find(begin, bytes.end(), std::uint8_t{0});
    return std::string(begin, nul);
}

void FontRecord::SetFaceName(const std::string& name) {
    // With at most 31 bytes copied, the NUL lands at offset 59 at the latest, the record's last
    // byte.
    const std::size_t n = std::min(name.size(), kFaceSize - 1);
    std::copy_n(name.begin(), n, bytes.begin() + kFaceOffset);
    bytes[kFaceOffset + n] = 0;
}

FontRecord FontRecord::Default() {
    // Decoded on the first call and kept; each caller gets its own copy.
    static const FontRecord font = [] {
        FontRecord f;
        // Decoding the built-in value cannot fail; the loop mirrors DecodeFont
        // to avoid recursing into Default().
        for (std::size_t c = 0, b = 0; c < Markup::kFontValueSize; c += 4, b += 3) {
            std::uint32_t group = 0;
            for (std::size_t k = 0; k < 4; ++k)
                group = (group << 6) |
                        static_cast<std::uint32_t>(Markup::kFontAlphabet.find(kDefaultFontValue[c + k]));
            f.bytes[b] = static_cast<std::uint8_t>(group >> 16);
            f.bytes[b + 1] = static_cast<std::uint8_t>(group >> 8);
            f.bytes[b + 2] = static_cast<std::uint8_t>(group);
        }
        return f;
    }();
    return font;
}

std::int32_t FontRecord::Int32At(std::size_t offset) const {
    // Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a
    // signed int. F3 FF FF FF gives 0xFFFFFFF3, which is -13.
    const std::uint32_t v = std::uint32_t{bytes[offset]} | (std::uint32_t{bytes[offset + 1]} << 8) |
                            (std::uint32_t{bytes[offset + 2]} << 16) |
                            (std::uint32_t{bytes[offset + 3]} << 24);
    return static_cast<std::int32_t>(v);
}

void FontRecord::SetInt32At(std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace zarpine
