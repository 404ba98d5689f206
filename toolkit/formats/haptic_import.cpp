// .haptic: amplitude and frequency envelopes of one continuous signal, with
// emphasis points for transients, all values 0..1.
//
// Levels: an amplitude is linear in actuator output (the format's renderers
// scale the oscillator by it), and the clip record's intensity plays as its
// square on the default device, so amplitude a becomes intensity sqrt(a).
// One continuous event spans the amplitude envelope at intensity 100 %,
// under an intensity curve of sqrt(amplitude) with points added where the
// envelope's segments need them to stay linear in output. The frequency
// envelope becomes a sharpness curve of sqrt(frequency) added to a sharpness
// of 0 (the usual way these envelopes are brought to AHAP's sharpness). Each
// emphasis becomes a transient at its breakpoint with intensity
// sqrt(amplitude) and sharpness sqrt(frequency).
#include "toolkit/formats/haptic_import.h"

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/formats/curve_split.h"
#include "toolkit/formats/import_common.h"
#include "toolkit/formats/linear_levels.h"

namespace qvx_toolkit {

namespace {

int32_t sqrtPercent(double v) { return fractionToPercent(std::sqrt(v)); }

void readVersion(const json &doc, const std::string &path, ImportReport &report) {
    const std::string where = path + ": ";
    auto v = doc.find("version");
    if (v == doc.end()) {
        report.warnings.push_back(path + ": no version; read as version 1");
        return;
    }
    const json &ver = requireObject(*v, where + "version");
    const int32_t major = requireInteger(requireMember(ver, "major", where + "version"),
                                         where + "version.major", 0, 1000000);
    if (major != 1) {
        report.warnings.push_back(path + ": version " + std::to_string(major) +
                                  " is not 1; read as version 1");
    }
}

// The envelopes object, with every signal and envelope the library has no
// equivalent for listed as skipped.
const json &readEnvelopes(const json &doc, const std::string &path, SkipList &skipped,
                          std::string &envPath) {
    const std::string where = path + ": ";
    const json &signals = requireObject(requireMember(doc, "signals", where), where + "signals");
    for (auto it = signals.begin(); it != signals.end(); ++it) {
        if (it.key() != "continuous") skipped.add("signals." + it.key());
    }
    const json &continuous = requireObject(requireMember(signals, "continuous", where + "signals"),
                                           where + "signals.continuous");
    envPath = where + "signals.continuous.envelopes";
    const json &envelopes = requireObject(
        requireMember(continuous, "envelopes", where + "signals.continuous"), envPath);
    for (auto it = envelopes.begin(); it != envelopes.end(); ++it) {
        if (it.key() != "amplitude" && it.key() != "frequency") skipped.add(it.key() + " envelope");
    }
    return envelopes;
}

struct AmplitudeEnvelope {
    SourceCurve linear;  // percent of full output
    std::vector<ClipEvent> emphasis;
    double firstMs = 0, lastMs = 0;  // the envelope's span
};

void findSpan(AmplitudeEnvelope &env) {
    // Silence at either end stays in the event: the library's fades then
    // fall on it rather than on the signal.
    env.firstMs = env.linear.front().time;
    env.lastMs = env.linear.back().time;
}

ClipEvent emphasisTransient(const json &bp, double t, const std::string &ipath,
                            ClampList &clamped) {
    const std::string epath = childPath(ipath, "emphasis");
    const json &e = requireObject(bp.at("emphasis"), epath);
    const double ea =
        clamped.clamp(requireMember(e, "amplitude", epath), childPath(epath, "amplitude"), 0, 1);
    const double ef =
        clamped.clamp(requireMember(e, "frequency", epath), childPath(epath, "frequency"), 0, 1);
    ClipEvent tr;
    tr.start = secondsToMs(t);
    tr.type = kTypeTransient;
    tr.intensity = sqrtPercent(ea);
    tr.sharpness = sqrtPercent(ef);
    return tr;
}

AmplitudeEnvelope readAmplitude(const json &envelopes, const std::string &envPath,
                                const std::string &ampPath, ClampList &clamped) {
    const json &amplitude = requireArray(requireMember(envelopes, "amplitude", envPath), ampPath);
    if (amplitude.empty())
        throw InputError(ampPath + ": empty; the amplitude envelope needs at least one breakpoint");
    AmplitudeEnvelope env;
    double previous = -1;
    for (std::size_t i = 0; i < amplitude.size(); ++i) {
        const std::string ipath = childPath(ampPath, i);
        const json &bp = requireObject(amplitude[i], ipath);
        const double t = requireNumber(requireMember(bp, "time", ipath), childPath(ipath, "time"),
                                       0, kMaxSeconds);
        const double a = clamped.clamp(requireMember(bp, "amplitude", ipath),
                                       childPath(ipath, "amplitude"), 0, 1);
        requireNotBefore(t, previous, childPath(ipath, "time"), "breakpoint");
        previous = t;
        env.linear.push_back({t * 1000.0, a * 100.0});
        if (bp.contains("emphasis")) env.emphasis.push_back(emphasisTransient(bp, t, ipath, clamped));
    }
    findSpan(env);
    return env;
}

// The frequency envelope as sharpness percents; empty without one.
SourceCurve readFrequency(const json &envelopes, const std::string &envPath, ClampList &clamped) {
    SourceCurve sharpness;
    auto f = envelopes.find("frequency");
    if (f == envelopes.end()) return sharpness;
    const std::string fpath = childPath(envPath, "frequency");
    requireArray(*f, fpath);
    double previous = -1;
    for (std::size_t i = 0; i < f->size(); ++i) {
        const std::string ipath = childPath(fpath, i);
        const json &bp = requireObject((*f)[i], ipath);
        const double t = requireNumber(requireMember(bp, "time", ipath), childPath(ipath, "time"),
                                       0, kMaxSeconds);
        const double v = clamped.clamp(requireMember(bp, "frequency", ipath),
                                       childPath(ipath, "frequency"), 0, 1);
        requireNotBefore(t, previous, childPath(ipath, "time"), "breakpoint");
        previous = t;
        sharpness.push_back({t * 1000.0, std::sqrt(v) * 100.0});
    }
    return sharpness;
}

// Where the frequency envelope stops short of the amplitude envelope, its
// first and last values hold, as they would for the signal itself; left
// bare, the event would fall to sharpness 0 there. True when it did.
bool holdSharpnessEnds(Curve &sharpness, int32_t start, int32_t end) {
    if (sharpness.size() < 2) return false;
    bool held = false;
    if (sharpness.front().time > start) {
        sharpness.insert(sharpness.begin(), {start, sharpness.front().value});
        held = true;
    }
    if (sharpness.back().time < end) {
        sharpness.push_back({end, sharpness.back().value});
        held = true;
    }
    return held;
}

struct ContinuousNotes {
    bool spans = false, hasFrequency = false, sharpnessCurve = false, held = false;
    std::size_t emphasis = 0;
};

void noteMapping(const ContinuousNotes &n, ImportReport &report) {
    report.notes.push_back(
        "times: seconds to whole milliseconds (rounded); amplitude (linear in output) and "
        "frequency: 0..1, through the square roots below, to percent");
    if (!n.spans) {
        report.notes.push_back(
            "the amplitude envelope spans no time: no continuous event, only its emphasis");
    } else {
        report.notes.push_back(
            "amplitude envelope -> one continuous event at intensity 100 % with an intensity "
            "curve of sqrt(amplitude), points added where a segment's square root bends");
        if (!n.hasFrequency) {
            report.notes.push_back(
                "no frequency envelope: the continuous event keeps sharpness 50 %");
        } else if (n.sharpnessCurve) {
            report.notes.push_back(
                "frequency envelope -> a sharpness curve of sqrt(frequency) added to sharpness 0");
            if (n.held) {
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
    report.notes.push_back(counted(static_cast<long long>(n.emphasis), "emphasis point") + " -> " +
                           (n.emphasis == 1 ? "transient" : "transients") +
                           " with intensity sqrt(amplitude), sharpness sqrt(frequency)");
}

}  // namespace

Clip importHaptic(const json &doc, const std::string &path, ImportReport &report) {
    report.format = ".haptic";
    requireObject(doc, path);
    SkipList skipped;
    ClampList clamped;
    readVersion(doc, path, report);
    std::string envPath;
    const json &envelopes = readEnvelopes(doc, path, skipped, envPath);
    const std::string ampPath = childPath(envPath, "amplitude");
    const AmplitudeEnvelope amplitude = readAmplitude(envelopes, envPath, ampPath, clamped);
    const SourceCurve sharpnessSource = readFrequency(envelopes, envPath, clamped);

    CurveConversion conversion;
    const SourceCurve intensitySource = intensityCurveForLinear(amplitude.linear);
    Curve intensityCurve = convertCurve(intensitySource, conversion);
    Curve sharpnessCurve = convertCurve(sharpnessSource, conversion);
    report.sourceCurves.push_back(intensitySource);
    if (sharpnessSource.size() >= 2) report.sourceCurves.push_back(sharpnessSource);
    int32_t sharpness = 50;
    if (sharpnessCurve.size() >= 2) {
        sharpness = 0;  // the curve carries the whole sharpness
    } else if (sharpnessCurve.size() == 1) {
        sharpness = sharpnessCurve.front().value;
        sharpnessCurve.clear();
    }

    const int32_t start = static_cast<int32_t>(std::lround(amplitude.firstMs));
    const int32_t end = static_cast<int32_t>(std::lround(amplitude.lastMs));
    ContinuousNotes notes;
    notes.held = holdSharpnessEnds(sharpnessCurve, start, end);
    notes.spans = end > start;
    notes.hasFrequency = !sharpnessSource.empty();
    notes.sharpnessCurve = !sharpnessCurve.empty();
    notes.emphasis = amplitude.emphasis.size();
    if (!notes.spans && amplitude.emphasis.empty()) {
        throw InputError(ampPath +
                         ": nothing to render: the amplitude envelope spans no time (a single "
                         "breakpoint, or all on one millisecond) and has no emphasis");
    }
    Clip clip;
    if (notes.spans) {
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
    clip.events.insert(clip.events.end(), amplitude.emphasis.begin(), amplitude.emphasis.end());

    noteMapping(notes, report);
    noteCurveConversion(conversion, "breakpoint", report);
    if (!skipped.empty()) report.warnings.push_back(skipped.warning(path));
    if (!clamped.empty()) report.warnings.push_back(clamped.warning(path));
    return clip;
}

}  // namespace qvx_toolkit
