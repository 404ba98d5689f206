// aubio's spectral-difference detector. Of aubio's detectors it kept the
// onsets of clicks, plucks and kicks with the fewest misses and extras on
// sounds with a noise bed or a sustained tone under them (the
// high-frequency-content one misses low plucks under any hiss, the energy
// one fires on a tone's beating); a slow swell gives it no onset.
#include "toolkit/audio/onset_detection.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "toolkit/audio/fftw_planner_lock.h"

namespace qvx_toolkit {

namespace {

struct OnsetDelete {
    void operator()(aubio_onset_t *o) const {
        std::lock_guard<std::mutex> guard(fftwPlannerLock());
        del_aubio_onset(o);
    }
};

// About 10 ms of analysis window and a quarter of it as hop (2.7 ms at
// 48 kHz); powers of two, as every FFT aubio may be built with takes. A
// longer window would smear clicks 25 ms apart into one another.
uint_t windowSize(int32_t rate) {
    uint_t n = 256;
    while (static_cast<double>(n) < rate * 0.010) n *= 2;
    return n;
}

// Peak magnitude of samples[from, to) (clamped to the sound).
float peakIn(const std::vector<float> &s, std::ptrdiff_t from, std::ptrdiff_t to) {
    from = std::max<std::ptrdiff_t>(0, from);
    to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(s.size()), to);
    float peak = 0;
    for (std::ptrdiff_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(s[static_cast<std::size_t>(i)]));
    return peak;
}

// The detector's time carries the uncertainty of its frames; the waveform
// knows better: the first sample, near the detection, that rises a quarter
// of the way from the level before to the peak after.
Onset placeOnset(const std::vector<float> &s, std::size_t detected, std::size_t hop,
                 std::size_t msSamples) {
    const auto n = static_cast<std::ptrdiff_t>(s.size());
    const auto from = std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(detected) - 2 * static_cast<std::ptrdiff_t>(hop));
    const auto to = std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(detected + 2 * hop));
    std::ptrdiff_t peakAt = from;
    float peak = 0;
    for (std::ptrdiff_t i = from; i < to; ++i) {
        const float a = std::fabs(s[static_cast<std::size_t>(i)]);
        if (a > peak) {
            peak = a;
            peakAt = i;
        }
    }
    const auto window = static_cast<std::ptrdiff_t>(10 * msSamples);
    const float before = peakIn(s, from - window, from);
    const float rise = before + 0.25f * (peak - before);
    std::ptrdiff_t at = peakAt;
    for (std::ptrdiff_t i = from; i <= peakAt; ++i) {
        if (std::fabs(s[static_cast<std::size_t>(i)]) >= rise) {
            at = i;
            break;
        }
    }
    Onset onset;
    onset.sample = static_cast<std::size_t>(at);
    onset.strength = std::max(0.0f, peakIn(s, at, at + window) - before);
    return onset;
}

// Where aubio's detector reports onsets in `s` (its own rate), before
// placement.
std::vector<std::size_t> detectorPositions(const std::vector<float> &s, int32_t rate,
                                           double sensitivity, uint_t size, uint_t hop) {
    std::unique_ptr<aubio_onset_t, OnsetDelete> detector;
    {
        std::lock_guard<std::mutex> guard(fftwPlannerLock());
        detector.reset(new_aubio_onset("specdiff", size, hop, static_cast<uint_t>(rate)));
    }
    // Sensitivity 0..100 % spans the peak-picking threshold 0.95..0.05;
    // 50 % gives 0.5, where clicks and plucks give their onsets and a tone
    // beating under them hardly any more.
    aubio_onset_set_threshold(detector.get(), static_cast<smpl_t>(0.95 - 0.9 * sensitivity / 100.0));
    // The gap is kept by the caller, among onsets that pass the floor: aubio
    // counts it from the start of the sound too (it marks the first block
    // unless silent), which would swallow an early onset.
    aubio_onset_set_minioi(detector.get(), 1);
    // aubio's own silence gate looks at the block in hand, which lies a block
    // or two past the onset it reports (its peak picking waits for the
    // descriptor to fall): a click in silence would be gated away. The gate
    // is opened (and a 1e-9 offset keeps digital silence from reading as
    // -inf dB, below any gate); the floor applies to each onset's own peak.
    aubio_onset_set_silence(detector.get(), static_cast<smpl_t>(-1000.0));
    constexpr float kOffset = 1e-9f;

    std::vector<float> block(hop);
    float result = 0;
    fvec_t in{hop, block.data()};
    fvec_t out{1, &result};
    std::vector<std::size_t> detected;
    // Past the end, silence lets the detector report what its delay holds back.
    const std::size_t blocks = (s.size() + hop - 1) / hop + size / hop + 2;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t from = b * hop;
        for (uint_t i = 0; i < hop; ++i) {
            block[i] = (from + i < s.size() ? s[from + i] : 0.0f) + kOffset;
        }
        aubio_onset_do(detector.get(), &in, &out);
        if (result > 0) {
            const std::size_t at = aubio_onset_get_last(detector.get());
            if (at < s.size()) detected.push_back(at);
        }
    }
    return detected;
}

// The detector listens at 16 to 32 kHz: higher rates are averaged down by a
// power of two, which halves its work per octave of rate and keeps at least
// 8 kHz, more than the onsets a hand feels need. The waveform still places
// each onset at the full rate.
std::size_t reduction(int32_t rate) {
    std::size_t factor = 1;
    while (rate / static_cast<int32_t>(2 * factor) >= 16000) factor *= 2;
    return factor;
}

}  // namespace

std::vector<Onset> detectOnsets(const std::vector<float> &samples, int32_t rate,
                                double sensitivity, double minGapMs, double floorDb) {
    const std::size_t factor = reduction(rate);
    const auto reducedRate = static_cast<int32_t>(rate / static_cast<int32_t>(factor));
    std::vector<float> reduced;
    if (factor > 1) {
        reduced.resize(samples.size() / factor);
        for (std::size_t i = 0; i < reduced.size(); ++i) {
            float sum = 0;
            for (std::size_t k = 0; k < factor; ++k) sum += samples[i * factor + k];
            reduced[i] = sum / static_cast<float>(factor);
        }
    }
    const uint_t size = windowSize(reducedRate);
    const uint_t hop = size / 4;
    std::vector<std::size_t> detected =
        detectorPositions(factor > 1 ? reduced : samples, reducedRate, sensitivity, size, hop);
    for (std::size_t &d : detected) d *= factor;

    const std::size_t msSamples = std::max<std::size_t>(1, static_cast<std::size_t>(rate / 1000));
    const auto minGap = static_cast<std::size_t>(std::llround(minGapMs * rate / 1000.0));
    std::vector<Onset> onsets;
    const auto floor = static_cast<float>(std::pow(10.0, floorDb / 20.0));
    for (std::size_t d : detected) {
        Onset o = placeOnset(samples, d, hop * factor, msSamples);
        if (o.strength < floor) continue;
        // Within the gap of the one before, the stronger stays: a faint
        // pre-echo must not cost the hit that follows it.
        if (!onsets.empty() && o.sample < onsets.back().sample + minGap) {
            if (o.strength > onsets.back().strength) onsets.back() = o;
            continue;
        }
        onsets.push_back(o);
    }
    return onsets;
}

}  // namespace qvx_toolkit
