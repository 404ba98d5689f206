// Every input outside the caller's contract has one defined outcome: a
// refused call (banner, one line, nothing changed), an event that ends the
// walk, or a defined rendering. Each case here is a row of docs/library.md's
// "Behaviour on invalid input" table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "src/core/log_lines.h"
#include "src/drive/drive.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "src/synth/synth.h"

namespace {

namespace logline = qvx::logline;

using qvxtest::Clip;
using Texts = std::vector<std::string>;

constexpr size_t kGuard = 64;
constexpr float kCanary = -12345.678f;

struct Outcome {
    std::vector<float> out;  // the samples the call may write
    Texts log;
};

// Runs a call with guard regions on both sides of out and checks that the
// call wrote only inside, and only finite values.
Outcome RunGuarded(const Clip &clip, const DevPara &profile, const LmpPara &motor,
                   size_t outLen) {
    std::vector<float> buffer(outLen + 2 * kGuard, 0.0f);
    std::fill(buffer.begin(), buffer.begin() + kGuard, kCanary);
    std::fill(buffer.end() - kGuard, buffer.end(), kCanary);
    const HapSlicePara para = clip.Para();
    qvxtest::ClearLog();
    Vib_MoveX_Algo(&para, &profile, &motor, buffer.data() + kGuard);
    for (size_t i = 0; i < kGuard; ++i) {
        EXPECT_EQ(buffer[i], kCanary) << "written before out at " << i;
        EXPECT_EQ(buffer[buffer.size() - 1 - i], kCanary) << "written past out";
    }
    Outcome o{std::vector<float>(buffer.begin() + kGuard, buffer.end() - kGuard), qvxtest::LogTexts()};
    for (size_t i = 0; i < o.out.size(); ++i) {
        if (!std::isfinite(o.out[i])) {
            ADD_FAILURE() << "non-finite sample at " << i;
            break;
        }
    }
    return o;
}

size_t Count(const Texts &log, const std::string &line) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

bool Contains(const Texts &log, const std::string &prefix) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string &l) { return l.rfind(prefix, 0) == 0; });
}

class InvalidInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        profile = qvxtest::GridProfile(false);
        motor = qvxtest::TestMotor();
        motor.Umax = 0.5f;
        motor.X_limit = 100.0f;
    }
    Outcome Run(const Clip &clip, size_t outLen = 0) {
        const HapSlicePara para = clip.Para();
        const int64_t len = Vib_MoveX_OutputLength(&para);
        return RunGuarded(clip, *profile, motor, outLen ? outLen : static_cast<size_t>(len));
    }
    // A refusal writes the banner and one line, and changes no state and no sample.
    void ExpectRefused(const Clip &clip, const std::string &line, size_t outLen = 64) {
        const struct {
            EvPara ev;
            CvPara cv;
            RealIS is;
            int32_t wave;
            uint8_t low;
        } before{evPara, cvPara, realIS, isAWave, isLowSampleRate};
        const Outcome o = Run(clip, outLen);
        ASSERT_EQ(o.log.size(), 2u) << line;
        EXPECT_EQ(o.log[1], line);
        EXPECT_EQ(o.out, std::vector<float>(outLen, 0.0f));
        EXPECT_EQ(std::memcmp(&before.ev, &evPara, sizeof evPara), 0);
        EXPECT_EQ(std::memcmp(&before.cv, &cvPara, sizeof cvPara), 0);
        EXPECT_EQ(std::memcmp(&before.is, &realIS, sizeof realIS), 0);
        EXPECT_EQ(before.wave, isAWave);
        EXPECT_EQ(before.low, isLowSampleRate);
    }
    std::unique_ptr<DevPara> profile;
    LmpPara motor{};
};

TEST_F(InvalidInputTest, ClipsThatCannotBeServedAreRefused) {
    Run(Clip{}.Continuous(0, 300, 80, 40));  // state to keep
    Clip zeroRate = Clip{}.Transient(0, 0, 100, 50);
    zeroRate.fs = 0;
    ExpectRefused(zeroRate, "Refused: output rate fs = 0 Hz is not positive");
    Clip negativeRate = zeroRate;
    negativeRate.fs = -48000;
    ExpectRefused(negativeRate, "Refused: output rate fs = -48000 Hz is not positive");
    Clip huge = Clip{}.Transient(0, 0, 100, 50);
    huge.totalTime = 40100;
    huge.fs = 60000000;
    ExpectRefused(huge, "Refused: 40100 ms at 60000000 Hz is more than 2147483647 output samples");

    Clip negativeCount;
    negativeCount.Transient(0, 0, 100, 50);
    HapSlicePara para = negativeCount.Para();
    for (int which = 0; which < 3; ++which) {
        HapSlicePara p = para;
        (which == 0 ? p.eventNum : which == 1 ? p.intsyCurveNum : p.sharpCurveNum) = -1;
        std::vector<float> out(64, 0.0f);
        qvxtest::ClearLog();
        Vib_MoveX_Algo(&p, profile.get(), &motor, out.data());
        const Texts log = qvxtest::LogTexts();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1].rfind("Refused: negative count (eventNum = ", 0), 0u) << log[1];
    }
}

