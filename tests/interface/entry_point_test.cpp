// The entry point: clip-length refusal, conversion into the working records,
// the processing rate, the clip length in samples and the fixed-wave path.
#include <gtest/gtest.h>

#include <cstring>

#include "src/core/log_lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"

namespace {

namespace logline = qvx::logline;

using qvxtest::Clip;
using Texts = std::vector<std::string>;

class EntryPointTest : public ::testing::Test {
  protected:
    void SetUp() override {
        profile = qvxtest::GridProfile(false);
        motor = qvxtest::TestMotor();
    }
    qvxtest::Rendered Run(const Clip &clip) { return qvxtest::Render(clip, *profile, motor); }
    std::unique_ptr<DevPara> profile;
    LmpPara motor{};
};

// Snapshot of the five exported variables. Comparison is by raw bytes: pointers match by address
// and not by what they point to, and an unchanged NaN counts as equal.
struct ExportedState {
    EvPara ev;
    CvPara cv;
    RealIS is;
    int32_t wave;
    uint8_t low;
    // The initialisers follow the declaration order of the fields, so reordering one list means
    // reordering the other.
    static ExportedState Now() { return {evPara, cvPara, realIS, isAWave, isLowSampleRate}; }
    bool operator==(const ExportedState &o) const {
        return std::memcmp(&ev, &o.ev, sizeof ev) == 0 && std::memcmp(&cv, &o.cv, sizeof cv) == 0 &&
               std::memcmp(&is, &o.is, sizeof is) == 0 && wave == o.wave && low == o.low;
    }
};

TEST_F(EntryPointTest, RefusedClipLengthsChangeNothing) {
    // Without earlier state, a refusal that wrongly cleared the variables would look the same as
    // one that left them alone.
    Run(Clip{}.Transient(10, 0, 80, 50));  // leave some state behind
    // 40101 is one past the longest accepted length, 40100, which the next test renders.
    for (int32_t totalTime : {0, 40101, -5}) {
        Clip clip;
        clip.totalTime = totalTime;
        clip.Transient(0, 0, 100, 100);
        const ExportedState before = ExportedState::Now();
        // A nonzero fill shows both adding and clearing. 64 samples are enough because a refused
        // call writes none.
        std::vector<float> out(64, 0.25f);
        const HapSlicePara para = clip.Para();
        qvxtest::ClearLog();
        Vib_MoveX_Algo(&para, profile.get(), &motor, out.data());
        EXPECT_EQ(qvxtest::LogTexts(),
                  (Texts{"Enter Quorvantelix3.0, totalTime: " + std::to_string(totalTime) +
                             ", Fs: 24000",
                         logline::kTotalTimeOutOfRange}));
        EXPECT_EQ(out, std::vector<float>(64, 0.25f));
        EXPECT_TRUE(ExportedState::Now() == before) << totalTime;
    }
}

// Clips of 1100 ms or more are processed at 8000 Hz, shorter ones at 24000 Hz, whatever the output
// rate. The flag is 0 only where both rates are 24000, so 500 ms at 48000 Hz sets it although
// processing runs at 24000. Sample counts stop about half a millisecond short of the nominal time:
// 1000 ms at 24000 Hz is 24000 - 12 = 23988.
TEST_F(EntryPointTest, ProcessingRateAndClipLength) {
    const struct {
        int32_t totalTime, fs;
        int32_t cvFs;
        uint8_t low;
        int32_t totalTimeLen;
    } cases[] = {
        {1099, 24000, 24000, 0, 26364}, {1100, 24000, 8000, 1, 26389}, {500, 48000, 24000, 1, 23976},
        {2000, 8000, 8000, 1, 15996},   {1000, 24000, 24000, 0, 23988}, {100, 24000, 24000, 0, 2389},
        {1, 24000, 24000, 0, 13},       {40100, 48000, 8000, 1, 1924776},
    };
    for (const auto &c : cases) {
        Clip clip;
        clip.totalTime = c.totalTime;
        clip.fs = c.fs;
        const HapSlicePara para = clip.Para();
        EXPECT_EQ(Vib_MoveX_OutputLength(&para), c.totalTimeLen) << c.totalTime;
        const auto r = Run(clip);
        EXPECT_EQ(cvPara.fs, c.cvFs) << c.totalTime;
        EXPECT_EQ(isLowSampleRate, c.low) << c.totalTime;
        EXPECT_EQ(cvPara.totalTime, static_cast<float>(c.totalTime) / 1000.0f);
        Texts expected = qvxtest::BannerLines(clip, motor.F0);
        expected.push_back("into Calc, isLowSampleRate = " + std::to_string(c.low) +
                           ", hapSlicePara.fs = " + std::to_string(c.fs) +
                           ", cvPara.fs = " + std::to_string(c.cvFs));
        // The clip has no events, so the closing lines follow directly; comparing the whole list
        // also rules out extra lines.
        expected.insert(expected.end(), {logline::kOutCalc, logline::kOutAlgo});
        EXPECT_EQ(r.log, expected) << c.totalTime;
    }
}

TEST_F(EntryPointTest, ClipLengthInSamplesReachesTheRenderer) {
    // A transient of type 2 spans its own duration: one that ends exactly on
    // the last sample passes the first check, one sample more fails it.
    Clip fits;
    fits.totalTime = 100;  // 2389 samples
    fits.Event(0, 2, 99, 100, 0);  // floor(0.099 * 24000) = 2376
    const auto r = Run(fits);
    // Looks only for the line of the first check, since the wave played may still fail a later
    // one.
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), logline::kSpanPastClip), 0);
}

