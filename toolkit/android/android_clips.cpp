#include "toolkit/android/android_clips.h"

#include "android/device/vibrator_record.h"
#include "toolkit/android/built_in/embedded_vibrator.h"

#include <algorithm>
#include <cmath>

#include "toolkit/clip/input_error.h"
#include "android/core/calls.h"
#include "android/core/clip_builder.h"
#include "android/core/composition_text.h"
#include "android/device/vibrator_make.h"
#include "android/hal/vibrator_names.h"
#include "toolkit/log/log_capture.h"
#include "android/xml/vibration_clip.h"
#include "android/xml/vibration_document.h"

namespace qvx_toolkit {

namespace {

// Events named as a user finds them in the file: kind and start.
std::string eventList(const std::vector<ClipEvent> &events) {
    constexpr std::size_t kListed = 5;
    std::string s;
    for (std::size_t i = 0; i < events.size() && i < kListed; ++i) {
        const ClipEvent &e = events[i];
        s += (i > 0 ? ", " : "") + std::string(isContinuousType(e.type) ? "continuous event"
                                               : e.type == kTypeFixedWave ? "fixed-wave event"
                                                                          : "transient") +
             " at " + std::to_string(e.start) + " ms";
    }
    if (events.size() > kListed) s += " and " + std::to_string(events.size() - kListed) + " more";
    return s;
}

qvx_android::VibrationDocument readDocument(const std::string &path, const std::string &text) {
    const qvx_android::XmlReading r = qvx_android::readVibrationXml(text);
    if (!r.document) {
        throw InputError(path + ":" + std::to_string(r.problem.line) + ": " + r.problem.field +
                         ": " + r.problem.message);
    }
    return *r.document;
}

}  // namespace

bool looksLikeAndroidVibrationText(const std::string &text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && text[first] == '<' &&
           qvx_android::looksLikeVibrationXml(text);
}

qvx_android::Vibrator vibratorFor(const DevPara &profile, const LmpPara &motor, int32_t rate) {
    // The built-in device at the native rate was measured by the build.
    const qvx_android::Outcome<qvx_android::Vibrator> built =
        qvx_android::loadVibratorRecord(kEmbeddedVibrator, kEmbeddedVibratorBytes,
                                        qvx_android::recordKeyOf(profile, motor, rate));
    if (built.ok()) return *built.value;
    qvx_android::VibratorOptions options;
    options.rate = rate;
    // The measuring renders would otherwise pile their log lines into the
    // capture of whatever is rendered next.
    logCaptureBegin(false);
    const qvx_android::Outcome<qvx_android::Vibrator> v =
        qvx_android::makeVibrator(profile, motor, options);
    logCaptureEnd();
    if (!v.ok()) throw InputError(v.refusal.field + ": " + v.refusal.message);
    return *v.value;
}

Clip loadAndroidClip(const std::string &path, const qvx_android::Vibrator &v,
                     const ClipOptions &options, ImportReport &report) {
    return androidClipOfText(path, readFileBytes(path), v, options, report);
}

Clip androidClipOfText(const std::string &path, const std::string &text,
                       const qvx_android::Vibrator &v, const ClipOptions &options,
                       ImportReport &report) {
    const qvx_android::VibrationDocument d = readDocument(path, text);
    report.format = d.format == qvx_android::VibrationFormat::hapticPatternV2
                        ? "Android haptic file v2"
                        : "Android vibration XML";
    const qvx_android::DocumentPlaying played = qvx_android::clipOfDocument(v, d);
    if (!played.played) {
        throw InputError(path + ":" + std::to_string(played.problem.line) + ": " +
                         played.problem.field + ": " + played.problem.message);
    }
    report.notes = played.played->notes;
    Clip clip = played.played->clip;  // the shared record, less the service's played length
    if (!options.rate) clip.fs = v.rate;
    finishClip(clip, path, options, report);
    return clip;
}

Clip androidCompositionClip(const std::string &text, const qvx_android::Vibrator &v,
                            const ClipOptions &options, ImportReport &report) {
    const auto composite = qvx_android::parseComposition(text);
    if (!composite.ok()) {
        throw InputError("--android: " + composite.refusal.field + ": " + composite.refusal.message);
    }
    const auto clip = qvx_android::compose(v, *composite.value);
    if (!clip.ok()) {
        throw InputError("--android: " + clip.refusal.field + ": " + clip.refusal.message);
    }
    report.format = "Android composition";
    report.notes.push_back("composition " + qvx_android::compositionText(*composite.value) +
                           ": plays " + std::to_string(clip.value->playedMs) + " ms");
    Clip c = *clip.value;
    if (!options.rate) c.fs = v.rate;
    finishClip(c, "--android", options, report);
    return c;
}

std::string androidXmlRewritten(const std::string &path, const std::string &text) {
    return qvx_android::writeVibrationXml(readDocument(path, text));
}

std::string clipAsHapticFileV2(const Clip &clip, const qvx_android::Vibrator &v,
                               ImportReport &report) {
    using namespace qvx_android;
    VibrationDocument d;
    d.format = VibrationFormat::hapticPatternV2;
    std::vector<ClipEvent> events = clip.events;
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent &a, const ClipEvent &b) { return a.start < b.start; });
    // Where the file's reader takes the last event written to end: a preset
    // plays for its duration on this device.
    int64_t previousEnd = 0;
    bool first = true;
    std::vector<ClipEvent> dropped, negative, presets;
    std::size_t curved = 0;
    for (const ClipEvent &e : events) {
        if ((!first && e.start < previousEnd) || e.type == kTypeFixedWave) {
            dropped.push_back(e);  // the format's events neither overlap nor share a start
            continue;
        }
        first = false;
        if (e.intensity < 0) negative.push_back(e);
        HapticEvent h;
        h.startTimeMillis = e.start;
        const double intensity = std::min(1.0, std::abs(e.intensity) / 100.0);
        const double sharpness = std::min(1.0, std::abs(e.sharpness) / 100.0);
        if (isContinuousType(e.type)) {
            // The event sampled where its curves change, each sample the
            // level the library gives that intensity as a share of the full
            // level at that sharpness (the map's), at that frequency.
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
            auto pointAt = [&](int64_t t) {
                const double i = std::fabs(valueAt(clip.intensityCurves, t, e.intensity / 100.0, true));
                const double sh = std::fabs(valueAt(clip.sharpnessCurves, t, e.sharpness / 100.0, false));
                const std::size_t pct = static_cast<std::size_t>(std::lround(sh * 100));
                const double full = v.fullLevelShape[pct] > 0 ? v.fullLevelShape[pct] : 1.0;
                const double amplitude =
                    std::min(1.0, amplitudeShape(mappedIntensityOf(v.continuousLaw, i)) / full);
                const double hz =
                    std::round(frequencyOfSharpness(v.continuousLaw, pct / 100.0) * 100.0) / 100.0;
                return std::pair{amplitude, hz};
            };
            if (!clip.intensityCurves.empty() || !clip.sharpnessCurves.empty()) ++curved;
            h.part.kind = PartKind::envelope;
            const auto [a0, f0] = pointAt(from + 1);  // curves act strictly inside their span
            h.part.envelope.initial = f0;
            // Envelopes start from rest: reach the first level in 1 ms (the
            // library fades every continuous event in over 20 ms anyway).
            h.part.envelope.points.push_back({a0, f0, 1, 0});
            for (std::size_t k = 1; k < times.size(); ++k) {
                const auto [a, f] = pointAt(times[k] == to ? to - 1 : times[k]);
                const int64_t d = times[k] - times[k - 1] - (k == 1 ? 1 : 0);
                if (d > 0) h.part.envelope.points.push_back({a, f, d, 0});
            }
            previousEnd = to;
        } else {
            PrimitiveEntry p;
            p.primitive = sharpness < 0.34   ? CompositePrimitive::LOW_TICK
                          : sharpness < 0.67 ? CompositePrimitive::LIGHT_TICK
                                             : CompositePrimitive::CLICK;
            p.scale = static_cast<float>(intensity);
            presets.push_back(e);
            h.part.kind = PartKind::primitives;
            h.part.primitives.push_back(p);
            const Outcome<int32_t> lasts = getPrimitiveDuration(v, p.primitive);
            previousEnd = int64_t{e.start} + std::max(1, lasts.ok() ? *lasts.value : 1);
        }
        d.events.push_back(h);
    }
    if (d.events.empty()) throw InputError("the clip has no event the haptic file can hold");
    if (!presets.empty()) {
        report.warnings.push_back("transients written as the preset nearest their sharpness "
                                  "(LOW_TICK, TICK, CLICK), scaled by intensity: " +
                                  eventList(presets));
    }
    if (!dropped.empty()) {
        report.warnings.push_back(
            "not written, overlapping an earlier event as it plays on this device (the file's "
            "events must not overlap): " + eventList(dropped));
    }
    if (!negative.empty()) {
        report.warnings.push_back(
            "negative intensity written as its magnitude (the file has no polarity): " +
            eventList(negative));
    }
    if (curved) {
        report.notes.push_back(std::to_string(curved) +
                               " continuous event(s) under curves written as envelopes through "
                               "the curves' points");
    }
    return writeVibrationXml(d);
}

