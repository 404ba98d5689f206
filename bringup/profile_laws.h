// How a made profile answers intensity and sharpness, beyond reaching the
// full level at full intensity: the laws a designer can rely on, measured
// on the motor in simulation (bringup/felt_strength.h).
#ifndef QVX_BRINGUP_PROFILE_LAWS_H
#define QVX_BRINGUP_PROFILE_LAWS_H

#include <quorvantelix.h>

namespace qvx_bringup {

enum class IntensityLaw {
    // Acceleration proportional to the square of intensity, for transients
    // and continuous events alike: a percent keeps a fine step at the low
    // levels a hand still tells apart (1 % of full output is intensity 10),
    // and the level of a file whose format means a squared intensity
    // passes through unchanged.
    squareAcceleration,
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
    // Continuous events: one felt-level target across sharpness for each
    // intensity, held up to each frequency's own ceiling, so intensity 1
    // still gets every frequency's full output while lower intensities feel
    // alike wherever the motor reaches them (above that, intensity stops
    // telling levels apart). Clicks keep full drive: the library applies a
    // click's intensity after its drive has met the motor's limit, so no
    // table can hold a target for them.
    heldTarget,
};

// The intensity gain and exponent of one event kind in a profile.
struct IntensityMapping {
    float gain = 1.0f;
    float exponent = 0.0f;
};

// Transients leave the library's normalisation at their mapped intensity,
// gain x I^(1 - e), so the law's power is the exponent's complement.
IntensityMapping transientIntensityMapping(IntensityLaw law);
// Continuous events pass through the quarter-cosine amplitude,
// 1 - cos(pi/2 gain I^(1 - e)); the exponent is the one under which that,
// relative to full intensity, is closest to the law over intensities from
// 10 % to 100 % (the smallest largest error in dB).
IntensityMapping continuousIntensityMapping(IntensityLaw law);

// Turns a profile tuned to the full level down, table by table, to equal
// sensation across sharpness (see SharpnessLaw). The tables must have
// been tuned already; their values only fall.
void equaliseSensation(DevPara &profile, const LmpPara &motor);

// Turns a profile tuned to the full level to the held target (see
// SharpnessLaw): the continuous gains equalised, then raised as one until
// every grid value is at least its full-level value again.
void holdTarget(DevPara &profile, const LmpPara &motor);

}  // namespace qvx_bringup

#endif
