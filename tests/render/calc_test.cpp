// Whole clips through Vib_MoveX_Algo: the event walk, its checks, the
// per-event chain and the state it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "src/core/log_lines.h"
#include "src/drive/drive.h"
#include "src/mapping/mapping.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "src/synth/synth.h"

namespace {

namespace logline = qvx::logline;

using qvxtest::Clip;
using Texts = std::vector<std::string>;

// Declared apart from its definition because GCC does not accept the attribute in this position on
// a definition. It makes the compiler check the arguments against the format string.
std::string Format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char *fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    // Text longer than 511 characters is cut, and the buffer stays terminated.
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

// Takes the half-open range from..to, cut at the end of the vector; an empty range gives 0. A NaN
// sample is passed over, because std::max keeps its first argument when the comparison fails.
float PeakOf(const std::vector<float> &v, size_t from, size_t to) {
    float peak = 0.0f;
    for (size_t i = from; i < to && i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// Counts lines equal to the whole text, so a line that merely contains it does not count.
size_t Count(const Texts &log, const std::string &line) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

class CalcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        profile = qvxtest::GridProfile(false);
        motor = qvxtest::TestMotor();
        // Low enough that a full transient and a full continuous event reach the drive level.
        motor.Umax = 0.5f;
        motor.X_limit = 100.0f;
    }
    qvxtest::Rendered Run(const Clip &clip) { return qvxtest::Render(clip, *profile, motor); }
    std::unique_ptr<DevPara> profile;
    LmpPara motor{};
};

// Clip takes milliseconds and hundredths, which the log shows as seconds and fractions: 100 and 40
// become 0.1 and 0.4.
TEST_F(CalcTest, TransientInFrequencyModeLogsEveryStage) {
    Clip clip;
    clip.Transient(100, 0, 100, 40);  // sharpness 0.4: 100 * 3^0.4 = 155.18 Hz
    const auto r = Run(clip);
    // Nearest bank entry 160 Hz (index 3); 150 stored samples stretched by 160/155.18.
    EXPECT_EQ(realIS.transFreq, 155.18f);
    Texts expected = qvxtest::BannerLines(clip, motor.F0);
    // The wave is resampled twice. The first pass changes its pitch, 24000 * 160 / 155.18 = 24745,
    // and lengthens 150 samples to 155; the second goes from the processing rate to the clip's,
    // which are equal here.
    expected.insert(expected.end(), {
        "into Calc, isLowSampleRate = 0, hapSlicePara.fs = 24000, cvPara.fs = 24000",
        "evPara\xEF\xBC\x9A 0.100000, 0.000000, 0.000000, 1.000000, 0.400000,",
        logline::kIntoTransient,
        Format("isAWave = 0, WaveNum = 11, NearFreqIndex = 3, AwaveLen = 155, Limit = %f",
               static_cast<double>(realIS.limit)),
        "oldSampleRate = 24000, newSampleRate = 24745",
        logline::kMixOtherRates,
        "AwaveReSample - XXXXXXX!!!!!!, OldFreq: 160.000000, NewFreq: 155.179993",
        "oldSampleRate = 24000, newSampleRate = 24000",
        logline::kMixEqualRates,
    });
    // The three lines beyond the expected ones are the normalisation line and the two closing
    // lines. This has to be an ASSERT, since the slices below would otherwise run past the end of
    // the log.
    ASSERT_GE(r.log.size(), expected.size() + 3);
    EXPECT_EQ(Texts(r.log.begin(), r.log.begin() + static_cast<long>(expected.size())), expected);
    // rfind with position 0 is a starts-with test; the number that follows is left open.
    EXPECT_EQ(r.log[expected.size()].rfind("UmaxMax_temp = ", 0), 0u);
    EXPECT_EQ(Texts(r.log.end() - 2, r.log.end()), (Texts{logline::kOutCalc, logline::kOutAlgo}));
    // Limit interpolated between grid points 4 and 5 of row 0.
    EXPECT_FLOAT_EQ(realIS.limit, profile->limitTable[0][4]);
    // Full intensity reaching the drive level peaks at 0.95, inside the event's span only.
    EXPECT_FLOAT_EQ(PeakOf(r.out, 2400, 2400 + 155), 0.95f);
    // The event starts at 0.1 s * 24000 = sample 2400. Both sides of its span must be exactly
    // zero, not merely small.
    EXPECT_EQ(PeakOf(r.out, 0, 2400), 0.0f);
    EXPECT_EQ(PeakOf(r.out, 2400 + 155, r.out.size()), 0.0f);
}

TEST_F(CalcTest, ContinuousEventLogsEveryStage) {
    Clip clip;
    clip.fs = 48000;
    // Curve points are also in milliseconds and hundredths: {500, -10} is logged as 0.5 s and
    // -0.1. The clip runs at 48000 Hz but is processed at 24000, so its span is resampled by two.
    clip.Continuous(100, 300, 80, 50).SharpnessCurve({{0, 10}, {500, -10}});
    const auto r = Run(clip);
    Texts expected = qvxtest::BannerLines(clip, motor.F0);
    expected.insert(expected.end(), {
        "into Calc, isLowSampleRate = 1, hapSlicePara.fs = 48000, cvPara.fs = 24000",
        "evPara\xEF\xBC\x9A 0.100000, 1.000000, 0.300000, 0.800000, 0.500000,",
        "Time: 0.000000, 0.500000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000 "
        "\nSharp: 0.100000, -0.100000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000",
        logline::kIntoContinuous,
        "oldSampleRate = 24000, newSampleRate = 48000",
        logline::kMixOtherRates,
    });
    // The fade-in's start-up peak exceeds twice this motor's Umax: the
    // normalisation line is followed by the two error lines.
    ASSERT_EQ(r.log.size(), expected.size() + 5);
    // The five lines left over are the normalisation line, two error lines and two closing lines.
    EXPECT_EQ(Texts(r.log.begin(), r.log.begin() + static_cast<long>(expected.size())), expected);
    const size_t norm = expected.size();
    EXPECT_EQ(r.log[norm].rfind("UwavMax = ", 0), 0u);
    // Two lines in a row start with "UwavMax = "; the UmaxMax_temp part identifies the first as
    // the normalisation line.
    EXPECT_NE(r.log[norm].find(" , UmaxMax_temp = "), std::string::npos);
    EXPECT_EQ(r.log[norm + 1].rfind("UwavMax = ", 0), 0u);
    EXPECT_EQ(Texts(r.log.end() - 3, r.log.end()),
              (Texts{logline::kPeakOverTwiceUmax, logline::kOutCalc, logline::kOutAlgo}));
}

TEST_F(CalcTest, IntensitySetsLevelAndPolarityOfATransient) {
    const auto full = Run(Clip{}.Transient(100, 0, 100, 40));
    const auto half = Run(Clip{}.Transient(100, 0, -50, 40));
    // ASSERT stops at the first differing sample instead of reporting all 155.
    for (size_t i = 2400; i < 2400 + 155; ++i) {
        ASSERT_FLOAT_EQ(half.out[i], -0.5f * full.out[i]) << i;
    }
    // realIS still holds the mapping of the second run, which is why the half-intensity clip is
    // rendered last.
    EXPECT_EQ(realIS.intensity, -0.5f);
}

TEST_F(CalcTest, WaveClassFollowsDurationUnlessBankMode) {
    const struct {
        int32_t durationMs;
        int32_t wave;
    } cases[] = {{3, 3}, {4, 2}, {5, 0}, {6, 1}, {0, 0}};
    for (const auto &c : cases) {
        const auto r = Run(Clip{}.Transient(10, c.durationMs, 100, 40));
        EXPECT_EQ(isAWave, c.wave) << c.durationMs;
        const std::string prefix = "isAWave = " + std::to_string(c.wave) + ",";
        EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(),
                                [&](const std::string &l) { return l.rfind(prefix, 0) == 0; }));
    }
    profile = qvxtest::GridProfile(true);
    for (const auto &c : cases) {
        const auto r = Run(Clip{}.Transient(10, c.durationMs, 100, 40));
        EXPECT_EQ(isAWave, 1) << c.durationMs;
        EXPECT_EQ(Count(r.log, logline::kStoredWave), 1u);
    }
}

