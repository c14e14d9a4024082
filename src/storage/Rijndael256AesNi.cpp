// Rijndael-256 on the processor's AES round instructions. This file is built
// with -maes -mssse3 -msse4.1 and runs only after the run-time check in
// Rijndael256::AesNiAvailable(), so it uses nothing but intrinsics.
//
// The 256-bit state is kept as two 128-bit halves (columns 0-3 and 4-7). AESENC
// does ShiftRows of a 4-column state, SubBytes, MixColumns and AddRoundKey on
// one half. Before each round a byte blend picks, for each half, the bytes the
// 8-column ShiftRows (shifts 0, 1, 3, 4) brings into it, and a byte shuffle
// places them so that AESENC's own 4-column ShiftRows lands every byte where
// the 8-column one would. Decryption does the same with AESDEC and the
// equivalent inverse cipher's round keys.
#include "storage/Rijndael256.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace zarpine::rijndael_detail {

namespace {

using u8 = std::uint8_t;

constexpr int kRounds = 14;
constexpr int kShift[4] = {0, 1, 3, 4};

// Blend and shuffle masks for the half `half` (0 or 1). Byte q of the blended
// half comes from the other half when blend[q] has its top bit set; byte p of
// the input to the AES round is byte shuffle[p] of the blended half.
struct HalfMasks {
    u8 blend[16];
    u8 shuffle[16];
};

constexpr HalfMasks MakeMasks(bool decrypt, int half) {
    HalfMasks m{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Column of the 8-column state that must end at (r, column) after
            // the full ShiftRows: the AES instruction shifts row r by r within
            // the half, so feed it the byte it will move there.
            const int column = decrypt ? (c + r) % 4 + 4 * half : (c - r + 4) % 4 + 4 * half;
            const int source = decrypt ? (column + 8 - kShift[r]) % 8 : (column + kShift[r]) % 8;
            const int q = 4 * (source % 4) + r;
            const bool fromOther = (source / 4) != half;
            m.blend[q] = fromOther ? 0x80 : 0x00;
            m.shuffle[4 * c + r] = static_cast<u8>(q);
        }
    }
    return m;
}

// The trick rests on two facts of this block length: in each half every byte
// position is used exactly once, and both halves need the same masks (each
// blending in from the other half). Checked here rather than assumed.
constexpr bool MasksAreUsable(bool decrypt) {
    const HalfMasks a = MakeMasks(decrypt, 0);
    const HalfMasks b = MakeMasks(decrypt, 1);
    bool seen[16] = {};
    for (int p = 0; p < 16; ++p) {
        if (seen[a.shuffle[p]])
            return false;
        seen[a.shuffle[p]] = true;
        if (a.shuffle[p] != b.shuffle[p] || a.blend[p] != b.blend[p])
            return false;
    }
    return true;
}
static_assert(MasksAreUsable(false) && MasksAreUsable(true));

constexpr HalfMasks kEncrypt = MakeMasks(false, 0);
constexpr HalfMasks kDecrypt = MakeMasks(true, 0);

inline __m128i Load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

