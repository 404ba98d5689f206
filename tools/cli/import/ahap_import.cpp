// AHAP: events and parameter curves in seconds and 0..1 values.
#include <algorithm>
#include <string>
#include <vector>

#include "common/input_error.h"
#include "import/clip_load.h"
#include "import/curve_split.h"
#include "import/import_common.h"

namespace qvx_cli {

namespace {

// A curve as read, held back until the whole pattern is known: whether its point times are
// relative or absolute depends on the clip's end and on the other curves.
struct RawCurve {
    // True for an intensity curve, false for a sharpness curve.
    bool intensity = true;
    double time = 0;                                  // the curve's own Time
    std::vector<std::pair<double, double>> points;    // Time as written, value
    std::string path;
};

// A dynamic parameter with its clip time in seconds. It has no end of its own; that follows from
// the next one of its kind, once they are sorted.
struct RawParameter {
    bool intensity = true;
    double time = 0;
    double value = 0;
};

// The caller passes the range because it differs by kind: event parameters and intensity controls
// run 0 to 1, sharpness controls -1 to 1, since they are added to a sharpness.
double readValue(const json& obj, const std::string& where, double lo, double hi) {
    return requireNumber(requireMember(obj, "ParameterValue", where), childPath(where, "ParameterValue"), lo, hi);
}

}  // namespace

// Works in two passes. The first reads the pattern, turning events straight into clip events and
// setting curves and parameters aside. The second places those in clip time, which needs the end
// of the last event. What was assumed, merged or left out goes into the report as notes and
// warnings.
Clip importAhap(const json& doc, const std::string& path, ImportReport& report) {
    report.format = "AHAP";
    const std::string where = path + ": ";
    requireObject(doc, path);
    // A missing Version is accepted without a warning.
    if (auto v = doc.find("Version"); v != doc.end()) {
        double version = requireNumber(*v, where + "Version", 0, 1e9);
        if (version != 1.0) {
            report.warnings.push_back(path + ": Version " + formatNumber(version) +
                                      " is not 1; read as version 1");
        }
    }
    const json& pattern = requireArray(requireMember(doc, "Pattern", where), where + "Pattern");

    Clip clip;
    SkipList skipped;
    std::vector<RawCurve> curves;
    std::vector<RawParameter> parameters;
    // Counts events, not parameters: an event lacking both intensity and sharpness adds one.
    int defaultsUsed = 0;
    // Ends in unrounded seconds, so the tests against the clip's end are not disturbed by
    // millisecond rounding.
    std::vector<double> eventEnds;

    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::string ipath = childPath(where + "Pattern", i);
        const json& entry = requireObject(pattern[i], ipath);
        // An entry is read as the first kind found in the order Event, ParameterCurve, Parameter.
        // If it holds two of them, the later one is ignored.
        if (auto it = entry.find("Event"); it != entry.end()) {
            const std::string epath = childPath(ipath, "Event");
            const json& e = requireObject(*it, epath);
            const std::string type = requireString(requireMember(e, "EventType", epath), childPath(epath, "EventType"));
            // An event of another type is skipped before its time is read, so it does not extend
            // the clip's end either.
            if (type != "HapticTransient" && type != "HapticContinuous") {
                skipped.add(type + " event");
                continue;
            }
            const bool continuous = type == "HapticContinuous";
            double time = requireNumber(requireMember(e, "Time", epath), childPath(epath, "Time"), 0, kMaxSeconds);
            // Stays 0 for a transient, whose end is then its own start.
            double duration = 0;
            if (continuous) {
                duration = requireNumber(requireMember(e, "EventDuration", epath),
                                         childPath(epath, "EventDuration"), 0, kMaxSeconds);
            }
            double intensity = 1.0, sharpness = 0.5;
            bool hasIntensity = false, hasSharpness = false;
            // If an ID appears twice, the later value replaces the earlier one. An unknown ID is
            // reported as skipped, but the event itself is kept.
            if (auto p = e.find("EventParameters"); p != e.end()) {
                const std::string ppath = childPath(epath, "EventParameters");
                requireArray(*p, ppath);
                for (std::size_t k = 0; k < p->size(); ++k) {
                    const std::string kpath = childPath(ppath, k);
                    const json& param = requireObject((*p)[k], kpath);
                    const std::string id = requireString(requireMember(param, "ParameterID", kpath),
                                                         childPath(kpath, "ParameterID"));
                    if (id == "HapticIntensity") {
                        intensity = readValue(param, kpath, 0, 1);
                        hasIntensity = true;
                    } else if (id == "HapticSharpness") {
                        sharpness = readValue(param, kpath, 0, 1);
                        hasSharpness = true;
                    } else {
                        skipped.add(id + " parameter");
                    }
                }
            }
            if (!hasIntensity || !hasSharpness) ++defaultsUsed;
            ClipEvent ev;
            // Start and duration are rounded separately. A start of 0.0104 s with a duration of
            // 0.0104 s becomes 10 ms and 10 ms, ending at 20 ms, while the exact end of 0.0208 s
            // goes into eventEnds.
            ev.start = secondsToMs(time);
            ev.type = continuous ? kTypeContinuous : kTypeTransient;
            ev.duration = continuous ? secondsToMs(duration) : 0;
            ev.intensity = fractionToPercent(intensity);
            ev.sharpness = fractionToPercent(sharpness);
            clip.events.push_back(ev);
            eventEnds.push_back(time + duration);
        } else if (auto it = entry.find("ParameterCurve"); it != entry.end()) {
            const std::string cpath = childPath(ipath, "ParameterCurve");
            const json& c = requireObject(*it, cpath);
            const std::string id = requireString(requireMember(c, "ParameterID", cpath), childPath(cpath, "ParameterID"));
            if (id != "HapticIntensityControl" && id != "HapticSharpnessControl") {
                skipped.add(id + " curve");
                continue;
            }
            RawCurve raw;
            raw.intensity = id == "HapticIntensityControl";
            raw.path = cpath;
            raw.time = requireNumber(requireMember(c, "Time", cpath), childPath(cpath, "Time"), 0, kMaxSeconds);
            const std::string ppath = childPath(cpath, "ParameterCurveControlPoints");
            const json& points = requireArray(requireMember(c, "ParameterCurveControlPoints", cpath), ppath);
            for (std::size_t k = 0; k < points.size(); ++k) {
                const std::string kpath = childPath(ppath, k);
                const json& p = requireObject(points[k], kpath);
                double t = requireNumber(requireMember(p, "Time", kpath), childPath(kpath, "Time"), 0, kMaxSeconds);
                double v = raw.intensity ? readValue(p, kpath, 0, 1) : readValue(p, kpath, -1, 1);
                // Points are not sorted here, and the merge further down needs them in clip order,
                // so each time is compared with the one before it.
                if (!raw.points.empty()) requireNotBefore(t, raw.points.back().first, childPath(kpath, "Time"), "control point");
                raw.points.emplace_back(t, v);
            }
            curves.push_back(std::move(raw));
        } else if (auto it = entry.find("Parameter"); it != entry.end()) {
            const std::string ppath = childPath(ipath, "Parameter");
            const json& p = requireObject(*it, ppath);
            const std::string id = requireString(requireMember(p, "ParameterID", ppath), childPath(ppath, "ParameterID"));
            if (id != "HapticIntensityControl" && id != "HapticSharpnessControl") {
                skipped.add(id + " parameter");
                continue;
            }
            RawParameter raw;
            raw.intensity = id == "HapticIntensityControl";
            raw.time = requireNumber(requireMember(p, "Time", ppath), childPath(ppath, "Time"), 0, kMaxSeconds);
            raw.value = raw.intensity ? readValue(p, ppath, 0, 1) : readValue(p, ppath, -1, 1);
            parameters.push_back(raw);
        } else {
            // The warning names the entry by its first key. An empty object has none to read,
            // hence the separate word.
            std::string key = entry.empty() ? std::string("empty") : entry.begin().key();
            skipped.add(key + " entry");
        }
    }

