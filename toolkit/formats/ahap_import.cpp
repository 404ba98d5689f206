// AHAP to the clip record: events one to one, curves to whole milliseconds,
// dynamic parameters to flat curves.
#include "formats/ahap_import.h"

#include <algorithm>
#include <string>
#include <vector>

#include "clip/counted.h"
#include "formats/ahap_pattern.h"
#include "formats/curve_split.h"
#include "formats/import_common.h"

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

struct CurveCounts {
    CurveConversion conversion;
    std::size_t joined = 0;  // curves joined to the one before
};

CurveCounts convertCurves(const std::vector<AhapCurve> &curves, double clipEnd,
                          const std::string &path, Clip &clip, ImportReport &report) {
    // Some exporters write control points at clip times instead of times
    // relative to the curve: the first point sits at or after the curve's own
    // Time, and read as relative the points run past the clip.
    std::size_t absoluteLooking = 0;
    for (const auto &c : curves) {
        if (c.points.empty() || c.time <= 0) continue;
        if (c.points.front().first >= c.time && c.time + c.points.back().first > clipEnd + 1e-9) {
            ++absoluteLooking;
        }
    }
    const bool absoluteTimes = absoluteLooking > 0;
    if (absoluteTimes) {
        report.warnings.push_back(
            path + ": " + std::to_string(absoluteLooking) + " of " + std::to_string(curves.size()) +
            " curves write their control points at absolute clip times (first point at or after "
            "the curve's Time, points past the clip's end when read relative to it); all curves "
            "whose first point is at or after their Time are read with absolute times");
    }

    std::vector<SourceCurve> intensity, sharpness;
    for (const auto &c : curves) {
        const bool absolute =
            absoluteTimes && !c.points.empty() && c.points.front().first >= c.time;
        SourceCurve curve;
        for (const auto &[t, v] : c.points) {
            curve.push_back({(absolute ? t : c.time + t) * 1000.0, v * 100.0});
        }
        (c.intensity ? intensity : sharpness).push_back(std::move(curve));
    }
    // Authoring tools write a long curve as consecutive curves, each starting
    // where the one before ends; the library would let that shared instant
    // fall between them.
    CurveCounts counts;
    counts.joined = joinAbuttingCurves(intensity) + joinAbuttingCurves(sharpness);
    for (auto [source, target] : {std::pair{&intensity, &clip.intensityCurves},
                                  std::pair{&sharpness, &clip.sharpnessCurves}}) {
        for (const SourceCurve &c : *source) {
            target->push_back(convertCurve(c, counts.conversion));
            report.sourceCurves.push_back(c);
        }
    }
    return counts;
}

// A dynamic parameter holds its value until the next one of its kind, or to
// the clip's end: a flat two-point curve over that span.
void convertParameters(std::vector<AhapParameter> parameters, double clipEnd, Clip &clip,
                       ImportReport &report) {
    if (parameters.empty()) return;
    std::stable_sort(
        parameters.begin(), parameters.end(),
        [](const AhapParameter &a, const AhapParameter &b) { return a.time < b.time; });
    std::size_t made = 0;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto &p = parameters[i];
        double until = std::max(clipEnd, p.time);
        for (std::size_t j = i + 1; j < parameters.size(); ++j) {
            if (parameters[j].intensity == p.intensity) {
                until = parameters[j].time;
                break;
            }
        }
        int32_t from = secondsToMs(p.time), to = secondsToMs(until);
        if (to <= from) continue;
        int32_t value = fractionToPercent(p.value);
        (p.intensity ? clip.intensityCurves : clip.sharpnessCurves)
            .push_back({{from, value}, {to, value}});
        ++made;
    }
    report.notes.push_back(counted(static_cast<long long>(parameters.size()), "dynamic parameter") +
                           " became " + counted(static_cast<long long>(made), "flat curve") +
                           ", each holding its value until the next of its kind "
                           "or the clip's end");
}

// AHAP curves act on every event; here they act on continuous events only.
std::size_t transientsUnderCurves(const Clip &clip) {
    auto inside = [](const std::vector<Curve> &cs, int32_t t) {
        for (const auto &c : cs) {
            if (c.size() >= 2 && c.front().time < t && t < c.back().time) return true;
        }
        return false;
    };
    std::size_t n = 0;
    for (const auto &e : clip.events) {
        if (!isContinuousType(e.type) &&
            (inside(clip.intensityCurves, e.start) || inside(clip.sharpnessCurves, e.start))) {
            ++n;
        }
    }
    return n;
}

}  // namespace

Clip importAhap(const json &doc, const std::string &path, ImportReport &report) {
    report.format = "AHAP";
    AhapPattern pattern = parseAhapPattern(doc, path, report);

    Clip clip;
    clip.events = convertEvents(pattern.events);
    const double clipEnd = patternEnd(pattern.events);
    const CurveCounts counts = convertCurves(pattern.curves, clipEnd, path, clip, report);
    convertParameters(std::move(pattern.parameters), clipEnd, clip, report);

    report.notes.push_back(
        "times: seconds to whole milliseconds (rounded); intensity and sharpness: 0..1 to percent");
    report.notes.push_back(
        "intensity curves multiply the event's intensity, sharpness curves add to its sharpness");
    const auto defaultsUsed = std::count_if(pattern.events.begin(), pattern.events.end(),
                                            [](const AhapEvent &e) { return e.defaultsUsed; });
    if (defaultsUsed > 0) {
        report.notes.push_back(counted(defaultsUsed, "event") +
                               (defaultsUsed == 1 ? " lacks" : " lack") +
                               " HapticIntensity or HapticSharpness: intensity 1 "
                               "and sharpness 0.5 assumed");
    }
    noteCurveConversion(counts.conversion, "curve point", report);
    if (counts.joined > 0) {
        report.notes.push_back(counted(static_cast<long long>(counts.joined), "curve") +
                               " starting where the curve of their kind before them ends "
                               "joined to it, so no instant falls between them (a change of "
                               "value at the shared instant stays a step 1 ms wide)");
    }
    if (const std::size_t underCurves = transientsUnderCurves(clip); underCurves > 0) {
        report.notes.push_back(counted(static_cast<long long>(underCurves), "transient") +
                               (underCurves == 1 ? " starts" : " start") +
                               " under a curve: AHAP applies curves to every "
                               "event, this library to continuous events only, so these "
                               "transients keep their own intensity and sharpness");
    }
    report.eventsSkipped = pattern.eventsSkipped;
    if (!pattern.skipped.empty()) report.warnings.push_back(pattern.skipped.warning(path));
    if (!pattern.clamped.empty()) report.warnings.push_back(pattern.clamped.warning(path));
    return clip;
}

}  // namespace qvx_toolkit
