// Summary figures of a drive signal, as `render` prints them.
#pragma once

#include <cstddef>
#include <vector>

namespace qvx_toolkit {

struct SignalStats {
    double peak = 0;  // largest magnitude
    std::size_t peakIndex = 0;
    double rms = 0;
};

SignalStats signalStats(const std::vector<float> &v);

}  // namespace qvx_toolkit
