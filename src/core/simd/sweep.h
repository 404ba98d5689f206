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

inline void SweepPeriodScalar(float *dst, int32_t begin, int32_t periodLen, const PeriodRamp &p) {
    const float len = static_cast<float>(periodLen);
    for (int32_t i = begin; i < periodLen; ++i) {
        const float fi = static_cast<float>(i);
        const float r = fi / len;
        dst[i] = (p.dAmp * r + p.prevAmp) *
                 sinf(((p.w * (p.halfDFreq * r + p.prevFreq)) * fi) + p.phase);
    }
}

inline void SweepPeriodWhole(float *dst, int32_t periodLen, const PeriodRamp &p) {
    SweepPeriodScalar(dst, 0, periodLen, p);
}

inline VecF SinOf(VecF angle) {
    VecF s;
    for (int32_t k = 0; k < kLanes; ++k) s[k] = sinf(angle[k]);
    return s;
}

// Per lane: the scalar expression's divisions, products and sums in its
// order, and the same sinf of the same angle.
inline void SweepPeriodLanes(float *dst, int32_t periodLen, const PeriodRamp &p) {
    const float len = static_cast<float>(periodLen);
    int32_t i = 0;
    for (; periodLen - i >= kLanes; i += kLanes) {
        const VecF fi = ToFloat(Iota(i));
        const VecF r = fi / len;
        const VecF angle = ((p.w * (p.halfDFreq * r + p.prevFreq)) * fi) + p.phase;
        Store(dst + i, (p.dAmp * r + p.prevAmp) * SinOf(angle));
    }
    SweepPeriodScalar(dst, i, periodLen, p);
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
