#include "toolkit/formats/ahap_controls.h"

#include <algorithm>

namespace qvx_toolkit {

namespace {

double heldAt(const SourceCurve &c, double ms) {
    if (ms < c.front().time) return c.front().value;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        // Here a.time <= ms < b.time, so the divisor is above zero. Points (0, 20) and (100, 60)
        // give 30 at 25 ms.
        const SourcePoint &a = c[i], &b = c[i + 1];
        // At a step (two points at one instant) the later value holds.
        if (ms < b.time) return a.value + (b.value - a.value) * (ms - a.time) / (b.time - a.time);
    }
    return c.back().value;
}

}  // namespace

double controlValueAt(const std::vector<AhapControl> &controls, double ms, double neutral) {
    double value = neutral;
    for (const AhapControl &c : controls) {
        // Stopping here relies on the start order; unsorted, an applicable control could be
        // missed.
        if (c.startMs > ms) break;
        if (!c.points.empty()) value = heldAt(c.points, ms);
    }
    return value;
}

void sortControls(std::vector<AhapControl> &controls) {
    std::stable_sort(controls.begin(), controls.end(), [](const AhapControl &a, const AhapControl &b) {
        return a.startMs < b.startMs || (a.startMs == b.startMs && a.entry < b.entry);
    });
}

}  // namespace qvx_toolkit
