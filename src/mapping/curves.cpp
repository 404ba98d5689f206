// Intensity and sharpness curves. All arithmetic in single precision.
#include <math.h>
#include <stdlib.h>

#include "mapping/mapping.h"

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

// The same segment, tried first at the guess and its successor: k is the
// segment when x <= xs[k + 1] (or k is the last) and not x <= xs[k] (or k is
// the first), which the rising abscissae make the definition's segment.
int32_t SegmentNear(int32_t count, const float *xs, float x, int32_t guess) {
    const int32_t last = count - 2;
    for (int32_t k = guess; k <= guess + 1 && k <= last; ++k) {
        const bool atOrBelowEnd = k == last || x <= xs[k + 1];
        const bool aboveStart = k == 0 || !(x <= xs[k]);
        if (atOrBelowEnd && aboveStart) return k;
    }
    return Segment(count, xs, x);
}

float OnSegment(int32_t k, const float *xs, const float *ys, float x) {
    const float r = (x - xs[k]) / (xs[k + 1] - xs[k]);
    return ys[k] + r * (ys[k + 1] - ys[k]);
}

}  // namespace

float Interp1(int32_t count, const float *xs, const float *ys, float x) {
    return OnSegment(Segment(count, xs, x), xs, ys, x);
}

float Interp1Near(int32_t count, const float *xs, const float *ys, float x, int32_t *segment) {
    const int32_t guess = *segment >= 0 && *segment <= count - 2 ? *segment : 0;
    *segment = SegmentNear(count, xs, x, guess);
    return OnSegment(*segment, xs, ys, x);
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
// nothing (false) when none does.
bool LastCurveValueAt(int32_t curveNum, const int32_t *lastPoint, int32_t *segment,
                      const float *times, const float *values, float t, float *value) {
    bool found = false;
    for (int32_t c = 0; c < curveNum; ++c) {
        const float *curveTimes = times + static_cast<size_t>(QVX_CURVE_SLOTS) * c;
        const int32_t n = lastPoint[c];
        if (n < 1) continue;
        if (!(curveTimes[0] < t && t < curveTimes[n])) continue;
        *value = Interp1Near(n + 1, curveTimes, values + static_cast<size_t>(QVX_CURVE_SLOTS) * c,
                             t, &segment[c]);
        found = true;
    }
    return found;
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

void ApplyCurves(const CurveSet *curves, const HapEvent *event, RealIS *realIS, float t) {
    // Curves modulate continuous events only; each matching curve recomputes
    // from the event's own value, so the last matching curve decides.
    const CvPara *cv = curves->cvPara;
    const bool curvesApply = IsContinuousType(event->type);
    float v = 0.0f;
    realIS->intensity = event->intensity;
    if (curvesApply && LastCurveValueAt(cv->intsyCurveNum, curves->intsyLast,
                                        curves->intsySegment, cv->intsyTime, cv->intsyValue, t,
                                        &v)) {
        realIS->intensity = event->intensity * v;
    }
    realIS->sharpness = event->sharpness;
    if (curvesApply && LastCurveValueAt(cv->sharpCurveNum, curves->sharpLast,
                                        curves->sharpSegment, cv->sharpTime, cv->sharpValue, t,
                                        &v)) {
        realIS->sharpness = event->sharpness + v;
    }
    realIS->intensity = LimitToUnit(realIS->intensity);
    realIS->sharpness = LimitToUnit(realIS->sharpness);
}

}  // namespace qvx