TEST_F(InvalidInputTest, DamagedProfilesAreRefused) {
    const Clip clip = Clip{}.Transient(10, 0, 100, 50);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char *name;
        void (*damage)(DevPara &);
        bool bankMode;
        const char *line;
    } cases[] = {
        {"zero bound", [](DevPara &d) { d.transFreqLo = 0; }, false,
         "Refused: device profile frequency bounds must be positive (transient 0 to 300 Hz, continuous 100 to 300 Hz)"},
        {"negative bound", [](DevPara &d) { d.contFreqHi = -5; }, false,
         "Refused: device profile frequency bounds must be positive (transient 100 to 300 Hz, continuous 100 to -5 Hz)"},
        {"WaveNum 0", [](DevPara &d) { d.WaveNum = 0; }, true, "Refused: device profile WaveNum = 0 is outside 1 to 11"},
        {"WaveNum 1 in frequency mode", [](DevPara &d) { d.WaveNum = 1; }, false,
         "Refused: device profile WaveNum = 1 is outside 2 to 11"},
        {"WaveNum 12", [](DevPara &d) { d.WaveNum = 12; }, false, "Refused: device profile WaveNum = 12 is outside 2 to 11"},
        {"negative length", [](DevPara &d) { d.awaveLen[2][4] = -1.0f; }, false,
         "Refused: device profile awaveLen[2][4] = -1.000000 is not a length from 0 to 1000"},
        {"length 1001", [](DevPara &d) { d.awaveLen[1][0] = 1001.0f; }, true,
         "Refused: device profile awaveLen[1][0] = 1001.000000 is not a length from 0 to 1000"},
        {"NaN length", [](DevPara &d) { d.awaveLen[0][10] = std::numeric_limits<float>::quiet_NaN(); }, false,
         "Refused: device profile awaveLen[0][10] = nan is not a length from 0 to 1000"},
        {"equal frequencies", [](DevPara &d) { d.awaveFreq[5] = d.awaveFreq[4]; }, false,
         "Refused: device profile awaveFreq[5] = 180.000000 Hz is not finite, positive and above the entry before it"},
        {"zero frequency", [](DevPara &d) { d.awaveFreq[0] = 0.0f; }, false,
         "Refused: device profile awaveFreq[0] = 0.000000 Hz is not finite, positive and above the entry before it"},
    };
    (void)nan;
    for (const auto &c : cases) {
        profile = qvxtest::GridProfile(c.bankMode);
        c.damage(*profile);
        ExpectRefused(clip, c.line);
    }
    // Entries beyond WaveNum, rows bank mode never plays and tables the clip
    // never reads are not checked.
    profile = qvxtest::GridProfile(true);
    profile->WaveNum = 4;
    profile->awaveLen[1][4] = -7.0f;
    profile->awaveLen[0][0] = 5000.0f;
    profile->awaveFreq[2] = 0.0f;
    profile->limitTable[3][5] = nan;
    profile->contIntsyExp = INFINITY;
    EXPECT_EQ(Run(clip).log.back(), logline::kOutAlgo);
}

