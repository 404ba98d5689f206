// Overlapping events reach the library in the order in which they combine
// closest to their sum: a click on a buzz adds to it instead of pulling the
// buzz down to the click's level, whatever the actuator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "toolkit/device/default_actuator.h"
#include "toolkit/formats/clip_load.h"
#include "toolkit/session/render.h"

namespace qvx_toolkit {
namespace {

constexpr int32_t kClickMs = 200;

// A full buzz from 0 to 400 ms with a click at 200 ms, in the file's order
// (the buzz written first), finished as the tools finish it.
Clip clickOnBuzz(int32_t clickIntensity, bool withClick, bool keepOrder) {
    Clip clip;
    clip.events.push_back({0, kTypeContinuous, 400, 100, 50});
    if (withClick) clip.events.push_back({kClickMs, kTypeTransient, 0, clickIntensity, 50});
    ClipOptions options;
    options.keepOrder = keepOrder;
    ImportReport report;
    finishClip(clip, "click_on_buzz.json", options, report);
    return clip;
}

// The drive's peak over the click's first 10 ms.
float peakUnderClick(const Clip &clip) {
    static const ProfilePtr profile = defaultProfile();
    const RenderResult r = renderClip(clip, *profile, defaultMotor(), false);
    EXPECT_FALSE(r.walk.ended) << r.walk.endReason;
    const auto from = r.samples.begin() + kClickMs * clip.fs / 1000;
    float peak = 0;
    for (auto it = from; it != from + 10 * clip.fs / 1000; ++it) peak = std::max(peak, std::abs(*it));
    return peak;
}

TEST(EventMixing, ClickOnABuzzAddsToItWhereTheFileOrderWouldSilenceTheBuzz) {
    const float buzz = peakUnderClick(clickOnBuzz(0, false, false));
    ASSERT_GT(buzz, 0.f);
    for (int32_t click : {10, 30}) {
        SCOPED_TRACE(click);
        const Clip mixed = clickOnBuzz(click, true, false);
        ASSERT_EQ(mixed.events.size(), 2u);
        EXPECT_FALSE(isContinuousType(mixed.events[0].type));  // the click comes first
        EXPECT_GE(peakUnderClick(mixed), 0.9f * buzz);
        // Kept in the file's order, the click's normalisation rescales the
        // buzz beneath it to the click's level.
        EXPECT_LT(peakUnderClick(clickOnBuzz(click, true, true)), 0.6f * buzz);
    }
}

// An event that does not fit the clip's length ends the library's walk, so
// it comes last whatever its type, and costs no event that fits.
TEST(EventMixing, EventsThatDoNotFitTheClipComeLast) {
    Clip clip;
    clip.totalTime = 300;
    clip.events = {{280, kTypeTransient, 0, 100, 50},
                   {0, kTypeContinuous, 250, 100, 50},
                   {50, kTypeTransient, 0, 100, 50}};
    ImportReport report;
    finishClip(clip, "a.json", {}, report);
    std::vector<int32_t> starts;
    for (const auto &e : clip.events) starts.push_back(e.start);
    EXPECT_EQ(starts, (std::vector<int32_t>{50, 0, 280}));
}

}  // namespace
}  // namespace qvx_toolkit
