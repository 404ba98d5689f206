/*
 * Prepares curves for a library that takes a limited number of points per curve:
 * mergeSameMillisecond makes times strictly rising, joinAbuttingCurves makes end-to-end pieces
 * whole, and splitCurve cuts the result into overlapping pieces. Splitting comes last, since
 * joining looks only for equal end times.
 */
#include "import/curve_split.h"

namespace qvx_cli {

std::vector<Curve> splitCurve(const Curve &curve, std::size_t slots) {
    std::vector<Curve> pieces;
    if (curve.size() <= slots) {
        pieces.push_back(curve);
        return pieces;
    }
    // With 130 points and 64 slots the advance is 62, giving index ranges 0-63, 62-125 and
    // 124-129. Slots must be at least 3, or the loop makes no progress.
    const std::size_t advance = slots - 2;
    for (std::size_t first = 0;; first += advance) {
        std::size_t last = std::min(first + slots, curve.size());
        pieces.emplace_back(curve.begin() + static_cast<std::ptrdiff_t>(first),
                            curve.begin() + static_cast<std::ptrdiff_t>(last));
        if (last == curve.size()) break;
    }
    return pieces;
}

std::size_t joinAbuttingCurves(std::vector<Curve> &curves) {
    std::vector<Curve> out;
    std::size_t joined = 0;
    for (auto &c : curves) {
        // Comparing with the grown curve lets a whole chain join; empty curves pass through
        // unjoined.
        if (!out.empty() && !out.back().empty() && !c.empty() &&
            c.front().time == out.back().back().time) {
            out.back().back().value = c.front().value;
            out.back().insert(out.back().end(), c.begin() + 1, c.end());
            ++joined;
        } else {
            out.push_back(std::move(c));
        }
    }
    curves.swap(out);
    return joined;
}

std::size_t mergeSameMillisecond(Curve &curve) {
    Curve out;
    std::size_t merged = 0;
    for (const auto &p : curve) {
        // The earlier time stays and takes the newer value, so a time that steps back is merged
        // too.
        if (!out.empty() && p.time <= out.back().time) {
            out.back().value = p.value;
            ++merged;
        } else {
            out.push_back(p);
        }
    }
    curve.swap(out);
    return merged;
}

}  // namespace qvx_cli
