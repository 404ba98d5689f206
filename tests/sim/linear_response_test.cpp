// The linear motor (constant force factor) against its closed-form solution.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "sim/model/forward_simulation.h"
#include "tests/sim/sim_fixtures.h"

namespace qvxsimtest {
namespace {

using qvx_sim::SimulationOptions;
using qvx_sim::Trace;

constexpr double kRate = 24000;
constexpr double kVolts = 1.0;

Trace DriveSine(const LmpPara &motor, double f, double seconds, SimulationOptions options = {}) {
    std::vector<double> volts(static_cast<size_t>(seconds * kRate));
    for (size_t n = 0; n < volts.size(); ++n)
        volts[n] = kVolts * std::sin(2.0 * kPi * f * n / kRate);
    options.settle = false;
    return qvx_sim::simulateVolts(volts, kRate, qvx_sim::modelOf(motor), options);
}

// Below, at and above resonance: the steady displacement's amplitude and
// phase lag, and the device's acceleration through momentum balance, after
// the start-up transient has died away (its decay time is about 13 ms).
TEST(LinearResponse, SteadyStateMatchesClosedForm) {
    const LmpPara motor = LinearMotor();
    const Physics p = PhysicsOf(motor);
    for (double ratio : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const double f = ratio * motor.F0;
        const Trace t = DriveSine(motor, f, 0.6);
        const std::complex<double> expected = kVolts * DisplacementPerVolt(p, f) * 1000.0;  // mm
        const std::complex<double> fitted = FitSine(t.displacementMm, kRate, f, 9600, t.size());
        EXPECT_NEAR(std::abs(fitted), std::abs(expected), 0.005 * std::abs(expected));
        EXPECT_NEAR(std::arg(fitted), std::arg(expected), 0.005 * std::fabs(std::arg(expected)));

        const double w = 2.0 * kPi * f;
        const double deviceG = std::abs(expected) / 1000.0 * w * w * p.m / (p.m + 0.1) / kG;
        const std::complex<double> device =
            FitSine(t.deviceAccelerationG, kRate, f, 9600, t.size());
        EXPECT_NEAR(std::abs(device), deviceG, 0.005 * deviceG);
        // The device moves against the mass: its acceleration is in phase
        // with the mass's displacement.
        EXPECT_NEAR(std::arg(device), std::arg(expected), 0.005 * std::fabs(std::arg(expected)));
    }
}

// Released after a burst, the mass rings at the damped resonance and its
// peaks fall at the rate the damping implies, back-EMF included.
TEST(LinearResponse, FreeDecayFollowsTheDamping) {
    const LmpPara motor = LinearMotor();
    const Physics p = PhysicsOf(motor);
    std::vector<double> volts(static_cast<size_t>(0.03 * kRate));
    for (size_t n = 0; n < volts.size(); ++n) volts[n] = std::sin(2.0 * kPi * motor.F0 * n / kRate);
    const Trace t = qvx_sim::simulateVolts(volts, kRate, qvx_sim::modelOf(motor));

    // Peaks after the drive, refined by a parabola through three samples.
    std::vector<double> times, logs;
    const std::vector<float> &x = t.displacementMm;
    for (size_t n = volts.size() + 1; n + 1 < t.size() && times.size() < 8; ++n) {
        if (!(x[n] > x[n - 1] && x[n] >= x[n + 1])) continue;
        const double a = x[n - 1], b = x[n], c = x[n + 1];
        const double offset = 0.5 * (a - c) / (a - 2 * b + c);
        times.push_back((n + offset) / kRate);
        logs.push_back(std::log(b - 0.25 * (a - c) * offset));
    }
    ASSERT_EQ(times.size(), 8u);
    const double sigma = p.coilDamping() / (2.0 * p.m);
    const double damped = std::sqrt(p.k / p.m - sigma * sigma) / (2.0 * kPi);
    const double measuredSigma = -(logs.back() - logs.front()) / (times.back() - times.front());
    const double measuredHz = (times.size() - 1) / (times.back() - times.front());
    EXPECT_NEAR(measuredSigma, sigma, 0.005 * sigma);
    EXPECT_NEAR(measuredHz, damped, 0.005 * damped);
}

// A stepped sine sweep: the device's acceleration peaks at the resonance,
// a hair above F0 as the closed form has it (w0 / sqrt(1 - 2 zeta^2)).
TEST(LinearResponse, AccelerationPeaksAtResonance) {
    const LmpPara motor = LinearMotor();
    const Physics p = PhysicsOf(motor);
    const double zeta = p.coilDamping() / (2.0 * std::sqrt(p.k * p.m));
    const double peakHz = motor.F0 / std::sqrt(1.0 - 2.0 * zeta * zeta);
    const double step = 0.5;  // Hz
    double bestHz = 0, best = 0;
    for (double f = motor.F0 - 10; f <= motor.F0 + 10; f += step) {
        const Trace t = DriveSine(motor, f, 0.3);
        const double a = std::abs(FitSine(t.deviceAccelerationG, kRate, f, 4800, t.size()));
        if (a > best) best = a, bestHz = f;
    }
    EXPECT_NEAR(bestHz, peakHz, step);
    EXPECT_NEAR(bestHz, motor.F0, 0.01 * motor.F0);
}

}  // namespace
}  // namespace qvxsimtest
