#include "clip/clip.h"

#include <quorvantelix.h>

#include <algorithm>

namespace qvx_toolkit {

bool isContinuousType(int32_t type) {
    // The renderer's rule on the converted type: above 1e-6 and below 2.
    return type >= 1 && type < 2;
}

int64_t eventEndMs(const ClipEvent &e) {
    if (e.type < 2 && !isContinuousType(e.type)) {
        return static_cast<int64_t>(e.start) + 40;
    }
    return static_cast<int64_t>(e.start) + e.duration;
}

int64_t clipLengthForEvents(const Clip &clip) {
    int64_t end = 0;
    for (const auto &e : clip.events) end = std::max(end, eventEndMs(e));
    return end + 1;
}

int64_t outputSampleCount(const Clip &clip) {
    if (!clip.events.empty() && clip.events[0].type == kTypeFixedWave) return QVX_FIXED_WAVE_LEN;
    return Vib_MoveX_ClipLength(clip.totalTime, clip.fs);
}

}  // namespace qvx_toolkit
