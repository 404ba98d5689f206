// Butterworth responses as aubio filters (they keep their state in double
// precision, so a steep low cut stays stable at high rates).
#include "toolkit/audio/band_filter.h"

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

struct Section {
    double b[3], a[3];  // a[0] = 1
};

// Bilinear-transform biquad of the usual audio cookbook form, normalised by a0.
Section section(bool highPass, double f0, double q, int32_t rate) {
    const double w0 = 2.0 * M_PI * f0 / rate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    const double b1 = (highPass ? -(1.0 + c) : (1.0 - c)) / a0;
    const double b0 = (highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0) / a0;
    return {{b0, b1, b0}, {1.0, -2.0 * c / a0, (1.0 - alpha) / a0}};
}

// One section over the whole sound, forwards and backwards. Sections stay
// apart: multiplied into one fourth-order filter, a low cut of a few hertz at
// a high rate puts its poles so close to 1 that the direct form diverges.
void runSection(std::vector<float> &samples, const Section &s) {
    std::unique_ptr<aubio_filter_t, FilterDelete> filter(
        new_aubio_filter_biquad(s.b[0], s.b[1], s.b[2], s.a[1], s.a[2]));
    std::vector<float> mirror(samples.size());
    fvec_t view{static_cast<uint_t>(samples.size()), samples.data()};
    fvec_t scratch{static_cast<uint_t>(mirror.size()), mirror.data()};
    aubio_filter_do_filtfilt(filter.get(), &view, &scratch);
}

}  // namespace

void limitToBand(std::vector<float> &samples, int32_t rate, double lowHz, double highHz) {
    if (samples.empty()) return;
    for (double q : kButterworthQ) {
        if (lowHz > 0) runSection(samples, section(true, lowHz, q, rate));
        if (highHz > 0 && highHz < rate / 2.0) runSection(samples, section(false, highHz, q, rate));
    }
}

}  // namespace qvx_toolkit
