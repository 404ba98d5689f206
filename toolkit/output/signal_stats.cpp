#include "toolkit/output/signal_stats.h"

#include <cmath>

namespace qvx_toolkit {

SignalStats signalStats(const std::vector<float> &v) {
    SignalStats s;
    double sum = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        double x = v[i];
        if (std::fabs(x) > s.peak) {
            s.peak = std::fabs(x);
            s.peakIndex = i;
        }
        sum += x * x;
    }
    // Empty input would otherwise divide zero by zero.
    s.rms = v.empty() ? 0 : std::sqrt(sum / static_cast<double>(v.size()));
    return s;
}

}  // namespace qvx_toolkit
