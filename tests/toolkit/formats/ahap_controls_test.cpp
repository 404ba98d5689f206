// AHAP's intensity and sharpness controls as the format defines them: on
// transients too, the control started last deciding, a curve holding its
// last value after its last point.
#include <gtest/gtest.h>

#include "toolkit/formats/ahap_controls.h"
#include "toolkit/formats/clip_export.h"
#include "toolkit/clip_files/clip_files.h"

namespace qvx_toolkit {
namespace {

Clip importAhapText(const std::string &text, ImportReport &report) {
    Clip clip = importClip(parseJsonText(text, "a.ahap"), "a.ahap", report);
    ClipOptions options;
    options.keepOrder = true;
    finishClip(clip, "a.ahap", options, report);
    return clip;
}

// Transients at 0, 0.1, 0.4 and 0.9 s under an intensity curve rising from
// 0.2 to 1 over 0 to 0.2 s, then a parameter of 0.5 from 0.8 s; a sharpness
// curve from -0.4 to 0.4 over 0.3 to 0.5 s.
TEST(AhapControls, ActOnTransientsAtTheirTime) {
    ImportReport report;
    const Clip clip = importAhapText(R"({"Pattern":[
      {"Event":{"Time":0,"EventType":"HapticTransient","EventParameters":[
        {"ParameterID":"HapticIntensity","ParameterValue":1},{"ParameterID":"HapticSharpness","ParameterValue":0.5}]}},
      {"Event":{"Time":0.1,"EventType":"HapticTransient","EventParameters":[
        {"ParameterID":"HapticIntensity","ParameterValue":0.5},{"ParameterID":"HapticSharpness","ParameterValue":0.5}]}},
      {"Event":{"Time":0.4,"EventType":"HapticTransient","EventParameters":[
        {"ParameterID":"HapticIntensity","ParameterValue":0.8},{"ParameterID":"HapticSharpness","ParameterValue":0.8}]}},
      {"Event":{"Time":0.9,"EventType":"HapticTransient","EventParameters":[
        {"ParameterID":"HapticIntensity","ParameterValue":0.8},{"ParameterID":"HapticSharpness","ParameterValue":0.1}]}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":0.2},{"Time":0.2,"ParameterValue":1}]}},
      {"Parameter":{"ParameterID":"HapticIntensityControl","Time":0.8,"ParameterValue":0.5}},
      {"ParameterCurve":{"ParameterID":"HapticSharpnessControl","Time":0.3,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":-0.4},{"Time":0.2,"ParameterValue":0.4}]}}]})",
                                     report);
    const struct {
        int32_t start, intensity, sharpness;
    } expected[] = {
        {0, 20, 50},    // the curve's first value, at its own start
        {100, 30, 50},  // 0.5 x 0.6, halfway up
        {400, 80, 80},  // the intensity curve's last value holds; sharpness 0.8 + 0
        {900, 40, 50},  // the parameter started last decides; the sharpness curve's 0.4 holds
    };
    ASSERT_EQ(clip.events.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].start);
        EXPECT_EQ(clip.events[i].start, expected[i].start);
        EXPECT_EQ(clip.events[i].intensity, expected[i].intensity);
        EXPECT_EQ(clip.events[i].sharpness, expected[i].sharpness);
    }
    std::string notes;
    for (const auto &n : report.notes) notes += n + "\n";
    EXPECT_NE(notes.find("3 transients under a control: the control's value"), std::string::npos)
        << notes;
}

// A curve that ends before the clip holds its last value to the clip's end,
// until a control started later takes over: as curves apply strictly inside
// their span and the last in order decides, they go in start order.
TEST(AhapControls, ACurveEndingEarlyHoldsItsLastValue) {
    ImportReport report;
    const Clip clip = importAhapText(R"({"Pattern":[
      {"Event":{"Time":0,"EventType":"HapticContinuous","EventDuration":1.0}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0.6,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":0.7},{"Time":0.1,"ParameterValue":0.9}]}},
      {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0,
        "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":1},{"Time":0.5,"ParameterValue":0.2}]}}]})",
                                     report);
    ASSERT_EQ(clip.intensityCurves.size(), 2u);
    EXPECT_EQ(clip.intensityCurves[0], (Curve{{0, 100}, {500, 20}, {1000, 20}}));
    EXPECT_EQ(clip.intensityCurves[1], (Curve{{600, 70}, {700, 90}, {1000, 90}}));
}

TEST(AhapControls, ValueOfTheControlStartedLastHeldBeyondItsPoints) {
    const std::vector<AhapControl> controls = {
        {0, {{0, 20}, {200, 100}}},
        {300, {{300, 50}, {300, 80}, {400, 60}}},  // a step at its start
        {500, {{500, 10}}, true},
    };
    const struct {
        double ms, value;
    } cases[] = {{-5, 100}, {0, 20}, {100, 60}, {250, 100}, {300, 80}, {350, 70}, {450, 60}, {500, 10}, {900, 10}};
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(controlValueAt(controls, c.ms, 100), c.value) << c.ms;
    EXPECT_DOUBLE_EQ(controlValueAt({}, 10, 100), 100);
}

}  // namespace
}  // namespace qvx_toolkit

namespace qvx_toolkit {
namespace {

// Written to AHAP, a transient under a curve is divided by the control's
// value there, so that AHAP's control, which acts on it, gives back its own
// level; a curve ends with a return to neutral, so that it does not hold
// over later events. Where the control is too low for the transient's
// level, the note says so.
TEST(AhapControls, ExportedTransientsUnderCurvesReadBackAtTheirOwnLevel) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 600, 100, 20},
                   {100, kTypeTransient, 0, 40, 70},   // under 80 % and +20: written 50 %, 50
                   {300, kTypeTransient, 0, 60, 50},   // under 20 %: cannot reach 60 %
                   {500, kTypeTransient, 0, 70, 30}};  // past the curves' end
    clip.intensityCurves = {{{0, 80}, {200, 80}, {250, 20}, {400, 20}}};
    clip.sharpnessCurves = {{{0, 20}, {400, 20}}};
    std::vector<std::string> notes;
    const json doc = exportAhap(clip, notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("cannot keep (its controls act on transients too), written as near as "
                            "the control allows: transient at 300 ms"),
              std::string::npos)
        << notes[0];
    ImportReport report;
    const Clip read = importClip(json::parse(doc.dump()), "x.ahap", report);
    ASSERT_EQ(read.events.size(), 4u);
    EXPECT_EQ(read.events[1].intensity, 40);
    EXPECT_EQ(read.events[1].sharpness, 70);
    EXPECT_EQ(read.events[2].intensity, 20);  // as near as the control allows
    EXPECT_EQ(read.events[3].intensity, 70);
    EXPECT_EQ(read.events[3].sharpness, 30);
    // Past the curves' end the continuous event plays its own values again.
    for (const auto *curves : {&read.intensityCurves, &read.sharpnessCurves}) {
        for (const Curve &c : *curves) {
            if (c.back().time > 401) {
                EXPECT_EQ(c.back().value, curves == &read.intensityCurves ? 100 : 0);
            }
        }
    }
}

}  // namespace
}  // namespace qvx_toolkit
