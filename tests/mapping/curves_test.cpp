#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "src/mapping/mapping.h"

namespace {

using qvx::ApplyCurves;
using qvx::CurveLength;
using qvx::Interp1;
using qvx::Interp1Near;

// The slots after the given values stay zero, which is what ends a rising run. The copy has no
// bounds check, so pass at most QVX_CURVE_SLOTS values.
std::array<float, QVX_CURVE_SLOTS> Slots(std::initializer_list<float> leading) {
    std::array<float, QVX_CURVE_SLOTS> s{};
    std::copy(leading.begin(), leading.end(), s.begin());
    return s;
}

TEST(CurveLength, CountsTheLeadingRisingRun) {
    struct Case {
        std::array<float, QVX_CURVE_SLOTS> times;
        int32_t expected;
    };
    // No zero slot follows here, so the scan has to stop at the end of the array by itself.
    std::array<float, QVX_CURVE_SLOTS> rising{};
    for (int i = 0; i < QVX_CURVE_SLOTS; ++i) rising[i] = 0.01f * i;
    const Case cases[] = {
        {Slots({0.1f, 0.2f, 0.3f}), 2},   // trailing zero slots end it
        {Slots({0.5f, 0.4f, 0.6f}), 0},   // second not above first
        {Slots({-1.0f, 0.1f, 0.2f}), 0},  // must start above -1 s
        {Slots({-0.5f, 0.1f}), 1},
        {Slots({0.0f}), 0},               // only the first point rises
        {rising, 63},
    };
    for (const Case &c : cases) EXPECT_EQ(CurveLength(c.times.data()), c.expected);
}

TEST(Interp1, InterpolatesAndExtrapolatesBothEnds) {
    const float xs[] = {0.0f, 1.0f};
    const float ys[] = {0.0f, 10.0f};
    EXPECT_EQ(Interp1(2, xs, ys, 1.5f), 15.0f);
    EXPECT_EQ(Interp1(2, xs, ys, -0.5f), -5.0f);
    // At an interior point the left segment is used with r = 1.
    const float xs3[] = {0.0f, 1.0f, 2.0f};
    const float ys3[] = {0.0f, 4.0f, 100.0f};
    EXPECT_EQ(Interp1(3, xs3, ys3, 1.0f), 4.0f);
    // The last segment rises by 96 per unit, so two units past x = 1 give 4 + 2 * 96 = 196.
    EXPECT_EQ(Interp1(3, xs3, ys3, 3.0f), 196.0f);
}

// Whatever segment the search starts from (the right one, a neighbour, a far
// one, one out of range), the value and the segment are the bisection's.
TEST(Interp1Near, AnyStartGivesTheBisectionsSegmentAndValue) {
    // Uneven spacing and values that go up and down make a wrong segment show up as a wrong value.
    const float xs[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float ys[] = {1.0f, 3.0f, -2.0f, 0.5f, 0.0f, 7.0f};
    const int32_t n = 6;
    // 0.1000001 lies just past the point at 0.1 and must move on to segment 1, while 0.1 itself
    // stays in segment 0.
    const float probes[] = {-1.0f, 0.0f, 0.05f, 0.1f, 0.1000001f, 0.3f, 0.5f, 0.74f,
                            0.75f, 1.0f,  2.0f, INFINITY, -INFINITY, NAN};
    // Six points make segments 0 to 4, so the negative starts, 5, 9 and both integer limits are
    // out of range.
    const int32_t starts[] = {INT32_MIN, -3, -1, 0, 1, 2, 3, 4, 5, 9, INT32_MAX};
    for (const float x : probes) {
        const float expected = Interp1(n, xs, ys, x);
        int32_t bisected = n - 2;  // NaN and beyond the end: the last segment
        for (int32_t i = 0; i < n - 1; ++i) {
            // A point belongs to the segment on its left: 0.5 gives segment 2. NaN fails every
            // comparison and keeps the preset 4.
            if (x <= xs[i + 1]) {
                bisected = i;
                break;
            }
        }
        for (const int32_t start : starts) {
            // Interp1Near writes the segment it used back through the pointer, so each start needs
            // its own copy.
            int32_t segment = start;
            const float got = Interp1Near(n, xs, ys, x, &segment);
            EXPECT_EQ(segment, bisected) << "x " << x << " from " << start;
            // Bits are compared because a NaN result would never equal itself under EXPECT_EQ.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "x " << x << " from " << start;
        }
    }
    // Two abscissae: one segment.
    int32_t segment = 1;
    EXPECT_EQ(Interp1Near(2, xs, ys, 0.05f, &segment), Interp1(2, xs, ys, 0.05f));
    EXPECT_EQ(segment, 0);
}

class ApplyCurvesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cv.intsyTime = intsyTime.data();
        cv.intsyValue = intsyValue.data();
        cv.sharpTime = sharpTime.data();
        cv.sharpValue = sharpValue.data();
    }
    // Curve c owns the QVX_CURVE_SLOTS slots from QVX_CURVE_SLOTS * c, and the arrays have room
    // for c = 0 and 1. Setting curve 1 alone would also bring the zero-filled curve 0 into the
    // count.
    void SetIntensityCurve(int c, std::initializer_list<float> t, std::initializer_list<float> v) {
        std::copy(t.begin(), t.end(), intsyTime.begin() + QVX_CURVE_SLOTS * c);
        std::copy(v.begin(), v.end(), intsyValue.begin() + QVX_CURVE_SLOTS * c);
        cv.intsyCurveNum = std::max(cv.intsyCurveNum, c + 1);
    }
    // Each call builds a new CurveSet, so no search position carries over from one time to the
    // next.
    RealIS At(const HapEvent &e, float t) {
        RealIS r{};
        const qvx::CurveSet curves(&cv);
        ApplyCurves(&curves, &e, &r, t);
        return r;
    }
    std::array<float, 2 * QVX_CURVE_SLOTS> intsyTime{}, intsyValue{}, sharpTime{}, sharpValue{};
    CvPara cv{};
};

