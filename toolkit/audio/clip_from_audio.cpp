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
#include "toolkit/audio/onset_detection.h"
#include "toolkit/audio/sound_frames.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/formats/clip_load.h"
#include "toolkit/formats/linear_levels.h"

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
    SharpnessScale(const AudioClipOptions &o, int32_t rate) {
        lowHz = std::max(kSharpnessLowHz, o.bandLowHz);
        highHz = std::min(kSharpnessHighHz, rate / 2.0);
        if (o.bandHighHz > 0) highHz = std::min(highHz, o.bandHighHz);
    }
    double percent(double centroidHz) const {
        if (!(highHz > lowHz * 1.01)) return 50.0;  // a band too narrow to tell
        const double s = 100.0 * std::log(centroidHz / lowHz) / std::log(highHz / lowHz);
        return std::clamp(s, 0.0, 100.0);
    }
};

// Centred moving average over `width` frames (odd), the ends averaging what
// lies inside the sound: zero-phase, so curves keep their times.
std::vector<double> smooth(const std::vector<double> &v, std::size_t width) {
    if (width <= 1 || v.empty()) return v;
    const std::size_t half = width / 2;
    std::vector<double> prefix(v.size() + 1, 0.0);
    for (std::size_t i = 0; i < v.size(); ++i) prefix[i + 1] = prefix[i] + v[i];
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::size_t from = i >= half ? i - half : 0;
        const std::size_t to = std::min(v.size(), i + half + 1);
        out[i] = (prefix[to] - prefix[from]) / static_cast<double>(to - from);
    }
    return out;
}

struct Run {
    std::size_t first, last;  // frames, inclusive
};

// Frames whose smoothed level clears the gate without a break, kept when
// long enough. A dip under the gate ends a part: bridged, a train of clicks
// would read as one sustained buzz.
std::vector<Run> sustainedRuns(const std::vector<double> &level, double gate, double frameMs) {
    std::vector<Run> runs;
    for (std::size_t f = 0; f < level.size(); ++f) {
        if (level[f] < gate) continue;
        if (!runs.empty() && runs.back().last + 1 == f) {
            runs.back().last = f;
        } else {
            runs.push_back({f, f});
        }
    }
    std::vector<Run> kept;
    for (const Run &r : runs) {
        if (static_cast<double>(r.last - r.first + 1) * frameMs >= kMinSustainMs) kept.push_back(r);
    }
    return kept;
}

struct Analysis {
    const std::vector<float> &samples;
    int32_t rate;
    const AudioClipOptions &options;
    const std::string &name;
    float peak;  // largest magnitude, after the band
    SharpnessScale scale;
};

std::vector<ClipEvent> makeTransients(const Analysis &a, SpectrumAnalyser &spectrum,
                                      ImportReport &report) {
    std::vector<Onset> onsets = detectOnsets(a.samples, a.rate, a.options.sensitivity,
                                             a.options.minGapMs, kNoiseFloorDb);
    // The detector weighs each onset against its neighbourhood; a faint tick
    // beside loud ones is still an onset to it, but hardly one to the hand.
    const double weakest = (1.0 - a.options.sensitivity / 100.0) * 0.1;
    std::vector<ClipEvent> events;
    std::size_t faint = 0;
    for (const Onset &o : onsets) {
        const double relative = o.strength / a.peak;
        if (relative < weakest || relative <= 0) {
            ++faint;
            continue;
        }
        ClipEvent e;
        e.start = static_cast<int32_t>(std::llround(static_cast<double>(o.sample) * 1000.0 / a.rate));
        e.type = kTypeTransient;
        e.duration = 0;
        // The output follows the sound's level: the intensity's square does.
        e.intensity = static_cast<int32_t>(
            std::clamp(std::lround(intensityForLinearPercent(100.0 * relative)), 1L, 100L));
        // The spectrum of the attack: most of the window after the onset.
        const float c = spectrum.centroidFrom(
            a.samples, static_cast<std::ptrdiff_t>(o.sample) -
                           static_cast<std::ptrdiff_t>(spectrum.size() / 8));
        e.sharpness = static_cast<int32_t>(std::lround(std::isnan(c) ? 50.0 : a.scale.percent(c)));
        events.push_back(e);
    }
    report.notes.push_back(std::to_string(onsets.size()) + " onset(s) found" +
                           (faint > 0 ? ", " + std::to_string(faint) +
                                            " fainter than " + formatNumber(weakest * 100.0) +
                                            " % of the peak left out"
                                      : std::string()) +
                           ": transients with intensity from the rise of the level across the "
                           "onset (its square root: the output follows the level, 100 % the "
                           "sound's peak), sharpness from the spectrum's centroid "
                           "at the attack");
    return events;
}

