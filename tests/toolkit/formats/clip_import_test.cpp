#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/clip/input_error.h"
#include "toolkit/clip_files/clip_files.h"
#include "toolkit/formats/project_clip.h"

namespace qvx_toolkit {
namespace {

struct Imported {
    Clip clip;
    ImportReport report;
};

// Finished in the importer's own order: the order for mixing is the clip
// builder's business, tested with it.
Imported importText(const std::string& name, const std::string& text) {
    Imported r;
    // The name goes along with the text because error messages quote it, as in "a.json:2:15:
    // malformed JSON".
    r.clip = importClip(parseJsonText(text, name), name, r.report);
    ClipOptions options;
    options.keepOrder = true;
    finishClip(r.clip, name, options, r.report);
    return r;
}

// Joins the lines so that a test can search for a phrase without knowing which entry holds it; the
// line break keeps a phrase from matching across two entries.
std::string allText(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(AhapImport, ConvertsSecondsAndFractionsAndPlacesCurvesOnTheClipAxis) {
    auto r = importText("a.ahap", R"({"Version":1,"Pattern":[
      {"Event":{"Time":0.1,"EventType":"HapticContinuous","EventDuration":0.4567,
        "EventParameters":[{"ParameterID":"HapticIntensity","ParameterValue":0.8},
                           {"ParameterID":"HapticSharpness","ParameterValue":0.255}]}},
      {"Event":{"Time":0.7,"EventType":"HapticTransient",
        "EventParameters":[{"ParameterID":"HapticIntensity","ParameterValue":1.0}]}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0.1,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":0.2},{"Time":0.3,"ParameterValue":1}]}},
      {"ParameterCurve":{"ParameterID":"HapticSharpnessControl","Time":0.2,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":-0.5},{"Time":0.1,"ParameterValue":0.5}]}}]})");
    ASSERT_EQ(r.clip.events.size(), 2u);
    const auto& c = r.clip.events[0];
    EXPECT_EQ(c.start, 100);
    EXPECT_EQ(c.type, kTypeContinuous);
    // 456.7 ms rounds to the nearest millisecond, not down.
    EXPECT_EQ(c.duration, 457);
    // A continuous event keeps its own level, 0.8, while the controls stay separate curves; a
    // transient has them worked into its values instead.
    EXPECT_EQ(c.intensity, 80);
    // 0.255 is 25.5 percent, and the half rounds up.
    EXPECT_EQ(c.sharpness, 26);
    const auto& t = r.clip.events[1];
    EXPECT_EQ(t.type, kTypeTransient);
    EXPECT_EQ(t.start, 700);
    // The default sharpness (said in the notes), 0.5, plus the sharpness
    // control's last value, 0.5, which holds after its last point.
    EXPECT_EQ(t.sharpness, 100);
    ASSERT_EQ(r.clip.intensityCurves.size(), 1u);
    EXPECT_EQ(r.clip.intensityCurves[0][0].time, 100);
    EXPECT_EQ(r.clip.intensityCurves[0][1].time, 400);
    EXPECT_EQ(r.clip.intensityCurves[0][0].value, 20);
    // The end meant here is the start of the transient, 700 ms, which is later than the continuous
    // event's end at 100 + 457 = 557 ms; totalTime is later still, at 741.
    EXPECT_EQ(r.clip.intensityCurves[0].back(), (CurvePoint{700, 100}));  // held to the end
    ASSERT_EQ(r.clip.sharpnessCurves.size(), 1u);
    EXPECT_EQ(r.clip.sharpnessCurves[0][0].time, 200);
    // The sharpness control is an offset that may be negative, unlike the intensity control, which
    // scales the event's level in percent.
    EXPECT_EQ(r.clip.sharpnessCurves[0][0].value, -50);
    EXPECT_EQ(r.clip.totalTime, 741);  // the transient's 40 ms span plus 1 ms
    EXPECT_TRUE(r.report.warnings.empty()) << allText(r.report.warnings);
}

TEST(AhapImport, ReadsControlPointsWrittenAtAbsoluteTimesAndWarns) {
    auto r = importText("a.ahap", R"({"Pattern":[
      {"Event":{"Time":0,"EventType":"HapticContinuous","EventDuration":1.0}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0.8,
        "ParameterCurveControlPoints":[{"Time":0.8,"ParameterValue":1},{"Time":0.95,"ParameterValue":0}]}}]})");
    ASSERT_EQ(r.clip.intensityCurves.size(), 1u);
    // Counted from the curve's Time these points would fall at 1600 and 1750 ms, past the only
    // event's end at 1000 ms; taken as clip times they lie inside it.
    EXPECT_EQ(r.clip.intensityCurves[0][0].time, 800);
    EXPECT_EQ(r.clip.intensityCurves[0][1].time, 950);
    ASSERT_EQ(r.report.warnings.size(), 1u);
    EXPECT_NE(r.report.warnings[0].find("absolute clip times"), std::string::npos);
}

// Authoring tools write long curves as consecutive curves sharing their end
// times; left apart, the shared instant would belong to neither.
TEST(AhapImport, JoinsCurvesThatStartWhereTheOneBeforeEnds) {
    auto r = importText("a.ahap", R"({"Pattern":[
      {"Event":{"Time":0,"EventType":"HapticContinuous","EventDuration":1.0}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":0.2},{"Time":0.3,"ParameterValue":0.4}]}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0.3,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":0.5},{"Time":0.2,"ParameterValue":0.9}]}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0.7,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":1},{"Time":0.2,"ParameterValue":0}]}}]})");
    ASSERT_EQ(r.clip.intensityCurves.size(), 2u);
    const Curve& joined = r.clip.intensityCurves[0];
    // The change of value at the shared instant stays a step 1 ms wide.
    // The last value holds from 500 ms to the clip's end.
    EXPECT_EQ(joined, (Curve{{0, 20}, {300, 40}, {301, 50}, {500, 90}, {1000, 90}}));
    // It must come after the joined curve, which is held to 1000 ms and overlaps it: where curves
    // overlap, the last in order decides.
    EXPECT_EQ(r.clip.intensityCurves[1].front().time, 700);  // a gap before it: kept apart
    EXPECT_NE(allText(r.report.notes).find("1 curve starting where"), std::string::npos);
}

TEST(AhapImport, NamesEverythingSkippedInOneWarningAndNotesControlsOnTransients) {
    auto r = importText("a.ahap", R"({"Pattern":[
      {"Event":{"Time":0,"EventType":"AudioCustom","EventWaveformPath":"x.wav"}},
      {"Event":{"Time":0,"EventType":"AudioContinuous","EventDuration":1}},
      {"Event":{"Time":0.2,"EventType":"HapticTransient","EventParameters":[
        {"ParameterID":"HapticIntensity","ParameterValue":1},{"ParameterID":"HapticSharpness","ParameterValue":1},
        {"ParameterID":"AttackTime","ParameterValue":0.1}]}},
      {"ParameterCurve":{"ParameterID":"HapticReleaseTimeControl","Time":0,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":0.1},{"Time":1,"ParameterValue":0.2}]}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":0.1},{"Time":0.3,"ParameterValue":0.2}]}}]})");
    // ASSERT, because warnings[0] is read next. The transient itself is kept although its
    // AttackTime is skipped, as the note below counts it.
    ASSERT_EQ(r.report.warnings.size(), 1u);
    const std::string& w = r.report.warnings[0];
    for (const char* name : {"AudioCustom event", "AudioContinuous event", "AttackTime parameter", "HapticReleaseTimeControl curve"}) {
        EXPECT_NE(w.find(name), std::string::npos) << name << " in: " << w;
    }
    // Applying a control to a transient is a note, not a second warning; the transient at 0.2 s
    // lies inside the intensity curve from 0 to 0.3 s.
    EXPECT_NE(allText(r.report.notes).find("1 transient under a control: the control's value"),
              std::string::npos);
}

