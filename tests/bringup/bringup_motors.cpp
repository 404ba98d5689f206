/*
 * Supplies the bring-up tests with motor records, two computed by makeMotor from datasheet figures
 * and one filled in by hand, in a fixed order that tests index by position.
 */
#include "bringup_motors.h"

namespace qvxbringuptest {

qvx_bringup::MotorDatasheet ZAxis150Datasheet() {
    qvx_bringup::MotorDatasheet d;
    d.resonanceHz = 150;
    d.mechanicalQ = 12;
    d.movingMassG = 1.6;
    d.coilResistanceOhm = 24;
    d.ratedVoltageV = 2.0;
    d.displacementLimitMm = 0.45;
    // No force factor is set, so makeMotor solves for one that reaches this acceleration.
    d.ratedAccelerationG = 0.6;  // on the standard 100 g jig
    return d;
}

qvx_bringup::MotorDatasheet XAxis240Datasheet() {
    qvx_bringup::MotorDatasheet d;
    d.resonanceHz = 240;
    d.mechanicalQ = 6;
    d.movingMassG = 2.4;
    d.coilResistanceOhm = 8;
    d.ratedVoltageV = 1.8;
    d.displacementLimitMm = 1.0;
    d.forceFactorNPerA = 1.1;
    return d;
}

LmpPara DefaultMotorRecord() {
    LmpPara m{};
    m.mass = 1.2f;
    m.F0 = 170.0f;
    m.dampF = 500.0f;
    m.Re = 12.0f;
    // Equal to Umax, a ratio of 1, so transients can still reach the full 0.95 level.
    m.X_limit = 1.5f;
    m.Bl = 0.7f;
    m.blX0 = 0.05f;
    m.blK = 0.2f;
    m.Umax = 1.5f;
    return m;
}

std::vector<NamedMotor> BringUpMotors() {
    return {{"z_axis_150", qvx_bringup::makeMotor(ZAxis150Datasheet()).record},
            {"default_170", DefaultMotorRecord()},
            {"x_axis_240", qvx_bringup::makeMotor(XAxis240Datasheet()).record}};
}

}  // namespace qvxbringuptest
