/*
 * Encrypts and decrypts 32-byte blocks. The lookup tables are worked out at compile time from
 * field arithmetic; the constructor then picks an engine and expands the key into one schedule per
 * direction. After that the object is only read. The single-block calls go through the multi-block
 * ones, which hand the work to the AES-instruction functions or to the portable loops. Both
 * engines read the same schedules, so the byte order set by Pack and Load32 cannot change for one
 * alone.
 */
#include "storage/Rijndael256.h"

#include <cstring>

namespace zarpine {

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr u8 Mul(u8 a, u8 b) {
    // Shift and add, with xor as the addition: Mul(0x80, 3) takes 0x80 for bit 0, doubles it to
    // 0x1b, takes that for bit 1 and returns 0x9b.
    u8 product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = static_cast<u8>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
        b >>= 1;
    }
    return product;
}

constexpr u8 Rotl8(u8 x, int n) {
    return static_cast<u8>((x << n) | (x >> (8 - n)));
}

struct Tables {
    std::array<u8, 256> sbox{};
    std::array<u8, 256> inverseSbox{};
    // te[k][x]: the MixColumns column of S[x] coming from row k, rotated into place.
    std::array<std::array<u32, 256>, 4> te{};
    // td[k][x]: the InvMixColumns column of S^-1[x] coming from row k.
    std::array<std::array<u32, 256>, 4> td{};
};

// Row 0 goes into the lowest byte on any processor: Pack(1, 2, 3, 4) is 0x04030201.
constexpr u32 Pack(u8 r0, u8 r1, u8 r2, u8 r3) {
    return u32{r0} | (u32{r1} << 8) | (u32{r2} << 16) | (u32{r3} << 24);
}

// n must be 1 to 31. With 0 the right shift would be by 32, which is undefined, so MakeTables
// treats k == 0 separately.
constexpr u32 Rotl32(u32 x, int n) {
    return (x << n) | (x >> (32 - n));
}

