#include "toolkit/audio/sound_frames.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/audio/fftw_planner_lock.h"

namespace qvx_toolkit {

std::mutex &fftwPlannerLock() {
    static std::mutex lock;
    return lock;
}

namespace {

// About 20 ms, a power of two: long enough to resolve 100 Hz, short enough
// to place brightness within a few frames.
std::size_t spectrumSize(int32_t rate) {
    // At 48 kHz, 20 ms is 960 samples, so the size becomes 1024; at 8 kHz it stays 256.
    std::size_t n = 256;
    while (static_cast<double>(n) < rate * 0.020) n *= 2;
    return n;
}

}  // namespace

SpectrumAnalyser::SpectrumAnalyser(int32_t rate, double lowHz, double highHz)
    : size_(spectrumSize(rate)), binHz_(static_cast<float>(rate) / static_cast<float>(spectrumSize(rate))) {
    const std::size_t bins = size_ / 2 + 1;
    // A high edge of 0 or less means no upper limit; the band then ends at half the rate.
    const double high = highHz > 0 ? std::min(highHz, rate / 2.0) : rate / 2.0;
    // The DC bin carries no pitch; skip it even without a band.
    firstBin_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(lowHz / binHz_)));
    // Rounding inwards keeps only bins inside the band: at 48 kHz bins are 46.875 Hz apart, so 100
    // to 200 Hz gives bins 3 and 4. A band that falls between two bins leaves none, and its
    // centroid is NaN.
    lastBin_ = std::min(bins - 1, static_cast<std::size_t>(std::floor(high / binHz_)));
    window_.resize(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * (i + 0.5) / size_));
    }
    std::lock_guard<std::mutex> guard(fftwPlannerLock());
    time_ = fftwf_alloc_real(size_);
    spectrum_ = fftwf_alloc_complex(bins);
    // FFTW_ESTIMATE: a measured plan could differ between runs, and with it
    // the last bits of every spectrum.
    plan_ = fftwf_plan_dft_r2c_1d(static_cast<int>(size_), time_,
                                  static_cast<fftwf_complex *>(spectrum_), FFTW_ESTIMATE);
}

SpectrumAnalyser::~SpectrumAnalyser() {
    // Destroying a plan touches the planner's shared state as making one does. The plan goes
    // before the buffers it points to.
    std::lock_guard<std::mutex> guard(fftwPlannerLock());
    fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
    fftwf_free(spectrum_);
    fftwf_free(time_);
}

void SpectrumAnalyser::transform(const std::vector<float> &samples, std::ptrdiff_t first) {
    const auto count = static_cast<std::ptrdiff_t>(samples.size());
    for (std::size_t i = 0; i < size_; ++i) {
        const std::ptrdiff_t at = first + static_cast<std::ptrdiff_t>(i);
        time_[i] = at >= 0 && at < count ? samples[static_cast<std::size_t>(at)] * window_[i] : 0.0f;
    }
    fftwf_execute(static_cast<fftwf_plan>(plan_));
}

float SpectrumAnalyser::centroid() const {
    const auto *bins = static_cast<const fftwf_complex *>(spectrum_);
    double weighted = 0, total = 0;
    for (std::size_t k = firstBin_; k <= lastBin_; ++k) {
        const double magnitude = std::hypot(bins[k][0], bins[k][1]);
        weighted += magnitude * static_cast<double>(k);
        total += magnitude;
    }
    // A band far below the window's floor is silence, not a pitch.
    if (!(total > 1e-9)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(weighted / total) * binHz_;
}

float SpectrumAnalyser::centroidFrom(const std::vector<float> &samples, std::ptrdiff_t first) {
    transform(samples, first);
    return centroid();
}

SpectrumShape SpectrumAnalyser::shapeFrom(const std::vector<float> &samples, std::ptrdiff_t first) {
    transform(samples, first);
    SpectrumShape shape{centroid(), 0.0f};
    if (std::isnan(shape.centroidHz) || lastBin_ < firstBin_) return shape;
    const auto *bins = static_cast<const fftwf_complex *>(spectrum_);
    double logSum = 0, sum = 0;
    const auto count = static_cast<double>(lastBin_ - firstBin_ + 1);
    for (std::size_t k = firstBin_; k <= lastBin_; ++k) {
        // Bins 200 dB under full scale count as that: an empty bin would
        // take the geometric mean to zero for a single rounding.
        const double power = static_cast<double>(bins[k][0]) * bins[k][0] +
                             static_cast<double>(bins[k][1]) * bins[k][1] + 1e-20;
        logSum += std::log(power);
        sum += power;
    }
    shape.flatness = static_cast<float>(std::clamp(std::exp(logSum / count) / (sum / count), 0.0, 1.0));
    return shape;
}

SoundFrames analyseFrames(const std::vector<float> &samples, const std::vector<float> &energy,
                          int32_t rate, double lowHz, double highHz) {
    SoundFrames frames;
    frames.hop = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(rate * kFrameMs / 1000.0)));
    const std::size_t count = (samples.size() + frames.hop - 1) / frames.hop;
    frames.level.resize(count);
    frames.centroidHz.resize(count);
    frames.flatness.resize(count);
    SpectrumAnalyser spectrum(rate, lowHz, highHz);
    const auto half = static_cast<std::ptrdiff_t>(spectrum.size() / 2);
    for (std::size_t f = 0; f < count; ++f) {
        const std::size_t from = f * frames.hop;
        const std::size_t to = std::min(samples.size(), from + frames.hop);
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += energy[i];
        frames.level[f] = static_cast<float>(std::sqrt(sum / (2.0 * static_cast<double>(to - from))));
        const auto centre = static_cast<std::ptrdiff_t>(from + frames.hop / 2);
        const SpectrumShape shape = spectrum.shapeFrom(samples, centre - half);
        frames.centroidHz[f] = shape.centroidHz;
        frames.flatness[f] = shape.flatness;
    }
    return frames;
}

}  // namespace qvx_toolkit
