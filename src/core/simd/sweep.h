// One period of a continuous event's sine sweep: frequency and amplitude
// ramp linearly across it. The sines are libm's, one call per sample as in
// the definition; the lanes share the arithmetic around them.
#ifndef QVX_CORE_SIMD_SWEEP_H
#define QVX_CORE_SIMD_SWEEP_H

#include <math.h>

#include "core/simd/kernels.h"
#include "core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

inline void SweepPeriodWhole(float *dst, int32_t periodLen, const PeriodRamp &p) {
    const float len = static_cast<float>(periodLen);
    for (int32_t i = 0; i < periodLen; ++i) {
        const float fi = static_cast<float>(i);
        const float r = fi / len;
        dst[i] = (p.dAmp * r + p.prevAmp) *
                 sinf(((p.w * (p.halfDFreq * r + p.prevFreq)) * fi) + p.phase);
    }
}

// Per lane: the scalar expression's divisions, products and sums in its
// order, and the same sinf of the same angle. The angles are stored into dst
// and the sines taken there in a plain loop, because a call clobbers every
// vector register: calling from inside the lanes would spill them around
// each call. Lanes past the period's end compute values that are not stored.
inline void SweepPeriodLanes(float *dst, int32_t periodLen, const PeriodRamp &p) {
    const float len = static_cast<float>(periodLen);
    for (int32_t i = 0; i < periodLen; i += kLanes) {
        const VecF fi = ToFloat(Iota(i));
        const VecF r = fi / len;
        StoreUpTo(dst + i, ((p.w * (p.halfDFreq * r + p.prevFreq)) * fi) + p.phase, periodLen - i);
    }
    for (int32_t i = 0; i < periodLen; ++i) dst[i] = sinf(dst[i]);
    for (int32_t i = 0; i < periodLen; i += kLanes) {
        const VecF r = ToFloat(Iota(i)) / len;
        const VecF amplitude = p.dAmp * r + p.prevAmp;
        StoreUpTo(dst + i, amplitude * LoadUpTo(dst + i, periodLen - i), periodLen - i);
    }
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
