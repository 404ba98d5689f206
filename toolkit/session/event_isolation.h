// An event's own contribution to what the device does. Events overlap: a
// transient on a continuous background, a later event that rescales what
// earlier ones left in its span. The clip is rendered again without the
// event, both drives are simulated over the span where they differ (from
// the full run's state there), and the difference of the two device
// accelerations is what the event adds.
#pragma once

#include <quorvantelix.h>

#include <cstddef>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/session/render.h"
#include "sim/metrics/event_metrics.h"
#include "sim/model/forward_simulation.h"

namespace qvx_toolkit {

struct OwnResponse {
    std::size_t from = 0;              // trace sample of accelerationG[0]
    std::size_t driveLast = 0;         // last drive sample the event changes
    std::vector<float> accelerationG;  // what the event adds to the device's acceleration
    double peakDisplacementMm = 0;     // the largest |displacement| the event adds
    // Where removing the event changes the drive outside its own span (a
    // transient's 40 ms, a continuous event's duration): the library
    // normalises overlapping events together, so an event may lower the
    // ones it lies on. Empty when othersTo == othersFrom; the change is the
    // ratio of the drive's energy there with the event to that without, dB.
    std::size_t othersFrom = 0, othersTo = 0;
    double othersChangeDb = 0;
};

// The own response of each of the first `count` events of `clip` (as the
// library renders them), given the full render and its simulated trace:
// within the event's own span its drive, past it only its ringing, so that
// what it does to others is kept apart (othersFrom..othersTo).
std::vector<OwnResponse> isolateEvents(const Clip &clip, const DevPara &profile,
                                       const LmpPara &motor, const RenderResult &full,
                                       const qvx_sim::Trace &trace,
                                       const qvx_sim::SimulationOptions &options, int count);

// An event's figures on its own contribution, the same wherever they are
// shown (check, render --simulate): metrics.envelope and metrics.figures
// measured from the event's start, ring-down and residual from its intended
// end (a continuous event's start plus its duration; a transient's drive's
// end within its 40 ms span).
struct OwnEvent {
    std::size_t startSample = 0;
    OwnResponse response;
    std::vector<double> envelope;  // of response.accelerationG
    qvx_sim::EventMetrics metrics;
};

// One per rendered event, in the clip's order.
std::vector<OwnEvent> measureOwnEvents(const Clip &clip, const DevPara &profile,
                                       const LmpPara &motor, const RenderResult &full,
                                       const qvx_sim::Trace &trace,
                                       const qvx_sim::SimulationOptions &options);

// renderClip, quiet, under the one lock every render in the process takes:
// the library's working state and its log capture are process-wide.
RenderResult renderClipLocked(const Clip &clip, const DevPara &profile, const LmpPara &motor);

}  // namespace qvx_toolkit