TEST_F(ApplyCurvesTest, WithoutCurvesLimitsTheEventValues) {
    const RealIS r = At(HapEvent{0, 1, 0.1f, 1.5f, -3.0f, {}}, 0.0f);
    EXPECT_EQ(r.intensity, 1.0f);
    EXPECT_EQ(r.sharpness, -1.0f);
}

// At 0.15 the curve is halfway from 0.5 to 1.0, so 0.8 * 0.75 = 0.6. The first and last times lie
// outside the span, and a type-0 event ignores the curve.
TEST_F(ApplyCurvesTest, IntensityCurveMultipliesInsideItsOpenSpan) {
    SetIntensityCurve(0, {0.1f, 0.2f, 0.3f}, {0.5f, 1.0f, 0.5f});
    const HapEvent continuous{0, 1, 1, 0.8f, 0, {}};
    EXPECT_FLOAT_EQ(At(continuous, 0.15f).intensity, 0.6f);
    EXPECT_EQ(At(continuous, 0.1f).intensity, 0.8f);
    EXPECT_EQ(At(continuous, 0.3f).intensity, 0.8f);
    const HapEvent transient{0, 0, 0, 0.8f, 0, {}};
    EXPECT_EQ(At(transient, 0.15f).intensity, 0.8f);
}

// Curves do not multiply together: the result is 0.8 * 0.25 = 0.2, not 0.8 * 0.5 * 0.25 = 0.1.
TEST_F(ApplyCurvesTest, HigherIndexCurveDecides) {
    SetIntensityCurve(0, {0.0f, 1.0f}, {0.5f, 0.5f});
    SetIntensityCurve(1, {0.0f, 1.0f}, {0.25f, 0.25f});
    EXPECT_EQ(At(HapEvent{0, 1, 1, 0.8f, 0, {}}, 0.5f).intensity, 0.8f * 0.25f);
}

// One curve set evaluated at times in any order (each curve's search starts
// where its last one ended): the last curve whose open span holds t decides,
// an earlier one where the later ones do not reach.
TEST_F(ApplyCurvesTest, CurveSetEvaluatedInAnyOrderGivesEachTimesValue) {
    SetIntensityCurve(0, {0.0f, 0.25f, 0.5f, 1.0f}, {0.2f, 0.4f, 0.6f, 1.0f});
    SetIntensityCurve(1, {0.3f, 0.6f}, {0.5f, 0.5f});
    const qvx::CurveSet curves(&cv);
    const HapEvent e{0, 1, 1, 0.8f, 0, {}};
    for (const float t : {0.1f, 0.2f, 0.35f, 0.7f, 0.9f, 0.05f, 0.6f, 0.55f, 0.3f, 0.26f, 0.999f,
                          0.0f, 1.0f, 0.4f}) {
        float expected = 0.8f;
        // Both bounds are strict, so at exactly 0.3 and 0.6 curve 0 decides, and at 0.0 and 1.0 no
        // curve does.
        if (t > 0.3f && t < 0.6f) {
            expected = 0.8f * 0.5f;
        } else if (t > 0.0f && t < 1.0f) {
            expected = 0.8f * Interp1(4, intsyTime.data(), intsyValue.data(), t);
        }
        RealIS r{};
        ApplyCurves(&curves, &e, &r, t);
        EXPECT_EQ(r.intensity, expected) << "t " << t;
    }
}

// The curve's value is an offset here, not a factor: 0.9 + 0.3 is cut to 1, while 0.2 + 0.3 stays
// 0.5.
TEST_F(ApplyCurvesTest, SharpnessCurveAddsThenLimits) {
    std::copy_n(std::begin({0.0f, 1.0f}), 2, sharpTime.begin());
    std::copy_n(std::begin({0.3f, 0.3f}), 2, sharpValue.begin());
    cv.sharpCurveNum = 1;
    EXPECT_EQ(At(HapEvent{0, 1, 1, 0.5f, 0.9f, {}}, 0.5f).sharpness, 1.0f);
    EXPECT_EQ(At(HapEvent{0, 1, 1, 0.5f, 0.2f, {}}, 0.5f).sharpness, 0.2f + 0.3f);
}

}  // namespace
