// The library's single-precision sine and cosine (core/math/sincosf.cpp)
// in lanes: each lane gives the bits math::SinF or math::CosF gives.
//
// The lanes follow the scalar code's common path: arguments from 2^-12 to
// 120 in magnitude are widened to double, half a vector at a time, reduced
// by the same multiple of pi/2 with the same operations, and both
// polynomials are evaluated with separate roundings, the quadrant choosing
// one and its sign (a sign change
// is exact, so negating the argument of the odd polynomial or its result is
// the same). Where that result lies within the rounding margin of a
// boundary of single precision, or the argument is outside the range, the
// lane is recomputed by the scalar function, which then rebuilds the fused
// evaluation: about one lane in 10^7 on sweeps.
#ifndef QVX_CORE_SIMD_SINCOS_LANES_H
#define QVX_CORE_SIMD_SINCOS_LANES_H

#if defined(__ARM_NEON)
#include <arm_neon.h>
#endif

#include "core/math/elementary.h"
#include "core/math/sincosf_data.h"
#include "core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

// Half a float vector's lanes as doubles fill one vector register.
constexpr int32_t kHalfLanes = kLanes / 2;
typedef float VecFHalf __attribute__((vector_size(kHalfLanes * sizeof(float))));
typedef double VecDHalf __attribute__((vector_size(kHalfLanes * sizeof(double))));
typedef int64_t VecLHalf __attribute__((vector_size(kHalfLanes * sizeof(int64_t))));

#if QVX_SIMD_LANES == 8
inline VecFHalf LowHalf(VecF v) { return __builtin_shufflevector(v, v, 0, 1, 2, 3); }
inline VecFHalf HighHalf(VecF v) { return __builtin_shufflevector(v, v, 4, 5, 6, 7); }
inline VecF Join(VecFHalf lo, VecFHalf hi) {
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}
#elif QVX_SIMD_LANES == 4
inline VecFHalf LowHalf(VecF v) { return __builtin_shufflevector(v, v, 0, 1); }
inline VecFHalf HighHalf(VecF v) { return __builtin_shufflevector(v, v, 2, 3); }
inline VecF Join(VecFHalf lo, VecFHalf hi) { return __builtin_shufflevector(lo, hi, 0, 1, 2, 3); }
#else
#error "the sine lanes take 4 or 8 floats"
#endif

// The low and high half of v as doubles, one packed conversion each (the
// generic conversion of a half vector is split into scalar ones).
inline VecDHalf WidenLow(VecF v) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecDHalf)_mm256_cvtps_pd(_mm256_castps256_ps128((__m256)v));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecDHalf)_mm_cvtps_pd((__m128)v);
#else
    return __builtin_convertvector(LowHalf(v), VecDHalf);
#endif
}
inline VecDHalf WidenHigh(VecF v) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecDHalf)_mm256_cvtps_pd(_mm256_extractf128_ps((__m256)v, 1));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecDHalf)_mm_cvtps_pd(_mm_movehl_ps((__m128)v, (__m128)v));
#else
    return __builtin_convertvector(HighHalf(v), VecDHalf);
#endif
}
inline VecFHalf Narrow(VecDHalf v) { return __builtin_convertvector(v, VecFHalf); }
// Vector constants, so that every use is one load or register, not a
// broadcast of a scalar.
#if QVX_SIMD_LANES == 8
#define QVX_SPLAT_HALF(x) {x, x, x, x}
#else
#define QVX_SPLAT_HALF(x) {x, x}
#endif
namespace sincos_constants {
using namespace math::sincosf;
constexpr VecDHalf kS1v = QVX_SPLAT_HALF(kS1), kS2v = QVX_SPLAT_HALF(kS2), kS3v = QVX_SPLAT_HALF(kS3);
constexpr VecDHalf kC0v = QVX_SPLAT_HALF(kC0), kC1v = QVX_SPLAT_HALF(kC1), kC2v = QVX_SPLAT_HALF(kC2);
constexpr VecDHalf kC3v = QVX_SPLAT_HALF(kC3), kC4v = QVX_SPLAT_HALF(kC4);
constexpr VecDHalf kScaleV = QVX_SPLAT_HALF(kHalfPiInvScaled);
constexpr VecDHalf kHalfPiHiV = QVX_SPLAT_HALF(kHalfPiHi), kHalfPiLoV = QVX_SPLAT_HALF(kHalfPiLo);
constexpr VecLHalf kSignBitV = QVX_SPLAT_HALF(INT64_MIN);
}  // namespace sincos_constants
#undef QVX_SPLAT_HALF

