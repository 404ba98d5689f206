// Raised-cosine fades at both ends of a continuous event's waveform. The
// cosines are the library's own (math::CosF), taken in lanes by CosLanes
// with the same bits.
#ifndef QVX_CORE_SIMD_FADE_H
#define QVX_CORE_SIMD_FADE_H

#include "src/core/math/elementary.h"
#include "src/core/simd/lanes.h"
#include "src/core/simd/sincos_lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

inline void FadeInScalar(float *buf, int32_t begin, int32_t fadeLen, float d) {
    for (int32_t i = begin; i < fadeLen; ++i) {
        buf[i] *= (1.0f - math::CosF(d * static_cast<float>(i))) / 2.0f;
    }
}

inline void FadeOutScalar(float *buf, int32_t begin, int32_t len, int32_t fadeLen, float d) {
    const float s = static_cast<float>(len - fadeLen);
    for (int32_t i = begin; i < len; ++i) {
        buf[i] *= (1.0f + math::CosF(d * (static_cast<float>(i) - s))) / 2.0f;
    }
}

// buf[i] *= gain(cos(angle_i)) for i in [begin, end), with the angle of
// sample i as angleOf(i) gives it in lanes. Lanes past end are not stored.
template <typename AngleOf, typename Gain>
inline void FadeBlocks(float *buf, int32_t begin, int32_t end, AngleOf angleOf, Gain gain) {
    for (int32_t i = begin; i < end; i += kLanes) {
        const VecF g = gain(CosLanes(angleOf(i)));
        StoreUpTo(buf + i, LoadUpTo(buf + i, end - i) * g, end - i);
    }
}

// Per lane: the same angle, the same cosine, then the scalar subtract, halve, multiply.
inline void FadeInLanes(float *buf, int32_t fadeLen, float d) {
    FadeBlocks(
        buf, 0, fadeLen, [d](int32_t i) { return d * ToFloat(Iota(i)); },
        [](VecF c) { return (1.0f - c) / 2.0f; });
}

inline void FadeOutLanes(float *buf, int32_t len, int32_t fadeLen, float d) {
    const float s = static_cast<float>(len - fadeLen);
    FadeBlocks(
        buf, len - fadeLen, len, [d, s](int32_t i) { return d * (ToFloat(Iota(i)) - s); },
        [](VecF c) { return (1.0f + c) / 2.0f; });
}

inline void FadeInWhole(float *buf, int32_t fadeLen, float d) { FadeInScalar(buf, 0, fadeLen, d); }
inline void FadeOutWhole(float *buf, int32_t len, int32_t fadeLen, float d) {
    FadeOutScalar(buf, len - fadeLen, len, fadeLen, d);
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
