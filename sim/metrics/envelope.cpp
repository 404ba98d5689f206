#include "sim/metrics/envelope.h"

#include <fftw3.h>

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>

namespace qvx_sim {

namespace {

// The smallest even length of at least n whose only prime factors are 2, 3,
// 5 and 7, the sizes FFTW transforms fastest.
std::size_t transformLength(std::size_t n) {
    for (std::size_t length = n + (n & 1);; length += 2) {
        std::size_t rest = length;
        for (std::size_t p : {2, 3, 5, 7}) {
            while (rest % p == 0) rest /= p;
        }
        if (rest == 1) return length;
    }
}

// FFTW's planner is process-wide state: plans are made and destroyed under
// one lock, and executed outside it (executing distinct plans is safe).
std::mutex &plannerMutex() {
    static std::mutex m;
    return m;
}

struct FftwFree {
    void operator()(void *p) const { fftw_free(p); }
};
struct PlanDestroy {
    void operator()(fftw_plan_s *p) const {
        std::lock_guard<std::mutex> lock(plannerMutex());
        fftw_destroy_plan(p);
    }
};

// One transform of `length` points: plans made once and executed for every
// block of a long signal.
class AnalyticTransform {
public:
    explicit AnalyticTransform(std::size_t length)
        : length_(length), bins_(length / 2 + 1),
          time_(static_cast<double *>(fftw_malloc(sizeof(double) * length))),
          spectrum_(static_cast<fftw_complex *>(fftw_malloc(sizeof(fftw_complex) * bins_))) {
        const int size = static_cast<int>(length);
        std::lock_guard<std::mutex> planning(plannerMutex());
        forward_.reset(fftw_plan_dft_r2c_1d(size, time_.get(), spectrum_.get(), FFTW_ESTIMATE));
        backward_.reset(fftw_plan_dft_c2r_1d(size, spectrum_.get(), time_.get(), FFTW_ESTIMATE));
    }

    double *time() { return time_.get(); }

    // Replaces time() by its Hilbert transform, scaled by `length`.
    void toQuadrature() {
        fftw_execute(forward_.get());
        // The Hilbert transform multiplies positive frequencies by -j; DC
        // and the Nyquist bin have no quadrature part.
        fftw_complex *bin = spectrum_.get();
        for (std::size_t k = 0; k < bins_; ++k) {
            if (k == 0 || 2 * k == length_) {
                bin[k][0] = bin[k][1] = 0.0;
            } else {
                const double re = bin[k][0], im = bin[k][1];
                bin[k][0] = im;
                bin[k][1] = -re;
            }
        }
        fftw_execute(backward_.get());
    }

private:
    std::size_t length_, bins_;
    std::unique_ptr<double, FftwFree> time_;
    std::unique_ptr<fftw_complex, FftwFree> spectrum_;
    std::unique_ptr<fftw_plan_s, PlanDestroy> forward_, backward_;
};

// Long signals go by blocks: each block of kBlock samples is transformed
// with kMargin samples of its neighbours on either side, faded in and out by
// a raised cosine, and only the block is kept. The fade's spectrum is a few
// hertz wide at any rate the simulator runs (32768 samples are 0.68 s at
// 48 kHz), far below an actuator's carrier, so the block's analytic signal
// is the whole signal's to about 1e-6 of its peak, while the buffers stay
// at 196 608 points however long the clip is.
constexpr std::size_t kBlock = std::size_t{1} << 17;
constexpr std::size_t kMargin = std::size_t{1} << 15;
constexpr std::size_t kWindow = kBlock + 2 * kMargin;  // 2^16 * 3, a fast FFTW length

std::vector<double> wholeEnvelope(const std::vector<float> &signal) {
    const std::size_t n = signal.size();
    const std::size_t length = transformLength(2 * n);
    AnalyticTransform transform(length);
    double *time = transform.time();
    for (std::size_t i = 0; i < length; ++i) time[i] = i < n ? signal[i] : 0.0;
    transform.toQuadrature();
    std::vector<double> envelope(n);
    const double scale = 1.0 / static_cast<double>(length);  // FFTW's transforms are unnormalised
    for (std::size_t i = 0; i < n; ++i) {
        envelope[i] = std::hypot(static_cast<double>(signal[i]), time[i] * scale);
    }
    return envelope;
}

std::vector<double> blockEnvelope(const std::vector<float> &signal) {
    const std::size_t n = signal.size();
    AnalyticTransform transform(kWindow);
    double *time = transform.time();
    std::vector<double> fade(kMargin);
    for (std::size_t i = 0; i < kMargin; ++i) {
        fade[i] = 0.5 - 0.5 * std::cos(M_PI * (static_cast<double>(i) + 0.5) / kMargin);
    }
    std::vector<double> envelope(n);
    const double scale = 1.0 / static_cast<double>(kWindow);
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        // Window sample w is signal sample begin - kMargin + w, zero outside
        // the signal, as the whole-signal transform pads it.
        for (std::size_t w = 0; w < kWindow; ++w) {
            const std::size_t i = begin + w;  // offset by kMargin
            double x = (i >= kMargin && i - kMargin < n) ? signal[i - kMargin] : 0.0;
            if (w < kMargin) x *= fade[w];
            else if (w >= kMargin + kBlock) x *= fade[kWindow - 1 - w];
            time[w] = x;
        }
        transform.toQuadrature();
        const std::size_t end = std::min(n, begin + kBlock);
        for (std::size_t i = begin; i < end; ++i) {
            envelope[i] = std::hypot(static_cast<double>(signal[i]),
                                     time[kMargin + i - begin] * scale);
        }
    }
    return envelope;
}

}  // namespace

std::vector<double> hilbertEnvelope(const std::vector<float> &signal) {
    if (signal.empty()) return {};
    // Up to one window's length the whole signal is transformed at once.
    return signal.size() <= kWindow ? wholeEnvelope(signal) : blockEnvelope(signal);
}

}  // namespace qvx_sim