// Integer constants of the full width, likewise.
#if QVX_SIMD_LANES == 8
#define QVX_SPLAT_INT(x) {x, x, x, x, x, x, x, x}
#else
#define QVX_SPLAT_INT(x) {x, x, x, x}
#endif
namespace sincos_constants {
constexpr VecI kAbsMaskV = QVX_SPLAT_INT(0x7fffffff);
constexpr VecI kTinyV = QVX_SPLAT_INT(static_cast<int32_t>(kTinyBits));
constexpr VecI kFastV = QVX_SPLAT_INT(static_cast<int32_t>(kFastBits));
constexpr VecI kHalfQuadrantV = QVX_SPLAT_INT(0x800000);
constexpr VecI kOneV = QVX_SPLAT_INT(1), kTwoV = QVX_SPLAT_INT(2);
constexpr VecI kDroppedBitsV = QVX_SPLAT_INT(0x1fffffff), kHalfWayV = QVX_SPLAT_INT(0x10000000);
constexpr VecI kMarginUnitsV = QVX_SPLAT_INT(32), kMinusMarginUnitsV = QVX_SPLAT_INT(-32);
}  // namespace sincos_constants
#undef QVX_SPLAT_INT

inline VecDHalf SplatD(double x) {
    VecDHalf v;
    for (int32_t k = 0; k < kHalfLanes; ++k) v[k] = x;
    return v;
}
// The bits of ifSet where mask is all ones, else of ifClear.
inline VecDHalf SelectD(VecLHalf mask, VecDHalf ifSet, VecDHalf ifClear) {
    return (VecDHalf)((mask & (VecLHalf)ifSet) | (~mask & (VecLHalf)ifClear));
}

// Lane-wise int32 truncation of the two halves, joined; and back.
inline VecI TruncToInt(VecDHalf lo, VecDHalf hi) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecI)_mm256_set_m128i(_mm256_cvttpd_epi32((__m256d)hi), _mm256_cvttpd_epi32((__m256d)lo));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecI)_mm_unpacklo_epi64(_mm_cvttpd_epi32((__m128d)lo), _mm_cvttpd_epi32((__m128d)hi));
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    return (VecI)vcombine_s32(vmovn_s64(vcvtq_s64_f64((float64x2_t)lo)),
                              vmovn_s64(vcvtq_s64_f64((float64x2_t)hi)));
#else
    VecI v;
    for (int32_t k = 0; k < kHalfLanes; ++k) {
        v[k] = static_cast<int32_t>(lo[k]);
        v[k + kHalfLanes] = static_cast<int32_t>(hi[k]);
    }
    return v;
#endif
}
inline VecDHalf ToDoubleLow(VecI v) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecDHalf)_mm256_cvtepi32_pd(_mm256_castsi256_si128((__m256i)v));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecDHalf)_mm_cvtepi32_pd((__m128i)v);
#else
    VecDHalf d;
    for (int32_t k = 0; k < kHalfLanes; ++k) d[k] = static_cast<double>(v[k]);
    return d;
#endif
}
inline VecDHalf ToDoubleHigh(VecI v) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecDHalf)_mm256_cvtepi32_pd(_mm256_extractf128_si256((__m256i)v, 1));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecDHalf)_mm_cvtepi32_pd(_mm_unpackhi_epi64((__m128i)v, (__m128i)v));
#else
    VecDHalf d;
    for (int32_t k = 0; k < kHalfLanes; ++k) d[k] = static_cast<double>(v[k + kHalfLanes]);
    return d;
#endif
}
// A mask of int32 lanes widened to the 64-bit lanes of each half.
inline VecLHalf MaskLow(VecI m) {
#if defined(__AVX2__) && QVX_SIMD_LANES == 8
    return (VecLHalf)_mm256_cvtepi32_epi64(_mm256_castsi256_si128((__m256i)m));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecLHalf)_mm_unpacklo_epi32((__m128i)m, (__m128i)m);
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    return (VecLHalf)vmovl_s32(vget_low_s32((int32x4_t)m));
#else
    VecLHalf w;
    for (int32_t k = 0; k < kHalfLanes; ++k) w[k] = m[k];
    return w;
#endif
}
inline VecLHalf MaskHigh(VecI m) {
#if defined(__AVX2__) && QVX_SIMD_LANES == 8
    return (VecLHalf)_mm256_cvtepi32_epi64(_mm256_extracti128_si256((__m256i)m, 1));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecLHalf)_mm_unpackhi_epi32((__m128i)m, (__m128i)m);
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    return (VecLHalf)vmovl_high_s32((int32x4_t)m);
#else
    VecLHalf w;
    for (int32_t k = 0; k < kHalfLanes; ++k) w[k] = m[k + kHalfLanes];
    return w;
#endif
}

// The low 32 bits of every double of the two halves, in lane order.
inline VecI LowWords(VecDHalf lo, VecDHalf hi) {
    const VecI a = (VecI)lo, b = (VecI)hi;
#if QVX_SIMD_LANES == 8
    return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
#else
    return __builtin_shufflevector(a, b, 0, 2, 4, 6);
#endif
}

