// From a sound to a clip, in the order a designer would work: listen to the
// band asked for, find the onsets (transients), then follow the level and
// brightness where the sound is sustained (continuous events with curves).
#include "toolkit/audio/clip_from_audio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "toolkit/audio/band_filter.h"
#include "toolkit/audio/curve_thinning.h"
#include "toolkit/audio/hit_finder.h"
#include "toolkit/audio/onset_detection.h"
#include "toolkit/audio/sound_envelope.h"
#include "toolkit/audio/sound_frames.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/formats/clip_load.h"

namespace qvx_toolkit {

namespace {

double toDb(double level) { return 20.0 * std::log10(level); }

std::string bandText(const AudioClipOptions &o) {
    if (o.bandLowHz == 0 && o.bandHighHz == 0) return "";
    return " in the band " + formatNumber(o.bandLowHz) + "-" +
           (o.bandHighHz > 0 ? formatNumber(o.bandHighHz) : std::string("")) + " Hz";
}

// Sharpness 0..100 % from a spectral centroid: logarithmic between the ends
// of the range, which a band narrows.
struct SharpnessScale {
    double lowHz, highHz;
    explicit SharpnessScale(const AudioClipOptions &o) {
        // The same scale at every rate: a sound at 8 kHz holds nothing above
        // 4 kHz, and its sharpness reads as it would at 48 kHz.
        lowHz = std::max(kSharpnessLowHz, o.bandLowHz);
        highHz = kSharpnessHighHz;
        if (o.bandHighHz > 0) highHz = std::min(highHz, o.bandHighHz);
    }
    double percent(double centroidHz) const {
        if (!(highHz > lowHz * 1.01)) return 50.0;  // a band too narrow to tell
        const double s = 100.0 * std::log(centroidHz / lowHz) / std::log(highHz / lowHz);
        return std::clamp(s, 0.0, 100.0);
    }
};

// Moving average over the `frames` frames up to and including each (any
// real width, the earliest frame weighted by the fraction it covers; at the
// start, what lies inside the sound): the level a meter shows, of the sound
// just heard. Designers' envelopes lag the sound so (by 2-4 ms on the shared
// pairs, half a 5-10 ms window), and the window adds no rise ahead of the
// sound's own.
std::vector<double> smooth(const std::vector<double> &v, double frames) {
    if (frames <= 1 || v.empty()) return v;
    const auto reach = static_cast<std::size_t>(std::ceil(frames)) - 1;
    std::vector<double> weight(reach + 1);
    for (std::size_t j = 0; j <= reach; ++j) weight[j] = std::clamp(frames - static_cast<double>(j), 0.0, 1.0);
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        double sum = 0, total = 0;
        for (std::size_t j = 0; j <= reach && j <= i; ++j) {
            sum += v[i - j] * weight[j];
            total += weight[j];
        }
        out[i] = sum / total;
    }
    return out;
}

struct Run {
    std::size_t first, last;  // frames, inclusive
};

// Frames whose smoothed level clears `gate` without a break, kept when they
// hold kMinSustainMs above `openGate` without a break. A dip under the gate
// ends a part: bridged, a train of clicks would read as one sustained buzz.
std::vector<Run> sustainedRuns(const std::vector<double> &level, double gate, double openGate, double frameMs) {
    std::vector<Run> runs;
    std::vector<std::size_t> open;  // the longest stretch above openGate in each run
    std::size_t streak = 0;
    for (std::size_t f = 0; f < level.size(); ++f) {
        if (level[f] < gate) continue;
        if (runs.empty() || runs.back().last + 1 != f) {
            runs.push_back({f, f});
            open.push_back(0);
            streak = 0;
        }
        runs.back().last = f;
        streak = level[f] >= openGate ? streak + 1 : 0;
        open.back() = std::max(open.back(), streak);
    }
    std::vector<Run> kept;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (static_cast<double>(open[i]) * frameMs >= kMinSustainMs) kept.push_back(runs[i]);
    }
    return kept;
}

struct Analysis {
    const std::vector<float> &samples;
    const std::vector<float> &energy;  // analytic, per sample
    int32_t rate;
    const AudioClipOptions &options;
    const std::string &name;
    SharpnessScale scale;
};

// Percent of intensity for a hit's linear level against the loudest hit's:
// the output (a .haptic amplitude, the intensity squared) follows the
// hit's loudness, the level to kHitLoudnessExponent.
int32_t hitIntensityPercent(double level, double reference) {
    const double output = std::pow(level / reference, kHitLoudnessExponent);
    return static_cast<int32_t>(std::clamp(std::lround(100.0 * std::sqrt(output)), 1L, 100L));
}

