// The library's call, one at a time in the whole process: its working state
// is process-wide, so every service (one per motor) renders through here.
#pragma once

#include <quorvantelix.h>

#include <cstdint>
#include <vector>

#include "android/clip/service_clip.h"

namespace qvx_android {

// The library's drive for the clip, rendered under the process-wide lock.
// A clip without events is silence: no call, no samples.
std::vector<float> renderLocked(const Clip &clip, const DevPara &profile, const LmpPara &motor);

// Most library calls ever seen running at once in this process: 1 when the
// lock holds (kept for tests and field diagnostics; costs one atomic).
int32_t peakConcurrentRenders();

}  // namespace qvx_android
