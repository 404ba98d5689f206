#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "src/drive/drive.h"

namespace {

using qvx::ZeroPhaseLowPass;

TEST(ZeroPhaseLowPass, SingleSampleAndCountZero) {
    const float b = 0.87730575f;  // pole at 24000 Hz
    float s = 2.0f;
    ZeroPhaseLowPass(&s, 1, 24000);
    EXPECT_EQ(s, (1.0f - b) * ((1.0f - b) * 2.0f));
    float untouched = 5.0f;
    ZeroPhaseLowPass(&untouched, 0, 24000);
    EXPECT_EQ(untouched, 5.0f);
}

TEST(ZeroPhaseLowPass, PoleAtEachRate) {
    // The pole shows in the last sample of a two-sample impulse response:
    // forward (g, b g), backward from the end gives g * (b g).
    const struct {
        int32_t fs;
        float b;
    } cases[] = {{24000, 0.87730575f}, {48000, 0.93664604f}, {8000, 0.67523193f}};
    for (const auto &c : cases) {
        float s[2] = {1.0f, 0.0f};
        ZeroPhaseLowPass(s, 2, c.fs);
        const float g = 1.0f - c.b;
        EXPECT_EQ(s[1], g * (c.b * (g * 1.0f)) + c.b * 0.0f) << c.fs;
    }
}

TEST(ZeroPhaseLowPass, ConstantSpanKeepsItsMiddleAndAttenuatesTheEnds) {
    std::vector<float> s(2000, 1.0f);
    ZeroPhaseLowPass(s.data(), 2000, 24000);
    EXPECT_NEAR(s[1000], 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s[1999], 1.0f - 0.87730575f);
    EXPECT_NEAR(s[0], 1.0f / (1.0f + 0.87730575f), 1e-5f);
}

// Forward and backward together shift no phase: an impulse far from both
// ends comes out symmetric about it, peaking where it was. A single pass, or
// two in the same direction, would lean to one side.
TEST(ZeroPhaseLowPass, ImpulseResponseIsSymmetricAboutTheImpulse) {
    for (int32_t fs : {8000, 24000, 48000}) {
        std::vector<float> s(4001, 0.0f);
        s[2000] = 1.0f;
        ZeroPhaseLowPass(s.data(), static_cast<int32_t>(s.size()), fs);
        for (size_t k = 1; k < 200; ++k) {
            ASSERT_LT(s[2000 + k], s[2000]) << fs;
            ASSERT_NEAR(s[2000 + k], s[2000 - k], 1e-6f * s[2000]) << fs << " at " << k;
        }
    }
}

}  // namespace
