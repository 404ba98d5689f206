// How the library's walk over the events of one call went: how far it got,
// and why it stopped, from the call's outcome.
#pragma once

#include <string>
#include <vector>

#include "src/internal.h"

namespace qvx_toolkit {

struct WalkReport {
    int eventsEntered = 0;  // events the walk reached
    int eventsRendered = 0;
    bool ended = false;                      // an event that did not fit stopped the walk
    int endedAtEvent = -1;                   // index in the clip's event order; -1 before the first
    qvx::WalkEnd end = qvx::WalkEnd::kNone;  // why an ended walk stopped
    int32_t replacedSamples = 0;             // kSpanNotFinite: samples set to 0
    std::string endReason;  // the library's own line, for an ended walk or a refused call
    bool fixedWave = false;
    bool refused = false;  // the call was refused: nothing was rendered
};

// The library's outcome of one call; a refused call's reason is the last line
// it logged.
WalkReport reportWalk(const qvx::CallOutcome &outcome, const std::vector<std::string> &log);

}  // namespace qvx_toolkit
