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

// Samples per block of the fades: the angles of a block are formed in lanes,
// their cosines taken in a plain loop (a call clobbers every vector
// register, so calling from inside the lanes would spill them around each
// call), then the gains applied in lanes.
constexpr int32_t kFadeBlock = 16 * kLanes;

// buf[i] *= gain(cos(angle_i)) for i in [begin, end), with the angle of
// sample i as angleOf(i) gives it in lanes. Lanes past end are not stored.
template <typename AngleOf, typename Gain>
inline void FadeBlocks(float *buf, int32_t begin, int32_t end, AngleOf angleOf, Gain gain) {
    float c[kFadeBlock];
    for (int32_t block = begin; block < end; block += kFadeBlock) {
        const int32_t n = end - block < kFadeBlock ? end - block : kFadeBlock;
        for (int32_t k = 0; k < n; k += kLanes) StoreUpTo(c + k, angleOf(block + k), n - k);
        for (int32_t k = 0; k < n; ++k) c[k] = cosf(c[k]);
        for (int32_t k = 0; k < n; k += kLanes) {
            const VecF g = gain(LoadUpTo(c + k, n - k));
            StoreUpTo(buf + block + k, LoadUpTo(buf + block + k, n - k) * g, n - k);
        }
    }
}

// Per lane: the same angle, the same cosf, then the scalar subtract, halve, multiply.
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
