// Butterworth sections as aubio biquads (its filters keep their state in
// double precision, so a steep low cut stays stable at high rates).
#include "audio/band_filter.h"

#include <aubio/aubio.h>

#include <cmath>
#include <memory>

namespace qvx_toolkit {

namespace {

struct FilterDelete {
    void operator()(aubio_filter_t *f) const { del_aubio_filter(f); }
};

// The two Q factors of a fourth-order Butterworth response split into two
// second-order sections.
constexpr double kButterworthQ[2] = {0.54119610014619698, 1.3065629648763766};

// Bilinear-transform biquad of the usual audio cookbook form, normalised by a0.
void runSection(std::vector<float> &samples, bool highPass, double f0, double q, int32_t rate) {
    const double w0 = 2.0 * M_PI * f0 / rate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    const double b1 = (highPass ? -(1.0 + c) : (1.0 - c)) / a0;
    const double b0 = (highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0) / a0;
    std::unique_ptr<aubio_filter_t, FilterDelete> filter(
        new_aubio_filter_biquad(b0, b1, b0, -2.0 * c / a0, (1.0 - alpha) / a0));
    std::vector<float> mirror(samples.size());
    fvec_t view{static_cast<uint_t>(samples.size()), samples.data()};
    fvec_t scratch{static_cast<uint_t>(mirror.size()), mirror.data()};
    aubio_filter_do_filtfilt(filter.get(), &view, &scratch);
}

}  // namespace

void limitToBand(std::vector<float> &samples, int32_t rate, double lowHz, double highHz) {
    if (samples.empty()) return;
    const double nyquist = rate / 2.0;
    for (double q : kButterworthQ) {
        if (lowHz > 0) runSection(samples, true, lowHz, q, rate);
        if (highHz > 0 && highHz < nyquist) runSection(samples, false, highHz, q, rate);
    }
}

}  // namespace qvx_toolkit