// Percent of intensity for a smoothed level against the loudest: the output
// (the intensity squared) is the level ratio to the power `law`.
double intensityValue(double level, double reference, double law) {
    return 100.0 * std::pow(std::clamp(level / reference, 0.0, 1.0), law / 2.0);
}

// The power of the RMS the written level follows: 1 while the sustained
// frames' level spans kDrawnRangeDb or less, less when it spans more, so that
// the span written is kDrawnRangeDb.
double levelLaw(const std::vector<double> &level, const std::vector<Run> &runs, double loudest) {
    std::vector<double> db;
    for (const Run &r : runs) {
        for (std::size_t f = r.first; f <= r.last; ++f) db.push_back(toDb(level[f] / loudest));
    }
    if (db.empty()) return 1.0;
    const auto at = static_cast<std::size_t>((1.0 - kDrawnRangeShare) * static_cast<double>(db.size() - 1));
    std::nth_element(db.begin(), db.begin() + static_cast<std::ptrdiff_t>(at), db.end());
    const double span = -db[at];
    return span > kDrawnRangeDb ? kDrawnRangeDb / span : 1.0;
}

// Hits are kept apart on the level's steps, but placed on the loudest
// sample about each and then on whole milliseconds: two may land closer
// than the gap, by no more than the placement moves a hit. Each is then
// moved to the gap after the one before, as the selection found them apart.
// One moved past the sound's end (`lastMs`) is dropped.
std::vector<ClipEvent> keptApart(std::vector<ClipEvent> transients, double gapMs, int32_t lastMs) {
    std::vector<ClipEvent> kept;
    const auto gap = static_cast<int32_t>(std::ceil(gapMs));
    for (ClipEvent &e : transients) {
        if (!kept.empty() && e.start - kept.back().start < gapMs) e.start = kept.back().start + gap;
        if (e.start > lastMs) break;
        kept.push_back(e);
    }
    return kept;
}

std::vector<ClipEvent> makeTransients(const Analysis &a, const SoundFrames &frames,
                                      SpectrumAnalyser &spectrum, ImportReport &report,
                                      AudioTrace *trace) {
    const double minGapMs = a.options.minGapMs.value_or(kDefaultMinGapMs);
    const std::vector<Onset> onsets = detectOnsets(a.samples, a.rate, a.options.sensitivity,
                                                   minGapMs, kNoiseFloorDb);
    std::vector<std::size_t> onsetSamples;
    for (const Onset &o : onsets) onsetSamples.push_back(o.sample);
    const HitLevel level = hitLevel(a.energy, a.rate);
    const double loudest = std::sqrt(*std::max_element(level.meanSquare.begin(), level.meanSquare.end()));
    HitRules rules;
    rules.minRiseDb = kMaxHitRiseDb * (1.0 - a.options.sensitivity / 100.0);
    rules.minGapMs = minGapMs;
    rules.pulseRiseDb = rules.minRiseDb * kPulseRiseShare;
    rules.pulseGapMs = a.options.minGapMs.value_or(kDefaultPulseGapMs);
    rules.floorLevel = std::max(loudest * std::pow(10.0, -kSustainRangeDb / 20.0),
                                std::pow(10.0, kNoiseFloorDb / 20.0));
    // Each millisecond of the level lies in the frame of its first sample.
    std::vector<bool> inNoise(level.db.size());
    for (std::size_t k = 0; k < inNoise.size(); ++k) {
        const std::size_t f = k * level.step / frames.hop;
        inNoise[k] = f < frames.flatness.size() && frames.flatness[f] >= kNoiseFlatness;
    }
    const auto noiseMs = static_cast<std::size_t>(std::count(inNoise.begin(), inNoise.end(), true));
    const std::vector<Hit> hits = findHits(level, a.energy, onsetSamples, rules, inNoise);
    if (trace) {
        trace->riseDb = hitRiseDb(level, minGapMs);
        trace->hitRiseDb = rules.minRiseDb;
        trace->hitReferenceDb = toDb(loudest);
        trace->onsetRiseDb = rules.minRiseDb * kOnsetRiseShare;
        trace->inNoise = inNoise;
        trace->pulseRiseDb = rules.pulseRiseDb;
    }
    std::vector<ClipEvent> events;
    for (const Hit &h : hits) {
        ClipEvent e;
        e.start = static_cast<int32_t>(std::llround(static_cast<double>(h.sample) * 1000.0 / a.rate));
        e.type = kTypeTransient;
        e.duration = 0;
        e.intensity = hitIntensityPercent(h.level, loudest);
        // The spectrum about the peak.
        const float c = spectrum.centroidFrom(
            a.samples, static_cast<std::ptrdiff_t>(h.sample) -
                           static_cast<std::ptrdiff_t>(spectrum.size() / 2));
        e.sharpness = static_cast<int32_t>(std::lround(std::isnan(c) ? 50.0 : a.scale.percent(c)));
        events.push_back(e);
    }
    const auto lastMs = static_cast<int32_t>(static_cast<double>(a.samples.size()) * 1000.0 / a.rate);
    events = keptApart(std::move(events), std::min(minGapMs, rules.pulseGapMs), lastMs);
    report.notes.push_back(
        std::to_string(events.size()) + " hit(s) (" + std::to_string(onsets.size()) +
        " onset(s) detected): peaks of the level over " + formatNumber(kHitLevelMs) +
        " ms rising " + formatNumber(std::round(rules.minRiseDb * 10.0) / 10.0) +
        " dB or more above the level around them (where the sound is a noise, a spectral flatness of " +
        formatNumber(kNoiseFlatness) + " or more: " + std::to_string(noiseMs) + " ms of it, " +
        formatNumber(std::round(rules.pulseRiseDb * 10.0) / 10.0) + " dB within " +
        formatNumber(rules.pulseGapMs) + " ms: its pulses, as far apart) and within " + formatNumber(kSustainRangeDb) +
        " dB of the loudest " + formatNumber(kHitLevelMs) +
        " ms; transients at the peaks, intensity the square root of the peak's RMS to the " +
        formatNumber(kHitLoudnessExponent) + " (its loudness; 100 % the loudest), sharpness from the spectrum's centroid about the peak");
    return events;
}

