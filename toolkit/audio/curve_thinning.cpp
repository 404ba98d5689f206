#include "toolkit/audio/curve_thinning.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace qvx_toolkit {

Curve thinCurve(const SourceCurve &points, double tolerance) {
    Curve out;
    if (points.empty()) return out;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    // An explicit stack of spans, in place of recursion: a 40 s curve has
    // 8000 points, and the order of work does not change the result.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        if (b <= a + 1) continue;
        const SourcePoint &pa = points[a], &pb = points[b];
        double worst = -1;
        std::size_t worstAt = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double along = (points[i].time - pa.time) / (pb.time - pa.time);
            const double line = pa.value + along * (pb.value - pa.value);
            const double miss = std::fabs(points[i].value - line);
            if (miss > worst) {
                worst = miss;
                worstAt = i;
            }
        }
        if (worst <= tolerance) continue;
        keep[worstAt] = true;
        spans.push_back({a, worstAt});
        spans.push_back({worstAt, b});
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!keep[i]) continue;
        const auto t = static_cast<int32_t>(std::lround(points[i].time));
        const auto v = static_cast<int32_t>(std::lround(points[i].value));
        // Times a frame apart never share a millisecond, but a caller's may.
        if (!out.empty() && t <= out.back().time) continue;
        out.push_back({t, v});
    }
    return out;
}

}  // namespace qvx_toolkit
