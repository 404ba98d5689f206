// Where an envelope crosses a level, interpolated linearly between samples,
// so that an envelope piecewise linear between its samples is measured
// exactly. Indices are fractional sample positions.
#ifndef QVX_SIM_METRICS_CROSSINGS_H
#define QVX_SIM_METRICS_CROSSINGS_H

#include <cstddef>
#include <vector>

namespace qvx_sim {

// First reaching `level` at or after `from` among the `n` values at `e`;
// the last index when it never does.
inline double firstReaching(const double *e, std::size_t n, double level, std::size_t from = 0) {
    for (std::size_t j = from; j < n; ++j) {
        if (e[j] >= level) return j == from ? j : (j - 1) + (level - e[j - 1]) / (e[j] - e[j - 1]);
    }
    return static_cast<double>(n - 1);
}

inline double firstReaching(const std::vector<double> &e, double level, std::size_t from = 0) {
    return firstReaching(e.data(), e.size(), level, from);
}

// Last falling below `level` among the `n` values at `e`; the last index,
// with `truncated` set, when it never does; 0 when it is never reached.
inline double lastFallingBelow(const double *e, std::size_t n, double level, bool &truncated) {
    for (std::size_t j = n; j-- > 0;) {
        if (e[j] < level) continue;
        if (j + 1 == n) {
            truncated = true;
            return static_cast<double>(j);
        }
        return j + (e[j] - level) / (e[j] - e[j + 1]);
    }
    return 0.0;
}

inline double lastFallingBelow(const std::vector<double> &e, double level, bool &truncated) {
    return lastFallingBelow(e.data(), e.size(), level, truncated);
}

}  // namespace qvx_sim

#endif
