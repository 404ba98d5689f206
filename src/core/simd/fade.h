// Raised-cosine fades at both ends of a continuous event's waveform. The
// cosines are libm's, one call per sample as in the definition; the lanes
// share only the arithmetic around them.
#ifndef QVX_CORE_SIMD_FADE_H
#define QVX_CORE_SIMD_FADE_H

#include <math.h>

#include "core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

inline void FadeInScalar(float *buf, int32_t begin, int32_t fadeLen, float d) {
    for (int32_t i = begin; i < fadeLen; ++i) {
        buf[i] *= (1.0f - cosf(d * static_cast<float>(i))) / 2.0f;
    }
}

inline void FadeOutScalar(float *buf, int32_t begin, int32_t len, int32_t fadeLen, float d) {
    const float s = static_cast<float>(len - fadeLen);
    for (int32_t i = begin; i < len; ++i) {
        buf[i] *= (1.0f + cosf(d * (static_cast<float>(i) - s))) / 2.0f;
    }
}

inline VecF CosOf(VecF angle) {
    VecF c;
    for (int32_t k = 0; k < kLanes; ++k) c[k] = cosf(angle[k]);
    return c;
}

// Per lane: the same angle, the same cosf, then the scalar subtract, halve, multiply.
inline void FadeInLanes(float *buf, int32_t fadeLen, float d) {
    int32_t i = 0;
    for (; fadeLen - i >= kLanes; i += kLanes) {
        const VecF c = CosOf(d * ToFloat(Iota(i)));
        Store(buf + i, Load(buf + i) * ((1.0f - c) / 2.0f));
    }
    FadeInScalar(buf, i, fadeLen, d);
}

inline void FadeOutLanes(float *buf, int32_t len, int32_t fadeLen, float d) {
    const float s = static_cast<float>(len - fadeLen);
    int32_t i = len - fadeLen;
    for (; len - i >= kLanes; i += kLanes) {
        const VecF c = CosOf(d * (ToFloat(Iota(i)) - s));
        Store(buf + i, Load(buf + i) * ((1.0f + c) / 2.0f));
    }
    FadeOutScalar(buf, i, len, fadeLen, d);
}

inline void FadeInWhole(float *buf, int32_t fadeLen, float d) { FadeInScalar(buf, 0, fadeLen, d); }
inline void FadeOutWhole(float *buf, int32_t len, int32_t fadeLen, float d) {
    FadeOutScalar(buf, len - fadeLen, len, fadeLen, d);
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
