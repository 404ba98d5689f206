// The project's own clip file: the clip record in its own units.
#include "toolkit/formats/project_clip.h"

#include <cmath>
#include <string>

#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/formats/curve_split.h"
#include "toolkit/formats/linear_levels.h"

namespace qvx_toolkit {

// Accepts the two names, matched exactly, or a whole number code up to kTypeFixedWave. It reverses
// what exportProjectClip writes, so a name added on one side needs adding on the other.
static int32_t readType(const json &v, const std::string &where) {
    if (v.is_string()) {
        const auto &s = v.get_ref<const std::string &>();
        if (s == "transient") return kTypeTransient;
        if (s == "continuous") return kTypeContinuous;
        throw InputError(where + ": unknown type \"" + s +
                         "\"; valid: \"transient\", \"continuous\" or a type code 0 to 10000");
    }
    return requireInteger(v, where, 0, kTypeFixedWave);
}

// A missing key means no curves and is not an error, while an empty array inside the list is kept
// as a curve without points. Nothing is rounded or merged as convertCurve would do: the file must
// already hold whole numbers in range, with the value bounds chosen by the caller.
static std::vector<Curve> readCurves(const json &doc, const std::string &key,
                                     const std::string &where, int32_t valueLo, int32_t valueHi) {
    std::vector<Curve> curves;
    auto it = doc.find(key);
    if (it == doc.end()) return curves;
    const std::string path = childPath(where, key);
    requireArray(*it, path);
    for (std::size_t c = 0; c < it->size(); ++c) {
        const std::string cpath = childPath(path, c);
        const json &points = requireArray((*it)[c], cpath);
        Curve curve;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::string ppath = childPath(cpath, k);
            const json &p = requireObject(points[k], ppath);
            CurvePoint cp;
            cp.time = requireInteger(requireMember(p, "time", ppath), childPath(ppath, "time"), 0,
                                     kMaxClipMs);
            cp.value = requireInteger(requireMember(p, "value", ppath), childPath(ppath, "value"),
                                      valueLo, valueHi);
            // The first point may sit on any time in range; each later one must lie past its
            // predecessor. After a point at 40 ms, a second at 40 is refused and the message gives
            // 41 as the lowest valid time.
            if (!curve.empty() && cp.time <= curve.back().time) {
                throw InputError(childPath(ppath, "time") + ": " + std::to_string(cp.time) +
                                 " does not rise; valid range " +
                                 std::to_string(curve.back().time + 1) + " to " +
                                 std::to_string(kMaxClipMs) + " (times rise strictly)");
            }
            curve.push_back(cp);
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

static int32_t readVersion(const json &doc, const std::string &where) {
    auto it = doc.find("version");
    if (it == doc.end()) return 1;
    return requireInteger(*it, where + "version", 1, kProjectClipVersion);
}

// An intensity written linear in output, as the record's intensity.
static int32_t fromLinear(int32_t percent) {
    const auto magnitude =
        static_cast<int32_t>(std::lround(intensityForLinearPercent(std::abs(percent))));
    return percent < 0 ? -magnitude : magnitude;
}

static void readLinearLevels(Clip &clip, ImportReport &report) {
    for (ClipEvent &e : clip.events) e.intensity = fromLinear(e.intensity);
    CurveConversion conversion;
    for (Curve &c : clip.intensityCurves) {
        SourceCurve linear;
        for (const CurvePoint &p : c) linear.push_back({double(p.time), double(p.value)});
        c = convertCurve(intensityCurveForLinear(linear), conversion);
    }
    report.notes.push_back(
        "no version: written before version 2, with intensity linear in output; event "
        "intensities and intensity curve values read as their square roots (points added where "
        "a curve's square root bends), which play as written");
}

Clip importProjectClip(const json &doc, const std::string &path, ImportReport &report) {
    report.format = "project clip";
    const std::string where = path + ": ";
    requireObject(doc, path);
    const int32_t version = readVersion(doc, where);
    Clip clip;
    if (auto it = doc.find("totalTime"); it != doc.end()) {
        clip.totalTime = requireInteger(*it, where + "totalTime", 1, kMaxClipMs);
    }
    if (auto it = doc.find("fs"); it != doc.end()) {
        clip.fs = requireInteger(*it, where + "fs", kMinRate, kMaxRate);
    }
    const json &events = requireArray(requireMember(doc, "events", where), where + "events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string epath = childPath(where + "events", i);
        const json &e = requireObject(events[i], epath);
        ClipEvent ev;
        ev.start = requireInteger(requireMember(e, "start", epath), childPath(epath, "start"), 0,
                                  kMaxClipMs);
        ev.type = readType(requireMember(e, "type", epath), childPath(epath, "type"));
        if (auto d = e.find("duration"); d != e.end()) {
            ev.duration = requireInteger(*d, childPath(epath, "duration"), 0, kMaxClipMs);
        } else if (isContinuousType(ev.type)) {
            throw InputError(childPath(epath, "duration") +
                             ": missing; a continuous event needs one");
        }
        ev.intensity = requireInteger(requireMember(e, "intensity", epath),
                                      childPath(epath, "intensity"), -100, 100);
        ev.sharpness = requireInteger(requireMember(e, "sharpness", epath),
                                      childPath(epath, "sharpness"), -100, 100);
        clip.events.push_back(ev);
    }
    clip.intensityCurves = readCurves(doc, "intensityCurves", where, 0, 100);
    clip.sharpnessCurves = readCurves(doc, "sharpnessCurves", where, -100, 100);
    if (version < 2) readLinearLevels(clip, report);
    return clip;
}

json exportProjectClip(const Clip &clip) {
    json doc = json::object();
    doc["version"] = kProjectClipVersion;
    doc["totalTime"] = clip.totalTime;
    doc["fs"] = clip.fs;
    json events = json::array();
    for (const auto &e : clip.events) {
        json je;
        je["start"] = e.start;
        if (e.type == kTypeTransient) {
            je["type"] = "transient";
        } else if (e.type == kTypeContinuous) {
            je["type"] = "continuous";
        } else {
            je["type"] = e.type;
        }
        je["duration"] = e.duration;
        je["intensity"] = e.intensity;
        je["sharpness"] = e.sharpness;
        events.push_back(je);
    }
    doc["events"] = events;
    auto curves = [](const std::vector<Curve> &cs) {
        json out = json::array();
        for (const auto &c : cs) {
            json points = json::array();
            for (const auto &p : c) points.push_back({{"time", p.time}, {"value", p.value}});
            out.push_back(points);
        }
        return out;
    };
    doc["intensityCurves"] = curves(clip.intensityCurves);
    doc["sharpnessCurves"] = curves(clip.sharpnessCurves);
    return doc;
}

}  // namespace qvx_toolkit
