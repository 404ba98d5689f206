#include "bringup/motor_requirements.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include "common/number_text.h"

namespace qvx_bringup {

namespace {

using qvx_common::number;

void requirePositive(const char *field, float value, const char *meaning) {
    // Written as a negated condition so that NaN is refused along with zero, negative and infinite
    // values.
    if (!(std::isfinite(value) && value > 0.0f)) {
        throw std::invalid_argument(std::string("motor record ") + field + " = " + number(value) +
                                    ": " + meaning + " must be a positive number");
    }
}

}  // namespace

void requireMotorForProfile(const LmpPara &motor) {
    requirePositive("mass", motor.mass, "the moving mass");
    requirePositive("F0", motor.F0, "the resonance");
    // dampF sets the mechanical Q (27.28753 F0 / dampF): zero damping is an
    // infinite Q, which no real motor has and which never rings down.
    requirePositive("dampF", motor.dampF, "the damping (the mechanical Q's denominator)");
    requirePositive("Re", motor.Re, "the coil resistance");
    requirePositive("Bl", motor.Bl, "the force factor");
    requirePositive("Umax", motor.Umax, "the maximum drive");
    requirePositive("X_limit", motor.X_limit, "the transient drive cap");
    // These two shape the force-factor law and may be zero or negative, so they need only be
    // finite; makeMotor sets both to 0 for a flat law.
    for (auto [field, value] :
         {std::pair<const char *, float>{"blX0", motor.blX0}, {"blK", motor.blK}}) {
        if (!std::isfinite(value)) {
            throw std::invalid_argument(std::string("motor record ") + field + " = " +
                                        number(value) + ": not a finite number");
        }
    }
    // Both bounds are themselves allowed. At 400 Hz the continuous range tops out at 600 Hz, which
    // leaves 13.3 samples per cycle at 8 kHz.
    if (motor.F0 < kLowestResonanceHz || motor.F0 > kHighestResonanceHz) {
        throw std::invalid_argument("motor record F0 = " + number(motor.F0) +
                                    " Hz: outside the renderer's range for a resonance, " +
                                    number(kLowestResonanceHz) + " to " +
                                    number(kHighestResonanceHz) + " Hz");
    }
    const double atRest =
        motor.Bl * (1.0 - static_cast<double>(motor.blK) * motor.blX0 * motor.blX0);
    // blK blX0^2 has to stay below 1: blK = 2 with blX0 = 0.5 halves Bl and passes, while blK = 4
    // brings it to 0 and throws.
    if (!(atRest > 0.0)) {
        throw std::invalid_argument(
            "motor record Bl, blX0, blK: the force factor at rest, Bl (1 - blK blX0^2) = " +
            number(atRest) + ", must be positive");
    }
}

}  // namespace qvx_bringup
