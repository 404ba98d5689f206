#include <gtest/gtest.h>

#include "clip/curve_pieces.h"

namespace qvx_clip {
namespace {

Curve rising(std::size_t n) {
    Curve c;
    for (std::size_t i = 0; i < n; ++i) {
        c.push_back({static_cast<int32_t>(10 * i), static_cast<int32_t>(i % 100)});
    }
    return c;
}

// The library applies a piece only strictly inside its first and last time,
// so every instant strictly inside the whole curve must lie strictly inside
// some piece, every point must survive, and no piece may exceed the slots.
// A curve of fewer than two points acts nowhere: packing it would only
// spend a curve's slots, so it gives no piece.
TEST(CurvePieces, SplitKeepsEveryPointAndLeavesNoInstantBetweenPieces) {
    struct Case {
        std::size_t points, pieces;
    };
    const Case cases[] = {{0, 0},  {1, 0},   {2, 1},   {63, 1},  {64, 1},
                          {65, 2}, {66, 2},  {126, 2}, {127, 3}, {300, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        const Curve curve = rising(c.points);
        const std::vector<Curve> pieces = splitCurve(curve);
        ASSERT_EQ(pieces.size(), c.pieces);
        if (c.pieces == 0) continue;
        std::size_t next = 0;  // points seen in order, pieces overlapping
        for (const Curve &p : pieces) {
            ASSERT_LE(p.size(), kCurveSlots);
            ASSERT_GE(p.size(), 2u);
            for (const CurvePoint &pt : p) {
                if (next < curve.size() && pt.time == curve[next].time) ++next;
            }
        }
        EXPECT_EQ(next, curve.size());
        for (int32_t t = curve.front().time + 1; t < curve.back().time; ++t) {
            bool inside = false;
            for (const Curve &p : pieces) inside = inside || (p.front().time < t && t < p.back().time);
            ASSERT_TRUE(inside) << "instant " << t << " ms falls between pieces";
        }
    }
}

TEST(CurvePieces, JoinUndoesSplitAndOnlySplit) {
    for (std::size_t n : {2u, 64u, 65u, 300u}) {
        SCOPED_TRACE(n);
        const Curve curve = rising(n);
        EXPECT_EQ(joinCurvePieces(splitCurve(curve)), std::vector<Curve>{curve});
    }
    // Curves that only touch, or share one point, stay apart: the library
    // reads them as separate curves, the instant between them in neither.
    const std::vector<Curve> apart{{{0, 10}, {5, 20}}, {{5, 20}, {9, 30}}, {{9, 30}, {12, 0}}};
    EXPECT_EQ(joinCurvePieces(apart), apart);
    EXPECT_TRUE(joinCurvePieces({}).empty());
}

}  // namespace
}  // namespace qvx_clip
