// Intensity and sharpness curves. All arithmetic in single precision.
#include <math.h>
#include <stdlib.h>

#include "src/mapping/mapping.h"

namespace qvx {

int32_t CurveLength(const float *times) {
    // The run must start above -1 s; the first slot that does not rise (or a
    // NaN, which fails the comparison) ends it, so trailing zero slots end a
    // curve without a separate count.
    float previous = -1.0f;
    int32_t last = 0;
    for (int32_t i = 0; i < QVX_CURVE_SLOTS; ++i) {
        if (!(previous < times[i])) break;
        last = i;
        previous = times[i];
    }
    return last;
}

namespace {

// Segment k is the first i with x <= xs[i + 1]; beyond the last abscissa, or
// for NaN, the last segment is extended. The abscissae rise strictly, so a
// bisection finds the same segment as a scan from the left.
int32_t Segment(int32_t count, const float *xs, float x) {
    int32_t k = count - 2;
    if (x <= xs[count - 1]) {
        int32_t lo = 0;
        while (lo < k) {
            const int32_t mid = lo + (k - lo) / 2;
            if (x <= xs[mid + 1]) {
                k = mid;
            } else {
                lo = mid + 1;
            }
        }
    }
    return k;
}

// Whether k is the segment of x: x <= xs[k + 1] (or k is the last) and not
// x <= xs[k] (or k is the first), which the rising abscissae make the first
// i with x <= xs[i + 1].
bool IsSegment(int32_t count, const float *xs, float x, int32_t k) {
    const int32_t last = count - 2;
    return k >= 0 && k <= last && (k == last || x <= xs[k + 1]) && (k == 0 || !(x <= xs[k]));
}

// The segment after a missed guess: its successor (the next period of a
// sweep) or else the bisection's.
__attribute__((noinline)) int32_t SegmentAfterMiss(int32_t count, const float *xs, float x,
                                                   int32_t guess) {
    if (guess >= -1 && guess < count - 2 && IsSegment(count, xs, x, guess + 1)) return guess + 1;
    return Segment(count, xs, x);
}

float OnSegment(int32_t k, const float *xs, const float *ys, float x) {
    const float r = (x - xs[k]) / (xs[k + 1] - xs[k]);
    return ys[k] + r * (ys[k + 1] - ys[k]);
}

// Interp1Near's body, also built into the curve evaluation: a sweep runs it
// once per curve kind and period.
__attribute__((always_inline)) inline float InterpolateNear(int32_t count, const float *xs,
                                                            const float *ys, float x,
                                                            int32_t *segment) {
    int32_t k = *segment;
    if (!IsSegment(count, xs, x, k)) {
        k = SegmentAfterMiss(count, xs, x, k);
        *segment = k;
    }
    return OnSegment(k, xs, ys, x);
}

}  // namespace

float Interp1(int32_t count, const float *xs, const float *ys, float x) {
    return OnSegment(Segment(count, xs, x), xs, ys, x);
}

float Interp1Near(int32_t count, const float *xs, const float *ys, float x, int32_t *segment) {
    return InterpolateNear(count, xs, ys, x, segment);
}

namespace {

// Null for no curves: nothing to count and nothing is read. One block holds
// the counts and, after them, a segment per curve for the searches to start
// from (zero, a valid start, until the first evaluation).
int32_t *CountPoints(int32_t curveNum, const float *times) {
    if (curveNum <= 0) return nullptr;
    int32_t *last =
        static_cast<int32_t *>(calloc(2 * static_cast<size_t>(curveNum), sizeof(int32_t)));
    if (!last) return nullptr;
    for (int32_t c = 0; c < curveNum; ++c) {
        last[c] = CurveLength(times + static_cast<size_t>(QVX_CURVE_SLOTS) * c);
    }
    return last;
}

int32_t *SegmentsAfter(int32_t curveNum, int32_t *last) {
    return last ? last + curveNum : nullptr;
}

// Value of the last curve of one kind whose open time span contains t, or
// nothing (false) when none does. Only that curve is evaluated: searched
// from the last one back.
__attribute__((always_inline)) inline bool LastCurveValueAt(int32_t curveNum,
                                                             const int32_t *lastPoint,
                                                             int32_t *segment, const float *times,
                                                             const float *values, float t,
                                                             float *value) {
    for (int32_t c = curveNum - 1; c >= 0; --c) {
        const float *curveTimes = times + static_cast<size_t>(QVX_CURVE_SLOTS) * c;
        const int32_t n = lastPoint[c];
        if (n < 1 || !(curveTimes[0] < t && t < curveTimes[n])) continue;
        *value = InterpolateNear(n + 1, curveTimes,
                                 values + static_cast<size_t>(QVX_CURVE_SLOTS) * c, t, &segment[c]);
        return true;
    }
    return false;
}

float LimitToUnit(float v) {
    if (fabsf(v) > 1.0f) return v > 0.0f ? 1.0f : -1.0f;
    return v;  // NaN stays
}

}  // namespace

CurveSet::CurveSet(const CvPara *curves)
    : cvPara(curves),
      intsyLast(CountPoints(curves->intsyCurveNum, curves->intsyTime)),
      sharpLast(CountPoints(curves->sharpCurveNum, curves->sharpTime)),
      intsySegment(SegmentsAfter(curves->intsyCurveNum, intsyLast)),
      sharpSegment(SegmentsAfter(curves->sharpCurveNum, sharpLast)) {}

CurveSet::~CurveSet() {
    free(intsyLast);
    free(sharpLast);
}

CurveValues ApplyCurves(const CurveSet *curves, const HapEvent *event, RealIS *realIS, float t) {
    // Curves modulate continuous events only; each matching curve recomputes
    // from the event's own value, so the last matching curve decides. The
    // values are formed in locals and stored once: nothing reads them between.
    const CvPara *cv = curves->cvPara;
    const bool curvesApply = IsContinuousType(event->type);
    float v = 0.0f;
    float intensity = event->intensity;
    if (curvesApply && LastCurveValueAt(cv->intsyCurveNum, curves->intsyLast,
                                        curves->intsySegment, cv->intsyTime, cv->intsyValue, t,
                                        &v)) {
        intensity = event->intensity * v;
    }
    float sharpness = event->sharpness;
    if (curvesApply && LastCurveValueAt(cv->sharpCurveNum, curves->sharpLast,
                                        curves->sharpSegment, cv->sharpTime, cv->sharpValue, t,
                                        &v)) {
        sharpness = event->sharpness + v;
    }
    const CurveValues limited{LimitToUnit(intensity), LimitToUnit(sharpness)};
    realIS->intensity = limited.intensity;
    realIS->sharpness = limited.sharpness;
    return limited;
}

}  // namespace qvx