TEST_F(CalcTest, BankModeTakesTheEntryFromSharpness) {
    profile = qvxtest::GridProfile(true);
    profile->WaveNum = 10;
    const auto r = Run(Clip{}.Transient(10, 0, 100, 25));  // 2.5 lies in bin 2
    // Stored length of class 1, entry 2 (140 Hz): round(24000 * 1.5 / 140) = 257.
    EXPECT_EQ(Count(r.log, Format("isAWave = 1, WaveNum = 10, NearFreqIndex = 2, AwaveLen = 257, "
                                  "Limit = %f",
                                  static_cast<double>(profile->limitTable[1][2]))),
              1u);
}

// The spans are the 155 processed samples scaled to the output rate and truncated: 155 * 2 = 310,
// 155 / 3 = 51.67 gives 51, and 155 * 44100 / 24000 = 284.8 gives 284.
TEST_F(CalcTest, OutputRatesScaleTheTransientSpan) {
    const struct {
        int32_t fs;
        const char *mix;
        size_t span;
    } cases[] = {{48000, "oldSampleRate = 24000, newSampleRate = 48000", 310},
                 {8000, "oldSampleRate = 24000, newSampleRate = 8000", 51},
                 {44100, "oldSampleRate = 24000, newSampleRate = 44100", 284}};
    for (const auto &c : cases) {
        Clip clip;
        clip.fs = c.fs;
        clip.Transient(100, 0, 100, 40);
        const auto r = Run(clip);
        EXPECT_EQ(Count(r.log, c.mix), 1u) << c.fs;
        // The start sample is also rounded down, at the output rate: 4800, 800 and 4410 for the
        // three cases.
        const size_t evS = static_cast<size_t>(std::floor(0.1f * static_cast<float>(c.fs)));
        EXPECT_FLOAT_EQ(PeakOf(r.out, evS, evS + c.span), 0.95f) << c.fs;
        EXPECT_EQ(PeakOf(r.out, evS + c.span, r.out.size()), 0.0f) << c.fs;
        EXPECT_EQ(PeakOf(r.out, 0, evS), 0.0f) << c.fs;
    }
}

