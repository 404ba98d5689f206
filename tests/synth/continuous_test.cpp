#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "tests/support/fixtures.h"
#include "src/synth/synth.h"

namespace {

using qvx::FadeInOut;
using qvx::GenContinuous;

// A profile whose continuous mapping gives freqHz whatever the sharpness.
std::unique_ptr<DevPara> ConstantFrequency(int32_t freqHz) {
    auto d = qvxtest::GridProfile(false);
    d->contFreqLo = d->contFreqHi = freqHz;
    return d;
}

struct Sweep {
    int32_t length;
    std::vector<float> buf;
};

Sweep Generate(const DevPara &d, int32_t fs, int32_t maxLen, float intensity = 1.0f) {
    CvPara cv{};
    cv.fs = fs;
    const HapEvent event{0.0f, 1.0f, 1.0f, intensity, 0.5f, {}};
    realIS = RealIS{};
    realIS.contFreq = static_cast<float>(d.contFreqLo);
    Sweep s{0, std::vector<float>(static_cast<size_t>(maxLen), 0.0f)};
    const qvx::CurveSet curves(&cv);
    const qvx::RenderContext ctx = qvxtest::StageContext(&d, &realIS, &isAWave, &curves, fs);
    s.length = GenContinuous(&ctx, &event, maxLen, s.buf.data());
    return s;
}

TEST(GenContinuous, ConstantSweepIsTrimmedToItsLastZeroCrossing) {
    const auto d = ConstantFrequency(100);
    const Sweep at24k = Generate(*d, 24000, 2400);
    EXPECT_EQ(at24k.length, 2041);  // 9 periods of 240, trimLen 119
    EXPECT_NE(at24k.buf[2040], 0.0f);
    for (int i = 2041; i < 2400; ++i) ASSERT_EQ(at24k.buf[i], 0.0f) << i;
    // One sinf per sample with the period's phase: the first period is a plain sine.
    const float w = static_cast<float>(6.28318530718 / 24000.0);
    EXPECT_EQ(at24k.buf[60], realIS.contAmp * sinf(((w * (0.0f * 0.25f + 100.0f)) * 60.0f) + 0.0f));

    const Sweep at8k = Generate(*d, 8000, 800);
    EXPECT_EQ(at8k.length, 720);  // phase wraps to ~1.7e-7: nothing trimmed
}

TEST(GenContinuous, NothingFitsWhenTheFirstPeriodReachesTheEnd) {
    const auto d = ConstantFrequency(100);
    for (int32_t maxLen : {240, 100, 1}) {
        const Sweep s = Generate(*d, 24000, maxLen);
        EXPECT_EQ(s.length, 0) << maxLen;
        EXPECT_EQ(s.buf, std::vector<float>(static_cast<size_t>(maxLen), 0.0f));
    }
}

TEST(GenContinuous, NegativeIntensityInvertsTheSweep) {
    const auto d = ConstantFrequency(100);
    const Sweep up = Generate(*d, 24000, 2400, 0.7f);
    const Sweep down = Generate(*d, 24000, 2400, -0.7f);
    ASSERT_EQ(up.length, down.length);
    for (int i = 0; i < up.length; ++i) ASSERT_EQ(down.buf[i], -up.buf[i]) << i;
    EXPECT_EQ(realIS.intensity, -0.7f);
}

TEST(GenContinuous, CurvesAreSampledAtPeriodEndsOnly) {
    // At a constant 100 Hz the periods end every 10 ms. A dip of the intensity
    // curve to 0 that lies strictly inside one period never reaches the
    // output: the amplitude ramps between the values at the period ends.
    const auto d = ConstantFrequency(100);
    std::vector<float> times(QVX_CURVE_SLOTS, 0.0f), values(QVX_CURVE_SLOTS, 0.0f);
    const float dipTimes[] = {0.0f, 0.014f, 0.015f, 0.016f, 1.0f};
    const float dipValues[] = {1.0f, 1.0f, 0.0f, 1.0f, 1.0f};
    std::copy(std::begin(dipTimes), std::end(dipTimes), times.begin());
    std::copy(std::begin(dipValues), std::end(dipValues), values.begin());
    CvPara cv{};
    cv.fs = 24000;
    cv.intsyCurveNum = 1;
    cv.intsyTime = times.data();
    cv.intsyValue = values.data();
    const HapEvent event{0.0f, 1.0f, 1.0f, 1.0f, 0.5f, {}};
    realIS = RealIS{};
    realIS.contFreq = 100.0f;
    std::vector<float> dipped(2400, 0.0f);
    const qvx::CurveSet curves(&cv);
    const qvx::RenderContext ctx = qvxtest::StageContext(d.get(), &realIS, &isAWave, &curves);
    const int32_t len = GenContinuous(&ctx, &event, 2400, dipped.data());
    const Sweep plain = Generate(*d, 24000, 2400);
    EXPECT_EQ(len, plain.length);
    EXPECT_EQ(dipped, plain.buf);
    // Moving the dip onto a period end (20 ms) does reach it.
    times[1] = 0.019f;
    times[2] = 0.020f;
    times[3] = 0.021f;
    std::vector<float> atEnd(2400, 0.0f);
    realIS = RealIS{};
    realIS.contFreq = 100.0f;
    const qvx::CurveSet moved(&cv);
    const qvx::RenderContext movedCtx = qvxtest::StageContext(d.get(), &realIS, &isAWave, &moved);
    GenContinuous(&movedCtx, &event, 2400, atEnd.data());
    EXPECT_NE(atEnd, plain.buf);
    EXPECT_EQ(atEnd[480], 0.0f);  // the period starting at 20 ms opens at amplitude 0
}

int32_t FadeLength(int32_t len, int32_t fs, bool bankMode) {
    const auto d = qvxtest::GridProfile(bankMode);
    std::vector<float> buf(static_cast<size_t>(len), 1.0f);
    FadeInOut(buf.data(), len, fs, d.get());
    // Index fadeLen is the first sample after the fade-in that keeps gain 1.
    for (int32_t i = 1; i < len; ++i) {
        if (buf[i] == 1.0f) {
            EXPECT_EQ(buf[0], 0.0f);
            EXPECT_EQ(buf[len - i], 1.0f);  // fade-out starts at gain 1 ...
            EXPECT_GT(buf[len - 1], 0.0f);  // ... and stays above 0
            EXPECT_LT(buf[len - 1], 1.0f);
            return i;
        }
    }
    return 0;
}

TEST(FadeInOut, RampLengths) {
    const struct {
        int32_t len, fs;
        bool bankMode;
        int32_t fadeLen;
    } cases[] = {{1000, 24000, false, 480}, {960, 24000, false, 480}, {100, 24000, false, 50},
                 {14, 24000, false, 6},     {14, 8000, false, 7},     {5000, 8000, false, 160},
                 {15, 24000, false, 7},  // an odd length halves in single precision: 7.5 samples
                 {1000, 24000, true, 500},  {5000, 24000, true, 1920}};
    for (const auto &c : cases) {
        EXPECT_EQ(FadeLength(c.len, c.fs, c.bankMode), c.fadeLen) << c.len << " at " << c.fs;
    }
}

TEST(FadeInOut, TooShortForARamp) {
    const auto d = qvxtest::GridProfile(false);
    float one = 0.5f;
    FadeInOut(&one, 1, 24000, d.get());
    EXPECT_EQ(one, 0.5f);
    FadeInOut(&one, 0, 24000, d.get());
    EXPECT_EQ(one, 0.5f);
}

}  // namespace
