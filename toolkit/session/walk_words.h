// Where and why the library's walk over the events ended, in the terms of
// the clip the user wrote (its events, in ms) rather than the library's own
// log line, which names its internal variables.
#pragma once

#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/session/walk_report.h"

namespace qvx_toolkit {

// "event 3 (transient at 280 ms)".
std::string describeEvent(const Clip &clip, int index);

// "before the first event" or "at event 3 (transient at 280 ms)".
std::string whereTheWalkEnded(const Clip &clip, const WalkReport &walk);

// Why an ended walk stopped, e.g. "the event is shorter than one period of
// its frequency (3 ms)"; empty for a walk that did not end early.
std::string whyTheWalkEnded(const Clip &clip, const WalkReport &walk);

}  // namespace qvx_toolkit
