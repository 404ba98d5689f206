#include "android/device/vibrator_make.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "android/core/clip_builder.h"
#include "android/core/perception.h"
#include "android/core/sounds.h"
#include "sim/lab/frequency_map.h"
#include "sim/lab/lab_clip.h"
#include "sim/metrics/envelope.h"
#include "sim/model/actuator_model.h"
#include "sim/simulation.h"
#include "common/number_text.h"
#include "common/constants.h"

namespace qvx_android {

namespace {

using qvx_common::number;

using qvx_common::kPi;
// The level normalisation gives an event whose drive reaches 0.95 Umax.
constexpr double kFullDriveLevel = 0.95;
// Long enough to reach the steady level past the 20 ms fade-in, short
// enough to keep the 101 probes quick.
constexpr int32_t kProbeMs = 200;
constexpr int kMapStepPercent = 1;

MappingLaw lawOf(int32_t freqLo, int32_t freqHi, float sharpLo, float sharpHi, float gain,
                 float exponent) {
    return {double(freqLo), double(freqHi), double(sharpLo), double(sharpHi), double(gain),
            double(exponent)};
}

std::string lawProblem(const MappingLaw &law, const std::string &kind) {
    if (!(law.freqLoHz > 0 && law.freqHiHz > 0) || law.freqLoHz == law.freqHiHz) {
        return kind + " frequencies " + number(law.freqLoHz) + " to " + number(law.freqHiHz) +
               " Hz: must be positive and differ";
    }
    if (!(std::isfinite(law.sharpHi - law.sharpLo) && law.sharpHi != law.sharpLo)) {
        return kind + " sharpness map " + number(law.sharpLo) + " to " + number(law.sharpHi) +
               ": must not be flat";
    }
    if (!(law.gain > 0 && law.exponent < 1 && std::isfinite(law.gain) &&
          std::isfinite(law.exponent))) {
        return kind + " intensity law gain " + number(law.gain) + ", exponent " +
               number(law.exponent) + ": needs a positive gain and an exponent below 1";
    }
    return "";
}

double outputPeak(const std::vector<float> &drive) {
    double peak = 0;
    for (float s : drive) peak = std::max(peak, double{std::fabs(s)});
    return peak;
}

// The shape at which a continuous event at this sharpness reaches the level
// a full-intensity one does: the drive is the shape times a constant below
// the full drive level, which a probe below it measures.
double fullLevelShapeAt(const Vibrator &v, const DevPara &profile, const LmpPara &motor,
                        int32_t sharpness) {
    double probe = 0.2;
    for (int attempt = 0; attempt < 8; ++attempt, probe /= 2) {
        const qvx_clip::Clip c = qvx_clip::clipOfEvent(
            {0, qvx_clip::kTypeContinuous, kProbeMs, static_cast<int32_t>(std::lround(probe * 100)),
             sharpness},
            v.rate);
        const double peak = outputPeak(renderClip(c, profile, motor));
        if (peak >= kFullDriveLevel * (1.0 - 1e-6)) continue;  // still at the full level
        const double shape =
            amplitudeShape(mappedIntensityOf(v.continuousLaw, std::lround(probe * 100) / 100.0));
        if (!(peak > 0 && shape > 0)) return 1.0;
        const double perShape = peak / shape;
        const double full =
            std::min(perShape * amplitudeShape(mappedIntensityOf(v.continuousLaw, 1.0)),
                     kFullDriveLevel);
        return full / perShape;
    }
    return 1.0;
}

std::vector<float> renderSound(const Vibrator &v, Sound s, const DevPara &profile,
                               const LmpPara &motor) {
    Timeline t;
    addSound(v, t, 0, s, 1.0, "tuning");
    Outcome<Clip> clip = finish(v, std::move(t), "tuning");
    return clip.ok() ? renderClip(*clip.value, profile, motor) : std::vector<float>{};
}

struct Response {
    double peakG = 0;
    double frequencyHz = 0;  // of the acceleration where it is above half its peak
};

// What the skin gets: the peak, and the frequency it rings at, which for a
// short transient far from resonance is nearer the motor's than the wave's.
Response respond(const std::vector<float> &drive, const Vibrator &v, const LmpPara &motor) {
    Response r;
    if (drive.empty()) return r;
    const qvx_sim::Trace trace = qvx_sim::simulate(drive, v.rate, motor).trace;
    const std::vector<float> &a = trace.deviceAccelerationG;
    const std::vector<double> envelope = qvx_sim::hilbertEnvelope(a);
    for (float x : a) r.peakG = std::max(r.peakG, double{std::fabs(x)});
    const double high = *std::max_element(envelope.begin(), envelope.end());
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t n = 1; n < a.size() && n < envelope.size(); ++n) {
        if (envelope[n] < 0.5 * high || (a[n - 1] < 0) == (a[n] < 0)) continue;
        const double t = (n - 1 + a[n - 1] / (a[n - 1] - a[n])) / trace.rate;
        if (first < 0) first = t;
        last = t;
        ++crossings;
    }
    if (crossings > 1) r.frequencyHz = (crossings - 1) / (2.0 * (last - first));
    return r;
}

// The threshold at whichever of the sound's nominal frequency and the one it
// rings at is felt less.
double floorG(double nominalHz, const Response &r) {
    const double felt = std::max(clearlyFeltG(nominalHz),
                                 r.frequencyHz > 0 ? clearlyFeltG(r.frequencyHz) : 0.0);
    return felt * std::pow(10.0, kFloorMarginDb / 20.0);
}

// A crisp sound is felt well when its full level lies this far above its
// floor: room for the scale to mean something.
constexpr double kCrispRoomDb = 6.0;

// The highest sharpness at which a full-intensity click is felt well; where
// none is, the one felt best. Crisp sounds never go below 0.3, so that they
// stay above the low ones.
double crispSharpness(Vibrator &v, const DevPara &profile, const LmpPara &motor) {
    SoundLevel &click = v.sounds[static_cast<int>(Sound::click)];
    double best = 1.0, bestRatio = -1.0;
    for (int tenth = 10; tenth >= 3; --tenth) {
        click.sharpness = tenth / 10.0;
        click.fullIntensity = 1.0;
        const double f = frequencyOfSharpness(v.transientLaw, click.sharpness);
        const Response r = respond(renderSound(v, Sound::click, profile, motor), v, motor);
        const double ratio = r.peakG / floorG(f, r);
        if (ratio >= std::pow(10.0, kCrispRoomDb / 20.0)) return click.sharpness;
        if (ratio > bestRatio) bestRatio = ratio, best = click.sharpness;
    }
    return best;
}

// The rendered length, the simulated peak and the floor's share of it, at
// the sound's full level as chosen.
void measureLength(Vibrator &v, Sound s, const DevPara &profile, const LmpPara &motor) {
    SoundLevel &level = v.sounds[static_cast<int>(s)];
    const std::vector<float> drive = renderSound(v, s, profile, motor);
    std::size_t last = 0;
    for (std::size_t n = 0; n < drive.size(); ++n) {
        if (drive[n] != 0.0f) last = n + 1;
    }
    level.durationMs = static_cast<int32_t>(std::ceil(last * 1000.0 / v.rate));
    const Response full = respond(drive, v, motor);
    level.fullPeakG = full.peakG;
    level.floorShare =
        full.peakG > 0 ? std::min(1.0, floorG(level.frequencyHz, full) / full.peakG) : 1.0;
}

void measureSound(Vibrator &v, Sound s, double crisp, const DevPara &profile,
                  const LmpPara &motor) {
    const SoundRecipe &r = recipeOf(s);
    SoundLevel &level = v.sounds[static_cast<int>(s)];
    if (r.continuous) {
        const auto loudest = std::max_element(
            r.envelope.begin(), r.envelope.end(),
            [](const RecipePoint &a, const RecipePoint &b) { return a.amplitude < b.amplitude; });
        level.frequencyHz = std::clamp(loudest->frequencyShare * v.strongestFrequencyHz,
                                       mapLowestHz(v), mapHighestHz(v));
    } else {
        switch (r.transient.pitch) {
            case Pitch::crisp: level.sharpness = crisp; break;
            case Pitch::belowCrisp: level.sharpness = 0.7 * crisp; break;
            case Pitch::halfCrisp: level.sharpness = 0.5 * crisp; break;
            case Pitch::lowest: level.sharpness = 0.0; break;
        }
        level.frequencyHz = frequencyOfSharpness(v.transientLaw, level.sharpness);
        // Its share of a full-intensity event, raised where that would not be
        // felt well: the output is proportional to the mapped intensity.
        level.fullIntensity = 1.0;
        const Response full = respond(renderSound(v, s, profile, motor), v, motor);
        const double m1 = mappedIntensityOf(v.transientLaw, 1.0);
        const double wanted =
            std::max(r.transient.share,
                     full.peakG > 0 ? floorG(level.frequencyHz, full) * 2.0 / full.peakG : 1.0);
        level.fullIntensity = intensityFor(v.transientLaw, std::min(1.0, wanted) * m1);
    }
    measureLength(v, s, profile, motor);
}

// A crisp transient kept a noticeable step (and half a decibel, for the
// simulation's rounding) below the one above it in the documented order,
// but never within a step of its own floor: where the motor leaves no room,
// as far apart as it stays felt (and indistinctSounds says so).
void keepBelow(Vibrator &v, Sound upper, Sound lower, const DevPara &profile,
               const LmpPara &motor) {
    SoundLevel &level = v.sounds[static_cast<int>(lower)];
    const double ceiling = v.sounds[static_cast<int>(upper)].fullPeakG *
                           std::pow(10.0, -(kDiscriminationDb + 0.5) / 20.0);
    if (!(level.fullPeakG > ceiling)) return;
    const Response now = respond(renderSound(v, lower, profile, motor), v, motor);
    // A noticeable step above the floor at least, so that the strengths and
    // scales below full still differ.
    const double target = std::max(
        ceiling, floorG(level.frequencyHz, now) * std::pow(10.0, kDiscriminationDb / 20.0));
    if (!(target < level.fullPeakG)) return;
    // The peak rises with the intensity, not always in proportion (the
    // motor's drive cap): bisected on the simulated peak.
    double below = 0.0, above = level.fullIntensity;
    for (int i = 0; i < 12; ++i) {
        level.fullIntensity = 0.5 * (below + above);
        const double peak = respond(renderSound(v, lower, profile, motor), v, motor).peakG;
        (peak > target ? above : below) = level.fullIntensity;
    }
    level.fullIntensity = below;
    measureLength(v, lower, profile, motor);
}

// The shortest rise from rest to full level at the strongest frequency
// (where the map's level is the library's full drive) that settles where a
// slow rise does, within 1 %; 0 when the shortest point PWLE takes does.
double fullAttackMs(const Vibrator &v, const DevPara &profile, const LmpPara &motor) {
    const double f = v.strongestFrequencyHz;
    auto settled = [&](double riseMs) {
        Timeline t;
        if (!addEnvelope(v, t, 0, {{0, 0, f}, {riseMs, 1, f}, {riseMs + 300, 1, f}}, "attack").ok())
            return 0.0;
        const Outcome<Clip> clip = finish(v, std::move(t), "attack");
        if (!clip.ok()) return 0.0;
        const qvx_sim::Trace trace =
            qvx_sim::simulate(renderClip(*clip.value, profile, motor), v.rate, motor).trace;
        double peak = 0;
        for (std::size_t n = static_cast<std::size_t>((riseMs + 150) * trace.rate / 1000);
             n < trace.deviceAccelerationG.size() &&
             n < static_cast<std::size_t>((riseMs + 280) * trace.rate / 1000);
             ++n)
            peak = std::max(peak, double{std::fabs(trace.deviceAccelerationG[n])});
        return peak;
    };
    const double slow = settled(150);
    const double shortest = v.limits.pwleV2PrimitiveDurationMinMs;
    if (settled(shortest) >= 0.99 * slow) return 0;
    for (double ms : {20.0, 25.0, 30.0, 40.0, 50.0, 60.0, 80.0, 100.0}) {
        if (ms > shortest && settled(ms) >= 0.99 * slow) return ms;
    }
    return 150;
}

}  // namespace

