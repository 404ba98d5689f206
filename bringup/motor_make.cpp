#include "bringup/motor_make.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bringup/motor_requirements.h"
#include "common/number_text.h"
#include "common/constants.h"

namespace qvx_bringup {

namespace {

using qvx_common::number;

using qvx_common::kPi;
constexpr double kStandardGravity = 9.80665;
// The record's damping law: the mechanical Q is kQPerDampF * F0 / dampF.
constexpr double kQPerDampF = 27.28753;

bool given(double v) { return !std::isnan(v); }

void requirePositive(const char *field, double value, const char *unit) {
    if (!(std::isfinite(value) && value > 0.0)) {
        throw std::invalid_argument(std::string(field) + " = " + number(value) + unit +
                                    ": must be a positive number");
    }
}

}  // namespace

double forceFactorForAcceleration(const LmpPara &motor, double volts, double jigMassKg,
                                  double accelerationG) {
    // At resonance the spring and the inertia cancel, so the steady velocity
    // amplitude v of the moving mass obeys B (U - B v) / Re = c v, that is
    // v = B U / (c Re + B^2), and the jig moves with m / (m + M) of the mass's
    // acceleration w0 v. With A = a (m + M) / (m w0 U) this is the quadratic
    // A B^2 - B + A c Re = 0. Its smaller root is the motor whose coil adds
    // less damping than its mechanics; the larger one would be an electrically
    // overdamped motor with a strong magnet, and phone actuators are not
    // built that way. Written in the form that keeps precision for small A.
    const double m = motor.mass / 1000.0;
    const double w0 = 2.0 * kPi * motor.F0;
    const double c = m * motor.dampF * 2.0 * kPi / kQPerDampF;
    const double a = accelerationG * kStandardGravity * (m + jigMassKg) / (m * w0 * volts);
    const double discriminant = 1.0 - 4.0 * a * a * c * motor.Re;
    if (discriminant < 0.0) return std::nan("");
    return 2.0 * a * c * motor.Re / (1.0 + std::sqrt(discriminant));
}

MadeMotor makeMotor(const MotorDatasheet &sheet) {
    requirePositive("resonance", sheet.resonanceHz, " Hz");
    if (sheet.resonanceHz < kLowestResonanceHz || sheet.resonanceHz > kHighestResonanceHz) {
        throw std::invalid_argument("resonance = " + number(sheet.resonanceHz) +
                                    " Hz: outside the renderer's range for a resonance, " +
                                    number(kLowestResonanceHz) + " to " +
                                    number(kHighestResonanceHz) + " Hz");
    }
    requirePositive("moving mass", sheet.movingMassG, " g");
    if (given(sheet.mechanicalQ) == given(sheet.dampingNsPerM)) {
        throw std::invalid_argument("mechanical Q, damping: give exactly one of them");
    }
    if (given(sheet.mechanicalQ)) requirePositive("mechanical Q", sheet.mechanicalQ, "");
    if (given(sheet.dampingNsPerM)) requirePositive("damping", sheet.dampingNsPerM, " N s/m");
    requirePositive("coil resistance", sheet.coilResistanceOhm, " ohm");
    requirePositive("rated voltage", sheet.ratedVoltageV, " V");
    requirePositive("displacement limit", sheet.displacementLimitMm, " mm");
    if (given(sheet.forceFactorNPerA) == given(sheet.ratedAccelerationG)) {
        throw std::invalid_argument(
            "force factor, rated acceleration: give exactly one of them (the force factor is "
            "solved from the rated acceleration when it is not given)");
    }

    MadeMotor made;
    LmpPara &r = made.record;
    r.mass = static_cast<float>(sheet.movingMassG);
    r.F0 = static_cast<float>(sheet.resonanceHz);
    const double q = given(sheet.mechanicalQ) ? sheet.mechanicalQ
                                              : sheet.movingMassG / 1000.0 * 2.0 * kPi *
                                                    sheet.resonanceHz / sheet.dampingNsPerM;
    r.dampF = static_cast<float>(kQPerDampF * sheet.resonanceHz / q);
    r.Re = static_cast<float>(sheet.coilResistanceOhm);
    r.Umax = static_cast<float>(sheet.ratedVoltageV);
    // Transients are capped at the full drive, the level they are normalised to.
    r.X_limit = r.Umax;
    // A datasheet gives one force factor, so the record's law is flat.
    r.blX0 = 0.0f;
    r.blK = 0.0f;

    if (given(sheet.forceFactorNPerA)) {
        requirePositive("force factor", sheet.forceFactorNPerA, " N/A");
        made.forceFactorNPerA = sheet.forceFactorNPerA;
    } else {
        requirePositive("rated acceleration", sheet.ratedAccelerationG, " g");
        requirePositive("jig mass", sheet.jigMassG, " g");
        made.forceFactorNPerA = forceFactorForAcceleration(
            r, sheet.ratedVoltageV, sheet.jigMassG / 1000.0, sheet.ratedAccelerationG);
        made.forceFactorSolved = true;
        if (!(made.forceFactorNPerA > 0.0)) {
            throw std::invalid_argument(
                "rated acceleration = " + number(sheet.ratedAccelerationG) +
                " g: more than any force factor gives this motor on a " + number(sheet.jigMassG) +
                " g jig at " + number(sheet.ratedVoltageV) +
                " V (the coil's own damping caps it); check the jig mass, Q and resistance");
        }
    }
    r.Bl = static_cast<float>(made.forceFactorNPerA);
    made.forceFactorNPerA = r.Bl;
    made.displacementLimitMm = sheet.displacementLimitMm;
    requireMotorForProfile(r);
    return made;
}

}  // namespace qvx_bringup