void makeContinuous(const Analysis &a, const SoundFrames &frames, Clip &clip,
                    ImportReport &report) {
    const double frameMs = static_cast<double>(frames.hop) * 1000.0 / a.rate;
    const auto width = static_cast<std::size_t>(std::lround(a.options.smoothingMs / frameMs)) | 1u;
    // Energies are averaged, so that smoothing keeps a sustained level's RMS.
    std::vector<double> energy(frames.level.size());
    for (std::size_t f = 0; f < energy.size(); ++f) {
        energy[f] = static_cast<double>(frames.level[f]) * frames.level[f];
    }
    std::vector<double> level = smooth(energy, width);
    for (double &l : level) l = std::sqrt(l);
    // Measured against the loudest frame, not the loudest smoothed one: the
    // smoothing flattens a click, and a hiss under clicks would otherwise
    // become a sustained part at full intensity.
    const double loudest = *std::max_element(frames.level.begin(), frames.level.end());
    const double gate =
        std::max(loudest * std::pow(10.0, -kSustainRangeDb / 20.0), std::pow(10.0, kNoiseFloorDb / 20.0));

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

    const std::vector<Run> runs = sustainedRuns(level, gate, frameMs);
    auto frameMsAt = [&](double frame) { return frame * static_cast<double>(frames.hop) * 1000.0 / a.rate; };
    for (const Run &r : runs) {
        ClipEvent e;
        e.start = static_cast<int32_t>(std::floor(frameMsAt(static_cast<double>(r.first))));
        const auto end = static_cast<int32_t>(std::ceil(frameMsAt(static_cast<double>(r.last + 1))));
        e.type = kTypeContinuous;
        e.duration = end - e.start;
        // The curves carry the whole level and brightness: a curve's
        // intensity multiplies the event's, its sharpness adds to it.
        e.intensity = 100;
        e.sharpness = 0;
        // Intensity curves of the level's square root: the output, their
        // square, follows the level.
        auto intensityOf = [&](std::size_t f) {
            return intensityForLinearPercent(100.0 * level[f] / loudest);
        };
        SourceCurve intensity, bright;
        intensity.push_back({static_cast<double>(e.start), intensityOf(r.first)});
        bright.push_back({static_cast<double>(e.start), sharpness[r.first]});
        for (std::size_t f = r.first; f <= r.last; ++f) {
            const double t = frameMsAt(static_cast<double>(f) + 0.5);
            intensity.push_back({t, intensityOf(f)});
            bright.push_back({t, sharpness[f]});
        }
        intensity.push_back({static_cast<double>(end), intensityOf(r.last)});
        bright.push_back({static_cast<double>(end), sharpness[r.last]});
        clip.events.push_back(e);
        clip.intensityCurves.push_back(thinCurve(intensity, kCurveTolerancePercent));
        clip.sharpnessCurves.push_back(thinCurve(bright, kCurveTolerancePercent));
    }
    report.notes.push_back(
        std::to_string(runs.size()) +
        " sustained part(s) (smoothed level within " + formatNumber(kSustainRangeDb) +
        " dB of the loudest frame for " + formatNumber(kMinSustainMs) +
        " ms or more): continuous events at intensity 100 % and sharpness 0 with an intensity "
        "curve of the level's square root (the output follows the level; 100 % the loudest frame) and a sharpness curve of the spectral centroid, "
        "smoothed over " + formatNumber(static_cast<double>(width) * frameMs) + " ms");
}

}  // namespace

Clip clipFromAudio(const float *samples, std::size_t count, int32_t rate,
                   const AudioClipOptions &options, const std::string &name,
                   ImportReport &report) {
    if (rate < 1000 || rate > 768000) {
        throw InputError(name + ": sample rate " + std::to_string(rate) +
                         " Hz is out of range; valid range 1000 to 768000 (Hz)");
    }
    checkAudioClipOptions(options, rate);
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
        throw InputError(name + ": the sound lasts " + formatNumber(soundMs / 1000.0) +
                         " s; clips longer than 40.1 s (" + std::to_string(kMaxClipMs) +
                         " ms) are refused (--duration makes a clip of its first part)");
    }

    std::vector<float> sound(samples, samples + used);
    limitToBand(sound, rate, options.bandLowHz, options.bandHighHz);
    const SoundFrames frames = analyseFrames(sound, rate, options.bandLowHz, options.bandHighHz);
    const float loudestFrame = *std::max_element(frames.level.begin(), frames.level.end());
    if (loudestFrame == 0.0f) {
        throw InputError(name + ": nothing to make a clip from: the sound is silent" + bandText(options));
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
    const Analysis analysis{sound, rate, options, name, peak, SharpnessScale(options, rate)};
    report.notes.push_back("sound: " + std::to_string(used) + " samples at " +
                           std::to_string(rate) + " Hz, peak " +
                           formatNumber(std::round(toDb(peak) * 10.0) / 10.0) + " dBFS" +
                           bandText(options) + "; sharpness 0-100 % spans centroids " +
                           formatNumber(std::round(analysis.scale.lowHz)) + "-" +
                           formatNumber(std::round(analysis.scale.highHz)) +
                           " Hz on a logarithmic scale");

    Clip clip;
    if (options.layers != AudioLayers::TransientsOnly) makeContinuous(analysis, frames, clip, report);
    if (options.layers != AudioLayers::ContinuousOnly) {
        SpectrumAnalyser spectrum(rate, options.bandLowHz, options.bandHighHz);
        std::vector<ClipEvent> transients = makeTransients(analysis, spectrum, report);
        clip.events.insert(clip.events.end(), transients.begin(), transients.end());
    }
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
