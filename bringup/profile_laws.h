// How a made profile answers intensity and sharpness, beyond reaching the
// full level at full intensity: the laws a designer can rely on, measured
// on the motor in simulation (bringup/felt_strength.h).
#ifndef QVX_BRINGUP_PROFILE_LAWS_H
#define QVX_BRINGUP_PROFILE_LAWS_H

#include <quorvantelix.h>

namespace qvx_bringup {

enum class IntensityLaw {
    // Felt acceleration proportional to intensity, for transients and
    // continuous events alike.
    linearAcceleration,
    // The library's own curve with a plain profile: transients linear,
    // continuous events under its quarter-cosine (about intensity^1.7).
    quarterCosine,
};

enum class SharpnessLaw {
    // Every sharpness at the full drive level: the strongest the motor
    // gives at each frequency, so felt strength follows its resonance.
    fullDrive,
    // One sensation level across sharpness for each event kind at a given
    // intensity, that of the weakest sharpness at full drive: the rest are
    // turned down to it, at the cost of the peak near resonance.
    equalSensation,
};

// The profile's continuous intensity exponent under which the library's
// quarter-cosine amplitude, 1 - cos(pi/2 I^(1 - e)), is closest to I over
// intensities from 10 % to 100 % (the smallest largest error in dB).
float linearContinuousExponent();

// Turns a profile tuned to the full level down, table by table, to equal
// sensation across sharpness (see SharpnessLaw). The tables must have
// been tuned already; their values only fall.
void equaliseSensation(DevPara &profile, const LmpPara &motor);

}  // namespace qvx_bringup

#endif
