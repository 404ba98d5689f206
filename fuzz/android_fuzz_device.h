// A Vibrator filled in by hand for the Android fuzz targets: the shape of
// a measured one (a map peaking mid-band, a level per sharpness, sound
// lengths and floors), without the measurement, which needs the simulator
// and a second per input.
#pragma once

#include <cmath>
#include <cstddef>

#include "android/core/clip_builder.h"
#include "android/core/vibrator.h"

inline qvx_android::Vibrator FuzzVibrator() {
    qvx_android::Vibrator v;
    v.continuousLaw = {128, 255, 0, 1, 1, 0};
    v.transientLaw = {128, 298, 0, 1, 1, 0};
    for (int s = 0; s <= 100; ++s) {
        const double f = qvx_android::frequencyOfSharpness(v.continuousLaw, s / 100.0);
        const double r = (f - 175.0) / 30.0;
        v.frequencyToOutputAccelerationMap.push_back(
            {static_cast<float>(std::round(f * 100.0) / 100.0),
             static_cast<float>(0.4 / (1.0 + r * r))});
        v.fullLevelShape[static_cast<std::size_t>(s)] = 0.96;
    }
    v.strongestFrequencyHz = 175.0;
    const int durations[qvx_android::kSoundCount] = {13, 26, 139, 78, 397, 77, 13, 16, 22, 21, 13};
    for (int s = 0; s < qvx_android::kSoundCount; ++s) {
        v.sounds[static_cast<std::size_t>(s)] = {0.6, 1.0, 0.4, durations[s], 170.0, 0.3};
    }
    v.frequencyMinimumHz = 128;
    v.frequencyResolutionHz = 4;
    return v;
}
