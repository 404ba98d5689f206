#include "toolkit/check/click_alone.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/session/event_isolation.h"
#include "sim/metrics/envelope.h"

namespace qvx_toolkit {

namespace {

// Room after the span for the ringing to fall 20 dB, 2.3 envelope time
// constants Q / (pi F0): 0.4 s covers a time constant of 170 ms, several
// times a phone motor's.
constexpr int32_t kRingRoomMs = 400;

}  // namespace

qvx_sim::ResponseFigures clickAloneFigures(const Clip &clip, const ClipEvent &click, const Device &device,
                                           const qvx_sim::SimulationOptions &options) {
    Clip alone;
    alone.fs = clip.fs;
    alone.asStored = clip.asStored;
    ClipEvent e = click;
    e.start = 0;
    alone.events = {e};
    alone.totalTime = qvx_clip::kTransientSpanMs + kRingRoomMs;
    const RenderResult r = renderClipLocked(alone, *device.profile, device.motor);
    if (r.walk.refused || r.walk.eventsRendered < 1 || r.samples.empty()) {
        // Nothing to measure it by: the clip's own figure stands.
        qvx_sim::ResponseFigures none;
        none.peakDurationS = std::numeric_limits<double>::quiet_NaN();
        return none;
    }
    const qvx_sim::Trace trace = qvx_sim::simulateDrive(r.samples, alone.fs, device.motor, options);
    std::size_t driveEnd = 0;
    for (std::size_t n = 0; n < r.samples.size(); ++n)
        if (r.samples[n] != 0.0f) driveEnd = n + 1;
    return qvx_sim::measureResponse(trace.deviceAccelerationG, alone.fs, 0, driveEnd);
}

}  // namespace qvx_toolkit
