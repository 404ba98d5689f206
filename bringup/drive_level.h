// The drive level the library itself gives one full-intensity event: the
// measurement every table of a made profile is tuned by.
#ifndef QVX_BRINGUP_DRIVE_LEVEL_H
#define QVX_BRINGUP_DRIVE_LEVEL_H

#include <quorvantelix.h>

#include <cstdint>

#include "clip/clip_record.h"

namespace qvx_bringup {

// The output rates a device plays at; every table is tuned for all of them.
constexpr int32_t kTuningRates[] = {8000, 24000, 44100, 48000};

// The level normalisation gives a full-intensity event whose drive reaches
// 0.95 Umax; weaker drive comes out as its peak over Umax.
constexpr float kFullDriveLevel = 0.95f;

// The level a full-intensity transient can reach on `motor`: the library
// first caps a transient's drive peak at X_limit volts, so a record whose
// X_limit lies below 0.95 Umax holds every transient at X_limit / Umax.
// The comparison is the library's own, in double.
double transientLevel(const LmpPara &motor);

struct DriveReading {
    double outputPeak = 0;  // largest |sample| of the library's output
    // The table value the library used for the event, as it left it in its
    // exported working state: realIS.limit or realIS.contGain.
    double tableValue = 0;
    // Whether the event reached `level`, to the rounding of the library's
    // division.
    bool reaches(double level) const { return outputPeak >= level * (1.0 - 1e-6); }
};

// Renders `event`, alone in a clip just long enough to hold it, at `rate`.
DriveReading readDrive(const DevPara &profile, const LmpPara &motor, const qvx_clip::ClipEvent &event,
                       int32_t rate);

}  // namespace qvx_bringup

#endif
