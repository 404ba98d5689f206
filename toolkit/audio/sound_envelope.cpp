#include "toolkit/audio/sound_envelope.h"

#include <fftw3.h>

#include <algorithm>
#include <cstddef>
#include <mutex>

#include "toolkit/audio/fftw_planner_lock.h"

namespace qvx_toolkit {

namespace {

// The least size from `n` up whose only prime factors are 2, 3 and 5: FFTW
// is fast at those, and slow at a large prime.
std::size_t fastSize(std::size_t n) {
    for (std::size_t m = std::max<std::size_t>(n, 2);; ++m) {
        std::size_t r = m;
        for (std::size_t p : {2, 3, 5}) {
            while (r % p == 0) r /= p;
        }
        if (r == 1) return m;
    }
}

}  // namespace

std::vector<float> analyticEnergy(const std::vector<float> &samples) {
    const std::size_t n = samples.size();
    std::vector<float> energy(n, 0.0f);
    if (n == 0) return energy;
    // The sound is extended at both ends by its image turned about the end
    // sample's place and about zero: a tone that starts or ends at a zero
    // crossing, as a sound does out of silence or a fade, continues smoothly
    // there (with zeros after it, the kink would ripple its envelope by 8 %
    // for tens of milliseconds). The circular transform joins the images'
    // far ends `margin` samples from the sound.
    const std::size_t margin = std::min(n, std::max<std::size_t>(4096, n / 8));
    const std::size_t size = fastSize(n + 2 * margin);
    const std::size_t bins = size / 2 + 1;
    float *time = nullptr;
    fftwf_complex *spectrum = nullptr;
    fftwf_plan forward = nullptr, inverse = nullptr;
    {
        std::lock_guard<std::mutex> guard(fftwPlannerLock());
        time = fftwf_alloc_real(size);
        spectrum = fftwf_alloc_complex(bins);
        // FFTW_ESTIMATE: a measured plan could differ between runs, and
        // with it the last bits of every envelope.
        forward = fftwf_plan_dft_r2c_1d(static_cast<int>(size), time, spectrum, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_1d(static_cast<int>(size), spectrum, time, FFTW_ESTIMATE);
    }
    double sum = 0;
    for (float x : samples) sum += x;
    const double mean = sum / static_cast<double>(n);
    std::fill(time, time + size, 0.0f);
    for (std::size_t i = 0; i < n; ++i) time[margin + i] = static_cast<float>(samples[i] - mean);
    for (std::size_t i = 0; i + 1 < margin && i + 1 < n; ++i) {
        time[margin - 1 - i] = -time[margin + 1 + i];
        time[margin + n + i] = -time[margin + n - 2 - i];
    }
    fftwf_execute(forward);
    // H multiplies positive frequencies by -i; DC and Nyquist have no
    // quadrature part. 1/size undoes FFTW's unnormalised round trip.
    const float scale = 1.0f / static_cast<float>(size);
    spectrum[0][0] = spectrum[0][1] = 0.0f;
    for (std::size_t k = 1; k < bins; ++k) {
        const float re = spectrum[k][0], im = spectrum[k][1];
        spectrum[k][0] = im * scale;
        spectrum[k][1] = -re * scale;
    }
    if (size % 2 == 0) spectrum[bins - 1][0] = spectrum[bins - 1][1] = 0.0f;
    fftwf_execute(inverse);
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<float>(samples[i] - mean);
        const float h = time[margin + i];
        energy[i] = x * x + h * h;
    }
    {
        std::lock_guard<std::mutex> guard(fftwPlannerLock());
        fftwf_destroy_plan(inverse);
        fftwf_destroy_plan(forward);
        fftwf_free(spectrum);
        fftwf_free(time);
    }
    return energy;
}

}  // namespace qvx_toolkit
