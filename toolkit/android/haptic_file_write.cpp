// A clip written as the platform's version 2 haptic file for one device, so
// that the file, read back for that device, means what the clip means:
// presets scaled to read back at the transient's intensity, envelopes with
// points wherever the clip's output bends away from a straight segment.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "android/core/calls.h"
#include "android/core/clip_builder.h"
#include "android/core/sounds.h"
#include "android/xml/vibration_clip.h"
#include "android/xml/vibration_document.h"
#include "toolkit/android/android_clips.h"
#include "toolkit/clip/input_error.h"

namespace qvx_toolkit {

namespace {

using qvx_android::CompositePrimitive;

// Events named as a user finds them in the file: kind and start, and what
// `detail` adds.
std::string eventList(const std::vector<ClipEvent> &events,
                      const std::function<std::string(std::size_t)> &detail = {}) {
    constexpr std::size_t kListed = 5;
    std::string s;
    for (std::size_t i = 0; i < events.size() && i < kListed; ++i) {
        const ClipEvent &e = events[i];
        s += (i > 0 ? ", " : "") + std::string(isContinuousType(e.type) ? "continuous event"
                                               : e.type == kTypeFixedWave ? "fixed-wave event"
                                                                          : "transient") +
             " at " + std::to_string(e.start) + " ms" + (detail ? detail(i) : "");
    }
    if (events.size() > kListed) s += " and " + std::to_string(events.size() - kListed) + " more";
    return s;
}

// The intensity (percent) a preset at `scale` reads back as on this device,
// through the reader's own arithmetic.
int32_t presetReadsAs(const qvx_android::Vibrator &v, qvx_android::Sound s, float scale) {
    qvx_android::Timeline t;
    const auto added = qvx_android::addSound(v, t, 0, s, qvx_android::levelOfScale(v, s, scale), "preset");
    return added.ok() && !t.clip.events.empty() ? t.clip.events.back().intensity : 0;
}

struct PresetLevel {
    float scale;
    int32_t readsAs;  // intensity percent
};

// The scale at which a preset reads back as `intensity`: the shortest
// decimal inside the interval of scales that do (the reading rises with the
// scale), or the nearer end of the scale where none does. A scale of 0
// plays at the level felt clearly, so softer transients cannot be kept.
PresetLevel presetLevel(const qvx_android::Vibrator &v, CompositePrimitive p, int32_t intensity) {
    const qvx_android::Sound s = *qvx_android::soundOf(p);
    const int32_t weakest = presetReadsAs(v, s, 0.0f), strongest = presetReadsAs(v, s, 1.0f);
    if (intensity <= weakest) return {0.0f, weakest};
    if (intensity >= strongest) return {1.0f, strongest};
    // The smallest scale reading at least `level` (weakest < level <= strongest).
    auto firstReaching = [&](int32_t level) {
        float lo = 0.0f, hi = 1.0f;
        while (std::nextafter(lo, 1.0f) < hi) {
            const float mid = lo + (hi - lo) / 2;
            (presetReadsAs(v, s, mid) >= level ? hi : lo) = mid;
        }
        return hi;
    };
    const float from = firstReaching(intensity);
    const float to = std::nextafter(firstReaching(intensity + 1), 0.0f);
    const double middle = (static_cast<double>(from) + to) / 2;
    for (int digits = 1; digits <= 9; ++digits) {
        const double step = std::pow(10.0, -digits);
        const float x = static_cast<float>(std::round(middle / step) * step);
        if (x >= from && x <= to && presetReadsAs(v, s, x) == intensity) return {x, intensity};
    }
    return {from, presetReadsAs(v, s, from)};
}

// Where a straight segment of the file's envelope may stray from the clip's
// own output: in amplitude (a share of the map's level), a quarter of 1 % of
// full output, since the reader's whole-percent intensities alone stray by
// up to 1 % near full level (the output's slope is twice the intensity); in
// sharpness, once the reader turns the frequency back into it, one point,
// the step of the whole percents the frequencies are taken at.
constexpr double kAmplitudeTolerance = 0.0025;
constexpr double kSharpnessTolerance = 0.01;
// Samples tested along a segment: the clip's output between two curve
// points is smooth, so this many find where it bends most.
constexpr int64_t kSamplesPerSegment = 64;

struct EnvelopeSample {
    double amplitude, hz;
};

// Times between `a` and `b` (exclusive) at which the envelope needs points
// so that straight segments follow `at` within the tolerances; each split
// falls where the segment strays most, 1 ms apart at the finest.
void addBends(const qvx_android::Vibrator &v, int64_t a, int64_t b,
              const std::function<EnvelopeSample(int64_t)> &at, std::vector<int64_t> &out) {
    if (b - a < 2) return;
    const EnvelopeSample pa = at(a), pb = at(b);
    const int64_t step = std::max<int64_t>(1, (b - a) / kSamplesPerSegment);
    double worst = 0;
    int64_t split = 0;
    for (int64_t t = a + step; t < b; t += step) {
        const double r = static_cast<double>(t - a) / static_cast<double>(b - a);
        const EnvelopeSample want = at(t);
        const double amplitude = std::fabs(pa.amplitude + r * (pb.amplitude - pa.amplitude) - want.amplitude);
        const double sharpness = std::fabs(
            qvx_android::sharpnessForFrequency(v.continuousLaw, pa.hz + r * (pb.hz - pa.hz)) -
            qvx_android::sharpnessForFrequency(v.continuousLaw, want.hz));
        const double over = std::max(amplitude / kAmplitudeTolerance, sharpness / kSharpnessTolerance);
        if (over > 1 && over > worst) worst = over, split = t;
    }
    if (split == 0) return;
    addBends(v, a, split, at, out);
    out.push_back(split);
    addBends(v, split, b, at, out);
}


// The preset a transient is written as, with its level: the preset of its
// sharpness, except that TICK (a click's wave at a lower level) gives way to
// CLICK for a transient louder than TICK's strongest, where the two share a
// sharpness.
std::pair<CompositePrimitive, PresetLevel> presetFor(const qvx_android::Vibrator &v,
                                                     const ClipEvent &e) {
    using qvx_android::Sound;
    const double sharpness = std::min(1.0, std::abs(e.sharpness) / 100.0);
    const int32_t intensity = std::min(100, std::abs(e.intensity));
    CompositePrimitive preset = sharpness < 0.34   ? CompositePrimitive::LOW_TICK
                                : sharpness < 0.67 ? CompositePrimitive::LIGHT_TICK
                                                   : CompositePrimitive::CLICK;
    PresetLevel level = presetLevel(v, preset, intensity);
    if (preset == CompositePrimitive::LIGHT_TICK && level.readsAs < intensity &&
        v.sounds[static_cast<int>(Sound::lightTick)].sharpness ==
            v.sounds[static_cast<int>(Sound::click)].sharpness) {
        preset = CompositePrimitive::CLICK;
        level = presetLevel(v, preset, intensity);
    }
    return {preset, level};
}

// How long a preset plays on this device, ms: the file's next event may start then.
int64_t presetMs(const qvx_android::Vibrator &v, CompositePrimitive p) {
    const qvx_android::Outcome<int32_t> lasts = qvx_android::getPrimitiveDuration(v, p);
    return std::max(1, lasts.ok() ? *lasts.value : 1);
}

// The file's events cannot overlap, so a buzz carrying clicks is written in
// pieces around them, each click between two pieces: the buzz stops under
// the click and starts again after it, as an accent on a buzz plays (the
// buzz's level under a click is the click's to decide). Pieces keep the
// buzz's own intensity and sharpness and read its curves where they fall.
// `split` takes the buzzes so written. `sorted` is in start order.
struct WrittenEvent {
    ClipEvent event;          // as the file holds it
    const ClipEvent *origin;  // the clip's, which warnings name
    // A transient's preset and level, chosen once.
    std::pair<CompositePrimitive, PresetLevel> preset{};
};

std::vector<WrittenEvent> buzzesAroundClicks(const std::vector<ClipEvent> &sorted,
                                             const qvx_android::Vibrator &v,
                                             std::vector<ClipEvent> &split) {
    std::vector<WrittenEvent> out;
    std::vector<int64_t> presetEnd(sorted.size(), 0);
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        const ClipEvent &c = sorted[k];
        if (c.type != kTypeTransient) continue;
        out.push_back({c, &c, presetFor(v, c)});
        presetEnd[k] = int64_t{c.start} + presetMs(v, out.back().preset.first);
    }
    for (const ClipEvent &e : sorted) {
        if (!isContinuousType(e.type)) {
            if (e.type != kTypeTransient) out.push_back({e, &e});
            continue;
        }
        const int64_t end = int64_t{e.start} + std::max(1, e.duration);
        int64_t cursor = e.start;
        std::vector<std::pair<int64_t, int64_t>> pieces;
        for (std::size_t k = 0; k < sorted.size() && sorted[k].start < end; ++k) {
            const ClipEvent &c = sorted[k];
            if (c.type != kTypeTransient || c.start < e.start) continue;
            if (c.start > cursor) pieces.emplace_back(cursor, c.start);
            cursor = std::max(cursor, presetEnd[k]);
        }
        if (pieces.empty() && cursor == e.start) {
            out.push_back({e, &e});
            continue;
        }
        if (cursor < end) pieces.emplace_back(cursor, end);
        split.push_back(e);
        for (const auto &[from, to] : pieces) {
            ClipEvent piece = e;
            piece.start = static_cast<int32_t>(from);
            piece.duration = static_cast<int32_t>(to - from);
            out.push_back({piece, &e});
        }
    }
    // In start order as the clip had them; a click and the piece that
    // follows it: the click first, the piece from where it has played.
    std::stable_sort(out.begin(), out.end(), [](const WrittenEvent &a, const WrittenEvent &b) {
        return a.event.start < b.event.start;
    });
    return out;
}
}  // namespace

