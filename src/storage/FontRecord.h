#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zarpine {

// The 60-byte logical-font record kept in font values: height, width,
// escapement, orientation and weight as little-endian 32-bit integers, eight
// single-byte fields and a 32-byte face name. Every byte is kept as stored,
// including whatever follows the face name's NUL, so a value read and written
// back never changes.
struct FontRecord {
    static constexpr std::size_t kSize = 60;
    static constexpr std::size_t kFaceOffset = 28;
    static constexpr std::size_t kFaceSize = 32;

    std::array<std::uint8_t, kSize> bytes{};

    std::int32_t Height() const { return Int32At(0); }
    std::int32_t Width() const { return Int32At(4); }
    std::int32_t Escapement() const { return Int32At(8); }
    std::int32_t Orientation() const { return Int32At(12); }
    std::int32_t Weight() const { return Int32At(16); }
    std::uint8_t Italic() const { return bytes[20]; }
    std::uint8_t Underline() const { return bytes[21]; }
    std::uint8_t StrikeOut() const { return bytes[22]; }
    std::uint8_t CharSet() const { return bytes[23]; }
    std::uint8_t OutPrecision() const { return bytes[24]; }
    std::uint8_t ClipPrecision() const { return bytes[25]; }
    std::uint8_t Quality() const { return bytes[26]; }
    std::uint8_t PitchAndFamily() const { return bytes[27]; }
    // The face name up to its first NUL (all 32 bytes when there is none).
    std::string FaceName() const;

    void SetHeight(std::int32_t v) { SetInt32At(0, v); }
    void SetWidth(std::int32_t v) { SetInt32At(4, v); }
    void SetEscapement(std::int32_t v) { SetInt32At(8, v); }
    void SetOrientation(std::int32_t v) { SetInt32At(12, v); }
    void SetWeight(std::int32_t v) { SetInt32At(16, v); }
    void SetByte(std::size_t index, std::uint8_t v) { bytes[index] = v; }
    // Writes the name (cut to 31 bytes) and its NUL; the bytes after the NUL keep their values.
    void SetFaceName(const std::string& name);

    // The font that unreadable font values stand for: the body font of a new
    // database (Arial-like, height -13).
    static FontRecord Default();

    bool operator==(const FontRecord&) const = default;

private:
    std::int32_t Int32At(std::size_t offset) const;
    void SetInt32At(std::size_t offset, std::int32_t value);
};

} // namespace zarpine
