#include <gtest/gtest.h>

#include "clip/clip_samples.h"
#include "clip/library_clip.h"
#include "src/render/event_guards.h"

namespace qvx_clip {
namespace {

// What the library makes of one event's words: its span in output samples.
qvx::EventSpan librarySpan(const ClipEvent &e, int32_t fs) {
    const HapEvent converted{static_cast<float>(e.start) / 1000.0f, static_cast<float>(e.type),
                             static_cast<float>(e.duration) / 1000.0f, 1.0f, 0.5f, {}};
    return qvx::SpanOf(&converted, static_cast<float>(fs));
}

// Starts and transient spans as the library places them, in single
// precision: 9 ms at 24000 Hz lands on sample 215, not 216.
TEST(ClipSamples, StartsAndTransientSpansFallWhereTheLibraryPutsThem) {
    struct Case {
        int32_t startMs, fs;
        std::size_t start;
    };
    const Case cases[] = {{0, 24000, 0},       {9, 24000, 215},     {18, 48000, 863},
                          {251, 8000, 2007},   {530, 44100, 23372}, {1, 44100, 44},
                          {40000, 192000, 7680000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.startMs) + " ms at " + std::to_string(c.fs) + " Hz");
        const ClipEvent transient{c.startMs, kTypeTransient, 4, 100, 50};
        const qvx::EventSpan span = librarySpan(transient, c.fs);
        EXPECT_EQ(eventStartSample(c.startMs, c.fs), c.start);
        EXPECT_EQ(static_cast<int64_t>(c.start), span.evS);
        EXPECT_EQ(transientSpanEndSample(c.start, c.fs), static_cast<std::size_t>(span.evS + span.evD));
    }
    EXPECT_EQ(eventStartSample(-5, 24000), 0u);  // the library ends its walk there
}

TEST(ClipSamples, EventEndsAndClipLength) {
    struct Case {
        const char *name;
        ClipEvent event;
        int64_t endMs;
    };
    const Case cases[] = {
        {"transient spans its nominal span", {100, kTypeTransient, 4, 100, 50}, 100 + kTransientSpanMs},
        {"negative type plays as a transient", {100, -3, 4, 100, 50}, 100 + kTransientSpanMs},
        {"continuous lasts its duration", {100, kTypeContinuous, 300, 100, 50}, 400},
        {"other type codes span their duration", {100, 5, 7, 100, 50}, 107},
    };
    Clip clip;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eventEndMs(c.event), c.endMs);
        clip.events.push_back(c.event);
    }
    EXPECT_EQ(clipLengthForEvents(clip), 401);
    EXPECT_EQ(clipLengthForEvents(Clip{}), 1);

    const ClipEvent sweep{10, kTypeContinuous, 250, 100, 50};
    EXPECT_EQ(continuousEndSample(sweep, 44100), 441u + 11025u);
}

TEST(ClipSamples, OutputLengthFollowsTheFirstEventOnly) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 100, 100, 50}};
    clip.totalTime = 101;
    clip.fs = 44100;
    const int64_t expected = Vib_MoveX_ClipLength(101, 44100);
    EXPECT_EQ(outputSampleCount(clip), expected);
    EXPECT_EQ(outputSampleCount(Clip{}), 0);
    clip.events.insert(clip.events.begin(), ClipEvent{0, kTypeFixedWave, 0, 100, 50});
    EXPECT_EQ(outputSampleCount(clip), QVX_FIXED_WAVE_LEN);
    // Only the first event takes that path.
    std::swap(clip.events[0], clip.events[1]);
    EXPECT_EQ(outputSampleCount(clip), expected);
    const LibraryClip packed = toLibraryClip(clip);
    EXPECT_EQ(outputSampleCount(clip), Vib_MoveX_OutputLength(&packed.para));
}

}  // namespace
}  // namespace qvx_clip