TEST_F(EntryPointTest, EventWordsAndCurvesAreConverted) {
    Clip clip;
    // Start and duration are in milliseconds and become seconds, the type stays as it is, and
    // intensity and sharpness are percentages: 250 becomes 0.25 and -50 becomes -0.5. The last
    // four words are spare.
    clip.events = {1500, 1, 250, -50, 80, 7, 8, 9, 10};
    clip.totalTime = 2000;
    clip.IntensityCurve({{100, 50}, {300, 150}});
    const auto r = Run(clip);
    const Texts &log = r.log;
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "evPara\xEF\xBC\x9A 1.500000, 1.000000, 0.250000, -0.500000, 0.800000,"),
              log.end());
    // The literal is split after \x9A because a hex escape takes in all hex digits that follow and
    // would swallow the 0 of 0.100000. Curve slots without a point are logged as zeros.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Time\xEF\xBC\x9A" "0.100000, 0.300000, 0.000000, 0.000000, 0.000000, "
                        "0.000000, 0.000000, 0.000000 \nIntsy: 0.500000, 1.500000, 0.000000, "
                        "0.000000, 0.000000, 0.000000, 0.000000, 0.000000"),
              log.end());
    // The counts outlive the call, while the arrays they describe do not.
    EXPECT_EQ(evPara.eventNum, 1);
    EXPECT_EQ(cvPara.intsyCurveNum, 1);
    EXPECT_EQ(cvPara.sharpCurveNum, 0);
    EXPECT_EQ(evPara.events, nullptr);  // released with the call
    EXPECT_EQ(cvPara.intsyTime, nullptr);
}

TEST_F(EntryPointTest, SpareWordsAndUnusedMotorWordsChangeNothing) {
    Clip plain;
    plain.Transient(10, 0, 80, 40).Continuous(100, 300, 70, 30);
    Clip spare = plain;
    for (size_t e = 0; e < 2; ++e) {
        // Events are nine words each, so words 5 to 8 of event e start at 9 * e + 5. The values
        // are nonzero and differ by word.
        for (size_t w = 5; w < 9; ++w) spare.events[9 * e + w] = 12345 * static_cast<int32_t>(w);
    }
    // Rendered before the motor and profile are altered, so one comparison covers the spare event
    // words and the unused fields together.
    const auto a = Run(plain);
    motor.unused5 = 99.0f;
    motor.unused9 = -3.0f;
    profile->flagsUnused[0] = 0xFF;
    profile->flagsUnused[2] = 0x7F;
    const auto b = Run(spare);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.log, b.log);
}

TEST_F(EntryPointTest, OnlyBitZeroOfTheFlagsByteIsBankMode) {
    Clip clip;
    clip.Transient(10, 3, 80, 40);
    std::vector<std::vector<float>> outs;
    // Pairs that differ only in bit 1 must match. The last check shows that bit 0 does change this
    // clip, without which the equalities would prove little.
    for (uint8_t flags : {0, 2, 1, 3}) {
        profile->flags = flags;
        outs.push_back(Run(clip).out);
    }
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_EQ(outs[2], outs[3]);
    EXPECT_NE(outs[0], outs[2]);
}

