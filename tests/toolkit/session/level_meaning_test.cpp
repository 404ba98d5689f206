// Each format's level plays as its format means it, measured as the hand
// gets it: the device's peak acceleration in simulation on the 100 g jig,
// relative to the same file at full level. A .haptic amplitude is linear in
// output, an AHAP intensity and a project clip's (version 2) quadratic.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bringup/motor_make.h"
#include "bringup/profile_make.h"
#include "sim/simulation.h"
#include "tests/bringup/bringup_motors.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/clip_files/clip_files.h"
#include "toolkit/formats/clip_load.h"
#include "tests/toolkit/session/session_devices.h"
#include "toolkit/session/render.h"

namespace qvx_toolkit {
namespace {

using Device = SessionDevice;
const std::vector<Device> &devices() { return sessionDevices(); }

double peakG(const std::string &path, const std::string &text, const Device &d) {
    ImportReport report;
    Clip clip = importClip(parseJsonText(text, path), path, report);
    finishClip(clip, path, {}, report);
    const RenderResult r = renderClip(clip, *d.profile, d.motor, false);
    return qvx_sim::simulate(r.samples, clip.fs, d.motor).summary.peakDeviceAccelerationG;
}

std::string num(double v) { return std::to_string(v); }

// One kind of file at one level: its name, its text, and the power of the
// level that the output follows.
struct LevelCase {
    const char *what;
    const char *path;
    std::string (*text)(double level);
    double power;
};

const LevelCase kCases[] = {
    {".haptic envelope", "a.haptic",
     [](double a) {
         return R"({"version":{"major":1},"signals":{"continuous":{"envelopes":{"amplitude":[)"
                R"({"time":0,"amplitude":)" + num(a) + R"(},{"time":0.3,"amplitude":)" + num(a) +
                "}]}}}}";
     },
     1.0},
    {".haptic emphasis", "a.haptic",
     [](double a) {
         return R"({"version":{"major":1},"signals":{"continuous":{"envelopes":{"amplitude":[)"
                R"({"time":0,"amplitude":0,"emphasis":{"amplitude":)" + num(a) +
                R"(,"frequency":0.5}}]}}}})";
     },
     1.0},
    {"AHAP continuous", "a.ahap",
     [](double i) {
         return R"({"Pattern":[{"Event":{"Time":0,"EventType":"HapticContinuous","EventDuration":0.3,)"
                R"("EventParameters":[{"ParameterID":"HapticIntensity","ParameterValue":)" + num(i) +
                R"(},{"ParameterID":"HapticSharpness","ParameterValue":0.5}]}}]})";
     },
     2.0},
    {"AHAP transient", "a.ahap",
     [](double i) {
         return R"({"Pattern":[{"Event":{"Time":0,"EventType":"HapticTransient",)"
                R"("EventParameters":[{"ParameterID":"HapticIntensity","ParameterValue":)" + num(i) +
                R"(},{"ParameterID":"HapticSharpness","ParameterValue":0.5}]}}]})";
     },
     2.0},
    {"AHAP control curve", "a.ahap",
     [](double c) {
         return R"({"Pattern":[{"Event":{"Time":0,"EventType":"HapticContinuous","EventDuration":0.3,)"
                R"("EventParameters":[{"ParameterID":"HapticIntensity","ParameterValue":1}]}},)"
                R"({"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0,)"
                R"("ParameterCurveControlPoints":[{"Time":0,"ParameterValue":)" + num(c) +
                R"(},{"Time":0.3,"ParameterValue":)" + num(c) + "}]}}]}";
     },
     2.0},
    {"project clip", "a.json",
     [](double i) {
         return R"({"version":2,"events":[{"start":0,"type":"continuous","duration":300,)"
                R"("intensity":)" + std::to_string(std::lround(i * 100)) + R"(,"sharpness":50}]})";
     },
     2.0},
};

// Within 1.25 dB (about half of what a hand first tells apart) from 10 % to
// full level, on every device.
TEST(LevelMeaning, EachFormatsLevelPlaysAsItsFormatMeansIt) {
    for (const Device &d : devices()) {
        for (const LevelCase &c : kCases) {
            const double full = peakG(c.path, c.text(1.0), d);
            for (double level : {0.1, 0.25, 0.5, 0.8}) {
                const double ratio = peakG(c.path, c.text(level), d) / full;
                EXPECT_NEAR(20 * std::log10(ratio / std::pow(level, c.power)), 0.0, 1.25)
                    << d.name << ", " << c.what << " at " << level << ": " << ratio << " of full";
            }
        }
    }
}

// A project clip written before versions were (linear in output) plays as
// it was written: intensity 25 there gives a quarter of full output.
TEST(LevelMeaning, ProjectClipsWithoutVersionKeepTheirLinearMeaning) {
    const Device &d = devices().front();
    auto clip = [](int percent) {
        return R"({"events":[{"start":0,"type":"continuous","duration":300,"intensity":)" +
               std::to_string(percent) + R"(,"sharpness":50}]})";
    };
    const double ratio = peakG("a.json", clip(25), d) / peakG("a.json", clip(100), d);
    EXPECT_NEAR(20 * std::log10(ratio / 0.25), 0.0, 1.25) << ratio << " of full";
}

}  // namespace
}  // namespace qvx_toolkit
