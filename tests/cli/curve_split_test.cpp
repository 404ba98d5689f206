#include <gtest/gtest.h>

#include "import/curve_split.h"

namespace qvx_cli {

bool operator==(const CurvePoint& a, const CurvePoint& b) { return a.time == b.time && a.value == b.value; }

namespace {

Curve rising(std::size_t n) {
    Curve c;
    for (std::size_t i = 0; i < n; ++i) c.push_back({static_cast<int32_t>(10 * i), static_cast<int32_t>(i % 100)});
    return c;
}

// The library applies a piece only strictly inside its first and last time,
// so every instant strictly inside the whole curve must lie strictly inside
// some piece, every point must survive, and no piece may exceed 64 points.
TEST(CurveSplit, KeepsEveryPointAndLeavesNoInstantBetweenPieces) {
    for (std::size_t n : {2u, 63u, 64u, 65u, 66u, 126u, 127u, 300u}) {
        SCOPED_TRACE(n);
        const Curve curve = rising(n);
        const auto pieces = splitCurve(curve);
        std::size_t next = 0;  // points seen in order, pieces overlapping
        for (const auto& p : pieces) {
            ASSERT_LE(p.size(), kCurveSlots);
            ASSERT_GE(p.size(), 2u);
            for (const auto& pt : p) {
                if (next < curve.size() && pt.time == curve[next].time) ++next;
            }
        }
        EXPECT_EQ(next, curve.size());
        for (int32_t t = curve.front().time + 1; t < curve.back().time; ++t) {
            bool inside = false;
            for (const auto& p : pieces) inside = inside || (p.front().time < t && t < p.back().time);
            ASSERT_TRUE(inside) << "instant " << t << " ms falls between pieces";
        }
    }
}

TEST(CurveSplit, JoinsOnlyCurvesThatStartWhereTheOneBeforeEnds) {
    std::vector<Curve> curves{{{0, 10}, {5, 20}}, {{5, 30}, {9, 40}}, {{10, 50}, {12, 60}}, {{12, 70}, {20, 80}}};
    EXPECT_EQ(joinAbuttingCurves(curves), 2u);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0], (Curve{{0, 10}, {5, 30}, {9, 40}}));
    EXPECT_EQ(curves[1], (Curve{{10, 50}, {12, 70}, {20, 80}}));
}

TEST(CurveSplit, MergesPointsOnTheSameMillisecondIntoTheLatestValue) {
    Curve c{{0, 10}, {5, 20}, {5, 30}, {5, 40}, {9, 50}};
    EXPECT_EQ(mergeSameMillisecond(c), 2u);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].time, 5);
    EXPECT_EQ(c[1].value, 40);
}

}  // namespace
}  // namespace qvx_cli
