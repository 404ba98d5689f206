// A device profile tuned to one motor: a bank of that motor's own click
// waves and mapping tables under which full intensity reaches the full
// drive level at every sharpness and every output rate, measured by
// rendering through the library. A motor record whose X_limit caps
// transients below that level gets transients tuned to reach its cap.
#ifndef QVX_BRINGUP_PROFILE_MAKE_H
#define QVX_BRINGUP_PROFILE_MAKE_H

#include <quorvantelix.h>

#include <memory>

#include "bringup/motor_make.h"
#include "bringup/profile_laws.h"

namespace qvx_bringup {

// The library's two ways of playing a transient: the bank entry nearest the
// mapped frequency stretched to it, with limits interpolated over the
// sharpness grid; or one entry per sharpness bin played as stored, with one
// limit per entry.
enum class TransientMode { frequency, bank };

// Spans around the resonance. The transient range reaches well above it,
// where clicks are crisp; the continuous one less far, since the motor's
// output falls away from its resonance and a buzz must stay strong.
constexpr double kTransientFromShare = 0.75, kTransientToShare = 1.75;
constexpr double kContinuousFromShare = 0.75, kContinuousToShare = 1.5;

struct ProfileOptions {
    TransientMode mode = TransientMode::frequency;
    int bankEntries = QVX_BANK_SIZE;
    // The bank's frequencies, which are also the transient mapping's range;
    // NaN takes kTransientFromShare and kTransientToShare of the resonance.
    double bankFromHz = kNotGiven;
    double bankToHz = kNotGiven;
    // Chosen by measurement on the motors of the tests and the built-in one
    // (docs/bringup.md): acceleration as the square of intensity costs
    // nothing at full intensity and plays the formats' own levels; equal
    // sensation across sharpness costs the peak near resonance, so a
    // made profile gives the motor's all unless asked (the built-in
    // actuator asks: defaultProfileOptions).
    IntensityLaw intensityLaw = IntensityLaw::squareAcceleration;
    SharpnessLaw sharpnessLaw = SharpnessLaw::fullDrive;
};

// Continuous events are tuned over this span of durations: the shortest a
// one-shot plays, and one long enough to reach its steady level past the
// longest fade.
constexpr int kShortestContinuousMs = 20;
constexpr int kSteadyContinuousMs = 200;

// Throws std::invalid_argument naming the motor record field or the option
// that cannot give a profile (requireMotorForProfile; entries outside 2 to
// 11, or 1 to 11 in bank mode; a span that is not rising and positive, whose
// entries would coincide, or whose waves would not fit the renderer's 40 ms
// transient window). The same motor and options always give the same bytes.
std::unique_ptr<DevPara> makeProfile(const LmpPara &motor, const ProfileOptions &options = {});

}  // namespace qvx_bringup

#endif
