// A clip rendered by the library and run forwards through the motor
// recovers the displacement the library meant, up to the normalisation's
// scale: the transient's stored wave and the continuous sine with its fades.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/lab/lab_clip.h"
#include "sim/model/forward_simulation.h"
#include "tests/sim/sim_fixtures.h"

namespace qvxsimtest {
namespace {

constexpr int kTransientHz = 150, kContinuousHz = 190;
constexpr double kFadeS = 0.02;  // the library's continuous fade at both ends

struct Case {
    int rate;
    bool continuous;
};

// The displacement meant, at time t of the event: the stored wave (a
// windowed sine at the transient frequency, played unstretched) or the
// continuous sine under its raised-cosine fades, ending at `endS`.
double Meant(const Case &c, double t, double endS) {
    if (!c.continuous) {
        const double length = kToneCycles / static_cast<double>(kTransientHz);
        if (t >= length) return 0.0;
        return (0.5 - 0.5 * std::cos(2.0 * kPi * t / length)) *
               std::sin(2.0 * kPi * kTransientHz * t);
    }
    if (t >= endS) return 0.0;
    double fade = 1.0;
    if (t < kFadeS) fade = 0.5 - 0.5 * std::cos(kPi * t / kFadeS);
    if (t > endS - kFadeS) fade = 0.5 + 0.5 * std::cos(kPi * (t - (endS - kFadeS)) / kFadeS);
    return fade * std::sin(2.0 * kPi * kContinuousHz * t);
}

TEST(RoundTrip, SimulatedDisplacementIsTheMeantOne) {
    const LmpPara motor = NonlinearMotor();
    const auto profile = SingleToneProfile(kTransientHz, kContinuousHz);
    for (const Case c :
         {Case{24000, false}, Case{48000, false}, Case{24000, true}, Case{48000, true}}) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << (c.continuous ? " Hz continuous" : " Hz transient"));
        qvx_clip::Clip clip;
        clip.events = {{0, c.continuous ? qvx_clip::kTypeContinuous : qvx_clip::kTypeTransient,
                        c.continuous ? 300 : 0, 100, 50}};
        clip.totalTime = c.continuous ? 301 : 41;
        clip.fs = c.rate;
        const std::vector<float> drive = qvx_sim::renderThroughLibrary(clip, *profile, motor);
        // The event's drive covers the span the library wrote: it ends at
        // the last sample not exactly zero.
        size_t end = drive.size();
        while (end > 0 && drive[end - 1] == 0.0f) --end;
        ASSERT_GT(end, 0u);

        const qvx_sim::Trace t = qvx_sim::simulateDrive(drive, c.rate, motor);
        std::vector<double> simulated, meant;
        for (size_t n = 0; n < t.size(); ++n) {
            simulated.push_back(t.displacementMm[n]);
            meant.push_back(
                Meant(c, n / static_cast<double>(c.rate), end / static_cast<double>(c.rate)));
        }
        EXPECT_GE(Correlation(simulated, meant), 0.99);
    }
}

}  // namespace
}  // namespace qvxsimtest
