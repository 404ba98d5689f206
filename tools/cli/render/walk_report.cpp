#include "render/walk_report.h"

#include <algorithm>

namespace qvx_cli {

namespace {

bool startsWith(const std::string &s, const char *prefix) { return s.rfind(prefix, 0) == 0; }

bool endsWith(const std::string &s, const std::string &suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The clip-length checks name no event; the guards that end a walk for
// other reasons say "walk ended" themselves.
bool endsTheWalk(const std::string &line) {
    return line == "evS + evD > totalTimeLen" ||
           line == "transient (evSPoint + AwaveLen) > totalTimeLen" ||
           line == "duration < 1T or evS + evD > totalTimeLen" || endsWith(line, "; walk ended");
}

}  // namespace

WalkReport analyseLog(const std::vector<std::string> &log) {
    WalkReport w;
    for (const auto &line : log) {
        if (w.ended || w.refused) break;
        if (startsWith(line, "evPara")) {
            // The walk logs each event before it tries it.
            ++w.eventsEntered;
        } else if (endsTheWalk(line)) {
            w.ended = true;
            w.endReason = line;
        } else if (line == "into continuous sharpness -1 or totalTime > 2.1s") {
            w.fixedWave = true;
        } else if (line == "The totalTime exceeds the valid range" ||
                   startsWith(line, "Refused:")) {
            w.refused = true;
            w.endReason = line;
        }
    }
    w.eventsRendered = w.ended ? std::max(w.eventsEntered - 1, 0) : w.eventsEntered;
    if (w.ended) w.endedAtEvent = w.eventsEntered - 1;
    return w;
}

}  // namespace qvx_cli
