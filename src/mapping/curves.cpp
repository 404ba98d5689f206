// Intensity and sharpness curves. All arithmetic in single precision.
#include <math.h>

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
    int32_t k = count - 2;  // beyond the last abscissa, or NaN: extend the last segment
    for (int32_t i = 0; i <= count - 2; ++i) {
        if (x <= xs[i + 1]) {
            k = i;
            break;
        }
    }
    const float r = (x - xs[k]) / (xs[k + 1] - xs[k]);
    return ys[k] + r * (ys[k + 1] - ys[k]);
}

namespace {

// Value of the last curve of one kind whose open time span contains t, or
// nothing (false) when none does.
bool LastCurveValueAt(int32_t curveNum, const float *times, const float *values, float t,
                      float *value) {
    bool found = false;
    for (int32_t c = 0; c < curveNum; ++c) {
        const float *curveTimes = times + static_cast<size_t>(QVX_CURVE_SLOTS) * c;
        const int32_t n = CurveLength(curveTimes);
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

void ApplyCurves(const CvPara *cvPara, const HapEvent *event, RealIS *realIS, float t) {
    // Curves modulate continuous events only; each matching curve recomputes
    // from the event's own value, so the last matching curve decides.
    const bool curvesApply = IsContinuousType(event->type);
    float v = 0.0f;
    realIS->intensity = event->intensity;
    if (LastCurveValueAt(cvPara->intsyCurveNum, cvPara->intsyTime, cvPara->intsyValue, t, &v) &&
        curvesApply) {
        realIS->intensity = event->intensity * v;
    }
    realIS->sharpness = event->sharpness;
    if (LastCurveValueAt(cvPara->sharpCurveNum, cvPara->sharpTime, cvPara->sharpValue, t, &v) &&
        curvesApply) {
        realIS->sharpness = event->sharpness + v;
    }
    realIS->intensity = LimitToUnit(realIS->intensity);
    realIS->sharpness = LimitToUnit(realIS->sharpness);
}

}  // namespace qvx