// The continuous chain rebuilt from its operations, with or without the filter.
std::vector<float> ContinuousChain(const Clip &clip, const DevPara &d, const LmpPara &m,
                                   bool smooth) {
    // The stages must run in the order used here, as each works in place on what the one before it
    // left: map, generate, fade, convert to voltage, mix at the output rate, filter if asked,
    // normalise. Samples before the mix are at the processing rate, those after it at the clip's
    // rate.
    const HapSlicePara para = clip.Para();
    std::vector<float> out(static_cast<size_t>(Vib_MoveX_OutputLength(&para)), 0.0f);
    // The samples of this render are discarded by the fill below; without that, the rebuilt event
    // would be mixed on top of them.
    Vib_MoveX_Algo(&para, &d, &m, out.data());  // only to fill cvPara's rate
    const int32_t rate = cvPara.fs;
    std::fill(out.begin(), out.end(), 0.0f);
    // Uses only the clip's first event, whose five stored numbers are start, type, duration,
    // intensity and sharpness. The type is fixed to 1, so the clip must begin with a continuous
    // event.
    const HapEvent event{static_cast<float>(clip.events[0]) / 1000.0f, 1.0f,
                         static_cast<float>(clip.events[2]) / 1000.0f,
                         static_cast<float>(clip.events[3]) / 100.0f,
                         static_cast<float>(clip.events[4]) / 100.0f, {}};
    CvPara cv{};
    // No curves are attached, so this rebuild only matches clips that have none.
    cv.fs = rate;
    const qvx::CurveSet curves(&cv);
    // The context points at the globals realIS and isAWave, so calling this function overwrites
    // what the last Run left there.
    const qvx::RenderContext ctx = qvxtest::StageContext(&d, &realIS, &isAWave, &curves, rate);
    qvx::MapIntsySharp(&ctx, true, event.intensity, event.sharpness);
    const int32_t mLen = static_cast<int32_t>(std::floor(event.duration * static_cast<float>(rate)));
    std::vector<float> scratch(static_cast<size_t>(mLen), 0.0f);
    // GenContinuous may return fewer samples than mLen, so the later stages work on L and leave
    // the rest of the scratch buffer alone.
    const int32_t L = qvx::GenContinuous(&ctx, &event, mLen, scratch.data());
    qvx::FadeInOut(scratch.data(), L, rate, &d);
    qvx::DispToVoltage(scratch.data(), L, &m, rate);
    const float fs = static_cast<float>(clip.fs);
    // Converts the length to the output rate and truncates: at 8000 Hz processing and 48000 Hz
    // output, each sample becomes six.
    const int32_t n = static_cast<int32_t>(static_cast<float>(L) * (fs / static_cast<float>(rate)));
    float *span = out.data() + static_cast<size_t>(std::floor(event.start * fs));
    qvx::ReSampleMix(scratch.data(), span, L, static_cast<uint32_t>(n), rate, clip.fs);
    // The filter sees the mixed span at the clip's rate. It has to come before the normalisation,
    // which would otherwise set a peak that the filter then changes.
    if (smooth) qvx::ZeroPhaseLowPass(span, n, clip.fs);
    qvx::NormContinuous(span, n, &m);
    return out;
}

