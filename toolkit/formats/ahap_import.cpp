// AHAP to the clip record: events one to one, curves to whole milliseconds,
// dynamic parameters to flat curves.
#include "toolkit/formats/ahap_import.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "toolkit/clip/counted.h"
#include "toolkit/formats/ahap_controls.h"
#include "toolkit/formats/ahap_pattern.h"
#include "toolkit/formats/curve_split.h"
#include "toolkit/formats/import_common.h"

namespace qvx_toolkit {

namespace {

std::vector<ClipEvent> convertEvents(const std::vector<AhapEvent> &events) {
    std::vector<ClipEvent> out;
    for (const auto &e : events) {
        ClipEvent ev;
        ev.start = secondsToMs(e.time);
        ev.type = e.continuous ? kTypeContinuous : kTypeTransient;
        ev.duration = e.continuous ? secondsToMs(e.duration) : 0;
        ev.intensity = fractionToPercent(e.intensity);
        ev.sharpness = fractionToPercent(e.sharpness);
        out.push_back(ev);
    }
    return out;
}

// The latest end of any event, in seconds: where curves read with absolute
// times stop and where the last dynamic parameter ends.
double patternEnd(const std::vector<AhapEvent> &events) {
    double end = 0;
    for (const auto &e : events) end = std::max(end, e.time + e.duration);
    return end;
}

// The file's controls of both kinds on the clip's axis, each kind in start
// order. Some exporters write control points at clip times instead of times
// relative to the curve: the first point sits at or after the curve's own
// Time, and read as relative the points run past the clip.
struct Controls {
    std::vector<AhapControl> intensity, sharpness;
    std::vector<AhapControl> &of(bool intensityKind) {
        return intensityKind ? intensity : sharpness;
    }
};

Controls readControls(const AhapPattern &pattern, double clipEnd, const std::string &path,
                      ImportReport &report) {
    std::size_t absoluteLooking = 0;
    for (const auto &c : pattern.curves) {
        if (c.points.empty() || c.time <= 0) continue;
        if (c.points.front().first >= c.time && c.time + c.points.back().first > clipEnd + 1e-9) {
            ++absoluteLooking;
        }
    }
    const bool absoluteTimes = absoluteLooking > 0;
    if (absoluteTimes) {
        report.warnings.push_back(
            path + ": " + std::to_string(absoluteLooking) + " of " +
            std::to_string(pattern.curves.size()) +
            " curves write their control points at absolute clip times (first point at or after "
            "the curve's Time, points past the clip's end when read relative to it); all curves "
            "whose first point is at or after their Time are read with absolute times");
    }
    Controls controls;
    for (const auto &c : pattern.curves) {
        const bool absolute =
            absoluteTimes && !c.points.empty() && c.points.front().first >= c.time;
        AhapControl control{c.time * 1000.0, {}, false, c.entry};
        for (const auto &[t, v] : c.points) {
            control.points.push_back({(absolute ? t : c.time + t) * 1000.0, v * 100.0});
        }
        controls.of(c.intensity).push_back(std::move(control));
    }
    for (const auto &p : pattern.parameters) {
        controls.of(p.intensity)
            .push_back({p.time * 1000.0, {{p.time * 1000.0, p.value * 100.0}}, true, p.entry});
    }
    sortControls(controls.intensity);
    sortControls(controls.sharpness);
    return controls;
}

struct CurveCounts {
    CurveConversion conversion;
    std::size_t joined = 0;     // curves joined to the one before
    std::size_t held = 0;       // curves ending before the clip, held to its end
    std::size_t parameters = 0;
    std::size_t flats = 0;      // dynamic parameters that became curves
};

// The clip's curves of one kind. The library applies the last curve in
// index order among those containing an instant, and only strictly inside a
// curve's span; AHAP applies the control started last, and a curve keeps its
// last value after its last point. So curves go in start order, each one
// ending early holds its last value to the clip's end (the next one to start
// takes over by coming later), and a dynamic parameter becomes a flat curve
// holding its value until the next parameter of its kind or the clip's end.
std::vector<SourceCurve> clipCurves(const std::vector<AhapControl> &controls, double endMs,
                                    CurveCounts &counts) {
    std::vector<SourceCurve> curves;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const AhapControl &c = controls[i];
        if (c.points.empty()) continue;
        if (!c.parameter) {
            curves.push_back(c.points);
            continue;
        }
        ++counts.parameters;
        double until = std::max(endMs, c.startMs);
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[j].parameter) {
                until = controls[j].startMs;
                break;
            }
        }
        if (std::lround(until) <= std::lround(c.startMs)) continue;
        ++counts.flats;
        curves.push_back({c.points.front(), {until, c.points.front().value}});
    }
    // Authoring tools write a long curve as consecutive curves, each starting
    // where the one before ends; the library would let that shared instant
    // fall between them.
    counts.joined += joinAbuttingCurves(curves);
    for (SourceCurve &c : curves) {
        if (c.back().time < endMs) {
            c.push_back({endMs, c.back().value});
            ++counts.held;
        }
    }
    return curves;
}

