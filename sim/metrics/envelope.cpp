#include "sim/metrics/envelope.h"

#include <fftw3.h>

#include <cmath>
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

}  // namespace

std::vector<double> hilbertEnvelope(const std::vector<float> &signal) {
    const std::size_t n = signal.size();
    if (n == 0) return {};
    const std::size_t length = transformLength(2 * n);
    const std::size_t bins = length / 2 + 1;
    std::unique_ptr<double, FftwFree> time(
        static_cast<double *>(fftw_malloc(sizeof(double) * length)));
    std::unique_ptr<fftw_complex, FftwFree> spectrum(
        static_cast<fftw_complex *>(fftw_malloc(sizeof(fftw_complex) * bins)));
    const int size = static_cast<int>(length);
    std::unique_lock<std::mutex> planning(plannerMutex());
    std::unique_ptr<fftw_plan_s, PlanDestroy> forward(
        fftw_plan_dft_r2c_1d(size, time.get(), spectrum.get(), FFTW_ESTIMATE));
    std::unique_ptr<fftw_plan_s, PlanDestroy> backward(
        fftw_plan_dft_c2r_1d(size, spectrum.get(), time.get(), FFTW_ESTIMATE));
    planning.unlock();

    for (std::size_t i = 0; i < length; ++i) time.get()[i] = i < n ? signal[i] : 0.0;
    fftw_execute(forward.get());
    // The Hilbert transform multiplies positive frequencies by -j; DC and
    // the Nyquist bin have no quadrature part.
    fftw_complex *bin = spectrum.get();
    for (std::size_t k = 0; k < bins; ++k) {
        if (k == 0 || 2 * k == length) {
            bin[k][0] = bin[k][1] = 0.0;
        } else {
            const double re = bin[k][0], im = bin[k][1];
            bin[k][0] = im;
            bin[k][1] = -re;
        }
    }
    fftw_execute(backward.get());

    std::vector<double> envelope(n);
    const double scale = 1.0 / static_cast<double>(length);  // FFTW's transforms are unnormalised
    for (std::size_t i = 0; i < n; ++i) {
        envelope[i] = std::hypot(static_cast<double>(signal[i]), time.get()[i] * scale);
    }
    return envelope;
}

}  // namespace qvx_sim
