// A step or a spike narrower than 2 ms keeps its extreme when curves are
// brought to whole milliseconds, wherever it falls across the millisecond
// grid: the library reads the curve between whole milliseconds only.
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/formats/curve_split.h"

namespace qvx_toolkit {
namespace {

// The search starts from the first point, so the curve must hold at least one; front() on an empty
// curve is undefined.
int32_t highest(const Curve &c) {
    int32_t v = c.front().value;
    for (const auto &p : c) v = std::max(v, p.value);
    return v;
}

int32_t lowest(const Curve &c) {
    int32_t v = c.front().value;
    for (const auto &p : c) v = std::min(v, p.value);
    return v;
}

TEST(CurveExtremes, NarrowStepsAndSpikesKeepTheirExtreme) {
    const struct {
        const char *name;
        SourceCurve curve;
        // Picks which extreme is checked: a peak case rises from 0 to 100, a dip case falls from
        // 80 to 10.
        bool peak;  // else a dip
    } cases[] = {
        {"spike inside one ms, after the half", {{0, 0}, {10.4, 0}, {10.6, 100}, {10.8, 0}, {20, 0}}, true},
        {"spike across the half", {{0, 0}, {10.1, 0}, {10.3, 100}, {10.6, 0}, {20, 0}}, true},
        {"spike inside one ms", {{0, 0}, {10.1, 0}, {10.2, 100}, {10.3, 0}, {20, 0}}, true},
        {"step 0.7 ms wide across the half",
         {{0, 0}, {10.2, 0}, {10.2, 100}, {10.9, 100}, {10.9, 0}, {20, 0}},
         true},
        {"step 1.4 ms wide", {{0, 0}, {10.2, 0}, {10.2, 100}, {11.6, 100}, {11.6, 0}, {20, 0}}, true},
        {"step 1.9 ms wide", {{0, 0}, {10.55, 0}, {10.55, 100}, {12.45, 100}, {12.45, 0}, {20, 0}}, true},
        {"dip across the half", {{0, 80}, {10.1, 80}, {10.3, 10}, {10.6, 80}, {20, 80}}, false},
        {"dip step 0.7 ms wide",
         {{0, 80}, {10.2, 80}, {10.2, 10}, {10.9, 10}, {10.9, 80}, {20, 80}},
         false},
        {"two spikes 1 ms apart",
         {{0, 0}, {10.4, 0}, {10.6, 100}, {10.8, 0}, {11.4, 0}, {11.6, 60}, {11.8, 0}, {20, 0}},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurveConversion counts;
        const Curve converted = convertCurve(c.curve, counts);
        // Times must rise strictly: two points on one millisecond would leave no width to read the
        // curve across. A vertical step in the source, such as 0 and 100 both at 10.2, therefore
        // has to come out with its two values on different milliseconds.
        for (std::size_t i = 1; i < converted.size(); ++i) {
            ASSERT_LT(converted[i - 1].time, converted[i].time);
        }
        if (c.peak) {
            EXPECT_EQ(highest(converted), 100);
        } else {
            EXPECT_EQ(lowest(converted), 10);
        }
        // Keeping the extreme must not cost the ends. The source starts at 0 in the peak cases and
        // at 80 in the dip cases, so comparing with 50 gives the expected whole value without
        // converting the double.
        EXPECT_EQ(converted.front(), (CurvePoint{0, c.curve.front().value > 50 ? 80 : 0}));
        EXPECT_EQ(converted.back().time, 20);
    }
}

}  // namespace
}  // namespace qvx_toolkit
