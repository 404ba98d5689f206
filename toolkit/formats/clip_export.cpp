#include "toolkit/formats/clip_export.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "clip/curve_pieces.h"
#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/formats/ahap_controls.h"
#include "toolkit/formats/curve_split.h"
#include "toolkit/formats/project_clip.h"

namespace qvx_toolkit {

namespace {

double seconds(double ms) { return ms / 1000.0; }

// Events named as a user finds them in the file: kind and start.
std::string eventList(const std::vector<ClipEvent> &events) {
    constexpr std::size_t kListed = 5;
    std::string s;
    for (std::size_t i = 0; i < events.size() && i < kListed; ++i) {
        s += (i > 0 ? ", " : "") +
             std::string(isContinuousType(events[i].type) ? "continuous event" : "transient") +
             " at " + std::to_string(events[i].start) + " ms";
    }
    if (events.size() > kListed) s += " and " + std::to_string(events.size() - kListed) + " more";
    return s;
}

struct Breakpoint {
    double time;                  // ms
    double intensity, sharpness;  // percent, curves applied
};

// A .haptic amplitude is linear in output and the clip's intensity plays as
// its square: between two breakpoints whose intensities differ by d (in
// fractions) the amplitude's chord strays from the square by up to d^2 / 4
// of full output, so a segment gets a breakpoint wherever its intensity
// crosses a multiple of 10 % (0.25 % at most), at least 1 ms apart.
std::vector<Breakpoint> withBends(const std::vector<Breakpoint> &envelope) {
    constexpr double kStepPercent = 10.0;
    std::vector<Breakpoint> out;
    for (std::size_t k = 0; k < envelope.size(); ++k) {
        if (k > 0) {
            const Breakpoint &a = envelope[k - 1], &b = envelope[k];
            const double lo = std::min(a.intensity, b.intensity);
            const double hi = std::max(a.intensity, b.intensity);
            std::vector<double> levels;
            for (double v = std::floor(lo / kStepPercent + 1) * kStepPercent; v < hi;
                 v += kStepPercent) {
                levels.push_back(v);
            }
            if (b.intensity < a.intensity) std::reverse(levels.begin(), levels.end());
            if (static_cast<double>(levels.size()) + 1 <= b.time - a.time) {
                for (double v : levels) {
                    const double u = (v - a.intensity) / (b.intensity - a.intensity);
                    out.push_back({a.time + u * (b.time - a.time), v,
                                   a.sharpness + u * (b.sharpness - a.sharpness)});
                }
            }
        }
        out.push_back(envelope[k]);
    }
    return out;
}
double unit(double percent, double lo) { return std::clamp(percent / 100.0, lo, 1.0); }

// A piece from point `from` to `to`; `lateMs` moves its first point later
// (see kLateStartMs).
json ahapCurve(const char *id, const Curve &c, std::size_t from, std::size_t to, double lateMs) {
    json points = json::array();
    const double origin = c[from].time + lateMs;
    for (std::size_t i = from; i <= to; ++i) {
        const double at = i == from ? 0.0 : c[i].time - origin;
        points.push_back({{"Time", seconds(at)}, {"ParameterValue", c[i].value / 100.0}});
    }
    return {{"ParameterCurve",
             {{"ParameterID", id}, {"Time", seconds(origin)}, {"ParameterCurveControlPoints", points}}}};
}

}  // namespace

namespace {

// The clip's curves act strictly inside their span, AHAP's controls from
// their first point on: a curve with a transient on its first point starts
// this much later, so the transient is left at the level before it. Less
// than half a millisecond, the reader's rounding puts the point back on its
// millisecond, and writing the clip read back moves it again.
constexpr double kLateStartMs = 0.25;

// How much later each curve's control starts (0 or kLateStartMs).
std::vector<double> lateStarts(const std::vector<Curve> &whole, const Clip &clip) {
    std::vector<double> late(whole.size(), 0.0);
    for (std::size_t k = 0; k < whole.size(); ++k) {
        if (whole[k].size() < 2 || whole[k][1].time <= whole[k].front().time) continue;
        for (const ClipEvent &e : clip.events) {
            if (e.type == kTypeTransient && e.start == whole[k].front().time) late[k] = kLateStartMs;
        }
    }
    return late;
}

// The controls an exported AHAP file holds, as its reader takes them: each
// curve, then a dynamic parameter back to `neutral` where it ends.
std::vector<AhapControl> exportedControls(const std::vector<Curve> &whole,
                                          const std::vector<double> &late, double neutral) {
    std::vector<AhapControl> controls;
    for (std::size_t k = 0; k < whole.size(); ++k) {
        const Curve &c = whole[k];
        if (c.size() < 2) continue;
        const double start = c.front().time + late[k];
        AhapControl curve{start, {{start, double(c.front().value)}}, false, controls.size()};
        for (std::size_t i = 1; i < c.size(); ++i) curve.points.push_back({double(c[i].time), double(c[i].value)});
        controls.push_back(std::move(curve));
        const double end = c.back().time;
        controls.push_back({end, {{end, neutral}}, true, controls.size()});
    }
    sortControls(controls);
    return controls;
}

}  // namespace

json exportAhap(const Clip &clip, std::vector<std::string> &notes) {
    // AHAP applies its controls to transients too and holds a curve's last
    // value after its last point, where the clip's curves act on continuous
    // events only and strictly inside their span. So each curve ends with a
    // return to neutral, and a transient under a control is written divided
    // by the control's value there (its sharpness less the offset): the
    // player's control brings it back to the clip's own level.
    const std::vector<Curve> intensity = qvx_clip::joinCurvePieces(clip.intensityCurves);
    const std::vector<Curve> sharpness = qvx_clip::joinCurvePieces(clip.sharpnessCurves);
    const std::vector<double> intensityLate = lateStarts(intensity, clip);
    const std::vector<double> sharpnessLate = lateStarts(sharpness, clip);
    const std::vector<AhapControl> intensityControls = exportedControls(intensity, intensityLate, 100.0);
    const std::vector<AhapControl> sharpnessControls = exportedControls(sharpness, sharpnessLate, 0.0);
    std::vector<ClipEvent> unreachable;
    json pattern = json::array();
    for (const ClipEvent &e : clip.events) {
        const bool continuous = isContinuousType(e.type);
        if (!continuous && e.type != kTypeTransient) continue;  // the fixed-wave path has no equivalent
        double i = unit(e.intensity, 0), s = unit(e.sharpness, 0);
        if (!continuous) {
            const double factor = controlValueAt(intensityControls, e.start, 100.0) / 100.0;
            const double offset = controlValueAt(sharpnessControls, e.start, 0.0) / 100.0;
            const double wantedI = factor > 0 ? i / factor : (i > 0 ? 2.0 : 0.0);
            const double wantedS = s - offset;
            if (wantedI > 1 || wantedS < 0 || wantedS > 1) unreachable.push_back(e);
            i = std::clamp(wantedI, 0.0, 1.0);
            s = std::clamp(wantedS, 0.0, 1.0);
        }
        json ev = {{"Time", seconds(e.start)},
                   {"EventType", continuous ? "HapticContinuous" : "HapticTransient"},
                   {"EventParameters",
                    {{{"ParameterID", "HapticIntensity"}, {"ParameterValue", i}},
                     {{"ParameterID", "HapticSharpness"}, {"ParameterValue", s}}}}};
        if (continuous) ev["EventDuration"] = seconds(e.duration);
        pattern.push_back({{"Event", ev}});
    }
    for (auto [id, curves, late, neutral] :
         {std::tuple{"HapticIntensityControl", &intensity, &intensityLate, 1.0},
          std::tuple{"HapticSharpnessControl", &sharpness, &sharpnessLate, 0.0}}) {
        for (std::size_t k = 0; k < curves->size(); ++k) {
            const Curve &c = (*curves)[k];
            if (c.size() < 2) continue;
            // Pieces end to end: each starts on the point the one before ends on.
            for (std::size_t from = 0; from + 1 < c.size(); from += kAhapCurvePoints - 1) {
                pattern.push_back(ahapCurve(id, c, from, std::min(c.size() - 1, from + kAhapCurvePoints - 1),
                                            from == 0 ? (*late)[k] : 0.0));
            }
            pattern.push_back({{"Parameter", {{"ParameterID", id},
                                              {"Time", seconds(c.back().time)},
                                              {"ParameterValue", neutral}}}});
        }
    }
    if (!unreachable.empty()) {
        notes.push_back("transients under a curve whose own level AHAP cannot keep (its controls "
                        "act on transients too), written as near as the control allows: " +
                        eventList(unreachable));
    }
    return {{"Version", 1}, {"Pattern", pattern}};
}

json exportAhap(const Clip &clip) {
    std::vector<std::string> notes;
    return exportAhap(clip, notes);
}

json exportHaptic(const Clip &clip, std::vector<std::string> &notes) {
    std::vector<const ClipEvent *> continuous, transients;
    for (const ClipEvent &e : clip.events) {
        if (isContinuousType(e.type) && e.duration > 0) continuous.push_back(&e);
        if (e.type == kTypeTransient) transients.push_back(&e);
    }
    std::stable_sort(continuous.begin(), continuous.end(),
                     [](const ClipEvent *a, const ClipEvent *b) { return a->start < b->start; });
    const std::vector<Curve> intensity = qvx_clip::joinCurvePieces(clip.intensityCurves);
    const std::vector<Curve> sharpness = qvx_clip::joinCurvePieces(clip.sharpnessCurves);

    // What an event plays at t, curves applied; the ends are taken just
    // inside, where the library's curves still act.
    auto playing = [&](const ClipEvent &e, double t) {
        const double inside = std::clamp(t, e.start + 0.001, e.start + e.duration - 0.001);
        const double i = e.intensity * curveValueAt(intensity, inside).value_or(100.0) / 100.0;
        const double s = e.sharpness + curveValueAt(sharpness, inside).value_or(0.0);
        return Breakpoint{t, std::clamp(i, 0.0, 100.0), std::clamp(s, 0.0, 100.0)};
    };
    std::vector<Breakpoint> envelope;
    std::vector<ClipEvent> overlapping;
    for (const ClipEvent *e : continuous) {
        const double start = e->start, end = e->start + e->duration;
        if (!envelope.empty() && envelope.back().time >= start) {
            overlapping.push_back(*e);
            while (!envelope.empty() && envelope.back().time >= start) envelope.pop_back();
        } else if (!envelope.empty()) {
            // Silence between events, sharpness held, 1 ms after the one before.
            const Breakpoint &last = envelope.back();
            envelope.push_back({std::min(last.time + 1, start), 0, last.sharpness});
            if (start - 1 > last.time + 1) envelope.push_back({start - 1, 0, last.sharpness});
        }
        std::vector<double> times{start, end};
        for (const auto *curves : {&intensity, &sharpness}) {
            for (const Curve &c : *curves) {
                for (const CurvePoint &p : c) {
                    if (p.time > start && p.time < end) times.push_back(p.time);
                }
            }
        }
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        for (double t : times) envelope.push_back(playing(*e, t));
    }
    if (!overlapping.empty()) {
        notes.push_back("continuous events overlapping the one before play from their start on, "
                        "the earlier one cut there (a .haptic file holds one signal): " +
                        eventList(overlapping));
    }
    envelope = withBends(envelope);
    // An emphasis before the first event or after the last lies on a
    // breakpoint of its own; silence at the event's edge keeps the envelope
    // from ramping across the gap to it.
    if (!envelope.empty() && !transients.empty()) {
        const auto [earliest, latest] = std::minmax_element(
            transients.begin(), transients.end(),
            [](const ClipEvent *a, const ClipEvent *b) { return a->start < b->start; });
        const Breakpoint first = envelope.front(), last = envelope.back();
        // A step on the edge itself: the reader starts the event there.
        if ((*earliest)->start < first.time) {
            envelope.insert(envelope.begin(), {first.time, 0, first.sharpness});
        }
        if ((*latest)->start > last.time) envelope.push_back({last.time, 0, last.sharpness});
    }

    // Every transient an emphasis on a breakpoint at its time, on the
    // envelope as it stands there (silent outside the continuous events).
    auto levelAt = [&](double t) {
        for (std::size_t i = 1; i < envelope.size(); ++i) {
            if (t >= envelope[i - 1].time && t <= envelope[i].time) {
                const double span = envelope[i].time - envelope[i - 1].time;
                const double along = span > 0 ? (t - envelope[i - 1].time) / span : 0.0;
                return Breakpoint{t,
                                  envelope[i - 1].intensity + along * (envelope[i].intensity - envelope[i - 1].intensity),
                                  envelope[i - 1].sharpness + along * (envelope[i].sharpness - envelope[i - 1].sharpness)};
            }
        }
        return Breakpoint{t, 0, envelope.empty() ? 50.0 : (t < envelope.front().time ? envelope.front().sharpness : envelope.back().sharpness)};
    };
    struct Emphasis {
        double time, intensity, sharpness;
    };
    std::vector<Emphasis> emphasis;
    for (const ClipEvent *t : transients) {
        emphasis.push_back({static_cast<double>(t->start), std::clamp<double>(t->intensity, 0, 100),
                            std::clamp<double>(t->sharpness, 0, 100)});
    }
    std::stable_sort(emphasis.begin(), emphasis.end(),
                     [](const Emphasis &a, const Emphasis &b) { return a.time < b.time; });

    std::vector<Breakpoint> amplitude;
    std::vector<const Emphasis *> attached;
    std::size_t next = 0;
    auto addEmphasisUpTo = [&](double t, bool inclusive) {
        while (next < emphasis.size() && (emphasis[next].time < t || (inclusive && emphasis[next].time == t))) {
            if (!amplitude.empty() && amplitude.back().time == emphasis[next].time && attached.back() == nullptr) {
                attached.back() = &emphasis[next];
            } else {
                amplitude.push_back(levelAt(emphasis[next].time));
                attached.push_back(&emphasis[next]);
            }
            ++next;
        }
    };
    for (const Breakpoint &b : envelope) {
        addEmphasisUpTo(b.time, false);
        amplitude.push_back(b);
        attached.push_back(nullptr);
        addEmphasisUpTo(b.time, true);
    }
    addEmphasisUpTo(1e300, true);

    json amp = json::array(), freq = json::array();
    for (std::size_t i = 0; i < amplitude.size(); ++i) {
        const Breakpoint &b = amplitude[i];
        const double a = b.intensity / 100.0;
        json bp = {{"time", seconds(b.time)}, {"amplitude", a * a}};
        if (attached[i]) {
            const double ea = attached[i]->intensity / 100.0, ef = attached[i]->sharpness / 100.0;
            bp["emphasis"] = {{"amplitude", ea * ea}, {"frequency", ef * ef}};
        }
        amp.push_back(bp);
    }
    for (const Breakpoint &b : envelope) {
        const double f = b.sharpness / 100.0;
        freq.push_back({{"time", seconds(b.time)}, {"frequency", f * f}});
    }
    json envelopes = {{"amplitude", amp}};
    if (!freq.empty()) envelopes["frequency"] = freq;
    return {{"version", {{"major", 1}, {"minor", 0}, {"patch", 0}}},
            {"signals", {{"continuous", {{"envelopes", envelopes}}}}}};
}

}  // namespace qvx_toolkit
