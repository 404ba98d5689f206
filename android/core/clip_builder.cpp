#include "android/core/clip_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "common/number_text.h"
#include "common/constants.h"

namespace qvx_android {

namespace {

// Messages quote a value as it was typed, to six digits.
constexpr int kQuotedDigits = 6;

using qvx_common::kPi;
// Envelopes are sampled this often where they change: the library ramps
// intensity and sharpness linearly between curve points, but acceleration
// follows the amplitude law's quarter cosine of intensity and frequency the
// exponential of sharpness, so a long ramp in either is cut into short ones.
constexpr double kEnvelopeStepMs = 5.0;

int32_t percentOf(double fraction) {
    return static_cast<int32_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100.0));
}

// Rounded up so that a level is never less than asked (a floor stays felt).
int32_t percentAtLeast(double fraction) {
    // The tiny subtraction absorbs floating-point noise: 0.07 * 100 comes out just above 7 and
    // would otherwise round up to 8.
    return static_cast<int32_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * 100.0 - 1e-9));
}

struct Sample {
    int32_t timeMs;
    int32_t intensityPercent;
    int32_t sharpnessPercent;
};

// Works back from the wanted acceleration to the library's units. The amplitude is scaled by the
// full-level shape at this sharpness, the cosine law is undone, and intensityFor then undoes the
// power law. A shape of 0.5 gives acos(0.5) * 2 / pi = 0.667 as mapped intensity. The rounded
// sharpness is the index into fullLevelShape, which therefore needs entries for 0 to 100.
Sample sampleAt(const Vibrator &v, double timeMs, double amplitude, double frequencyHz) {
    const double s = sharpnessForFrequency(v.continuousLaw, frequencyHz);
    const int32_t sharpness = percentOf(s);
    const double shape = std::clamp(amplitude, 0.0, 1.0) * v.fullLevelShape[sharpness];
    // The amplitude law's inverse: shape = 1 - cos(m pi / 2).
    const double mapped = shape > 0.0 ? std::acos(1.0 - std::min(shape, 1.0)) * 2.0 / kPi : 0.0;
    return {static_cast<int32_t>(std::lround(timeMs)),
            percentOf(intensityFor(v.continuousLaw, mapped)), sharpness};
}

}  // namespace

double mappedIntensityOf(const MappingLaw &law, double i) {
    return i > 0.0 ? law.gain * std::pow(i, 1.0 - law.exponent) : 0.0;
}

double intensityFor(const MappingLaw &law, double m) {
    if (!(m > 0.0) || !(law.gain > 0.0) || !(law.exponent < 1.0)) return 0.0;
    return std::clamp(std::pow(m / law.gain, 1.0 / (1.0 - law.exponent)), 0.0, 1.0);
}

// Equal steps of sharpness multiply the frequency by equal factors: from 50 to 200 Hz with sharpLo
// 0 and sharpHi 1, sharpness 0.5 gives 100 Hz. The sign of s is ignored.
double frequencyOfSharpness(const MappingLaw &law, double s) {
    const double mapped = (law.sharpHi - law.sharpLo) * std::fabs(s) + law.sharpLo;
    return law.freqLoHz * std::exp(std::log(law.freqHiHz / law.freqLoHz) * mapped);
}

// The result may lie outside 0 to 1; percentOf clamps it. The law's two frequencies must differ,
// and so must its two sharpness limits, or this divides by zero.
double sharpnessForFrequency(const MappingLaw &law, double f) {
    const double mapped = std::log(f / law.freqLoHz) / std::log(law.freqHiHz / law.freqLoHz);
    return (mapped - law.sharpLo) / (law.sharpHi - law.sharpLo);
}

// One period rounded up, plus 1 ms: 150 Hz takes 6.67 ms and gives 8, and 200 Hz takes exactly 5
// and gives 6.
int32_t shortestEnvelopeMs(double frequencyHz) {
    return static_cast<int32_t>(std::ceil(1000.0 / frequencyHz)) + 1;
}

// sampleAt holds the inverse of this formula, so the two have to change together.
double amplitudeShape(double m) { return 1.0 - std::cos(m * kPi / 2.0); }

void addTransient(const Vibrator &v, Timeline &t, int32_t startMs, int32_t classDurationMs,
                  double sharpness, double mappedIntensity, int32_t playedMs) {
    ClipEvent e;
    e.start = startMs;
    e.type = qvx_clip::kTypeTransient;
    e.duration = classDurationMs;
    e.intensity = percentAtLeast(intensityFor(v.transientLaw, mappedIntensity));
    e.sharpness = percentOf(sharpness);
    t.clip.events.push_back(e);
    t.clip.playedMs = std::max(t.clip.playedMs, startMs + playedMs);
    t.endMs = std::max(t.endMs, startMs + playedMs);
}

