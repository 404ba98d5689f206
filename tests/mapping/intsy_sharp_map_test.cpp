#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "src/mapping/mapping.h"
#include "tests/support/fixtures.h"

namespace {

using qvx::MapIntsySharp;

class MapIntsySharpTest : public ::testing::Test {
  protected:
    // The profile is built anew for each test, so a test may change its fields freely before
    // mapping.
    void SetUp() override { profile = qvxtest::GridProfile(false); }
    // Starts from a zeroed RealIS; use MapInto where values from an earlier mapping have to
    // survive.
    RealIS Map(bool continuous, float intensity, float sharpness) {
        RealIS r{};
        MapInto(&r, continuous, intensity, sharpness);
        return r;
    }
    void MapInto(RealIS *r, bool continuous, float intensity, float sharpness) {
        // The context refers to r and waveClass by address, so a test picks the limit row by
        // setting waveClass before it maps.
        const qvx::RenderContext ctx = qvxtest::StageContext(profile.get(), r, &waveClass);
        MapIntsySharp(&ctx, continuous, intensity, sharpness);
    }
    std::unique_ptr<DevPara> profile;
    int32_t waveClass = 0;  // the transient's limitTable row
};

// With bounds of 100 and 300 Hz, sharpness 0.5 gives 100 * 3^0.5 = 173.205, rounded to 173.21.
TEST_F(MapIntsySharpTest, FrequencyIsGeometricAndRoundedToHundredths) {
    EXPECT_EQ(Map(false, 1.0f, 0.5f).transFreq, 173.21f);
    EXPECT_EQ(Map(false, 1.0f, 1.0f).transFreq, 300.0f);
    EXPECT_EQ(Map(false, 1.0f, 0.0f).transFreq, 100.0f);
    EXPECT_EQ(Map(true, 1.0f, 0.5f).contFreq, 173.21f);
}

TEST_F(MapIntsySharpTest, SharpnessSignIsDiscarded) {
    const RealIS r = Map(false, 1.0f, -0.4f);
    EXPECT_EQ(r.sharpness, 0.4f);
    EXPECT_EQ(r.transFreq, Map(false, 1.0f, 0.4f).transFreq);
}

// The amplitudes fit 1 - sqrt(1 - i) on the magnitude, with the sign put back: 1 - sqrt(0.5) =
// 0.29289323. An intensity of 0.000001 comes out as exactly zero in both fields.
TEST_F(MapIntsySharpTest, AmplitudeShapeAndSign) {
    const struct {
        float intensity;
        float amp;
        float mapped;
    } cases[] = {
        {1.0f, 1.0f, 1.0f},
        {0.5f, 0.29289323f, 0.5f},
        {-0.5f, -0.29289323f, -0.5f},
        {0.0f, 0.0f, 0.0f},
        {0.000001f, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        const RealIS r = Map(false, c.intensity, 0.5f);
        EXPECT_EQ(r.transAmp, c.amp) << c.intensity;
        EXPECT_EQ(r.intensity, c.mapped) << c.intensity;
    }
}

TEST_F(MapIntsySharpTest, GainAndExponentLaw) {
    profile->transIntsyGain = 2.0f;
    profile->transIntsyExp = 0.5f;
    // (2 * 0.25) * 0.25^-0.5 = 1
    EXPECT_EQ(Map(false, 0.25f, 0.0f).intensity, 1.0f);
}

// At full intensity the shape contributes 1, so contAmp equals contGain up to its sign. The gain
// falls with sharpness, from 1 at 0 to 0.9 at 0.5.
TEST_F(MapIntsySharpTest, ContinuousAmplitudeCarriesTheGain) {
    const RealIS r = Map(true, 1.0f, 0.0f);
    EXPECT_EQ(r.contGain, 1.0f);
    EXPECT_EQ(r.contAmp, 1.0f);
    const RealIS half = Map(true, -1.0f, 0.5f);
    EXPECT_EQ(half.contAmp, -half.contGain);
    EXPECT_FLOAT_EQ(half.contGain, 0.9f);
}

// Table entries are 0.1 of sharpness apart, so 0.25 falls midway between entries 2 and 3 and gives
// their mean.
TEST_F(MapIntsySharpTest, LimitInterpolatesTheClassRow) {
    waveClass = 2;
    const float *row = profile->limitTable[2];
    EXPECT_FLOAT_EQ(Map(false, 1.0f, 0.25f).limit, (row[2] + row[3]) / 2.0f);
    EXPECT_FLOAT_EQ(Map(false, 1.0f, 1.0f).limit, row[10]);
    profile->transSharpHi = 1.1f;  // mapped sharpness 1.1 extrapolates from entries 9 and 10
    EXPECT_FLOAT_EQ(Map(false, 1.0f, 1.0f).limit, row[10] + (row[10] - row[9]));
}

TEST_F(MapIntsySharpTest, BankModeTakesAStoredLimit) {
    profile = qvxtest::GridProfile(true);
    waveClass = 1;
    // Frequency mode would blend entries 2 and 3 here; bank mode returns entry 2 as stored.
    profile->WaveNum = 10;
    // 0.25 lies between grid points; bin 2 of ten holds 2.5.
    EXPECT_EQ(Map(false, 1.0f, 0.25f).limit, profile->limitTable[1][2]);
}

// The numbers 1 to 6 are markers: a mapping that wrote or cleared the other variant's fields would
// replace them.
TEST_F(MapIntsySharpTest, EachVariantLeavesTheOthersFields) {
    RealIS r{};
    r.contFreq = 1;
    r.contAmp = 2;
    r.contGain = 3;
    MapInto(&r, false, 0.5f, 0.5f);
    EXPECT_EQ(r.contFreq, 1);
    EXPECT_EQ(r.contAmp, 2);
    EXPECT_EQ(r.contGain, 3);
    r.transFreq = 4;
    r.transAmp = 5;
    r.limit = 6;
    MapInto(&r, true, 0.5f, 0.5f);
    EXPECT_EQ(r.transFreq, 4);
    EXPECT_EQ(r.transAmp, 5);
    EXPECT_EQ(r.limit, 6);
}

// The last step of the frequency mapping gives the bits of h / 100 in double
// rounded to single: every h up to 2^20 in magnitude (frequencies to
// 10 kHz), a stride across the whole range, and its ends.
TEST(FromHundredths, IsTheDoubleQuotientRoundedToSingle) {
    // Comparing bits is stricter than comparing floats, for which -0 and 0 are equal.
    const auto check = [](int32_t h) {
        const float got = qvx::FromHundredths(h);
        const float expected = static_cast<float>(static_cast<double>(h) / 100.0);
        return std::memcmp(&got, &expected, sizeof got) == 0;
    };
    // Failures are counted and asserted once, as the loops make over three million checks.
    int64_t failures = 0;
    for (int32_t h = -(1 << 20); h <= (1 << 20); ++h) failures += !check(h);
    // The counter is 64 bits wide because a 32-bit one would overflow when stepping past
    // INT32_MAX. The stride's last value is 2303 short of that end, hence the separate check after
    // the loop.
    for (int64_t h = INT32_MIN; h <= INT32_MAX; h += 4099) failures += !check(static_cast<int32_t>(h));
    failures += !check(INT32_MAX);
    EXPECT_EQ(failures, 0);
}

// A memo kept across mappings gives the bits of mapping afresh, while the
// frequency bounds change under it (the ratio 1 included, which the fresh
// memo holds), the variants alternate and the sharpness jumps back and forth.
TEST_F(MapIntsySharpTest, MemoGivesTheBitsOfMappingAfresh) {
    const struct {
        bool continuous;
        int32_t freqLo, freqHi;
        float intensity, sharpness;
    } steps[] = {
        {true, 150, 150, 0.7f, 0.3f},  {true, 150, 190, 0.7f, 0.3f},
        {false, 120, 220, 0.5f, 0.9f}, {true, 150, 190, 0.8f, 0.95f},
        {true, 150, 190, 0.8f, 0.05f}, {true, 100, 300, 1.0f, -0.55f},
        {false, 100, 300, 0.2f, 0.0f}, {true, 100, 300, 1.0f, 1.0f},
        {true, 150, 190, 0.6f, NAN},   {true, 150, 190, 0.6f, 0.5f},
    };
    // Declared outside the loop so that each step meets what the steps before it left in the memo.
    qvx::MappingMemo memo;
    for (const auto &step : steps) {
        // Only the bounds of the variant being mapped change; the other variant keeps those of its
        // own last step.
        int32_t *lo = step.continuous ? &profile->contFreqLo : &profile->transFreqLo;
        int32_t *hi = step.continuous ? &profile->contFreqHi : &profile->transFreqHi;
        *lo = step.freqLo;
        *hi = step.freqHi;
        // Both start zeroed, so fields this variant does not write compare equal too.
        RealIS fresh{}, memoised{};
        MapInto(&fresh, step.continuous, step.intensity, step.sharpness);
        qvx::RenderContext ctx = qvxtest::StageContext(profile.get(), &memoised, &waveClass);
        ctx.mappingMemo = &memo;
        MapIntsySharp(&ctx, step.continuous, step.intensity, step.sharpness);
        // The NaN step needs a bit comparison, and the step after it shows that a NaN sharpness
        // does not spoil the memo.
        EXPECT_EQ(std::memcmp(&fresh, &memoised, sizeof fresh), 0)
            << step.freqLo << ".." << step.freqHi << " sharpness " << step.sharpness;
    }
}

}  // namespace
