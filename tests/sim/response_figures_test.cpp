// The assessment's figures on signals whose answers are known, the hand's
// threshold curve at its published points, and a run resumed from another
// run's state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/metrics/event_metrics.h"
#include "sim/metrics/perception.h"
#include "sim/metrics/response_figures.h"
#include "sim/model/forward_simulation.h"
#include "sim_fixtures.h"

using namespace qvx_sim;
using qvxsimtest::kPi;

namespace {

constexpr double kRate = 24000;

// A tone of `hz` at amplitude 0.5 under a raised-cosine rise of `edgeS`,
// `lengthS` long; it then falls by a raised cosine of `edgeS` too or, with
// `ringLevel` above 0, steps to that share of itself and decays at
// `decayPerS`: a ring that a drive cut at full level leaves.
std::vector<float> toneBurst(double hz, double lengthS, double edgeS, double ringLevel,
                             double decayPerS, double totalS) {
    std::vector<float> x(static_cast<std::size_t>(totalS * kRate));
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double t = n / kRate;
        const auto raised = [&](double e) {
            return e >= edgeS ? 1.0 : 0.5 - 0.5 * std::cos(kPi * std::max(e, 0.0) / edgeS);
        };
        double a = 0;
        if (t < lengthS) {
            a = ringLevel > 0 ? raised(t) : raised(std::min(t, lengthS - t));
        } else if (ringLevel > 0) {
            a = ringLevel * std::exp(-decayPerS * (t - lengthS));
        }
        x[n] = static_cast<float>(0.5 * a * std::sin(2 * kPi * hz * t));
    }
    return x;
}

}  // namespace

TEST(DetectionThreshold, PublishedPointsAndInterpolation) {
    EXPECT_DOUBLE_EQ(detectionThresholdDb(250), -28.98);
    EXPECT_DOUBLE_EQ(detectionThresholdDb(100), -31.90);
    EXPECT_NEAR(detectionThresholdDb(225), -30.35 + (-28.98 + 30.35) * 10 / 35, 1e-12);
    EXPECT_DOUBLE_EQ(detectionThresholdDb(1000), -19.81);  // held at the ends
    EXPECT_DOUBLE_EQ(detectionThresholdDb(0.1), -97.81);
    EXPECT_NEAR(sensationLevelDb(0.1, 250), -20 + 28.98, 1e-12);
}

TEST(ResponseFigures, ToneBursts) {
    // A 40 ms burst at 200 Hz with 10 ms edges (two cycles each, so that
    // the envelope is the modulation's), nothing after it.
    const auto clean = toneBurst(200, 0.040, 0.010, 0.0, 0.0, 0.100);
    const ResponseFigures c = measureResponse(clean, kRate, 0, 960);
    EXPECT_NEAR(c.peakG, 0.5, 0.005);
    EXPECT_NEAR(c.dominantFrequencyHz, 200, 1);
    EXPECT_NEAR(c.sensationLevelDb, 20 * std::log10(c.peakG) + 30.86, 0.1);
    // The 10 % crossings of a raised-cosine edge: 0.205 of the edge from either end.
    EXPECT_NEAR(c.peakDurationS, 0.040 - 2 * 0.010 * std::acos(0.8) / kPi, 0.0005);
    EXPECT_EQ(c.ringDownS, 0.0);
    EXPECT_GT(c.primaryToResidualDb, 25);

    // Cut at full level into a ring of half the level decaying at 100/s:
    // one period (5 ms) on, where the residual is read from, the ring is at
    // half the peak times exp(-0.5), and it falls to 10 % of the peak after
    // ln(5)/100 s.
    const auto ringing = toneBurst(200, 0.040, 0.010, 0.5, 100.0, 0.200);
    const ResponseFigures r = measureResponse(ringing, kRate, 0, 960);
    EXPECT_NEAR(r.primaryToResidualDb, 20 * std::log10(2.0) + 20 * 0.5 / std::log(10.0), 0.5);
    EXPECT_NEAR(r.ringDownS, std::log(5.0) / 100.0, 0.001);
    EXPECT_NEAR(r.figureOfMeritDbPerMs, r.primaryToResidualDb / (r.peakDurationS * 1000), 1e-12);
}

TEST(ForwardSimulation, ResumesFromAnotherRunsState) {
    const LmpPara motor = qvxsimtest::NonlinearMotor();
    std::vector<float> drive(2400);
    for (std::size_t n = 0; n < drive.size(); ++n)
        drive[n] = static_cast<float>(0.8 * std::sin(2 * kPi * 170 * n / kRate));
    SimulationOptions options;
    options.settle = false;
    const Trace whole = simulateDrive(drive, kRate, motor, options);
    const std::size_t from = 1000;
    options.initialDisplacementMm = whole.displacementMm[from];
    options.initialVelocityMPerS = whole.velocityMPerS[from];
    const Trace rest =
        simulateDrive(std::vector<float>(drive.begin() + from, drive.end()), kRate, motor, options);
    double peak = 0, error = 0;
    for (std::size_t n = 0; n < rest.size(); ++n) {
        peak = std::max(peak, std::fabs(double{whole.deviceAccelerationG[from + n]}));
        error = std::max(error, std::fabs(double{rest.deviceAccelerationG[n]} -
                                          whole.deviceAccelerationG[from + n]));
    }
    // Only the state's rounding to single precision separates the runs.
    EXPECT_LT(error, 1e-5 * peak);
}

TEST(MeasureEvents, RingDownFromTheIntendedEnd) {
    // A drive that goes on 20 ms past where the event was meant to end: from
    // the drive's end nothing rings, from the intended end the 20 ms do.
    Trace trace;
    trace.rate = kRate;
    trace.deviceAccelerationG = toneBurst(200, 0.060, 0.010, 0.0, 0.0, 0.100);
    trace.voltageV.assign(trace.deviceAccelerationG.size(), 0.0f);
    for (std::size_t n = 0; n < 1440; ++n) trace.voltageV[n] = 1.0f;
    trace.driveSamples = trace.voltageV.size();
    const EventMetrics byDrive = measureEvents(trace, {0}).at(0);
    const EventMetrics byIntent = measureEvents(trace, {0}, {960}).at(0);
    EXPECT_EQ(byDrive.envelope.ringDownS, 0.0);
    EXPECT_NEAR(byIntent.envelope.ringDownS, 0.020 - 0.010 * std::acos(0.8) / kPi, 0.0005);
    EXPECT_DOUBLE_EQ(byIntent.intendedEndS, 0.040);
    EXPECT_NEAR(byIntent.figures.ringDownS, byIntent.envelope.ringDownS, 1e-12);
}
