// One call of the library as a device's haptics service makes it, with the
// log lines it wrote and what they say about the walk over the events.
#pragma once

#include <mutex>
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

// renderClip holding `callLock` only over the library's call and its log
// capture, the process-wide part: packing the clip, zero-filling the output
// and reading the walk from the log lines run outside it, in parallel with
// other callers.
RenderResult renderClipUnder(std::mutex &callLock, const Clip &clip, const DevPara &profile,
                             const LmpPara &motor, bool echoLog);

// The samples alone, as renderClipUnder writes them: the log lines are
// dropped unformatted and the walk is not read.
std::vector<float> renderSamplesUnder(std::mutex &callLock, const Clip &clip,
                                      const DevPara &profile, const LmpPara &motor);

}  // namespace qvx_toolkit
