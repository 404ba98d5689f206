// The accent mix's foreseen motion against the closed-form motion of a
// damped mass on a spring: x'' + g x' + w0^2 x = P u, with g the mechanical
// damping plus the coil's Bl^2 / (Re m) and P = Bl Umax / (Re m).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/toolkit/session/session_devices.h"
#include "toolkit/session/accent_motion.h"

namespace qvx_toolkit {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct ClosedForm {
    double w0, decay, push;
};

ClosedForm closedFormOf(const LmpPara &m) {
    const double massKg = m.mass / 1000.0;
    const double bl = m.Bl * (1.0 - double{m.blK} * m.blX0 * m.blX0);
    return {2 * kPi * m.F0, m.dampF * 2 * kPi / 27.28753 + bl * bl / (m.Re * massKg), bl * m.Umax / (m.Re * massKg)};
}

// Driven at resonance the swing settles to acceleration P w0 / g; left
// alone it then rings down as exp(-g t / 2).
TEST(AccentMotion, FollowsTheResonanceAndTheRingDownOfTheMassOnItsSpring) {
    for (const SessionDevice &d : sessionDevices()) {
        for (int fs : {8000, 24000, 48000}) {
            const AccentMotion motion = accentMotionOf(d.motor, fs);
            ASSERT_TRUE(motion.usable) << d.name << " at " << fs;
            const ClosedForm cf = closedFormOf(d.motor);
            MotionState s;
            const auto settled = static_cast<std::size_t>(20.0 / cf.decay * fs);  // ten time constants
            const auto cycle = static_cast<std::size_t>(fs / d.motor.F0) + 1;
            double driven = 0;
            for (std::size_t n = 0; n < settled + 2 * cycle; ++n) {
                const float a = advance(motion, s, static_cast<float>(std::sin(cf.w0 * double(n) / fs)));
                if (n >= settled) driven = std::max(driven, std::fabs(double{a}));
            }
            EXPECT_NEAR(driven / (cf.push * cf.w0 / cf.decay), 1.0, 0.03) << d.name << " at " << fs;
            // The swing's amplitude, from the energy of mass and spring.
            const auto swing = [&](const MotionState &m) {
                return std::sqrt(cf.w0 * cf.w0 * double{m.x} * m.x + double{m.v} * m.v);
            };
            const double before = swing(s);
            // Over 40 ms, so that the swing's ripple within a cycle barely
            // moves the rate.
            const auto later = static_cast<std::size_t>(0.04 * fs);
            for (std::size_t n = 0; n < later; ++n) advance(motion, s, 0.0f);
            const double rate = -std::log(swing(s) / before) / (double(later) / fs);
            EXPECT_NEAR(rate / (cf.decay / 2), 1.0, 0.03) << d.name << " at " << fs;
        }
    }
}

// Records the stepping cannot follow are foreseen not at all: the mix then
// plays the plain pair.
TEST(AccentMotion, RefusesRecordsItCannotStep) {
    const LmpPara good = sessionDevices().front().motor;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char *what;
        LmpPara motor;
        int fs;
    } cases[] = {
        {"no mass", [&] { LmpPara m = good; m.mass = 0; return m; }(), 8000},
        {"no resonance", [&] { LmpPara m = good; m.F0 = 0; return m; }(), 8000},
        {"not-a-number coil", [&] { LmpPara m = good; m.Re = nan; return m; }(), 8000},
        {"negative damping", [&] { LmpPara m = good; m.dampF = -1; return m; }(), 8000},
        {"no force factor", [&] { LmpPara m = good; m.Bl = 0; return m; }(), 8000},
        {"resonance far above the rate", [&] { LmpPara m = good; m.F0 = 1.0e6f; return m; }(), 8000},
        {"no rate", good, 0},
    };
    for (const auto &c : cases) EXPECT_FALSE(accentMotionOf(c.motor, c.fs).usable) << c.what;
    EXPECT_TRUE(accentMotionOf(good, 8000).usable);
}

}  // namespace
}  // namespace qvx_toolkit