std::string clipAsHapticFileV2(const Clip &clip, const qvx_android::Vibrator &v,
                               ImportReport &report) {
    using namespace qvx_android;
    VibrationDocument d;
    d.format = VibrationFormat::hapticPatternV2;
    std::vector<ClipEvent> sorted = clip.events;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ClipEvent &a, const ClipEvent &b) { return a.start < b.start; });
    std::vector<ClipEvent> split;
    const std::vector<WrittenEvent> events = buzzesAroundClicks(sorted, v, split);
    // A buzz in pieces is named once in each warning, as the clip has it.
    std::map<std::vector<ClipEvent> *, const ClipEvent *> lastNamed;
    auto name = [&](std::vector<ClipEvent> &list, const ClipEvent *origin) {
        if (lastNamed[&list] != origin) list.push_back(*origin);
        lastNamed[&list] = origin;
    };
    // Where the file's reader takes the last event written to end: a preset
    // plays for its duration on this device.
    int64_t previousEnd = 0;
    bool first = true;
    std::vector<ClipEvent> dropped, unplayable, negative, presets, unkept;
    std::vector<int32_t> unkeptReadsAs;
    std::size_t curved = 0;
    for (const WrittenEvent &written : events) {
        const ClipEvent &e = written.event;
        const ClipEvent *origin = written.origin;
        if ((!first && e.start < previousEnd) || e.type == kTypeFixedWave) {
            name(dropped, origin);  // the format's events neither overlap nor share a start
            continue;
        }
        first = false;
        HapticEvent h;
        h.startTimeMillis = e.start;
        if (isContinuousType(e.type)) {
            // The event's output where its curves change, as the share of the
            // full level at that sharpness (the map's) the library gives its
            // intensity there, at that frequency.
            const int64_t from = e.start, to = int64_t{e.start} + std::max(1, e.duration);
            std::vector<int64_t> times{from};
            for (const auto *curves : {&clip.intensityCurves, &clip.sharpnessCurves}) {
                for (const Curve &c : *curves) {
                    for (const CurvePoint &p : c) {
                        if (p.time > from && p.time < to) times.push_back(p.time);
                    }
                }
            }
            times.push_back(to);
            std::sort(times.begin(), times.end());
            times.erase(std::unique(times.begin(), times.end()), times.end());
            auto valueAt = [](const std::vector<Curve> &curves, int64_t t, double own, bool factor) {
                double v = own;
                if (const auto percent = curveValueAt(curves, static_cast<double>(t))) {
                    const double x = *percent / 100.0;
                    v = factor ? own * x : own + x;
                }
                return std::clamp(v, -1.0, 1.0);
            };
            // Curves act strictly inside the event's span: its ends are taken
            // 1 ms inside.
            auto pointAt = [&](int64_t t) {
                t = std::clamp(t, from + 1, std::max(from + 1, to - 1));
                const double i = std::fabs(valueAt(clip.intensityCurves, t, e.intensity / 100.0, true));
                const double sh = std::fabs(valueAt(clip.sharpnessCurves, t, e.sharpness / 100.0, false));
                const std::size_t pct = static_cast<std::size_t>(std::lround(sh * 100));
                const double full = v.fullLevelShape[pct] > 0 ? v.fullLevelShape[pct] : 1.0;
                const double amplitude =
                    std::min(1.0, amplitudeShape(mappedIntensityOf(v.continuousLaw, i)) / full);
                const double hz =
                    std::round(frequencyOfSharpness(v.continuousLaw, pct / 100.0) * 100.0) / 100.0;
                return EnvelopeSample{amplitude, hz};
            };
            // The file's envelope is straight in amplitude and frequency
            // between its points; the clip's output follows the square of
            // intensity and its frequency the exponential of sharpness.
            std::vector<int64_t> bent{from};
            for (std::size_t k = 1; k < times.size(); ++k) {
                addBends(v, times[k - 1] == from ? from + 1 : times[k - 1],
                         times[k] == to ? to - 1 : times[k], pointAt, bent);
                bent.push_back(times[k]);
            }
            if (!clip.intensityCurves.empty() || !clip.sharpnessCurves.empty()) ++curved;
            h.part.kind = PartKind::envelope;
            const EnvelopeSample p0 = pointAt(from + 1);
            h.part.envelope.initial = p0.hz;
            // Envelopes start from rest: reach the first level in 1 ms (the
            // library fades every continuous event in over 20 ms anyway).
            h.part.envelope.points.push_back({p0.amplitude, p0.hz, 1, 0});
            int64_t clock = from + 1;
            for (std::size_t k = 1; k < bent.size(); ++k) {
                const int64_t t = std::max(bent[k], from + 1);
                const EnvelopeSample p = pointAt(t);
                if (t > clock) {
                    h.part.envelope.points.push_back(
                        {p.amplitude, p.hz, t - clock, 0});
                }
                clock = std::max(clock, t);
            }
            // What the reader refuses (an envelope shorter than one period of
            // its frequency, which the library does not play either) stays
            // out, so that the file reads back.
            VibrationDocument alone;
            alone.format = VibrationFormat::hapticPatternV2;
            alone.events = {h};
            if (!clipOfDocument(v, alone).played) {
                name(unplayable, origin);
                continue;
            }
            previousEnd = to;
        } else {
            const int32_t intensity = std::min(100, std::abs(e.intensity));
            const auto [preset, level] = written.preset;
            if (level.readsAs != intensity) {
                unkept.push_back(e);
                unkeptReadsAs.push_back(level.readsAs);
            }
            PrimitiveEntry p;
            p.primitive = preset;
            p.scale = level.scale;
            presets.push_back(e);
            h.part.kind = PartKind::primitives;
            h.part.primitives.push_back(p);
            previousEnd = int64_t{e.start} + presetMs(v, p.primitive);
        }
        if (e.intensity < 0) name(negative, origin);
        d.events.push_back(h);
    }
    if (d.events.empty()) throw InputError("the clip has no event the haptic file can hold");
    if (!presets.empty()) {
        report.warnings.push_back("transients written as the preset of their sharpness, which "
                                  "plays at its own (LOW_TICK below 34, TICK below 67, CLICK from "
                                  "67 and for a TICK louder than TICK's strongest), scaled to "
                                  "read back at the transient's intensity: " +
                                  eventList(presets));
    }
    if (!unkept.empty()) {
        report.warnings.push_back(
            "transients whose intensity no scale of their preset plays on this device (scale 0 "
            "is the level felt clearly, 1 the preset's strongest), written at the nearest: " +
            eventList(unkept, [&](std::size_t i) {
                return " (intensity " + std::to_string(std::min(100, std::abs(unkept[i].intensity))) +
                       " reads back as " + std::to_string(unkeptReadsAs[i]) + ")";
            }));
    }
    if (!split.empty()) {
        report.warnings.push_back(
            "continuous events written in pieces around the transients on them (the file's "
            "events must not overlap): each stops under the transient and starts again after it: " +
            eventList(split));
    }
    if (!dropped.empty()) {
        report.warnings.push_back(
            "not written, overlapping an earlier event as it plays on this device (the file's "
            "events must not overlap): " + eventList(dropped));
    }
    if (!unplayable.empty()) {
        report.warnings.push_back(
            "not written, shorter than one period of their frequency, which this device does not "
            "play: " + eventList(unplayable));
    }
    if (!negative.empty()) {
        report.warnings.push_back(
            "negative intensity written as its magnitude (the file has no polarity): " +
            eventList(negative));
    }
    if (curved) {
        report.notes.push_back(std::to_string(curved) +
                               " continuous event(s) under curves written as envelopes through "
                               "the curves' points, with points added where the output bends");
    }
    return writeVibrationXml(d);
}

}  // namespace qvx_toolkit