TEST_F(InvalidInputTest, ValuesThatAreNotFiniteWhereReadEndTheWalk) {
    const Clip first = Clip{}.Transient(100, 0, 100, 40);
    const Outcome alone = Run(first);
    const Clip clip = Clip{}.Transient(100, 0, 100, 40).Continuous(300, 300, 100, 50);
    const struct {
        const char *name;
        void (*damage)(DevPara &, LmpPara &);
        const char *line;
    } cases[] = {
        {"NaN continuous gain", [](DevPara &d, LmpPara &) { d.contGainTable[5] = std::numeric_limits<float>::quiet_NaN(); },
         "Event 1: drive voltage is not finite (force factor reaches zero?); walk ended"},
        {"infinite continuous gain", [](DevPara &d, LmpPara &) { d.contIntsyGain = INFINITY; },
         "Event 1: drive voltage is not finite (force factor reaches zero?); walk ended"},
        {"NaN bank sample", [](DevPara &d, LmpPara &) { d.awaveBank[0][3][40] = std::numeric_limits<float>::quiet_NaN(); },
         "Event 0: drive voltage is not finite (force factor reaches zero?); walk ended"},
        {"infinite motor mass", [](DevPara &, LmpPara &m) { m.mass = INFINITY; },
         "Event 0: drive voltage is not finite (force factor reaches zero?); walk ended"},
        {"NaN force-factor curvature", [](DevPara &, LmpPara &m) { m.blK = std::numeric_limits<float>::quiet_NaN(); },
         "Event 0: drive voltage is not finite (force factor reaches zero?); walk ended"},
    };
    const LmpPara goodMotor = motor;
    for (const auto &c : cases) {
        profile = qvxtest::GridProfile(false);
        motor = goodMotor;
        c.damage(*profile, motor);
        const Outcome o = Run(clip);
        EXPECT_EQ(Count(o.log, c.line), 1u) << c.name;
        EXPECT_EQ(Texts(o.log.end() - 3, o.log.end()), (Texts{c.line, logline::kOutCalc, logline::kOutAlgo})) << c.name;
        if (c.line[6] == '1') EXPECT_EQ(o.out, alone.out) << c.name;  // the transient before stays
    }
}

TEST_F(InvalidInputTest, MotorsThatCannotBeModelledAreRefused) {
    const Clip clip = Clip{}.Transient(10, 0, 100, 50);
    const struct {
        float LmpPara::*field;
        float value;
        const char *line;
    } cases[] = {
        {&LmpPara::Umax, 0.0f, "Refused: motor record Umax = 0.000000 must be positive and finite"},
        {&LmpPara::X_limit, -1.0f, "Refused: motor record X_limit = -1.000000 must be positive and finite"},
        {&LmpPara::Umax, INFINITY, "Refused: motor record Umax = inf must be positive and finite"},
        {&LmpPara::X_limit, NAN, "Refused: motor record X_limit = nan must be positive and finite"},
    };
    for (const auto &c : cases) {
        LmpPara damaged = qvxtest::TestMotor();
        damaged.*c.field = c.value;
        motor = damaged;
        ExpectRefused(clip, c.line);
    }
    // A massless motor or a coil without resistance is still a finite model.
    for (float LmpPara::*field : {&LmpPara::mass, &LmpPara::Re}) {
        motor = qvxtest::TestMotor();
        motor.*field = 0.0f;
        EXPECT_EQ(Run(clip).log.back(), logline::kOutAlgo);
    }
}

TEST_F(InvalidInputTest, EventsThatCannotBePlacedEndTheWalk) {
    const Clip first = Clip{}.Transient(100, 0, 100, 40);
    const Outcome alone = Run(first);
    const struct {
        const char *name;
        Clip failing;
        const char *line;
    } cases[] = {
        {"negative start", Clip{}.Transient(-1, 0, 100, 40), "Event 1 starts before the clip (start -0.001000 s); walk ended"},
        {"start far beyond", Clip{}.Transient(INT32_MAX, 0, 100, 40), logline::kSpanPastClip},
        {"type-2 duration overflowing", Clip{}.Event(10, 2, INT32_MAX, 100, 40), logline::kSpanPastClip},
        {"continuous duration overflowing", Clip{}.Continuous(10, INT32_MAX, 100, 40),
         logline::kContinuousDoesNotFit},
        {"negative continuous duration", Clip{}.Continuous(10, -500, 100, 40),
         logline::kContinuousDoesNotFit},
    };
    for (const auto &c : cases) {
        Clip clip = first;
        clip.events.insert(clip.events.end(), c.failing.events.begin(), c.failing.events.end());
        clip.Transient(300, 0, 100, 40);
        const Outcome o = Run(clip);
        EXPECT_EQ(o.out, alone.out) << c.name;
        EXPECT_EQ(Count(o.log, c.line), 1u) << c.name;
        EXPECT_EQ(Texts(o.log.end() - 3, o.log.end()), (Texts{c.line, logline::kOutCalc, logline::kOutAlgo})) << c.name;
    }
}

TEST_F(InvalidInputTest, ContinuousPeriodThatIsNotANumberEndsTheWalk) {
    // A sharpness map whose span overflows makes the mapped sharpness
    // inf * 0 = NaN; with a negative duration from beyond the clip's end, the
    // span check alone would let the event through.
    profile->contSharpHi = 3e38f;
    profile->contSharpLo = -3e38f;
    const Outcome o = Run(Clip{}.Continuous(2000, -5000, 100, 0));
    EXPECT_TRUE(std::isnan(realIS.contFreq));
    EXPECT_EQ(Count(o.log, logline::kContinuousDoesNotFit), 1u);
}