const char *crispEffectName(qvx_android::Sound s) {
    switch (s) {
        case qvx_android::Sound::lightTick: return "TICK";
        case qvx_android::Sound::textureTick: return "TEXTURE_TICK";
        default: return qvx_android::soundName(s);
    }
}

json androidInfoJson(const qvx_android::Vibrator &v) {
    using namespace qvx_android;
    json j;
    j["capabilities"] = v.capabilities;
    j["resonantFrequencyHz"] = v.resonantFrequencyHz;
    j["qFactor"] = v.qFactor;
    json effects = json::array(), primitives = json::array();
    for (Effect e : getSupportedEffects(v)) effects.push_back(effectName(e));
    json durations = json::object();
    for (CompositePrimitive p : getSupportedPrimitives(v)) {
        primitives.push_back(primitiveName(p));
        durations[primitiveName(p)] = *getPrimitiveDuration(v, p).value;
    }
    j["supportedEffects"] = effects;
    j["supportedPrimitives"] = primitives;
    j["primitiveDurationsMs"] = durations;
    j["compositionDelayMaxMs"] = v.limits.compositionDelayMaxMs;
    j["compositionSizeMax"] = v.limits.compositionSizeMax;
    j["frequencyMinimumHz"] = v.frequencyMinimumHz;
    j["frequencyResolutionHz"] = v.frequencyResolutionHz;
    j["bandwidthAmplitudeMap"] = v.bandwidthAmplitudeMap;
    j["supportedBraking"] = json::array({"NONE"});
    j["pwlePrimitiveDurationMaxMs"] = v.limits.pwlePrimitiveDurationMaxMs;
    j["pwleCompositionSizeMax"] = v.limits.pwleCompositionSizeMax;
    json map = json::array();
    for (const FrequencyAccelerationMapEntry &e : v.frequencyToOutputAccelerationMap) {
        map.push_back({{"frequencyHz", e.frequencyHz},
                       {"maxOutputAccelerationGs", e.maxOutputAccelerationGs}});
    }
    j["frequencyToOutputAccelerationMap"] = map;
    j["pwleV2PrimitiveDurationMinMillis"] = v.limits.pwleV2PrimitiveDurationMinMs;
    j["pwleV2PrimitiveDurationMaxMillis"] = v.limits.pwleV2PrimitiveDurationMaxMs;
    j["pwleV2CompositionSizeMax"] = v.limits.pwleV2CompositionSizeMax;
    j["outputRateHz"] = v.rate;
    // Not one of the interface's answers: where this motor cannot keep the
    // documented order of the crisp effects a noticeable step apart.
    json indistinct = json::array();
    for (const auto &[stronger, weaker] : indistinctSounds(v)) {
        const double upper = v.sounds[static_cast<int>(stronger)].fullPeakG;
        const double lower = v.sounds[static_cast<int>(weaker)].fullPeakG;
        indistinct.push_back({{"stronger", crispEffectName(stronger)},
                              {"weaker", crispEffectName(weaker)},
                              {"apartDb", upper > 0 && lower > 0 ? 20.0 * std::log10(upper / lower) : 0.0}});
    }
    j["indistinctEffects"] = indistinct;
    return j;
}

}  // namespace qvx_toolkit