    // With no events, max_element would return the end iterator, which must not be dereferenced,
    // so the clip's end is 0.
    const double clipEnd = eventEnds.empty() ? 0.0 : *std::max_element(eventEnds.begin(), eventEnds.end());

    // Some exporters write control points at clip times instead of times
    // relative to the curve: the first point sits at or after the curve's own
    // Time, and read as relative the points run past the clip.
    std::size_t absoluteLooking = 0;
    for (const auto& c : curves) {
        // A curve at Time 0 reads the same both ways and tells nothing, and front() and back()
        // need at least one point.
        if (c.points.empty() || c.time <= 0) continue;
        // With Time 2.0, points from 2.0 to 3.0 and a clip ending at 3.0, the relative reading
        // would end at 5.0, past the clip, so the curve counts as absolute. The small margin
        // absorbs floating-point error in the sum.
        if (c.points.front().first >= c.time && c.time + c.points.back().first > clipEnd + 1e-9) {
            ++absoluteLooking;
        }
    }
    // One such curve switches the reading for the file, since a single exporter is expected to
    // write its curves alike.
    const bool absoluteTimes = absoluteLooking > 0;
    if (absoluteTimes) {
        report.warnings.push_back(
            path + ": " + std::to_string(absoluteLooking) + " of " + std::to_string(curves.size()) +
            " curves write their control points at absolute clip times (first point at or after the curve's "
            "Time, points past the clip's end when read relative to it); all curves whose first point is at or "
            "after their Time are read with absolute times");
    }

