#include <gtest/gtest.h>

#include <vector>

#include "src/core/log_lines.h"
#include "src/drive/drive.h"
#include "tests/support/log_capture.h"

namespace {

namespace logline = qvx::logline;

using qvx::NormContinuous;
using qvx::NormTransient;

LmpPara Limits(float xLimit, float umax) {
    LmpPara m{};
    m.X_limit = xLimit;
    m.Umax = umax;
    return m;
}

// The expected peak is min(peak, X_limit) / Umax, held to 0.95, times the intensity. With Umax 5,
// row one has 10 / 5, held to 0.95; row two 2 / 5 * 0.5 = 0.2; row four 3 / 5 = 0.6, hence the
// divisor 20 / 0.6 = 33.33.
TEST(NormTransient, DivisorAndLogForEachBranch) {
    const struct {
        float xLimit, peak, intensity;
        float newPeak;
        const char *log;
    } cases[] = {
        {10, 20, 1, 0.95f, "UmaxMax_temp = 21.052631, LMP.X_limit = 10.000000, UwavMax = 10.000000 , T_Intsy = 1.000000"},
        {10, 2, 0.5f, 0.2f, "UmaxMax_temp = 10.000000, LMP.X_limit = 10.000000, UwavMax = 2.000000 , T_Intsy = 0.500000"},
        {10, 2, -0.5f, -0.2f, "UmaxMax_temp = -10.000000, LMP.X_limit = 10.000000, UwavMax = 2.000000 , T_Intsy = -0.500000"},
        {3, 20, 1, 0.6f, "UmaxMax_temp = 33.333332, LMP.X_limit = 3.000000, UwavMax = 3.000000 , T_Intsy = 1.000000"},
    };
    for (const auto &c : cases) {
        std::vector<float> span{0.5f, -c.peak / 2, c.peak, 0.25f};
        const LmpPara m = Limits(c.xLimit, 5);
        qvxtest::ClearLog();
        NormTransient(span.data(), 4, &m, c.intensity);
        EXPECT_FLOAT_EQ(span[2], c.newPeak) << c.log;
        EXPECT_EQ(qvxtest::LogTexts(), std::vector<std::string>{c.log});
    }
}

TEST(NormTransient, ZeroSpanStaysZeroAndZeroIntensitySilences) {
    const LmpPara m = Limits(10, 5);
    std::vector<float> zeros(8, 0.0f);
    qvxtest::ClearLog();
    NormTransient(zeros.data(), 8, &m, 1.0f);
    EXPECT_EQ(zeros, std::vector<float>(8, 0.0f));
    EXPECT_EQ(qvxtest::CapturedLog().size(), 1u);
    std::vector<float> span{3.0f, -1.0f, 20.0f};
    // Intensity 0 makes the divisor infinite, so the samples divide to zero; -1.0 becomes negative
    // zero, which still equals 0.0f.
    NormTransient(span.data(), 3, &m, 0.0f);
    for (float s : span) EXPECT_EQ(s, 0.0f);
}

// The divisor is the larger of Umax and peak / 0.95: 4 / 0.95 = 4.21 leaves 5, while 4.8 / 0.95 =
// 5.05 replaces it. A peak of exactly twice Umax adds no error lines; 10.5 does.
TEST(NormContinuous, DivisorForEachBranch) {
    const struct {
        float peak;
        float divisor;
        bool errorLines;
    } cases[] = {{4, 5, false}, {4.8f, 5.0526319f, false}, {10, 10.0f / 0.95f, false},
                 {10.5f, 11.052631f, true}};
    const LmpPara m = Limits(0, 5);
    for (const auto &c : cases) {
        std::vector<float> span{c.peak, -1.0f};
        qvxtest::ClearLog();
        NormContinuous(span.data(), 2, &m);
        EXPECT_EQ(span[0], c.peak / c.divisor) << c.peak;
        EXPECT_EQ(span[1], -1.0f / c.divisor) << c.peak;
        const std::vector<std::string> log = qvxtest::LogTexts();
        ASSERT_EQ(log.size(), c.errorLines ? 3u : 1u) << c.peak;
        if (c.errorLines) {
            EXPECT_EQ(log[0], "UwavMax = 10.500000 , UmaxMax_temp = 11.052632, LMP.Umax = 5.000000");
            EXPECT_EQ(log[1], "UwavMax = 10.500000");
            EXPECT_EQ(log[2], logline::kPeakOverTwiceUmax);
        }
    }
}

}  // namespace