TEST_F(InvalidInputTest, WavesLongerThanFortyMillisecondsPlayWhole) {
    // Bank mode: a stored length of 1000 samples.
    profile = qvxtest::GridProfile(true);
    profile->WaveNum = 1;
    profile->awaveLen[1][0] = 1000.0f;
    for (int n = 0; n < 1000; ++n) profile->awaveBank[1][0][n] = 0.05f * std::sin(0.05f * n);
    Outcome o = Run(Clip{}.Event(100, 2, 50, 100, 0));
    EXPECT_TRUE(Contains(o.log, "isAWave = 1, WaveNum = 1, NearFreqIndex = 0, AwaveLen = 1000,"));
    EXPECT_NE(o.out[2400 + 990], 0.0f);
    // Frequency mode: the 100 Hz entry stretched to 50 Hz, 480 samples become 960 and more.
    profile = qvxtest::GridProfile(false);
    profile->transFreqLo = 50;
    o = Run(Clip{}.Event(100, 2, 100, 100, 0));
    EXPECT_TRUE(Contains(o.log, "isAWave = 0, WaveNum = 11, NearFreqIndex = 0, AwaveLen = 480,"));
    profile->awaveLen[0][0] = 700.0f;
    for (int n = 0; n < 700; ++n) profile->awaveBank[0][0][n] = 0.05f * std::sin(0.02f * n);
    o = Run(Clip{}.Event(100, 2, 100, 100, 0));
    EXPECT_TRUE(Contains(o.log, "isAWave = 0, WaveNum = 11, NearFreqIndex = 0, AwaveLen = 1400,"));
    EXPECT_NE(o.out[2400 + 1390], 0.0f);
}

TEST_F(InvalidInputTest, BankIndicesOutsideTheBankAreClamped) {
    // A transient frequency range reaching past the bank's last entry (300 Hz).
    profile->transFreqHi = 600;
    Outcome o = Run(Clip{}.Transient(100, 0, 100, 100));
    EXPECT_TRUE(Contains(o.log, "isAWave = 0, WaveNum = 11, NearFreqIndex = 10, AwaveLen = 40,"));
    // Bank mode with a sharpness map beyond 1 and below 0.
    profile = qvxtest::GridProfile(true);
    profile->transSharpHi = 3.0f;
    o = Run(Clip{}.Transient(100, 0, 100, 100));
    EXPECT_TRUE(Contains(o.log, "isAWave = 1, WaveNum = 11, NearFreqIndex = 10,"));
    EXPECT_EQ(realIS.limit, profile->limitTable[1][10]);
    profile->transSharpLo = -2.0f;
    profile->transSharpHi = -2.0f;
    o = Run(Clip{}.Transient(100, 0, 100, 100));
    EXPECT_TRUE(Contains(o.log, "isAWave = 1, WaveNum = 11, NearFreqIndex = 0,"));
}

TEST_F(InvalidInputTest, FractionalStoredLengthsKeepTheirTwoCounts) {
    // Rounded for the wave length, truncated for the copy: the last sample stays 0.
    profile = qvxtest::GridProfile(true);
    profile->WaveNum = 1;
    profile->awaveLen[1][0] = 150.5f;
    const Outcome o = Run(Clip{}.Transient(100, 0, 100, 0));
    EXPECT_TRUE(Contains(o.log, "isAWave = 1, WaveNum = 1, NearFreqIndex = 0, AwaveLen = 151,"));
}

TEST_F(InvalidInputTest, ExtremeIntensityAndSharpnessStayBounded) {
    for (int32_t value : {INT32_MAX, INT32_MIN, 100000, -100000}) {
        const Outcome t = Run(Clip{}.Transient(100, 0, value, value));
        EXPECT_EQ(t.log.back(), logline::kOutAlgo) << value;
        const Outcome c = Run(Clip{}.Continuous(100, 300, value, value));
        EXPECT_EQ(c.log.back(), logline::kOutAlgo) << value;
    }
    // A continuous frequency mapped to infinity has no period: the event is silent.
    Outcome o = Run(Clip{}.Continuous(100, 300, 100, INT32_MAX));
    EXPECT_EQ(realIS.contFreq, 300.0f);  // the periods follow the clamped sharpness
    // Gains that overflow the amplitude are caught before they reach the output.
    profile->contIntsyGain = 3e38f;
    profile->contIntsyExp = -10.0f;
    o = Run(Clip{}.Continuous(100, 300, 100, 50).Transient(600, 0, 100, 40));
    EXPECT_TRUE(Contains(o.log, "Event 0: "));
    EXPECT_EQ(o.log.back(), logline::kOutAlgo);
}

