#include <gtest/gtest.h>

#include "clip/curve_value.h"

namespace qvx_clip {
namespace {

// A curve acts only strictly inside its span, and where two hold an instant
// the later one in the list decides, as in the renderer.
TEST(CurveValue, LastCurveWhoseOpenSpanHoldsTheInstantDecides) {
    const std::vector<Curve> curves{{{0, 0}, {100, 100}}, {{50, 20}, {60, 40}}, {{70, 5}}};
    struct Case {
        double ms;
        std::optional<double> value;
    };
    const Case cases[] = {
        {0, std::nullopt},    // the first point itself: outside the open span
        {25, 25.0},           // interpolated
        {50, 50.0},           // the second curve's first point: only the first holds it
        {55, 30.0},           // both hold it: the second decides
        {70, 70.0},           // a curve of one point holds nothing
        {99.5, 99.5},
        {100, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(curveValueAt(curves, c.ms), c.value);
    }
    EXPECT_EQ(curveValueAt({}, 10), std::nullopt);
}

}  // namespace
}  // namespace qvx_clip