Outcome<bool> addEnvelope(const Vibrator &v, Timeline &t, int32_t startMs,
                          const std::vector<EnvelopePoint> &points, const std::string &field) {
    using R = Outcome<bool>;
    const double lowHz = mapLowestHz(v), highHz = mapHighestHz(v);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const EnvelopePoint &p = points[i];
        const std::string where = field + "[" + std::to_string(i) + "]";
        if (!(p.amplitude >= 0.0 && p.amplitude <= 1.0)) {
            return R::refused(RefusalKind::illegalArgument, where + ".amplitude",
                              "amplitude " + qvx_common::number(p.amplitude, kQuotedDigits) + ": valid range 0 to 1");
        }
        // A hundredth of a hertz: the library's own rounding of frequencies.
        if (!(p.frequencyHz >= lowHz - 0.01 && p.frequencyHz <= highHz + 0.01)) {
            return R::refused(RefusalKind::illegalArgument, where + ".frequency",
                              "frequency " + qvx_common::number(p.frequencyHz, kQuotedDigits) + " Hz: the device plays " +
                                  qvx_common::number(lowHz, kQuotedDigits) + " to " + qvx_common::number(highHz, kQuotedDigits) + " Hz");
        }
        if (!(p.timeMs >= (i == 0 ? 0.0 : points[i - 1].timeMs)) || !std::isfinite(p.timeMs)) {
            return R::refused(RefusalKind::illegalArgument, where + ".time",
                              "time " + qvx_common::number(p.timeMs, kQuotedDigits) + " ms: points must not go back");
        }
    }
    if (points.empty()) {
        return R::refused(RefusalKind::illegalArgument, field, "an envelope needs a point");
    }
    const int32_t durationMs = static_cast<int32_t>(std::lround(points.back().timeMs));
    std::vector<Sample> samples;
    auto push = [&](const Sample &s) {
        if (!samples.empty() && samples.back().timeMs == s.timeMs) {
            samples.back() = s;  // a step: the later value holds from this ms
        } else {
            samples.push_back(s);
        }
    };
    push(sampleAt(v, 0.0, points[0].amplitude, points[0].frequencyHz));
    for (std::size_t i = 1; i < points.size(); ++i) {
        const EnvelopePoint &a = points[i - 1], &b = points[i];
        const bool changes = a.amplitude != b.amplitude || a.frequencyHz != b.frequencyHz;
        const int steps =
            changes ? std::max(1, static_cast<int>(std::ceil((b.timeMs - a.timeMs) / kEnvelopeStepMs)))
                    : 1;
        for (int k = 1; k <= steps; ++k) {
            const double r = static_cast<double>(k) / steps;
            push(sampleAt(v, a.timeMs + r * (b.timeMs - a.timeMs),
                          a.amplitude + r * (b.amplitude - a.amplitude),
                          a.frequencyHz + r * (b.frequencyHz - a.frequencyHz)));
        }
    }

    ClipEvent e;
    e.start = startMs;
    e.type = qvx_clip::kTypeContinuous;
    e.duration = durationMs;
    e.intensity = 100;
    e.sharpness = 0;
    std::vector<Curve> intensityPieces, sharpnessPieces;
    auto constant = [&](int32_t Sample::*field) {
        return std::all_of(samples.begin(), samples.end(),
                           [&](const Sample &s) { return s.*field == samples[0].*field; });
    };
    // A constant value needs no curve: the event carries it.
    if (constant(&Sample::intensityPercent) || samples.size() < 2) {
        e.intensity = samples[0].intensityPercent;
    } else {
        Curve c;
        for (const Sample &s : samples) c.push_back({startMs + s.timeMs, s.intensityPercent});
        intensityPieces = splitCurve(c);
    }
    if (constant(&Sample::sharpnessPercent) || samples.size() < 2) {
        e.sharpness = samples[0].sharpnessPercent;
    } else {
        Curve c;
        for (const Sample &s : samples) c.push_back({startMs + s.timeMs, s.sharpnessPercent});
        sharpnessPieces = splitCurve(c);
    }
    // The library refuses a continuous event shorter than one period of the
    // frequency of its own sharpness (curves act only after that check).
    const double ownHz = frequencyOfSharpness(v.continuousLaw, e.sharpness / 100.0);
    const int32_t shortestMs = shortestEnvelopeMs(ownHz);
    if (durationMs < shortestMs) {
        return R::refused(RefusalKind::illegalArgument, field,
                          "lasts " + std::to_string(durationMs) + " ms: the device needs at least " +
                              std::to_string(shortestMs) + " ms to play one period");
    }
    t.clip.intensityCurves.insert(t.clip.intensityCurves.end(), intensityPieces.begin(),
                                  intensityPieces.end());
    t.clip.sharpnessCurves.insert(t.clip.sharpnessCurves.end(), sharpnessPieces.begin(),
                                  sharpnessPieces.end());
    t.clip.events.push_back(e);
    t.clip.playedMs = std::max(t.clip.playedMs, startMs + durationMs);
    t.endMs = std::max(t.endMs, startMs + durationMs);
    return R::of(true);
}

Outcome<Clip> finish(const Vibrator &v, Timeline t, const std::string &field) {
    const int64_t total = qvx_clip::clipLengthForEvents(t.clip);
    if (total > kMaxClipMs) {
        return Outcome<Clip>::refused(RefusalKind::illegalArgument, field,
                                      "lasts " + std::to_string(total) +
                                          " ms: the device plays at most " +
                                          std::to_string(kMaxClipMs) + " ms at once");
    }
    t.clip.totalTime = static_cast<int32_t>(total);
    t.clip.fs = v.rate;
    return Outcome<Clip>::of(std::move(t.clip));
}

}  // namespace qvx_android