TEST_F(InvalidInputTest, ForceFactorReachingZeroEndsTheWalkBeforeTheOutput) {
    // B = Bl * ((1 - (blK/2) x^2) - blK blX0^2) is 0 with blK 1 and blX0 1 wherever
    // x^2 / 2 vanishes beside 1, as it does at the faded start of the wave.
    motor.blK = 1.0f;
    motor.blX0 = 1.0f;
    const Outcome o = Run(Clip{}.Transient(100, 0, 100, 40).Transient(300, 0, 100, 40));
    EXPECT_EQ(Count(o.log, "Event 0: drive voltage is not finite (force factor reaches zero?); walk ended"), 1u);
    EXPECT_EQ(o.out, std::vector<float>(o.out.size(), 0.0f));
}

TEST_F(InvalidInputTest, ZeroIntensityTransientSilencesItsSpan) {
    const Outcome o = Run(Clip{}.Continuous(90, 300, 100, 50).Transient(100, 0, 0, 40));
    EXPECT_TRUE(Contains(o.log, "UmaxMax_temp = inf, "));
    for (size_t i = 2400; i < 2400 + 155; ++i) ASSERT_EQ(o.out[i], 0.0f) << i;
    EXPECT_NE(o.out[2200], 0.0f);  // the continuous event before the span keeps its samples
}

TEST_F(InvalidInputTest, VeryHighRatesNeverWritePastTheClip) {
    // At 825 kHz the clip is over 2^24 samples long and the single-precision
    // check would let this 972-sample wave end one sample past it.
    profile = qvxtest::GridProfile(true);
    profile->WaveNum = 1;
    profile->awaveLen[1][0] = 972.0f;
    Clip clip;
    clip.totalTime = 21800;
    clip.fs = 825000;
    clip.Transient(21759, 0, 100, 0);
    const Outcome o = Run(clip);
    EXPECT_EQ(o.out.size(), 17984587u);
    EXPECT_EQ(Count(o.log, logline::kWavePastClip), 1u);
    // A long continuous event at 200 kHz takes mixer positions past its last source sample.
    profile = qvxtest::GridProfile(false);
    Clip longClip;
    longClip.totalTime = 3000;
    longClip.fs = 200000;
    longClip.Continuous(100, 2500, 100, 50);
    EXPECT_EQ(Run(longClip).log.back(), logline::kOutAlgo);
}

TEST(InvalidOperationInput, MixerWithoutSourceSamplesAddsNothing) {
    std::vector<float> dest(8, 1.0f);
    qvx::ReSampleMix(nullptr, dest.data(), 0, 8, 24000, 48000);
    EXPECT_EQ(dest, std::vector<float>(8, 1.0f));
}

TEST(InvalidOperationInput, TrimNeverReachesBeforeTheBuffer) {
    // Two periods at 1524 Hz (16 samples, each 1.6 % more than a cycle), then
    // a sharpness curve that drops the mapped frequency to 0.03 Hz: the
    // half-period trim at that frequency far exceeds the 48 samples written
    // and is bounded by them.
    auto d = qvxtest::GridProfile(false);
    d->contFreqLo = 1;
    d->contFreqHi = 1524;
    d->contSharpLo = -0.5f;
    d->contSharpHi = 1.0f;
    std::vector<float> times(QVX_CURVE_SLOTS, 0.0f), values(QVX_CURVE_SLOTS, 0.0f);
    times[0] = 0.0f;
    times[1] = 0.001f;
    times[2] = 0.0011f;
    times[3] = 1.0f;
    values[2] = -1.0f;
    values[3] = -1.0f;
    CvPara cv{};
    cv.fs = 24000;
    cv.sharpCurveNum = 1;
    cv.sharpTime = times.data();
    cv.sharpValue = values.data();
    const HapEvent event{0.0f, 1.0f, 0.02f, 1.0f, 1.0f, {}};
    const qvx::CurveSet curves(&cv);
    realIS = RealIS{};
    realIS.contFreq = 1524.0f;
    std::vector<float> buf(480 + 2 * kGuard, kCanary);
    std::fill(buf.begin() + kGuard, buf.end() - kGuard, 0.0f);
    const qvx::RenderContext ctx = qvxtest::StageContext(d.get(), &realIS, &isAWave, &curves);
    const int32_t len = qvx::GenContinuous(&ctx, &event, 480, buf.data() + kGuard);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(realIS.contFreq, 0.03f);
    for (size_t i = 0; i < kGuard; ++i) ASSERT_EQ(buf[i], kCanary) << i;
}

}  // namespace
