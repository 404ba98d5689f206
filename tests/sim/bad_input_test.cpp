// What the simulator refuses: one message naming the field and its value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/lab/assessment.h"
#include "sim/lab/frequency_map.h"
#include "tests/sim/sim_fixtures.h"
#include "sim/simulation.h"

namespace qvxsimtest {
namespace {

// Runs the call and turns its outcome into text, so the test can compare every case the same way.
// Only std::invalid_argument is caught; an exception of another type leaves this function and
// fails the test before the remaining cases run.
std::string Refusal(const std::function<void()> &call) {
    try {
        call();
    } catch (const std::invalid_argument &e) {
        return e.what();
    }
    // Reached only when nothing was thrown. No expected text in the table occurs in this string,
    // so an accepted call fails the substring check and shows up by this word.
    return "(accepted)";
}

TEST(BadInput, RefusedWithOneMessage) {
    const std::vector<float> drive(100, 0.5f);
    const auto profile = SingleToneProfile(150, 190);
    // Each call starts from a fresh NonlinearMotor() and changes its own copy, so one case's bad
    // field can't carry over into another.
    auto motorWith = [](auto change) {
        LmpPara m = NonlinearMotor();
        change(m);
        return m;
    };
    qvx_sim::SimulationOptions noMass;
    noMass.deviceMassKg = 0;
    qvx_sim::AssessmentOptions zeroRate;
    zeroRate.rate = 0;
    qvx_sim::FrequencyMapOptions negativeMass;
    // Options take kilograms but the message reports grams: -0.1 kg is expected back as "device
    // mass -100 g".
    negativeMass.deviceMassKg = -0.1;
    qvx_sim::FrequencyMapOptions noStep;
    noStep.sharpnessStepPercent = 0;
    const struct {
        const char *expected;
        // Deferred so that the throw happens inside Refusal, not while the table is being built.
        // The lambdas capture locals by reference and must run within this test.
        std::function<void()> call;
    } cases[] = {
        {"sample rate 0 Hz: must be a positive number",
         [&] { qvx_sim::simulate(drive, 0, NonlinearMotor()); }},
        {"sample rate nan Hz", [&] { qvx_sim::simulate(drive, std::nan(""), NonlinearMotor()); }},
        {"device mass 0 g: must be a positive number",
         [&] { qvx_sim::simulate(drive, 24000, NonlinearMotor(), noMass); }},
        {"motor record: mass = 0: the moving mass must be positive",
         [&] { qvx_sim::simulate(drive, 24000, motorWith([](LmpPara &m) { m.mass = 0; })); }},
        {"motor record: Re = -1: the coil resistance must be positive",
         [&] { qvx_sim::simulate(drive, 24000, motorWith([](LmpPara &m) { m.Re = -1; })); }},
        {"motor record: Umax = 0:",
         [&] { qvx_sim::simulate(drive, 24000, motorWith([](LmpPara &m) { m.Umax = 0; })); }},
        {"motor record: dampF = -5: negative damping",
         [&] { qvx_sim::simulate(drive, 24000, motorWith([](LmpPara &m) { m.dampF = -5; })); }},
        {"motor record: Bl = inf: not a finite number",
         [&] { qvx_sim::simulate(drive, 24000, motorWith([](LmpPara &m) { m.Bl = INFINITY; })); }},
        {"output rate 0 Hz: must be positive",
         [&] { qvx_sim::assess(*profile, NonlinearMotor(), zeroRate); }},
        {"motor record: F0 = 0",
         [&] { qvx_sim::assess(*profile, motorWith([](LmpPara &m) { m.F0 = 0; })); }},
        {"device mass -100 g",
         [&] { qvx_sim::frequencyMap(*profile, NonlinearMotor(), negativeMass); }},
        {"sharpness step 0 %: valid range 1 to 100",
         [&] { qvx_sim::frequencyMap(*profile, NonlinearMotor(), noStep); }},
    };
    for (const auto &c : cases) {
        const std::string message = Refusal(c.call);
        // A substring match, so an entry may pin just the field and value, as "sample rate nan Hz"
        // does, and leave the rest of the wording free.
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace qvxsimtest
