// A motor record from the figures an actuator datasheet gives.
//
// Units are the datasheet's: Hz, grams, ohm, N/A, volts peak, mm, g peak
// (9.80665 m/s^2). The record's damping word is derived from the mechanical
// Q, its transient cap X_limit from the rated voltage (the library compares
// X_limit with the drive voltage, so it is not where the displacement limit
// can go; that stays beside the record).
#ifndef QVX_BRINGUP_MOTOR_MAKE_H
#define QVX_BRINGUP_MOTOR_MAKE_H

#include <quorvantelix.h>

#include <limits>

namespace qvx_bringup {

constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

struct MotorDatasheet {
    double resonanceHz = 0;
    // Give one of the two: the mechanical Q, or the mechanical damping
    // coefficient in N s/m. The other stays NaN.
    double mechanicalQ = kNotGiven;
    double dampingNsPerM = kNotGiven;
    double movingMassG = 0;
    double coilResistanceOhm = 0;
    double ratedVoltageV = 0;        // peak; becomes Umax
    double displacementLimitMm = 0;  // peak excursion of the moving mass
    // Give the force factor, or the acceleration the motor reaches on a jig
    // of `jigMassG` when driven at resonance with a sine of the rated
    // voltage, from which the force factor is solved.
    double forceFactorNPerA = kNotGiven;
    double ratedAccelerationG = kNotGiven;  // peak, of the jig
    double jigMassG = 100;
};

struct MadeMotor {
    LmpPara record{};
    double forceFactorNPerA = 0;     // Bl as written to the record
    bool forceFactorSolved = false;  // from the rated acceleration rather than given
    double displacementLimitMm = 0;
};

// Throws std::invalid_argument with a message naming the datasheet field
// for a figure that is missing, not positive, or outside what the renderer
// can serve, and for a rated acceleration no force factor reaches.
MadeMotor makeMotor(const MotorDatasheet &sheet);

// The smaller of the two force factors at which a sine of `volts` at
// resonance moves a jig of `jigMassKg` with `accelerationG`; NaN when the
// acceleration lies beyond what any force factor gives. Exposed for the
// tests, which check it against the forward simulation.
double forceFactorForAcceleration(const LmpPara &motorWithoutBl, double volts, double jigMassKg,
                                  double accelerationG);

}  // namespace qvx_bringup

#endif