TEST(AhapImport, DynamicParametersHoldUntilTheNextOfTheirKind) {
    auto r = importText("a.ahap", R"({"Pattern":[
      {"Event":{"Time":0,"EventType":"HapticContinuous","EventDuration":1.0}},
      {"Parameter":{"ParameterID":"HapticIntensityControl","Time":0.2,"ParameterValue":0.5}},
      {"Parameter":{"ParameterID":"HapticIntensityControl","Time":0.6,"ParameterValue":0.9}}]})");
    // One flat curve each, joined where the second starts as the first ends.
    ASSERT_EQ(r.clip.intensityCurves.size(), 1u);
    // The curve starts at 200 ms, so until the first parameter the event plays its own level. The
    // second value, 90, begins 1 ms after the shared instant at 600 ms, because curve times must
    // rise, and holds to the event's end.
    EXPECT_EQ(r.clip.intensityCurves[0], (Curve{{200, 50}, {600, 50}, {601, 90}, {1000, 90}}));
}

TEST(HapticImport, EnvelopesBecomeOneContinuousEventWithSquareRootCurves) {
    auto r = importText("a.haptic", R"({"version":{"major":1,"minor":0,"patch":0},"signals":{"continuous":{"envelopes":{
      "amplitude":[{"time":0,"amplitude":0.25},{"time":0.1,"amplitude":1.0,"emphasis":{"amplitude":0.64,"frequency":0.09}},
                   {"time":0.5,"amplitude":0.0}],
      "frequency":[{"time":0,"frequency":0.16},{"time":0.5,"frequency":1.0}]}}}})");
    ASSERT_EQ(r.clip.events.size(), 2u);
    const auto& c = r.clip.events[0];
    EXPECT_EQ(c.type, kTypeContinuous);
    EXPECT_EQ(c.start, 0);
    EXPECT_EQ(c.duration, 500);
    EXPECT_EQ(c.intensity, 100);
    EXPECT_EQ(c.sharpness, 0);
    const auto& t = r.clip.events[1];
    EXPECT_EQ(t.type, kTypeTransient);
    EXPECT_EQ(t.start, 100);
    EXPECT_EQ(t.intensity, 80);
    EXPECT_EQ(t.sharpness, 30);
    // Amplitude is linear in output, intensity plays as its square: the
    // curve's square follows the envelope between breakpoints too, not
    // only at them (a bare square root chord would sag by 6 % of full).
    ASSERT_EQ(r.clip.intensityCurves.size(), 1u);
    const Curve& in = r.clip.intensityCurves[0];
    EXPECT_EQ(in.front(), (CurvePoint{0, 50}));
    EXPECT_EQ(in.back(), (CurvePoint{500, 0}));
    auto envelope = [](double ms) { return ms <= 100 ? 0.25 + 0.75 * ms / 100 : 1.0 - (ms - 100) / 400; };
    for (double ms = 0.5; ms < 500; ms += 0.5) {
        const double played = std::pow(*curveValueAt({in}, ms) / 100.0, 2);
        EXPECT_NEAR(played, envelope(ms), 0.012) << ms << " ms";
    }
    ASSERT_EQ(r.clip.sharpnessCurves.size(), 1u);
    EXPECT_EQ(r.clip.sharpnessCurves[0][0].value, 40);
    EXPECT_EQ(r.clip.sharpnessCurves[0][1].value, 100);
}

