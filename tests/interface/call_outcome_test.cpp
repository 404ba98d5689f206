// The outcome RenderClip returns says what the log says: how the call ended,
// which event ended the walk and so how many were rendered, and the line that
// says why.
#include <gtest/gtest.h>

#include "src/core/log_lines.h"
#include "src/interface/entry_point.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"

namespace {

namespace logline = qvx::logline;
using qvx::CallEnd;
using qvx::WalkEnd;
using qvxtest::Clip;

TEST(CallOutcome, NamesTheEndTheLogReports) {
    Clip tooShort;
    tooShort.totalTime = 0;
    tooShort.Transient(0, 0, 100, 40);
    const struct {
        const char *name;
        Clip clip;
        bool zeroForceFactor;  // a motor whose drive voltage is not finite
        CallEnd call;
        WalkEnd walk;
        int32_t eventIndex;
        const char *lastWalkLine;  // the line before "Out Calc"; null: none of the walk's ends
    } cases[] = {
        {"whole walk", Clip{}.Transient(100, 0, 100, 40).Continuous(300, 300, 80, 50), false,
         CallEnd::kWalked, WalkEnd::kNone, 2, nullptr},
        {"no events", Clip{}, false, CallEnd::kWalked, WalkEnd::kNone, 0, nullptr},
        {"nominal span past the clip", Clip{}.Transient(100, 0, 100, 40).Transient(970, 0, 100, 40),
         false, CallEnd::kWalked, WalkEnd::kSpanPastClip, 1, logline::kSpanPastClip},
        {"wave past the clip", Clip{}.Transient(100, 0, 100, 40).Event(995, 2, 1, 100, 40), false,
         CallEnd::kWalked, WalkEnd::kWavePastClip, 1, logline::kWavePastClip},
        {"continuous shorter than a period", Clip{}.Continuous(500, 5, 100, 0), false,
         CallEnd::kWalked, WalkEnd::kContinuousDoesNotFit, 0, logline::kContinuousDoesNotFit},
        {"negative start", Clip{}.Transient(100, 0, 100, 40).Transient(-1, 0, 100, 40), false,
         CallEnd::kWalked, WalkEnd::kStartsBeforeClip, 1,
         "Event 1 starts before the clip (start -0.001000 s); walk ended"},
        {"voltage not finite", Clip{}.Transient(100, 0, 100, 40), true, CallEnd::kWalked,
         WalkEnd::kVoltageNotFinite, 0,
         "Event 0: drive voltage is not finite (force factor reaches zero?); walk ended"},
        {"refused", tooShort, false, CallEnd::kRefused, WalkEnd::kNone, 0, nullptr},
        {"fixed wave", Clip{}.Event(0, 10000, 100, 80, 50), false, CallEnd::kFixedWave,
         WalkEnd::kNone, 0, nullptr},
    };
    const auto profile = qvxtest::GridProfile(false);
    for (const auto &c : cases) {
        LmpPara motor = qvxtest::TestMotor();
        if (c.zeroForceFactor) motor.blK = motor.blX0 = 1.0f;
        const HapSlicePara para = c.clip.Para();
        std::vector<float> out(static_cast<size_t>(Vib_MoveX_OutputLength(&para)), 0.0f);
        qvxtest::ClearLog();
        const qvx::CallOutcome o = qvx::RenderClip(&para, profile.get(), &motor, out.data());
        const std::vector<std::string> log = qvxtest::LogTexts();
        EXPECT_EQ(o.end, c.call) << c.name;
        EXPECT_EQ(o.walk.end, c.walk) << c.name;
        EXPECT_EQ(o.walk.eventIndex, c.eventIndex) << c.name;
        if (c.call != CallEnd::kWalked) continue;
        ASSERT_GE(log.size(), 3u) << c.name;
        EXPECT_EQ(log[log.size() - 2], logline::kOutCalc) << c.name;
        if (c.lastWalkLine) EXPECT_EQ(log[log.size() - 3], c.lastWalkLine) << c.name;
        // The outcome alone gives the same line, for hosts that keep no log.
        char line[256];
        qvx::FormatWalkEnd(o.walk, line, sizeof line);
        EXPECT_STREQ(line, c.lastWalkLine ? c.lastWalkLine : "") << c.name;
    }
}

}  // namespace
