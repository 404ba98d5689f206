// What a hand on the device feels of one event, in simulation on the
// standard 100 g jig: the peak device acceleration, the frequency the
// library played it at, and the sensation level, the acceleration's height
// above the detection threshold at that frequency. The intensity and
// sharpness laws of a made profile are measured in these terms.
#ifndef QVX_BRINGUP_FELT_STRENGTH_H
#define QVX_BRINGUP_FELT_STRENGTH_H

#include <quorvantelix.h>

#include <cstdint>

#include "clip/clip_record.h"

namespace qvx_bringup {

// Detection threshold of vibration on the hand, in dB re 1 g peak: the
// published curve the platform's vibrator test utilities check envelope
// effects against, interpolated linearly in Hz and clamped at its ends
// (0.4 to 400 Hz): the simulator's own (sim/metrics/perception.h).
double detectionThresholdDb(double hz);

struct FeltReading {
    double peakG = 0;        // largest |device acceleration|, g
    double frequencyHz = 0;  // the frequency the library played the event at
    // 20 log10(peakG) minus the threshold at frequencyHz, dB; a click is
    // taken at its peak, as a burst of its frequency.
    double sensationLevelDb = 0;
};

// Events as the report and the laws measure them: a click (a 0 ms
// transient) or a 200 ms continuous event, past the longest fade, alone in
// a clip at 24000 Hz.
constexpr int kFeltContinuousMs = 200;
constexpr int kFeltRate = 24000;

FeltReading feltStrength(const DevPara &profile, const LmpPara &motor, bool continuous,
                         int intensityPercent, int sharpnessPercent);
// Any one event alone in a clip just long enough for it (a transient's
// 40 ms), at `rate`.
FeltReading feltStrength(const DevPara &profile, const LmpPara &motor,
                         const qvx_clip::ClipEvent &event, int32_t rate = kFeltRate);

}  // namespace qvx_bringup

#endif
