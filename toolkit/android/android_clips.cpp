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

// Parse problems are thrown as path, line, field and message, so that the user can find the spot
// in the file.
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
