// Each writer's file read back by its importer plays as the clip written:
// the same events, and curves of the same value at every millisecond.
#include "toolkit/formats/clip_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "toolkit/clip/input_error.h"
#include "toolkit/formats/ahap_import.h"
#include "toolkit/formats/curve_split.h"
#include "toolkit/formats/haptic_import.h"

using namespace qvx_toolkit;

namespace {

// A clip as a sound makes one: a continuous event whose curves carry the
// level and brightness (more points than one AHAP curve holds, in 64-point
// pieces), transients inside and outside it (inside, where the curves leave
// AHAP's controls room to bring it back to its own level).
Clip soundLikeClip() {
    Clip clip;
    clip.events.push_back({100, kTypeContinuous, 800, 100, 0});
    clip.events.push_back({50, kTypeTransient, 0, 80, 30});
    clip.events.push_back({150, kTypeTransient, 0, 60, 90});
    clip.events.push_back({1000, kTypeTransient, 0, 100, 50});
    Curve level, bright;
    for (int32_t t = 100; t <= 900; t += 10) {
        level.push_back({t, static_cast<int32_t>(50 + 45 * std::sin(t / 80.0))});
        bright.push_back({t, static_cast<int32_t>(40 + 20 * std::cos(t / 130.0))});
    }
    clip.intensityCurves = splitCurve(level);
    clip.sharpnessCurves = splitCurve(bright);
    clip.totalTime = 1100;
    clip.fs = 24000;
    return clip;
}

std::optional<double> valueAt(const std::vector<Curve> &curves, double t) {
    std::optional<double> v;
    for (const auto &c : curves) {
        if (!(c.front().time < t && t < c.back().time)) continue;
        for (std::size_t i = 1; i < c.size(); ++i) {
            if (t <= c[i].time) {
                v = c[i - 1].value + (t - c[i - 1].time) / (c[i].time - c[i - 1].time) * (c[i].value - c[i - 1].value);
                break;
            }
        }
    }
    return v;
}

// What the continuous event plays each millisecond, curves applied.
void expectSamePlay(const Clip &written, const Clip &read, double tolerance) {
    auto continuous = [](const Clip &c) {
        for (const auto &e : c.events) {
            if (e.type == kTypeContinuous) return e;
        }
        return ClipEvent{};
    };
    const ClipEvent a = continuous(written), b = continuous(read);
    for (int32_t t = a.start + 1; t < a.start + a.duration; ++t) {
        SCOPED_TRACE(t);
        const double ia = a.intensity * valueAt(written.intensityCurves, t).value_or(100) / 100;
        const double ib = b.intensity * valueAt(read.intensityCurves, t).value_or(100) / 100;
        EXPECT_NEAR(ia, ib, tolerance);
        const double sa = a.sharpness + valueAt(written.sharpnessCurves, t).value_or(0);
        const double sb = b.sharpness + valueAt(read.sharpnessCurves, t).value_or(0);
        EXPECT_NEAR(sa, sb, tolerance);
    }
}

std::vector<ClipEvent> transients(const Clip &c) {
    std::vector<ClipEvent> out;
    for (const auto &e : c.events) {
        if (e.type == kTypeTransient) out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [](auto &x, auto &y) { return x.start < y.start; });
    return out;
}

}  // namespace

TEST(ClipExport, AhapReadsBackAsTheSameClip) {
    const Clip clip = soundLikeClip();
    const json doc = exportAhap(clip);
    for (const auto &entry : doc["Pattern"]) {
        if (entry.contains("ParameterCurve")) {
            EXPECT_LE(entry["ParameterCurve"]["ParameterCurveControlPoints"].size(), kAhapCurvePoints);
        }
    }
    ImportReport report;
    const Clip read = importAhap(json::parse(doc.dump()), "x.ahap", report);
    ASSERT_EQ(read.events.size(), clip.events.size());
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        EXPECT_EQ(read.events[i].start, clip.events[i].start);
        EXPECT_EQ(read.events[i].type, clip.events[i].type);
        EXPECT_EQ(read.events[i].duration, clip.events[i].duration);
        EXPECT_EQ(read.events[i].intensity, clip.events[i].intensity);
        EXPECT_EQ(read.events[i].sharpness, clip.events[i].sharpness);
    }
    expectSamePlay(clip, read, 1e-9);
}

// A swell from silence to full and back, a transient in the silence before
// it and one after it: a .haptic amplitude is linear in output, and a bare
// chord between two breakpoints would read back 20 points above the ramp's
// middle, the silence ramping up to the event.
Clip swellClip() {
    Clip clip;
    clip.events.push_back({200, kTypeContinuous, 400, 100, 50});
    clip.events.push_back({50, kTypeTransient, 0, 70, 20});
    clip.events.push_back({800, kTypeTransient, 0, 40, 80});
    clip.intensityCurves = {{{200, 0}, {400, 100}, {600, 0}}};
    clip.totalTime = 900;
    clip.fs = 24000;
    return clip;
}

