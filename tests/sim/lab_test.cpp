// The lab's effects as the library renders them for a linear motor, against
// the library's intensity law and the motor's closed-form response.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "sim/lab/assessment.h"
#include "sim/lab/frequency_map.h"
#include "tests/sim/sim_fixtures.h"

namespace qvxsimtest {
namespace {

double PeakG(const qvx_sim::Trace &t, double fromS, double toS) {
    double peak = 0;
    for (size_t n = static_cast<size_t>(fromS * t.rate); n < static_cast<size_t>(toS * t.rate);
         ++n) {
        peak = std::max(peak, std::fabs(double{t.deviceAccelerationG[n]}));
    }
    return peak;
}

// The three effects in order, one event each; the waveform's second half is
// as much stronger than its first as the intensity law makes full intensity
// stronger than half: 1 / (1 - cos(pi / 4)) for a gain of 1 and exponent 0.
TEST(Assessment, EffectsAsTheLibraryPlaysThem) {
    const auto profile = SingleToneProfile(150, 190);
    const std::vector<qvx_sim::EffectResult> effects = qvx_sim::assess(*profile, LinearMotor());
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].name, "click");
    EXPECT_EQ(effects[1].name, "oneShot");
    EXPECT_EQ(effects[2].name, "waveform");
    for (const auto &e : effects) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(e.simulation.events.size(), 1u);
        EXPECT_GT(e.simulation.summary.peakDeviceAccelerationG, 0.0);
        EXPECT_GT(e.simulation.events[0].envelope.effectiveDurationS, 0.0);
    }
    EXPECT_LT(effects[0].simulation.events[0].envelope.effectiveDurationS,
              effects[2].simulation.events[0].envelope.effectiveDurationS);
    const qvx_sim::Trace &w = effects[2].simulation.trace;
    EXPECT_NEAR(PeakG(w, 0.7, 0.95) / PeakG(w, 0.3, 0.49), 1.0 / (1.0 - std::cos(kPi / 4)),
                0.01 * 3.414);
}

// The motor's own capability at Umax is its closed-form steady response; the
// library, which normalises its drive to at most 0.95 Umax, stays below 0.95
// of it; the map spans the profile's continuous range.
TEST(FrequencyMap, BoundedByTheMotorsCapability) {
    const LmpPara motor = LinearMotor();
    const Physics p = PhysicsOf(motor);
    auto profile = SingleToneProfile(150, 190);
    profile->contFreqLo = 120;
    profile->contFreqHi = 260;
    qvx_sim::FrequencyMapOptions options;
    options.sharpnessStepPercent = 25;
    const std::vector<qvx_sim::FrequencyMapPoint> map =
        qvx_sim::frequencyMap(*profile, motor, options);
    ASSERT_EQ(map.size(), 5u);
    EXPECT_DOUBLE_EQ(map.front().frequencyHz, 120.0);
    EXPECT_DOUBLE_EQ(map.back().frequencyHz, 260.0);
    for (const auto &point : map) {
        SCOPED_TRACE(point.frequencyHz);
        const double w = 2 * kPi * point.frequencyHz;
        const double capability = motor.Umax * std::abs(DisplacementPerVolt(p, point.frequencyHz)) *
                                  w * w * p.m / (p.m + 0.1) / kG;
        EXPECT_NEAR(point.motorAtUmaxG, capability, 0.005 * capability);
        EXPECT_GT(point.maxOutputAccelerationG, 0.0);
        EXPECT_LE(point.maxOutputAccelerationG, 0.95 * capability * 1.005);
    }
}

}  // namespace
}  // namespace qvxsimtest
