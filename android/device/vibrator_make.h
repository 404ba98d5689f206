// A Vibrator measured from a device's profile and motor: the frequency map
// and the drive level per sharpness through the library, each sound's
// length through the library and its peak in the actuator simulator, the
// resonance and Q from the motor's model. Run once per device (a second or
// two): a service keeps the record for its lifetime.
#pragma once

#include <quorvantelix.h>

#include <cstdint>
#include <vector>

#include "android/clip/service_clip.h"
#include "android/core/outcome.h"
#include "android/core/vibrator.h"

namespace qvx_android {

struct VibratorOptions {
    int32_t rate = 24000;              // output rate, Hz
    int32_t mapStepPercent = 1;        // sharpness step of the frequency map
    int32_t bandwidthMapEntries = 32;  // PWLE version 1's map
};

// Refused (never thrown) for a profile whose laws cannot be inverted
// (frequencies not positive, a flat sharpness map, an intensity exponent of
// 1 or more), a motor the simulator cannot run, or a rate outside 8000 to
// 192000 Hz.
Outcome<Vibrator> makeVibrator(const DevPara &profile, const LmpPara &motor,
                               const VibratorOptions &options = {});

// The library's drive for a clip: fractions of Umax at the clip's rate.
std::vector<float> renderClip(const qvx_clip::Clip &clip, const DevPara &profile, const LmpPara &motor);

}  // namespace qvx_android
