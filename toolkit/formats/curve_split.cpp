#include "formats/curve_split.h"

#include <algorithm>
#include <cmath>

#include "clip/counted.h"

namespace qvx_toolkit {

namespace {

int32_t wholeMs(double ms) { return static_cast<int32_t>(std::lround(ms)); }
int32_t wholePercent(double v) { return static_cast<int32_t>(std::lround(v)); }

// A converted point. A group's own millisecond is firm; the neighbours it
// borrows for a step or an extreme give way to a later group's own point.
struct Placed {
    int32_t time;
    int32_t value;
    bool firm;
};

void place(std::vector<Placed> &out, const Placed &p) {
    if (p.time < 0) return;  // a neighbour borrowed before the clip's start
    while (!out.empty() && out.back().time >= p.time) {
        if (p.firm && !out.back().firm) {
            out.pop_back();
        } else {
            return;
        }
    }
    out.push_back(p);
}

}  // namespace

Curve convertCurve(const SourceCurve &curve, CurveConversion &counts) {
    std::vector<Placed> placed;
    for (std::size_t first = 0; first < curve.size();) {
        const int32_t ms = wholeMs(curve[first].time);
        std::size_t last = first;
        while (last + 1 < curve.size() && wholeMs(curve[last + 1].time) == ms) ++last;

        const int32_t entering = wholePercent(curve[first].value);
        const int32_t leaving = wholePercent(curve[last].value);
        // The value farthest from both ends: a peak or dip inside the
        // millisecond, or one of the ends themselves when there is none.
        int32_t extreme = entering;
        int32_t farthest = 0;
        for (std::size_t i = first + 1; i < last; ++i) {
            const int32_t v = wholePercent(curve[i].value);
            const int32_t d = std::min(std::abs(v - entering), std::abs(v - leaving));
            if (d > farthest) {
                farthest = d;
                extreme = v;
            }
        }
        std::vector<int32_t> values{entering};
        if (extreme != values.back()) values.push_back(extreme);
        if (leaving != values.back()) values.push_back(leaving);

        if (values.size() == 1) {
            place(placed, {ms, values[0], true});
        } else if (values.size() == 3) {
            place(placed, {ms - 1, values[0], false});
            place(placed, {ms, values[1], true});
            place(placed, {ms + 1, values[2], false});
        } else if (curve[last].time >= ms) {
            // The change falls in the second half of the millisecond (or on
            // it): the value before holds on it, the value after on the next.
            place(placed, {ms, values[0], true});
            place(placed, {ms + 1, values[1], false});
        } else {
            place(placed, {ms - 1, values[0], false});
            place(placed, {ms, values[1], true});
        }
        if (values.size() > 1) ++counts.steps;
        counts.merged += last - first + 1 - values.size();
        first = last + 1;
    }
    Curve out;
    for (const Placed &p : placed) out.push_back({p.time, p.value});
    return out;
}

void noteCurveConversion(const CurveConversion &counts, const std::string &point,
                         ImportReport &report) {
    if (counts.steps > 0) {
        report.notes.push_back(counted(static_cast<long long>(counts.steps), "change") +
                               " of value within one millisecond kept as steps 1 ms "
                               "wide, a peak or dip inside the millisecond kept too");
    }
    if (counts.merged > 0) {
        report.notes.push_back(counted(static_cast<long long>(counts.merged), point) +
                               " sharing a millisecond with others merged into them (each "
                               "millisecond keeps the value entering it, its extreme and the "
                               "value leaving it)");
    }
}

std::size_t joinAbuttingCurves(std::vector<SourceCurve> &curves) {
    std::vector<SourceCurve> out;
    std::size_t joined = 0;
    for (auto &c : curves) {
        if (!out.empty() && !out.back().empty() && !c.empty() &&
            wholeMs(c.front().time) == wholeMs(out.back().back().time)) {
            out.back().insert(out.back().end(), c.begin(), c.end());
            ++joined;
        } else {
            out.push_back(std::move(c));
        }
    }
    curves.swap(out);
    return joined;
}

std::vector<Curve> splitCurve(const Curve &curve, std::size_t slots) {
    std::vector<Curve> pieces;
    if (curve.size() <= slots) {
        pieces.push_back(curve);
        return pieces;
    }
    const std::size_t advance = slots - 2;
    for (std::size_t first = 0;; first += advance) {
        std::size_t last = std::min(first + slots, curve.size());
        pieces.emplace_back(curve.begin() + static_cast<std::ptrdiff_t>(first),
                            curve.begin() + static_cast<std::ptrdiff_t>(last));
        if (last == curve.size()) break;
    }
    return pieces;
}

}  // namespace qvx_toolkit
