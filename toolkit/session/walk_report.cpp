#include "toolkit/session/walk_report.h"

#include <algorithm>

#include "src/core/log_lines.h"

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
            // The walk's last line says why; the call closes it with "Out Calc".
            const auto outCalc = std::find(log.rbegin(), log.rend(), qvx::logline::kOutCalc);
            if (outCalc != log.rend() && outCalc + 1 != log.rend()) w.endReason = *(outCalc + 1);
            break;
        }
    }
    return w;
}

}  // namespace qvx_toolkit
