#include <gtest/gtest.h>

#include <vector>

#include "src/drive/drive.h"

namespace {

using qvx::DispToVoltage;

LmpPara CheckMotor() {
    LmpPara m{};
    m.mass = 1;
    m.F0 = 100;
    m.dampF = 10;
    m.Re = 8;
    m.Bl = 1;
    return m;
}

std::vector<float> Voltage(std::vector<float> x, const LmpPara &m = CheckMotor()) {
    DispToVoltage(x.data(), static_cast<int32_t>(x.size()), &m, 24000);
    return x;
}

TEST(DispToVoltage, ExactCheckValues) {
    // The centre is about -230.4 from inertia, with second difference (0 - 2 * 0.1 + 0) / 4 taken
    // two samples apart, plus 0.316 from the spring.
    EXPECT_EQ(Voltage({0, 0, 0.1f, 0, 0}), (std::vector<float>{0, 0, -230.08418f, 0, 0}));
    // At rest only the spring term remains: 8 / 1 * 0.001 * (2 * pi * 100)^2 * 0.0001 = 0.31583,
    // with grams and millimetres converted.
    EXPECT_EQ(Voltage(std::vector<float>(6, 0.1f)),
              (std::vector<float>{0, 0, 0.31582737f, 0.31582737f, 0, 0}));
    EXPECT_EQ(Voltage({0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}),
              (std::vector<float>{0, 0, 3.0758648f, 3.3916447f, 0, 0}));
}

TEST(DispToVoltage, ShortBuffersBecomeZeroAndEmptyIsUntouched) {
    for (size_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(Voltage(std::vector<float>(n, 0.3f)), std::vector<float>(n, 0.0f)) << n;
    }
    float sentinel = 7.0f;
    const LmpPara m = CheckMotor();
    DispToVoltage(&sentinel, 0, &m, 24000);
    EXPECT_EQ(sentinel, 7.0f);
}

TEST(DispToVoltage, InPlaceEqualsComputingFromAnUntouchedCopy) {
    // Each output depends only on the inputs: compare index by index against
    // five-sample windows of the original.
    std::vector<float> x;
    for (int i = 0; i < 64; ++i) x.push_back(0.01f * static_cast<float>((i * 37) % 11) - 0.05f);
    LmpPara m = CheckMotor();
    m.blK = 3.0f;
    m.blX0 = 0.2f;
    const std::vector<float> y = Voltage(x, m);
    // Index 2 is the only output a five-sample window does not zero; using an already overwritten
    // neighbour would make y[i] differ.
    for (size_t i = 2; i + 2 < x.size(); ++i) {
        std::vector<float> window(x.begin() + i - 2, x.begin() + i + 3);
        EXPECT_EQ(Voltage(window, m)[2], y[i]) << i;
    }
}

}  // namespace
