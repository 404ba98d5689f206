#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bringup/profile_make.h"
#include "toolkit/device/built_in/default_motor_record.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/device/profile_io.h"
#include "sim/model/forward_simulation.h"

namespace qvx_toolkit {
namespace {

// The build embeds what its generator made; this build's bring-up, made
// afresh from the same record, must give the same bytes, or the tables are
// stale or were made by other code.
TEST(DefaultActuator, EmbeddedRecordsEqualAFreshMake) {
    const LmpPara motor = defaultMotorRecord();
    EXPECT_EQ(motorToBytes(defaultMotor()), motorToBytes(motor));
    EXPECT_EQ(profileToBytes(*defaultProfile()), profileToBytes(*qvx_bringup::makeProfile(motor, defaultProfileOptions())));
}

// The figures docs/bringup.md states for the built-in motor hold in simulation:
// a sine of 2 V rms at its 170 Hz resonance moves the standard 100 g jig
// with 1.5 g rms once settled.
TEST(DefaultActuator, MotorMeetsItsStatedRatingOnTheJig) {
    const LmpPara motor = defaultMotor();
    EXPECT_EQ(motor.F0, 170.0f);
    const double pi = 3.14159265358979323846, rate = 48000;
    std::vector<double> sine(static_cast<size_t>(rate));  // 1 s: settled past 10 time constants
    for (size_t n = 0; n < sine.size(); ++n)
        sine[n] = 2.0 * std::sqrt(2.0) * std::sin(2 * pi * 170.0 * static_cast<double>(n) / rate);
    qvx_sim::SimulationOptions options;
    options.deviceMassKg = 0.1;
    options.settle = false;
    const qvx_sim::Trace t = qvx_sim::simulateVolts(sine, rate, qvx_sim::modelOf(motor), options);
    double sumSquares = 0;
    const size_t from = sine.size() / 2;  // whole cycles: 85 of them
    for (size_t n = from; n < sine.size(); ++n) {
        sumSquares += double{t.deviceAccelerationG[n]} * t.deviceAccelerationG[n];
    }
    EXPECT_NEAR(std::sqrt(sumSquares / static_cast<double>(sine.size() - from)), 1.5, 0.0075);
}

// Each call hands out its own copy: a caller changing it changes nothing
// for the next.
TEST(DefaultActuator, EveryCallGetsItsOwnCopy) {
    ProfilePtr first = defaultProfile();
    const auto bytes = profileToBytes(*first);
    first->awaveBank[0][0][0] = 123.0f;
    first->WaveNum = 0;
    EXPECT_EQ(profileToBytes(*defaultProfile()), bytes);
}

}  // namespace
}  // namespace qvx_toolkit