inline void Store(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// Both directions share the shape; Op selects AESENC or AESDEC.
struct Enc {
    static __m128i Round(__m128i x, __m128i k) { return _mm_aesenc_si128(x, k); }
    static __m128i Last(__m128i x, __m128i k) { return _mm_aesenclast_si128(x, k); }
};
struct Dec {
    static __m128i Round(__m128i x, __m128i k) { return _mm_aesdec_si128(x, k); }
    static __m128i Last(__m128i x, __m128i k) { return _mm_aesdeclast_si128(x, k); }
};

// N blocks side by side, so the AES unit's latency is hidden; the block loops
// are unrolled so that the states stay in registers.
template <typename Op, int N, bool XorBefore>
inline void Blocks(const __m128i* rk, const u8* in, u8* out, __m128i iv0, __m128i iv1, __m128i blend,
                   __m128i shuffle) {
    __m128i a[N];
    __m128i b[N];
#pragma GCC unroll 8
    for (int n = 0; n < N; ++n) {
        a[n] = Load(in + 32 * n);
        b[n] = Load(in + 32 * n + 16);
        if constexpr (XorBefore) {
            a[n] = _mm_xor_si128(a[n], iv0);
            b[n] = _mm_xor_si128(b[n], iv1);
        }
        a[n] = _mm_xor_si128(a[n], rk[0]);
        b[n] = _mm_xor_si128(b[n], rk[1]);
    }
    for (int round = 1; round < kRounds; ++round) {
        const __m128i k0 = rk[2 * round];
        const __m128i k1 = rk[2 * round + 1];
#pragma GCC unroll 8
        for (int n = 0; n < N; ++n) {
            const __m128i x = _mm_shuffle_epi8(_mm_blendv_epi8(a[n], b[n], blend), shuffle);
            const __m128i y = _mm_shuffle_epi8(_mm_blendv_epi8(b[n], a[n], blend), shuffle);
            a[n] = Op::Round(x, k0);
            b[n] = Op::Round(y, k1);
        }
    }
    const __m128i k0 = rk[2 * kRounds];
    const __m128i k1 = rk[2 * kRounds + 1];
#pragma GCC unroll 8
    for (int n = 0; n < N; ++n) {
        const __m128i x = _mm_shuffle_epi8(_mm_blendv_epi8(a[n], b[n], blend), shuffle);
        const __m128i y = _mm_shuffle_epi8(_mm_blendv_epi8(b[n], a[n], blend), shuffle);
        a[n] = Op::Last(x, k0);
        b[n] = Op::Last(y, k1);
        if constexpr (!XorBefore) {
            a[n] = _mm_xor_si128(a[n], iv0);
            b[n] = _mm_xor_si128(b[n], iv1);
        }
        Store(out + 32 * n, a[n]);
        Store(out + 32 * n + 16, b[n]);
    }
}

template <typename Op, bool XorBefore>
void Each(const std::uint32_t* schedule, const HalfMasks& masks, const u8* in, u8* out, std::size_t count,
          const u8* iv) {
    __m128i rk[2 * (kRounds + 1)];
    for (int i = 0; i < 2 * (kRounds + 1); ++i)
        rk[i] = Load(schedule + 4 * i);
    const __m128i blend = Load(masks.blend);
    const __m128i shuffle = Load(masks.shuffle);
    const __m128i iv0 = Load(iv);
    const __m128i iv1 = Load(iv + 16);
    constexpr int kWide = 4;
    std::size_t i = 0;
    for (; i + kWide <= count; i += kWide)
        Blocks<Op, kWide, XorBefore>(rk, in + 32 * i, out + 32 * i, iv0, iv1, blend, shuffle);
    for (; i < count; ++i)
        Blocks<Op, 1, XorBefore>(rk, in + 32 * i, out + 32 * i, iv0, iv1, blend, shuffle);
}

} // namespace

void AesNiEncryptEach(const std::uint32_t* ek, const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                      const std::uint8_t* iv) {
    Each<Enc, true>(ek, kEncrypt, in, out, count, iv);
}

void AesNiDecryptEach(const std::uint32_t* dk, const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                      const std::uint8_t* iv) {
    Each<Dec, false>(dk, kDecrypt, in, out, count, iv);
}

} // namespace zarpine::rijndael_detail

#else

namespace zarpine::rijndael_detail {

// No AES instructions on this processor family; AesNiAvailable() is false.
void AesNiEncryptEach(const std::uint32_t*, const std::uint8_t*, std::uint8_t*, std::size_t,
                      const std::uint8_t*) {}
void AesNiDecryptEach(const std::uint32_t*, const std::uint8_t*, std::uint8_t*, std::size_t,
                      const std::uint8_t*) {}

} // namespace zarpine::rijndael_detail

#endif
