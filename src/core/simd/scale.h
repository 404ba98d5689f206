// Scaling of a transient's stretched wave by its displacement limit.
#ifndef QVX_CORE_SIMD_SCALE_H
#define QVX_CORE_SIMD_SCALE_H

#include "src/core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

inline void ScaleScalar(float *samples, int32_t begin, int32_t count, float factor) {
    for (int32_t i = begin; i < count; ++i) samples[i] *= factor;
}

// One multiply per lane.
inline void ScaleLanes(float *samples, int32_t count, float factor) {
    int32_t i = 0;
    for (; count - i >= kLanes; i += kLanes) Store(samples + i, Load(samples + i) * factor);
    ScaleScalar(samples, i, count, factor);
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