// Beyond its last breakpoint the frequency envelope holds, rather than leave
// the continuous event at sharpness 0.
TEST(HapticImport, FrequencyEnvelopeHoldsOverTheWholeAmplitudeEnvelope) {
    auto r = importText("a.haptic", R"({"signals":{"continuous":{"envelopes":{
      "amplitude":[{"time":0,"amplitude":1},{"time":1.0,"amplitude":1}],
      "frequency":[{"time":0.1,"frequency":0.25},{"time":0.2,"frequency":0.64}]}}}})");
    ASSERT_EQ(r.clip.sharpnessCurves.size(), 1u);
    const Curve& c = r.clip.sharpnessCurves[0];
    // Two breakpoints become four points: the first value is repeated at 0 ms and the last at 1000
    // ms, with the square roots 50 and 80 percent in place of 0.25 and 0.64.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c.front().time, 0);
    EXPECT_EQ(c.front().value, 50);
    EXPECT_EQ(c.back().time, 1000);
    EXPECT_EQ(c.back().value, 80);
}

TEST(ProjectClip, RoundTripsThroughItsJsonForm) {
    // The type may be a word or a number, and negative levels and a type 3 event with a duration
    // must come through unchanged.
    auto r = importText("a.json", R"({"totalTime":900,"fs":48000,"events":[
      {"start":0,"type":"continuous","duration":300,"intensity":-40,"sharpness":70},
      {"start":400,"type":3,"duration":5,"intensity":90,"sharpness":-10}],
      "intensityCurves":[[{"time":0,"value":0},{"time":300,"value":100}]]})");
    auto again = importText("b.json", exportProjectClip(r.clip).dump());
    EXPECT_EQ(exportProjectClip(again.clip), exportProjectClip(r.clip));
    // Checked on the clip itself, since a field the exporter left out would be absent from both
    // documents compared above.
    EXPECT_EQ(again.clip.fs, 48000);
    EXPECT_EQ(again.clip.events[1].type, 3);
}

