#include <gtest/gtest.h>

#include <vector>

#include "src/core/log_lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "src/synth/synth.h"

namespace {

namespace logline = qvx::logline;

using qvx::AwaveReSample;

constexpr int32_t kIndex = 3;  // 160 Hz in the test bank

std::vector<float> Resample(const DevPara &d, int32_t waveClass, int32_t awaveLen, float newFreq,
                            float limit) {
    RealIS realIS{};
    realIS.transFreq = newFreq;
    realIS.limit = limit;
    const qvx::RenderContext ctx = qvxtest::StageContext(&d, &realIS, &waveClass);
    // Starting from zeros lets the tests see whether anything was written past the wave.
    std::vector<float> scratch(960, 0.0f);
    // The capture is shared, so clearing here leaves only this call's lines for the test to read.
    qvxtest::ClearLog();
    AwaveReSample(&ctx, scratch.data(), awaveLen, kIndex);
    return scratch;
}

TEST(AwaveReSample, BankModeCopiesTheStoredWaveTimesLimit) {
    const auto d = qvxtest::GridProfile(true);
    const int32_t len = static_cast<int32_t>(d->awaveLen[1][kIndex]);
    const std::vector<float> s = Resample(*d, 1, len, 999.0f, 0.5f);
    for (int i = 0; i < len; ++i) ASSERT_EQ(s[i], d->awaveBank[1][kIndex][i] * 0.5f) << i;
    for (int i = len; i < 960; ++i) ASSERT_EQ(s[i], 0.0f) << i;
    EXPECT_EQ(qvxtest::LogTexts(),
              (std::vector<std::string>{"oldSampleRate = 24000, newSampleRate = 24000",
                                        logline::kMixEqualRates,
                                        logline::kStoredWave}));
}

TEST(AwaveReSample, NativeFrequencyTakesTheEqualRatePath) {
    const auto d = qvxtest::GridProfile(false);
    const int32_t len = static_cast<int32_t>(d->awaveLen[0][kIndex]);
    const std::vector<float> s = Resample(*d, 0, len, 160.0f, 2.0f);
    for (int i = 0; i < len; ++i) ASSERT_EQ(s[i], d->awaveBank[0][kIndex][i] * 2.0f) << i;
    EXPECT_EQ(qvxtest::LogTexts().back(),
              "AwaveReSample - XXXXXXX!!!!!!, OldFreq: 160.000000, NewFreq: 160.000000");
}

TEST(AwaveReSample, HalfTheFrequencyStretchesByTwo) {
    const auto d = qvxtest::GridProfile(false);
    const int32_t len = static_cast<int32_t>(d->awaveLen[2][kIndex]);
    const std::vector<float> s = Resample(*d, 2, 2 * len, 80.0f, 1.0f);
    EXPECT_EQ(qvxtest::LogTexts()[0], "oldSampleRate = 24000, newSampleRate = 48000");
    for (int j = 0; j < len; ++j) ASSERT_EQ(s[2 * j], d->awaveBank[2][kIndex][j]) << j;
    // Compressing (above the native frequency) takes every other stored sample.
    const std::vector<float> c = Resample(*d, 2, len / 2, 320.0f, 1.0f);
    for (int j = 0; j < len / 2; ++j) ASSERT_EQ(c[j], d->awaveBank[2][kIndex][2 * j]) << j;
}

TEST(AwaveReSample, ZeroLimitOrZeroLengthLeavesSilence) {
    const auto d = qvxtest::GridProfile(false);
    EXPECT_EQ(Resample(*d, 0, 150, 160.0f, 0.0f), std::vector<float>(960, 0.0f));
    auto empty = qvxtest::GridProfile(false);
    empty->awaveLen[0][kIndex] = 0.0f;
    EXPECT_EQ(Resample(*empty, 0, 0, 160.0f, 1.0f), std::vector<float>(960, 0.0f));
}

}  // namespace