// Read back, each millisecond of the continuous event plays the same output
// (the square of its intensity) within 1 % of full, silent where it was,
// and the transients come back where they were. (The read event spans the
// whole signal, silence at its ends included.)
TEST(ClipExport, HapticReadsBackPlayingTheSame) {
    for (const Clip &clip : {soundLikeClip(), swellClip()}) {
        std::vector<std::string> notes;
        const json doc = exportHaptic(clip, notes);
        EXPECT_TRUE(notes.empty());
        ImportReport report;
        const Clip read = importHaptic(json::parse(doc.dump()), "x.haptic", report);
        const ClipEvent &a = clip.events[0], &b = read.events[0];
        ASSERT_EQ(b.type, kTypeContinuous);
        auto playing = [](const ClipEvent &e, const std::vector<Curve> &curves, int32_t t) {
            const bool inside = t > e.start && t < e.start + e.duration;
            return inside ? e.intensity * valueAt(curves, t).value_or(100) / 1e4 : 0.0;
        };
        for (int32_t t = std::min(a.start, b.start) + 1; t < b.start + b.duration; ++t) {
            const double ia = playing(a, clip.intensityCurves, t);
            const double ib = playing(b, read.intensityCurves, t);
            EXPECT_NEAR(ia * ia, ib * ib, 0.01) << t << " ms";
            if (t <= a.start || t >= a.start + a.duration) continue;
            const double sa = a.sharpness + valueAt(clip.sharpnessCurves, t).value_or(0);
            const double sb = b.sharpness + valueAt(read.sharpnessCurves, t).value_or(0);
            EXPECT_NEAR(sa, sb, 1.0) << t << " ms";
        }
        const auto ta = transients(clip), tb = transients(read);
        ASSERT_EQ(ta.size(), tb.size());
        for (std::size_t i = 0; i < ta.size(); ++i) {
            EXPECT_EQ(tb[i].start, ta[i].start);
            EXPECT_EQ(tb[i].intensity, ta[i].intensity);
            EXPECT_EQ(tb[i].sharpness, ta[i].sharpness);
        }
    }
}

// A transient under an intensity curve plays at its own level read back
// (AHAP's control acts on it), within 1 % of full output; where the level
// needs more than AHAP's intensity 1, the writer says which event.
TEST(ClipExport, AhapTransientsUnderCurvesKeepTheirLevel) {
    struct Case {
        const char *name;
        std::vector<Curve> curves;
        std::vector<ClipEvent> transients;
        bool unreachable;
        // Read back, a curve and its return to neutral become one curve
        // stepping 1 ms after its end, so a transient on the end is under it
        // when written again.
        bool keptWrittenAgain = true;
    };
    const std::vector<Case> cases = {
        {"low curve", {{{0, 20}, {1000, 20}}}, {{500, kTypeTransient, 0, 15, 50}}, false},
        {"ramp at several levels", {{{0, 10}, {1000, 100}}},
         {{100, kTypeTransient, 0, 10, 40}, {400, kTypeTransient, 0, 30, 40}, {900, kTypeTransient, 0, 80, 40}},
         false},
        {"overlapping curves", {{{0, 50}, {600, 50}}, {{300, 25}, {1000, 25}}},
         {{200, kTypeTransient, 0, 40, 50}, {450, kTypeTransient, 0, 20, 50}, {800, kTypeTransient, 0, 25, 50}},
         false},
        {"at a curve's end and after it", {{{200, 30}, {800, 30}}},
         {{800, kTypeTransient, 0, 90, 50}, {900, kTypeTransient, 0, 70, 50}}, false, false},
        // The clip's curve acts strictly inside its span, AHAP's control from its first point on.
        {"at a curve's start", {{{200, 30}, {800, 30}}}, {{200, kTypeTransient, 0, 90, 50}}, false},
        {"at the start of a curve inside another", {{{0, 50}, {1000, 50}}, {{300, 20}, {700, 20}}},
         {{300, kTypeTransient, 0, 40, 50}, {500, kTypeTransient, 0, 10, 50}}, false},
        {"beyond intensity 1", {{{0, 20}, {1000, 20}}}, {{500, kTypeTransient, 0, 60, 50}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Clip clip;
        clip.events.push_back({0, kTypeContinuous, 1000, 100, 0});
        for (const ClipEvent &t : c.transients) clip.events.push_back(t);
        clip.intensityCurves = c.curves;
        clip.totalTime = 1100;
        clip.fs = 24000;
        std::vector<std::string> notes;
        const json doc = exportAhap(clip, notes);
        EXPECT_EQ(notes.empty(), !c.unreachable);
        ImportReport report;
        const Clip read = importAhap(json::parse(doc.dump()), "x.ahap", report);
        // Written again from what was read, the levels hold: the reader's
        // rounding of times undoes nothing the writer relies on.
        std::vector<std::string> again;
        const Clip reread = importAhap(json::parse(exportAhap(read, again).dump()), "y.ahap", report);
        const bool keptAgain = !c.unreachable && c.keptWrittenAgain;
        if (keptAgain) EXPECT_TRUE(again.empty());
        const auto ta = transients(clip), tb = transients(read), tc = transients(reread);
        ASSERT_EQ(ta.size(), tb.size());
        ASSERT_EQ(ta.size(), tc.size());
        for (std::size_t i = 0; i < ta.size(); ++i) {
            SCOPED_TRACE(ta[i].start);
            EXPECT_EQ(tb[i].start, ta[i].start);
            EXPECT_EQ(tc[i].start, ta[i].start);
            const double a = ta[i].intensity / 100.0, b = tb[i].intensity / 100.0;
            const double r = tc[i].intensity / 100.0;
            if (!c.unreachable) EXPECT_NEAR(a * a, b * b, 0.01);
            if (keptAgain) EXPECT_NEAR(a * a, r * r, 0.01);
        }
    }
}
