// What a made profile does on its motor, in simulation on the standard
// test jig: the figures a device team checks before it ships a profile.
#ifndef QVX_BRINGUP_BRINGUP_REPORT_H
#define QVX_BRINGUP_BRINGUP_REPORT_H

#include <quorvantelix.h>

#include <string>
#include <vector>

#include "bringup/motor_make.h"
#include "sim/lab/assessment.h"
#include "sim/lab/frequency_map.h"
#include "sim/metrics/event_metrics.h"

namespace qvx_bringup {

struct EffectReport {
    std::string name;  // click, oneShot, waveform
    std::string description;
    double peakDeviceAccelerationG = 0;
    qvx_sim::EnvelopeMetrics envelope;  // of the device acceleration, in g
    qvx_sim::TwoLevelFigures twoLevel;  // the waveform's; zeros for the others
};

// One event's felt strength in the report's curves.
struct FeltPoint {
    int intensityPercent = 0, sharpnessPercent = 0;
    double frequencyHz = 0, peakG = 0, sensationLevelDb = 0;
};

struct FeltCurves {
    // At 50 % sharpness, intensity 10 to 100 % in steps of 10.
    std::vector<FeltPoint> clickVsIntensity, continuousVsIntensity;
    // At full intensity, sharpness 0 to 100 % in steps of 10.
    std::vector<FeltPoint> clickVsSharpness, continuousVsSharpness;
};

struct BringUpReport {
    // Largest steady device acceleration against frequency, at 24 kHz.
    std::vector<qvx_sim::FrequencyMapPoint> frequencyMap;
    std::vector<EffectReport> effects;  // the assessment's three effects at 50 % sharpness
    // The largest excursion of the moving mass over full-intensity clicks
    // and continuous events across the sharpness range, and where.
    double peakDisplacementMm = 0;
    std::string peakDisplacementEvent;  // "click" or "continuous"
    int peakDisplacementSharpnessPercent = 0;
    double displacementLimitMm = kNotGiven;  // NaN when not known
    // The drive level (of Umax) full-intensity transients are tuned to: 0.95,
    // or X_limit / Umax for a record whose X_limit caps them lower.
    double transientLevel = 0;
    double transientCapV = 0;  // the record's X_limit
    // Felt strength (bringup/felt_strength.h) of a click and of a 200 ms
    // continuous event against intensity and against sharpness: what the
    // profile's intensity and sharpness laws give.
    FeltCurves felt;
    // How long the motor rings down to 10 % on its own, coil at 0 V: what a
    // click's ring-down compares with.
    double freeRingDownS = 0;
};

// Throws std::invalid_argument as the simulator does for a motor its model
// cannot run. `displacementLimitMm` is only reported beside the peak.
BringUpReport bringUpReport(const DevPara &profile, const LmpPara &motor,
                            double displacementLimitMm = kNotGiven);

}  // namespace qvx_bringup

#endif
