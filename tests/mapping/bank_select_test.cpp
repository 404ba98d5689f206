#include <gtest/gtest.h>

#include <cmath>

#include "src/mapping/mapping.h"
#include "tests/support/fixtures.h"

namespace {

using qvx::FindNearFreqIndex;
using qvx::GetAwaveType;
using qvx::SharpToBankIndex;

TEST(GetAwaveType, ClassFollowsWholeMillisecondDurations) {
    const struct {
        float duration;
        int32_t wave;
    } cases[] = {{0.003f, 3}, {0.004f, 2}, {0.005f, 0}, {0.006f, 1}, {0.0025f, 0},
                 {0.0f, 0},   {0.007f, 0}, {0.002f, 0}, {NAN, 0}};
    for (const auto &c : cases) EXPECT_EQ(GetAwaveType(c.duration), c.wave) << c.duration;
}

TEST(SharpToBankIndex, EqualBinsWithBoundsGoingDown) {
    const struct {
        int32_t waveNum;
        float sharpness;
        int32_t index;
    } cases[] = {
        {10, 0.0f, 0},  {10, 0.1f, 0},  {10, 0.11f, 1}, {10, 1.0f, 9}, {11, 0.09f, 0},
        {11, 0.1f, 1},  {11, 1.0f, 10}, {1, 0.0f, 0},   {1, 0.5f, 0},  {1, 1.0f, 0},
        // outside 0..1: 10 x sharpness truncated
        {10, -0.05f, 0}, {10, -0.25f, -2}, {10, 1.25f, 12}, {0, 0.37f, 3},
    };
    DevPara d{};
    for (const auto &c : cases) {
        d.WaveNum = c.waveNum;
        EXPECT_EQ(SharpToBankIndex(&d, c.sharpness), c.index) << c.waveNum << " " << c.sharpness;
    }
}

TEST(FindNearFreqIndex, NearestEntryWithHalfwayGoingDown) {
    float table[11];
    for (int i = 0; i < 11; ++i) table[i] = 100.0f + 10.0f * i;
    const struct {
        float f;
        int32_t index;
    } cases[] = {{100.0f, 0}, {150.0f, 5}, {200.0f, 10}, {105.0f, 0},  {105.1f, 1},
                 {95.0f, -1}, {96.0f, 0},  {205.0f, 10}, {205.1f, 11}, {154.9f, 5}};
    for (const auto &c : cases) EXPECT_EQ(FindNearFreqIndex(11, table, c.f), c.index) << c.f;
    const float two[] = {100.0f, 200.0f};
    EXPECT_EQ(FindNearFreqIndex(2, two, 149.0f), 0);
    EXPECT_EQ(FindNearFreqIndex(2, two, 151.0f), 1);
    EXPECT_EQ(FindNearFreqIndex(2, two, 260.0f), 2);
}

// The entry and length a transient plays: stretched by native over target
// frequency in frequency mode (class rows differ in stored length), the
// stored length of class 1 in bank mode.
TEST(SelectTransientWave, EntryAndLengthOfEachMode) {
    const struct {
        bool bankMode;
        int32_t waveClass;
        float transFreq, sharpness;
        int32_t index, awaveLen;
    } cases[] = {
        {false, 0, 155.18f, 0.0f, 3, 155},  // 150 stored samples at 160 Hz, x 160/155.18
        {false, 2, 155.18f, 0.0f, 3, 309},
        {false, 0, 100.0f, 0.0f, 0, 240},   // the lowest entry, native: as stored
        {false, 0, 1000.0f, 0.0f, 10, 24},  // beyond the bank: its last entry, compressed
        {true, 1, 0.0f, 0.25f, 2, 257},     // 2.5 lies in bin 2 of eleven: 1.5 cycles at 140 Hz
    };
    for (const auto &c : cases) {
        const auto profile = qvxtest::GridProfile(c.bankMode);
        RealIS realIS{};
        realIS.transFreq = c.transFreq;
        realIS.sharpness = c.sharpness;
        int32_t waveClass = c.waveClass;
        const qvx::RenderContext ctx = qvxtest::StageContext(profile.get(), &realIS, &waveClass);
        const qvx::TransientWave w = qvx::SelectTransientWave(&ctx);
        EXPECT_EQ(w.NearFreqIndex, c.index) << c.transFreq;
        EXPECT_EQ(w.AwaveLen, c.awaveLen) << c.transFreq;
    }
}

}  // namespace
