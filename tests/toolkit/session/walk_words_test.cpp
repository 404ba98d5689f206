#include <gtest/gtest.h>

#include "toolkit/device/default_actuator.h"
#include "toolkit/session/render.h"
#include "toolkit/session/walk_words.h"

namespace qvx_toolkit {
namespace {

// Every way a walk ends is said in the clip's terms (events, ms), never in
// the library's variable names; the clip-length cases come from real renders,
// so the words follow what the library checked.
TEST(WalkWords, SayWhyTheWalkEndedInTheClipsTerms) {
    // The first two rows overrun by sum: 280 + 40 = 320 and 100 + 400 = 500, both past 300. In the
    // third, sharpness 0 maps to 128 Hz on the default actuator, a period of about 7.8 ms, which a
    // 2 ms event can't hold.
    const struct {
        const char *what;
        std::vector<ClipEvent> events;
        int32_t totalTime;
        const char *where, *why;
    } cases[] = {
        {"a transient's 40 ms past the end",
         {{0, kTypeTransient, 0, 100, 50}, {280, kTypeTransient, 0, 100, 50}},
         300,
         "at event 1 (transient at 280 ms)",
         "the event runs to 320 ms (a transient counts 40 ms), past the clip's end at 300 ms"},
        {"a continuous event past the end",
         {{0, kTypeTransient, 0, 100, 50}, {100, kTypeContinuous, 400, 100, 50}},
         300,
         "at event 1 (continuous at 100 ms)",
         "the event runs to 500 ms, past the clip's end at 300 ms"},
        {"a continuous event shorter than its period",
         {{0, kTypeContinuous, 2, 100, 0}},
         300,
         "at event 0 (continuous at 0 ms)",
         "the event is shorter than one period of its frequency (2 ms)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Clip clip;
        clip.events = c.events;
        clip.totalTime = c.totalTime;
        // The clip does not go through finishClip, so its length and rate are set by hand and its
        // events keep the order and indices the expected texts name.
        clip.fs = 24000;
        const RenderResult r = renderClip(clip, *defaultProfile(), defaultMotor(), false);
        ASSERT_TRUE(r.walk.ended);
        EXPECT_EQ(whereTheWalkEnded(clip, r.walk), c.where);
        const std::string why = whyTheWalkEnded(clip, r.walk);
        // Only the beginning is compared, so the sentence may go on after the expected words.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        // Searches the whole sentence, including any tail the prefix test above does not cover.
        for (const char *word : {"evS", "evD", "totalTimeLen", "1T", "AwaveLen"}) {
            EXPECT_EQ(why.find(word), std::string::npos) << why;
        }
    }
}

TEST(WalkWords, OutcomesNoClipCanProvokeStillReadAsWords) {
    Clip clip;
    // Gives index 0 a real event to refer to; the times themselves don't cause any of these
    // outcomes.
    clip.events = {{0, kTypeContinuous, 300, 100, 50}};
    clip.totalTime = 400;
    WalkReport w;
    w.ended = true;
    w.endedAtEvent = 0;
    w.end = qvx::WalkEnd::kSpanNotFinite;
    w.replacedSamples = 5;
    EXPECT_EQ(whyTheWalkEnded(clip, w),
              "5 of its drive samples were not finite numbers and were set to 0");
    w.end = qvx::WalkEnd::kVoltageNotFinite;
    EXPECT_NE(whyTheWalkEnded(clip, w).find("force factor reaches zero"), std::string::npos);
    w.end = qvx::WalkEnd::kNoMemoryForCurves;
    // Index -1 names no event, so the place has to be worded without looking one up in the clip.
    w.endedAtEvent = -1;
    EXPECT_EQ(whereTheWalkEnded(clip, w), "before the first event");
    EXPECT_EQ(whyTheWalkEnded(clip, w), "there was not enough memory to read the clip's curves");
    // A report of a walk that did not end early yields an empty string rather than a filler
    // sentence.
    EXPECT_EQ(whyTheWalkEnded(clip, WalkReport{}), "");
}

}  // namespace
}  // namespace qvx_toolkit
