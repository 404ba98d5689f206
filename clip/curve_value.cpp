#include "clip/curve_value.h"

#include <cstddef>

namespace qvx_clip {

std::optional<double> curveValueAt(const std::vector<Curve> &curves, double ms) {
    std::optional<double> value;
    for (const Curve &c : curves) {
        if (c.size() < 2 || !(c.front().time < ms && ms < c.back().time)) continue;
        for (std::size_t i = 1; i < c.size(); ++i) {
            if (ms <= c[i].time) {
                const double along = (ms - c[i - 1].time) / (c[i].time - c[i - 1].time);
                value = c[i - 1].value + along * (c[i].value - c[i - 1].value);
                break;
            }
        }
    }
    return value;
}

}  // namespace qvx_clip