    std::size_t merged = 0;
    for (const auto& c : curves) {
        // Even then a curve whose first point lies before its own Time stays relative, as that
        // point cannot be a clip time within the curve.
        const bool absolute = absoluteTimes && !c.points.empty() && c.points.front().first >= c.time;
        Curve curve;
        for (const auto& [t, v] : c.points) {
            // For a curve at Time 1.5, a point at 0.25 read as relative lands on 1750 ms. A point
            // at 1.75 read as absolute lands there too.
            curve.push_back({secondsToMs(absolute ? t : c.time + t), fractionToPercent(v)});
        }
        // Has to follow the rounding, which creates the duplicates: 0.1001 s and 0.1004 s both
        // become 100 ms, and the later value is kept.
        merged += mergeSameMillisecond(curve);
        (c.intensity ? clip.intensityCurves : clip.sharpnessCurves).push_back(std::move(curve));
    }
    // Authoring tools write a long curve as consecutive curves, each starting
    // where the one before ends; the library would let that shared instant
    // fall between them.
    const std::size_t joined = joinAbuttingCurves(clip.intensityCurves) + joinAbuttingCurves(clip.sharpnessCurves);

    // A dynamic parameter holds its value until the next one of its kind, or
    // to the clip's end: a flat two-point curve over that span.
    if (!parameters.empty()) {
        // The search for the next parameter relies on time order. The stable sort keeps file order
        // at equal times, so the last one written takes effect.
        std::stable_sort(parameters.begin(), parameters.end(),
                         [](const RawParameter& a, const RawParameter& b) { return a.time < b.time; });
        std::size_t made = 0;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const auto& p = parameters[i];
            // The larger of the two keeps the span from running backwards when a parameter lies
            // past the last event; it is then empty and dropped below.
            double until = std::max(clipEnd, p.time);
            for (std::size_t j = i + 1; j < parameters.size(); ++j) {
                // A parameter of the other kind does not end the span. Given intensity at 0 s,
                // sharpness at 0.2 s, intensity at 1 s and a clip end of 2 s, the first intensity
                // spans 0 to 1000 ms and the sharpness 200 to 2000 ms.
                if (parameters[j].intensity == p.intensity) {
                    until = parameters[j].time;
                    break;
                }
            }
            int32_t from = secondsToMs(p.time), to = secondsToMs(until);
            // Drops a span of no length, such as a parameter replaced at the same instant or one
            // at or past the clip's end. The note below can therefore report fewer curves than
            // parameters.
            if (to <= from) continue;
            // Negative for a sharpness control below zero: -0.2 becomes -20.
            int32_t value = fractionToPercent(p.value);
            (p.intensity ? clip.intensityCurves : clip.sharpnessCurves).push_back({{from, value}, {to, value}});
            ++made;
        }
        report.notes.push_back(std::to_string(parameters.size()) + " dynamic parameter(s) became " +
                               std::to_string(made) +
                               " flat curve(s), each holding its value until the next of its kind or the clip's end");
    }

    report.notes.push_back("times: seconds to whole milliseconds (rounded); intensity and sharpness: 0..1 to percent");
    report.notes.push_back("intensity curves multiply the event's intensity, sharpness curves add to its sharpness");
    if (defaultsUsed > 0) {
        report.notes.push_back(std::to_string(defaultsUsed) +
                               " event(s) lack HapticIntensity or HapticSharpness: intensity 1 and sharpness 0.5 assumed");
    }
    if (merged > 0) {
        report.notes.push_back(std::to_string(merged) +
                               " curve point(s) fell on the same millisecond as the point before and were merged into it");
    }
    if (joined > 0) {
        report.notes.push_back(std::to_string(joined) +
                               " curve(s) starting where the curve of their kind before them ends were joined to it, so "
                               "no instant falls between them (at the shared instant the later curve's value holds)");
    }

    // AHAP curves act on every event; here they act on continuous events only.
    auto inside = [](const std::vector<Curve>& cs, int32_t t) {
        // Both ends are excluded, matching where a curve applies: under a curve from 100 to 300
        // ms, a transient at 101 counts and one at 100 does not. A curve of fewer than two points
        // has no inside.
        for (const auto& c : cs) {
            if (c.size() >= 2 && c.front().time < t && t < c.back().time) return true;
        }
        return false;
    };
    // Counted after the dynamic parameters became curves, so those flat curves are included. A
    // transient under both kinds counts once.
    std::size_t underCurves = 0;
    for (const auto& e : clip.events) {
        if (!isContinuousType(e.type) && (inside(clip.intensityCurves, e.start) || inside(clip.sharpnessCurves, e.start))) {
            ++underCurves;
        }
    }
    if (underCurves > 0) {
        report.notes.push_back(std::to_string(underCurves) +
                               " transient(s) start under a curve: AHAP applies curves to every event, this library "
                               "to continuous events only, so these transients keep their own intensity and sharpness");
    }
    // Skipped items are gathered over the whole pattern and reported in one warning.
    if (!skipped.empty()) report.warnings.push_back(skipped.warning(path));
    // Events leave in the order of the pattern; nothing here sorts them by start.
    return clip;
}

}  // namespace qvx_cli