// Each refusal names the file, the field and the valid range.
TEST(ClipImport, RefusesBadInputWithTheFieldAndItsRange) {
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"a.json", "{\"events\": [\n  {\"start\": 0,,}]}", "a.json:2:15: malformed JSON"},
        {"a.json", R"({"events":[{"start":0,"type":"bump","intensity":1,"sharpness":1}]})", "a.json: events[0].type: unknown type \"bump\""},
        {"a.json", R"({"events":[{"start":0,"type":0,"intensity":"loud","sharpness":1}]})", "events[0].intensity: expected an integer from -100 to 100, got a string"},
        {"a.json", R"({"events":[{"start":0,"type":0,"intensity":100,"sharpness":101}]})", "events[0].sharpness: 101 is out of range; valid range -100 to 100"},
        {"a.json", R"({"events":[{"start":0,"type":"continuous","intensity":1,"sharpness":1}]})", "events[0].duration: missing"},
        {"a.json", R"({"events":[],"intensityCurves":[[{"time":5,"value":1},{"time":5,"value":2}]]})", "intensityCurves[0][1].time: 5 does not rise"},
        {"a.ahap", R"({"Pattern":[{"Event":{"Time":0,"EventType":"HapticTransient","EventParameters":[{"ParameterID":"HapticIntensity","ParameterValue":"loud"}]}}]})",
         "Pattern[0].Event.EventParameters[0].ParameterValue: expected a number from 0 to 1, got a string"},
        {"a.ahap", R"({"Pattern":[{"Event":{"Time":-0.5,"EventType":"HapticTransient"}}]})",
         "Pattern[0].Event.Time: -0.5 is out of range; valid range 0 to 1000000"},
        {"a.ahap", R"({"Pattern":[{"Event":{"Time":0,"EventType":"HapticContinuous"}}]})", "Pattern[0].Event.EventDuration: missing"},
        {"a.ahap", R"({"Pattern":[{"Event":{"Time":50,"EventType":"HapticContinuous","EventDuration":1}}]})", "clips longer than 40.1 s"},
        {"a.haptic", R"({"signals":{"continuous":{"envelopes":{"amplitude":[{"time":0,"amplitude":null},{"time":1,"amplitude":1}]}}}})",
         "amplitude[0].amplitude: expected a number from 0 to 1, got null"},
        {"a.txt", R"({"notes":[]})", "a.txt: unknown clip format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            importText(c.name, c.text);
            // Marks the case failed without leaving the loop, so the others still run; an
            // exception of another type is not caught here and ends the test.
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace qvx_toolkit
