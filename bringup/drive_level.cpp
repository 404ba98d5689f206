#include "bringup/drive_level.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvx_bringup {

namespace {

// The renderer gives a transient 40 ms of span whatever wave it plays; the
// extra millisecond covers the half millisecond it shaves off a clip.
constexpr int32_t kTransientSpanMs = 40;

}  // namespace

double transientLevel(const LmpPara &motor) {
    if (static_cast<double>(motor.X_limit) >= static_cast<double>(motor.Umax) * 0.95) {
        return kFullDriveLevel;
    }
    return static_cast<double>(motor.X_limit) / static_cast<double>(motor.Umax);
}

DriveReading readDrive(const DevPara &profile, const LmpPara &motor, const qvx_sim::LabEvent &event,
                       int32_t rate) {
    qvx_sim::LabClip clip;
    clip.events.push_back(event);
    clip.totalTimeMs = event.startMs + (event.continuous ? event.durationMs : kTransientSpanMs) + 1;
    clip.rate = rate;
    const std::vector<float> out = qvx_sim::renderThroughLibrary(clip, profile, motor);
    DriveReading r;
    for (float s : out) r.outputPeak = std::max(r.outputPeak, static_cast<double>(std::fabs(s)));
    r.tableValue = event.continuous ? realIS.contGain : realIS.limit;
    return r;
}

}  // namespace qvx_bringup
