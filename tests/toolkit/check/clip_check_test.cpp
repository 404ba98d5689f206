// The rules on clips made to break exactly one of them. Each fixture's
// verdict holds on any phone actuator, whatever its resonance and strength:
// a 1 % event is too weak everywhere, a bank of 37 ms tones buzzes
// everywhere, a flat intensity law lands every level together.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/check/check_rules.h"
#include "toolkit/check/clip_check.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/formats/clip_load.h"
#include "common/constants.h"

namespace qvx_toolkit {
namespace {

using qvx_common::kPi;

// Events in the order given (as --keep-order): a fixture says which event
// the library renders after which.
Clip clipOf(std::vector<ClipEvent> events, std::vector<Curve> intensityCurves = {}) {
    Clip clip;
    clip.events = std::move(events);
    clip.intensityCurves = std::move(intensityCurves);
    ImportReport report;
    ClipOptions options;
    options.keepOrder = true;
    finishClip(clip, "fixture", options, report);
    return clip;
}

ClipEvent transient(int32_t start, int32_t intensity = 100, int32_t sharpness = 100) {
    return {start, kTypeTransient, 0, intensity, sharpness};
}

ClipEvent continuous(int32_t start, int32_t duration, int32_t intensity = 100) {
    return {start, kTypeContinuous, duration, intensity, 50};
}

Device builtIn() {
    return {defaultProfile(), defaultMotor(), std::nan(""), "built-in profile", "built-in motor"};
}

// Every stored wave replaced by a tone at its own frequency lasting 37.5 ms,
// at the stored wave's peak: a click the library plays for that long.
Device toneBank() {
    Device d = builtIn();
    DevPara &p = *d.profile;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int k = 0; k < QVX_BANK_SIZE; ++k) {
            float *wave = p.awaveBank[c][k];
            float peak = 0;
            for (int n = 0; n < static_cast<int>(p.awaveLen[c][k]); ++n)
                peak = std::max(peak, std::fabs(wave[n]));
            constexpr int kLength = 900, kFade = 48;
            for (int n = 0; n < QVX_BANK_WAVE_LEN; ++n) {
                const int edge = std::min(n, kLength - 1 - n);
                const double fade =
                    edge >= kFade ? 1.0 : 0.5 - 0.5 * std::cos(kPi * std::max(edge, 0) / kFade);
                wave[n] = n < kLength ? static_cast<float>(
                                            peak * fade * std::sin(2 * kPi * p.awaveFreq[k] * n / 24000.0))
                                      : 0.0f;
            }
            p.awaveLen[c][k] = static_cast<float>(kLength);
        }
    }
    return d;
}

// An intensity law of exponent 0.95: every level maps to nearly the same.
Device flatIntensityLaw() {
    Device d = builtIn();
    d.profile->transIntsyExp = 0.95f;
    return d;
}

std::multiset<std::string> rulesOf(const ClipCheck &c) {
    std::multiset<std::string> rules;
    for (const Warning &w : c.warnings) rules.insert(ruleName(w.rule));
    return rules;
}

struct Case {
    const char *name;
    Clip clip;
    Device (*device)();
    double displacementLimitMm;
    std::multiset<std::string> expected;
    int32_t eventStartMs;  // of the event the warnings name (the library may store it anywhere)
};

// Full and silent by turns every 4 ms: a modulation at 125 Hz, faster than
// any phone actuator's envelope can follow (its bandwidth is its resonance
// over its Q, some tens of Hz).
Curve tremolo(int32_t from, int points) {
    Curve c;
    for (int k = 0; k < points; ++k) c.push_back({from + 4 * k, k % 2 == 0 ? 100 : 0});
    return c;
}

TEST(ClipCheck, EachFixtureBreaksExactlyItsRule) {
    const double noLimit = std::nan("");
    std::vector<Case> cases;
    cases.push_back({"clean", clipOf({continuous(0, 300), transient(500)}), builtIn, noLimit, {}, -1});
    cases.push_back({"weak", clipOf({transient(0, 1)}), builtIn, noLimit, {"weak"}, 0});
    cases.push_back({"long click", clipOf({transient(0, 100, 50)}), toneBank, noLimit, {"long-click"}, 0});
    // 25 ms apart: the first wave has ended where the second starts, so
    // neither changes the other's drive.
    cases.push_back({"fused", clipOf({transient(0), transient(25)}), builtIn, noLimit, {"fused"}, 25});
    cases.push_back({"indistinct", clipOf({transient(0, 100), transient(300, 60)}), flatIntensityLaw,
                     noLimit, {"indistinct"}, 300});
    cases.push_back({"displacement", clipOf({transient(0)}), builtIn, 1e-4, {"displacement"}, 0});
    cases.push_back({"shape lost", clipOf({continuous(100, 252)}, {tremolo(100, 64)}), builtIn,
                     noLimit, {"shape-lost"}, 100});
    // A click on a background too faint to feel, rendered after it: the
    // background alone is weak, the click measured on its own contribution
    // is a clean click.
    cases.push_back({"background", clipOf({continuous(0, 400, 5), transient(200)}), builtIn, noLimit,
                     {"weak"}, 0});
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        CheckOptions options;
        options.displacementLimitMm = c.displacementLimitMm;
        const ClipCheck check = checkClip(c.clip, c.name, c.device(), "device", options);
        EXPECT_EQ(rulesOf(check), c.expected);
        for (const Warning &w : check.warnings) {
            EXPECT_EQ(check.events.at(static_cast<std::size_t>(w.event)).startMs, c.eventStartMs);
            EXPECT_NE(w.message.find("event " + std::to_string(w.event)), std::string::npos);
        }
    }
}

TEST(ClipCheck, AnEventOnABackgroundIsMeasuredOnItsOwnContribution) {
    const Device device = builtIn();
    const ClipCheck alone = checkClip(clipOf({transient(200)}), "alone", device, "d");
    const ClipCheck onTop =
        checkClip(clipOf({continuous(0, 400, 5), transient(200)}), "on top", device, "d");
    const auto ofKind = [](const ClipCheck &c, bool continuous) -> const EventCheck & {
        for (const EventCheck &e : c.events)
            if (e.continuous == continuous) return e;
        throw std::logic_error("no such event");
    };
    const qvx_sim::ResponseFigures &a = alone.events.at(0).figures, &b = ofKind(onTop, false).figures;
    EXPECT_NEAR(b.peakG, a.peakG, 0.05 * a.peakG);
    EXPECT_NEAR(b.peakDurationS, a.peakDurationS, 0.002);
    EXPECT_NEAR(b.dominantFrequencyHz, a.dominantFrequencyHz, 0.05 * a.dominantFrequencyHz);
    // The background's own figures span its 400 ms, not the click's.
    EXPECT_GT(ofKind(onTop, true).figures.peakDurationS, 0.3);
}

TEST(ClipCheck, AnUnplayedEventIsSaidAndNotMeasured) {
    Clip clip = clipOf({transient(0), transient(100)});
    clip.totalTime = 60;  // the second event's 40 ms do not fit
    const ClipCheck check = checkClip(clip, "cut", builtIn(), "d");
    EXPECT_EQ(check.eventsRendered, 1);
    EXPECT_EQ(check.events.size(), 1u);
    EXPECT_EQ(rulesOf(check), (std::multiset<std::string>{"not-played"}));
}

}  // namespace
}  // namespace qvx_toolkit
