#include "toolkit/formats/curve_split.h"

#include <algorithm>
#include <cmath>

#include "toolkit/clip/counted.h"

namespace qvx_toolkit {

namespace {

int32_t wholeMs(double ms) { return static_cast<int32_t>(std::lround(ms)); }
int32_t wholePercent(double v) { return static_cast<int32_t>(std::lround(v)); }

// A converted point. A group's own millisecond is firm; the neighbours it
// borrows for a step or an extreme give way to a later group's own point,
// unless they are an extreme themselves.
struct Placed {
    int32_t time;
    int32_t value;
    bool firm;
    std::size_t group = 0;  // the millisecond's points it came from
};

// Strictly above both neighbours or strictly below both: a peak or a dip.
bool isExtreme(int32_t before, int32_t v, int32_t after) {
    return (v > before && v > after) || (v < before && v < after);
}

// Gives the wanted points strictly rising times. Where two want one
// millisecond, a borrowed neighbour gives way to a group's own point, as a
// neighbour does to a point already placed there, except when it is a peak
// or a dip between the points around it: a step or spike narrower than
// 2 ms would then vanish. It keeps a millisecond of its own: its group moves
// a millisecond earlier when the one before is free (the value entering the
// step held there), else what follows moves on by one.
std::vector<Placed> resolve(const std::vector<Placed> &wanted) {
    std::vector<Placed> out;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        Placed p = wanted[i];
        if (p.time < 0) continue;  // a neighbour borrowed before the clip's start
        const int32_t next = i + 1 < wanted.size() ? wanted[i + 1].value : p.value;
        while (!out.empty() && out.back().time >= p.time) {
            Placed &last = out.back();
            const std::size_t n = out.size();
            const int32_t beforeLast = n > 1 ? out[n - 2].value : last.value;
            if (p.firm && !last.firm && !isExtreme(beforeLast, last.value, p.value)) {
                out.pop_back();
            } else if (p.firm && !last.firm && n > 1 && out[n - 2].group == last.group &&
                       out[n - 2].time - 1 >= (n > 2 ? out[n - 3].time + 1 : 0)) {
                --out[n - 2].time;
                --last.time;
                last.firm = true;
            } else if (p.firm || isExtreme(last.value, p.value, next)) {
                p.time = last.time + 1;
                p.firm = true;
            } else {
                break;
            }
        }
        if (out.empty() || out.back().time < p.time) out.push_back(p);
    }
    return out;
}

}  // namespace

Curve convertCurve(const SourceCurve &curve, CurveConversion &counts) {
    std::vector<Placed> wanted;
    for (std::size_t first = 0, group = 0; first < curve.size(); ++group) {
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
            wanted.push_back(Placed{ms, values[0], true, group});
        } else if (values.size() == 3) {
            wanted.push_back(Placed{ms - 1, values[0], false, group});
            wanted.push_back(Placed{ms, values[1], true, group});
            wanted.push_back(Placed{ms + 1, values[2], false, group});
        } else if (curve[last].time >= ms) {
            // The change falls in the second half of the millisecond (or on
            // it): the value before holds on it, the value after on the next.
            wanted.push_back(Placed{ms, values[0], true, group});
            wanted.push_back(Placed{ms + 1, values[1], false, group});
        } else {
            wanted.push_back(Placed{ms - 1, values[0], false, group});
            wanted.push_back(Placed{ms, values[1], true, group});
        }
        if (values.size() > 1) ++counts.steps;
        counts.merged += last - first + 1 - values.size();
        first = last + 1;
    }
    Curve out;
    for (const Placed &p : resolve(wanted)) out.push_back({p.time, p.value});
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

}  // namespace qvx_toolkit
