#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "src/core/log_lines.h"
#include "src/drive/drive.h"
#include "tests/support/log_capture.h"

namespace {

namespace logline = qvx::logline;

using qvx::ReSampleMix;
using Texts = std::vector<std::string>;

TEST(ReSampleMix, EqualRatesAddTheSourceAndLeaveTheRest) {
    const std::vector<float> src{1, 2, 3};
    std::vector<float> dest{10, 10, 10, 10};
    qvxtest::ClearLog();
    // The destination count 99 exceeds the 4-element buffer: with equal rates and no peak
    // requested, the 3 source samples alone set how much is touched. The second call passes 0 and
    // still adds, giving 11 + 1 = 12.
    ReSampleMix(src.data(), dest.data(), 3, 99, 24000, 24000);
    EXPECT_EQ(dest, (std::vector<float>{11, 12, 13, 10}));
    EXPECT_EQ(qvxtest::LogTexts(),
              (Texts{"oldSampleRate = 24000, newSampleRate = 24000", logline::kMixEqualRates}));
    ReSampleMix(src.data(), dest.data(), 3, 0, 24000, 24000);
    EXPECT_EQ(dest, (std::vector<float>{12, 14, 16, 10}));
}

TEST(ReSampleMix, UpsamplingInterpolatesAndClampsAtTheLastSample) {
    const std::vector<float> src{1, 3, 7};
    std::vector<float> dest(6, 0.0f);
    qvxtest::ClearLog();
    // The step is 24000 / 48000 = 0.5, so position 1.5 gives (3 + 7) / 2 = 5. Position 2.5 lies
    // past the last index, 2, and takes 7.
    ReSampleMix(src.data(), dest.data(), 3, 6, 24000, 48000);
    EXPECT_EQ(dest, (std::vector<float>{1, 2, 3, 5, 7, 7}));
    EXPECT_EQ(qvxtest::LogTexts()[1], logline::kMixOtherRates);
}

TEST(ReSampleMix, DownsamplingPicksEveryThirdSample) {
    std::vector<float> src;
    for (int i = 0; i < 9; ++i) src.push_back(static_cast<float>(i * i));
    std::vector<float> dest(3, 0.0f);
    // The step is 3, so positions 0, 3 and 6 are read unaveraged. Squares make a neighbouring pick
    // visible.
    ReSampleMix(src.data(), dest.data(), 9, 3, 24000, 8000);
    EXPECT_EQ(dest, (std::vector<float>{0, 9, 36}));
}

// The peak the mixer reports is that of the whole destination span after the
// mix, whichever path served it, and asking for it changes no sample.
TEST(ReSampleMix, ReportsThePeakOfTheMixedSpanOnEveryPath) {
    const struct {
        const char *path;
        int32_t count;
        uint32_t destCount;
        int32_t oldRate, newRate;
    } cases[] = {
        {"equal rates, span longer than the source", 5, 9, 24000, 24000},
        {"every position inside", 40, 237, 8000, 48000},
        {"positions past the end held", 10, 40, 24000, 8000},
        {"no source samples", 0, 12, 24000, 48000},
    };
    for (const auto &c : cases) {
        std::vector<float> src(static_cast<size_t>(c.count));
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>((i * 7) % 11) - 5.0f;
        std::vector<float> dest(c.destCount);
        for (size_t i = 0; i < dest.size(); ++i) dest[i] = static_cast<float>((i * 5) % 13) * 0.25f - 1.5f;
        dest[c.destCount - 1] = -9.5f;  // the peak sits in the last sample, after any mixed ones
        std::vector<float> plain = dest;
        ReSampleMix(src.data(), plain.data(), c.count, c.destCount, c.oldRate, c.newRate);
        // An absolute peak cannot be negative, so -1 would reveal a peak that was never written.
        float peak = -1.0f;
        ReSampleMix(src.data(), dest.data(), c.count, c.destCount, c.oldRate, c.newRate, &peak);
        EXPECT_EQ(dest, plain) << c.path;
        float expected = 0.0f;
        for (float x : plain) expected = std::max(expected, std::fabs(x));
        EXPECT_EQ(peak, expected) << c.path;
    }
}

}  // namespace
