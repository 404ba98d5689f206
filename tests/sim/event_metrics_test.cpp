// The lab metrics on envelopes whose rise, duration and ring-down are known
// exactly, and the envelope itself on signals whose envelope is known.
#include "sim/metrics/event_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "sim/metrics/envelope.h"
#include "tests/sim/sim_fixtures.h"

namespace qvxsimtest {
namespace {

constexpr double kRate = 48000;

std::vector<double> Sampled(const std::function<double(double)> &envelope, double seconds) {
    std::vector<double> e(static_cast<size_t>(seconds * kRate) + 1);
    for (size_t n = 0; n < e.size(); ++n) e[n] = envelope(n / kRate);
    return e;
}

// Piecewise-linear envelopes with their corners on samples are measured
// exactly; the exponential ring-down crosses 10 % at tau ln 10.
TEST(EnvelopeMetrics, KnownEnvelopes) {
    const double tau = 0.004;
    struct Case {
        const char *name;
        std::function<double(double)> envelope;
        double seconds, driveEndS;
        double rise, duration, ringDown, ratioDb;
    } cases[] = {
        // Up over 10 ms, flat to 30 ms, down to zero at 50 ms; drive ends at 30 ms.
        // Energies: during 10/3 + 20 ms, after 20/3 ms.
        {"trapezoid",
         [](double t) {
             return t < 0.01 ? t / 0.01 : t < 0.03 ? 1.0 : std::max(0.0, (0.05 - t) / 0.02);
         },
         0.06, 0.03, 0.008, 0.047, 0.048 - 0.03, 10 * std::log10((20.0 / 3) / (10.0 / 3 + 20))},
        // The drive stops before the peak: ring-down counts from the drive end.
        {"triangle",
         [](double t) { return t < 0.02 ? t / 0.02 : std::max(0.0, (0.04 - t) / 0.02); }, 0.05,
         0.01, 0.016, 0.036, 0.038 - 0.01,
         10 * std::log10((0.02 / 3 * 2 - 0.01 / 3 / 4) / (0.01 / 3 / 4))},
        // Instant on, exponential ring-down after the drive ends at 20 ms.
        {"step and decay", [tau](double t) { return t < 0.02 ? 1.0 : std::exp(-(t - 0.02) / tau); },
         0.1, 0.02, 0.0, 0.02 + tau * std::log(10.0), tau * std::log(10.0),
         10 * std::log10((tau / 2) / 0.02)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qvx_sim::EnvelopeMetrics m = qvx_sim::measureEnvelope(
            Sampled(c.envelope, c.seconds), kRate, static_cast<size_t>(c.driveEndS * kRate));
        EXPECT_NEAR(m.peak, 1.0, 1e-12);
        const double oneStep = 1.0 / kRate;
        // The exponential is exact only to its chord between samples.
        const double tolerance = std::string(c.name) == "step and decay" ? oneStep : 1e-9;
        EXPECT_NEAR(m.riseTimeS, c.rise, tolerance);
        EXPECT_NEAR(m.effectiveDurationS, c.duration, tolerance);
        EXPECT_NEAR(m.ringDownS, c.ringDown, tolerance);
        EXPECT_NEAR(m.ringingRatioDb, c.ratioDb, 0.01);
        EXPECT_FALSE(m.truncated);
    }
}

TEST(EnvelopeMetrics, EdgesOfTheWindow) {
    // Still ringing at the window's end: flagged, and nothing after the
    // drive end when the drive runs to the end.
    const std::vector<double> rising = Sampled([](double t) { return t / 0.01; }, 0.01);
    const qvx_sim::EnvelopeMetrics m = qvx_sim::measureEnvelope(rising, kRate, rising.size() - 1);
    EXPECT_TRUE(m.truncated);
    EXPECT_EQ(m.ringingRatioDb, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(m.ringDownS, 0.0);
    // Silence measures as zeros.
    const qvx_sim::EnvelopeMetrics silent =
        qvx_sim::measureEnvelope(std::vector<double>(100, 0.0), kRate, 50);
    EXPECT_EQ(silent.peak, 0.0);
    EXPECT_EQ(silent.effectiveDurationS, 0.0);
}

// A tone under a slow window and a freely decaying tone: the analytic
// signal's magnitude follows the window and the exponential.
TEST(HilbertEnvelope, FollowsKnownEnvelopes) {
    const double f = 170, sigma = 60;
    std::vector<float> burst, decay;
    std::vector<double> burstEnvelope, decayEnvelope;
    for (size_t n = 0; n < 9600; ++n) {
        const double t = n / kRate;
        const double w = std::pow(std::sin(kPi * t / 0.2), 2);
        burstEnvelope.push_back(w);
        burst.push_back(static_cast<float>(w * std::sin(2 * kPi * f * t)));
        // A 5 ms raised-cosine attack: an abrupt start would ring in the
        // transform for tens of milliseconds.
        const double attack = t < 0.005 ? 0.5 - 0.5 * std::cos(kPi * t / 0.005) : 1.0;
        decayEnvelope.push_back(attack * std::exp(-sigma * t));
        decay.push_back(static_cast<float>(decayEnvelope.back() * std::sin(2 * kPi * f * t + 1.0)));
    }
    const std::vector<double> e1 = qvx_sim::hilbertEnvelope(burst);
    const std::vector<double> e2 = qvx_sim::hilbertEnvelope(decay);
    ASSERT_EQ(e1.size(), burst.size());
    for (size_t n = 480; n < 9120; n += 37) {
        EXPECT_NEAR(e1[n], burstEnvelope[n], 0.005) << n;
        // An exponential's spectrum is not held below the carrier, so its
        // envelope ripples at twice the carrier by a share near sigma / w.
        EXPECT_NEAR(e2[n], decayEnvelope[n], 0.03 * decayEnvelope[n] + 0.002) << n;
    }
}

// A 10 s tone under a slow swell, long enough to be taken by blocks: the
// envelope follows the swell at every seam between blocks as in the middle
// of one (a misplaced or unfaded block is off by percents there).
TEST(HilbertEnvelope, LongSignalsFollowAcrossBlocks) {
    const double f = 170;
    const size_t n = static_cast<size_t>(10 * kRate);
    std::vector<float> tone(n);
    std::vector<double> swell(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kRate;
        // Raised-cosine ends of 10 ms: abrupt ones would ring for seconds.
        const double edge = std::min(t, (n - i) / kRate);
        const double rise = edge < 0.01 ? 0.5 - 0.5 * std::cos(kPi * edge / 0.01) : 1.0;
        swell[i] = rise * (0.6 + 0.3 * std::sin(2 * kPi * 0.7 * t));
        tone[i] = static_cast<float>(swell[i] * std::sin(2 * kPi * f * t));
    }
    const std::vector<double> e = qvx_sim::hilbertEnvelope(tone);
    ASSERT_EQ(e.size(), n);
    double worst = 0;
    for (size_t i = static_cast<size_t>(0.5 * kRate); i < n - static_cast<size_t>(0.5 * kRate); ++i) {
        worst = std::max(worst, std::abs(e[i] - swell[i]));
    }
    EXPECT_LT(worst, 2e-4);
}

// Two events in one trace: each is measured in its own window up to the
// next start, with its drive end found in the drive.
TEST(MeasureEvents, WindowsEndAtTheNextStart) {
    qvx_sim::Trace t;
    t.rate = kRate;
    const size_t n = 4800;
    t.voltageV.assign(n, 0.0f);
    t.deviceAccelerationG.assign(n, 0.0f);
    t.driveSamples = n;
    for (size_t i = 0; i < n; ++i) {
        const bool second = i >= 2400;
        const double local = (second ? i - 2400 : i) / kRate;
        if (local < 0.01) t.voltageV[i] = 1.0f;
        // Smooth 1 ms attacks keep the transform from ringing at the starts.
        const double attack = local < 0.001 ? 0.5 - 0.5 * std::cos(kPi * local / 0.001) : 1.0;
        const double decay = local < 0.01 ? 1.0 : std::exp(-(local - 0.01) / 0.003);
        const double env = (second ? 2.0 : 1.0) * attack * decay;
        t.deviceAccelerationG[i] = static_cast<float>(env * std::sin(2 * kPi * 1000 * local));
    }
    const std::vector<qvx_sim::EventMetrics> m = qvx_sim::measureEvents(t, {2400, 0});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_DOUBLE_EQ(m[0].startS, 0.05);
    EXPECT_DOUBLE_EQ(m[0].endS, 0.1);
    EXPECT_DOUBLE_EQ(m[1].endS, 0.05);
    EXPECT_NEAR(m[0].driveEndS - m[0].startS, 0.01 - 1 / kRate, 1e-12);
    EXPECT_NEAR(m[0].peakDeviceAccelerationG, 2.0, 1e-3);
    EXPECT_NEAR(m[1].peakDeviceAccelerationG, 1.0, 1e-3);
    // From the last driven sample to the 10 % crossing of the decay.
    EXPECT_NEAR(m[1].envelope.ringDownS, 0.003 * std::log(10.0) + 1 / kRate, 1e-4);
}

}  // namespace
}  // namespace qvxsimtest