void makeContinuous(const Analysis &a, const SoundFrames &frames,
                    const std::vector<ClipEvent> &transients, Clip &clip, ImportReport &report,
                    AudioTrace *trace) {
    const double frameMs = static_cast<double>(frames.hop) * 1000.0 / a.rate;
    const double width = a.options.smoothingMs / frameMs;
    // Energies are averaged, so that smoothing keeps a sustained level's RMS.
    std::vector<double> energy(frames.level.size());
    for (std::size_t f = 0; f < energy.size(); ++f) {
        energy[f] = static_cast<double>(frames.level[f]) * frames.level[f];
    }
    std::vector<double> level = smooth(energy, width);
    for (double &l : level) l = std::sqrt(l);
    // 100 % is the smoothed level's loudest: a steady tone holds 100 %
    // throughout, whatever its pitch.
    const double loudest = *std::max_element(level.begin(), level.end());
    const double floor = std::pow(10.0, kNoiseFloorDb / 20.0);
    const double gate = std::max(loudest * std::pow(10.0, -kTailRangeDb / 20.0), floor);
    const double openGate = std::max(loudest * std::pow(10.0, -kSustainRangeDb / 20.0), floor);
    if (trace) {
        trace->frameMs = frameMs;
        trace->levelDb.clear();
        for (double l : level) trace->levelDb.push_back(toDb(std::max(l, 1e-10)));
        trace->referenceDb = toDb(loudest);
        trace->openGateDb = toDb(openGate);
        trace->tailGateDb = toDb(gate);
    }

    // Brightness of silent frames is unknown: the nearest known one holds.
    std::vector<double> sharpness(frames.centroidHz.size(), std::nan(""));
    double last = std::nan("");
    for (std::size_t f = 0; f < sharpness.size(); ++f) {
        if (!std::isnan(frames.centroidHz[f]) && frames.level[f] >= gate / 4) {
            last = a.scale.percent(frames.centroidHz[f]);
        }
        sharpness[f] = last;
    }
    const auto firstKnown = std::find_if(sharpness.begin(), sharpness.end(),
                                         [](double v) { return !std::isnan(v); });
    const double fill = firstKnown == sharpness.end() ? 50.0 : *firstKnown;
    for (double &s : sharpness) {
        if (std::isnan(s)) s = fill;
    }
    sharpness = smooth(sharpness, width);

    const std::vector<Run> runs = sustainedRuns(level, gate, openGate, frameMs);
    const double law = levelLaw(level, runs, loudest);
    auto frameMsAt = [&](double frame) { return frame * static_cast<double>(frames.hop) * 1000.0 / a.rate; };
    // A part may open on the attack of its hit: the hit peaks up to
    // kPeakSearchMs after its onset, and the level may cross the gate half a
    // smoothing and a frame before that. A part whose hit lies that close
    // after its opening starts on the hit, the attack being the hit's.
    const double lead = a.options.smoothingMs / 2.0 + frameMs + kPeakSearchMs;
    std::size_t moved = 0;
    for (const Run &r : runs) {
        ClipEvent e;
        e.start = static_cast<int32_t>(std::floor(frameMsAt(static_cast<double>(r.first))));
        const auto end = static_cast<int32_t>(std::ceil(frameMsAt(static_cast<double>(r.last + 1))));
        for (const ClipEvent &t : transients) {
            if (t.start >= e.start && t.start <= e.start + lead && t.start + kMinSustainMs / 2 < end) {
                e.start = t.start;
                ++moved;
                break;
            }
        }
        e.type = kTypeContinuous;
        e.duration = end - e.start;
        // The curves carry the whole level and brightness: a curve's
        // intensity multiplies the event's, its sharpness adds to it.
        e.intensity = 100;
        e.sharpness = 0;
        SourceCurve intensity, bright;
        const auto startFrame = std::min<std::size_t>(
            r.last, static_cast<std::size_t>(static_cast<double>(e.start) / frameMs));
        intensity.push_back({static_cast<double>(e.start), intensityValue(level[startFrame], loudest, law)});
        bright.push_back({static_cast<double>(e.start), sharpness[startFrame]});
        for (std::size_t f = r.first; f <= r.last; ++f) {
            const double t = frameMsAt(static_cast<double>(f) + 0.5);
            if (t <= e.start) continue;
            intensity.push_back({t, intensityValue(level[f], loudest, law)});
            bright.push_back({t, sharpness[f]});
        }
        if (intensity.back().time < end) {
            intensity.push_back({static_cast<double>(end), intensityValue(level[r.last], loudest, law)});
            bright.push_back({static_cast<double>(end), sharpness[r.last]});
        }
        clip.events.push_back(e);
        clip.intensityCurves.push_back(thinCurve(intensity, kCurveTolerancePercent));
        clip.sharpnessCurves.push_back(thinCurve(bright, kCurveTolerancePercent));
    }
    report.notes.push_back(
        std::to_string(runs.size()) +
        " sustained part(s) (smoothed level within " + formatNumber(kSustainRangeDb) +
        " dB of its loudest for " + formatNumber(kMinSustainMs) +
        " ms or more, lasting while within " + formatNumber(kTailRangeDb) + " dB" + (moved > 0 ? ", " + std::to_string(moved) + " starting on their hit" : std::string()) +
        "): continuous events at intensity 100 % and sharpness 0 with an intensity "
        "curve of the level (the square root of its RMS" +
        (law < 1.0 ? " to the " + formatNumber(std::round(law * 100.0) / 100.0) + ", so that its span fits in " +
                         formatNumber(kDrawnRangeDb) + " dB"
                   : std::string()) +
        ", 100 % its loudest) and a sharpness curve of "
        "the spectral centroid, smoothed over " + formatNumber(a.options.smoothingMs) +
            " ms (the sound heard up to each moment)");
}

}  // namespace

