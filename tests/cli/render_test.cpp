/*
 * Checks the steps from a clip to a WAV file separately: the predicted sample count, the summary
 * of the log, the render itself and the written file. The log test feeds in hand-written lines,
 * while the render test goes through finishClip and renderClip. The writer test reads its file
 * back with libsndfile.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include "clip_import.h"
#include "default_actuator.h"
#include "output_files.h"
#include "render.h"

namespace qvx_cli {
namespace {

// The buffer must match what the library writes: its own single-precision
// seconds, widened, less half a millisecond.
TEST(OutputLength, FollowsTheLibrarysArithmetic) {
    const struct {
        int32_t ms, fs;
        int64_t samples;
    } cases[] = {{1000, 24000, 23988}, {100, 24000, 2389}, {1, 24000, 13}, {500, 48000, 23976}, {40100, 48000, 1924776}};
    // Fractions round up: 100 ms widens to slightly over 0.1 s, so 0.0995 s at 24000 gives just
    // above 2388, hence 2389.
    for (const auto& c : cases) {
        Clip clip;
        clip.totalTime = c.ms;
        clip.fs = c.fs;
        clip.events.push_back({});
        EXPECT_EQ(outputSampleCount(clip), c.samples) << c.ms << " ms at " << c.fs;
        // A fixed wave yields 36000 samples whatever the clip's length and rate.
        clip.events[0].type = kTypeFixedWave;
        EXPECT_EQ(outputSampleCount(clip), 36000);
    }
}

TEST(WalkReport, CountsRenderedEventsAndTheReasonTheWalkEnded) {
    const std::vector<std::string> log = {"Enter Quorvantelix3.0, totalTime: 300, Fs: 24000", "into Transient",
                                          "into Continuous", "into Transient", "evS + evD > totalTimeLen", "Out Calc"};
    WalkReport w = analyseLog(log, 5);
    EXPECT_EQ(w.eventsEntered, 3);
    EXPECT_EQ(w.eventsRendered, 2);
    EXPECT_TRUE(w.ended);
    // Zero-based: the third event was entered but not rendered, since the end reason follows it.
    EXPECT_EQ(w.endedAtEvent, 2);
    EXPECT_EQ(w.endReason, "evS + evD > totalTimeLen");
}

// The clip length taken from the last event must hold that event: a
// transient at the very end of a clip still renders.
TEST(Render, ClipLengthFromTheLastEventHoldsIt) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 137, 100, 40, }, {137, kTypeTransient, 0, 100, 100}};
    ImportReport report;
    for (int32_t rate : {8000, 24000, 44100, 48000}) {
        // finishClip changes the clip, so each rate starts again with length and rate unset.
        clip.totalTime = 0;
        clip.fs = 0;
        finishClip(clip, "c", {std::nullopt, rate}, report);
        RenderResult r = renderClip(clip, *defaultProfile(), defaultMotor(), false);
        EXPECT_FALSE(r.walk.ended) << rate << ": " << r.walk.endReason;
        EXPECT_EQ(r.walk.eventsRendered, 2) << rate;
    }
}

TEST(WavWriter, WritesFloatSamplesAsTheyAre) {
    // 1.5 would expose clipping at full scale, 1e-7 rounding to 16 bits.
    const std::vector<float> v = {0.0f, 0.95f, -0.95f, 1.5f, 1e-7f};
    const std::string path = QVX_TEST_OUT_DIR "/wav_writer_test.wav";
    writeWav(path, v, 24000);
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.samplerate, 24000);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::vector<float> back(v.size());
    // Without this libsndfile may scale samples on reading, and the exact comparison needs them as
    // stored.
    sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    EXPECT_EQ(sf_read_float(f, back.data(), static_cast<sf_count_t>(back.size())), static_cast<sf_count_t>(v.size()));
    sf_close(f);
    EXPECT_EQ(back, v);
}

}  // namespace
}  // namespace qvx_cli
