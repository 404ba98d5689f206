// A click on a buzz stands out of it as an accent and leaves the rest of
// the buzz as it plays alone, measured on the device's acceleration in
// simulation: the built-in actuator and motors made from datasheets.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "clip/library_clip.h"
#include "src/internal.h"
#include "tests/toolkit/session/session_devices.h"
#include "toolkit/session/render.h"

namespace qvx_toolkit {
namespace {

using Device = SessionDevice;
const std::vector<Device> &devices() { return sessionDevices(); }

constexpr int kClickMs = 1000;

// A 2 s buzz, with a click at clickMs when clickPercent > 0.
std::string buzzText(int buzzPercent, int buzzSharpness, int clickPercent, int clickSharpness,
                     int clickMs = kClickMs) {
    std::string events = R"({"start":0,"type":"continuous","duration":2000,"intensity":)" +
                         std::to_string(buzzPercent) + R"(,"sharpness":)" +
                         std::to_string(buzzSharpness) + "}";
    if (clickPercent > 0)
        events += R"(,{"start":)" + std::to_string(clickMs) + R"(,"type":"transient","intensity":)" +
                  std::to_string(clickPercent) + R"(,"sharpness":)" + std::to_string(clickSharpness) +
                  "}";
    return R"({"version":2,"events":[)" + events + "]}";
}

struct Played {
    std::vector<float> accelerationG;
    std::vector<float> drive;
    double rate = 0;
};

struct Rendered {
    Clip clip;
    RenderResult result;
};

Rendered renderText(const std::string &text, const Device &d, bool keepOrder = false) {
    ImportReport report;
    Rendered r{importClip(parseJsonText(text, "a.json"), "a.json", report), {}};
    ClipOptions options;
    options.keepOrder = keepOrder;
    finishClip(r.clip, "a.json", options, report);
    r.result = renderClip(r.clip, *d.profile, d.motor, false);
    return r;
}

Played play(const std::string &text, const Device &d) {
    const Rendered r = renderText(text, d);
    return {qvx_sim::simulate(r.result.samples, r.clip.fs, d.motor).trace.deviceAccelerationG,
            r.result.samples, double(r.clip.fs)};
}

double peakOver(const std::vector<float> &v, double rate, double fromMs, double toMs) {
    const auto from = static_cast<std::size_t>(fromMs * rate / 1000);
    const auto to = std::min(v.size(), static_cast<std::size_t>(toMs * rate / 1000));
    double peak = 0;
    for (std::size_t n = from; n < to; ++n) peak = std::max(peak, std::fabs(double{v[n]}));
    return peak;
}

double peakOver(const Played &p, double fromMs, double toMs) {
    return peakOver(p.accelerationG, p.rate, fromMs, toMs);
}

double meanOver(const Played &p, double fromMs, double toMs) {
    const auto from = static_cast<std::size_t>(fromMs * p.rate / 1000);
    const auto to = std::min(p.accelerationG.size(), static_cast<std::size_t>(toMs * p.rate / 1000));
    double sum = 0;
    for (std::size_t n = from; n < to; ++n) sum += std::fabs(double{p.accelerationG[n]});
    return sum / double(to - from);
}

double db(double ratio) { return 20 * std::log10(ratio); }

// Clicks from 30 % to full on buzzes from 20 % to full, across sharpness:
// 10 ms frames of the buzz more than 50 ms from the click stay within 0.5 dB
// of the buzz alone, and the click stands 2 dB over the buzz within its
// 30 ms, on every device. One corner cannot: where the buzz alone already
// drives the motor above 0.95 of full less 2 dB (0.755) under the click, even
// the steady drive at the ceiling at the buzz's frequency stands less than
// 2 dB over it, and the mix keeps the buzz's and the click's frequencies.
// These are buzzes from about 90 % whose sharpness puts them near full drive
// (every device at sharpness 0 and 100, the made motors at 20 and 80, the
// 240 Hz motor at 50 too). There the click plays over the buzz as it is and
// never below it.
TEST(ClickAccent, AClickStandsOverItsBuzzAndLeavesTheRestAlone) {
    const double headroomFor2dB = 0.95 / std::pow(10.0, 2.0 / 20);
    for (const Device &d : devices()) {
        for (const auto &[buzzSharpness, clickSharpness] :
             {std::pair{50, 50}, std::pair{20, 80}, std::pair{80, 20}, std::pair{0, 100}, std::pair{100, 0}}) {
            for (int buzz : {20, 50, 71, 90, 100}) {
                const Played alone = play(buzzText(buzz, buzzSharpness, 0, 0), d);
                const double under = peakOver(alone, kClickMs, kClickMs + 30);
                const double buzzDrive = peakOver(alone.drive, alone.rate, kClickMs, kClickMs + 40);
                for (int click : {30, 60, 100}) {
                    const Played both = play(buzzText(buzz, buzzSharpness, click, clickSharpness), d);
                    const std::string what = d.name + ", click " + std::to_string(click) + " on buzz " +
                                             std::to_string(buzz) + ", sharpness " +
                                             std::to_string(buzzSharpness) + "/" + std::to_string(clickSharpness) +
                                             ", buzz drive " + std::to_string(buzzDrive);
                    const double stands = db(peakOver(both, kClickMs, kClickMs + 30) / under);
                    if (buzzDrive <= headroomFor2dB) {
                        EXPECT_GE(stands, 2.0) << what;
                    } else {
                        EXPECT_GE(stands, -0.05) << what;
                    }
                    double worst = 0;
                    for (int t = 100; t < 1900; t += 10) {
                        if (t + 10 > kClickMs - 50 && t < kClickMs + 30 + 50) continue;
                        worst = std::max(worst, std::fabs(db(peakOver(both, t, t + 10) / peakOver(alone, t, t + 10))));
                    }
                    EXPECT_LE(worst, 0.5) << what;
                }
            }
        }
    }
}

// Whatever the buzz's phase where a click starts, the click adds to the
// motor's swing from its first cycle: a click pushing against the buzz's
// motion would brake the motor before its own cycles build up, a dip felt
// where the click should add. Its first 10 ms, on average, stay at least as
// strong as the buzz alone there, for click starts across a buzz period.
TEST(ClickAccent, AClickNeverBrakesTheBuzzItStartsOn) {
    for (const Device &d : devices()) {
        const Played alone = play(buzzText(71, 50, 0, 0), d);
        for (int clickMs = kClickMs; clickMs < kClickMs + 6; ++clickMs) {
            for (int click : {30, 100}) {
                const Played both = play(buzzText(71, 50, click, 95, clickMs), d);
                EXPECT_GE(db(meanOver(both, clickMs, clickMs + 10) / meanOver(alone, clickMs, clickMs + 10)), -0.25)
                    << d.name << ", click " << click << " at " << clickMs << " ms";
            }
        }
    }
}

// --keep-order plays what is stored as the library plays it: one call, each
// span normalised in place, whichever order the file gives.
TEST(ClickAccent, KeptOrderIsTheLibrarysOwnRender) {
    const Device &d = devices().front();
    for (bool clickFirst : {true, false}) {
        const std::string buzz = R"({"start":0,"type":"continuous","duration":2000,"intensity":71,"sharpness":50})";
        const std::string click = R"({"start":1000,"type":"transient","intensity":100,"sharpness":50})";
        const std::string text = R"({"version":2,"events":[)" + (clickFirst ? click + "," + buzz : buzz + "," + click) + "]}";
        const Rendered kept = renderText(text, d, true);
        const qvx_clip::LibraryClip packed = qvx_clip::toLibraryClip(kept.clip);
        std::vector<float> single(kept.result.samples.size(), 0.0f);
        qvx::RenderClip(&packed.para, d.profile.get(), &d.motor, single.data());
        EXPECT_EQ(kept.result.samples, single) << (clickFirst ? "click first" : "buzz first");
        EXPECT_NE(renderText(text, d).result.samples, single) << "layered without --keep-order";
    }
}

}  // namespace
}  // namespace qvx_toolkit
