/*
 * Checks the 16-bit samples made by Tone::Samples: their number, the pitch of each tone, the
 * silence between tones and the bounds on extreme arguments. The pitch is measured by counting
 * zero crossings.
 */
#include "platform/Tone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using zarpine::Tone;

namespace {

// The low byte comes first. Without the casts to unsigned, a low byte above 0x7F would be
// sign-extended and spoil the high one; FE FF gives -2.
std::int16_t SampleAt(const QByteArray& pcm, int i) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(pcm[2 * i]) |
                                     (static_cast<std::uint8_t>(pcm[2 * i + 1]) << 8));
}

// Rising zero crossings in [from, to): one per period.
int Periods(const QByteArray& pcm, int from, int to) {
    int periods = 0;
    for (int i = from + 1; i < to; ++i) {
        if (SampleAt(pcm, i - 1) < 0 && SampleAt(pcm, i) >= 0)
            ++periods;
    }
    return periods;
}

} // namespace

TEST(Tone, SamplesHoldTheToneAndThePauses) {
    struct Case {
        int hz, ms, count, pauseMs;
    };
    for (const Case c : {Case{500, 500, 1, 0}, Case{500, 500, 3, 100}, Case{1000, 20, 2, 10}}) {
        const QByteArray pcm = Tone::Samples(c.hz, c.ms, c.count, c.pauseMs);
        const int tone = Tone::kSampleRate * c.ms / 1000;
        const int pause = Tone::kSampleRate * c.pauseMs / 1000;
        // Pauses stand only between tones: three tones have two.
        ASSERT_EQ(pcm.size(), 2 * (c.count * tone + (c.count - 1) * pause)) << c.hz;
        for (int n = 0; n < c.count; ++n) {
            const int start = n * (tone + pause);
            // 500 Hz for 500 ms is 250 periods. The rise from the zero at the start has no
            // negative sample before it, so one may be missing.
            EXPECT_NEAR(Periods(pcm, start, start + tone), c.hz * c.ms / 1000, 1) << c.hz << " tone " << n;
            EXPECT_EQ(std::abs(SampleAt(pcm, start)), 0) << "fades in";
            if (n + 1 < c.count) {
                for (int i = start + tone; i < start + tone + pause; ++i)
                    ASSERT_EQ(SampleAt(pcm, i), 0);
            }
        }
    }
}

TEST(Tone, AbsurdValuesStayBounded) {
    EXPECT_TRUE(Tone::Samples(500, -5).isEmpty());
    // 1000 seconds are cut to ten, at two bytes a sample.
    EXPECT_EQ(Tone::Samples(500, 1000000).size(), 2 * Tone::kSampleRate * 10);
    EXPECT_TRUE(Tone::Samples(500, 100, -1).isEmpty());
}
