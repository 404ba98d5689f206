// .haptic: amplitude and frequency envelopes of one continuous signal, with
// emphasis points for transients, all values 0..1.
//
// Mapping: one continuous event spans the amplitude envelope at intensity
// 100 %; the amplitude envelope becomes an intensity curve of sqrt(amplitude)
// and the frequency envelope a sharpness curve of sqrt(frequency) added to a
// sharpness of 0. Each emphasis becomes a transient at its breakpoint with
// intensity sqrt(amplitude) and sharpness sqrt(frequency). The square roots
// undo the squaring that the envelope values carry relative to perceived
// intensity, which is the usual way these envelopes are brought to AHAP.
#include "toolkit/formats/haptic_import.h"

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/formats/curve_split.h"
#include "toolkit/formats/import_common.h"

namespace qvx_toolkit {

namespace {

int32_t sqrtPercent(double v) { return fractionToPercent(std::sqrt(v)); }
double sqrtPercentExact(double v) { return std::sqrt(v) * 100.0; }

}  // namespace

Clip importHaptic(const json &doc, const std::string &path, ImportReport &report) {
    report.format = ".haptic";
    const std::string where = path + ": ";
    requireObject(doc, path);
    SkipList skipped;
    ClampList clamped;
    if (auto v = doc.find("version"); v != doc.end()) {
        const json &ver = requireObject(*v, where + "version");
        int32_t major = requireInteger(requireMember(ver, "major", where + "version"),
                                       where + "version.major", 0, 1000000);
        if (major != 1)
            report.warnings.push_back(path + ": version " + std::to_string(major) +
                                      " is not 1; read as version 1");
    } else {
        report.warnings.push_back(path + ": no version; read as version 1");
    }
    const json &signals = requireObject(requireMember(doc, "signals", where), where + "signals");
    for (auto it = signals.begin(); it != signals.end(); ++it) {
        if (it.key() != "continuous") skipped.add("signals." + it.key());
    }
    const json &continuous = requireObject(requireMember(signals, "continuous", where + "signals"),
                                           where + "signals.continuous");
    const std::string envPath = where + "signals.continuous.envelopes";
    const json &envelopes = requireObject(
        requireMember(continuous, "envelopes", where + "signals.continuous"), envPath);
    for (auto it = envelopes.begin(); it != envelopes.end(); ++it) {
        if (it.key() != "amplitude" && it.key() != "frequency") skipped.add(it.key() + " envelope");
    }
    const std::string ampPath = childPath(envPath, "amplitude");
    const json &amplitude = requireArray(requireMember(envelopes, "amplitude", envPath), ampPath);
    if (amplitude.empty())
        throw InputError(ampPath + ": empty; the amplitude envelope needs at least one breakpoint");

    Clip clip;
    SourceCurve intensitySource;
    std::vector<ClipEvent> transients;
    double firstTime = 0, lastTime = 0, previous = -1;
    for (std::size_t i = 0; i < amplitude.size(); ++i) {
        const std::string ipath = childPath(ampPath, i);
        const json &bp = requireObject(amplitude[i], ipath);
        double t = requireNumber(requireMember(bp, "time", ipath), childPath(ipath, "time"), 0,
                                 kMaxSeconds);
        double a = clamped.clamp(requireMember(bp, "amplitude", ipath),
                                 childPath(ipath, "amplitude"), 0, 1);
        requireNotBefore(t, previous, childPath(ipath, "time"), "breakpoint");
        if (i == 0) firstTime = t;
        lastTime = previous = t;
        intensitySource.push_back({t * 1000.0, sqrtPercentExact(a)});
        if (auto em = bp.find("emphasis"); em != bp.end()) {
            const std::string epath = childPath(ipath, "emphasis");
            const json &e = requireObject(*em, epath);
            double ea = clamped.clamp(requireMember(e, "amplitude", epath),
                                      childPath(epath, "amplitude"), 0, 1);
            double ef = clamped.clamp(requireMember(e, "frequency", epath),
                                      childPath(epath, "frequency"), 0, 1);
            ClipEvent tr;
            tr.start = secondsToMs(t);
            tr.type = kTypeTransient;
            tr.intensity = sqrtPercent(ea);
            tr.sharpness = sqrtPercent(ef);
            transients.push_back(tr);
        }
    }

    SourceCurve sharpnessSource;
    int32_t sharpness = 50;
    bool hasFrequency = false;
    if (auto f = envelopes.find("frequency"); f != envelopes.end()) {
        const std::string fpath = childPath(envPath, "frequency");
        requireArray(*f, fpath);
        previous = -1;
        for (std::size_t i = 0; i < f->size(); ++i) {
            const std::string ipath = childPath(fpath, i);
            const json &bp = requireObject((*f)[i], ipath);
            double t = requireNumber(requireMember(bp, "time", ipath), childPath(ipath, "time"), 0,
                                     kMaxSeconds);
            double v = clamped.clamp(requireMember(bp, "frequency", ipath),
                                     childPath(ipath, "frequency"), 0, 1);
            requireNotBefore(t, previous, childPath(ipath, "time"), "breakpoint");
            previous = t;
            sharpnessSource.push_back({t * 1000.0, sqrtPercentExact(v)});
        }
        hasFrequency = !sharpnessSource.empty();
    }
    CurveConversion conversion;
    Curve intensityCurve = convertCurve(intensitySource, conversion);
    Curve sharpnessCurve = convertCurve(sharpnessSource, conversion);
    report.sourceCurves.push_back(intensitySource);
    if (sharpnessSource.size() >= 2) report.sourceCurves.push_back(sharpnessSource);
    if (sharpnessCurve.size() >= 2) {
        sharpness = 0;  // the curve carries the whole sharpness
    } else if (sharpnessCurve.size() == 1) {
        sharpness = sharpnessCurve.front().value;
        sharpnessCurve.clear();
    }

    int32_t start = secondsToMs(firstTime), end = secondsToMs(lastTime);
    // Where the frequency envelope stops short of the amplitude envelope, its
    // first and last values hold, as they would for the signal itself; left
    // bare, the event would fall to sharpness 0 there.
    bool held = false;
    if (sharpnessCurve.size() >= 2 && sharpnessCurve.front().time > start) {
        sharpnessCurve.insert(sharpnessCurve.begin(), {start, sharpnessCurve.front().value});
        held = true;
    }
    if (sharpnessCurve.size() >= 2 && sharpnessCurve.back().time < end) {
        sharpnessCurve.push_back({end, sharpnessCurve.back().value});
        held = true;
    }
    const bool spans = end > start;
    if (!spans && transients.empty()) {
        throw InputError(ampPath +
                         ": nothing to render: the amplitude envelope spans no time (a single "
                         "breakpoint, or all on one millisecond) and has no emphasis");
    }
    if (spans) {
        ClipEvent ev;
        ev.start = start;
        ev.type = kTypeContinuous;
        ev.duration = end - start;
        ev.intensity = 100;
        ev.sharpness = sharpness;
        clip.events.push_back(ev);
        if (intensityCurve.size() >= 2) clip.intensityCurves.push_back(std::move(intensityCurve));
        if (!sharpnessCurve.empty()) clip.sharpnessCurves.push_back(std::move(sharpnessCurve));
    }
    clip.events.insert(clip.events.end(), transients.begin(), transients.end());

    report.notes.push_back(
        "times: seconds to whole milliseconds (rounded); amplitude and frequency: 0..1, "
        "through the square roots below, to percent");
    if (!spans) {
        report.notes.push_back(
            "the amplitude envelope spans no time: no continuous event, only its emphasis");
    } else {
        report.notes.push_back(
            "amplitude envelope -> one continuous event at intensity 100 % with an intensity "
            "curve of sqrt(amplitude)");
        if (!hasFrequency) {
            report.notes.push_back(
                "no frequency envelope: the continuous event keeps sharpness 50 %");
        } else if (sharpness == 0) {
            report.notes.push_back(
                "frequency envelope -> a sharpness curve of sqrt(frequency) added to sharpness 0");
            if (held) {
                report.notes.push_back(
                    "the frequency envelope covers less than the amplitude envelope: its first "
                    "and last values hold over the rest");
            }
        } else {
            report.notes.push_back(
                "a single frequency breakpoint -> the continuous event's sharpness "
                "sqrt(frequency)");
        }
    }
    report.notes.push_back(
        counted(static_cast<long long>(transients.size()), "emphasis point") + " -> " +
        (transients.size() == 1 ? "transient" : "transients") +
        " with intensity sqrt(amplitude), sharpness sqrt(frequency)");
    noteCurveConversion(conversion, "breakpoint", report);
    if (!skipped.empty()) report.warnings.push_back(skipped.warning(path));
    if (!clamped.empty()) report.warnings.push_back(clamped.warning(path));
    return clip;
}

}  // namespace qvx_toolkit