// AHAP's controls act on transients too: the intensity control's value at
// the transient's time multiplies its intensity, the sharpness control's
// adds to its sharpness. The library applies curves to continuous events
// only, so the transients carry the result. Returns how many changed.
std::size_t applyControlsToTransients(const std::vector<AhapEvent> &events,
                                      const Controls &controls,
                                      std::vector<ClipEvent> &clipEvents) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const AhapEvent &e = events[i];
        if (e.continuous) continue;
        const double ms = e.time * 1000.0;
        const double factor = controlValueAt(controls.intensity, ms, 100.0) / 100.0;
        const double offset = controlValueAt(controls.sharpness, ms, 0.0) / 100.0;
        ClipEvent &ev = clipEvents[i];
        const int32_t intensity = fractionToPercent(std::clamp(e.intensity * factor, 0.0, 1.0));
        const int32_t sharpness = fractionToPercent(std::clamp(e.sharpness + offset, 0.0, 1.0));
        if (intensity != ev.intensity || sharpness != ev.sharpness) ++changed;
        ev.intensity = intensity;
        ev.sharpness = sharpness;
    }
    return changed;
}

}  // namespace

Clip importAhap(const json &doc, const std::string &path, ImportReport &report) {
    report.format = "AHAP";
    AhapPattern pattern = parseAhapPattern(doc, path, report);

    Clip clip;
    clip.events = convertEvents(pattern.events);
    const double clipEnd = patternEnd(pattern.events);
    const Controls controls = readControls(pattern, clipEnd, path, report);
    CurveCounts counts;
    for (auto [source, target] : {std::pair{&controls.intensity, &clip.intensityCurves},
                                  std::pair{&controls.sharpness, &clip.sharpnessCurves}}) {
        for (const SourceCurve &c : clipCurves(*source, clipEnd * 1000.0, counts)) {
            target->push_back(convertCurve(c, counts.conversion));
            report.sourceCurves.push_back(c);
        }
    }
    const std::size_t transientsChanged =
        applyControlsToTransients(pattern.events, controls, clip.events);

    report.notes.push_back(
        "times: seconds to whole milliseconds (rounded); intensity and sharpness: 0..1 to percent");
    report.notes.push_back(
        "intensity curves multiply the event's intensity, sharpness curves add to its sharpness; "
        "the control started last decides, in curve order");
    const auto defaultsUsed = std::count_if(pattern.events.begin(), pattern.events.end(),
                                            [](const AhapEvent &e) { return e.defaultsUsed; });
    if (defaultsUsed > 0) {
        report.notes.push_back(counted(defaultsUsed, "event") +
                               (defaultsUsed == 1 ? " lacks" : " lack") +
                               " HapticIntensity or HapticSharpness: intensity 1 "
                               "and sharpness 0.5 assumed");
    }
    if (counts.parameters > 0) {
        report.notes.push_back(
            counted(static_cast<long long>(counts.parameters), "dynamic parameter") + " became " +
            counted(static_cast<long long>(counts.flats), "flat curve") +
            ", each holding its value until the next of its kind or the clip's end");
    }
    noteCurveConversion(counts.conversion, "curve point", report);
    if (counts.joined > 0) {
        report.notes.push_back(counted(static_cast<long long>(counts.joined), "curve") +
                               " starting where the curve of their kind before them ends "
                               "joined to it, so no instant falls between them (a change of "
                               "value at the shared instant stays a step 1 ms wide)");
    }
    if (counts.held > 0) {
        report.notes.push_back(counted(static_cast<long long>(counts.held), "curve") +
                               " ending early held at the last value to the clip's end, unless "
                               "a control started later takes over");
    }
    if (transientsChanged > 0) {
        report.notes.push_back(counted(static_cast<long long>(transientsChanged), "transient") +
                               " under a control: the control's value at the transient's time "
                               "multiplies its intensity and offsets its sharpness (this library "
                               "applies curves to continuous events only)");
    }
    report.eventsSkipped = pattern.eventsSkipped;
    if (!pattern.skipped.empty()) report.warnings.push_back(pattern.skipped.warning(path));
    if (!pattern.clamped.empty()) report.warnings.push_back(pattern.clamped.warning(path));
    return clip;
}

}  // namespace qvx_toolkit
