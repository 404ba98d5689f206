#include "clip/curve_pieces.h"

#include <algorithm>
#include <cstddef>

namespace qvx_clip {

std::vector<Curve> splitCurve(const Curve &curve) {
    std::vector<Curve> pieces;
    if (curve.size() < 2) return pieces;
    // Each piece after the first starts on the last two points of the one before.
    const std::size_t advance = kCurveSlots - 2;
    for (std::size_t first = 0;; first += advance) {
        const std::size_t last = std::min(first + kCurveSlots, curve.size());
        pieces.emplace_back(curve.begin() + static_cast<std::ptrdiff_t>(first),
                            curve.begin() + static_cast<std::ptrdiff_t>(last));
        if (last == curve.size()) break;
    }
    return pieces;
}

std::vector<Curve> joinCurvePieces(const std::vector<Curve> &pieces) {
    std::vector<Curve> whole;
    for (const Curve &c : pieces) {
        if (!whole.empty()) {
            Curve &last = whole.back();
            if (last.size() >= 2 && c.size() >= 2 && c[0] == last[last.size() - 2] &&
                c[1] == last.back()) {
                last.insert(last.end(), c.begin() + 2, c.end());
                continue;
            }
        }
        whole.push_back(c);
    }
    return whole;
}

}  // namespace qvx_clip