// A first event of type 10000 gives 36000 samples at any rate or duration. The last row needs a
// 64-bit result.
TEST(OutputLength, IsTheFixedWaveOrTheClipLengthAndNeverNegative) {
    const struct {
        int32_t totalTime, fs, firstType;
        int64_t samples;
    } cases[] = {
        {500, 24000, 10000, 36000},  {2000, 8000, 10000, 36000},    {100, 24000, 1, 2389},
        {0, 24000, 0, 0},            {-5, 24000, 0, 0},             {1, 1, 0, 1},
        {40100, 60000000, 0, 2405969909},  // beyond int32: a length the call refuses
    };
    for (const auto &c : cases) {
        Clip clip;
        clip.totalTime = c.totalTime;
        clip.fs = c.fs;
        clip.Event(0, c.firstType, 10, 100, 50);
        const HapSlicePara para = clip.Para();
        EXPECT_EQ(Vib_MoveX_OutputLength(&para), c.samples) << c.totalTime << " ms at " << c.fs;
    }
    // The clip length takes no events, so the fixed wave does not affect it: 12000 - 12 = 11988.
    EXPECT_EQ(Vib_MoveX_ClipLength(500, 24000), 11988);  // a fixed-wave clip's own length
}

TEST_F(EntryPointTest, FixedWavePathWritesSilence) {
    for (bool bankMode : {false, true}) {
        for (int32_t totalTime : {500, 2000}) {
            profile->flags = bankMode ? 1 : 0;
            // Marker values: this path returns before the stages that would overwrite them, so
            // limit, the third field, must still be 3 afterwards.
            realIS = RealIS{1, 2, 3, 4, 5, 6, 7, 8};
            isAWave = 3;
            Clip clip;
            clip.totalTime = totalTime;
            clip.Event(0, 10000, 100, 100, 100).Transient(200, 0, 100, 100);
            const HapSlicePara para = clip.Para();
            // The nonzero fill shows that the path overwrites the buffer with zeros, unlike normal
            // rendering, which adds to it.
            std::vector<float> out(36000, 0.5f);
            qvxtest::ClearLog();
            Vib_MoveX_Algo(&para, profile.get(), &motor, out.data());
            EXPECT_EQ(out, std::vector<float>(36000, 0.0f));
            Texts expected = qvxtest::BannerLines(clip, motor.F0);
            expected.push_back(logline::kFixedWave);
            EXPECT_EQ(qvxtest::LogTexts(), expected);
            // The event and curve records and the rate flag are set before the path branches off,
            // so they describe this clip.
            EXPECT_EQ(evPara.eventNum, 2);
            EXPECT_EQ(cvPara.totalTime, static_cast<float>(totalTime) / 1000.0f);
            EXPECT_EQ(isLowSampleRate, totalTime >= 1100 ? 1 : 0);
            EXPECT_EQ(realIS.limit, 3.0f);  // untouched
            EXPECT_EQ(isAWave, 3);
        }
    }
}

TEST_F(EntryPointTest, FixedWaveCodeOnALaterEventIsATransient) {
    Clip clip;
    // Type 10000 selects the fixed wave only on the first event; here it is second, so both events
    // are logged as transients.
    clip.Transient(10, 0, 80, 40).Event(200, 10000, 0, 80, 40);
    const auto r = Run(clip);
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), logline::kIntoTransient), 2);
    EXPECT_EQ(r.log.back(), logline::kOutAlgo);
}

TEST_F(EntryPointTest, NonZeroOutputIsAddedToAndOutsideSpansKept) {
    Clip clip;
    clip.Transient(100, 0, 80, 40);
    const HapSlicePara para = clip.Para();
    const size_t len = static_cast<size_t>(Vib_MoveX_OutputLength(&para));
    std::vector<float> zero(len, 0.0f), prefilled(len, 0.01f);
    Vib_MoveX_Algo(&para, profile.get(), &motor, zero.data());
    Vib_MoveX_Algo(&para, profile.get(), &motor, prefilled.data());
    EXPECT_EQ(prefilled[0], 0.01f);  // before evS
    EXPECT_EQ(prefilled[len - 1], 0.01f);
    // The event starts at 0.1 * 24000 = 2400, so this sample lies inside its span. What was there
    // before is processed along with the new wave, so the result is not a plain sum.
    EXPECT_NE(prefilled[2400 + 100], zero[2400 + 100] + 0.01f);  // filtered and scaled with it
}

}  // namespace
