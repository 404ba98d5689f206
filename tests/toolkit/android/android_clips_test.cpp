// Clips written as the version 2 haptic file and played back on the same
// device: what the file can hold comes back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "toolkit/android/android_clips.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/device/default_actuator.h"
#include "android/core/clip_builder.h"
#include "android/device/vibrator_make.h"
#include "android/device/vibrator_record.h"

namespace qvx_toolkit {
namespace {

const qvx_android::Vibrator &Device() {
    static const qvx_android::Vibrator v = vibratorFor(*defaultProfile(), defaultMotor(), 24000);
    return v;
}

Clip PlayBack(const std::string &xml, const std::string &name) {
    const std::string path = std::string(QVX_TEST_OUT_DIR) + "/" + name;
    std::ofstream(path, std::ios::binary) << xml;
    ImportReport report;
    return loadAndroidClip(path, Device(), {}, report);
}

// The record the build made for the built-in device is what measuring it
// now gives, so loading it instead changes no answer.
TEST(BuiltInVibrator, TheBuildsRecordIsTheMeasurement) {
    const LmpPara motor = defaultMotor();
    const ProfilePtr profile = defaultProfile();
    const qvx_android::Vibrator loaded = vibratorFor(*profile, motor, 24000);
    const auto measured = qvx_android::makeVibrator(*profile, motor, {});
    ASSERT_TRUE(measured.ok());
    const qvx_android::RecordKey key = qvx_android::recordKeyOf(*profile, motor, 24000);
    EXPECT_EQ(qvx_android::saveVibratorRecord(loaded, key),
              qvx_android::saveVibratorRecord(*measured.value, key));
}

TEST(HapticFileV2, ContinuousEventsAndTransientsComeBackAsTheyWere) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 300, 80, 40},
                   {400, kTypeTransient, 0, 100, 90},
                   {500, kTypeContinuous, 200, 50, 0},
                   {800, kTypeTransient, 0, 60, 10}};
    ImportReport written;
    Clip back = PlayBack(clipAsHapticFileV2(clip, Device(), written), "plain.xml");
    // Finishing may store events in another order than their starts.
    std::stable_sort(back.events.begin(), back.events.end(),
                     [](const ClipEvent &a, const ClipEvent &b) { return a.start < b.start; });
    ASSERT_EQ(back.events.size(), clip.events.size());
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const ClipEvent &a = clip.events[i], &b = back.events[i];
        EXPECT_EQ(b.start, a.start) << i;
        EXPECT_EQ(b.type, a.type) << i;
        if (a.type == kTypeContinuous) {
            EXPECT_EQ(b.duration, a.duration) << i;
            EXPECT_NEAR(b.sharpness, a.sharpness, 1) << i;  // the frequency rounds to 0.01 Hz
        }
    }
    // The held level: the intensity curve's value where the event ends (the
    // file's envelopes start from rest, so each has a curve).
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
        const ClipEvent &a = clip.events[i];
        const auto held = std::find_if(back.intensityCurves.begin(), back.intensityCurves.end(),
                                       [&](const Curve &c) { return c.back().time == a.start + a.duration; });
        ASSERT_NE(held, back.intensityCurves.end()) << i;
        EXPECT_NEAR(held->back().value, a.intensity, 1) << i;
    }
    // Transients become the preset of their sharpness band.
    EXPECT_GE(back.events[1].sharpness, 50);
    EXPECT_LT(back.events[3].sharpness, back.events[1].sharpness);
}

