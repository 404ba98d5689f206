// An event's own contribution where nothing else plays while it does: the
// motion its own drive gives from rest, ring-down included, and nothing of an
// event that plays later, whether it is taken from the full run or from a
// run of its own.
#include "toolkit/session/event_isolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/model/forward_simulation.h"
#include "tests/toolkit/session/session_devices.h"
#include "toolkit/formats/clip_load.h"
#include "toolkit/session/render.h"

namespace qvx_toolkit {
namespace {

struct Case {
    const char *name;
    std::vector<ClipEvent> events;
    int32_t totalMs;
    int32_t eventStartMs;  // the event judged
};

// The event's own drive run alone from rest at the response's first sample.
qvx_sim::Trace aloneFromRest(const RenderResult &full, const OwnResponse &own, double rate,
                             const LmpPara &motor, const qvx_sim::SimulationOptions &options) {
    const auto at = [&](std::size_t n) {
        return full.samples.begin() + static_cast<std::ptrdiff_t>(n);
    };
    qvx_sim::SimulationOptions alone = options;
    alone.motionOnly = true;
    return qvx_sim::simulateDrive(std::vector<float>(at(own.from), at(own.driveLast + 1)), rate,
                                  motor, alone);
}

TEST(EventIsolation, AnEventPlayingAloneContributesItsOwnDrivesMotionFromRest) {
    const std::vector<Case> cases{
        {"a buzz, then silence", {{0, kTypeContinuous, 200, 100, 50}}, 600, 0},
        {"a click, then silence", {{100, kTypeTransient, 0, 100, 50}}, 600, 100},
        {"a buzz, the clip ending on its fade", {{0, kTypeContinuous, 300, 80, 20}}, 301, 0},
        // The click plays as the buzz rings down: the full run holds it,
        // the buzz's own contribution must not.
        {"a buzz, then a click",
         {{0, kTypeContinuous, 100, 100, 50}, {150, kTypeTransient, 0, 100, 50}},
         600,
         0},
    };
    for (const SessionDevice &d : sessionDevices()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(d.name + ": " + c.name);
            Clip clip;
            clip.events = c.events;
            clip.totalTime = c.totalMs;
            ImportReport report;
            finishClip(clip, "alone.json", {}, report);
            const RenderResult full = renderClipLocked(clip, *d.profile, d.motor);
            ASSERT_EQ(full.walk.eventsRendered, static_cast<int>(c.events.size()));
            qvx_sim::SimulationOptions options;
            options.deviceMassKg = qvx_sim::kTypicalPhoneMassKg;
            const qvx_sim::Trace trace =
                qvx_sim::simulateDrive(full.samples, clip.fs, d.motor, options);
            const std::vector<OwnResponse> own = isolateEvents(
                clip, *d.profile, d.motor, full, trace, options, full.walk.eventsRendered);
            const auto judged =
                std::find_if(clip.events.begin(), clip.events.end(),
                             [&](const ClipEvent &e) { return e.start == c.eventStartMs; });
            ASSERT_NE(judged, clip.events.end());
            const OwnResponse &o = own[static_cast<std::size_t>(judged - clip.events.begin())];
            ASSERT_FALSE(o.accelerationG.empty());
            EXPECT_EQ(o.othersTo, o.othersFrom);

            const qvx_sim::Trace alone = aloneFromRest(full, o, clip.fs, d.motor, options);
            EXPECT_EQ(o.accelerationG, alone.deviceAccelerationG);
            double peak = 0;
            for (float x : alone.displacementMm) peak = std::max(peak, std::fabs(double{x}));
            EXPECT_EQ(o.peakDisplacementMm, peak);
            EXPECT_GT(peak, 0.0);
        }
    }
}

}  // namespace
}  // namespace qvx_toolkit
