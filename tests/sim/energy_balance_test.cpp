// Over a clip the library rendered, the energy the coil takes in is what
// the coil's resistance and the damping dissipated plus what the moving
// mass holds at the end, with the force factor's displacement law in play.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/lab/lab_clip.h"
#include "sim/model/forward_simulation.h"
#include "tests/sim/sim_fixtures.h"

namespace qvxsimtest {
namespace {

double Trapezoid(const std::vector<double> &y, double rate) {
    double sum = 0;
    for (size_t n = 1; n < y.size(); ++n) sum += 0.5 * (y[n - 1] + y[n]) / rate;
    return sum;
}

TEST(EnergyBalance, InputEqualsLossesPlusStoredEnergy) {
    const LmpPara motor = NonlinearMotor();
    const Physics p = PhysicsOf(motor);
    const auto profile = SingleToneProfile(150, 190);
    qvx_clip::Clip clip;
    clip.events = {{0, qvx_clip::kTypeTransient, 0, 100, 50},
                   {60, qvx_clip::kTypeContinuous, 120, 80, 50},
                   {150, qvx_clip::kTypeTransient, 0, -100, 50}};
    clip.totalTime = 200;
    clip.fs = 48000;
    const std::vector<float> drive = qvx_sim::renderThroughLibrary(clip, *profile, motor);
    // Cut while the last click still rings, so that energy is left stored.
    const std::vector<float> cut(drive.begin(),
                                 drive.begin() + static_cast<long>(0.158 * clip.fs));
    qvx_sim::SimulationOptions options;
    options.settle = false;
    const qvx_sim::Trace t = qvx_sim::simulateDrive(cut, clip.fs, motor, options);

    std::vector<double> input, resistive, pushed, damped;
    for (size_t n = 0; n < t.size(); ++n) {
        const double i = t.currentA[n], v = t.velocityMPerS[n];
        input.push_back(t.voltageV[n] * i);
        resistive.push_back(p.re * i * i);
        pushed.push_back(t.forceN[n] * v);
        damped.push_back(p.c * v * v);
    }
    const double x = t.displacementMm.back() / 1000.0, v = t.velocityMPerS.back();
    const double stored = 0.5 * p.m * v * v + 0.5 * p.k * x * x;
    const double in = Trapezoid(input, clip.fs), heat = Trapezoid(resistive, clip.fs);
    const double work = Trapezoid(pushed, clip.fs), friction = Trapezoid(damped, clip.fs);
    EXPECT_NEAR(heat + friction + stored, in, 0.01 * in);
    // The coil's heat dwarfs the motion's share, so the mechanical side is
    // held on its own: the coil's work on the mass is the damping's loss
    // plus what the mass still holds, a good part of it.
    ASSERT_GT(stored, 0.05 * work);
    EXPECT_NEAR(friction + stored, work, 0.01 * work);
}

}  // namespace
}  // namespace qvxsimtest
