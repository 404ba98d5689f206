#include <gtest/gtest.h>

#include <vector>

#include "core/log_lines.h"
#include "drive/drive.h"
#include "support/log_capture.h"

namespace {

namespace logline = qvx::logline;

using qvx::ReSampleMix;
using Texts = std::vector<std::string>;

TEST(ReSampleMix, EqualRatesAddTheSourceAndLeaveTheRest) {
    const std::vector<float> src{1, 2, 3};
    std::vector<float> dest{10, 10, 10, 10};
    qvxtest::ClearLog();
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
    ReSampleMix(src.data(), dest.data(), 3, 6, 24000, 48000);
    EXPECT_EQ(dest, (std::vector<float>{1, 2, 3, 5, 7, 7}));
    EXPECT_EQ(qvxtest::LogTexts()[1], logline::kMixOtherRates);
}

TEST(ReSampleMix, DownsamplingPicksEveryThirdSample) {
    std::vector<float> src;
    for (int i = 0; i < 9; ++i) src.push_back(static_cast<float>(i * i));
    std::vector<float> dest(3, 0.0f);
    ReSampleMix(src.data(), dest.data(), 9, 3, 24000, 8000);
    EXPECT_EQ(dest, (std::vector<float>{0, 9, 36}));
}

}  // namespace
