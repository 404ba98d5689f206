// Small clips, a test device profile and a test motor, built in code so each
// test shows the values it depends on.
#ifndef QVX_TESTS_FIXTURES_H
#define QVX_TESTS_FIXTURES_H

#include <quorvantelix.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvxtest {

using Points = std::vector<std::pair<int32_t, int32_t>>;  // (ms, percent)

struct Clip {
    std::vector<int32_t> events;  // 9 raw words per event
    std::vector<int32_t> intsyTime, intsyValue, sharpTime, sharpValue;
    int32_t totalTime = 1000;
    int32_t fs = 24000;

    Clip &Event(int32_t startMs, int32_t type, int32_t durationMs, int32_t intensity,
                int32_t sharpness);
    Clip &Transient(int32_t startMs, int32_t intensity, int32_t sharpness, int32_t durationMs = 0) {
        return Event(startMs, 0, durationMs, intensity, sharpness);
    }
    Clip &Continuous(int32_t startMs, int32_t durationMs, int32_t intensity, int32_t sharpness) {
        return Event(startMs, 1, durationMs, intensity, sharpness);
    }
    Clip &IntensityCurve(const Points &points);
    Clip &SharpnessCurve(const Points &points);
    // The record pointing into this clip's vectors.
    HapSlicePara Para() const;
};

// Bank frequencies 100, 120, ... 300 Hz; wave class c holds (2 + c) / 2 cycles
// of a windowed sine of 0.1 peak at each frequency.
std::unique_ptr<DevPara> TestProfile(bool bankMode = false);
LmpPara TestMotor();

// Output samples a clip's call may write.
int32_t OutputLength(const HapSlicePara &clip);

struct Rendered {
    std::vector<float> out;
    std::vector<std::string> log;
};
Rendered Render(const Clip &clip, const DevPara &profile, const LmpPara &motor);

// The log prefix every accepted clip writes before the renderer runs.
std::vector<std::string> BannerLines(const Clip &clip, float F0);

}  // namespace qvxtest

#endif