struct SinCosPolys {
    VecDHalf sinPoly, cosPoly;
};

__attribute__((always_inline)) inline VecDHalf SinPolyHalf(VecDHalf r, VecDHalf x2) {
    using namespace sincos_constants;
    const VecDHalf x3 = r * x2;
    const VecDHalf s1 = x2 * kS3v + kS2v;
    const VecDHalf x7 = x3 * x2;
    return (x3 * kS1v + r) + x7 * s1;
}

__attribute__((always_inline)) inline VecDHalf CosPolyHalf(VecDHalf x2) {
    using namespace sincos_constants;
    const VecDHalf x4 = x2 * x2;
    const VecDHalf c2 = x2 * kC4v + kC3v;
    const VecDHalf c1 = x2 * kC1v + kC0v;
    const VecDHalf x6 = x4 * x2;
    return (x4 * kC2v + c1) + x6 * c2;
}

// The polynomial each lane's quadrant selects, signed. Sine: the cosine
// polynomial in odd quadrants, negative in quadrants 2 and 3. Cosine: the
// cosine polynomial in even quadrants, negative in quadrants 1 and 2. A
// sign change is exact either way. Vectors whose lanes all take the same
// polynomial (consecutive samples usually do) evaluate only that one.
template <bool kCosine>
__attribute__((always_inline)) inline VecDHalf SignedPoly(VecDHalf r, VecLHalf useCos,
                                                          VecLHalf negative, int uniform) {
    const VecDHalf x2 = r * r;
    VecDHalf p;
    if (uniform > 0) {
        p = CosPolyHalf(x2);
    } else if (uniform < 0) {
        p = SinPolyHalf(r, x2);
    } else {
        p = SelectD(useCos, CosPolyHalf(x2), SinPolyHalf(r, x2));
    }
    return (VecDHalf)((VecLHalf)p ^ (negative & sincos_constants::kSignBitV));
}

// Inlined into the kernels' loops, so that its constants stay in registers.
template <bool kCosine>
__attribute__((always_inline)) inline VecF SinCosLanes(VecF v) {
    using namespace sincos_constants;
    const VecI abs = Bits(v) & kAbsMaskV;
    const VecI inRange = (abs >= kTinyV) & (abs < kFastV);
    // Lanes outside the range are computed on 0 and replaced below.
    const VecF x = Bits(Bits(v) & inRange);
    const VecDHalf xLo = WidenLow(x), xHi = WidenHigh(x);
    // The scalar code's quadrant and reduction, lane by lane.
    const VecI n = (TruncToInt(xLo * kScaleV, xHi * kScaleV) + kHalfQuadrantV) >> 24;
    const VecDHalf nLo = ToDoubleLow(n), nHi = ToDoubleHigh(n);
    const VecDHalf rLo = (xLo - nLo * kHalfPiHiV) - nLo * kHalfPiLoV;
    const VecDHalf rHi = (xHi - nHi * kHalfPiHiV) - nHi * kHalfPiLoV;

    // 0 or -1 per lane.
    const VecI odd = -(n & kOneV);
    const VecI useCos = kCosine ? ~odd : odd;
    const VecI negative = -(((kCosine ? n + kOneV : n) & kTwoV) >> 1);
    const int uniform = AllSet(useCos) ? 1 : AllSet(~useCos) ? -1 : 0;
    const VecDHalf lo = SignedPoly<kCosine>(rLo, MaskLow(useCos), MaskLow(negative), uniform);
    const VecDHalf hi = SignedPoly<kCosine>(rHi, MaskHigh(useCos), MaskHigh(negative), uniform);
    VecF result = Join(Narrow(lo), Narrow(hi));

    // Rounding to single precision drops the low 29 bits of a double; where
    // they lie more than 32 units (2^-48 of the value, kRoundingMargin)
    // from the half-way pattern, every value within the margin rounds alike.
    const VecI dropped = (LowWords(lo, hi) & kDroppedBitsV) - kHalfWayV;
    const VecI farFromHalfWay = (dropped > kMarginUnitsV) | (dropped < kMinusMarginUnitsV);
    const VecI settled = inRange & farFromHalfWay & (Abs(result) >= Splat(0x1p-100f));
    if (!AllSet(settled)) {
        for (int32_t lane = 0; lane < kLanes; ++lane) {
            if (!settled[lane]) result[lane] = kCosine ? math::CosF(v[lane]) : math::SinF(v[lane]);
        }
    }
    return result;
}

__attribute__((always_inline)) inline VecF SinLanes(VecF v) { return SinCosLanes<false>(v); }
__attribute__((always_inline)) inline VecF CosLanes(VecF v) { return SinCosLanes<true>(v); }

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
