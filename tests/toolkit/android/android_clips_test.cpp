// Clips written as the version 2 haptic file and played back on the same
// device: what the file can hold comes back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "toolkit/android/android_clips.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/device/default_actuator.h"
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
// written reads back: two presets closer than the first one plays are not.
TEST(HapticFileV2, WhatTheFileCannotHoldIsWarnedOfByEvent) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 300, -80, 40},
                   {100, kTypeTransient, 0, 100, 90},
                   {500, kTypeTransient, 0, 100, 10},
                   {513, kTypeTransient, 0, 100, 10}};
    ImportReport written;
    const std::string xml = clipAsHapticFileV2(clip, Device(), written);
    std::string warnings;
    for (const auto &w : written.warnings) warnings += w + "\n";
    EXPECT_NE(warnings.find("overlapping an earlier event as it plays on this device (the file's "
                            "events must not overlap): transient at 100 ms, transient at 513 ms"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("negative intensity written as its magnitude (the file has no "
                            "polarity): continuous event at 0 ms"),
              std::string::npos)
        << warnings;
    EXPECT_EQ(PlayBack(xml, "overlaps.xml").events.size(), 2u);
}

}  // namespace
}  // namespace qvx_toolkit
