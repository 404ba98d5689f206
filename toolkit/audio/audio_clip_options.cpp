#include "toolkit/audio/audio_clip_options.h"

#include <string>
#include <utility>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

namespace {

void requireWithin(double value, double lo, double hi, const char *option, const char *unit) {
    // Negated so that NaN, which fails both comparisons, is refused too; the ends themselves pass.
    if (!(value >= lo && value <= hi)) {
        throw InputError(std::string(option) + ": " + formatNumber(value) +
                         " is out of range; valid range " + formatNumber(lo) + " to " +
                         formatNumber(hi) + " (" + unit + ")");
    }
}

}  // namespace

void checkAudioClipOptions(const AudioClipOptions &o) {
    requireWithin(o.sensitivity, 0, 100, "--sensitivity", "%");
    // 20 ms apart at the closest: a transient plays for up to 40 ms, and 2005
    // of them fill the longest clip.
    if (o.minGapMs) requireWithin(*o.minGapMs, 20, kMaxMinGapMs, "--min-gap", "ms");
    requireWithin(o.smoothingMs, 0, kMaxSmoothingMs, "--smoothing", "ms");
    if (o.bandLowHz != 0 || o.bandHighHz != 0) {
        requireWithin(o.bandLowHz, 0, 1e6, "--band", "Hz, the low edge");
        if (o.bandHighHz != 0) {
            requireWithin(o.bandHighHz, 1, 1e6, "--band", "Hz, the high edge");
            if (!(o.bandHighHz > o.bandLowHz)) {
                throw InputError("--band: " + formatNumber(o.bandLowHz) + "-" +
                                 formatNumber(o.bandHighHz) +
                                 " Hz is empty; the high edge must lie above the low edge");
            }
        }
    }
    if (o.durationMs) {
        requireWithin(*o.durationMs, 1, kMaxClipMs, "--duration", "ms");
    }
}

void checkBandForRate(const AudioClipOptions &o, int32_t rate, const std::string &name) {
    // A sound holds nothing past half its rate: a band there would listen to
    // silence, or, as a low-pass, silently do nothing.
    const double nyquist = rate / 2.0;
    for (const auto &[edge, which] : {std::pair{o.bandLowHz, "low"}, std::pair{o.bandHighHz, "high"}}) {
        if (edge > nyquist || (edge == nyquist && which[0] == 'l')) {
            throw InputError(name + ": --band: the " + which + " edge " + formatNumber(edge) +
                             " Hz lies past the sound's Nyquist frequency, " + formatNumber(nyquist) +
                             " Hz (half its rate of " + std::to_string(rate) + " Hz)");
        }
    }
}

}  // namespace qvx_toolkit
