// The sine pass of the bounds, compiled once per kernel form by
// sine_pass_*.cpp with that form's flags: the library's lane sine, taken
// as many vectors at a time as its sweep takes them, so that the pass costs
// what the sweep's sines cost and no more.
#ifndef QVX_BENCH_SINE_PASS_H
#define QVX_BENCH_SINE_PASS_H

#include "src/core/math/elementary.h"
#include "src/core/simd/sweep.h"

namespace qvxbench {
namespace QVX_SIMD_NS {

inline void Sines(const float *angles, float *sines, int32_t count) {
    using namespace qvx::simd::QVX_SIMD_NS;
    constexpr int32_t kStep = kSweepGroup * kLanes;
    int32_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        VecF v[kSweepGroup];
        for (int k = 0; k < kSweepGroup; ++k) v[k] = Load(angles + i + k * kLanes);
        SinCosVectors<false, kSweepGroup>(v);
        for (int k = 0; k < kSweepGroup; ++k) Store(sines + i + k * kLanes, v[k]);
    }
    for (; i < count; ++i) sines[i] = qvx::math::SinF(angles[i]);
}

}  // namespace QVX_SIMD_NS
}  // namespace qvxbench

#endif