// The tables are derived from the field, not typed in, so a typing slip
// cannot hide in them; the known-answer tests check the result.
constexpr Tables MakeTables() {
    Tables t;
    // Powers of the generator 3 give every non-zero element; its logarithms
    // give the multiplicative inverse as 3^(255 - log x).
    std::array<u8, 256> power{};
    std::array<u8, 256> logarithm{};
    u8 p = 1;
    for (int i = 0; i < 255; ++i) {
        power[static_cast<std::size_t>(i)] = p;
        logarithm[p] = static_cast<u8>(i);
        // Multiplies by 3 as p xor its double, giving 1, 3, 5, 15 and so on; after 255 steps p is
        // back at 1.
        p = static_cast<u8>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1b : 0));
    }
    for (int x = 0; x < 256; ++x) {
        // For x = 3 the logarithm is 1 and the inverse is power[254] = 0xf6. The % 255 serves x =
        // 1, whose logarithm 0 would otherwise pick the unfilled slot 255. Zero has no inverse and
        // stands for itself.
        const u8 inverse = x == 0 ? 0 : power[(255 - logarithm[static_cast<std::size_t>(x)]) % 255];
        const u8 s = static_cast<u8>(inverse ^ Rotl8(inverse, 1) ^ Rotl8(inverse, 2) ^ Rotl8(inverse, 3) ^
                                     Rotl8(inverse, 4) ^ 0x63);
        t.sbox[static_cast<std::size_t>(x)] = s;
        t.inverseSbox[s] = static_cast<u8>(x);
    }
    for (std::size_t x = 0; x < 256; ++x) {
        const u8 s = t.sbox[x];
        const u8 si = t.inverseSbox[x];
        // The factors 2, 1, 1, 3 are what a byte in row 0 adds to rows 0 to 3. For x = 0, s is
        // 0x63 and e is 0xa56363c6; the other rows use the same word rotated by whole bytes.
        const u32 e = Pack(Mul(s, 2), s, s, Mul(s, 3));
        const u32 d = Pack(Mul(si, 14), Mul(si, 9), Mul(si, 13), Mul(si, 11));
        for (int k = 0; k < 4; ++k) {
            t.te[static_cast<std::size_t>(k)][x] = k == 0 ? e : Rotl32(e, 8 * k);
            t.td[static_cast<std::size_t>(k)][x] = k == 0 ? d : Rotl32(d, 8 * k);
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();
constexpr const auto& S = kTables.sbox;
constexpr const auto& Si = kTables.inverseSbox;
constexpr const auto& Te0 = kTables.te[0];
constexpr const auto& Te1 = kTables.te[1];
constexpr const auto& Te2 = kTables.te[2];
constexpr const auto& Te3 = kTables.te[3];
constexpr const auto& Td0 = kTables.td[0];
constexpr const auto& Td1 = kTables.td[1];
constexpr const auto& Td2 = kTables.td[2];
constexpr const auto& Td3 = kTables.td[3];

static_assert(S[0x00] == 0x63 && S[0x53] == 0xed && Si[0x63] == 0x00);

inline u32 Load32(const u8* p) {
    return Pack(p[0], p[1], p[2], p[3]);
}

inline void Store32(u8* p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}

inline std::size_t B0(u32 w) {
    return w & 0xff;
}
inline std::size_t B1(u32 w) {
    return (w >> 8) & 0xff;
}
inline std::size_t B2(u32 w) {
    return (w >> 16) & 0xff;
}
inline std::size_t B3(u32 w) {
    return w >> 24;
}

u32 SubWord(u32 w) {
    return Pack(S[B0(w)], S[B1(w)], S[B2(w)], S[B3(w)]);
}

// InvMixColumns of one column, through the decryption tables.
u32 InvMixColumn(u32 w) {
    // The Td tables apply the inverse S-box first, so going through S cancels it and leaves the
    // column mixing alone.
    return Td0[S[B0(w)]] ^ Td1[S[B1(w)]] ^ Td2[S[B2(w)]] ^ Td3[S[B3(w)]];
}

// One encryption round: column j takes row r from column j + shift(r), with
// the shifts 0, 1, 3, 4 of the 8-column block.
#define ZARPINE_ENC_COL(j)                                                                                   \
    Te0[B0(s[(j)&7])] ^ Te1[B1(s[((j) + 1) & 7])] ^ Te2[B2(s[((j) + 3) & 7])] ^ Te3[B3(s[((j) + 4) & 7])] ^  \
        rk[j]
// The offsets 7, 5 and 4 are -1, -3 and -4 modulo 8, which takes back the row shifts of
// encryption.
#define ZARPINE_DEC_COL(j)                                                                                   \
    Td0[B0(s[(j)&7])] ^ Td1[B1(s[((j) + 7) & 7])] ^ Td2[B2(s[((j) + 5) & 7])] ^ Td3[B3(s[((j) + 4) & 7])] ^  \
        rk[j]

// The whole block is read into s before anything is written, which is what lets in and out be the
// same buffer.
void PortableEncrypt(const u32* ek, const u8* in, u8* out, const u8* iv) {
    u32 s[8];
    u32 t[8];
    for (int j = 0; j < 8; ++j)
        s[j] = Load32(in + 4 * j) ^ Load32(iv + 4 * j) ^ ek[j];
    const u32* rk = ek + 8;
    for (int round = 1; round < Rijndael256::kRounds; ++round, rk += 8) {
        t[0] = ZARPINE_ENC_COL(0);
        t[1] = ZARPINE_ENC_COL(1);
        t[2] = ZARPINE_ENC_COL(2);
        t[3] = ZARPINE_ENC_COL(3);
        t[4] = ZARPINE_ENC_COL(4);
        t[5] = ZARPINE_ENC_COL(5);
        t[6] = ZARPINE_ENC_COL(6);
        t[7] = ZARPINE_ENC_COL(7);
        // Each new column reads four old ones, so s is replaced only when all eight are ready.
        std::memcpy(s, t, sizeof s);
    }
    // The last round has no column mixing, so it takes bytes from the plain S-box and not from the
    // Te tables.
    for (int j = 0; j < 8; ++j) {
        const u32 w = Pack(S[B0(s[j])], S[B1(s[(j + 1) & 7])], S[B2(s[(j + 3) & 7])], S[B3(s[(j + 4) & 7])]);
        Store32(out + 4 * j, w ^ rk[j]);
    }
}

void PortableDecrypt(const u32* dk, const u8* in, u8* out, const u8* iv) {
    u32 s[8];
    u32 t[8];
    for (int j = 0; j < 8; ++j)
        s[j] = Load32(in + 4 * j) ^ dk[j];
    // dk is already stored in reverse, so decryption walks forward through it just as encryption
    // does through ek.
    const u32* rk = dk + 8;
    for (int round = 1; round < Rijndael256::kRounds; ++round, rk += 8) {
        t[0] = ZARPINE_DEC_COL(0);
        t[1] = ZARPINE_DEC_COL(1);
        t[2] = ZARPINE_DEC_COL(2);
        t[3] = ZARPINE_DEC_COL(3);
        t[4] = ZARPINE_DEC_COL(4);
        t[5] = ZARPINE_DEC_COL(5);
        t[6] = ZARPINE_DEC_COL(6);
        t[7] = ZARPINE_DEC_COL(7);
        std::memcpy(s, t, sizeof s);
    }
    for (int j = 0; j < 8; ++j) {
        const u32 w =
            Pack(Si[B0(s[j])], Si[B1(s[(j + 7) & 7])], Si[B2(s[(j + 5) & 7])], Si[B3(s[(j + 4) & 7])]);
        // The IV comes off last because encryption put it on first.
        Store32(out + 4 * j, w ^ rk[j] ^ Load32(iv + 4 * j));
    }
}

#undef ZARPINE_ENC_COL
#undef ZARPINE_DEC_COL

// Xor with zeros changes nothing, so passing this as the IV gives the bare block cipher.
constexpr u8 kZeroBlock[Rijndael256::kBlockBytes] = {};

} // namespace

Rijndael256::Rijndael256(const std::uint8_t* key, Engine wanted)
    : engine(wanted == Engine::Portable || !AesNiAvailable() ? Engine::Portable : Engine::AesNi) {
    // Key schedule for Nk = 8: every eighth word goes through RotWord, SubWord
    // and the round constant, every fourth after it through SubWord alone.
    constexpr std::size_t nk = 8;
    for (std::size_t i = 0; i < nk; ++i)
        ek[i] = Load32(key + 4 * i);
    u8 rcon = 1;
    for (std::size_t i = nk; i < kScheduleWords; ++i) {
        u32 temp = ek[i - 1];
        if (i % nk == 0) {
            // In this byte order RotWord is a rotation left by 24: 0x04030201 becomes 0x01040302.
            // The round constant goes into row 0, the lowest byte.
            temp = SubWord(Rotl32(temp, 24)) ^ rcon;
            // Multiples of 8 from 8 to 112 give fourteen constants, so plain doubling would
            // overflow a byte: the one after 0x80 is 0x1b.
            rcon = Mul(rcon, 2);
        } else if (i % nk == 4) {
            temp = SubWord(temp);
        }
        ek[i] = ek[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse order, the inner ones
    // through InvMixColumns.
    for (int round = 0; round <= kRounds; ++round) {
        for (std::size_t j = 0; j < 8; ++j) {
            // Round 0 of dk takes words 112 to 119 of ek. The inner decryption rounds mix the
            // columns before adding the key, so those keys must be mixed too; the first and last
            // keys are added without mixing after them.
            const u32 w = ek[static_cast<std::size_t>(kRounds - round) * 8 + j];
            dk[static_cast<std::size_t>(round) * 8 + j] =
                round == 0 || round == kRounds ? w : InvMixColumn(w);
        }
    }
}

bool Rijndael256::AesNiAvailable() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool available = [] {
        __builtin_cpu_init();
        // Besides the AES rounds, the other engine needs the byte shuffle of SSSE3 and the byte
        // blend of SSE4.1.
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3") &&
               __builtin_cpu_supports("sse4.1");
    }();
    return available;
#else
    return false;
#endif
}

void Rijndael256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    EncryptEach(in, out, 1, kZeroBlock);
}

void Rijndael256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    DecryptEach(in, out, 1, kZeroBlock);
}

void Rijndael256::EncryptEach(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                              const std::uint8_t* iv) const {
    if (engine == Engine::AesNi) {
        rijndael_detail::AesNiEncryptEach(ek.data(), in, out, count, iv);
        return;
    }
    // A count of 0 writes nothing. The buffers may coincide but not overlap in part: with out 32
    // bytes past in, block 0 would overwrite block 1 before it is read.
    for (std::size_t i = 0; i < count; ++i)
        PortableEncrypt(ek.data(), in + i * kBlockBytes, out + i * kBlockBytes, iv);
}

void Rijndael256::DecryptEach(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                              const std::uint8_t* iv) const {
    if (engine == Engine::AesNi) {
        rijndael_detail::AesNiDecryptEach(dk.data(), in, out, count, iv);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        PortableDecrypt(dk.data(), in + i * kBlockBytes, out + i * kBlockBytes, iv);
}

} // namespace zarpine