std::vector<float> renderClip(const qvx_clip::Clip &clip, const DevPara &profile, const LmpPara &motor) {
    return qvx_sim::renderThroughLibrary(clip, profile, motor);
}

Outcome<Vibrator> makeVibrator(const DevPara &profile, const LmpPara &motor,
                               const VibratorOptions &options) {
    using R = Outcome<Vibrator>;
    Vibrator v;
    v.rate = options.rate;
    if (v.rate < 8000 || v.rate > 192000) {
        return R::refused(RefusalKind::illegalArgument, "rate",
                          "rate " + std::to_string(v.rate) + " Hz: valid range 8000 to 192000");
    }
    v.continuousLaw = lawOf(profile.contFreqLo, profile.contFreqHi, profile.contSharpLo,
                            profile.contSharpHi, profile.contIntsyGain, profile.contIntsyExp);
    v.transientLaw = lawOf(profile.transFreqLo, profile.transFreqHi, profile.transSharpLo,
                           profile.transSharpHi, profile.transIntsyGain, profile.transIntsyExp);
    for (const auto &[law, kind] : {std::pair{v.continuousLaw, "continuous"},
                                    std::pair{v.transientLaw, "transient"}}) {
        const std::string problem = lawProblem(law, kind);
        if (!problem.empty()) return R::refused(RefusalKind::illegalArgument, "profile", problem);
    }
    const std::string motorProblem = qvx_sim::motorModelProblem(motor);
    if (!motorProblem.empty()) {
        return R::refused(RefusalKind::illegalArgument, "motor", motorProblem);
    }
    try {
        qvx_sim::FrequencyMapOptions mapOptions;
        mapOptions.rate = v.rate;
        mapOptions.sharpnessStepPercent = options.mapStepPercent;
        for (const qvx_sim::FrequencyMapPoint &p : qvx_sim::frequencyMap(profile, motor, mapOptions)) {
            v.frequencyToOutputAccelerationMap.push_back(
                {static_cast<float>(p.frequencyHz), static_cast<float>(p.maxOutputAccelerationG)});
        }
    } catch (const std::invalid_argument &e) {
        return R::refused(RefusalKind::illegalArgument, "motor", e.what());
    }
    if (v.frequencyToOutputAccelerationMap.size() < 2 || !(mapMaxAccelerationG(v) > 0)) {
        return R::refused(RefusalKind::illegalArgument, "profile",
                          "the device reaches no acceleration at any continuous frequency");
    }
    for (const auto &e : v.frequencyToOutputAccelerationMap) {
        if (e.maxOutputAccelerationGs == mapMaxAccelerationG(v)) v.strongestFrequencyHz = e.frequencyHz;
    }
    for (int32_t s = 0; s <= 100; ++s) {
        v.fullLevelShape[static_cast<std::size_t>(s)] = fullLevelShapeAt(v, profile, motor, s);
    }

    const double lowHz = mapLowestHz(v), highHz = mapHighestHz(v);
    // Two periods at the lowest frequency: the shortest point the library
    // always plays.
    v.limits.pwleV2PrimitiveDurationMinMs =
        std::min(20, static_cast<int32_t>(std::ceil(2000.0 / lowHz)));
    const double crisp = crispSharpness(v, profile, motor);
    for (int s = 0; s < kSoundCount; ++s) {
        measureSound(v, static_cast<Sound>(s), crisp, profile, motor);
    }
    keepBelow(v, Sound::click, Sound::lightTick, profile, motor);
    keepBelow(v, Sound::lightTick, Sound::textureTick, profile, motor);
    v.fullAttackMs = fullAttackMs(v, profile, motor);

    const qvx_sim::ActuatorModel model = qvx_sim::modelOf(motor);
    v.resonantFrequencyHz = static_cast<float>(qvx_sim::resonanceHz(model));
    // Q = w0 / (2 sigma), sigma the free decay rate with the coil held by the drive.
    v.qFactor = static_cast<float>(kPi * v.resonantFrequencyHz / qvx_sim::freeDecayRate(model));

    v.frequencyMinimumHz = static_cast<float>(lowHz);
    const int entries = std::max(2, options.bandwidthMapEntries);
    v.frequencyResolutionHz = static_cast<float>((highHz - lowHz) / (entries - 1));
    for (int i = 0; i < entries; ++i) {
        const double f = std::min(highHz, lowHz + i * double{v.frequencyResolutionHz});
        v.bandwidthAmplitudeMap.push_back(
            static_cast<float>(mapAccelerationG(v, f) / mapMaxAccelerationG(v)));
    }
    v.capabilities = CAP_ON_CALLBACK | CAP_PERFORM_CALLBACK | CAP_AMPLITUDE_CONTROL |
                     CAP_COMPOSE_EFFECTS | CAP_GET_RESONANT_FREQUENCY | CAP_GET_Q_FACTOR |
                     CAP_FREQUENCY_CONTROL | CAP_COMPOSE_PWLE_EFFECTS |
                     CAP_COMPOSE_PWLE_EFFECTS_V2;
    return R::of(std::move(v));
}

}  // namespace qvx_android
