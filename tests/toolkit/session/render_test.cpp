#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>

#include "toolkit/formats/clip_load.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/wav_writer.h"
#include "toolkit/session/render.h"
#include "toolkit/output/signal_stats.h"

namespace qvx_toolkit {
namespace {

// The buffer must match what the library writes: its own single-precision
// seconds, widened, less half a millisecond.
TEST(OutputLength, FollowsTheLibrarysArithmetic) {
    // The count is rounded up, which makes the widened float visible. For 100 ms, 0.1f widens to
    // slightly more than 0.1, so (0.1 - 0.0005) * 24000 comes to just over 2388 and gives 2389.
    // For 1000 ms the float is exact and 0.9995 * 24000 gives 23988.
    const struct {
        int32_t ms, fs;
        int64_t samples;
    } cases[] = {{1000, 24000, 23988}, {100, 24000, 2389}, {1, 24000, 13}, {500, 48000, 23976}, {40100, 48000, 1924776}};
    for (const auto& c : cases) {
        Clip clip;
        clip.totalTime = c.ms;
        clip.fs = c.fs;
        // One default event is enough here: only its type is changed below, and the expected
        // length follows from the clip's time and rate.
        clip.events.push_back({});
        EXPECT_EQ(outputSampleCount(clip), c.samples) << c.ms << " ms at " << c.fs;
        // With a fixed wave the length no longer depends on the clip: each row, from 1 ms to 40100
        // ms and at either rate, expects the same 36000 samples.
        clip.events[0].type = kTypeFixedWave;
        EXPECT_EQ(outputSampleCount(clip), 36000);
    }
}

// The library's outcome gives the counts; the reason is the line it logged:
// the walk's last before "Out Calc", or a refused call's last.
TEST(WalkReport, CountsRenderedEventsAndTheReasonTheWalkEnded) {
    using qvx::CallEnd;
    using qvx::WalkEnd;
    const std::string ev = "evPara\xEF\xBC\x9A 0.000000, 0.000000, 0.000000, 1.000000, 0.500000,";
    const std::string banner = "Enter Quorvantelix3.0, totalTime: 1000, Fs: 24000";
    const struct {
        const char* what;
        qvx::CallOutcome outcome;
        std::vector<std::string> log;
        int rendered;
        bool ended;
        int endedAt;
        bool refused;
        bool fixedWave;
        const char* reason;
    } cases[] = {
        {"all rendered", {CallEnd::kWalked, {WalkEnd::kNone, 2}}, {ev, "into Transient", ev, "into Continuous", "Out Calc", "Out Algo"},
         2, false, -1, false, false, ""},
        {"clip-length check", {CallEnd::kWalked, {WalkEnd::kSpanPastClip, 2}},
         {ev, "into Transient", ev, "into Continuous", ev, "into Transient", "evS + evD > totalTimeLen", "Out Calc", "Out Algo"},
         2, true, 2, false, false, "evS + evD > totalTimeLen"},
        {"event before the clip", {CallEnd::kWalked, {WalkEnd::kStartsBeforeClip, 1, 0, -0.1f}},
         {ev, "into Transient", ev, "Event 1 starts before the clip (start -0.100000 s); walk ended", "Out Calc", "Out Algo"},
         1, true, 1, false, false, "Event 1 starts before the clip (start -0.100000 s); walk ended"},
        {"drive not finite", {CallEnd::kWalked, {WalkEnd::kVoltageNotFinite, 0}},
         {ev, "into Continuous", "Event 0: drive voltage is not finite (force factor reaches zero?); walk ended", "Out Calc", "Out Algo"},
         0, true, 0, false, false, "Event 0: drive voltage is not finite (force factor reaches zero?); walk ended"},
        {"curve counts", {CallEnd::kWalked, {WalkEnd::kNoMemoryForCurves, -1}},
         {"Not enough memory to count the curve points; walk ended", "Out Calc", "Out Algo"}, 0, true, -1, false, false,
         "Not enough memory to count the curve points; walk ended"},
        {"refused length", {CallEnd::kRefused, {}}, {"Enter Quorvantelix3.0, totalTime: 50000, Fs: 24000", "The totalTime exceeds the valid range"},
         0, false, -1, true, false, "The totalTime exceeds the valid range"},
        {"refused profile", {CallEnd::kRefused, {}}, {banner, "Refused: device profile WaveNum = 12 is outside 2 to 11"}, 0, false, -1, true,
         false, "Refused: device profile WaveNum = 12 is outside 2 to 11"},
        {"fixed wave", {CallEnd::kFixedWave, {}}, {banner, "F0 = 170.000000", "into continuous sharpness -1 or totalTime > 2.1s"}, 0, false,
         -1, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WalkReport w = reportWalk(c.outcome, c.log);
        EXPECT_EQ(w.eventsRendered, c.rendered);
        EXPECT_EQ(w.ended, c.ended);
        EXPECT_EQ(w.endedAtEvent, c.endedAt);
        EXPECT_EQ(w.refused, c.refused);
        EXPECT_EQ(w.fixedWave, c.fixedWave);
        EXPECT_EQ(w.endReason, c.reason);
    }
}

// The clip length taken from the last event must hold that event: a
// transient at the very end of a clip still renders.
TEST(Render, ClipLengthFromTheLastEventHoldsIt) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 137, 100, 40, }, {137, kTypeTransient, 0, 100, 100}};
    ImportReport report;
    for (int32_t rate : {8000, 24000, 44100, 48000}) {
        // Both fields are cleared because the same clip goes round the loop again. Left as they
        // were, the length and rate settled for the previous rate would carry over into this one.
        clip.totalTime = 0;
        clip.fs = 0;
        // The first option stays empty so that the length is derived from the events; a requested
        // length could cut the transient at 137 ms that this test is about.
        finishClip(clip, "c", {std::nullopt, rate}, report);
        RenderResult r = renderClip(clip, *defaultProfile(), defaultMotor(), false);
        EXPECT_FALSE(r.walk.ended) << rate << ": " << r.walk.endReason;
        // Fatal on purpose, since front() and back() below are undefined on an empty log.
        EXPECT_EQ(r.walk.eventsRendered, 2) << rate;
        // Every line of the call reaches the tool's own log hook.
        ASSERT_FALSE(r.log.empty()) << rate;
        // rfind with position 0 matches only at the start of the line, so this is a prefix test
        // that leaves out the length and rate, which differ between rounds.
        EXPECT_EQ(r.log.front().rfind("Enter Quorvantelix3.0, totalTime: ", 0), 0u) << rate;
        EXPECT_EQ(r.log.back(), "Out Algo") << rate;
    }
}

