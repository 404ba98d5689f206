#include "toolkit/session/walk_report.h"

#include <algorithm>

namespace qvx_toolkit {

WalkReport reportWalk(const qvx::CallOutcome &outcome, const std::vector<std::string> &log) {
    WalkReport w;
    switch (outcome.end) {
        case qvx::CallEnd::kRefused:
            // A refusal is the call's last line.
            w.refused = true;
            if (!log.empty()) w.endReason = log.back();
            break;
        case qvx::CallEnd::kFixedWave:
            w.fixedWave = true;
            break;
        case qvx::CallEnd::kWalked: {
            const int32_t at = outcome.walk.eventIndex;
            w.ended = outcome.walk.end != qvx::WalkEnd::kNone;
            w.eventsRendered = std::max(at, 0);
            w.eventsEntered = w.ended ? at + 1 : at;
            if (!w.ended) break;
            w.endedAtEvent = at;
            w.end = outcome.walk.end;
            w.replacedSamples = outcome.walk.replacedSamples;
            char line[256];
            qvx::FormatWalkEnd(outcome.walk, line, sizeof line);
            w.endReason = line;
            break;
        }
    }
    return w;
}

}  // namespace qvx_toolkit
