#include "bringup/drive_level.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "clip/clip_samples.h"
#include "sim/lab/lab_clip.h"

namespace qvx_bringup {

double transientLevel(const LmpPara &motor) {
    if (static_cast<double>(motor.X_limit) >= static_cast<double>(motor.Umax) * 0.95) {
        return kFullDriveLevel;
    }
    return static_cast<double>(motor.X_limit) / static_cast<double>(motor.Umax);
}

DriveReading readDrive(const DevPara &profile, const LmpPara &motor, const qvx_clip::ClipEvent &event,
                       int32_t rate) {
    const std::vector<float> out =
        qvx_sim::renderThroughLibrary(qvx_clip::clipOfEvent(event, rate), profile, motor);
    DriveReading r;
    for (float s : out) r.outputPeak = std::max(r.outputPeak, static_cast<double>(std::fabs(s)));
    r.tableValue = qvx_clip::isContinuousType(event.type) ? realIS.contGain : realIS.limit;
    return r;
}

}  // namespace qvx_bringup