// At 8000 Hz processing, 1.1 s is 8800 samples. The 1100 ms event generates slightly fewer and is
// still filtered, while 1200 ms asks for 9600 and is not.
TEST_F(CalcTest, ContinuousEventsAreSmoothedOnlyUpToOnePointOneSeconds) {
    const struct {
        int32_t totalTime, startMs, durationMs, fs;
        bool smoothed;
    } cases[] = {
        {1000, 100, 300, 24000, true},    // 24000 Hz processing
        {2000, 100, 1100, 24000, true},   // 8000 Hz, L below 8800
        {3000, 100, 1200, 48000, false},  // 8000 Hz, L above 8800
    };
    for (const auto &c : cases) {
        Clip clip;
        clip.totalTime = c.totalTime;
        clip.fs = c.fs;
        clip.Continuous(c.startMs, c.durationMs, 100, 50);
        const auto r = Run(clip);
        // The samples must be identical, not just close, so the chain above has to repeat the same
        // arithmetic in the same order.
        EXPECT_EQ(r.out, ContinuousChain(clip, *profile, motor, c.smoothed)) << c.durationMs;
        // The opposite filter setting must give a different result; otherwise the check above
        // would say nothing about the filter.
        EXPECT_NE(r.out, ContinuousChain(clip, *profile, motor, !c.smoothed)) << c.durationMs;
        EXPECT_FLOAT_EQ(PeakOf(r.out, 0, r.out.size()), 0.95f) << c.durationMs;
    }
}

