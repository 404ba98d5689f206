// Normalisation's two passes over a span: its peak magnitude, then the
// division of every sample by the divisor chosen from it.
#ifndef QVX_CORE_SIMD_PEAK_DIVIDE_H
#define QVX_CORE_SIMD_PEAK_DIVIDE_H

#include <math.h>

#include "src/core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

// Largest magnitude from peak on; a NaN never replaces the peak.
inline float PeakScalar(const float *samples, int32_t count, float peak = 0.0f) {
    for (int32_t i = 0; i < count; ++i) {
        const float magnitude = fabsf(samples[i]);
        if (peak < magnitude) peak = magnitude;
    }
    return peak;
}

// One peak from per-lane peaks.
inline float MergedPeak(VecF peak) {
    float merged = 0.0f;
    for (int32_t k = 0; k < kLanes; ++k) {
        if (merged < peak[k]) merged = peak[k];
    }
    return merged;
}

// The largest of the non-NaN magnitudes (all >= +0) is the same whichever
// lane meets which sample first, so per-lane peaks merged give the scalar peak.
inline float PeakLanes(const float *samples, int32_t count) {
    VecF peak = Splat(0.0f);
    int32_t i = 0;
    for (; count - i >= 2 * kLanes; i += 2 * kLanes) {
        const VecF a = Abs(Load(samples + i)), b = Abs(Load(samples + i + kLanes));
        peak = RaisePeak(RaisePeak(peak, a), b);
    }
    return PeakScalar(samples + i, count - i, MergedPeak(peak));
}

// Returns whether every quotient is finite.
inline bool DivideScalar(float *samples, int32_t count, float divisor) {
    bool finite = true;
    for (int32_t i = 0; i < count; ++i) {
        const float q = samples[i] / divisor;
        samples[i] = q;
        finite &= fabsf(q) <= FLT_MAX;  // false for infinities and NaN
    }
    return finite;
}

// One IEEE division per lane.
inline bool DivideLanes(float *samples, int32_t count, float divisor) {
    const VecF d = Splat(divisor);
    VecI finite = SplatI(-1);
    int32_t i = 0;
    for (; count - i >= kLanes; i += kLanes) {
        const VecF q = Load(samples + i) / d;
        Store(samples + i, q);
        finite &= IsFinite(q);
    }
    const bool tailFinite = DivideScalar(samples + i, count - i, divisor);
    return AllSet(finite) && tailFinite;
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