std::string soundTooLong(const std::string &name, double seconds) {
    return name + ": the sound lasts " + formatNumber(std::round(seconds * 1000.0) / 1000.0) +
           " s; clips longer than 40.1 s (" + std::to_string(kMaxClipMs) +
           " ms) are refused (--duration makes a clip of its first part)";
}

Clip clipFromAudio(const float *samples, std::size_t count, int32_t rate,
                   const AudioClipOptions &options, const std::string &name,
                   ImportReport &report, AudioTrace *trace) {
    if (rate < 1000 || rate > 768000) {
        throw InputError(name + ": sample rate " + std::to_string(rate) +
                         " Hz is out of range; valid range 1000 to 768000 (Hz)");
    }
    checkAudioClipOptions(options);
    checkBandForRate(options, rate, name);
    report.format = "sound";
    if (count == 0) throw InputError(name + ": nothing to make a clip from: the sound holds no samples");
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(samples[i])) {
            throw InputError(name + ": sample " + std::to_string(i) + " is not a finite number");
        }
    }

    const double soundMs = static_cast<double>(count) * 1000.0 / rate;
    std::size_t used = count;
    if (options.durationMs) {
        const auto wanted = static_cast<std::size_t>(std::llround(*options.durationMs * static_cast<double>(rate) / 1000.0));
        if (wanted < count) {
            used = wanted;
            report.warnings.push_back(name + ": the sound lasts " + formatNumber(soundMs / 1000.0) +
                                      " s; only its first " + std::to_string(*options.durationMs) +
                                      " ms make the clip (--duration)");
        }
    } else if (soundMs > kMaxClipMs) {
        throw InputError(soundTooLong(name, soundMs / 1000.0));
    }

    // Without its mean: a DC offset is not felt, and would read as a level
    // and as a step at the start and the end.
    double sum = 0;
    for (std::size_t i = 0; i < used; ++i) sum += samples[i];
    const double mean = sum / static_cast<double>(used);
    std::vector<float> sound(used);
    for (std::size_t i = 0; i < used; ++i) sound[i] = static_cast<float>(samples[i] - mean);
    limitToBand(sound, rate, options.bandLowHz, options.bandHighHz);
    const std::vector<float> energy = analyticEnergy(sound);
    const SharpnessScale scale(options);
    const SoundFrames frames = analyseFrames(sound, energy, rate, scale.lowHz, scale.highHz);
    const float loudestFrame = *std::max_element(frames.level.begin(), frames.level.end());
    if (loudestFrame == 0.0f) {
        throw InputError(name + ": nothing to make a clip from: the sound is silent" + bandText(options) +
                         (mean != 0 ? " (it holds a constant offset of " + formatNumber(mean) + ", which is not felt)"
                                    : std::string()));
    }
    if (toDb(loudestFrame) < kNoiseFloorDb) {
        throw InputError(name + ": nothing to make a clip from: its loudest " +
                         formatNumber(kFrameMs) + " ms reach " +
                         formatNumber(std::round(toDb(loudestFrame) * 10.0) / 10.0) +
                         " dBFS" + bandText(options) + ", under the noise floor of " +
                         formatNumber(kNoiseFloorDb) + " dBFS");
    }

    float peak = 0;
    for (float s : sound) peak = std::max(peak, std::fabs(s));
    const Analysis analysis{sound, energy, rate, options, name, scale};
    report.notes.push_back("sound: " + std::to_string(used) + " samples at " +
                           std::to_string(rate) + " Hz, peak " +
                           formatNumber(std::round(toDb(peak) * 10.0) / 10.0) + " dBFS" +
                           (std::fabs(mean) >= std::pow(10.0, kNoiseFloorDb / 20.0)
                                ? " after its mean (" + formatNumber(std::round(mean * 1000.0) / 1000.0) + ") is taken away"
                                : std::string()) +
                           bandText(options) + "; sharpness 0-100 % spans centroids " +
                           formatNumber(std::round(scale.lowHz)) + "-" +
                           formatNumber(std::round(scale.highHz)) +
                           " Hz on a logarithmic scale");

    Clip clip;
    std::vector<ClipEvent> transients;
    if (options.layers != AudioLayers::ContinuousOnly) {
        SpectrumAnalyser spectrum(rate, scale.lowHz, scale.highHz);
        transients = makeTransients(analysis, frames, spectrum, report, trace);
    }
    if (options.layers != AudioLayers::TransientsOnly) {
        makeContinuous(analysis, frames, transients, clip, report, trace);
    }
    clip.events.insert(clip.events.end(), transients.begin(), transients.end());
    // In start order (equal starts: the continuous event first, under the
    // transient); finishing then stores them in the order they mix best.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent &x, const ClipEvent &y) { return x.start < y.start; });
    if (clip.events.empty()) {
        const char *what = options.layers == AudioLayers::TransientsOnly ? "no onset"
                           : options.layers == AudioLayers::ContinuousOnly
                               ? "no sustained part"
                               : "no onset and no sustained part";
        throw InputError(name + ": nothing to make a clip from: " + what + " found" +
                         bandText(options) + " (--sensitivity, --band and the layers chosen decide)");
    }

    // The clip lasts as long as the sound, so that the two stay in step when
    // played together; a transient in the last 40 ms lengthens it.
    ClipOptions finish;
    if (options.durationMs) {
        finish.durationMs = *options.durationMs;
    } else {
        const int64_t length = std::max<int64_t>(static_cast<int64_t>(std::ceil(soundMs)), clipLengthForEvents(clip));
        finish.durationMs = static_cast<int32_t>(std::min<int64_t>(length, kMaxClipMs));
    }
    finishClip(clip, name, finish, report);
    return clip;
}

}  // namespace qvx_toolkit
