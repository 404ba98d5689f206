#include "toolkit/session/silence_check.h"

#include <algorithm>

namespace qvx_toolkit {

std::string silenceWarning(const std::string &path, const Clip &clip, const RenderResult &r) {
    // One nonzero sample is enough to return empty. A render with no samples counts as silent.
    if (!std::all_of(r.samples.begin(), r.samples.end(), [](float s) { return s == 0.0f; })) {
        return {};
    }
    std::string why;
    // Must come before the count of events: a fixed-wave call also reports 0 events rendered and
    // would get the wrong reason.
    if (r.walk.fixedWave) {
        why = "the first event's type code " + std::to_string(kTypeFixedWave) +
              " takes the fixed-wave path, which writes only zeros";
    } else if (r.walk.eventsRendered == 0) {
        why = "the library's walk ended before the first event";
    } else {
        why = "every event rendered plays at intensity 0 (its own, or through its intensity "
              "curves)";
    }
    return path + ": renders silence: all " + std::to_string(r.samples.size()) + " samples of " +
           std::to_string(clip.totalTime) + " ms are 0; " + why;
}

}  // namespace qvx_toolkit
