// One period of a continuous event's sine sweep: frequency and amplitude
// ramp linearly across it. The sines are the library's own (math::SinF),
// taken in lanes by SinLanes with the same bits.
#ifndef QVX_CORE_SIMD_SWEEP_H
#define QVX_CORE_SIMD_SWEEP_H

#include "core/math/elementary.h"
#include "core/simd/kernels.h"
#include "core/simd/lanes.h"
#include "core/simd/sincos_lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

inline void SweepPeriodWhole(float *dst, int32_t periodLen, const PeriodRamp &p) {
    const float len = static_cast<float>(periodLen);
    for (int32_t i = 0; i < periodLen; ++i) {
        const float fi = static_cast<float>(i);
        const float r = fi / len;
        dst[i] = (p.dAmp * r + p.prevAmp) *
                 math::SinF(((p.w * (p.halfDFreq * r + p.prevFreq)) * fi) + p.phase);
    }
}

// Per lane: the scalar expression's divisions, products and sums in its
// order, and the same sine of the same angle. Lanes past the period's end
// compute values that are not stored.
inline void SweepPeriodLanes(float *dst, int32_t periodLen, const PeriodRamp &p) {
    const float len = static_cast<float>(periodLen);
    for (int32_t i = 0; i < periodLen; i += kLanes) {
        const VecF fi = ToFloat(Iota(i));
        const VecF r = fi / len;
        const VecF angle = ((p.w * (p.halfDFreq * r + p.prevFreq)) * fi) + p.phase;
        const VecF amplitude = p.dAmp * r + p.prevAmp;
        StoreUpTo(dst + i, amplitude * SinLanes(angle), periodLen - i);
    }
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
