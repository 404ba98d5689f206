#include "toolkit/formats/linear_levels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvx_toolkit {

namespace {

// Between points whose intensities differ by d (in fractions), the square of
// the chord falls short of the linear level by at most d^2 / 4 of full
// output: 0.25 % at the 10 % step.
constexpr double kStepPercent = 10.0;
constexpr double kShortestPieceMs = 1.0;

}  // namespace

double intensityForLinearPercent(double linearPercent) {
    return 100.0 * std::sqrt(std::clamp(linearPercent, 0.0, 100.0) / 100.0);
}

SourceCurve intensityCurveForLinear(const SourceCurve &linear) {
    SourceCurve out;
    for (std::size_t i = 0; i < linear.size(); ++i) {
        const SourcePoint &p = linear[i];
        if (i > 0) {
            const SourcePoint &q = linear[i - 1];
            const double from = intensityForLinearPercent(q.value);
            const double to = intensityForLinearPercent(p.value);
            const double spanMs = p.time - q.time;
            // Steps of the intensity strictly between the ends, as many as
            // the segment's length leaves a millisecond for.
            const double lo = std::min(from, to), hi = std::max(from, to);
            const int most = static_cast<int>(spanMs / kShortestPieceMs) - 1;
            std::vector<double> crossings;
            for (double s = std::floor(lo / kStepPercent + 1) * kStepPercent; s < hi;
                 s += kStepPercent) {
                crossings.push_back(s);
            }
            if (to < from) std::reverse(crossings.begin(), crossings.end());
            if (static_cast<int>(crossings.size()) <= most) {
                for (double s : crossings) {
                    // Where the linear level reaches s^2.
                    const double level = s * s / 100.0;
                    const double u = (level - q.value) / (p.value - q.value);
                    out.push_back({q.time + u * spanMs, s});
                }
            }
        }
        out.push_back({p.time, intensityForLinearPercent(p.value)});
    }
    return out;
}

}  // namespace qvx_toolkit
