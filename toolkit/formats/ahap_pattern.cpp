#include "toolkit/formats/ahap_pattern.h"

#include "toolkit/clip/input_error.h"

namespace qvx_toolkit {

namespace {

// Holds references, so copies passed by value still fill the same two lists, which must outlive
// it.
struct Readers {
    SkipList &skipped;
    ClampList &clamped;
};

// The range goes to the clamp list rather than to requireNumber, and importAhap turns that list
// into a warning.
double readValue(const json &obj, const std::string &where, double lo, double hi,
                 ClampList &clamped) {
    return clamped.clamp(requireMember(obj, "ParameterValue", where),
                         childPath(where, "ParameterValue"), lo, hi);
}

bool isControlId(const std::string &id) {
    return id == "HapticIntensityControl" || id == "HapticSharpnessControl";
}

// False for an event type without an equivalent, which is counted as skipped.
bool readEvent(const json &e, const std::string &epath, Readers r, AhapEvent &ev) {
    // The type is settled before anything else is read, so a skipped event's Time and parameters
    // go unchecked.
    const std::string type =
        requireString(requireMember(e, "EventType", epath), childPath(epath, "EventType"));
    if (type != "HapticTransient" && type != "HapticContinuous") {
        r.skipped.add(type + " event");
        return false;
    }
    ev.continuous = type == "HapticContinuous";
    ev.time =
        requireNumber(requireMember(e, "Time", epath), childPath(epath, "Time"), 0, kMaxSeconds);
    if (ev.continuous) {
        ev.duration = requireNumber(requireMember(e, "EventDuration", epath),
                                    childPath(epath, "EventDuration"), 0, kMaxSeconds);
    }
    // Both must be given, or defaultsUsed is set; an event without EventParameters sets it too. A
    // repeated ID overwrites the earlier value.
    bool hasIntensity = false, hasSharpness = false;
    if (auto p = e.find("EventParameters"); p != e.end()) {
        const std::string ppath = childPath(epath, "EventParameters");
        requireArray(*p, ppath);
        for (std::size_t k = 0; k < p->size(); ++k) {
            const std::string kpath = childPath(ppath, k);
            const json &param = requireObject((*p)[k], kpath);
            const std::string id = requireString(requireMember(param, "ParameterID", kpath),
                                                 childPath(kpath, "ParameterID"));
            if (id == "HapticIntensity") {
                ev.intensity = readValue(param, kpath, 0, 1, r.clamped);
                hasIntensity = true;
            } else if (id == "HapticSharpness") {
                ev.sharpness = readValue(param, kpath, 0, 1, r.clamped);
                hasSharpness = true;
            } else {
                r.skipped.add(id + " parameter");
            }
        }
    }
    ev.defaultsUsed = !hasIntensity || !hasSharpness;
    return true;
}

bool readCurve(const json &c, const std::string &cpath, Readers r, AhapCurve &raw) {
    const std::string id =
        requireString(requireMember(c, "ParameterID", cpath), childPath(cpath, "ParameterID"));
    // Past this check the ID is one of two, so anything but the intensity control is sharpness.
    if (!isControlId(id)) {
        r.skipped.add(id + " curve");
        return false;
    }
    raw.intensity = id == "HapticIntensityControl";
    raw.path = cpath;
    raw.time =
        requireNumber(requireMember(c, "Time", cpath), childPath(cpath, "Time"), 0, kMaxSeconds);
    const std::string ppath = childPath(cpath, "ParameterCurveControlPoints");
    const json &points =
        requireArray(requireMember(c, "ParameterCurveControlPoints", cpath), ppath);
    // An empty array passes and yields a curve without points, which readControls and clipCurves
    // allow for.
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::string kpath = childPath(ppath, k);
        const json &p = requireObject(points[k], kpath);
        // Stored as written: whether t counts from the curve's Time or from the clip's start is
        // settled in readControls, which looks at all curves first.
        double t = requireNumber(requireMember(p, "Time", kpath), childPath(kpath, "Time"), 0,
                                 kMaxSeconds);
        // Intensity is a factor, sharpness an offset that may lower the event's own: -0.3 on 0.5
        // gives 0.2.
        double v = raw.intensity ? readValue(p, kpath, 0, 1, r.clamped)
                                 : readValue(p, kpath, -1, 1, r.clamped);
        // Points must come in time order, since heldAt walks them as successive segments.
        if (!raw.points.empty()) {
            requireNotBefore(t, raw.points.back().first, childPath(kpath, "Time"), "control point");
        }
        raw.points.emplace_back(t, v);
    }
    return true;
}

bool readParameter(const json &p, const std::string &ppath, Readers r, AhapParameter &raw) {
    const std::string id =
        requireString(requireMember(p, "ParameterID", ppath), childPath(ppath, "ParameterID"));
    if (!isControlId(id)) {
        r.skipped.add(id + " parameter");
        return false;
    }
    raw.intensity = id == "HapticIntensityControl";
    raw.time =
        requireNumber(requireMember(p, "Time", ppath), childPath(ppath, "Time"), 0, kMaxSeconds);
    raw.value = raw.intensity ? readValue(p, ppath, 0, 1, r.clamped)
                              : readValue(p, ppath, -1, 1, r.clamped);
    return true;
}

}  // namespace

AhapPattern parseAhapPattern(const json &doc, const std::string &path, ImportReport &report) {
    const std::string where = path + ": ";
    requireObject(doc, path);
    if (auto v = doc.find("Version"); v != doc.end()) {
        double version = requireNumber(*v, where + "Version", 0, 1e9);
        if (version != 1.0) {
            report.warnings.push_back(path + ": Version " + formatNumber(version) +
                                      " is not 1; read as version 1");
        }
    }
    const json &pattern = requireArray(requireMember(doc, "Pattern", where), where + "Pattern");

    AhapPattern out;
    const Readers readers{out.skipped, out.clamped};
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::string ipath = childPath(where + "Pattern", i);
        const json &entry = requireObject(pattern[i], ipath);
        // The first key found decides: an entry with both Event and ParameterCurve is read as an
        // event only.
        if (auto it = entry.find("Event"); it != entry.end()) {
            const std::string epath = childPath(ipath, "Event");
            AhapEvent ev;
            if (readEvent(requireObject(*it, epath), epath, readers, ev)) {
                out.events.push_back(ev);
            } else {
                ++out.eventsSkipped;
            }
        } else if (auto it = entry.find("ParameterCurve"); it != entry.end()) {
            const std::string cpath = childPath(ipath, "ParameterCurve");
            AhapCurve raw;
            // The index in Pattern counts skipped entries too and settles equal starts between
            // curves and parameters, which are collected in separate lists: a curve at index 5
            // overrides a parameter at index 2 that starts with it.
            raw.entry = i;
            if (readCurve(requireObject(*it, cpath), cpath, readers, raw)) {
                out.curves.push_back(std::move(raw));
            }
        } else if (auto it = entry.find("Parameter"); it != entry.end()) {
            const std::string ppath = childPath(ipath, "Parameter");
            AhapParameter raw;
            raw.entry = i;
            if (readParameter(requireObject(*it, ppath), ppath, readers, raw)) {
                out.parameters.push_back(raw);
            }
        } else {
            // An empty object has no first key to read, so that case gets a fixed word.
            std::string key = entry.empty() ? std::string("empty") : entry.begin().key();
            out.skipped.add(key + " entry");
        }
    }
    return out;
}

}  // namespace qvx_toolkit
