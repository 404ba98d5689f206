// A labelled set: clips a designer would call clean, which must draw no
// warning, and clips with one fault, which must draw its rule, on the
// built-in device and on motors brought up from datasheets (each with its
// own made profile and excursion limit). A rule that warns on a clean clip
// or misses a fault on any of them is wrong for the users, whatever its
// threshold says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bringup/profile_make.h"
#include "tests/bringup/bringup_motors.h"
#include "toolkit/check/check_rules.h"
#include "toolkit/check/clip_check.h"
#include "toolkit/check/unit_spread.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/formats/clip_load.h"

namespace qvx_toolkit {
namespace {

Clip clipOf(std::vector<ClipEvent> events, std::vector<Curve> intensityCurves = {}) {
    Clip clip;
    clip.events = std::move(events);
    clip.intensityCurves = std::move(intensityCurves);
    ImportReport report;
    finishClip(clip, "fixture", ClipOptions{}, report);
    return clip;
}

ClipEvent click(int32_t start, int32_t intensity = 100, int32_t sharpness = 50) {
    return {start, kTypeTransient, 0, intensity, sharpness};
}

ClipEvent buzz(int32_t start, int32_t duration, int32_t intensity = 100, int32_t sharpness = 50) {
    return {start, kTypeContinuous, duration, intensity, sharpness};
}

std::vector<ClipEvent> train(int32_t every, int count) {
    std::vector<ClipEvent> events;
    for (int k = 0; k < count; ++k) events.push_back(click(k * every));
    return events;
}

// Values alternating between two levels every `period` ms over [from, to].
Curve wobble(int32_t from, int32_t to, int32_t period, int32_t low, int32_t high) {
    Curve c;
    for (int32_t t = from, k = 0; t <= to; t += period, ++k) c.push_back({t, k % 2 == 0 ? high : low});
    return c;
}

std::vector<Device> devices() {
    std::vector<Device> all;
    all.push_back({defaultProfile(), defaultMotor(), defaultMotorDisplacementLimitMm(),
                   "built-in profile", "built-in motor"});
    for (const auto &m : qvxbringuptest::BringUpMotors()) {
        all.push_back({qvx_bringup::makeProfile(m.record), m.record,
                       static_cast<double>(m.record.X_limit), m.name, m.name});
    }
    return all;
}

std::set<std::string> rulesOf(const ClipCheck &c) {
    std::set<std::string> rules;
    for (const Warning &w : c.warnings) rules.insert(ruleName(w.rule));
    return rules;
}

struct Labelled {
    const char *name;
    Clip clip;
    std::set<std::string> expected;  // empty: clean
    // Where one device's verdict differs and is true of that device.
    std::map<std::string, std::set<std::string>> onMotor = {};
    double limitMm = std::nan("");  // not a number: the motor's own
    int32_t faultAtMs = -1;         // where the fault's warnings point, when one event is at fault
};

std::vector<Labelled> labelledSet() {
    std::vector<Labelled> set;
    set.push_back({"ramp 50 to 100 %", clipOf({buzz(0, 500)}, {{{0, 50}, {500, 100}}}), {}});
    set.push_back({"ramp 90 to 100 %", clipOf({buzz(0, 500)}, {{{0, 90}, {500, 100}}}), {}});
    set.push_back({"wobble 99 to 100 %", clipOf({buzz(0, 500)}, {wobble(0, 500, 50, 99, 100)}), {}});
    set.push_back({"swell", clipOf({buzz(0, 800)}, {{{0, 40}, {400, 100}, {800, 40}}}), {}});
    set.push_back({"pulse train 60 ms apart", clipOf(train(60, 8)), {}});
    set.push_back({"clicks 30.0 ms apart", clipOf(train(30, 2)), {}});
    // Intensity is felt as the square of output: 71 % asks for half of full,
    // 6 dB down. The 170 Hz motor's full click in a phone, and the built-in
    // device's, are some 12 to 16 dB above the threshold: 6 dB less is under
    // 10 dB, which the check must say.
    set.push_back({"clicks 6 dB apart", clipOf({click(0, 100), click(300, 71)}), {},
                   {{"default_170", {"weak"}}, {"built-in motor", {"weak"}}}});
    set.push_back({"buzzes 6 dB apart", clipOf({buzz(0, 200, 100), buzz(400, 200, 71)}), {}});
    set.push_back({"click far from a buzz", clipOf({buzz(0, 300), click(600)}), {}});
    set.push_back({"too weak", clipOf({click(0, 1)}), {"weak"}});
    set.push_back({"fused", clipOf({click(0), click(20)}), {"fused"}});
    // Clicks closer than their own wave: each click's contribution holds what
    // it does to its neighbours, not a buzz of its own; fused says the rest.
    set.push_back({"pulse train 10 ms apart", clipOf(train(10, 8)), {"fused"}});
    set.push_back({"clicks 8 to 22 ms apart", clipOf({click(0), click(9), click(22), click(40), click(48)}),
                   {"fused"}});
    // An accent lost on a full buzz is weak; the click after it is not
    // "louder than asked" against a level no hand felt. The built-in
    // profile's mix keeps the accent.
    set.push_back({"a lost accent, then a softer click",
                   clipOf({buzz(0, 400, 100, 40), click(200, 100), click(800, 79)}), {"weak"},
                   {{"built-in motor", {}}}});
    // Levels asked closer than half of what the hand tells apart (2.5 dB)
    // were meant alike: 97 % asks 0.5 dB down. 89 % asks 2 dB down (0.79 of
    // full output): a difference meant, that no hand tells, and named.
    set.push_back({"levels asked 3 % apart", clipOf({click(0, 100), click(300, 97)}), {}});
    set.push_back({"levels asked 2 dB apart", clipOf({click(0, 100), click(300, 89)}), {"indistinct"}});
    set.push_back({"buzzes asked 3 % apart", clipOf({buzz(0, 200, 100), buzz(400, 200, 97)}), {}});
    // 79 % asks for 0.62 of full output, 4.1 dB down: meant to differ. At one
    // sharpness every device keeps the 4 dB (the 170 Hz motor's softer click
    // is weak in a phone). Across sharpness a profile's frequency law can
    // bring them together: a buzz asked softer nearer resonance on the made
    // profiles (the built-in equal-sensation law keeps buzzes apart), a
    // sharp click asked softer on the built-in one (on the made ones it is
    // too weak to feel).
    set.push_back({"clicks asked 4 dB apart", clipOf({click(0, 100), click(300, 79)}), {},
                   {{"default_170", {"weak"}}}});
    set.push_back({"levels too close", clipOf({buzz(0, 200, 100, 15), buzz(400, 200, 79, 40)}),
                   {"indistinct"}, {{"built-in motor", {}}}});
    set.push_back({"sharp click too close to a dull one", clipOf({click(0, 100, 0), click(300, 79, 100)}),
                   {"weak"}, {{"built-in motor", {"indistinct"}}}});
    // A buzz 100 % asked far from resonance against one asked at 70 % near it:
    // reversed on a profile that drives every frequency fully; the built-in
    // profile's equal-sensation law keeps the asked order.
    set.push_back({"levels reversed", clipOf({buzz(0, 200, 100, 15), buzz(400, 200, 70, 40)}),
                   {"indistinct"}, {{"built-in motor", {}}}});
    // A click on a buzz is felt as the step it makes over the buzz, its own
    // contribution holding what the accent mix does to the buzz under it:
    // accents on buzzes of levels the hand tells apart are not compared, nor
    // are the buzzes by their level under the accents.
    set.push_back({"accents asked apart on buzzes of different levels",
                   clipOf({buzz(0, 400, 55), click(200, 100), buzz(600, 400, 85), click(800, 79)}), {}});
    set.push_back({"accents asked apart on buzzes of different levels, the other way",
                   clipOf({buzz(0, 400, 85), click(200, 71), buzz(600, 400, 55), click(800, 100)}), {}});
    set.push_back({"accents asked apart on one buzz landing too close",
                   clipOf({buzz(0, 800, 60, 20), click(200, 100, 20), click(500, 79, 20)}), {"indistinct"}});
    set.push_back({"beyond the excursion", clipOf({buzz(0, 400, 100, 40)}), {"displacement"}, {}, 0.1});
    Clip cut = clipOf({click(0), click(300)});
    cut.totalTime = 200;  // the second click's span does not fit
    set.push_back({"not played", cut, {"not-played"}});
    return set;
}

// The soft 150 Hz motor gives 0.6 g on the datasheet's 100 g jig, about
// 8 dB above the threshold for a full click in a phone: too weak for any
// clip to be clean on it (as the next test shows), it is left out here.
constexpr const char *kTooWeakForAPhone = "z_axis_150";

TEST(LabelledClips, CleanClipsDrawNoWarningAndFaultsDrawTheirRule) {
    const std::vector<Device> all = devices();
    for (const Labelled &l : labelledSet()) {
        for (const Device &d : all) {
            if (d.motorName == kTooWeakForAPhone) continue;
            SCOPED_TRACE(std::string(l.name) + " on " + d.motorName);
            CheckOptions options;
            options.displacementLimitMm = l.limitMm;
            const ClipCheck check = checkClip(l.clip, l.name, d, d.motorName, options);
            std::string messages;
            for (const Warning &w : check.warnings) {
                messages += w.message + "\n";
                if (l.faultAtMs >= 0) EXPECT_EQ(check.events.at(w.event).startMs, l.faultAtMs);
            }
            const auto own = l.onMotor.find(d.motorName);
            EXPECT_EQ(rulesOf(check), own == l.onMotor.end() ? l.expected : own->second) << messages;
        }
    }
}

// Clicks each fused with the one before are one buzz to the hand, said once
// from the first to the last, at one spacing as a train.
TEST(LabelledClips, ARunOfFusedClicksIsOneWarning) {
    const struct {
        Clip clip;
        const char *says;
    } runs[] = {{clipOf(train(10, 8)), "a train of 8 clicks every 10.0 ms"},
                {clipOf({click(0), click(9), click(22), click(40), click(48)}), "5 clicks with onsets"}};
    for (const Device &d : devices()) {
        if (d.motorName == kTooWeakForAPhone) continue;
        for (const auto &run : runs) {
            SCOPED_TRACE(std::string(run.says) + " on " + d.motorName);
            const ClipCheck check = checkClip(run.clip, "run", d, d.motorName);
            std::string messages;
            for (const Warning &w : check.warnings) messages += w.message + "\n";
            ASSERT_EQ(check.warnings.size(), 1u) << messages;
            const Warning &w = check.warnings.front();
            EXPECT_EQ(w.rule, Rule::Fused);
            EXPECT_EQ(w.event, 0);
            EXPECT_EQ(w.otherEvent, static_cast<int>(run.clip.events.size()) - 1);
            EXPECT_NE(w.message.find(run.says), std::string::npos) << w.message;
        }
    }
}

// The device's mass is part of the verdict: the motor that passes on the
// jig is weak in a phone.
TEST(LabelledClips, AMotorStrongOnTheJigIsWeakInAPhone) {
    const std::vector<Device> all = devices();
    const Device *soft = nullptr;
    for (const Device &d : all)
        if (d.motorName == kTooWeakForAPhone) soft = &d;
    ASSERT_NE(soft, nullptr);
    CheckOptions jig;
    jig.deviceMassKg = qvx_sim::kTestJigMassKg;
    const Clip clip = clipOf({click(0)});
    EXPECT_TRUE(rulesOf(checkClip(clip, "click", *soft, "jig", jig)).empty());
    EXPECT_EQ(rulesOf(checkClip(clip, "click", *soft, "phone")), std::set<std::string>{"weak"});
}

// The buzz moves the mass beyond the limit over its own span: that excess
// is the buzz's (the accent on it may add one of its own).
TEST(LabelledClips, TheExcessIsChargedToTheEventThatMovesTheMass) {
    const Device d = std::move(devices().front());
    CheckOptions options;
    options.displacementLimitMm = 0.1;
    const ClipCheck check =
        checkClip(clipOf({buzz(0, 400, 100, 40), click(200)}), "buzz and click", d, "d", options);
    int charged = 0;
    for (const Warning &w : check.warnings) {
        if (w.rule != Rule::Displacement) continue;
        if (check.events.at(static_cast<std::size_t>(w.event)).continuous) ++charged;
    }
    EXPECT_EQ(charged, 1);
}

// A full click on a full buzz on the 240 Hz motor: mixed as an accent, it
// leaves the buzz outside its 40 ms as the buzz plays alone; the click's own
// figures, from its span, read as a click that neither buzzes nor fuses.
TEST(LabelledClips, WhatAClickDoesToItsBuzzIsMeasuredApart) {
    const Device d = std::move(devices().back());
    const ClipCheck check = checkClip(clipOf({buzz(0, 400, 100, 40), click(200)}), "dip", d, "d");
    ASSERT_EQ(check.events.size(), 2u);
    const EventCheck &theClick = check.events[0].continuous ? check.events[1] : check.events[0];
    EXPECT_EQ(theClick.othersMs, 0);
    EXPECT_EQ(theClick.othersChangeDb, 0.0);
    EXPECT_LT(theClick.figures.peakDurationS, kMaxClickPeakDurationS);
    // All that is left to say: on a full buzz the click is a small step.
    EXPECT_EQ(rulesOf(check), std::set<std::string>{"weak"});
}

// The library stores transients first; the user reads the file's order.
TEST(LabelledClips, EventsAreNumberedAsTheFileListsThem) {
    const Clip clip = clipOf({buzz(0, 300), click(500, 1)});
    ASSERT_EQ(clip.events.front().type, kTypeTransient);  // stored first
    const ClipCheck check = checkClip(clip, "order", std::move(devices().front()), "d");
    ASSERT_EQ(check.warnings.size(), 1u);
    EXPECT_EQ(check.warnings[0].event, 1);
    EXPECT_EQ(check.warnings[0].message.rfind("event 1 (transient at 500 ms)", 0), 0u)
        << check.warnings[0].message;
    ASSERT_EQ(check.events.size(), 2u);
    EXPECT_TRUE(check.events[0].continuous);
}

// Just above the weak edge on the nominal motor, a click is weak on some of
// the units a maker ships: the spread says on how many.
TEST(LabelledClips, ASpreadOfUnitsGivesEachWarningsShare) {
    const Device d = std::move(devices().front());
    int32_t level = 1;
    while (level < 100 && !checkClip(clipOf({click(0, level)}), "edge", d, "d").warnings.empty()) ++level;
    CheckOptions options;
    options.spread = true;
    const ClipCheck check = checkClip(clipOf({click(0, level)}), "edge", d, "d", options);
    EXPECT_TRUE(check.warnings.empty());
    ASSERT_EQ(check.spread.units, 27);
    ASSERT_EQ(check.spread.warnings.size(), 1u) << "at " << level << " %";
    EXPECT_EQ(check.spread.warnings[0].rule, Rule::Weak);
    EXPECT_GT(check.spread.warnings[0].units, 0);
    EXPECT_LT(check.spread.warnings[0].units, 27);
}

TEST(UnitSpread, ThePopulationHoldsTheNominalUnitAndEveryCorner) {
    const LmpPara nominal = defaultMotor();
    const std::vector<LmpPara> units = unitPopulation(nominal, {});
    ASSERT_EQ(units.size(), 27u);
    const auto q = [](const LmpPara &m) { return 27.28753 * m.F0 / m.dampF; };
    double lowF = 1e9, highF = 0, lowQ = 1e9, highQ = 0, lowM = 1e9, highM = 0;
    bool hasNominal = false;
    for (const LmpPara &u : units) {
        lowF = std::min(lowF, double{u.F0}), highF = std::max(highF, double{u.F0});
        lowQ = std::min(lowQ, q(u)), highQ = std::max(highQ, q(u));
        lowM = std::min(lowM, double{u.mass}), highM = std::max(highM, double{u.mass});
        hasNominal |= u.F0 == nominal.F0 && u.dampF == nominal.dampF && u.mass == nominal.mass;
    }
    EXPECT_TRUE(hasNominal);
    EXPECT_NEAR(lowF / nominal.F0, 0.95, 1e-6);
    EXPECT_NEAR(highF / nominal.F0, 1.05, 1e-6);
    EXPECT_NEAR(lowQ / q(nominal), 0.80, 1e-5);
    EXPECT_NEAR(highQ / q(nominal), 1.20, 1e-5);
    EXPECT_NEAR(lowM / nominal.mass, 0.90, 1e-6);
    EXPECT_NEAR(highM / nominal.mass, 1.10, 1e-6);
}

// Accents asked 2 dB apart in turn along a full buzz, which the built-in
// device's accents bring closer on the hand: one warning for the buzz, not
// one per pair.
TEST(LabelledClips, AccentsTooCloseAlongOneBuzzAreOneWarning) {
    std::vector<ClipEvent> events{buzz(0, 3000, 100)};
    for (int32_t k = 0; k < 8; ++k) events.push_back(click(300 + 300 * k, k % 2 == 0 ? 100 : 89));
    const std::vector<Device> all = devices();
    const Device &d = all.front();  // the built-in device
    const ClipCheck check = checkClip(clipOf(events), "texture", d, d.motorName);
    std::vector<const Warning *> indistinct;
    std::string messages;
    for (const Warning &w : check.warnings) {
        messages += w.message + "\n";
        if (w.rule == Rule::Indistinct) indistinct.push_back(&w);
    }
    ASSERT_EQ(indistinct.size(), 1u) << messages;
    EXPECT_NE(indistinct.front()->message.find("accents whose levels cannot be told apart"),
              std::string::npos)
        << messages;
    EXPECT_NE(indistinct.front()->message.find("asked 2.0 dB from the accent before"), std::string::npos)
        << messages;
}

}  // namespace
}  // namespace qvx_toolkit
