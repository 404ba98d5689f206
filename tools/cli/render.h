// One call of the library as a device's haptics service makes it, with the
// log lines it wrote and what they say about the walk over the events.
#pragma once

#include <string>
#include <vector>

#include "clip.h"
#include "profile_io.h"

namespace qvx_cli {

struct WalkReport {
    int eventsEntered = 0;   // "into Transient" / "into Continuous" lines
    int eventsRendered = 0;
    bool ended = false;      // a clip-length check stopped the walk
    int endedAtEvent = -1;   // index in the clip's event order
    std::string endReason;   // the library's own line
    bool fixedWave = false;
    bool refused = false;    // the clip length was refused
};

struct RenderResult {
    std::vector<float> samples;  // exactly the samples the library writes
    std::vector<std::string> log;
    WalkReport walk;
};

// Reads the renderer's lines for a clip of `eventCount` events.
WalkReport analyseLog(const std::vector<std::string>& log, std::size_t eventCount);

// Renders the clip; `echoLog` passes every library line to stderr as it comes.
RenderResult renderClip(const Clip& clip, const DevPara& profile, const LmpPara& motor, bool echoLog);

}  // namespace qvx_cli
