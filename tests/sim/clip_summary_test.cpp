// The clip's summary taken as the run goes is the one summarise gives on the
// whole trace, to the bit, whether the run keeps every channel or only the
// motion, with the ring-down or without.
#include "sim/metrics/clip_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/lab/lab_clip.h"
#include "sim/model/forward_simulation.h"
#include "tests/sim/sim_fixtures.h"

namespace qvxsimtest {
namespace {

void ExpectSameFigure(double a, double b) {
    if (std::isnan(a)) {
        EXPECT_TRUE(std::isnan(b));
    } else {
        EXPECT_EQ(a, b);
    }
}

TEST(ClipSummary, TakenAsTheRunGoesIsTheWholeTracesWhicheverChannelsAreKept) {
    const LmpPara motor = NonlinearMotor();
    const auto profile = SingleToneProfile(150, 190);
    qvx_clip::Clip clip;
    clip.events = {{0, qvx_clip::kTypeTransient, 0, 100, 50},
                   {60, qvx_clip::kTypeContinuous, 120, 80, 50}};
    clip.totalTime = 200;
    clip.fs = 48000;
    const std::vector<float> drive = qvx_sim::renderThroughLibrary(clip, *profile, motor);
    for (bool settle : {true, false}) {
        for (double limitMm : {0.3, std::nan("")}) {
            qvx_sim::SimulationOptions options;
            options.settle = settle;
            options.displacementLimitMm = limitMm;
            const qvx_sim::Trace whole = qvx_sim::simulateDrive(drive, clip.fs, motor, options);
            const qvx_sim::ClipSummary expected = qvx_sim::summarise(whole, motor, limitMm);
            ASSERT_GT(expected.rmsCurrentA, 0.0);
            ASSERT_GT(expected.electricalEnergyJ, 0.0);
            for (bool motionOnly : {false, true}) {
                SCOPED_TRACE(std::string(settle ? "settled" : "cut") +
                             (motionOnly ? ", motion only" : ""));
                options.motionOnly = motionOnly;
                qvx_sim::ClipSummary s;
                const qvx_sim::Trace t = qvx_sim::simulateDrive(drive, clip.fs, motor, options, s);
                EXPECT_EQ(t.deviceAccelerationG, whole.deviceAccelerationG);
                EXPECT_EQ(t.currentA.empty(), motionOnly);
                EXPECT_EQ(s.peakDeviceAccelerationG, expected.peakDeviceAccelerationG);
                EXPECT_EQ(s.peakDisplacementMm, expected.peakDisplacementMm);
                ExpectSameFigure(s.displacementLimitMm, expected.displacementLimitMm);
                ExpectSameFigure(s.displacementShareOfLimit, expected.displacementShareOfLimit);
                EXPECT_EQ(s.peakCurrentA, expected.peakCurrentA);
                EXPECT_EQ(s.rmsCurrentA, expected.rmsCurrentA);
                EXPECT_EQ(s.peakPowerW, expected.peakPowerW);
                EXPECT_EQ(s.electricalEnergyJ, expected.electricalEnergyJ);
                EXPECT_EQ(s.forceFactorReversed, expected.forceFactorReversed);
            }
        }
    }
}

}  // namespace
}  // namespace qvxsimtest