TEST_F(CalcTest, CurvesShapeContinuousEventsOnly) {
    Clip curved;
    curved.Continuous(0, 400, 100, 50).Transient(500, 0, 100, 50);
    curved.IntensityCurve({{0, 100}, {200, 20}, {400, 100}});
    curved.SharpnessCurve({{0, -50}, {400, 50}});
    // Copying first and then clearing the curves keeps the events of both clips the same.
    Clip plain = curved;
    plain.intsyTime.clear();
    plain.intsyValue.clear();
    plain.sharpTime.clear();
    plain.sharpValue.clear();
    const auto a = Run(curved);
    const auto b = Run(plain);
    // 500 ms at 24000 Hz. The continuous event ends at 400 ms, sample 9600, so the two parts do
    // not overlap.
    const size_t transientStart = 12000;
    EXPECT_NE(std::vector<float>(a.out.begin(), a.out.begin() + transientStart),
              std::vector<float>(b.out.begin(), b.out.begin() + transientStart));
    EXPECT_EQ(std::vector<float>(a.out.begin() + transientStart, a.out.end()),
              std::vector<float>(b.out.begin() + transientStart, b.out.end()));
    // One intensity and one sharpness dump line for each of the two events.
    const auto dumps = std::count_if(a.log.begin(), a.log.end(), [](const std::string &l) {
        // The intensity and sharpness dumps write the mark after "Time" differently, so both
        // prefixes have to be counted.
        return l.rfind("Time\xEF\xBC\x9A", 0) == 0 || l.rfind("Time: ", 0) == 0;
    });
    EXPECT_EQ(dumps, 4);
    // The curve is dumped for the transient as well, although it does not shape it, hence two
    // identical lines.
    EXPECT_EQ(Count(a.log, "Time: 0.000000, 0.400000, 0.000000, 0.000000, 0.000000, 0.000000, "
                           "0.000000, 0.000000 \nSharp: -0.500000, 0.500000, 0.000000, 0.000000, "
                           "0.000000, 0.000000, 0.000000, 0.000000"),
              2u);
}

// The failing event sits between two good ones. The output must equal that of the first alone, so
// the failing event adds no samples and the third is not reached.
TEST_F(CalcTest, EachClipLengthCheckEndsTheWalkAndEarlierEventsStay) {
    const Clip first = Clip{}.Transient(100, 0, 100, 40);
    const auto alone = Run(first);
    // The numbers at 24000 Hz: 970 ms is sample 23280, and 960 more pass 23988. 995 ms is 23880,
    // where 24 samples fit but 155 do not. 5 ms is 120 samples against a period of 240. 800 ms is
    // 19200, and 6000 more pass the end.
    const struct {
        const char *name;
        Clip failing;
        const char *line;
    } cases[] = {
        // 40 ms nominal span from 970 ms passes the clip's 23988 samples
        {"type-0 transient near the end", Clip{}.Transient(970, 0, 100, 40),
         logline::kSpanPastClip},
        // a 1 ms type-2 span fits, its 155-sample wave does not
        {"wave past the end", Clip{}.Event(995, 2, 1, 100, 40),
         logline::kWavePastClip},
        // 5 ms is shorter than one 100 Hz period
        {"continuous shorter than a period", Clip{}.Continuous(500, 5, 100, 0),
         logline::kContinuousDoesNotFit},
        {"continuous past the end", Clip{}.Continuous(800, 250, 100, 50),
         logline::kContinuousDoesNotFit},
    };
    for (const auto &c : cases) {
        Clip clip = first;
        clip.events.insert(clip.events.end(), c.failing.events.begin(), c.failing.events.end());
        clip.Transient(300, 0, 100, 40);  // after the failure in stored order: dropped
        const auto r = Run(clip);
        EXPECT_EQ(r.out, alone.out) << c.name;
        EXPECT_EQ(Count(r.log, c.line), 1u) << c.name;
        // The event line is logged for each event the walk reaches, so its absence shows that the
        // third was never started.
        EXPECT_EQ(Count(r.log, "evPara\xEF\xBC\x9A 0.300000, 0.000000, 0.000000, 1.000000, 0.400000,"),
                  0u)
            << c.name;
        // The failure line comes directly before the closing lines: a failed check still leaves
        // through the normal end of the call.
        EXPECT_EQ(Texts(r.log.end() - 3, r.log.end()), (Texts{c.line, logline::kOutCalc, logline::kOutAlgo}))
            << c.name;
    }
}

