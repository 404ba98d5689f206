// What the library's log lines of one call say about its walk over the
// events: how far it got, and why it stopped.
#pragma once

#include <string>
#include <vector>

namespace qvx_cli {

struct WalkReport {
    int eventsEntered = 0;  // events the walk reached ("evPara" lines)
    int eventsRendered = 0;
    bool ended = false;     // an event that did not fit stopped the walk
    int endedAtEvent = -1;  // index in the clip's event order; -1 before the first
    std::string endReason;  // the library's own line, for an ended walk or a refused call
    bool fixedWave = false;
    bool refused = false;  // the call was refused: nothing was rendered
};

// Reads the renderer's lines of one call.
WalkReport analyseLog(const std::vector<std::string> &log);

}  // namespace qvx_cli
