// What a motor record must be for a profile to be made for it: a model that
// runs, and a resonance whose transient and continuous ranges the renderer
// can play.
#ifndef QVX_BRINGUP_MOTOR_REQUIREMENTS_H
#define QVX_BRINGUP_MOTOR_REQUIREMENTS_H

#include <quorvantelix.h>

namespace qvx_bringup {

// Below this, the longest click wave at the bottom of the default transient
// range (0.75 F0) no longer fits the renderer's 40 ms transient window; above
// it, the top of the continuous range (1.5 F0) comes within thirteen samples
// per cycle of the 8 kHz rate that long clips are synthesised at, where the
// inverse model's differences stop describing the motion.
constexpr double kLowestResonanceHz = 120;
constexpr double kHighestResonanceHz = 400;

// Throws std::invalid_argument naming the record field (mass, F0, dampF,
// Re, Bl, X_limit, Umax) that is not a positive finite number, a resonance
// outside the range above, or a force factor that vanishes at rest. An
// X_limit below 0.95 Umax is a motor whose transients are capped lower:
// profile make tunes them to that cap.
void requireMotorForProfile(const LmpPara &motor);

}  // namespace qvx_bringup

#endif
