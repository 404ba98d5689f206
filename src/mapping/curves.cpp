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

float Interp1(int32_t count, const float *xs, const float *ys, float x) {
    // Segment k is the first i with x <= xs[i + 1]; beyond the last abscissa,
    // or for NaN, the last segment is extended. The abscissae rise strictly,
    // so a bisection finds the same segment as a scan from the left.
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
    const float r = (x - xs[k]) / (xs[k + 1] - xs[k]);
    return ys[k] + r * (ys[k + 1] - ys[k]);
}

namespace {

// Null for no curves: nothing to count and nothing is read.
int32_t *CountPoints(int32_t curveNum, const float *times) {
    if (curveNum <= 0) return nullptr;
    int32_t *last = static_cast<int32_t *>(calloc(static_cast<size_t>(curveNum), sizeof(int32_t)));
    if (!last) return nullptr;
    for (int32_t c = 0; c < curveNum; ++c) {
        last[c] = CurveLength(times + static_cast<size_t>(QVX_CURVE_SLOTS) * c);
    }
    return last;
}

// Value of the last curve of one kind whose open time span contains t, or
// nothing (false) when none does.
bool LastCurveValueAt(int32_t curveNum, const int32_t *lastPoint, const float *times,
                      const float *values, float t, float *value) {
    bool found = false;
    for (int32_t c = 0; c < curveNum; ++c) {
        const float *curveTimes = times + static_cast<size_t>(QVX_CURVE_SLOTS) * c;
        const int32_t n = lastPoint[c];
        if (n < 1) continue;
        if (!(curveTimes[0] < t && t < curveTimes[n])) continue;
        *value = Interp1(n + 1, curveTimes, values + static_cast<size_t>(QVX_CURVE_SLOTS) * c, t);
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
      sharpLast(CountPoints(curves->sharpCurveNum, curves->sharpTime)) {}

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
    if (curvesApply && LastCurveValueAt(cv->intsyCurveNum, curves->intsyLast, cv->intsyTime,
                                        cv->intsyValue, t, &v)) {
        realIS->intensity = event->intensity * v;
    }
    realIS->sharpness = event->sharpness;
    if (curvesApply && LastCurveValueAt(cv->sharpCurveNum, curves->sharpLast, cv->sharpTime,
                                        cv->sharpValue, t, &v)) {
        realIS->sharpness = event->sharpness + v;
    }
    realIS->intensity = LimitToUnit(realIS->intensity);
    realIS->sharpness = LimitToUnit(realIS->sharpness);
}

}  // namespace qvx
