// One call of the library as a device's haptics service makes it, with the
// log lines it wrote and what they say about the walk over the events.
#pragma once

#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/device/profile_io.h"
#include "toolkit/session/walk_report.h"

namespace qvx_toolkit {

struct RenderResult {
    std::vector<float> samples;  // exactly the samples the library writes
    std::vector<std::string> log;
    WalkReport walk;
};

// Renders the clip; `echoLog` passes every library line to stderr as it comes.
RenderResult renderClip(const Clip &clip, const DevPara &profile, const LmpPara &motor,
                        bool echoLog);

}  // namespace qvx_toolkit
