// One period of a continuous event's sine sweep: frequency and amplitude
// ramp linearly across it. The sines are the library's own (math::SinF),
// taken in lanes by SinLanes with the same bits.
#ifndef QVX_CORE_SIMD_SWEEP_H
#define QVX_CORE_SIMD_SWEEP_H

#include "src/core/math/elementary.h"
#include "src/core/simd/kernels.h"
#include "src/core/simd/lanes.h"
#include "src/core/simd/sincos_lanes.h"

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

// Vectors whose sines are taken together (see SinCosVectors): a period of
// about 47 samples is 6 vectors of 8 or 12 of 4. More vectors at a time
// would overlap more, but their intermediate values no longer fit in the
// registers.
constexpr int kSweepGroup = kLanes == 8 ? 3 : 4;
// Vectors whose angles are formed before any of their sines, so that each
// group's sines start from angles already at hand, not from the division's
// latency: a whole period of the benchmark's length.
constexpr int kSweepChunk = 4 * kSweepGroup;

// Per lane: the scalar expression's divisions, products and sums in its
// order, and the same sine of the same angle. A sample depends only on its
// index, so vectors may overlap: a period that does not fill its last
// vector ends with a whole vector ending at its last sample, and a chunk
// short of a whole group repeats that one. Samples stored twice get the same
// bits. Only periods shorter than a vector store part of one.
inline void SweepPeriodLanes(float *dst, int32_t periodLen, const PeriodRamp &p) {
    const VecF len = Splat(static_cast<float>(periodLen)), w = Splat(p.w);
    const VecF prevFreq = Splat(p.prevFreq), halfDFreq = Splat(p.halfDFreq);
    const VecF prevAmp = Splat(p.prevAmp), dAmp = Splat(p.dAmp), phase = Splat(p.phase);
    if (periodLen < kLanes) {
        if (periodLen <= 0) return;
        const VecF fi = ToFloat(Iota(0));
        const VecF r = fi / len;
        const VecF amplitude = dAmp * r + prevAmp;
        StoreUpTo(dst, amplitude * SinLanes(((w * (halfDFreq * r + prevFreq)) * fi) + phase), periodLen);
        return;
    }
    const int32_t last = periodLen - kLanes;
    for (int32_t i = 0; i < periodLen;) {
        int32_t first[kSweepChunk];
        VecF sine[kSweepChunk], amplitude[kSweepChunk];
        int count = 0;
        for (; count < kSweepChunk && i < periodLen; ++count, i += kLanes) {
            first[count] = i < last ? i : last;
            const VecF fi = ToFloat(Iota(first[count]));
            const VecF r = fi / len;
            sine[count] = ((w * (halfDFreq * r + prevFreq)) * fi) + phase;  // the angle, for now
            amplitude[count] = dAmp * r + prevAmp;
        }
        for (; count % kSweepGroup != 0; ++count) {
            first[count] = first[count - 1];
            sine[count] = sine[count - 1];
            amplitude[count] = amplitude[count - 1];
        }
        for (int g = 0; g < count; g += kSweepGroup) {
            SinCosVectors<false, kSweepGroup>(sine + g);
#pragma GCC unroll 8
            for (int k = g; k < g + kSweepGroup; ++k) Store(dst + first[k], amplitude[k] * sine[k]);
        }
    }
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
