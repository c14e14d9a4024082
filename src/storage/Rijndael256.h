#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarpine {

// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds,
// rows shifted by 0, 1, 3 and 4), as its authors specified it. This is not
// AES: AES fixes the block at 128 bits. Two engines give identical results:
// portable 32-bit tables, and the processor's AES round instructions, chosen
// at run time when the processor has them.
class Rijndael256 {
public:
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr int kRounds = 14;
    // 32-bit words of all round keys: 8 per round plus the initial one.
    static constexpr std::size_t kScheduleWords = 8 * (kRounds + 1);

    enum class Engine { Auto, Portable, AesNi };

    // Expands the key for both directions. Auto (and AesNi on a processor
    // without the instructions) falls back to what the processor can run.
    explicit Rijndael256(const std::uint8_t* key, Engine engine = Engine::Auto);

    Engine ActiveEngine() const { return engine; }
    // True when this processor has AES, SSSE3 and SSE4.1.
    static bool AesNiAvailable();

    // One block, in == out allowed.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // The data files' mode: every block on its own from the same IV, so equal
    // plain blocks give equal cipher blocks. Encryption: C = E(P xor iv);
    // decryption: P = D(C) xor iv. in == out allowed; count is in blocks.
    void EncryptEach(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                     const std::uint8_t* iv) const;
    void DecryptEach(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                     const std::uint8_t* iv) const;

private:
    // Round keys as little-endian column words (byte i of a column is row i),
    // which is also their byte order in memory for the AES instructions.
    // dk is the schedule of the equivalent inverse cipher.
    std::array<std::uint32_t, kScheduleWords> ek{};
    std::array<std::uint32_t, kScheduleWords> dk{};
    Engine engine;
};

namespace rijndael_detail {
// The AES-instruction engine (Rijndael256AesNi.cpp, built with the instruction
// set enabled); only called after AesNiAvailable(). Plain pointers keep that
// file free of library templates compiled for another instruction set.
void AesNiEncryptEach(const std::uint32_t* ek, const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                      const std::uint8_t* iv);
void AesNiDecryptEach(const std::uint32_t* dk, const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                      const std::uint8_t* iv);
} // namespace rijndael_detail

} // namespace zarpine
