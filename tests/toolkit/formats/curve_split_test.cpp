#include <gtest/gtest.h>

#include "toolkit/formats/curve_split.h"

namespace qvx_toolkit {

namespace {

// Whole milliseconds and percents: steps stay steps 1 ms wide on whichever
// side of the millisecond the change falls, a peak inside a millisecond
// survives, and a neighbour borrowed for a step gives way to a point of its own
// unless it is a peak or a dip.
TEST(CurveConversion, KeepsStepsAndExtremes) {
    struct Case {
        const char *name;
        SourceCurve source;
        Curve expected;
        std::size_t steps, merged;
    };
    const Case cases[] = {
        {"rounded", {{0, 10}, {5.4, 20.4}, {9.6, 29.6}}, {{0, 10}, {5, 20}, {10, 30}}, 0, 0},
        {"step", {{0, 0}, {50, 0}, {50, 100}, {100, 100}}, {{0, 0}, {50, 0}, {51, 100}, {100, 100}}, 1, 0},
        {"step early in its millisecond", {{0, 0}, {9.6, 0}, {9.7, 100}, {20, 100}},
         {{0, 0}, {9, 0}, {10, 100}, {20, 100}}, 1, 0},
        {"sawtooth", {{0, 0}, {99.9, 100}, {100, 0}, {200, 100}, {200.2, 0}},
         {{0, 0}, {100, 100}, {101, 0}, {200, 100}, {201, 0}}, 2, 0},
        {"peak inside a millisecond", {{0, 50}, {10.1, 50}, {10.2, 90}, {10.3, 60}, {10.4, 50}, {20, 50}},
         {{0, 50}, {9, 50}, {10, 90}, {11, 50}, {20, 50}}, 1, 1},
        {"borrowed neighbour gives way", {{0, 0}, {10, 0}, {10, 40}, {11, 50}, {20, 50}},
         {{0, 0}, {10, 0}, {11, 50}, {20, 50}}, 1, 0},
        // A peak 1 ms wide keeps a millisecond: its step moves into the one before.
        {"borrowed peak keeps its millisecond", {{0, 0}, {10, 0}, {10, 100}, {11, 50}, {20, 50}},
         {{0, 0}, {9, 0}, {10, 100}, {11, 50}, {20, 50}}, 1, 0},
        {"same value twice", {{0, 0}, {5, 40}, {5.2, 40}, {9, 0}}, {{0, 0}, {5, 40}, {9, 0}}, 0, 1},
        {"step at the start", {{0, 0}, {0.2, 100}, {10, 100}}, {{0, 0}, {1, 100}, {10, 100}}, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurveConversion counts;
        EXPECT_EQ(convertCurve(c.source, counts), c.expected);
        EXPECT_EQ(counts.steps, c.steps);
        EXPECT_EQ(counts.merged, c.merged);
    }
}

TEST(CurveConversion, JoinsOnlyCurvesThatStartWhereTheOneBeforeEnds) {
    std::vector<SourceCurve> curves{
        {{0, 10}, {5, 20}}, {{5.2, 30}, {9, 40}}, {{10, 50}, {12, 60}}, {{12.3, 70}, {20, 80}}};
    EXPECT_EQ(joinAbuttingCurves(curves), 2u);
    ASSERT_EQ(curves.size(), 2u);
    CurveConversion counts;
    // The change of value where the pieces meet stays a step.
    EXPECT_EQ(convertCurve(curves[0], counts), (Curve{{0, 10}, {5, 20}, {6, 30}, {9, 40}}));
    EXPECT_EQ(convertCurve(curves[1], counts), (Curve{{10, 50}, {12, 60}, {13, 70}, {20, 80}}));
}

}  // namespace
}  // namespace qvx_toolkit
