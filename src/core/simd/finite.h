// The guard that keeps a drive voltage that is not finite out of the output.
#ifndef QVX_CORE_SIMD_FINITE_H
#define QVX_CORE_SIMD_FINITE_H

#include <math.h>

#include "src/core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

inline bool AllFiniteScalar(const float *samples, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (!isfinite(samples[i])) return false;
    }
    return true;
}

// An exact magnitude test per lane, as isfinite is.
inline bool AllFiniteLanes(const float *samples, int32_t count) {
    VecI finite = SplatI(-1);
    int32_t i = 0;
    for (; count - i >= kLanes; i += kLanes) finite &= IsFinite(Load(samples + i));
    return AllSet(finite) && AllFiniteScalar(samples + i, count - i);
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
