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

// The ramp's fields in lanes.
struct SweepLanes {
    VecF len, w, prevFreq, halfDFreq, prevAmp, dAmp, phase;
};

// Vectors whose sines are taken together (see SinCosVectors): a period of
// about 47 samples is 6 vectors of 8 or 12 of 4. More vectors at a time
// would overlap more, but their intermediate values no longer fit in the
// registers.
constexpr int kSweepGroup = kLanes == 8 ? 3 : 4;

// Per lane: the scalar expression's divisions, products and sums in its
// order, and the same sine of the same angle, for the vectors starting at
// the samples first[k].
__attribute__((always_inline)) inline void SweepGroup(float *dst, const SweepLanes &s,
                                                      const int32_t (&first)[kSweepGroup]) {
    VecF angle[kSweepGroup], amplitude[kSweepGroup];
#pragma GCC unroll 8
    for (int k = 0; k < kSweepGroup; ++k) {
        const VecF fi = ToFloat(Iota(first[k]));
        const VecF r = fi / s.len;
        angle[k] = ((s.w * (s.halfDFreq * r + s.prevFreq)) * fi) + s.phase;
        amplitude[k] = s.dAmp * r + s.prevAmp;
    }
    SinCosVectors<false>(angle);
#pragma GCC unroll 8
    for (int k = 0; k < kSweepGroup; ++k) Store(dst + first[k], amplitude[k] * angle[k]);
}

// A sample depends only on its index, so the vectors may overlap: a period
// that does not fill its last vector ends with a whole vector ending at its
// last sample, and a group short of vectors repeats that one. Samples stored
// twice get the same bits. Only periods shorter than a vector store part of
// one.
inline void SweepPeriodLanes(float *dst, int32_t periodLen, const PeriodRamp &p) {
    const SweepLanes s = {Splat(static_cast<float>(periodLen)), Splat(p.w), Splat(p.prevFreq),
                          Splat(p.halfDFreq), Splat(p.prevAmp), Splat(p.dAmp), Splat(p.phase)};
    if (periodLen < kLanes) {
        if (periodLen <= 0) return;
        const VecF fi = ToFloat(Iota(0));
        const VecF r = fi / s.len;
        const VecF amplitude = s.dAmp * r + s.prevAmp;
        StoreUpTo(dst, amplitude * SinLanes(((s.w * (s.halfDFreq * r + s.prevFreq)) * fi) + s.phase),
                  periodLen);
        return;
    }
    const int32_t last = periodLen - kLanes;
    for (int32_t i = 0; i < periodLen; i += kSweepGroup * kLanes) {
        int32_t first[kSweepGroup];
        for (int k = 0; k < kSweepGroup; ++k) {
            const int32_t at = i + k * kLanes;
            first[k] = at < last ? at : last;
        }
        SweepGroup(dst, s, first);
    }
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
