// One call of the library as a device's haptics service makes it, with the
// log lines it wrote and what they say about the walk over the events.
#pragma once

#include <string>
#include <vector>

#include "common/clip.h"
#include "profile/profile_io.h"

namespace qvx_cli {

struct WalkReport {
    int eventsEntered = 0;   // events the walk reached ("evPara" lines)
    int eventsRendered = 0;
    bool ended = false;      // an event that did not fit stopped the walk
    int endedAtEvent = -1;   // index in the clip's event order; -1 before the first
    std::string endReason;   // the library's own line, for an ended walk or a refused call
    bool fixedWave = false;
    bool refused = false;    // the call was refused: nothing was rendered
};

struct RenderResult {
    std::vector<float> samples;  // exactly the samples the library writes
    std::vector<std::string> log;
    WalkReport walk;
};

// Reads the renderer's lines of one call.
WalkReport analyseLog(const std::vector<std::string>& log);

// Renders the clip; `echoLog` passes every library line to stderr as it comes.
RenderResult renderClip(const Clip& clip, const DevPara& profile, const LmpPara& motor, bool echoLog);

}  // namespace qvx_cli