// The start is sample 23280. Its own 10 ms adds 240 and its 155-sample wave fits too, so the event
// passes both checks.
TEST_F(CalcTest, TransientOfTypeTwoUsesItsOwnDurationForTheFirstCheck) {
    // From 970 ms a 40 ms nominal span fails, a 10 ms own duration fits.
    const auto r = Run(Clip{}.Event(970, 2, 10, 100, 40));
    EXPECT_EQ(Count(r.log, logline::kSpanPastClip), 0u);
    EXPECT_EQ(Count(r.log, logline::kIntoTransient), 1u);
}

// The event at 105 ms is stored first and rendered first, although it starts later. The spans
// begin at samples 2520 and 2400 and share samples 2520 to 2554.
TEST_F(CalcTest, EventsRenderInStoredOrderAndOverlapsSum) {
    const auto later = Run(Clip{}.Transient(105, 0, 100, 40));
    const auto earlierAlone = Run(Clip{}.Transient(100, 0, 100, 40));
    const auto both = Run(Clip{}.Transient(105, 0, 100, 40).Transient(100, 0, 100, 40));
    const auto first = std::find_if(both.log.begin(), both.log.end(), [](const std::string &l) {
        return l.rfind("evPara", 0) == 0;
    });
    // Must stop the test on failure, since the iterator is dereferenced next.
    ASSERT_NE(first, both.log.end());
    EXPECT_EQ(*first, "evPara\xEF\xBC\x9A 0.105000, 0.000000, 0.000000, 1.000000, 0.400000,");
    // The second event's span (from 2400) filters and rescales what the first
    // left there, so the sum differs from either alone ...
    EXPECT_NE(both.out, earlierAlone.out);
    // ... while the first event's samples past the second's span are kept.
    for (size_t i = 2400 + 155; i < 2520 + 155; ++i) ASSERT_EQ(both.out[i], later.out[i]) << i;
    // The overlap is normalised after mixing, so the sum peaks at 0.95 again rather than at the
    // two peaks added up.
    EXPECT_FLOAT_EQ(PeakOf(both.out, 2400, 2400 + 155), 0.95f);
}

// With nothing to render, the opening line of the calculation is followed directly by the two
// closing lines.
TEST_F(CalcTest, NoEventsRenderNothing) {
    const auto r = Run(Clip{});
    EXPECT_EQ(PeakOf(r.out, 0, r.out.size()), 0.0f);
    EXPECT_EQ(Texts(r.log.end() - 3, r.log.end()),
              (Texts{"into Calc, isLowSampleRate = 0, hapSlicePara.fs = 24000, cvPara.fs = 24000",
                     logline::kOutCalc, logline::kOutAlgo}));
}

TEST_F(CalcTest, CallsInARowCarryNothingButTheExportedState) {
    Clip clip;
    clip.totalTime = 800;
    clip.Continuous(0, 300, 80, 30).Transient(400, 3, 60, 70);
    const auto a = Run(clip);
    // Copied because the next two runs overwrite the global.
    const RealIS afterA = realIS;
    EXPECT_EQ(isAWave, 3);
    // A clip with other length, polarity and sharpness runs in between, so that anything kept from
    // it would change the repeat.
    Run(Clip{}.Continuous(0, 500, -100, 90));
    const auto b = Run(clip);
    EXPECT_EQ(a.out, b.out);
    // The log is compared as well, which covers intermediate values that might not alter a sample.
    EXPECT_EQ(a.log, b.log);
    // The continuous fields stay from the first event; the transient's are the last mapping.
    EXPECT_EQ(std::memcmp(&afterA, &realIS, sizeof realIS), 0);
    EXPECT_EQ(realIS.intensity, 0.6f);
    EXPECT_EQ(isAWave, 3);
}

}  // namespace
