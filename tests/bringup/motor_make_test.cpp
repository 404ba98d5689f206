// Motor records from datasheet figures, checked against the forward model
// run on the jig the datasheet quotes.
#include "bringup/motor_make.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bringup_motors.h"
#include "sim/model/forward_simulation.h"
#include "common/constants.h"

namespace qvxbringuptest {
namespace {

using qvx_common::kPi;

// Steady peak acceleration of the jig, in g, under a sine of `volts` at the
// motor's resonance.
double SteadyJigAccelerationG(const LmpPara &motor, double volts, double jigMassKg) {
    const double rate = 48000;
    std::vector<double> sine(static_cast<size_t>(rate));  // 1 s: settled past 10 time constants
    for (size_t n = 0; n < sine.size(); ++n)
        sine[n] = volts * std::sin(2 * kPi * motor.F0 * n / rate);
    qvx_sim::SimulationOptions options;
    options.deviceMassKg = jigMassKg;
    options.settle = false;
    const qvx_sim::Trace t = qvx_sim::simulateVolts(sine, rate, qvx_sim::modelOf(motor), options);
    double peak = 0;
    for (size_t n = sine.size() * 3 / 4; n < sine.size(); ++n) {
        peak = std::max(peak, std::fabs(double{t.deviceAccelerationG[n]}));
    }
    return peak;
}

// The solved force factor makes the simulated motor reach the rated
// acceleration on the jig, whatever the jig weighs.
TEST(MotorMake, SolvedForceFactorReachesTheRatedAccelerationOnTheJig) {
    for (double jigG : {100.0, 60.0}) {
        SCOPED_TRACE(jigG);
        qvx_bringup::MotorDatasheet sheet = ZAxis150Datasheet();
        sheet.jigMassG = jigG;
        const qvx_bringup::MadeMotor made = qvx_bringup::makeMotor(sheet);
        EXPECT_TRUE(made.forceFactorSolved);
        EXPECT_GT(made.forceFactorNPerA, 0.0);
        EXPECT_NEAR(SteadyJigAccelerationG(made.record, sheet.ratedVoltageV, jigG / 1000.0),
                    sheet.ratedAccelerationG, 0.005 * sheet.ratedAccelerationG);
    }
}

// The record rings down freely as the datasheet's Q says: with the coil
// open (an infinite resistance) only the mechanical damping acts, and the
// amplitude falls by e^-pi every Q cycles.
TEST(MotorMake, RecordKeepsTheMechanicalQ) {
    const qvx_bringup::MotorDatasheet sheet = XAxis240Datasheet();
    qvx_sim::ActuatorModel model = qvx_sim::modelOf(qvx_bringup::makeMotor(sheet).record);
    model.coilResistanceOhm = 1e30;
    const double decayPerS = model.dampingNsPerM / (2 * model.movingMassKg);
    EXPECT_NEAR(kPi * sheet.resonanceHz / decayPerS, sheet.mechanicalQ, 1e-4 * sheet.mechanicalQ);

    qvx_bringup::MotorDatasheet byDamping = sheet;
    byDamping.mechanicalQ = qvx_bringup::kNotGiven;
    byDamping.dampingNsPerM = model.dampingNsPerM;
    EXPECT_NEAR(qvx_bringup::makeMotor(byDamping).record.dampF,
                qvx_bringup::makeMotor(sheet).record.dampF, 1e-4);
}

TEST(MotorMake, RefusesFiguresThatMakeNoMotor) {
    const struct {
        const char *field;
        std::function<void(qvx_bringup::MotorDatasheet &)> breach;
    } cases[] = {
        {"moving mass", [](auto &d) { d.movingMassG = 0; }},
        {"moving mass", [](auto &d) { d.movingMassG = -1; }},
        {"mechanical Q", [](auto &d) { d.mechanicalQ = 0; }},
        {"coil resistance", [](auto &d) { d.coilResistanceOhm = -8; }},
        {"force factor", [](auto &d) { d.forceFactorNPerA = 0; }},
        {"resonance", [](auto &d) { d.resonanceHz = 60; }},
        {"resonance", [](auto &d) { d.resonanceHz = 900; }},
        {"rated voltage", [](auto &d) { d.ratedVoltageV = 0; }},
        {"displacement limit", [](auto &d) { d.displacementLimitMm = std::nan(""); }},
        {"force factor, rated acceleration", [](auto &d) { d.ratedAccelerationG = 1; }},
        {"mechanical Q, damping", [](auto &d) { d.dampingNsPerM = 0.1; }},
    };
    for (const auto &c : cases) {
        qvx_bringup::MotorDatasheet sheet = XAxis240Datasheet();
        c.breach(sheet);
        try {
            qvx_bringup::makeMotor(sheet);
            ADD_FAILURE() << c.field << ": accepted";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
        }
    }
}

// More acceleration than the coil's own damping lets any force factor give.
TEST(MotorMake, RefusesAnUnreachableRatedAcceleration) {
    qvx_bringup::MotorDatasheet sheet = ZAxis150Datasheet();
    sheet.ratedAccelerationG = 5;
    try {
        qvx_bringup::makeMotor(sheet);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(std::string(e.what()).rfind("rated acceleration = 5 g", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace qvxbringuptest