// What the file cannot hold is a warning naming the events, and what is
// written reads back: two presets closer than the first one plays are not,
// nor a buzz shorter than one period of its frequency.
TEST(HapticFileV2, WhatTheFileCannotHoldIsWarnedOfByEvent) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 300, -80, 40},
                   {100, kTypeTransient, 0, 100, 90},
                   {500, kTypeTransient, 0, 100, 10},
                   {513, kTypeTransient, 0, 100, 10},
                   {700, kTypeContinuous, 3, -100, 50}};
    ImportReport written;
    const std::string xml = clipAsHapticFileV2(clip, Device(), written);
    std::string warnings;
    for (const auto &w : written.warnings) warnings += w + "\n";
    EXPECT_NE(warnings.find("overlapping an earlier event as it plays on this device (the file's "
                            "events must not overlap): transient at 513 ms\n"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("continuous events written in pieces around the transients on them "
                            "(the file's events must not overlap): each stops under the transient "
                            "and starts again after it: continuous event at 0 ms\n"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("negative intensity written as its magnitude (the file has no "
                            "polarity): continuous event at 0 ms\n"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("not written, shorter than one period of their frequency, which this "
                            "device does not play: continuous event at 700 ms"),
              std::string::npos)
        << warnings;
    // The buzz before the click on it, the click, the buzz again once the
    // click has played (its preset lasts 7 ms here), the second click.
    const Clip back = PlayBack(xml, "overlaps.xml");
    std::vector<std::pair<int32_t, bool>> played;
    for (const ClipEvent &e : back.events) played.emplace_back(e.start, isContinuousType(e.type));
    std::sort(played.begin(), played.end());
    const std::vector<std::pair<int32_t, bool>> expected{{0, true}, {100, false}, {107, true},
                                                         {500, false}};
    EXPECT_EQ(played, expected);
}


std::string Warnings(const ImportReport &written) {
    std::string w;
    for (const auto &line : written.warnings) w += line + "\n";
    return w;
}

// A transient's felt level is its intensity on the device's transient law:
// a preset's scale is written so that the file reads back as the clip's
// intensity, and where no scale of its preset holds it the warning names it.
TEST(HapticFileV2, PresetsReadBackAtTheTransientsLevel) {
    struct Case {
        int32_t intensity, sharpness;
        bool kept;
    };
    // On the built-in actuator every preset's floor, felt clearly, is
    // intensity 64 or 65; LOW_TICK's strongest is 93.
    const std::vector<Case> cases = {
        {100, 90, true}, {80, 90, true}, {66, 90, true},  // CLICK
        {70, 50, true},  {100, 50, true},                 // TICK, or CLICK above TICK's strongest
        {90, 10, true},  {70, 10, true},                  // LOW_TICK
        {100, 10, false},                                 // above LOW_TICK's strongest
        {40, 90, false}, {3, 50, false},                  // below the floor
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.intensity) + " at sharpness " + std::to_string(c.sharpness));
        Clip clip;
        clip.events = {{200, kTypeTransient, 0, c.intensity, c.sharpness}};
        ImportReport written;
        const Clip back = PlayBack(clipAsHapticFileV2(clip, Device(), written), "preset.xml");
        ASSERT_EQ(back.events.size(), 1u);
        const std::string warnings = Warnings(written);
        const std::size_t unkept = warnings.find("transients whose intensity no scale of their preset plays");
        EXPECT_EQ(unkept != std::string::npos, !c.kept) << warnings;
        if (!c.kept) {
            EXPECT_NE(warnings.find("transient at 200 ms (intensity " + std::to_string(c.intensity) +
                                        " reads back as " + std::to_string(back.events[0].intensity) + ")",
                                    unkept),
                      std::string::npos)
                << warnings;
        }
        if (c.kept) EXPECT_EQ(back.events[0].intensity, c.intensity);
    }
}

// An envelope's amplitude is linear in output between its points and the
// clip's intensity plays as its square: the file carries points where the
// square bends, so the output read back follows the clip's (written as two
// points, a rise from silence strayed by 25 % of full output at its middle).
TEST(HapticFileV2, EnvelopesFollowTheClipsOutput) {
    const qvx_android::Vibrator &v = Device();
    // The share of the map's level an intensity plays at a sharpness.
    auto output = [&](double intensity, double sharpness) {
        const std::size_t pct = static_cast<std::size_t>(std::lround(std::clamp(sharpness, 0.0, 100.0)));
        return qvx_android::amplitudeShape(qvx_android::mappedIntensityOf(v.continuousLaw, intensity / 100.0)) /
               v.fullLevelShape[pct];
    };
    auto playing = [&](const Clip &c, int32_t t) {
        for (const ClipEvent &e : c.events) {
            if (isContinuousType(e.type) && t > e.start && t < e.start + e.duration) {
                const double i = e.intensity * curveValueAt(c.intensityCurves, t).value_or(100.0) / 100.0;
                const double s = e.sharpness + curveValueAt(c.sharpnessCurves, t).value_or(0.0);
                return output(i, s);
            }
        }
        return 0.0;
    };
    struct Case {
        const char *name;
        ClipEvent event;
        std::vector<Curve> intensity, sharpness;
    };
    const std::vector<Case> cases = {
        {"rise from silence", {0, kTypeContinuous, 1000, 100, 40}, {{{0, 0}, {1000, 100}}}, {}},
        {"fall to a fifth", {0, kTypeContinuous, 600, 100, 60}, {{{0, 100}, {600, 20}}}, {}},
        {"swell", {0, kTypeContinuous, 800, 90, 30}, {{{0, 10}, {300, 100}, {500, 100}, {800, 0}}}, {}},
        {"quick rise", {0, kTypeContinuous, 300, 100, 50}, {{{0, 0}, {40, 100}, {300, 100}}}, {}},
        {"sharpness sweep", {0, kTypeContinuous, 1000, 70, 0}, {}, {{{0, 0}, {1000, 100}}}},
        {"both", {0, kTypeContinuous, 1000, 100, 0}, {{{0, 100}, {1000, 10}}}, {{{0, 20}, {1000, 90}}}},
        {"flat", {0, kTypeContinuous, 500, 45, 50}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Clip clip;
        clip.events = {c.event};
        clip.intensityCurves = c.intensity;
        clip.sharpnessCurves = c.sharpness;
        ImportReport written;
        const Clip back = PlayBack(clipAsHapticFileV2(clip, v, written), "envelope.xml");
        double worst = 0;
        int32_t at = 0;
        // From 2 ms in: the file's envelope rises from rest over its first millisecond.
        for (int32_t t = c.event.start + 2; t < c.event.start + c.event.duration; ++t) {
            const double error = std::fabs(playing(clip, t) - playing(back, t));
            if (error > worst) worst = error, at = t;
        }
        // The writer's straight segments keep 0.25 % of full output, the
        // reader's whole-percent intensities up to 1 % near full level.
        EXPECT_LE(worst, 0.0125) << at << " ms";
    }
}

}  // namespace
}  // namespace qvx_toolkit