// A render that drops the library's log lines writes the same samples bit
// for bit, and the capture is whole again for the next render: its walk is
// read from those lines.
TEST(Render, SamplesOnlyRenderMatchesAndLeavesTheLogToTheNext) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 137, 80, 40}, {60, kTypeTransient, 0, 100, 100}};
    ImportReport report;
    finishClip(clip, "c", {std::nullopt, 48000}, report);
    const RenderResult full = renderClip(clip, *defaultProfile(), defaultMotor(), false);
    std::mutex lock;
    EXPECT_EQ(renderSamplesUnder(lock, clip, *defaultProfile(), defaultMotor()), full.samples);
    const RenderResult again = renderClipUnder(lock, clip, *defaultProfile(), defaultMotor(), false);
    EXPECT_EQ(again.log, full.log);
    EXPECT_EQ(again.walk.eventsRendered, 2);
}

// The built-in actuator, under equal sensation: full intensity reaches the
// 0.95 drive level at the sharpness where the motor is weakest, and no more
// anywhere, for transients of each wave class and for continuous events,
// while sharpness moves the frequency over the profile's range.
TEST(DefaultActuator, FullIntensityReachesTheDriveLevelAcrossTheSharpnessRange) {
    const struct {
        int32_t type, duration, sharpness;
        float frequency;  // Hz, from the mapping
    } cases[] = {
        {kTypeTransient, 0, 0, 128.0f},     {kTypeTransient, 0, 50, 195.3f},    {kTypeTransient, 0, 100, 298.0f},
        {kTypeTransient, 3, 100, 298.0f},   {kTypeTransient, 4, 0, 128.0f},     {kTypeTransient, 6, 50, 195.3f},
        {kTypeContinuous, 300, 0, 128.0f},  {kTypeContinuous, 300, 50, 180.67f}, {kTypeContinuous, 300, 100, 255.0f},
        {kTypeContinuous, 1500, 100, 255.0f},
    };
    const ProfilePtr profile = defaultProfile();
    double strongestTransient = 0, strongestContinuous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " of " + std::to_string(c.duration) + " ms at sharpness " + std::to_string(c.sharpness));
        Clip clip;
        clip.events = {{0, c.type, c.duration, 100, c.sharpness}};
        ImportReport report;
        finishClip(clip, "c", {}, report);
        RenderResult r = renderClip(clip, *profile, defaultMotor(), false);
        EXPECT_FALSE(r.walk.ended) << r.walk.endReason;
        const double peak = signalStats(r.samples).peak;
        EXPECT_LE(peak, 0.95 + 1e-6);
        double& strongest = c.type == kTypeTransient ? strongestTransient : strongestContinuous;
        strongest = std::max(strongest, peak);
        EXPECT_FLOAT_EQ(c.type == kTypeTransient ? realIS.transFreq : realIS.contFreq, c.frequency);
    }
    EXPECT_NEAR(strongestTransient, 0.95, 1e-6);
    EXPECT_NEAR(strongestContinuous, 0.95, 1e-6);
}

TEST(WavWriter, WritesFloatSamplesAsTheyAre) {
    // 1.5 lies beyond full scale and 1e-7 is below one 24-bit step, so clipping or a detour
    // through integer samples would change them.
    const std::vector<float> v = {0.0f, 0.95f, -0.95f, 1.5f, 1e-7f};
    const std::string path = QVX_TEST_OUT_DIR "/wav_writer_test.wav";
    {
        // The inner scope destroys the staging object before the file is opened for reading.
        StagedOutputs out;
        out.add(path, [&](OutputSink &s) { writeWav(s, v, 24000); });
        out.commit();
    }
    // libsndfile expects a zeroed info structure when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.samplerate, 24000);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::vector<float> back(v.size());
    // Turns off scaling on read, so that the exact comparison at the end sees the stored values.
    sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    EXPECT_EQ(sf_read_float(f, back.data(), static_cast<sf_count_t>(back.size())), static_cast<sf_count_t>(v.size()));
    sf_close(f);
    EXPECT_EQ(back, v);
}

}  // namespace
}  // namespace qvx_toolkit
